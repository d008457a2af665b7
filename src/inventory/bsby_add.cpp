/*
 * Runs the window where goods are picked for a loss or overflow document. The base picker drives
 * it: listQuery supplies the goods of the document's warehouse, stageLine and modifyLine pass a
 * row through EditLossLine and write the answer to the staging lines, and stagedQuery reads those
 * lines back. Nothing reaches the document until confirmLines copies the staged lines onto
 * request.docNo. The staging lines are found by stagingKey(), not by the document number, and both
 * goods grids use named queries from F_DataModule.
 */
#include "inventory/bsby_add.h"
#include "core/lookups.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/ledger.h"
#include "core/query.h"
#include "inventory/bsby_sele.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QTreeWidget>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Bsby_Add> F_Bsby_Add;

namespace {

Query* Goods()
{
    return F_DataModule->query(QStringLiteral("Q_GList8"));
}

Query* ClassGoods()
{
    return F_DataModule->query(QStringLiteral("Q_GList9"));
}

Query* Staging()
{
    return F_DataModule->query(QStringLiteral("Q_Spxf2"));
}

void LossGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存"), 70).quantity();
    // g_jm is searched although it has no column here, so listQuery has to keep selecting it.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape LossPickerShape()
{
    StagedPickerShape shape;
    shape.stagedMenu = false;
    return shape;
}

} // namespace

TF_Bsby_Add::TF_Bsby_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Bsby_Add"), QStringLiteral("增加商品(商品报损)"), LossPickerShape(), parent)
{
    // These are second names for the base picker's own widgets, not new ones.
    cxGridView = goodsGrid;
    DBTreeView = classTree;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    LossGoodsColumns(cxGridView);
    cxGridView->setQuery(Goods());
    LossGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(ClassGoods());
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120).count(QStringLiteral("商品数："));
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 60).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_note"), QStringLiteral("备注"), 100);
    cxGrid1View->setQuery(Staging());
}

void TF_Bsby_Add::FormActivate()
{
    // The title is set at each activation because one window serves both kinds; the constructor's
    // title only fits losses.
    setWindowTitle(request.kind == LossKind::Overflow ? QStringLiteral("增加商品(商品报溢)")
                                                      : QStringLiteral("增加商品(商品报损)"));
    TStagedGoodsPicker::FormActivate(); // the operator's lines staged before stay
    if (GridColumn* c = cxGrid1View->column(QStringLiteral("ts_sl"))) ApplyQtySummaryFormat(c);
}

// The subselect joins a single stock row per goods, the one with the lowest id, so duplicate rows
// in a warehouse do not list the goods twice. A row with quantity 0 still qualifies. The
// parameters are positional: warehouse, excluded goods, then the class when tab is 1.
SqlText TF_Bsby_Add::listQuery(int tab) const
{
    // Usable goods the warehouse holds a stock row of.
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, s.kc_sl "
        "from kzm_goods g join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=g.g_sn and s2.ck_sn=?) "
        "where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    SqlParams params{request.warehouseCode, kDiscountGoodsSn};
    if (tab == 1) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << currentClassCode();
    }
    sql += QStringLiteral("order by g.g_sn");
    return {sql, params};
}

// The left join keeps a staged line visible even when its goods row is gone.
SqlText TF_Bsby_Add::stagedQuery() const
{
    return {QStringLiteral("select t.id, t.g_sn, t.ts_sl, t.ts_note, g.g_name, g.dw_name, g.gg_name, g.color_name "
                           "from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
            {stagingKey()}};
}

// A new line starts at quantity 1. Leaving the dialog stages nothing; after a refusal the message
// is shown and the staged list is still reread.
void TF_Bsby_Add::stageLine(Query* goods)
{
    LossLineRequest r{request.kind, request.warehouseCode, goods->str(QStringLiteral("g_sn")), Money(1), QString()};
    if (const auto line = EditLossLine(r, this)) {
        if (const auto ok = StageLossLine(PostingContext::Current(), stagingKey(), r.goodsCode, line->qty, line->note); !ok) ShowInfo(ok.refusal());
        openStaged();
    }
}

void TF_Bsby_Add::modifyLine(Query* s)
{
    // The id is taken before the dialog opens, so the change goes to this line whatever happens to
    // the query's current row meanwhile.
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    LossLineRequest r{request.kind, request.warehouseCode, s->str(QStringLiteral("g_sn")),
                      s->money(QStringLiteral("ts_sl")), s->str(QStringLiteral("ts_note"))};
    if (const auto line = EditLossLine(r, this)) {
        if (const auto ok = ChangeStagedLossLine(stagingKey(), id, line->qty, line->note); !ok) ShowInfo(ok.refusal());
        openStaged();
    }
}

// The copy runs first because linesTaken reports its count; the staged list is reread in between
// to show what is left.
void TF_Bsby_Add::confirmLines()
{
    const int copied = CopyStagedLossLines(stagingKey(), request.kind, request.docNo);
    openStaged();
    linesTaken(copied);
}

std::optional<PickedLines> PickLossGoods(const LossGoodsRequest& request, QWidget*)
{
    return ExecStagedPicker(Kept(F_Bsby_Add), request);
}

} // namespace inventory
