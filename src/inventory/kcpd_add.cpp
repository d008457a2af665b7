/*
 * Runs the dialog that writes counted goods into one stocktake document. EditStocktake hands a
 * request to the kept window, and FormActivate turns it into a document number, a filled head, the
 * two lists and a snapshot. Picking goods or a counted line fills the count panel, whose button
 * writes to the database at once and then reads both lists again. Since counts are not held back
 * for a final save, closing compares the document with the snapshot and can restore it. Both lists
 * are selected by request.docNo, so the number has to be settled before they are opened.
 */
#include "inventory/kcpd_add.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/kcpd_posting.h"
#include "masterdata/goodsclass.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

// The window is reused between calls through Kept(); a QPointer turns null by itself if the window
// is destroyed.
QPointer<TF_Kcpd_Add> F_Kcpd_Add;

namespace {

// The grid of counted lines shows this same query. Its current record is therefore the line that
// the change and delete buttons work on, and a locate() on it also chooses the line for
// btnModiClick.
Query* PdList()
{
    return F_DataModule->query(QStringLiteral("Q_PdList"));
}

// Both goods grids share this setup, so the one select in openGoods can feed either of them. That
// select must also return g_jm and gsn, which are not columns: the keyword search reads the first
// and the row tone the second.
void StocktakeGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
    // Goods already counted in this document.
    g->addRowTone(GridTone::Red, [](const GridRow& r) { return !r.text(QStringLiteral("gsn")).isEmpty(); });
}

} // namespace

// Builds and connects the widgets and attaches the queries to the grids. No rows are read here;
// that waits for FormActivate, when the request is known.
TF_Kcpd_Add::TF_Kcpd_Add(QWidget* parent) : TForm(QStringLiteral("F_Kcpd_Add"), QStringLiteral("录入盘点商品"), parent)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    // Filling the combo and setting its index in FormActivate also emit this signal. The
    // activating_ test stops a read at that point, when the document number may still be that of
    // the previous use.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating_) Guarded([this] { openGoods(); });
    });
    datePd = new QDateEdit(this);
    datePd->setObjectName(QStringLiteral("datePd"));
    datePd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    datePd->setCalendarPopup(true);
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    gldjh = MakeLabel(this, {}, QStringLiteral("gldjh"));
    SetRole(gldjh, QStringLiteral("docno"));
    aname = MakeLabel(this, {}, QStringLiteral("aname"));
    auto* head = new QGridLayout;
    AddField(head, 0, 0, QStringLiteral("盘点仓库："), comCk);
    AddField(head, 0, 1, QStringLiteral("盘点日期："), datePd);
    AddField(head, 0, 2, QStringLiteral("单号："), gldjh);
    AddField(head, 1, 0, QStringLiteral("备注："), tnote, 3);
    AddField(head, 1, 2, QStringLiteral("操作员："), aname);
    auto* hint = new QLabel(QStringLiteral("提示：盘点前请选择仓库，盘点中不能更换仓库和日期，在没有修正库存之前请勿有采购进货、"
                                           "销售等能改变库存数量的操作，不然会造成库存数量不准。"),
                            this);
    hint->setWordWrap(true);
    SetRole(hint, QStringLiteral("info"));

    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    // Filters the rows already loaded instead of querying again; openGoods applies the same text
    // after each reload.
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { activeGrid()->filterKeyword(t.trimmed()); }); });
    // Enter takes the goods when the search found exactly one.
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            if (activeGrid()->takeSingleRow()) btnOKClick();
        });
    });
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGridGoods = new DataGrid(this, QStringLiteral("cxGridGoods"));
    StocktakeGoodsColumns(cxGridGoods);
    cxGridGoods->setQuery(F_DataModule->query(QStringLiteral("Q_GListPd")));
    auto* classTab = new QSplitter(this);
    DBTreeView = new QTreeWidget(classTab);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setHeaderLabel(QStringLiteral("分类列表"));
    cxGridGoods1 = new DataGrid(classTab, QStringLiteral("cxGridGoods1"));
    StocktakeGoodsColumns(cxGridGoods1);
    cxGridGoods1->setQuery(F_DataModule->query(QStringLiteral("Q_GListPd1")));
    // The current item can be null, for example when the tree is cleared, and the last class code
    // is then kept. The code is stored even during activation; only the reading is held back.
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        selectedClassSn_ = item->data(0, Qt::UserRole).toString();
        if (!activating_) Guarded([this] { openGoods(); });
    });
    cxPage->addTab(cxGridGoods, QStringLiteral("商品清单"));
    cxPage->addTab(classTab, QStringLiteral("商品列表"));
    // Just the visible tab is loaded, so the other grid may be empty or carry outdated red marks
    // until this reload.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!activating_) Guarded([this] { openGoods(); });
    });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { Guarded([this] { btnOKClick(); }); });
    for (DataGrid* g : {cxGridGoods, cxGridGoods1})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });

    auto* linesBox = new QGroupBox(QStringLiteral("已盘商品"), this);
    cxGridPd = new DataGrid(linesBox, QStringLiteral("cxGridPd"));
    cxGridPd->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count(QStringLiteral("记录数："));
    cxGridPd->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridPd->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 70).quantity().sum();
    cxGridPd->addColumn(QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 70).quantity().sum();
    cxGridPd->setQuery(PdList());
    connect(cxGridPd, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    btnModi = MakeButton(linesBox, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { Guarded([this] { btnModiClick(); }); });
    btnDel = MakeButton(linesBox, QStringLiteral("btnDel"), QStringLiteral("删除"), [this] { Guarded([this] { btnDelClick(); }); });
    auto* lb = new QVBoxLayout(linesBox);
    lb->addWidget(cxGridPd, 1);
    lb->addLayout(ButtonBar({btnModi, btnDel}));

    RzPanel_Input = new QGroupBox(QStringLiteral("盘点数量"), this);
    RzPanel_Input->setObjectName(QStringLiteral("RzPanel_Input"));
    auto* pg = new QGridLayout(RzPanel_Input);
    lgsn = AddInfo(pg, 0, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    lgname = AddInfo(pg, 0, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    lkcsl = AddInfo(pg, 1, 0, QStringLiteral("库存数量："), QStringLiteral("kc_sl"));
    tpdsl = new CurrencyEdit(RzPanel_Input, QStringLiteral("tpdsl"));
    tpdsl->setTypedLength(9);
    AddField(pg, 1, 1, QStringLiteral("盘点数量："), tpdsl);
    btnOk2 = MakeButton(RzPanel_Input, QStringLiteral("btnOk2"), QStringLiteral("确定"), [this] { Guarded([this] { btnOk2Click(); }); });
    // Hiding the panel drops the typed count, as nothing is written before btnOk2Click.
    btnExit2 = MakeButton(RzPanel_Input, QStringLiteral("btnExit2"), QStringLiteral("退出"), [this] { RzPanel_Input->hide(); });
    pg->addLayout(ButtonBar({btnOk2, btnExit2}), 2, 0, 1, 4);
    RzPanel_Input->hide();
    connect(tpdsl, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnOk2Click(); }); });
    // The counts are written as they are entered: "确定" keeps them, "取消"
    // offers to put the document back as it was when the dialog opened.
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        keep_ = true;
        closeWithoutAsking();
    });
    // Esc first closes the count panel when it is open.
    bindKeyWhen(Qt::Key_Escape, [this] { return RzPanel_Input->isVisible(); }, [this] { RzPanel_Input->hide(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });

    auto* left = new QVBoxLayout;
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnOK);
    left->addLayout(keyRow);
    left->addWidget(cxPage, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(linesBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(hint);
    layout->addLayout(body, 1);
    layout->addWidget(RzPanel_Input);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    resize(1000, 600);
}

// Brings the reused window into line with the new request, because its widgets still hold the
// previous document. While activating_ is set, changes to the tab, the combo and the tree start no
// reads; the single openGoods call below replaces them. The head and the number come first, since
// the selects take their parameters from them.
void TF_Kcpd_Add::FormActivate()
{
    activating_ = true;
    RzPanel_Input->hide();
    cxPage->setCurrentIndex(0);
    tkey->clear();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    reserved_ = false;
    if (request.mode == StocktakeEntryRequest::Mode::Add) {
        datePd->setDate(QDate::currentDate());
        // The reserved number is stored in the request, so from here on both modes address the
        // document through request.docNo.
        request.docNo = ReserveStocktakeNo(PostingContext::Current());
        reserved_ = true;
        gldjh->setText(request.docNo);
        aname->setText(CurrentOperatorName);
        tnote->clear();
        if (comCk->count() > 0) comCk->setCurrentIndex(0);
        // The last document may have left these fields locked, and lockHeader only disables, so
        // they have to be enabled here.
        comCk->setEnabled(true);
        datePd->setEnabled(true);
    } else {
        datePd->setDate(QDate::fromString(request.date, QStringLiteral("yyyy-MM-dd")));
        gldjh->setText(request.docNo);
        aname->setText(request.operatorName);
        tnote->setText(request.note);
        // The request names the warehouse by its text, so the combo must be filled before this
        // search. findText gives -1 for a name that is not in the list, which leaves no warehouse
        // selected.
        comCk->setCurrentIndex(comCk->findText(request.warehouseName));
        comCk->setEnabled(false);
        datePd->setEnabled(false);
    }
    // The class tree: every class except the root.
    FillClassesBelowRoot(DBTreeView);
    openGoods();
    openLines();
    keep_ = false;
    // Taken before the user can write anything, so it holds the state that the "No" answer in
    // FormCloseQuery returns to.
    before_ = TakeStocktakeSnapshot(request.docNo);
    activating_ = false;
    ApplyQtyDecimals(tpdsl);
}

// Decides whether the window may close. The question appears only if the stored document differs
// from the snapshot. "Yes" has nothing left to write because the counts are already stored, "No"
// puts the snapshot back first, and the remaining answer keeps the dialog open.
bool TF_Kcpd_Add::FormCloseQuery()
{
    if (keep_ || !StocktakeChangedSince(before_)) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MsgAnswer::Yes:
        return true;
    case MsgAnswer::No:
        RestoreStocktake(before_);
        return true;
    default:
        return false;
    }
}

void TF_Kcpd_Add::FormClose()
{
    // The number of a new document is held only while the dialog is open;
    // its lines, if any, keep it from being handed out again.
    if (reserved_) GiveUpDocNo(request.docNo);
    // Cleared so that the number is given up once per activation. In Modify mode the flag stays
    // false, since that document had its number before the dialog opened.
    reserved_ = false;
    for (DataGrid* g : {cxGridGoods, cxGridGoods1, cxGridPd}) g->query()->close();
}

// Index 1 is the class tab; every other index, including -1 for no tab, falls back to the full
// list.
DataGrid* TF_Kcpd_Add::activeGrid() const
{
    return cxPage->currentIndex() == 1 ? cxGridGoods1 : cxGridGoods;
}

// Loads the visible tab with the goods that have a stock row in the chosen warehouse; the inner
// join drops the others. If goods have two stock rows there, say ids 5 and 9, min(s2.id) picks row
// 5, so the goods appear once. gsn repeats the goods code when this document already has a line
// for it and is null otherwise, which decides the red tone.
void TF_Kcpd_Add::openGoods()
{
    const bool classList = cxPage->currentIndex() == 1;
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, s.kc_sl, "
        "(select max(p.g_sn) from kzm_kcpd p where p.gl_djh=? and p.g_sn=g.g_sn) as gsn "
        "from kzm_goods g join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=g.g_sn and s2.ck_sn=?) "
        "where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    // The values must follow the order of the question marks: document, warehouse, excluded goods.
    // The class code comes fourth because its condition is appended after the others.
    SqlParams params{request.docNo, CurrentComboCode(comCk), kDiscountGoodsSn};
    if (classList) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << selectedClassSn_;
    }
    sql += QStringLiteral("order by g.g_sn");
    DataGrid* grid = activeGrid();
    OpenQuery(grid->query(), sql, params);
    grid->filterKeyword(tkey->text().trimmed());
}

// Reads the document's lines in id order. kc_sl is taken from the line itself and not from
// kzm_kcsp, so it is the stock figure stored with the count. Goods with g_jy set and the
// kDiscountGoodsSn goods are left out, as in openGoods.
void TF_Kcpd_Add::openLines()
{
    OpenQuery(PdList(),
              QStringLiteral("select p.id, p.g_sn, p.kc_sl, p.pd_sl, g.g_name, g.dw_name from kzm_kcpd p "
                             "join kzm_goods g on g.g_sn=p.g_sn where p.gl_djh=? and coalesce(g.g_jy, 0)=0 "
                             "and p.g_sn<>? order by p.id"),
              {request.docNo, kDiscountGoodsSn});
    lockHeader();
}

// Each new line takes its warehouse and date from these two fields, so a change after the first
// line would mix warehouses or dates in one document. It never unlocks: after the last line is
// deleted the fields stay as they are until the next activation.
void TF_Kcpd_Add::lockHeader()
{
    if (PdList()->recordCount() > 0) {
        comCk->setEnabled(false);
        datePd->setEnabled(false);
    }
}

// Callers fill the labels and tpdsl first, because selectAll marks the present value so that
// typing replaces it. The flag tells btnOk2Click whether to change a line or add one.
void TF_Kcpd_Add::showPanel(bool modify)
{
    panelModify_ = modify;
    RzPanel_Input->show();
    tpdsl->setFocus();
    tpdsl->selectAll();
}

// Starts a count for the current goods. Goods without a line open the panel for adding; goods that
// have one lead to the change path, which keeps the document at one line per goods.
void TF_Kcpd_Add::btnOKClick()
{
    Query* q = activeGrid()->query();
    if (!q->active() || q->isEmpty() || q->recNo() < 0) return;
    const QString goods = q->str(QStringLiteral("g_sn"));
    lgsn->setText(goods);
    lgname->setText(q->str(QStringLiteral("g_name")));
    lkcsl->setText(q->money(QStringLiteral("kc_sl")).toString());
    // A hit also makes the found line the current record, and btnModiClick relies on that to load
    // the right one.
    if (PdList()->locate(QStringLiteral("g_sn"), goods)) {
        const QString question = QStringLiteral("\"%1\"在仓库\"%2\"中已经存在，是否要修改盘点数量?")
                                     .arg(q->str(QStringLiteral("g_name")), comCk->currentText());
        if (AskYesNo(question)) btnModiClick();
        return;
    }
    // The stock figure is the starting value: with 12 in stock and 12 counted, confirming is
    // enough.
    tpdsl->setValue(q->money(QStringLiteral("kc_sl")));
    showPanel(false);
}

// Loads the current counted line into the panel. Coming from btnOKClick, this replaces the labels
// set there, so the stock shown is the figure stored in the line rather than today's.
void TF_Kcpd_Add::btnModiClick()
{
    Query* p = PdList();
    if (!p->active() || p->isEmpty() || p->recNo() < 0) return;
    lgsn->setText(p->str(QStringLiteral("g_sn")));
    lgname->setText(p->str(QStringLiteral("g_name")));
    lkcsl->setText(p->money(QStringLiteral("kc_sl")).toString());
    tpdsl->setValue(p->money(QStringLiteral("pd_sl")));
    showPanel(true);
}

void TF_Kcpd_Add::btnDelClick()
{
    Query* p = PdList();
    if (!p->active() || p->isEmpty() || p->recNo() < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗？"))) return;
    DeleteStocktakeLine(p->field(QStringLiteral("id")).asInt64());
    openLines();
    // The goods are read again too, because gsn of the deleted goods is now null and the red mark
    // has to go.
    openGoods();
}

// Writes the panel's count. A refusal shows its reason and returns with the panel still open, so
// the typed value can be corrected.
void TF_Kcpd_Add::btnOk2Click()
{
    const Money count = tpdsl->value();
    if (panelModify_) {
        const auto ok = ChangeStocktakeCount(PdList()->field(QStringLiteral("id")).asInt64(), count, tnote->text());
        if (!ok) {
            ShowInfo(ok.refusal());
            return;
        }
    } else {
        // The goods code comes from the label that btnOKClick filled, so moving through the goods
        // list meanwhile does not change what is added.
        const auto ok = AddStocktakeLine(PostingContext::Current(), {request.docNo, lgsn->text(), CurrentComboCode(comCk),
                                          datePd->date().toString(QStringLiteral("yyyy-MM-dd")), count, tnote->text()});
        if (!ok) {
            ShowInfo(ok.refusal());
            return;
        }
    }
    // Reading the lines also locks the head after the first one; reading the goods brings the red
    // mark up to date.
    openLines();
    openGoods();
    RzPanel_Input->hide();
}

// The request must be in place before exec(), as FormActivate reads it. It is a copy, so a number
// reserved for a new document does not reach the caller's request.
void EditStocktake(const StocktakeEntryRequest& request, QWidget*)
{
    TF_Kcpd_Add* w = Kept(F_Kcpd_Add);
    w->request = request;
    w->exec();
}

} // namespace inventory
