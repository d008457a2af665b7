/*
 * Asks whether a document is saved as audited or as pending and returns the confirmed answer.
 * ask() runs the dialog, btnOKClick records the choice and closes, and ask() then takes it.
 * FormActivate and FormCloseQuery both empty `choice`, so a new showing or an ordinary close
 * leaves no answer behind.
 */
#include "platform/savemode.h"

#include "platform/msgbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SaveModeDialog::SaveModeDialog(const QString& instanceName, const SaveModeTexts& texts, const QString& checkedName,
                               const QString& uncheckedName, QWidget* parent)
    : TForm(instanceName, QStringLiteral("保存提示"), parent), texts_(texts)
{
    auto* text = new QLabel(QStringLiteral("说明：\n1.已审核状态单据保存后，不允许再修改\n2.未审核状态的单据不影响库存量和账务，允许修改。"),
                            this);
    auto* group = new QGroupBox(QStringLiteral("设置单据状态"), this);
    rbChecked = new QRadioButton(QStringLiteral("已审核状态"), group);
    rbChecked->setObjectName(checkedName);
    rbUnchecked = new QRadioButton(QStringLiteral("未审核状态"), group);
    rbUnchecked->setObjectName(uncheckedName);
    rbChecked->setChecked(true);
    auto* g = new QHBoxLayout(group);
    g->addWidget(rbChecked);
    g->addWidget(rbUnchecked);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(group);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(380, 200);
}

void SaveModeDialog::FormActivate()
{
    choice.reset();
    btnOK->setFocus();
}

bool SaveModeDialog::FormCloseQuery()
{
    choice.reset();
    return true;
}

void SaveModeDialog::btnOKClick()
{
    choice.reset();
    if (rbChecked->isChecked()) {
        if (AskYesNo(texts_.askPost)) choice = SaveMode::Post;
    } else if (AskYesNo(texts_.askPending)) {
        choice = SaveMode::Pending;
    }
    // Closing has to bypass FormCloseQuery, which would drop the choice just made. Answering No
    // also ends here, with the choice empty.
    closeWithoutAsking();
}

std::optional<SaveMode> SaveModeDialog::ask()
{
    exec();
    // Hands over the choice and empties it in one step, so an old answer does not linger in the
    // dialog.
    return std::exchange(choice, std::nullopt);
}
