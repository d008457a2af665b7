/*
 * Forms the frame shared by document windows that deal with a customer or a supplier: the header
 * fields, the panels around them, and the checks before a save. `side_` holds the captions and
 * switches that decide which fields exist, so later code tests optional widgets such as comJsfs
 * and tsn2 for null. buildPartnerHeader has to run first, because the other methods use the
 * widgets it creates. The document number and the lines are left to `doc_`. The chosen partner is
 * kept in `partner_`, apart from the text in the field.
 */
#include "masterdata/partnerdocwindow.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "masterdata/djbz.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/pickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

TPartnerDocWindow::TPartnerDocWindow(const QString& instanceName, const QString& caption, const DocumentKind& kind,
                                     PartnerDocSide side, QWidget* parent)
    : TForm(instanceName, caption, parent), doc_(new DocEntry(this, kind)), side_(std::move(side))
{
}

TPartnerDocWindow::~TPartnerDocWindow() = default;

QHBoxLayout* TPartnerDocWindow::buildPartnerHeader(QWidget* tab)
{
    partnerField = MakePartnerEdit(tab, side_.partnerName);
    if (side_.partnerFromListOnly) {
        partnerField->setReadOnly(true);
    } else {
        partnerField->setToolTip(partnerField->placeholderText());
        RefusePunctuation(partnerField);
        // textEdited comes from typing and not from setText, so a name written by setPartner does
        // not open the panel again. Typing leaves `partner_` as it was.
        connect(partnerField, &QLineEdit::textEdited, this, [this](const QString& t) {
            Guarded([&] {
                if (side_.accountsHideForList) partnerAccounts->hide();
                partnerPanel->showPanel();
                partnerPanel->filter(t);
            });
        });
    }
    btnSeleGhs = PickerButton(tab, QStringLiteral("btnSeleGhs"), [this] {
        RzPanel_Yhzh->hide();
        if (side_.accountsHideForList) partnerAccounts->hide();
        partnerPanel->showAll(partner_.code);
    });
    comCk = MakeCombo(tab, QStringLiteral("comCk"));
    dateCg = doc_->makeDate(tab, QStringLiteral("dateCg"));
    comUser = MakeCombo(tab, QStringLiteral("comUser"));
    if (side_.handlerPicker) btnUser = StaffPickerButton(tab, comUser, side_.staff);
    ConnectStaffCombo(comUser, side_.staff);
    // Without a settleKind comJsfs stays null: headerValues then reports index 0, but
    // confirmSettlement does not treat the document as settled by the paid amount.
    if (!side_.settleKind.isEmpty()) comJsfs = MakeCombo(tab, QStringLiteral("comJsfs"));
    const DueField due = MakeDueField(tab, side_.dueName);
    lFlag = due.flag;
    dueLabel = due.value;
    paidEdit = MakePaidEdit(tab, side_.paidName);
    RzPanel_Yhzh = new AccountPanel(side_.accountCaption, tab);
    comYhzh = RzPanel_Yhzh->comYhzh;
    if (side_.originalNo) {
        tsn2 = MakeEdit(tab, QStringLiteral("tsn2"), 16);
        RefusePunctuation(tsn2);
    }
    tnote = MakeEdit(tab, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    if (side_.notePicker) btnDjbz = RemarkPickerButton(tab, tnote);

    // AddField counts pairs of caption and editor, while addWidget counts single cells: pair 1
    // lies in cells 2 and 3. The editors are therefore in cells 1, 3 and 5, which get the stretch
    // below.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    AddField(fields, 0, 0, side_.partnerCaption, FieldWithButton(partnerField, btnSeleGhs));
    AddField(fields, 0, 1, side_.warehouseCaption, comCk);
    AddField(fields, 0, 2, side_.dateCaption, dateCg);
    AddField(fields, 1, 0, QStringLiteral("经办人："), btnUser ? FieldWithButton(comUser, btnUser) : comUser);
    if (comJsfs) AddField(fields, 1, 1, QStringLiteral("结算方式："), comJsfs);
    if (tsn2) {
        // The original number takes the place after the last field of its row.
        const int originalNoColumn = comJsfs ? 4 : 2;
        // With the settlement combo in pair 1 the caption goes to cell 4 and the edit to cell 5;
        // without it they take cells 2 and 3.
        lsn2 = new QLabel(QStringLiteral("原始单号："), tab);
        lsn2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields->addWidget(lsn2, 1, originalNoColumn);
        fields->addWidget(tsn2, 1, originalNoColumn + 1);
    }
    // Beside the handler the amounts take pairs 1 and 2 of row 1, cells that comJsfs and tsn2
    // would also use, so a side with this switch needs those two off. Otherwise they take pairs 0
    // and 1 of row 2.
    const int amountsRow = side_.amountsBesideHandler ? 1 : 2;
    const int amountsColumn = side_.amountsBesideHandler ? 1 : 0;
    AddField(fields, amountsRow, amountsColumn, side_.dueCaption, due.widget);
    AddField(fields, amountsRow, amountsColumn + 1, side_.paidCaption, paidEdit);
    if (!side_.restHint.isEmpty()) {
        auto* rest = new QLabel(side_.restHint, tab);
        SetRole(rest, QStringLiteral("hint"));
        fields->addWidget(rest, 2, side_.restColumn);
    }
    fields->addWidget(RzPanel_Yhzh, 2, side_.accountColumn, 1, 2);
    AddField(fields, 3, 0, QStringLiteral("备         注："), btnDjbz ? FieldWithButton(tnote, btnDjbz) : tnote, 3);
    for (int c : {1, 3, 5}) fields->setColumnStretch(c, 1);

    // Created before the accounts panel, which receives it as an argument.
    detailMenu = new QMenu(tab);
    if (!side_.detailMenuName.isEmpty()) detailMenu->setObjectName(side_.detailMenuName);
    partnerAccounts = new PartnerAccountPanel(side_.panel.side, side_.accountNames, detailMenu, tab);

    partnerPanel = new PartnerPanel(this, side_.panel, this);
    partnerPanel->onChosen = [this](const QString& code, const QString& name) { takePartner(code, name); };
    if (side_.takeAdded)
        partnerPanel->onAdded = [this](const QString& code) {
            const PartnerTexts& p = PartnerOf(side_.panel.side);
            // onAdded brings just the code, so the name is read back from the table. Table and
            // column names cannot be bound and are inserted with arg(), while the code is bound.
            // If a code occurs twice, the row with the lowest id gives the name.
            takePartner(code, QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                                              .arg(p.name, p.table, p.sn),
                                          {code}));
            partnerPanel->hide();
        };

    auto* head = new QHBoxLayout;
    head->addLayout(fields, 1);
    head->addWidget(partnerAccounts);
    return head;
}

// Optional: without this call RzPanel_Tm stays null, which resetHeader allows for. tSptmEnter uses
// the panel directly and needs this call first.
void TPartnerDocWindow::makeBarcodePanel(QWidget* tab)
{
    RzPanel_Tm = new BarcodePanel(tab);
    tSptm = RzPanel_Tm->tSptm;
    actOpenAfterScan = RzPanel_Tm->actOpenAfterScan;
}

void TPartnerDocWindow::placePartnerPanel(QVBoxLayout* layout, DataGrid* lines)
{
    partnerPanel->placeOver(layout, lines);
    RzPanel_Yhzh->follow(paidEdit, {partnerField, btnSeleGhs, comCk, dateCg, comUser, tnote, lines->view()});
    QList<QWidget*> others{partnerField, comCk, dateCg, lines->view(), paidEdit};
    // comJsfs may be null, so it is added to the lists here and not in the fixed ones above.
    if (comJsfs) {
        RzPanel_Yhzh->follow(paidEdit, {comJsfs});
        others << comJsfs;
    }
    QList<std::pair<QWidget*, QWidget*>> buttons;
    if (btnDjbz) buttons.append({tnote, btnDjbz});
    if (btnUser) buttons.append({comUser, btnUser});
    ShowPickerButtonsOnFocus(buttons, others);
}

QString TPartnerDocWindow::docNo() const
{
    return doc_->no();
}

int TPartnerDocWindow::lineCount() const
{
    return doc_->lineCount();
}

void TPartnerDocWindow::openLines()
{
    doc_->openLines();
}

void TPartnerDocWindow::tSptmEnter()
{
    if (RzPanel_Tm->onEnter) RzPanel_Tm->onEnter();
}

void TPartnerDocWindow::dateCgChange()
{
    doc_->renumber(dateCg->date());
}

// Typing changes the field but not `partner_`, so the stored partner counts as picked only while
// the field still shows it.
bool TPartnerDocWindow::partnerPicked() const
{
    return partner_.shownIn(partnerField);
}

// Used when the user picks or adds a partner, and opens the accounts as well. resetHeader calls
// setPartner alone, so the default partner does not bring them up.
void TPartnerDocWindow::takePartner(const QString& code, const QString& name)
{
    setPartner({code, name});
    partnerAccounts->showFor(code);
}

void TPartnerDocWindow::setPartner(const PickedPartner& partner)
{
    partner_ = partner;
    partnerField->setText(partner.name);
}

// Fields this side lacks keep neutral values: settleIndex is 0 without comJsfs, and originalNo
// stays empty without tsn2. The texts are passed as typed, without trimming.
PartnerDocValues TPartnerDocWindow::headerValues() const
{
    PartnerDocValues v;
    v.docNo = docNo();
    v.partnerCode = partner_.code;
    v.warehouseCode = CurrentComboCode(comCk);
    v.handlerCode = CurrentComboCode(comUser);
    v.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    v.paid = paidEdit->value();
    v.settleIndex = comJsfs ? comJsfs->currentIndex() : 0;
    v.accountCode = CurrentComboCode(comYhzh);
    v.note = tnote->text();
    if (tsn2) v.originalNo = tsn2->text();
    return v;
}

DocumentNames TPartnerDocWindow::shownNames() const
{
    return {partnerField->text(), comCk->currentText(), comUser->currentText()};
}

void TPartnerDocWindow::resetHeader()
{
    if (tsn2) {
        // The setting is read at each reset, so a change shows with the next document. Clearing
        // the edit keeps a hidden number from reaching headerValues.
        const bool showSn2 = FlagOn(ShowOriginalDocNo);
        tsn2->setVisible(showSn2);
        lsn2->setVisible(showSn2);
        tsn2->clear();
    }
    partnerPanel->hide();
    RzPanel_Yhzh->hide();
    lFlag->hide();
    doc_->setLinesShown(false);
    const bool customers = IsCustomer(side_.panel.side);
    setPartner(customers ? PickedPartner{DefaultCustomerCode(), DefaultCustomerName()}
                         : PickedPartner{DefaultSupplierCode(), DefaultSupplierName()});
    partnerAccounts->hide();
    dueLabel->clear();
    paidEdit->setValue(Money());
    tnote->clear();
    dateCg->setDate(QDate::currentDate());
    if (RzPanel_Tm) RzPanel_Tm->show();
    ApplyAmountDecimals(paidEdit);
}

void TPartnerDocWindow::fillHeaderCombos()
{
    FillStaffCombo(comUser, side_.staff);
    // With one item or none, the selection stays as the fill left it.
    if (comUser->count() > 1) comUser->setCurrentIndex(0);
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // The first warehouse is the fallback when the default one is not in the list.
    if (!SelectComboCode(comCk, DefaultWarehouseCode()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    // The warehouse can be changed only while the document has no lines; showDue applies the same
    // rule when lines come or go.
    comCk->setEnabled(lineCount() == 0);
    RzPanel_Yhzh->fill();
    if (comJsfs) {
        FillSettleModeCombo(comJsfs, side_.settleKind);
        comJsfs->setCurrentIndex(0);
    }
}

// `lines` locks the warehouse, while `goods` decides whether the amount due and its flag are
// shown. The paid amount is set to `due` on every call, so an amount typed before is replaced.
void TPartnerDocWindow::showDue(bool lines, bool goods, Money due)
{
    doc_->setLinesShown(lines);
    comCk->setEnabled(!lines);
    dueLabel->setText(goods ? FormatAmount(due) : QString());
    lFlag->setVisible(goods);
    paidEdit->setValue(due);
}

bool ConfirmWholeWriteOff(Money due, Money paid, bool settledByPaid, const QString& dueCaption,
                          const QString& paidCaption)
{
    // Asks only if nothing is paid on a positive amount due and the paid amount settles it. With
    // due 100 and paid 0 the question appears; with paid 0.01, or with due 0, the save goes on
    // unasked.
    if (!settledByPaid || due <= Money() || paid > Money()) return true;
    // Captions end in a full-width colon for the form; it is removed so that they read well inside
    // the sentence.
    const auto bare = [](QString caption) { return caption.remove(QStringLiteral("：")).trimmed(); };
    return AskYesNo(QStringLiteral("%1为%2，按“按实付款结算”保存将把%3 %4全部记为优惠金额。\n是否继续保存？")
                        .arg(bare(paidCaption), FormatAmount(paid), bare(dueCaption), FormatAmountYuan(due)));
}

bool TPartnerDocWindow::confirmSettlement(Money due)
{
    // Index 0 of the settlement combo means settling by the amount paid. It is also what
    // fillHeaderCombos selects, so the question can come up without the user touching the combo.
    const bool byPaid = comJsfs && comJsfs->currentIndex() == 0;
    if (ConfirmWholeWriteOff(due, paidEdit->value(), byPaid, side_.dueCaption, side_.paidCaption)) return true;
    paidEdit->setFocus();
    return false;
}

void TPartnerDocWindow::removeCurrentLine(const std::function<void(qint64)>& remove)
{
    // The id is taken before the question, so the line deleted is the one that was current when
    // the user asked. Without a current line nothing happens.
    const auto id = doc_->currentLineId();
    if (!id) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    remove(*id);
    // `remove` deletes through the caller's own code, so the lines are refreshed here afterwards.
    doc_->refresh();
}

} // namespace masterdata
