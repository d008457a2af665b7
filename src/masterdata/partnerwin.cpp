/*
 * Runs the windows that maintain customers and suppliers: the register list, the record dialog,
 * the search, the copy from one register into the other, and the small dictionaries behind the
 * combos. The same classes serve both sides, with PartnerOf() supplying the table and field names
 * for the side given. The list window opens the data module's shared query when activated and
 * closes it when left; saves go through functions that may refuse, and then refresh that query if
 * it is open. A dialog leaves its new code in savedCode_, which ask() takes once exec() has
 * returned.
 */
#include "masterdata/partnerwin.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/mdimport.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A QPointer turns null by itself when the window is deleted, so no dangling address stays here.
QPointer<TF_Zone> F_Zone;

namespace {

// The standard statement of a register's list window: every partner, the
// forbidden too.
QString FullListSql(PartnerSide side)
{
    return QStringLiteral("select * from %1 order by id").arg(PartnerOf(side).table);
}

// After a partner was written: the shared list, when a window holds it open,
// shows the change and stands on the partner.
void RefreshPartnerQuery(PartnerSide side, const QString& code)
{
    // The dialogs can save while no list window is open. A missing or closed query is therefore
    // left alone instead of being opened here. An empty code still refreshes the rows but does not
    // move to a partner.
    Query* q = PartnerQuery(side);
    if (!q || !q->active()) return;
    q->refresh();
    if (!code.isEmpty()) q->locate(PartnerOf(side).sn, code);
}

// A combo with the small button to its dictionary, as one field.
PartnerDictForm* PartnerDictWindow(const QString& dict)
{
    // A name that matches none of the three tests gets the zone window. DictOfPicker() has to keep
    // the same fallback.
    if (dict == QLatin1String(kCustomerTypeDict)) return Kept(F_Khgl_Type);
    if (dict == QLatin1String(kSupplierTypeDict)) return Kept(F_Ghsgl_Type);
    if (dict == QLatin1String(kSettlementDict)) return Kept(F_Ghsgl_Jsfs);
    return Kept(F_Zone);
}

// Maps the same names as PartnerDictWindow(), zone fallback included. If the two disagreed,
// openDict() would refill the combo from another dictionary than the one whose window was just
// shown.
PartnerDict DictOfPicker(const QString& picker)
{
    if (picker == QLatin1String(kCustomerTypeDict)) return PartnerDict::CustomerType;
    if (picker == QLatin1String(kSupplierTypeDict)) return PartnerDict::SupplierType;
    if (picker == QLatin1String(kSettlementDict)) return PartnerDict::Settlement;
    return PartnerDict::Zone;
}

} // namespace

Query* PartnerQuery(PartnerSide side)
{
    // The result is null while there is no data module. RefreshPartnerQuery() and
    // PartnerDialog::FormActivate() test for that before they use it.
    if (!F_DataModule) return nullptr;
    return IsCustomer(side) ? F_DataModule->Q_Khxx : F_DataModule->Q_Ghsxx;
}

void FillDictCombo(QComboBox* combo, PartnerDict dict)
{
    const PartnerDictTexts& d = DictOf(dict);
    FillCxComboBox(combo, d.table, d.name, QStringLiteral("id"), true);
}

void SelectDictName(QComboBox* combo, const QString& name)
{
    // A partner stores the name of its type or zone, and that name may be absent from the
    // dictionary. It is then appended, so that opening and saving the record keeps it. With two
    // items and an unknown name, the new item gets index 2 and is selected. An empty name without
    // an item of its own gives -1, which clears the selection.
    int i = combo->findText(name, Qt::MatchExactly);
    if (i < 0 && !name.isEmpty()) {
        // Adding to an empty combo makes the new item current and would emit a change. The blocker
        // covers just this block, so setCurrentIndex() below still signals.
        const QSignalBlocker b(combo);
        combo->addItem(name);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

// ---- record dialog ---------------------------------------------------------------

PartnerDialog::PartnerDialog(PartnerSide side, bool modify, const QString& instanceName, const QString& caption,
                             QWidget* parent)
    : TForm(instanceName, caption, parent), side_(side), modify_(modify)
{
    const bool kh = IsCustomer(side);
    const QString px = kh ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    tname = MakeEdit(this, px + QStringLiteral("name"), kPartnerNameMax);
    RefusePunctuation(tname);
    comType = MakeCombo(this, QStringLiteral("comType"));
    comZone = MakeCombo(this, QStringLiteral("comZone"));
    btnType = PickerButton(this, QStringLiteral("btnType"),
                           [this, kh] { openDict(kh ? kCustomerTypeDict : kSupplierTypeDict); });
    btnZone = PickerButton(this, QStringLiteral("btnZone"), [this] { openDict(kZoneDict); });
    tlxr = MakeEdit(this, px + QStringLiteral("lxr"), kPartnerContactMax);
    RefusePunctuation(tlxr);
    ttele = MakeEdit(this, px + QStringLiteral("tele"), kPartnerPhoneMax);
    tlwje = new CurrencyEdit(this, px + QStringLiteral("lwje"));
    tlwje->setDecimalPlaces(2);
    tlwje->setAmount(true);
    // The balance is for display: the field is disabled, and input() does not read it.
    tlwje->setEnabled(false);
    chkDefault = new QCheckBox(kh ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    taddress = MakeEdit(this, px + QStringLiteral("address"), kPartnerAddressMax);
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(px + QStringLiteral("note"));
    tnote->setTabChangesFocus(true);
    tnote->setFixedHeight(64);
    LimitNoteBox(tnote, kPartnerNoteMax);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    AddField(grid, 0, 0, kh ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), tname, 2);
    AddField(grid, 1, 0, kh ? QStringLiteral("客户类型：") : QStringLiteral("供货商类型："),
             FieldWithButton(comType, btnType));
    AddField(grid, 1, 1, QStringLiteral("所属地区："), FieldWithButton(comZone, btnZone));
    // The settlement row exists for suppliers alone and pushes the later rows down by one. The
    // contact fields land in row 2 for a customer and row 3 for a supplier, and the hint in row 6
    // or 7. New fields should go on using the counter instead of fixed numbers.
    int row = 2;
    if (!kh) {
        comJsfs = MakeCombo(this, QStringLiteral("comJsfs"));
        btnJsfs = PickerButton(this, QStringLiteral("btnJsfs"), [this] { openDict(kSettlementDict); });
        AddField(grid, row++, 0, QStringLiteral("结算方式："), FieldWithButton(comJsfs, btnJsfs));
    }
    AddField(grid, row, 0, QStringLiteral("联系人："), tlxr);
    AddField(grid, row++, 1, QStringLiteral("联系电话："), ttele);
    AddField(grid, row, 0, kh ? QStringLiteral("期初应收：") : QStringLiteral("期初应付："), tlwje);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkDefault);
    checks->addWidget(chkForbid);
    checks->addStretch(1);
    grid->addLayout(checks, row++, 3);
    AddField(grid, row++, 0, QStringLiteral("联系地址："), taddress, 2);
    AddField(grid, row++, 0, QStringLiteral("备        注："), tnote, 2);
    QLabel* hint = MakeLabel(
        this,
        kh ? QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额,在往来帐款功能输入.)")
           : QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.在往来帐款中数据期初金额.)"),
        QStringLiteral("lblLwje"));
    hint->setWordWrap(true);
    SetRole(hint, QStringLiteral("hint"));
    grid->addWidget(hint, row, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    setMinimumWidth(560);

}

void PartnerDialog::openDict(const char* dict)
{
    // The dictionary gives its row back to the combo beside its button.
    const QString name = QString::fromLatin1(dict);
    // An empty result means that no entry was taken, and the combo then keeps its items and
    // selection.
    const auto choice = ExecPicker<PartnerDictForm>(PartnerDictWindow(name));
    if (!choice) return;
    QComboBox* combo = name == QLatin1String(kZoneDict)         ? comZone
                       : name == QLatin1String(kSettlementDict) ? comJsfs
                                                                : comType;
    // comJsfs is created for suppliers only, so the settlement branch can give null on a customer
    // dialog.
    if (!combo) return;
    // The entry may have been added in the dictionary window a moment ago. The combo is reloaded
    // first so that the choice can be found among its items.
    FillDictCombo(combo, DictOfPicker(name));
    PutPickerChoice(combo, *choice);
}

void PartnerDialog::fillCombos()
{
    FillDictCombo(comType, IsCustomer(side_) ? PartnerDict::CustomerType : PartnerDict::SupplierType);
    FillDictCombo(comZone, PartnerDict::Zone);
    if (comJsfs) FillDictCombo(comJsfs, PartnerDict::Settlement);
}

void PartnerDialog::FormActivate()
{
    // Without this, a dialog opened again and cancelled could report the code of an earlier save.
    savedCode_.clear();
    fillCombos();
    // The dialog can be shown repeatedly, and an earlier opening may have locked the name or
    // switched off the OK button. Both are enabled again before the record decides anew.
    tname->setEnabled(true);
    btnOK->setEnabled(true);
    if (!modify_) {
        // comJsfs is null on a customer dialog, hence the test inside the loop.
        for (QComboBox* c : {comType, comZone, comJsfs})
            if (c) c->setCurrentIndex(0);
        for (QLineEdit* e : {tname, tlxr, ttele, taddress}) e->clear();
        tnote->clear();
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
        tlwje->setValue(Money());
        tname->setFocus();
        return;
    }
    const PartnerTexts& p = PartnerOf(side_);
    editing_ = requested_;
    Query* shared = PartnerQuery(side_);
    // A code passed to ask() comes first. Without one, the current row of the shared list is
    // edited, provided that the list is open and stands on a row; otherwise editing_ stays empty.
    if (editing_.isEmpty() && shared && shared->active() && shared->recNo() >= 0) editing_ = shared->str(p.sn);
    if (!IsCustomer(side_)) RefreshSupplierDisplayBalances();
    // The record is read through a query of its own, so the shared list's cursor does not move and
    // a closed list does not matter. The table and field names come from PartnerOf(), while the
    // code is bound as a parameter.
    Query row(QStringLiteral("PartnerRow"));
    row.setSql(QStringLiteral("select * from %1 where %2=? order by id limit 1").arg(p.table, p.sn), {editing_});
    row.open();
    if (row.isEmpty()) {
        // Nothing to edit: the dialog shows empty and cannot save.
        editing_.clear();
        btnOK->setEnabled(false);
        return;
    }
    tname->setText(row.str(p.name));
    tlxr->setText(row.str(p.lxr));
    ttele->setText(row.str(p.tele));
    taddress->setText(row.str(p.address));
    tnote->setPlainText(row.str(p.note));
    // The amount shown is the unpaid part of the partner's balance, asked for separately from the
    // row. A partner without a balance shows zero.
    const std::optional<PartnerBalance> owed = PartnerBalanceOf(p.ledgerKind, editing_);
    tlwje->setValue(owed ? owed->unpaid : Money());
    SelectDictName(comType, row.str(p.type));
    SelectDictName(comZone, row.str(p.zone));
    if (comJsfs) SelectDictName(comJsfs, row.str(QStringLiteral("gj_name")));
    chkDefault->setChecked(row.field(p.isDefault).asBoolean());
    chkForbid->setChecked(row.field(p.forbid).asBoolean());
    // A partner that already has business keeps its name: the field is locked, yet input() still
    // reads its text, so saving passes the old name on. A disabled field cannot take the focus,
    // which then goes to the contact instead.
    tname->setEnabled(!PartnerHasBusiness(side_, editing_));
    (tname->isEnabled() ? static_cast<QWidget*>(tname) : tlxr)->setFocus();
}

void PartnerDialog::FormClose()
{
    // The requested code holds for one opening. If it stayed, it would take precedence over the
    // list's current row the next time the dialog is shown without ask().
    requested_.clear();
}

PartnerInput PartnerDialog::input() const
{
    // The texts are passed on as typed, without trimming. For a customer the settlement keeps its
    // default value, as there is no combo to read.
    PartnerInput in;
    in.name = tname->text();
    in.contact = tlxr->text();
    in.phone = ttele->text();
    in.address = taddress->text();
    in.note = tnote->toPlainText();
    in.type = comType->currentText();
    in.zone = comZone->currentText();
    if (comJsfs) in.settlement = comJsfs->currentText();
    in.isDefault = chkDefault->isChecked();
    in.forbidden = chkForbid->isChecked();
    return in;
}

void PartnerDialog::btnOKClick()
{
    // FormActivate() disables the button when the record was not found. Testing it here stops a
    // save with an empty code, whichever way this handler is called.
    if (!btnOK->isEnabled()) return;
    if (modify_) {
        const auto r = ModifyPartner(side_, editing_, input());
        // After a refusal the dialog stays open with the input intact, so the user can correct it
        // and try again.
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        RefreshPartnerQuery(side_, editing_);
    } else {
        const auto r = AddPartner(side_, input());
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        // Only the adding branch fills savedCode_. ask() thus returns the code of an added
        // partner, and an empty optional after a modification.
        savedCode_ = *r;
        RefreshPartnerQuery(side_, *r);
    }
    closeWithoutAsking();
}

namespace {
// Runs a dialog that leaves the code it saved in `saved`: that code, nothing
// when it saved none or is gone.
std::optional<QString> AskSavedCode(QDialog* d, QString& saved)
{
    // The dialog may be deleted while exec() runs its event loop. `saved` refers to a member of
    // that dialog, so it must not be touched before the pointer has been tested.
    const QPointer<QDialog> w = d;
    w->exec();
    if (!w) return std::nullopt;
    // Taking the code out leaves the member empty, so a code is handed over once.
    QString code = std::exchange(saved, QString());
    if (code.isEmpty()) return std::nullopt;
    return code;
}
} // namespace

std::optional<QString> PartnerDialog::ask(const QString& partnerCode)
{
    // A dialog for adding ignores the code passed in.
    requested_ = modify_ ? partnerCode : QString();
    return AskSavedCode(this, savedCode_);
}

std::optional<QString> PartnerCopyForm::ask()
{
    // copyCurrent() fills savedCode_ after a successful copy; leaving the window otherwise gives
    // an empty optional.
    return AskSavedCode(this, savedCode_);
}

// ---- list window -----------------------------------------------------------------------

PartnerListForm::PartnerListForm(PartnerSide side, const QString& instanceName, QWidget* parent)
    : MasterListForm(instanceName, IsCustomer(side) ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"), parent),
      side_(side)
{
    const bool kh = IsCustomer(side);
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    btnPrint = MakeButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnImport = MakeButton(this, QStringLiteral("btnImport"), QStringLiteral("导入"), [this] { btnImportClick(); });
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查找"), [this] { btnSearchClick(); });
    btnCopy = MakeButton(this, QStringLiteral("btnCopy"), QStringLiteral("复制"), [this] { btnCopyClick(); });
    btnExport = MakeButton(this, QStringLiteral("btnExport"), QStringLiteral("导出"), [this] { btnExportClick(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { Guarded([this] { btnQueryClick(); }); });

    const PartnerTexts& p = PartnerOf(side);
    cxGrid->addColumn(p.name, kh ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160)
        .count(kh ? QStringLiteral("合计：") : QStringLiteral("合计：  "));
    cxGrid->addColumn(p.lxr, QStringLiteral("联系人"), 80);
    cxGrid->addColumn(p.tele, QStringLiteral("联系电话"), 110);
    cxGrid->addColumn(p.type, kh ? QStringLiteral("客户类型") : QStringLiteral("供货商类型"), 90);
    cxGrid->addColumn(p.zone, QStringLiteral("所属地区"), 80);
    if (kh) {
        cxGrid->addColumn(p.lwje, QStringLiteral("我方应收金额"), 100).money();
    } else {
        // Suppliers show ghs_lwje2 here, not the lwje field that PartnerOf() names and the
        // customer list uses.
        cxGrid->addColumn(QStringLiteral("ghs_lwje2"), QStringLiteral("我方应付金额"), 100).money();
        cxGrid->addColumn(QStringLiteral("gj_name"), QStringLiteral("结算方式"), 70);
    }
    cxGrid->addColumn(p.address, QStringLiteral("联系地址"), 160);
    cxGrid->addColumn(p.isDefault, kh ? QStringLiteral("默认客户") : QStringLiteral("默认"), 60).format(kTickFormat).align(Qt::AlignCenter);
    cxGrid->addColumn(p.forbid, QStringLiteral("禁用"), 45).format(kTickFormat).align(Qt::AlignCenter);
    cxGrid->addColumn(p.note, QStringLiteral("备注"), 160);
    // The code and the jm field are searched although neither has a column, so a row can match a
    // keyword that is not visible in it.
    cxGrid->setKeywordFields({p.sn, p.name, p.jm, p.lxr, p.tele, p.address});
    cxGrid->setQuery(PartnerQuery(side));

    N1 = addMenuItem(QStringLiteral("增加(&T)"), [this] { btnAddClick(); }, QStringLiteral("N1"));
    N2 = addMenuItem(QStringLiteral("修改(&U)"), [this] { btnModiClick(); }, QStringLiteral("N2"));
    N3 = addMenuItem(QStringLiteral("删除(&V)"), [this] { btnDeleClick(); }, QStringLiteral("N3"));
    N4 = addMenuItem(QStringLiteral("禁用(&W)"), [this] { N4Click(); }, QStringLiteral("N4"));
    N4->setCheckable(true);
    addMenuItem({}, {});
    N5 = addMenuItem(QStringLiteral("查找(&X)"), [this] { btnSearchClick(); }, QStringLiteral("N5"));
    N6 = addMenuItem(QStringLiteral("全部(&Y)"), [this] { tkey->clear(); btnQueryClick(); }, QStringLiteral("N6"));
    N7 = addMenuItem(QStringLiteral("打印(&Z)"), [this] { btnPrintClick(); }, QStringLiteral("N7"));
    // The tick is set each time the menu opens, because the current row may have changed since.
    // Without a row it is cleared.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        Query* q = PartnerQuery(side_);
        N4->setChecked(hasRows() && q->field(PartnerOf(side_).forbid).asBoolean());
    });
    onRowDoubleClicked([this] { btnModiClick(); });

    arrange({btnAdd, btnModi, btnDele, btnSearch, btnCopy, btnImport, btnExport, btnPrint, btnExit},
            kh ? QStringLiteral("请输入客户的相关信息进行查询：") : QStringLiteral("请输入供货商的相关信息进行查询："),
            kh ? QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)")
               : QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"));
    SetButtonKey(this, btnQuery, Qt::Key_F2, [this] { btnQueryClick(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void PartnerListForm::FormActivate()
{
    // This runs before the select, since rows already loaded would not show balances written
    // afterwards.
    if (!IsCustomer(side_)) RefreshSupplierDisplayBalances();
    Query* q = PartnerQuery(side_);
    // The query is shared and may still carry a filter from an earlier search, which would hide
    // partners from the newly opened list.
    q->clearFilter();
    OpenQuery(q, FullListSql(side_));
    tkey->clear();
    tkey->setFocus();
}

void PartnerListForm::FormClose()
{
    Query* q = PartnerQuery(side_);
    q->clearFilter();
    // Once closed, the query is no longer active, and RefreshPartnerQuery() skips it when a
    // partner is saved elsewhere.
    q->close();
}

QString PartnerListForm::currentCode() const
{
    Query* q = PartnerQuery(side_);
    // An empty string stands for "no current partner", both for an empty list and for a cursor
    // that is on no row.
    return hasRows() && q->recNo() >= 0 ? q->str(PartnerOf(side_).sn) : QString();
}

void PartnerListForm::btnAddClick()
{
    // The result can be ignored, because the dialog itself refreshes the shared list and moves it
    // to the new partner.
    addDialog()->ask();
}

void PartnerListForm::btnModiClick()
{
    if (!hasRows()) return;
    modifyDialog()->ask(currentCode()); // a save refreshes the list and stands on the partner
}

void PartnerListForm::btnDeleClick()
{
    if (!hasRows()) return;
    const QString code = currentCode();
    // The check comes before the question, so the user is not asked to confirm a deletion that
    // would be refused anyway. DeletePartner() can still refuse afterwards, as things may have
    // changed while the question was open, and its answer is handled too.
    const auto r = CheckPartnerDelete(side_, code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(PartnerOf(side_).confirmDelete)) return;
    const auto late = DeletePartner(side_, code);
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    PartnerQuery(side_)->refresh();
}

void PartnerListForm::btnPrintClick()
{
    if (!hasRows()) return;
    const PartnerTexts& p = PartnerOf(side_);
    const bool kh = IsCustomer(side_);
    MasterListReport(kh ? QStringLiteral("客户信息") : QStringLiteral("供货商信息"), QStringLiteral("打印日期："),
                     {{p.name, kh ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), {}},
                      {p.lxr, QStringLiteral("联系人"), {}},
                      {p.tele, QStringLiteral("联系电话"), {}},
                      {p.address, QStringLiteral("联系地址"), {}},
                      {p.note, QStringLiteral("备注"), {}}}).preview(PartnerQuery(side_), this);
}

void PartnerListForm::btnImportClick()
{
    if (IsCustomer(side_)) Kept(F_Khgl_Import)->exec();
    else Kept(F_Ghsgl_Import)->exec();
    // The result of the import dialog is not examined, so the list is reloaded even when the
    // dialog was cancelled.
    PartnerQuery(side_)->refresh();
}

void PartnerListForm::btnSearchClick()
{
    // The cast is unchecked: searchDialog() must return a PartnerSearchForm, just as copyWindow()
    // below must return a PartnerCopyForm.
    auto* d = static_cast<PartnerSearchForm*>(searchDialog());
    if (const auto s = d->ask()) {
        strname = s->name.trimmed();
        strlxr = s->contact.trimmed();
        strtele = s->phone.trimmed();
        straddress = s->address.trimmed();
        runSearchFilter();
    }
}

void PartnerListForm::btnCopyClick()
{
    auto* w = static_cast<PartnerCopyForm*>(copyWindow());
    // Leaving the copy window without copying gives no code, and the list keeps its rows and
    // position.
    if (const auto code = w->ask()) RefreshPartnerQuery(side_, *code);
}

void PartnerListForm::btnExportClick()
{
    ExportGridWithDialog(cxGrid, this);
}

void PartnerListForm::btnQueryClick()
{
    cxGrid->filterKeyword(tkey->text().trimmed());
}

void PartnerListForm::N4Click()
{
    if (!hasRows()) return;
    const QString code = currentCode();
    // The new state is derived from the stored field and not from the menu's tick, which Qt
    // toggles by itself when a checkable item is clicked. A partner stored as forbidden is allowed
    // again, and the other way round.
    const bool forbidden = PartnerQuery(side_)->field(PartnerOf(side_).forbid).asBoolean();
    SetPartnerForbidden(side_, code, !forbidden);
    RefreshPartnerQuery(side_, code);
}

void PartnerListForm::runSearchFilter()
{
    // A search with four empty terms means "show everything": the keyword box is emptied and the
    // empty keyword is applied. The terms were trimmed by btnSearchClick(), so blanks alone count
    // as empty.
    if (strname.isEmpty() && strlxr.isEmpty() && strtele.isEmpty() && straddress.isEmpty()) {
        tkey->clear();
        btnQueryClick();
        return;
    }
    const PartnerTexts& p = PartnerOf(side_);
    FilterByConditions(PartnerQuery(side_),
                       {{{p.name}, strname}, {{p.lxr}, strlxr}, {{p.tele}, strtele}, {{p.address}, straddress}}, true);
}

// ---- search dialog -----------------------------------------------------------------------------

PartnerSearchForm::PartnerSearchForm(PartnerSide side, const QString& instanceName, const QString& caption,
                                     QWidget* parent)
    : FourFieldSearchForm(instanceName, caption, parent,
                          {{IsCustomer(side) ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), 64},
                           {QStringLiteral("联系人："), 16},
                           {QStringLiteral("联系电话："), 32},
                           {QStringLiteral("联系地址："), 64}})
{
}


// ---- copy -----------------------------------------------------------------------------------------

PartnerCopyForm::PartnerCopyForm(PartnerSide target, const QString& instanceName, const QString& caption,
                                 QWidget* parent)
    : TForm(instanceName, caption, parent), target_(target)
{
    // The source is the other register's partners not forbidden, in a list of
    // this window's own (the shared lists stay as their windows left them).
    const bool toCustomer = IsCustomer(target);
    // s describes the register copied from, which is the opposite of target_. When copying to
    // customers, the fields and captions below are therefore the supplier's.
    const PartnerTexts& s = PartnerOf(toCustomer ? PartnerSide::Supplier : PartnerSide::Customer);
    source_ = F_DataModule->query(toCustomer ? QStringLiteral("Q_CopyGhsxx") : QStringLiteral("Q_CopyKhxx"));
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(s.name, toCustomer ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160);
    cxGrid->addColumn(s.lxr, QStringLiteral("联系人"), 80);
    cxGrid->addColumn(s.tele, QStringLiteral("联系电话"), 110);
    cxGrid->addColumn(s.address, QStringLiteral("联系地址"), 170);
    cxGrid->addColumn(s.type, toCustomer ? QStringLiteral("供货商类型") : QStringLiteral("客户类型"), 90);
    cxGrid->addColumn(s.zone, QStringLiteral("所属地区"), 80);
    cxGrid->setKeywordFields({s.jm, s.name, s.lxr, s.tele});
    cxGrid->setQuery(source_);
    tkey = MakeEdit(this, QStringLiteral("tkey"), 64);
    RefusePunctuation(tkey);
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([this, t] { cxGrid->filterKeyword(t.trimmed()); }); });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    // F5 copies the partner under the cursor; the button also closes an empty list.
    SetButtonKey(this, btnOK, Qt::Key_F5, [this] { copyCurrent(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { copyCurrent(); }); });

    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, toCustomer ? QStringLiteral("输入供货商信息查找：")
                                                 : QStringLiteral("输入客户信息查找：")));
    search->addWidget(tkey, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(ButtonBar({btnOK, btnExit}));
    resize(760, 440);
}

void PartnerCopyForm::FormActivate()
{
    // A code left from an earlier copy must not be returned when the window is now left without
    // copying.
    savedCode_.clear();
    const PartnerTexts& s = PartnerOf(IsCustomer(target_) ? PartnerSide::Supplier : PartnerSide::Customer);
    source_->clearFilter();
    // In SQL a comparison with NULL is not true, so a partner whose forbid field is NULL is not
    // listed either.
    OpenQuery(source_, QStringLiteral("select * from %1 where %2=0 order by id").arg(s.table, s.forbid));
    tkey->clear();
    tkey->setFocus();
}

void PartnerCopyForm::FormClose()
{
    source_->clearFilter();
    source_->close();
}

void PartnerCopyForm::btnOKClick()
{
    // With nothing to copy, OK simply closes the window; savedCode_ is still empty, so ask()
    // returns nothing.
    if (source_->isEmpty()) {
        closeWithoutAsking();
        return;
    }
    copyCurrent();
}

void PartnerCopyForm::copyCurrent()
{
    // Without a current row nothing happens and the window stays open, unlike the OK button on an
    // empty list.
    if (!source_->active() || source_->recNo() < 0) return;
    const PartnerTexts& s = PartnerOf(IsCustomer(target_) ? PartnerSide::Supplier : PartnerSide::Customer);
    const auto r = CopyPartner(target_, source_->str(s.sn));
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    // A copy can succeed and yet give an empty code. There is then no partner to report or move
    // to, and the window stays open.
    if (r->isEmpty()) return;
    savedCode_ = *r;
    // The refresh goes to the target register's shared query, not to source_, whose rows the copy
    // window shows.
    RefreshPartnerQuery(target_, *r);
    closeWithoutAsking();
}

// ---- dictionaries ---------------------------------------------------------------------------------------

PartnerDictForm::PartnerDictForm(PartnerDict dict, const char*, const QString& instanceName,
                                 const QString& queryName, QWidget* parent)
    : TForm(instanceName, QStringLiteral("基本资料设置"), parent), dict_(dict),
      query_(F_DataModule->query(queryName))
{
    const PartnerDictTexts& d = DictOf(dict);
    // A dictionary without a default field gets neither the column nor the check box. chkDefault
    // is then not created, which is why the handlers test it before use.
    const bool withDefault = !d.isDefault.isEmpty();
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(d.sn, QStringLiteral("编号"), 80);
    cxGrid->addColumn(d.name, d.gridCaption, 180);
    if (withDefault) cxGrid->addColumn(d.isDefault, QStringLiteral("默认选择"), 70).format(kTickFormat).align(Qt::AlignCenter);
    cxGrid->setQuery(query_);
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("添加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { btnExitClick(); });

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFrameShape(QFrame::StyledPanel);
    tname = MakeEdit(RzPanel1, QStringLiteral("tname"), d.maxLength);
    if (dict == PartnerDict::CustomerType || dict == PartnerDict::SupplierType) RefusePunctuation(tname);
    btnOK = MakeButton(RzPanel1, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    btnCancel = MakeButton(RzPanel1, QStringLiteral("btnCancel"), QStringLiteral("退出"), [this] { btnCancelClick(); });
    auto* panel = new QHBoxLayout(RzPanel1);
    panel->addWidget(MakeLabel(RzPanel1, d.panelCaption));
    panel->addWidget(tname, 1);
    if (withDefault) {
        chkDefault = new QCheckBox(QStringLiteral("默认选择"), RzPanel1);
        chkDefault->setObjectName(QStringLiteral("chkDefault"));
        panel->addWidget(chkDefault);
    }
    panel->addWidget(btnOK);
    panel->addWidget(btnCancel);

    auto* tab = new QLabel(d.windowTab, this);
    tab->setObjectName(QStringLiteral("lblTab"));
    SetRole(tab, QStringLiteral("strong"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    layout->addWidget(cxGrid, 1);
    layout->addWidget(RzPanel1);
    layout->addLayout(ButtonBar({btnAdd, btnModi, btnDele, btnExit}));
    resize(460, 380);

    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] {
        Guarded([this] {
            // In the settlement dictionary a double click takes the row as the choice and closes
            // the window. In the other dictionaries it opens the row for editing, and the exit
            // button hands the name back.
            if (dict_ == PartnerDict::Settlement) btnExitClick();
            else btnModiClick();
        });
    });
    bindKey(Qt::Key_Escape, [this] { close(); });
    showPanel(false);
}

void PartnerDictForm::showPanel(bool on)
{
    // Adding and modifying are blocked while the entry panel is open, so neither button can change
    // `mode` or overwrite the text halfway through an entry.
    RzPanel1->setVisible(on);
    btnAdd->setEnabled(!on);
    btnModi->setEnabled(!on);
    if (on) tname->setFocus();
}

void PartnerDictForm::FormActivate()
{
    const PartnerDictTexts& d = DictOf(dict_);
    OpenQuery(query_, QStringLiteral("select * from %1 order by id").arg(d.table));
    // An entry left unfinished when the window was last closed is dropped: no mode is pending and
    // the panel is hidden.
    mode.clear();
    showPanel(false);
}

void PartnerDictForm::FormClose()
{
    query_->close();
}

void PartnerDictForm::btnAddClick()
{
    // `mode` tells btnOKClick() whether the panel's text becomes a new entry or changes the
    // current one; an empty mode means that no entry is under way.
    mode = QStringLiteral("Add");
    tname->clear();
    if (chkDefault) chkDefault->setChecked(false);
    showPanel(true);
}

void PartnerDictForm::btnModiClick()
{
    if (query_->isEmpty()) return;
    const PartnerDictTexts& d = DictOf(dict_);
    mode = QStringLiteral("Modi");
    tname->setText(query_->str(d.name));
    if (chkDefault) chkDefault->setChecked(query_->field(d.isDefault).asBoolean());
    showPanel(true);
}

void PartnerDictForm::btnOKClick()
{
    const PartnerDictTexts& d = DictOf(dict_);
    // Without a check box the entry is passed on as not being the default.
    const bool isDefault = chkDefault && chkDefault->isChecked();
    QString code;
    if (mode == QLatin1String("Add")) {
        const auto r = AddDictEntry(dict_, tname->text(), isDefault);
        if (!r) {
            // The early return leaves the panel and `mode` as they are, so the refused text can be
            // corrected and confirmed again.
            ShowInfo(r.refusal());
            return;
        }
        code = *r;
    } else if (mode == QLatin1String("Modi") && !query_->isEmpty()) {
        code = query_->str(d.sn);
        const auto r = ModifyDictEntry(dict_, code, tname->text(), isDefault);
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
    }
    // When neither branch applied, nothing was written and code is empty: the list is reloaded,
    // the cursor is not moved and the panel closes.
    query_->refresh();
    if (!code.isEmpty()) query_->locate(d.sn, code);
    mode.clear();
    showPanel(false);
}

void PartnerDictForm::btnCancelClick()
{
    mode.clear();
    showPanel(false);
}

void PartnerDictForm::btnDeleClick()
{
    if (query_->isEmpty()) return;
    const PartnerDictTexts& d = DictOf(dict_);
    const QString code = query_->str(d.sn);
    // Checked before the question and again by DeleteDictEntry(), in the same way as
    // PartnerListForm::btnDeleClick().
    const auto r = CheckDictDelete(dict_, code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(d.confirmDelete, QStringLiteral("系统提示"))) return;
    const auto late = DeleteDictEntry(dict_, code);
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    query_->refresh();
}

void PartnerDictForm::btnExitClick()
{
    // The exit button doubles as the way to choose: it returns the current row's name, or an empty
    // name when there is no row. Escape calls close() directly and sets no choice.
    const QString name =
        query_->active() && query_->recNo() >= 0 ? query_->str(DictOf(dict_).name) : QString();
    choice = PickerChoice{name, {}};
    closeWithoutAsking();
}

// Sets up the shared dictionary form for zones, with a query of its own name. The base class takes
// the kZoneDict argument without using it; PartnerDict::Zone is what selects the table and texts.
TF_Zone::TF_Zone(QWidget* parent)
    : PartnerDictForm(PartnerDict::Zone, kZoneDict, QStringLiteral("F_Zone"), QStringLiteral("Q_Zone"), parent)
{
}

} // namespace masterdata
