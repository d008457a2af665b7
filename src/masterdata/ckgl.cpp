/*
 * Manages the warehouses: a list window with a quick search, dialogs to add and modify an entry,
 * and a search by four fields. The list window and its commands work on one query of the data
 * module, which the grid shows and `reopen` loads with new SQL. A dialog's `ask` hands back the
 * code of the saved warehouse, or nothing, and the list is then loaded afresh and placed on that
 * code. Refusals from adding, modifying or deleting are shown to the user and leave the list as it
 * is.
 */
#include "masterdata/ckgl.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A `QPointer` becomes null by itself when its window is destroyed, so these never point to a
// deleted form. `Kept` is given the pointer and yields the form to use.
QPointer<TF_Ckgl> F_Ckgl;
QPointer<TF_Ckgl_Add> F_Ckgl_Add;
QPointer<TF_Ckgl_Modi> F_Ckgl_Modi;
QPointer<TF_Ckgl_Search> F_Ckgl_Search;

namespace {

// The query is fetched by name on each call. As the grid is set to the same one, reading a field
// here reads the grid's current row, and `locate` moves it.
Query* Warehouses()
{
    return F_DataModule->query(QStringLiteral("Q_Ckxx"));
}

} // namespace

// `cxGrid`, `btnQuery` and `tkey` are used here without being created: they come from
// `MasterListForm`. That is why the query button is only connected, while the others are made
// here.
TF_Ckgl::TF_Ckgl(QWidget* parent) : MasterListForm(QStringLiteral("F_Ckgl"), QStringLiteral("仓库管理"), parent)
{
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查找"), [this] { btnSearchClick(); });
    btnPrint = MakeButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    connect(btnQuery, &QPushButton::clicked, this, [this] { Guarded([this] { btnQueryClick(); }); });

    cxGrid->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 140).count(QStringLiteral("合计:"));
    cxGrid->addColumn(QStringLiteral("ck_fzr"), QStringLiteral("负责人"), 80);
    cxGrid->addColumn(QStringLiteral("ck_tele"), QStringLiteral("联系电话"), 110);
    cxGrid->addColumn(QStringLiteral("ck_address"), QStringLiteral("仓库地址"), 170);
    cxGrid->addColumn(QStringLiteral("ck_default"), QStringLiteral("默认仓库"), 70).format(kTickFormat).align(Qt::AlignCenter);
    cxGrid->addColumn(QStringLiteral("ck_pos"), QStringLiteral("默认POS仓库"), 90).format(kTickFormat).align(Qt::AlignCenter);
    cxGrid->addColumn(QStringLiteral("ck_note"), QStringLiteral("备注"), 170);
    cxGrid->setQuery(Warehouses());

    addMenuItem(QStringLiteral("增加(&T)"), [this] { btnAddClick(); }, QStringLiteral("N1"));
    addMenuItem(QStringLiteral("修改(&V)"), [this] { btnModiClick(); }, QStringLiteral("N2"));
    addMenuItem(QStringLiteral("删除(&W)"), [this] { btnDeleClick(); }, QStringLiteral("N3"));
    addMenuItem({}, {});
    addMenuItem(QStringLiteral("查找(&X)"), [this] { btnSearchClick(); }, QStringLiteral("N4"));
    // The key has to be emptied first, because `btnQueryClick` builds its list from whatever the
    // box holds.
    addMenuItem(QStringLiteral("全部(&Y)"), [this] { tkey->clear(); btnQueryClick(); }, QStringLiteral("N5"));
    addMenuItem(QStringLiteral("打印(&Z)"), [this] { btnPrintClick(); }, QStringLiteral("N6"));
    onRowDoubleClicked([this] { btnModiClick(); });

    arrange({btnAdd, btnModi, btnDele, btnSearch, btnPrint, btnExit}, QStringLiteral("请输入仓库的相关信息进行查询："));
    SetButtonKey(this, btnQuery, Qt::Key_F2, [this] { btnQueryClick(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

// Replaces what the list shows by the given SQL. With a `code` it then moves to that warehouse; an
// empty code leaves the position as opening the query set it.
void TF_Ckgl::reopen(const SqlText& list, const QString& code)
{
    OpenQuery(Warehouses(), list.sql, list.params);
    if (!code.isEmpty()) Warehouses()->locate(QStringLiteral("ck_sn"), code);
}

// Starts from an empty key and the unfiltered list, so a search from an earlier visit doesn't
// carry over.
void TF_Ckgl::FormActivate()
{
    tkey->clear();
    reopen(WarehouseListSql({}));
    tkey->setFocus();
}

void TF_Ckgl::FormClose()
{
    Warehouses()->close();
}

void TF_Ckgl::btnAddClick()
{
    if (const auto code = Kept(F_Ckgl_Add)->ask()) showSaved(*code);
}

// The key is dropped and the whole list loaded because the saved warehouse might not match the
// former search, and `locate` would then miss it. A list that isn't open is left closed.
void TF_Ckgl::showSaved(const QString& code)
{
    if (code.isEmpty() || !Warehouses()->active()) return;
    tkey->clear();
    reopen(WarehouseListSql({}), code);
}

void TF_Ckgl::btnModiClick()
{
    if (!hasRows()) return;
    // The code must be set before `ask`: the dialog loads its fields by it when it is activated.
    // This call through `Kept` also comes first so that the next line can use `F_Ckgl_Modi`
    // directly.
    Kept(F_Ckgl_Modi)->warehouseCode = Warehouses()->str(QStringLiteral("ck_sn"));
    if (const auto code = F_Ckgl_Modi->ask()) showSaved(*code);
}

void TF_Ckgl::btnDeleClick()
{
    if (!hasRows()) return;
    // The code is taken before the question is put, so the deletion applies to the row the user
    // had in front of them when clicking.
    const QString code = Warehouses()->str(QStringLiteral("ck_sn"));
    if (!AskYesNo(QStringLiteral("您确定要删除该仓库信息吗？"))) return;
    const auto r = DeleteWarehouse(code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    // A refresh, unlike `showSaved`, leaves the search key alone, so the user stays in the list
    // they were working through.
    Warehouses()->refresh();
}

void TF_Ckgl::btnSearchClick()
{
    // Leaving the search form without a result changes nothing. After a search the quick key is
    // cleared, since the rows shown no longer come from it.
    if (const auto s = Kept(F_Ckgl_Search)->ask()) {
        reopen(WarehouseSearchSql(s->name, s->contact, s->phone, s->address));
        tkey->clear();
    }
}

// Prints the rows of the query as currently listed, so a search narrows the report too. The two
// tick columns of the grid are not part of it.
void TF_Ckgl::btnPrintClick()
{
    if (!hasRows()) return;
    MasterListReport(QStringLiteral("仓库信息"), QStringLiteral("报表日期："),
                     {{QStringLiteral("ck_name"), QStringLiteral("仓库名称"), {}},
                      {QStringLiteral("ck_fzr"), QStringLiteral("负责人"), {}},
                      {QStringLiteral("ck_tele"), QStringLiteral("联系电话"), {}},
                      {QStringLiteral("ck_address"), QStringLiteral("仓库地址"), {}},
                      {QStringLiteral("ck_note"), QStringLiteral("备注"), {}}}).preview(Warehouses(), this);
}

void TF_Ckgl::btnQueryClick()
{
    reopen(WarehouseListSql(tkey->text()));
}

// ---- add and modify ----------------------------------------------------------------

WarehouseDialog::WarehouseDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), modify_(modify)
{
    tname = MakeEdit(this, QStringLiteral("tname"), kWarehouseNameMax);
    // Applied to the name, the keeper and the note; the phone and the address take punctuation.
    RefusePunctuation(tname);
    tfzr = MakeEdit(this, QStringLiteral("tfzr"), kWarehouseKeeperMax);
    RefusePunctuation(tfzr);
    ttele = MakeEdit(this, QStringLiteral("ttele"), kWarehousePhoneMax);
    taddress = MakeEdit(this, QStringLiteral("taddress"), kWarehouseAddressMax);
    tnote = MakeEdit(this, QStringLiteral("tnote"), kWarehouseNoteMax);
    RefusePunctuation(tnote);
    chkDefault = new QCheckBox(QStringLiteral("默认仓库"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkPos = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    chkPos->setObjectName(QStringLiteral("chkPos"));
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    AddField(grid, 0, 0, QStringLiteral("仓库名称："), tname);
    AddField(grid, 1, 0, QStringLiteral("负  责  人："), tfzr);
    AddField(grid, 2, 0, QStringLiteral("联系电话："), ttele);
    AddField(grid, 3, 0, QStringLiteral("仓库地址："), taddress);
    AddField(grid, 4, 0, QStringLiteral("备        注："), tnote);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkDefault);
    checks->addWidget(chkPos);
    checks->addStretch(1);
    grid->addLayout(checks, 5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    setMinimumWidth(400);
}

// The dialog object is reused, so its fields still hold the previous entry. Adding therefore
// blanks them all, and modifying overwrites them all from the table, read anew by `warehouseCode`
// and not copied from the list.
void WarehouseDialog::FormActivate()
{
    if (!modify_) {
        for (QLineEdit* e : {tname, tfzr, ttele, taddress, tnote}) e->clear();
        chkDefault->setChecked(false);
        chkPos->setChecked(false);
    } else {
        Query row(QStringLiteral("WarehouseRow"));
        // Should several rows carry the same code, the one with the lowest id is loaded.
        row.setSql(QStringLiteral("select * from kzm_ckxx where ck_sn=? order by id limit 1"), {warehouseCode});
        row.open();
        tname->setText(row.str(QStringLiteral("ck_name")));
        tfzr->setText(row.str(QStringLiteral("ck_fzr")));
        ttele->setText(row.str(QStringLiteral("ck_tele")));
        taddress->setText(row.str(QStringLiteral("ck_address")));
        tnote->setText(row.str(QStringLiteral("ck_note")));
        // With no row found the box is simply unticked; the emptiness test comes first so that the
        // field is not read then.
        chkDefault->setChecked(!row.isEmpty() && row.field(QStringLiteral("ck_default")).asBoolean());
        chkPos->setChecked(!row.isEmpty() && row.field(QStringLiteral("ck_pos")).asBoolean());
    }
    tname->setFocus();
}

// On a refusal the method returns with the dialog still open and the entries kept, for the user to
// correct. `savedCode_` is set only after success, and that is what `ask` takes as the sign of a
// save.
void WarehouseDialog::btnSaveClick()
{
    WarehouseInput in;
    in.name = tname->text();
    in.keeper = tfzr->text();
    in.phone = ttele->text();
    in.address = taddress->text();
    in.note = tnote->text();
    in.isDefault = chkDefault->isChecked();
    in.isPos = chkPos->isChecked();
    QString code = warehouseCode;
    if (modify_) {
        const auto r = ModifyWarehouse(warehouseCode, in);
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
    } else {
        const auto r = AddWarehouse(in);
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        // A new warehouse gets its code from `AddWarehouse`; a modified one keeps the code it was
        // opened with.
        code = *r;
    }
    savedCode_ = code;
    closeWithoutAsking();
}

// Clearing `savedCode_` first keeps the code of an earlier save from being returned when the user
// now just exits. After a save the code is moved out and the member left empty again; an exit
// without saving yields `nullopt`.
std::optional<QString> WarehouseDialog::ask()
{
    savedCode_.clear();
    exec();
    const QString saved = std::exchange(savedCode_, QString());
    if (saved.isEmpty()) return std::nullopt;
    return saved;
}

TF_Ckgl_Add::TF_Ckgl_Add(QWidget* parent)
    : WarehouseDialog(false, QStringLiteral("F_Ckgl_Add"), QStringLiteral("增加仓库"), parent)
{
}

// Whoever opens this form must set `warehouseCode` beforehand; the form for adding needs none.
TF_Ckgl_Modi::TF_Ckgl_Modi(QWidget* parent)
    : WarehouseDialog(true, QStringLiteral("F_Ckgl_Modi"), QStringLiteral("修改仓库"), parent)
{
}

// ---- search ---------------------------------------------------------------------------

TF_Ckgl_Search::TF_Ckgl_Search(QWidget* parent)
    : FourFieldSearchForm(QStringLiteral("F_Ckgl_Search"), QStringLiteral("仓库查找"), parent,
                          {{QStringLiteral("仓库名称："), kWarehouseNameMax},
                           {QStringLiteral("负  责  人："), kWarehouseKeeperMax},
                           {QStringLiteral("联系电话："), kWarehousePhoneMax},
                           {QStringLiteral("仓库地址："), kWarehouseAddressMax}},
                          QStringLiteral("查询"), QStringLiteral("退出"))
{
}

} // namespace masterdata
