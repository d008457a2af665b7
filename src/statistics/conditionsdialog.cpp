/*
 * Collects filter conditions for a statistics window and hands them over as one optional result.
 * Activation clears the result and the partner, and refills the warehouse and handler lists. The
 * partner field has two states: a picked partner's code, or free text used as a keyword once the
 * user types. Only confirming builds a result, so a caller that finds none knows the dialog was
 * left.
 */
#include "statistics/conditionsdialog.h"

#include "masterdata/partnerpanel.h"
#include "platform/combos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

TConditionsDialog::TConditionsDialog(const ConditionsDialogSpec& spec, QWidget* parent)
    : TForm(spec.formName, spec.caption, parent), spec_(spec)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comDj = MakeCombo(this, QStringLiteral("comDj"));
    comDj->addItems(spec.documentKinds);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    partnerEdit = MakeEdit(this, spec.partnerEdit);
    RefusePunctuation(partnerEdit);
    partnerPanel = new PartnerPanel(this, {spec.side}, this);
    partnerPanel->setObjectName(spec.partnerPanel);
    partnerPanel->onChosen = [this](const QString& code, const QString& name) {
        pickedCode_ = code;
        // The name is written with the field's signals blocked, so putting in a picked partner is
        // not treated as input by the user.
        const QSignalBlocker block(partnerEdit);
        partnerEdit->setText(name);
    };
    btnSearch = PickerButton(this, QStringLiteral("btnSearch"), [this] { partnerPanel->showPanel(); });
    // Typing forgets the pick: the text is a keyword until a partner is picked again.
    connect(partnerEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A code kept after an edit would filter by a partner the field no longer names.
        pickedCode_.clear();
        partnerPanel->showPanel();
        partnerPanel->filter(text.trimmed());
    });
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5,
                      [this] { return !partnerPanel->isVisible(); }, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape,
                        [this] { return !partnerPanel->isVisible(); }, [this] { close(); });

    auto* g = new QGridLayout;
    int row = 0;
    AddField(g, row++, 0, spec.warehouseLabel, comCk);
    AddField(g, row++, 0, spec.kindLabel, comDj);
    // Without a handler the row counter does not advance, so the partner moves up from row 3 to
    // row 2 and no empty row remains.
    if (spec.handlerLabel.isEmpty()) comUser->hide();
    else AddField(g, row++, 0, spec.handlerLabel, comUser);
    AddField(g, row, 0, spec.partnerLabel, FieldWithButton(partnerEdit, btnSearch));
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(partnerPanel, 1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 240);
}

void TConditionsDialog::FormActivate()
{
    // The dialog can be shown repeatedly; without this, leaving it would hand back the conditions
    // of an earlier run.
    result_.reset();
    pickedCode_.clear();
    partnerEdit->clear();
    partnerEdit->setFocus();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), spec_.allStaff);
    comUser->setCurrentIndex(0);
    partnerPanel->prepare();
    partnerPanel->hide();
}

void TConditionsDialog::btnOkClick()
{
    DialogConditions c;
    c.partner.code = pickedCode_;
    // Code and keyword exclude each other: the text counts as a keyword only when no partner is
    // picked.
    if (pickedCode_.isEmpty()) c.partner.keyword = partnerEdit->text().trimmed();
    // Index 0 is the all-items entry and -1 means no selection; both leave the condition unset.
    // The same holds for the document kind.
    if (comUser->currentIndex() > 0) c.handlerName = comUser->currentText();
    if (comDj->currentIndex() > 0) c.documentKind = comDj->currentText();
    c.warehouseIndex = comCk->currentIndex();
    const QString ck = CxComboItemCode(comCk, comCk->currentIndex());
    // The code -1 stands for no particular warehouse, so code and name stay empty, while the index
    // is recorded in either case.
    if (ck != QStringLiteral("-1")) {
        c.warehouseCode = ck;
        c.warehouseName = comCk->currentText();
    }
    result_ = c;
    closeWithoutAsking();
}

} // namespace statistics
