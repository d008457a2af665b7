#include "sales/wlzwkh_sk.h"

#include "sales/engine/wlzwkh_sk_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

masterdata::SettlementWindows CustomerReceiptWindows;

namespace {

masterdata::ShortfallWords ReceiptShortfallWords(bool forDocument)
{
    return {forDocument ? QStringLiteral("F_WlzwKh_Sk_Chae") : QStringLiteral("F_Wlzwkh_Sk_Chae2"),
            QStringLiteral("差额处理"),
            QStringLiteral("收款金额小于该单据欠款金额，"),
            QStringLiteral("请在下面选项中对差额的处理做出选择："),
            forDocument ? QStringLiteral("从客户预付款中扣除") : QString(),
            QStringLiteral("rYh"),
            QStringLiteral("该单据对客户欠款"),
            QStringLiteral("进行核销"),
            QStringLiteral("该单据客户欠款")};
}

masterdata::SettlementWindowSpec ReceiptWindowSpec()
{
    return {&CustomerSettlementSide(),
            PostCustomerReceipt,
            NextCustomerReceiptNo,
            QStringLiteral("客户名称："),
            QStringLiteral("khname"),
            QStringLiteral("收款金额："),
            QStringLiteral("收款方式："),
            QStringLiteral("收款日期："),
            QStringLiteral("收款账户："),
            QStringLiteral("将会自动补齐差额的单据"),
            QStringLiteral("where u_xs<>0 and u_name<>'' and u_name is not null"),
            QStringLiteral("khsk.fr3"),
            QStringLiteral("收款单"),
            QStringLiteral("kh"),
            QStringLiteral("kh_tele"),
            QStringLiteral("kh_address"),
            QStringLiteral("F_WlzwKh_SK"),
            QStringLiteral("收款单(客户)"),
            false,
            {QStringLiteral("F_Wlzwkh_Skfs"), QStringLiteral("选择收款方式"), QStringLiteral("收款方式"),
             QStringLiteral("自动分配收款单"), QStringLiteral("rDj"), QStringLiteral("收款")},
            ReceiptShortfallWords(true),
            ReceiptShortfallWords(false)};
}

} // namespace

std::optional<SettlementPosted> RunCustomerReceipt(const QString& customerCode, const QString& documentNo)
{
    return masterdata::RunSettlement(CustomerReceiptWindows, ReceiptWindowSpec(), customerCode, documentNo);
}

} // namespace sales
