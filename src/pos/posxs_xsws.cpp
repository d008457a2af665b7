/*
 * Edits the stored number of payment decimals and puts the accepted value into the running
 * program.
 */
#include "pos/posxs_xsws.h"

#include "core/comm.h"
#include "platform/msgbox.h"
#include "pos/engine/possettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Xsws> F_Posxs_Xsws;

TF_Posxs_Xsws::TF_Posxs_Xsws(QWidget* parent)
    : TForm(QStringLiteral("F_Posxs_Xsws"), QStringLiteral("系统小数位数设置"), parent)
{
    // One digit; a sign can be typed and is refused on confirming.
    txsws = MakeEdit(this, QStringLiteral("txsws"), 2);
    // Both parts of the pattern are optional, so an empty field, "-", "2" and "-2" can be typed
    // while "12" cannot.
    txsws->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d?")), txsws));
    txsws->setMaximumWidth(60);
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnSaveClick(); });
    bindKey(Qt::Key_Return, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("本系统使用的小数位数是："), this));
    row->addWidget(txsws);
    row->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(ButtonBar({btnSave, btnExit}));
}

// Reads the stored value again at each activation, so an edit left unsaved does not reappear.
void TF_Posxs_Xsws::FormActivate()
{
    txsws->setText(StoredPaymentDecimals());
    txsws->setFocus();
    txsws->selectAll();
}

void TF_Posxs_Xsws::btnSaveClick()
{
    const Outcome<QString> saved = SavePaymentDecimals(txsws->text());
    if (!saved) {
        ShowInfo(saved.refusal());
        return;
    }
    // The return window reads this variable when it posts; without this line the new setting would
    // be stored but not used there. After a refusal it keeps its old value.
    PosPaymentDecimals = *saved;
    ShowInfo(QStringLiteral("保存成功！"));
    closeWithoutAsking();
}

} // namespace pos
