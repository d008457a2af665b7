/*
 * Sets up the grids of a return goods picker from one ReturnPickerLists value, so the two sides
 * differ in captions, fields and footers but share one layout. ReturnPickerShape feeds the staged
 * picker's constructor; the body then takes that base's three grids, gives them their columns and
 * binds each to its own query from ownQuery. Which goods are loaded and how a line is staged is
 * left to the derived picker.
 */
#include "masterdata/returnpicker.h"

#include "core/datamodule.h"
#include "platform/grid.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Runs while the argument of the base constructor is evaluated, before the picker's members exist,
// so it may work from lists alone.
StagedPickerShape ReturnPickerShape(const ReturnPickerLists& lists)
{
    StagedPickerShape shape;
    shape.guide = lists.guide;
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    return shape;
}

// Called once for each goods grid, which keeps their columns and search fields alike.
void AddReturnGoodsColumns(DataGrid* g, const ReturnPickerLists& lists)
{
    auto& code = g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    if (lists.countGoods) code.count(QStringLiteral("商品数："));
    else code.footerText(QStringLiteral("合计数量"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), lists.specCaption, 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(lists.priceField, lists.priceCaption, 70).money();
    g->addColumn(lists.stockField, QStringLiteral("库存数"), 70).quantity();
    // g_jm is searched although no column shows it, so the goods queries have to deliver that
    // field too.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

} // namespace

TReturnGoodsPicker::TReturnGoodsPicker(const QString& instanceName, const QString& caption,
                                       const ReturnPickerLists& lists, QWidget* parent)
    : TStagedGoodsPicker(instanceName, caption, ReturnPickerShape(lists), parent)
{
    // Second names for grids the base already holds; no grid is made here.
    cxGridView = goodsGrid;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    AddReturnGoodsColumns(cxGridView, lists);
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsTh")));
    AddReturnGoodsColumns(cxGridGoods2View, lists);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), lists.stagedPriceCaption, 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    if (lists.withOrderNo) cxGrid1View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 70);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
    resize(1060, 580);
}

} // namespace masterdata
