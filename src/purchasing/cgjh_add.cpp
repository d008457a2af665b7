/*
 * Builds the goods picker of the purchase receipt on top of TStagedGoodsPicker, adding columns,
 * filters and SQL to the grids the base class provides. Goods picked from a list pass through the
 * line dialog, EditPurchaseLine, and end as staging rows filed under stagingKey(), from which the
 * staged grid is refreshed. The warehouse and supplier in request feed the list filters, the
 * dialog and the new lines, so the request has to be set before the picker shows. Confirming hands
 * on just the number of staged lines.
 */
#include "purchasing/cgjh_add.h"

#include "core/search.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "platform/grid.h"
#include "masterdata/spxxgl_edit.h"
#include "platform/msgbox.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/cgjh_sele.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// A QPointer turns null by itself when the form is destroyed, so no stale address stays behind
// here.
QPointer<TF_Cgjh_Add> F_Cgjh_Add;

namespace {

StagedPickerShape ReceiptPickerShape()
{
    StagedPickerShape shape;
    shape.goodsGrid = QStringLiteral("cxGridGoods");
    shape.classGrid = QStringLiteral("cxGridClass");
    shape.stagedGrid = QStringLiteral("cxGridSel");
    shape.classTree = QStringLiteral("classTree");
    shape.seleButton = QStringLiteral("btnAddSel");
    shape.seleTip = QStringLiteral("把左侧选中的商品添加到当前的采购单据上!--快捷键 F8");
    shape.seleKeyInCaption = false;
    shape.guide = QStringLiteral("步骤一：请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    shape.keyCaption = QStringLiteral("输入商品编号或名称查询：");
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    return shape;
}

// Gives the goods list and the class list the same columns, since one select in listQuery feeds
// both. They differ in their totals: the goods list counts its rows under the name, the class list
// sums the stock.
void ReceiptGoodsColumns(DataGrid* g, bool classList)
{
    auto& code = g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    auto& name = g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    if (!classList) {
        code.footerText(QStringLiteral("合计："));
        name.count();
    }
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_jj"), QStringLiteral("参考进价"), 70).money();
    // kcsl is an alias made in listQuery: the stock of one warehouse when that filter is on,
    // otherwise the g_kc figure of the goods.
    auto& stock = g->addColumn(QStringLiteral("kcsl"), QStringLiteral("库存数"), 70).quantity();
    if (classList) stock.sum(QStringLiteral("合计数量"));
    // g_jm is a keyword field without a column, so the list query has to return it although it is
    // not displayed.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Cgjh_Add"), QStringLiteral("增加商品(采购进货)"), ReceiptPickerShape(), parent)
{
    // The base constructor has already made these widgets. The second names point to the same
    // objects and own nothing.
    btnAddSel = btnSele;
    cxGridGoods = goodsGrid;
    cxGridClass = classGrid;
    cxGridSel = stagedGrid;
    btnNewGoods = MakeButton(leftBox, QStringLiteral("btnNewGoods"), QStringLiteral("添加新商品"), [this] { btnNewGoodsClick(); });
    // Step two reads on into its button: "…请点 [添加新商品]".
    auto* stepTwo = new QHBoxLayout;
    stepTwo->addWidget(new QLabel(QStringLiteral("步骤二：如果是新的商品项目,即商品名称不在列表中,请点"), leftBox));
    stepTwo->addWidget(btnNewGoods);
    stepTwo->addStretch(1);
    // The cast is unchecked, so leftBox must have a box layout. The new row lands directly below
    // the guide: with the guide at index 0 it is inserted at 1.
    auto* left = static_cast<QBoxLayout*>(leftBox->layout());
    left->insertLayout(left->indexOf(guideRow) + 1, stepTwo);
    chkCk = new QCheckBox(QStringLiteral("只显示所选仓库的商品信息"), leftBox);
    chkCk->setObjectName(QStringLiteral("chkCk"));
    chkGhs = new QCheckBox(QStringLiteral("只显示当前供货商的商品信息"), leftBox);
    chkGhs->setObjectName(QStringLiteral("chkGhs"));
    // clicked comes from the user or from click(), not from setChecked(), so FormActivate can
    // clear both boxes without running a query. One handler serves both, as listQuery reads the
    // boxes itself.
    for (QCheckBox* c : {chkCk, chkGhs})
        connect(c, &QCheckBox::clicked, this, [this] { Guarded([this] { openGoods(); }); });
    auto* chkRow = new QHBoxLayout;
    chkRow->addWidget(chkCk);
    chkRow->addWidget(chkGhs);
    chkRow->addStretch(1);
    aboveLists->addLayout(chkRow);

    ReceiptGoodsColumns(cxGridGoods, false);
    cxGridGoods->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CgjhGoods")));
    ReceiptGoodsColumns(cxGridClass, true);
    cxGridClass->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CgjhGoods2")));
    cxGridRecent = new DataGrid(leftBox, QStringLiteral("cxGridRecent"));
    cxGridRecent->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGridRecent->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count();
    cxGridRecent->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridRecent->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGridRecent->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    // The names jhrq, dj, sl and cs are aliases from the recent select in listQuery and have to
    // match it.
    cxGridRecent->addColumn(QStringLiteral("jhrq"), QStringLiteral("进货日期"), 90);
    cxGridRecent->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).money();
    cxGridRecent->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity();
    cxGridRecent->addColumn(QStringLiteral("cs"), QStringLiteral("次数"), 50);
    cxGridRecent->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    cxGridRecent->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_CgjhRecent")));
    // listQuery answers for this list under tab number 2.
    addListTab(cxGridRecent, cxGridRecent, QStringLiteral("最近进货"));
    cxGridSel->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGridSel->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGridSel->addColumn(QStringLiteral("ts_dj"), QStringLiteral("进价"), 60).money();
    cxGridSel->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGridSel->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGridSel->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));

    auto* actPick = new QAction(QStringLiteral("选中此商品(&V)"), this);
    connect(actPick, &QAction::triggered, this, [this] { Guarded([this] { btnSeleClick(); }); });
    auto* actNew = new QAction(QStringLiteral("添加新商品(&W)"), this);
    connect(actNew, &QAction::triggered, this, [this] { Guarded([this] { btnNewGoodsClick(); }); });
    actSortByCount = new QAction(QStringLiteral("按进货频率排序(&X)"), this);
    actSortByCount->setCheckable(true);
    // Checked before toggled is connected, so the initial state does not call activeGrid() while
    // the window is still being built.
    actSortByCount->setChecked(true);
    // The action and its check mark are shared by three grids, but a toggle sorts just the grid
    // active at that moment.
    connect(actSortByCount, &QAction::toggled, this, [this](bool on) {
        // The lists come by purchase count; unchecked sorts them by code.
        activeGrid()->sortByColumn(on ? -1 : 0, Qt::AscendingOrder);
    });
    auto* actCk = new QAction(QStringLiteral("只显示所选仓库的商品信息(&Y)"), this);
    // click() rather than setChecked(), because it also emits clicked, which reloads the list.
    connect(actCk, &QAction::triggered, this, [this] { chkCk->click(); });
    auto* actGhs = new QAction(QStringLiteral("只显示当前供货商的商品信息(&Z)"), this);
    connect(actGhs, &QAction::triggered, this, [this] { chkGhs->click(); });
    // The same action objects go to the three lists goods are picked from; the staged grid gets
    // none of them.
    for (DataGrid* g : {cxGridGoods, cxGridClass, cxGridRecent}) {
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->addActions({actPick, actNew, actSortByCount, actCk, actGhs});
    }
    resize(1120, 600);
}

// The boxes and recentRows_ are inputs of listQuery, so they are put back before the base class
// activation runs.
void TF_Cgjh_Add::FormActivate()
{
    chkCk->setChecked(false);
    chkGhs->setChecked(false);
    recentRows_ = 20;
    TStagedGoodsPicker::FormActivate();
    if (!recentBuilt_) {
        // The first showing counts the last hundred purchase rows.
        recentRows_ = 100;
        // listQuery reads recentRows_ when called, so the value is raised for this one statement
        // and then put back to 20. recentBuilt_ is set last: if opening the query throws, the next
        // showing tries again.
        const SqlText recent = listQuery(2);
        OpenQuery(cxGridRecent->query(), recent.sql, recent.params);
        recentRows_ = 20;
        recentBuilt_ = true;
    }
}

// Parameters are bound by position, so each condition appended to the text must append its value
// in the same step. With both filters on in the class tab the order is warehouse,
// kDiscountGoodsSn, supplier, class pattern.
SqlText TF_Cgjh_Add::listQuery(int tab) const
{
    // The inner select takes the newest rows flagged 'cj', the outer one groups them by goods, so
    // cs counts within those rows only: if 3 of 20 rows share a g_sn, they become one row with cs
    // 3. The max() calls give the other columns a single value per group.
    if (tab == 2)
        return {QStringLiteral("select g_sn, max(g_name) as g_name, max(g_jm) as g_jm, max(dw_name) as dw_name, "
                               "max(gg_name) as gg_name, max(color_name) as color_name, max(gl_kdrq) as jhrq, "
                               "max(gl_dj) as dj, max(gl_sl) as sl, count(*) as cs from "
                               "(select * from kzm_goodslist where gl_flag='cj' order by id desc limit ?) r "
                               "group by g_sn order by cs desc"),
                {recentRows_}};
    // The inner join drops goods that have no kzm_kcsp row for the warehouse; a row with quantity
    // 0 still keeps its goods listed.
    const bool byWarehouse = chkCk->isChecked();
    QString sql = byWarehouse ? QStringLiteral("select g.*, k.kc_sl as kcsl from kzm_goods g join kzm_kcsp k "
                                               "on k.g_sn=g.g_sn and k.ck_sn=? ")
                              : QStringLiteral("select g.*, g.g_kc as kcsl from kzm_goods g ");
    SqlParams params;
    if (byWarehouse) params << request.warehouseCode;
    // coalesce makes an empty g_jy count as 0, so such goods stay in the list.
    sql += QStringLiteral("where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    params << kDiscountGoodsSn;
    if (chkGhs->isChecked()) {
        sql += QStringLiteral("and g.ghs_sn=? ");
        params << request.supplierCode;
    }
    // A prefix match also takes in classes whose codes begin with the chosen one: 01 finds 01 and
    // 0102. The escape clause lets a backslash in the pattern mark a literal % or _.
    if (tab == 1) {
        sql += QStringLiteral("and g.gc_sn like ? escape '\\' ");
        params << LikeStartsWith(currentClassCode());
    }
    // The id settles ties, so goods with equal g_cgpl keep a fixed order between reloads.
    sql += QStringLiteral("order by g.g_cgpl desc, g.id");
    return {sql, params};
}

// The left join keeps a staged line visible even when its goods row is missing; the name and unit
// are then empty. t.* carries the id that modifyLine needs, and the newest line comes first.
SqlText TF_Cgjh_Add::stagedQuery() const
{
    return {QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                           "where t.yl_djh=? order by t.id desc"),
            {stagingKey()}};
}

// The stock scope follows the warehouse box, so the dialog is asked for the same kind of stock as
// the list shows.
void TF_Cgjh_Add::stageLine(Query* goods)
{
    addStagingLine(goods->str(QStringLiteral("g_sn")), chkCk->isChecked() ? PurchaseLineRequest::Stock::WarehouseOnly
                                                                           : PurchaseLineRequest::Stock::AllWarehouses);
}

void TF_Cgjh_Add::addStagingLine(const QString& goodsCode, PurchaseLineRequest::Stock stock)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Add;
    r.goodsCode = goodsCode;
    r.warehouseCode = request.warehouseCode;
    r.stock = stock;
    r.supplierCode = request.supplierCode;
    // Without a line from the dialog nothing is staged. The refresh is skipped while the grid's
    // query is not open.
    if (const auto line = EditPurchaseLine(r, this)) {
        AddStagingLine(PostingContext::Current(), stagingKey(), goodsCode, line->price, line->quantity);
        if (cxGridSel->query()->active()) cxGridSel->query()->refresh();
    }
}

// An empty code means there is nothing to stage, but the tree and the lists are reloaded either
// way. New goods are staged with AllWarehouses whatever the warehouse box says.
void TF_Cgjh_Add::btnNewGoodsClick()
{
    const QString code = OpenQuickGoodsAdd(this);
    if (!code.isEmpty()) addStagingLine(code, PurchaseLineRequest::Stock::AllWarehouses);
    fillClassTree();
    openGoods();
}

// The values and the id are copied out of the query before the dialog opens, so the update goes to
// the line the user chose even if the current row changes meanwhile.
void TF_Cgjh_Add::modifyLine(Query* staged)
{
    PurchaseLineRequest r;
    r.mode = PurchaseLineRequest::Mode::Modify;
    r.goodsCode = staged->str(QStringLiteral("g_sn"));
    r.warehouseCode = request.warehouseCode;
    r.supplierCode = request.supplierCode;
    r.price = staged->money(QStringLiteral("ts_dj"));
    r.quantity = staged->money(QStringLiteral("ts_sl"));
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditPurchaseLine(r, this)) {
        UpdateStagingLine(stagingKey(), id, line->price, line->quantity);
        if (staged->active()) staged->refresh();
    }
}

void TF_Cgjh_Add::confirmLines()
{
    // The opener moves the staging lines into its receipt.
    linesTaken(stagedLineCount());
}

// The picker runs on the form behind F_Cgjh_Add, so members such as recentBuilt_ last as long as
// that form object.
std::optional<PickedLines> PickPurchaseGoods(const PurchaseGoodsRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Cgjh_Add), request);
}

} // namespace purchasing
