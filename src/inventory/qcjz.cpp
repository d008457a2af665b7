/*
 * Enters, changes and deletes the opening stock of goods in one warehouse. The warehouse chosen in
 * the combo drives two lists, goods without a stock row there and goods with one. Adding takes the
 * current row of the first list through the entry dialog to the posting function, then both lists
 * are reloaded, so the goods change sides. A flag holds back the reloading signal handlers while
 * the window activates, since filling its controls fires the same signals.
 */
#include "inventory/qcjz.h"
#include "core/lookups.h"

#include "core/textutil.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/qcjz_rules.h"
#include "masterdata/ckgl.h"
#include "masterdata/goodsclass.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Qcjz_Add> F_Qcjz_Add;
QPointer<TF_Qcjz> F_Qcjz;

namespace {

const QString kCaption = QStringLiteral("库存商品期初建帐");

// Both goods grids get their columns here, so they stay alike. The keyword search also looks at
// g_jm, which is no column, so the query behind the grid has to select it.
void OpeningGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

// Goods not forbidden, but the discount pseudo goods, that have no stock row
// in the warehouse.
const char* kGoodsWithoutEntry =
    "select g.id, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_jj, g.gc_sn from kzm_goods g "
    "where coalesce(g.g_jy, 0)=0 and g.g_sn<>? "
    "and not exists (select 1 from kzm_kcsp k where k.g_sn=g.g_sn and k.ck_sn=?)";

} // namespace

// ---- TF_Qcjz_Add ----

TF_Qcjz_Add::TF_Qcjz_Add(QWidget* parent) : TForm(QStringLiteral("F_Qcjz_Add"), kCaption, parent)
{
    auto* box = new QGroupBox(QStringLiteral("商品情况"), this);
    auto* grid = new QGridLayout(box);
    gsn = AddInfo(grid, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(grid, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    dwname = AddInfo(grid, 1, 0, QStringLiteral("单位："), QStringLiteral("dwname"));
    ckname = AddInfo(grid, 1, 1, QStringLiteral("仓库："), QStringLiteral("ckname"));
    tsl = new CurrencyEdit(this, QStringLiteral("tsl"));
    tcbj = new CurrencyEdit(this, QStringLiteral("tcbj"));
    tcbj->setAmount(true);
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("期初数量："), tsl);
    AddField(fields, 1, 0, QStringLiteral("成本价："), tcbj);
    fields->addWidget(MakeLabel(this, QStringLiteral("(元)")), 1, 2);
    auto* note = MakeLabel(this, QStringLiteral("说明：成本价格在计算利润时会用到，建议您正确填写！"));
    SetRole(note, QStringLiteral("hint"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(fields);
    l->addWidget(note);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

// Cancelling gives an empty result because load() empties result_ and btnOKClick alone fills it.
// exec() returns once the dialog is closed.
std::optional<OpeningEntryValues> TF_Qcjz_Add::run(const OpeningEntryRequest& r)
{
    load(r);
    exec();
    return result_;
}

void TF_Qcjz_Add::load(const OpeningEntryRequest& r)
{
    // The same dialog object can be run again. Without this reset, cancelling would hand back the
    // values confirmed the time before.
    result_.reset();
    gsn->setText(r.goods);
    gname->setText(r.goodsName);
    dwname->setText(r.unit);
    ckname->setText(r.warehouseName);
    if (r.mode == OpeningEntryRequest::Mode::Change) tsl->setValue(r.qty);
    tcbj->setValue(r.cost);
    tsl->setFocus();
}

// Each failed check leaves the dialog open with the focus in the field concerned. Whether a text
// is a number is tested before value() is compared. Zero passes both sign checks, so quantity 0 at
// cost 0 is accepted, while -1 is refused.
void TF_Qcjz_Add::btnOKClick()
{
    if (!tsl->isValid()) {
        ShowInfo(QStringLiteral("期初数量必须是数字！"));
        tsl->setFocus();
        return;
    }
    if (!tcbj->isValid()) {
        ShowInfo(QStringLiteral("成本价必须是数字！"));
        tcbj->setFocus();
        return;
    }
    if (tsl->value() < Money()) {
        ShowInfo(QStringLiteral("期初数量不能小于零！"));
        tsl->setFocus();
        return;
    }
    if (tcbj->value() < Money()) {
        ShowInfo(QStringLiteral("成本价不能小于零！"));
        tcbj->setFocus();
        return;
    }
    // Stored before closing, as run() reads result_ as soon as exec() returns.
    result_ = OpeningEntryValues{tsl->value(), tcbj->value()};
    closeWithoutAsking();
}

// ---- TF_Qcjz ----

TF_Qcjz::TF_Qcjz(QWidget* parent) : TForm(QStringLiteral("F_Qcjz"), kCaption, parent)
{
    comCkxx = MakeCombo(this, QStringLiteral("comCkxx"));
    tKey = MakeEdit(this, QStringLiteral("tKey"), 32);
    RefusePunctuation(tKey);

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    OpeningGoodsColumns(cxGrid1View);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Goods1")));
    cxPage->addTab(cxGrid1View, QStringLiteral("商品信息清单"));
    auto* classPage = new QSplitter(this);
    classPane = new GoodsClassPane(F_DataModule->query(QStringLiteral("Q_QcjzClass"),
                                                       QStringLiteral("select * from kzm_goodsclass order by id")),
                                   QStringLiteral("分类列表"), QStringLiteral("类别列表"), classPage);
    cxGrid2View = new DataGrid(classPage, QStringLiteral("cxGrid2View"));
    OpeningGoodsColumns(cxGrid2View);
    cxGrid2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    classPage->addWidget(classPane);
    classPage->addWidget(cxGrid2View);
    // Index 1 is the goods grid, which takes the width gained when the window grows.
    classPage->setStretchFactor(1, 1);
    cxPage->addTab(classPage, QStringLiteral("商品分类表"));

    tkey2 = MakeEdit(this, QStringLiteral("tkey2"), 32);
    RefusePunctuation(tkey2);
    btnSearch = KeyButton(this, QStringLiteral("btnSearch"), QStringLiteral("商品查询"), Qt::Key_F4, [this] { btnSearchClick(); });
    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("合计："));
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    cxGridView->addColumn(QStringLiteral("gc_name"), QStringLiteral("类别"), 80);
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGridView->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数量"), 70).quantity().sum(QStringLiteral("库存合计："));
    cxGridView->addColumn(QStringLiteral("kc_cbj"), QStringLiteral("成本价"), 70).money();
    cxGridView->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    // ggsn is a computed field of loadStock, empty unless the goods had business in this
    // warehouse. btnModiClick tests the same field, so colour and permission agree.
    cxGridView->addRowTone(GridTone::Green, [](const GridRow& r) { return !r.text(QStringLiteral("ggsn")).isEmpty(); });
    cxGridView->setToolTip(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"));
    cxGridView->setQuery(F_DataModule->query(QStringLiteral("Q_Kcsp")));
    cxGridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { showStockMenu(p); });

    btnAdd = KeyButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加到仓库"), Qt::Key_F2, [this] { btnAddClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改数量或成本价"), Qt::Key_F3,
                        [this] { btnModiClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });

    connect(comCkxx, &QComboBox::currentIndexChanged, this, [this] {
        // FormActivate fills the combo and sets its index itself, then loads both lists once at
        // its end. Without this test the lists would be queried in between, before the class tree
        // is ready.
        if (activating_) return;
        Guarded([this] {
            loadGoods();
            loadStock();
        });
    });
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        // loadGoods fills only the visible grid, so the other one may still hold goods of an
        // earlier warehouse until its tab is opened.
        if (!activating_) Guarded([this] { loadGoods(); });
    });
    connect(classPane->tree, &GoodsClassTree::classClicked, this, [this] {
        if (!activating_) Guarded([this] { loadGoods(); });
    });
    connect(classPane->classList, &DataGrid::currentRowChanged, this, [this] {
        if (!activating_) Guarded([this] { loadGoods(); });
    });
    connect(classPane->tabs, &QTabWidget::currentChanged, this, [this] {
        if (!activating_) Guarded([this] { loadGoods(); });
    });
    connect(tKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { goodsGrid()->filterKeyword(t.trimmed()); }); });
    connect(tkey2, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearchClick(); }); });
    for (DataGrid* g : {cxGrid1View, cxGrid2View})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnAddClick(); }); });
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });

    auto* left = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    auto* ll = new QVBoxLayout(left);
    auto* top = new QGridLayout;
    AddField(top, 0, 0, QStringLiteral("选择仓库："), comCkxx);
    AddField(top, 1, 0, QStringLiteral("商品编号或名称："), tKey);
    ll->addLayout(top);
    ll->addWidget(cxPage, 1);
    ll->addLayout(ButtonBar({btnAdd}));
    auto* right = new QGroupBox(QStringLiteral("库存商品"), this);
    auto* rl = new QVBoxLayout(right);
    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("商品相关信息：")));
    search->addWidget(tkey2, 1);
    search->addWidget(btnSearch);
    rl->addLayout(search);
    rl->addWidget(cxGridView, 1);
    rl->addLayout(ButtonBar({btnModi, btnExit}));
    auto* l = new QHBoxLayout(this);
    l->addWidget(left, 1);
    l->addWidget(right, 1);
    resize(1100, 620);
}

QString TF_Qcjz::warehouseCode() const
{
    return CxComboItemCode(comCkxx, comCkxx->currentIndex());
}

// Prepares the window in a fixed order: warehouses, classes, the first tab, then the lists. The
// lists come last because their queries read the chosen warehouse and, on the class tab, the
// chosen class.
void TF_Qcjz::FormActivate()
{
    activating_ = true;
    FillCodeCombo(comCkxx, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"));
    if (comCkxx->count() == 0) {
        // The flag has to be cleared on this early exit too, or the handlers would stay silent
        // afterwards.
        activating_ = false;
        ShowInfo(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        // The window closes first; the warehouse window follows it.
        QTimer::singleShot(0, this, [this] {
            closeWithoutAsking(QDialog::Rejected);
            Guarded([] { Kept(F_Ckgl)->exec(); });
        });
        return;
    }
    comCkxx->setCurrentIndex(0);
    Query* classes = classPane->tree->query();
    // Opened before the tree is reloaded, since the tree is built on this query.
    classes->open();
    classPane->tree->reload();
    Query* list = F_DataModule->ADOQueryGoodsClass2;
    list->setSql(QStringLiteral("select * from kzm_goodsclass where gc_pid<>0 order by id"));
    list->open();
    // Set before loadGoods, which loads the grid of the current tab; the window therefore starts
    // with the goods of all classes.
    cxPage->setCurrentIndex(0);
    classPane->showTree();
    classPane->tree->selectInitial();
    loadGoods();
    loadStock();
    ApplyAmountColumnFormat(cxGridView->column(QStringLiteral("kc_cbj")));
    // Cleared only after both loads, so each list is queried once during activation.
    activating_ = false;
}

DataGrid* TF_Qcjz::goodsGrid() const
{
    // Index 1 is the class page because the constructor adds it second; a change in the order of
    // the tabs must be followed here.
    return cxPage->currentIndex() == 1 ? cxGrid2View : cxGrid1View;
}

// Fills the visible goods grid for the current warehouse. The shared SQL ends inside its where
// clause, so the class condition and the sort order can be appended to it.
void TF_Qcjz::loadGoods()
{
    DataGrid* g = goodsGrid();
    Query* q = g->query();
    if (g == cxGrid1View) {
        // The values must follow the order of the question marks: the discount goods code to leave
        // out, then the warehouse, then on the class tab the class. Swapping the first two would
        // give no error, only wrong rows.
        q->setSql(QString::fromUtf8(kGoodsWithoutEntry) + QStringLiteral(" order by g.id"), {kDiscountGoodsSn, warehouseCode()});
    } else {
        // The class comes from the tree or from the flat list, whichever the pane is showing.
        const QString cls = classPane->treeShown() ? classPane->tree->currentCode() : classPane->listCode();
        q->setSql(QString::fromUtf8(kGoodsWithoutEntry) + QStringLiteral(" and g.gc_sn=? order by g.id"),
                  {kDiscountGoodsSn, warehouseCode(), cls});
    }
    q->open();
    // Applied again after opening, so that a keyword still standing in the box also limits the new
    // rows.
    g->filterKeyword(tKey->text().trimmed());
}

// Lists the stock rows of the current warehouse whose goods are not forbidden. The join to the
// classes is a left join, so goods whose class code matches no class still appear, with an empty
// class name.
void TF_Qcjz::loadStock()
{
    Query* q = cxGridView->query();
    // The place %1 takes a condition in SQL text, built on the column names of this very select,
    // so the aliases g and k must stay as they are. The warehouse code goes in as a bound value
    // instead.
    q->setSql(QStringLiteral("select g.id, g.gc_sn, g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, "
                             "k.kc_sl, k.kc_cbj, g.g_jm, case when %1 then g.g_sn else '' end as ggsn "
                             "from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                             "left join kzm_goodsclass c on c.gc_sn=g.gc_sn "
                             "where k.ck_sn=? and coalesce(g.g_jy, 0)=0 order by g.gc_sn, g.id")
                  .arg(StockBusinessCondition(QStringLiteral("g.g_sn"), QStringLiteral("k.ck_sn"))),
              {warehouseCode()});
    q->open();
    cxGridView->filterKeyword(tkey2->text().trimmed());
}

// Copies the row into a request, lets the dialog ask for quantity and cost, and posts the answer
// under today's date. Without a current row, or when the dialog is cancelled, nothing is posted or
// reloaded.
void TF_Qcjz::btnAddClick()
{
    DataGrid* g = goodsGrid();
    if (!HasRow(g)) return;
    const Query* q = g->query();
    OpeningEntryRequest r;
    r.mode = OpeningEntryRequest::Mode::New;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.goodsName = q->str(QStringLiteral("g_name"));
    r.unit = q->str(QStringLiteral("dw_name"));
    r.warehouseName = comCkxx->currentText();
    r.cost = q->money(QStringLiteral("g_jj"));
    const std::optional<OpeningEntryValues> v = Kept(F_Qcjz_Add)->run(r);
    if (!v) return;
    const Outcome<> ok = AddOpeningStock(PostingContext::Current(), {r.goods, warehouseCode(), v->qty, v->cost, TodayText()});
    if (!ok) ShowInfo(ok.refusal());
    // Both lists are read again even after a refusal, so they show what the database holds now.
    // The request keeps its own copies, so nothing depends on the old row any more.
    loadGoods();
    loadStock();
}

void TF_Qcjz::btnModiClick()
{
    if (!HasRow(cxGridView)) return;
    const Query* q = cxGridView->query();
    // Tested before the dialog opens, on the row as last loaded by loadStock.
    if (!q->str(QStringLiteral("ggsn")).isEmpty()) {
        ShowInfo(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
        return;
    }
    OpeningEntryRequest r;
    r.mode = OpeningEntryRequest::Mode::Change;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.goodsName = q->str(QStringLiteral("g_name"));
    r.unit = q->str(QStringLiteral("dw_name"));
    r.warehouseName = comCkxx->currentText();
    r.qty = q->money(QStringLiteral("kc_sl"));
    r.cost = q->money(QStringLiteral("kc_cbj"));
    const std::optional<OpeningEntryValues> v = Kept(F_Qcjz_Add)->run(r);
    if (!v) return;
    const Outcome<> ok = ChangeOpeningStock({r.goods, warehouseCode(), v->qty, v->cost, TodayText()});
    if (!ok) ShowInfo(ok.refusal());
    // The stock list is enough here: a new quantity or cost does not change which goods have a
    // stock row.
    loadStock();
}

// Deletes the entry of the current row after a warning. The goods then have no stock row in the
// warehouse, so the left list is reloaded as well and offers them again.
void TF_Qcjz::btnDeleClick()
{
    if (!HasRow(cxGridView)) return;
    if (!AskYesNo(QStringLiteral("您在删除之前请确认该商品没有发生过：\r\n\r\n进货、销售、拆分捆绑、报损报溢、调拨、等任何业务，"
                                 "\r\n\r\n否则将会导致数据不准确！\r\n\r\n请您慎重使用！")))
        return;
    const Outcome<> ok = DeleteOpeningStock(PostingContext::Current(), cxGridView->query()->str(QStringLiteral("g_sn")), warehouseCode(), TodayText());
    if (!ok) ShowInfo(ok.refusal());
    loadGoods();
    loadStock();
}

void TF_Qcjz::btnSearchClick()
{
    cxGridView->filterKeyword(tkey2->text().trimmed());
}

// Narrows the stock list to the class of the current row. The class code is copied first, because
// the steps after it change which rows are shown.
void TF_Qcjz::btnRDispClick()
{
    if (!HasRow(cxGridView)) return;
    const QString cls = cxGridView->query()->str(QStringLiteral("gc_sn"));
    tkey2->clear();
    // Clearing the box filters nothing by itself, as tkey2 acts only on Enter or the search
    // button, so the keyword is removed explicitly.
    cxGridView->filterKeyword(QString());
    cxGridView->query()->setFilter([cls](const Query& q, int row) {
        // Compares by containment: the code 01 also keeps a row with 0102, and an empty code keeps
        // every row.
        return q.rawValue(row, q.fieldIndex(QStringLiteral("gc_sn"))).toString().contains(cls);
    });
}

// The box is emptied first because btnSearchClick reads it and then applies an empty keyword.
// clearFilter removes the class filter set by btnRDispClick.
void TF_Qcjz::btnRAllClick()
{
    tkey2->clear();
    cxGridView->query()->clearFilter();
    btnSearchClick();
}

void TF_Qcjz::showStockMenu(const QPoint& pos)
{
    QMenu m(this);
    m.addAction(QStringLiteral("修改数量或成本价(&W)"), this, [this] { Guarded([this] { btnModiClick(); }); });
    m.addAction(QStringLiteral("显示该类别商品(&X)"), this, [this] { Guarded([this] { btnRDispClick(); }); });
    m.addAction(QStringLiteral("删除该商品(&Y)"), this, [this] { Guarded([this] { btnDeleClick(); }); });
    m.addAction(QStringLiteral("显示所有商品(&Z)"), this, [this] { Guarded([this] { btnRAllClick(); }); });
    // exec() waits until the menu closes, so the menu can live on the stack. The position arrives
    // relative to the grid and has to be turned into screen coordinates.
    m.exec(cxGridView->mapToGlobal(pos));
}

} // namespace inventory
