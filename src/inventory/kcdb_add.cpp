/*
 * Lets the operator collect goods for a stock transfer in a staging table and then copies them
 * onto the transfer in one step. load() stores the request and the staging key before the base
 * picker prepares, because the list and staged queries bind them. Picking a good or changing a
 * staged line runs the line dialog, writes the quantity under the staging key and reopens the
 * staged list. The transfer itself is touched only on confirmation, when the rows under the key
 * are copied to its number.
 */
#include "inventory/kcdb_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "inventory/engine/kcdb_rules.h"
#include "inventory/kcdb_sele.h"
#include "masterdata/goodsclass.h"
#include "platform/grid.h"

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb_Add> F_Kcdb_Add;

namespace {

void TransferGoodsColumns(DataGrid* g, const QString& stockCaption)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("kc_sl"), stockCaption, 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape TransferPickerShape(bool clearStagedOnShow = false)
{
    StagedPickerShape shape;
    // False for the transfer's own picker, so lines staged in one showing are still there in the
    // next; a derived picker passes its own choice through the protected constructor.
    shape.clearStagedOnShow = clearStagedOnShow;
    shape.goodsGrid = QStringLiteral("cxGrid1View");
    shape.classGrid = QStringLiteral("cxGrid2View");
    shape.stagedGrid = QStringLiteral("cxGrid3View");
    shape.fullClassTree = true;
    shape.keyCaption.clear();
    shape.oneButtonRow = true;
    return shape;
}

} // namespace

TF_Kcdb_Add::TF_Kcdb_Add(QWidget* parent)
    : TF_Kcdb_Add(QStringLiteral("F_Kcdb_Add"), QStringLiteral("增加商品(库存调拨)"), false, parent)
{
}

TF_Kcdb_Add::TF_Kcdb_Add(const QString& instanceName, const QString& caption, bool clearStagedOnShow, QWidget* parent)
    : TStagedGoodsPicker(instanceName, caption, TransferPickerShape(clearStagedOnShow), parent)
{
    // The base constructor has already built these widgets, so the members are second names for
    // the same objects and own nothing. They have to be set before the columns are added through
    // them below.
    cxGrid1View = goodsGrid;
    // The cast is unchecked and relies on classTree really being a GoodsClassTree.
    DBTreeView = static_cast<GoodsClassTree*>(classTree);
    cxGrid2View = classGrid;
    cxGrid3View = stagedGrid;
    TransferGoodsColumns(cxGrid1View, QStringLiteral("库存量"));
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_DbGoods1")));
    TransferGoodsColumns(cxGrid2View, QStringLiteral("库存数"));
    cxGrid2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_DbGoods2")));
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150).count(QStringLiteral("商品数:"));
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70).quantity().sum().redFooter();
    cxGrid3View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Spxf")));
}

std::optional<PickedLines> PickTransferLines(const TransferPickRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Kcdb_Add), request); // showing prepares the picker
}

void TF_Kcdb_Add::load(const TransferPickRequest& r)
{
    request = r;
    setStagingKey(r.key);
    prepare();
}

// The inner join leaves out goods without a stock row in the sending warehouse, but a row with a
// quantity of 0 is still listed, as kc_sl is not tested. A null g_jy counts as 0. Tab 1 also
// matches the class code exactly, so goods filed under any other class code do not appear.
SqlText TF_Kcdb_Add::listQuery(int tab) const
{
    if (tab == 1)
        return {QStringLiteral("select g.*, k.kc_sl from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                               "where k.ck_sn=? and coalesce(g.g_jy, 0)=0 and g.gc_sn=? order by g.g_sn desc"),
                {request.warehouse, currentClassCode()}};
    return {QStringLiteral("select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, k.kc_sl, k.ck_sn "
                           "from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                           "where k.ck_sn=? and coalesce(g.g_jy, 0)=0 order by k.id"),
            {request.warehouse}};
}

// The left join keeps a staged row whose code has no match in kzm_goods; it shows with empty name
// columns instead of vanishing from the list.
SqlText TF_Kcdb_Add::stagedQuery() const
{
    return {QStringLiteral("select t.id, t.g_sn, t.ts_sl, g.g_name, g.dw_name, g.gg_name, g.color_name "
                           "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
            {stagingKey()}};
}

void TF_Kcdb_Add::stageLine(Query* goods)
{
    TransferLineRequest lr;
    lr.mode = TransferLineRequest::Mode::AddStaged;
    lr.goods = goods->str(QStringLiteral("g_sn"));
    lr.warehouse = request.warehouse;
    if (const std::optional<Money> qty = editLine(lr)) {
        StageTransferLine(PostingContext::Current(), stagingKey(), lr.goods, *qty);
        openStaged();
    }
}

void TF_Kcdb_Add::modifyLine(Query* staged)
{
    TransferLineRequest lr;
    lr.mode = TransferLineRequest::Mode::ModifyStaged;
    lr.goods = staged->str(QStringLiteral("g_sn"));
    lr.warehouse = request.warehouse;
    lr.qty = staged->money(QStringLiteral("ts_sl"));
    // Read before the dialog runs, so the update does not depend on where the query stands
    // afterwards. The id names the row, which keeps two staged lines of the same good apart.
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const std::optional<Money> qty = editLine(lr)) {
        SetStagedQty(stagingKey(), id, *qty);
        openStaged();
    }
}

// Both stageLine() and modifyLine() come through here, so an override replaces the dialog for
// adding and changing alike. An empty result makes them write nothing.
std::optional<Money> TF_Kcdb_Add::editLine(const TransferLineRequest& r)
{
    return EditTransferLine(r, this);
}

void TF_Kcdb_Add::confirmLines()
{
    // Source and target differ: the rows lie under the staging key and go to the transfer's
    // number. The staged list is reopened afterwards to show what the table holds after the copy.
    linesTaken(CopyStagedToTransfer(stagingKey(), request.docNo));
    openStaged();
}

} // namespace inventory
