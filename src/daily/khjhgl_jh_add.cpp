/*
 * Lets the operator collect goods with quantities and then puts them onto a lending document in
 * one go. PickLendingGoods hands the request to a window that is kept between calls. Goods from
 * either list go through the quantity dialog into staged rows, which can still be changed there
 * before confirming copies them to the request's document number. Listing, staging, changing and
 * confirming use the same stagingKey(), so they work on the same rows.
 */
#include "daily/khjhgl_jh_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/khjhgl_jh_sele.h"
#include "platform/grid.h"

#include "daily/engine/namespace.h"

namespace daily {

// A QPointer turns null by itself when the window is destroyed, so this handle cannot dangle.
QPointer<TF_Khjhgl_Jh_Add> F_Khjhgl_Jh_Add;

namespace {

// Both goods lists are built here so that their columns and keyword search stay alike.
void LendableGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存"), 70).quantity();
    // g_jm can be searched although no column shows it.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape LendingPickerShape()
{
    StagedPickerShape shape;
    shape.guide = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品");
    // Goods staged and left behind by a picker closed without an answer are dropped.
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TF_Khjhgl_Jh_Add::TF_Khjhgl_Jh_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Khjhgl_Jh_Add"), QStringLiteral("增加借货商品"), LendingPickerShape(), parent)
{
    cxGridView = goodsGrid;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    LendableGoodsColumns(cxGridView);
    // The three grids have separate queries, so the full list, the class list and the staged rows
    // can be open at the same time.
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GList8")));
    LendableGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GList9")));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count(QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Spxf3")));
    resize(1000, 560);
}

SqlText TF_Khjhgl_Jh_Add::listQuery(int tab) const
{
    // Tab 1 narrows the list to the class selected; another tab passes no class code and depends
    // on the warehouse alone.
    return LendableGoodsSql(request.warehouseCode, tab == 1 ? currentClassCode() : QString());
}

SqlText TF_Khjhgl_Jh_Add::stagedQuery() const
{
    return StagedLendingSql(stagingKey());
}

void TF_Khjhgl_Jh_Add::stageLine(Query* goods)
{
    const QString code = goods->str(QStringLiteral("g_sn"));
    // A new line proposes a quantity of 1. Leaving the dialog returns nothing, and then no row is
    // staged.
    if (const auto qty = EditLendingLine({code, request.warehouseCode, Money(1)})) {
        StageLendingLine(PostingContext::Current(), stagingKey(), code, *qty);
        openStaged();
    }
}

void TF_Khjhgl_Jh_Add::modifyLine(Query* staged)
{
    // The id is read before the dialog opens, so the new quantity goes to the row it was opened
    // for.
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const auto qty = EditLendingLine(
            {staged->str(QStringLiteral("g_sn")), request.warehouseCode, staged->money(QStringLiteral("ts_sl"))})) {
        UpdateStagedLendingLine(stagingKey(), id, *qty);
        openStaged();
    }
}

void TF_Khjhgl_Jh_Add::confirmLines()
{
    linesTaken(MoveStagedToLending(stagingKey(), request.docNo));
}

std::optional<PickedLines> PickLendingGoods(const LendingGoodsRequest& request)
{
    return ExecStagedPicker(Kept(F_Khjhgl_Jh_Add), request);
}

} // namespace daily
