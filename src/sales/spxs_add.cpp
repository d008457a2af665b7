/*
 * Builds the goods picker of a sale: it supplies the SQL, stock test and line dialog calls that
 * its base class asks for through virtual methods. A picked row passes admitLine and goes to
 * stageLine, which opens the line dialog in staging mode; a new goods item skips the test. Staged
 * rows are tied together by stagingKey() until confirmLines hands them to ConfirmStagedSaleLines.
 * The warehouse, customer and document come from the shared request member. The free functions at
 * the end translate the sales window's requests into the picker's or the line dialog's own.
 */
#include "sales/spxs_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "inventory/cfkb.h"
#include "masterdata/engine/goodslookup.h"
#include "masterdata/spxxgl_edit.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/numfmt.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_sele.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Add> F_Spxs_Add;

TF_Spxs_Add::TF_Spxs_Add(QWidget* parent)
    : TSaleGoodsPicker(QStringLiteral("F_Spxs_Add"), QStringLiteral("增加商品(商品销售)"), StagedPickerShape(),
                       QStringLiteral("规格型号"), QStringLiteral("Q_GoodsXs"), parent)
{
    // "最近商品": the goods of the latest purchases or sales.
    auto* recentPage = new QWidget(this);
    rJh = new QRadioButton(QStringLiteral("最近进货商品"), recentPage);
    rJh->setObjectName(QStringLiteral("rJh"));
    rXs = new QRadioButton(QStringLiteral("最近销售商品"), recentPage);
    rXs->setObjectName(QStringLiteral("rXs"));
    rJh->setChecked(true);
    // Clicked is emitted for the user's choice and not by setChecked, so the preselection above
    // runs no query. A switch of the pair also reloads once, where toggled would report both
    // buttons.
    for (QRadioButton* r : {rJh, rXs})
        connect(r, &QRadioButton::clicked, this, [this] { Guarded([this] { openGoods(); }); });
    auto* recentLayout = new QVBoxLayout(recentPage);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rJh);
    radios->addWidget(rXs);
    radios->addStretch(1);
    recentLayout->addLayout(radios);
    recentLayout->addWidget(cxGridZjsp, 1);
    // The returned index is kept because listQuery and admitLine compare against it to recognise
    // the recent goods.
    recentTab = addListTab(recentPage, cxGridZjsp, QStringLiteral("最近商品"));

    // The goods lists' menu.
    auto* actPick = new QAction(QStringLiteral("选中此商品(&V)"), this);
    connect(actPick, &QAction::triggered, this, [this] { Guarded([this] { btnSeleClick(); }); });
    auto* actNew = new QAction(QStringLiteral("添加新商品(&W)"), this);
    connect(actNew, &QAction::triggered, this, [this] { Guarded([this] { btnAddClick(); }); });
    actCk = new QAction(QStringLiteral("只显示所选仓库的商品信息(&Y)"), this);
    actCk->setCheckable(true);
    // The menu entry drives the check box: its new state is copied into chkCk first, since the
    // handler called next works for both controls. QAction emits triggered on a user's choice, not
    // on setChecked, so setting the entry from code does not come back here.
    connect(actCk, &QAction::triggered, this, [this](bool on) {
        chkCk->setChecked(on);
        Guarded([this] { chkClick(); });
    });
    actSort = new QAction(QStringLiteral("按销售频率排序(&X)"), this);
    actSort->setCheckable(true);
    // Ticks the entry without a reload, as setChecked emits toggled and not triggered.
    actSort->setChecked(true);
    connect(actSort, &QAction::triggered, this, [this](bool on) {
        chkPl->setChecked(on);
        Guarded([this] { chkClick(); });
    });
    auto* splitMenu = new QMenu(QStringLiteral("拆分捆绑商品(&Z)"), this);
    actSplit = splitMenu->addAction(QStringLiteral("拆分(&Y)"), this, [this] { Guarded([this] { splitBundle(false); }); });
    actBundle = splitMenu->addAction(QStringLiteral("捆绑(&Z)"), this, [this] { Guarded([this] { splitBundle(true); }); });
    // The three goods lists share one set of actions. Each right click builds a short-lived menu
    // around them; the actions belong to the form and outlive it. The grid is captured by value
    // because the handler runs long after the loop, and it is needed to turn the click position
    // into screen coordinates.
    for (DataGrid* g : {cxGridView, cxGridGoods2View, cxGridZjsp}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g, actPick, actNew, splitMenu](const QPoint& pos) {
            QMenu m(this);
            m.addAction(actPick);
            m.addAction(actNew);
            m.addAction(actCk);
            m.addAction(actSort);
            m.addMenu(splitMenu);
            m.exec(g->mapToGlobal(pos));
        });
    }

    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 50).format(RatePattern());
    // g_sj is no stored column of the staged line; stagedQuery computes it under this name, so the
    // two must be renamed together.
    cxGrid1View->addColumn(QStringLiteral("g_sj"), QStringLiteral("折后价"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGrid1View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 80);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
}

void TF_Spxs_Add::FormActivate()
{
    TSaleGoodsPicker::FormActivate();
    for (DataGrid* g : {cxGridView, cxGridGoods2View, cxGrid1View}) ApplyDecimalFormats(g);
}

// Gives the SQL of one tab with its parameters. The parameters are bound by position, so they must
// be appended in the order in which their question marks appear in the text. For tab 1 limited to
// the warehouse that is warehouse, discount goods code, class; without the limit it is discount
// goods code, class.
SqlText TF_Spxs_Add::listQuery(int tab) const
{
    const QString& w = request.warehouseCode;
    // This branch returns before the warehouse and sorting choices are read, so they have no
    // effect on the recent goods.
    if (tab == recentTab) {
        // The goods of the 20 latest purchase (or sales) journal rows, with the
        // latest date, that the warehouse keeps; by purchase (sales) count.
        const bool sales = rXs->isChecked();
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // these two literals and not from input.
        const QString count = sales ? QStringLiteral("g.g_xspl") : QStringLiteral("g.g_cgpl");
        // The limit counts journal rows, not goods: if the 20 rows hold 12 of one item and 8 of
        // another, the list has two rows. The inner join to kzm_kcsp drops goods without a stock
        // row for the warehouse.
        return {QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_kc, "
                               "k.kc_sl, r.gl_kdrq, %1 as pl from "
                               "(select g_sn, max(gl_kdrq) as gl_kdrq from (select g_sn, gl_kdrq from kzm_goodslist "
                               "where gl_flag=? and g_sn<>? order by id desc limit 20) t group by g_sn) r "
                               "join kzm_goods g on g.g_sn=r.g_sn join kzm_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                               "order by pl desc, g.g_sn")
                    .arg(count),
                {sales ? QStringLiteral("xs") : QStringLiteral("cj"), kDiscountGoodsSn, w}};
    }
    const bool byWarehouse = warehouseOnly();
    const bool byCount = bySalesCount();
    // Both forms deliver the stock as kc_sl, from the warehouse's row or from the goods' total, so
    // the grid and admitLine can read one name. The inner join also leaves out goods that have no
    // stock row for the warehouse.
    QString sql = byWarehouse ? QStringLiteral("select g.*, k.kc_sl from kzm_goods g join kzm_kcsp k "
                                               "on k.g_sn=g.g_sn and k.ck_sn=? ")
                              : QStringLiteral("select g.*, g.g_kc as kc_sl from kzm_goods g ");
    SqlParams params;
    if (byWarehouse) params << w;
    // A null g_jy counts as 0, so such goods stay listed.
    sql += QStringLiteral("where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    params << kDiscountGoodsSn;
    if (tab == 1) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << currentClassCode();
    }
    // The goods code breaks ties, which keeps goods with equal sales counts in a fixed order
    // between reloads.
    sql += byCount ? QStringLiteral("order by g.g_xspl desc, g.g_sn") : QStringLiteral("order by g.g_sn");
    return {sql, params};
}

SqlText TF_Spxs_Add::stagedQuery() const
{
    return {QStringLiteral("select t.*, g.g_name, g.dw_name, round(t.ts_dj*t.ts_dzl, 4) as g_sj from kzm_tempspxf t "
                           "left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id desc"),
            {stagingKey()}};
}

Outcome<> TF_Spxs_Add::admitLine(Query* goods)
{
    // The recent goods are tested on the goods' total stock.
    const bool recent = cxPage->currentIndex() == recentTab;
    // The recent query returns both stock figures, so the choice matters: with 0 in the warehouse
    // and 5 in total, an item is tested on 5 here and on 0 in a list limited to the warehouse.
    return AdmitSaleGoods(goods->money(recent ? QStringLiteral("g_kc") : QStringLiteral("kc_sl")));
}

// Opens the line dialog for a new staged line, so lineId keeps its default. The staged list is
// reopened after the dialog reports success; otherwise it is left as it was.
void TF_Spxs_Add::stageLine(Query* goods)
{
    SaleLineTarget t;
    t.mode = SaleLineMode::Stage;
    t.goodsCode = goods->str(QStringLiteral("g_sn"));
    t.warehouseCode = request.warehouseCode;
    t.key = stagingKey();
    if (EditSaleLine(t, request.customerCode, this)) openStaged();
}

void TF_Spxs_Add::modifyLine(Query* staged)
{
    SaleLineTarget t;
    t.mode = SaleLineMode::ModifyStaged;
    t.goodsCode = staged->str(QStringLiteral("g_sn"));
    // The id comes from the t.* part of stagedQuery and tells the dialog which staged row to
    // change; the goods code would not do, as several lines may carry the same goods.
    t.lineId = staged->field(QStringLiteral("id")).asInt64();
    t.warehouseCode = request.warehouseCode;
    t.key = stagingKey();
    if (EditSaleLine(t, request.customerCode, this)) openStaged();
}

void TF_Spxs_Add::btnAddClick()
{
    // A goods item just added has no stock to test.
    const QString code = OpenQuickGoodsAdd(this);
    // An empty code means that no goods item came back, so there is nothing to stage.
    if (code.isEmpty()) return;
    SaleLineTarget t;
    t.mode = SaleLineMode::Stage;
    t.goodsCode = code;
    t.warehouseCode = request.warehouseCode;
    t.key = stagingKey();
    if (EditSaleLine(t, request.customerCode, this)) openStaged();
}

void TF_Spxs_Add::splitBundle(bool bundle)
{
    // Works on the list that is in front, which may be any of the goods tabs, and does nothing
    // when it has no current row.
    Query* q = activeGrid()->query();
    if (!HasRow(q)) return;
    SplitBundleRequest r;
    r.mode = bundle ? SplitBundleRequest::Mode::Bundle : SplitBundleRequest::Mode::Split;
    r.goods = q->str(QStringLiteral("g_sn"));
    r.warehouseName = request.warehouseName;
    OpenSplitBundle(this, r);
}

void TF_Spxs_Add::confirmLines()
{
    takeMoved(ConfirmStagedSaleLines(stagingKey(), request.target, request.docNo));
}

std::optional<PickedLines> PickSaleGoods(const SalePickerRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Spxs_Add), request);
}

void OpenSaleGoods(const SaleGoodsRequest& r, QWidget* parent)
{
    SalePickerRequest p;
    // Anything other than Pending is treated as the sale being entered.
    p.target = r.target == SaleGoodsRequest::Target::Pending ? StagedSaleTarget::Pending : StagedSaleTarget::Sale;
    p.docNo = r.docNo;
    p.warehouseCode = r.warehouseCode;
    p.warehouseName = QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=? order by id limit 1"),
                                  {r.warehouseCode});
    p.customerCode = r.customerCode;
    p.key = r.key;
    PickSaleGoods(p, parent);
}

void OpenSaleLine(const SaleLineRequest& r, QWidget* parent)
{
    SaleLineTarget t;
    // Pending is tested first and wins over the line number. With lineId 7 a pending request gives
    // ModifyPending and another gives ModifyLive; lineId 0 without pending gives AddLive. The
    // staging key stays unset because these modes do not work on staged lines.
    t.mode = r.pending ? SaleLineMode::ModifyPending
                       : r.lineId != 0 ? SaleLineMode::ModifyLive : SaleLineMode::AddLive;
    t.goodsCode = r.goodsCode;
    t.docNo = r.docNo;
    t.lineId = r.lineId;
    t.warehouseCode = r.warehouseCode;
    t.price = r.price;
    EditSaleLine(t, r.customerCode, parent);
}

} // namespace sales
