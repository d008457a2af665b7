#include "purchasing/wlzwghs_fukuan.h"

#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

masterdata::SettlementWindows SupplierPaymentWindows;

namespace {

masterdata::ShortfallWords PaymentShortfallWords(bool forDocument)
{
    if (forDocument)
        return {QStringLiteral("F_Wlzwghs_Fukuan_Chae2"),
                QStringLiteral("差额处理"),
                QStringLiteral("付款金额小于该单据欠款金额，"),
                QStringLiteral("请在下面选项中对差额的处理做出选择："),
                QStringLiteral("从我方预付款中扣除"),
                QStringLiteral("rYh"),
                QStringLiteral("该单据对我方欠款"),
                QStringLiteral("进行核销"),
                QStringLiteral("该单据我方欠款")};
    return {QStringLiteral("F_WlzwGhs_Fukuan_Chae"),
            QStringLiteral("差额处理"),
            QStringLiteral("付款金额小于我方欠款金额，"),
            QStringLiteral("请在下面选项中对差额的处理作出选择："),
            QString(),
            QStringLiteral("rHx"),
            QStringLiteral("对我方欠款"),
            QStringLiteral("进行核销"),
            QStringLiteral("我方欠款")};
}

masterdata::SettlementWindowSpec PaymentWindowSpec()
{
    return {&SupplierSettlementSide(),
            PostSupplierPayment,
            NextSupplierPaymentNo,
            QStringLiteral("供货商名称："),
            QStringLiteral("ghsname"),
            QStringLiteral("付款金额："),
            QStringLiteral("付款方式："),
            QStringLiteral("付款日期："),
            QStringLiteral("付款账户："),
            QStringLiteral("将会自动补齐差额的单据(说明：此处只对采购单进行差额处理)"),
            QStringLiteral("where u_cg<>0 and u_name<>'' and u_name is not null"),
            QStringLiteral("ghsfukuan.fr3"),
            QStringLiteral("付款单"),
            QStringLiteral("ghs"),
            QStringLiteral("ghs_tele"),
            QStringLiteral("ghs_address"),
            QStringLiteral("F_WlzwGhs_FuKuan"),
            QStringLiteral("付款单(供货商)"),
            true,
            {QStringLiteral("F_WlzwGhs_FK1"), QStringLiteral("选择付款方式"), QStringLiteral("付款方式"),
             QStringLiteral("自动分配付款单"), QStringLiteral("rFk"), QStringLiteral("付款")},
            PaymentShortfallWords(true),
            PaymentShortfallWords(false)};
}

} // namespace

std::optional<SettlementPosted> RunSupplierPayment(const QString& supplierCode, const QString& documentNo,
                                                   const QString& warehouseCode)
{
    return masterdata::RunSettlement(SupplierPaymentWindows, PaymentWindowSpec(), supplierCode, documentNo,
                                     warehouseCode);
}

} // namespace purchasing
