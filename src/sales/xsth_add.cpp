/*
 * Collects goods for a customer return in a staging list before any of them reach the return. A
 * goods row picked in the list goes through EditCustomerReturnLine, and a confirmed answer is
 * stored under stagingKey() and shown by reopening the staged list. Changing a staged row takes
 * the same path with its own values filled in. confirmLines then moves the list onto
 * request.docNo, so request has to be filled before the lists are queried or lines staged.
 */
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

ReturnPickerLists CustomerReturnPickerLists()
{
    return {.guide = {},
            .countGoods = true,
            .specCaption = QStringLiteral("规格型号"),
            .priceField = QStringLiteral("g_sj"),
            .priceCaption = QStringLiteral("预设售价"),
            .stockField = QStringLiteral("kc_sl"),
            .stagedPriceCaption = QStringLiteral("价格"),
            .withOrderNo = true};
}

} // namespace

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent)
    : TReturnGoodsPicker(QStringLiteral("F_Xsth_Add"), QStringLiteral("增加商品(销售退货)"), CustomerReturnPickerLists(),
                         parent)
{
}

SqlText TF_Xsth_Add::listQuery(int tab) const
{
    // Only tab 1 narrows the list by goods class; other tabs pass an empty class code.
    return ReturnableGoodsSql(request.warehouseCode, request.customerCode, FlagOn(SalesReturnSoldGoodsOnly),
                              tab == 1 ? currentClassCode() : QString());
}

SqlText TF_Xsth_Add::stagedQuery() const
{
    // The left join keeps a staged line in the list even when its goods row is gone, with empty
    // name and unit. t.* must stay, as modifyLine reads id, ts_dj, ts_sl and t_ph from this
    // result.
    return {QStringLiteral("select t.*, g.g_name, g.dw_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                           "where t.yl_djh=? order by t.id desc"),
            {stagingKey()}};
}

void TF_Xsth_Add::stageLine(Query* goods)
{
    // The mode stays at its default, Add, so the dialog works out price and quantity itself and
    // ignores those of r.
    CustomerReturnLineEdit r;
    r.goodsCode = goods->str(QStringLiteral("g_sn"));
    r.warehouseCode = request.warehouseCode;
    r.customerCode = request.customerCode;
    if (const auto line = EditCustomerReturnLine(r, this)) {
        StageCustomerReturnLine(PostingContext::Current(), stagingKey(), r.goodsCode, line->price, line->quantity, line->orderNo);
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
    // The id tells the update which staged row to change; no goods code is passed to it.
    const qint64 id = staged->field(QStringLiteral("id")).asInt64();
    if (const auto line = EditCustomerReturnLine(r, this)) {
        UpdateStagedCustomerReturnLine(stagingKey(), id, line->price, line->quantity, line->orderNo);
        openStaged();
    }
}

void TF_Xsth_Add::confirmLines()
{
    linesTaken(MoveStagedToCustomerReturn(stagingKey(), request.docNo));
}

std::optional<PickedLines> PickCustomerReturnGoods(const CustomerReturnGoodsRequest& request)
{
    return ExecStagedPicker(Kept(F_Xsth_Add), request);
}

} // namespace sales
