#include "sales/xsth_add.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/grid.h"
#include "sales/engine/xsth_query.h"
#include "sales/engine/xsth_rules.h"
#include "sales/xsth_sele.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsth_Add> F_Xsth_Add;

namespace {

void ReturnGoodsColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    g->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).money();
    g->addColumn(QStringLiteral("kc_sl"), QStringLiteral("库存数"), 70).quantity();
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

StagedPickerShape ReturnPickerShape()
{
    StagedPickerShape shape;
    shape.keyCaption = QStringLiteral("请输入商品编号或名称查询商品：");
    shape.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    shape.clearStagedOnShow = true;
    return shape;
}

} // namespace

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent)
    : TStagedGoodsPicker(QStringLiteral("F_Xsth_Add"), QStringLiteral("增加商品(销售退货)"), ReturnPickerShape(), parent)
{
    cxGridView = goodsGrid;
    cxGridGoods2View = classGrid;
    cxGrid1View = stagedGrid;
    ReturnGoodsColumns(cxGridView);
    cxGridView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_GoodsTh")));
    ReturnGoodsColumns(cxGridGoods2View);
    cxGridGoods2View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Goods2")));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("价格"), 60).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70).money().sum();
    cxGrid1View->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 70);
    cxGrid1View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Tempspxf")));
    resize(1060, 580);
}

SqlText TF_Xsth_Add::listQuery(int tab) const
{
    return ReturnableGoodsSql(request.warehouseCode, request.customerCode, FlagOn(SalesReturnSoldGoodsOnly),
                              tab == 1 ? currentClassCode() : QString());
}

SqlText TF_Xsth_Add::stagedQuery() const
{
    return {QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                           "where t.a_name=? order by t.id desc"),
            {CurrentOperatorName}};
}

void TF_Xsth_Add::stageLine(Query* goods)
{
    CustomerReturnLineEdit r;
    r.goodsCode = goods->str(QStringLiteral("g_sn"));
    r.warehouseCode = request.warehouseCode;
    r.customerCode = request.customerCode;
    if (const auto line = EditCustomerReturnLine(r, this)) {
        StageCustomerReturnLine(PostingContext::Current(), r.goodsCode, line->price, line->quantity, line->orderNo);
        openStaged();
    }
}

void TF_Xsth_Add::modifyLine(Query* staged)
{
    CustomerReturnLineEdit r;
    r.mode = CustomerReturnLineEdit::Mode::Modify;
    r.goodsCode = staged->str(QStringLiteral("g_sn"));
    r.warehouseCode = request.warehouseCode;
    r.customerCode = request.customerCode;
    r.price = staged->money(QStringLiteral("ts_dj"));
    r.quantity = staged->money(QStringLiteral("ts_sl"));
    r.orderNo = staged->str(QStringLiteral("t_ph"));
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditCustomerReturnLine(r, this)) {
        UpdateStagedCustomerReturnLine(PostingContext::Current(), id, line->price, line->quantity, line->orderNo);
        openStaged();
    }
}

void TF_Xsth_Add::confirmLines()
{
    linesTaken(MoveStagedToCustomerReturn(PostingContext::Current(), request.docNo));
}

std::optional<PickedLines> PickCustomerReturnGoods(const CustomerReturnGoodsRequest& request)
{
    return ExecStagedPicker(Kept(F_Xsth_Add), request);
}

} // namespace sales
