#include "sales/wlzwkh_sk.h"

#include "sales/engine/wlzwkh_sk_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Wlzwkh_Skfs> F_Wlzwkh_Skfs;
QPointer<TF_WlzwKh_Sk_Chae> F_WlzwKh_Sk_Chae;
QPointer<TF_Wlzwkh_Sk_Chae2> F_Wlzwkh_Sk_Chae2;
QPointer<TF_WlzwKh_SK> F_WlzwKh_SK;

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
            QStringLiteral("kh_address")};
}

} // namespace

TF_Wlzwkh_Skfs::TF_Wlzwkh_Skfs(QWidget* parent)
    : SettlementModeDialog(QStringLiteral("F_Wlzwkh_Skfs"), QStringLiteral("选择收款方式"), QStringLiteral("收款方式"),
                           QStringLiteral("自动分配收款单"), QStringLiteral("rDj"), QStringLiteral("收款"), parent)
{
}

TF_WlzwKh_Sk_Chae::TF_WlzwKh_Sk_Chae(QWidget* parent) : ShortfallDialog(ReceiptShortfallWords(true), parent) {}

TF_Wlzwkh_Sk_Chae2::TF_Wlzwkh_Sk_Chae2(QWidget* parent) : ShortfallDialog(ReceiptShortfallWords(false), parent) {}

TF_WlzwKh_SK::TF_WlzwKh_SK(QWidget* parent)
    : SettlementWindow(ReceiptWindowSpec(), QStringLiteral("F_WlzwKh_SK"), QStringLiteral("收款单(客户)"), parent)
{
}

masterdata::ShortfallDialog* TF_WlzwKh_SK::shortfallDialog(bool forDocument)
{
    if (forDocument) return Kept(F_WlzwKh_Sk_Chae);
    return Kept(F_Wlzwkh_Sk_Chae2);
}

std::optional<SettlementPosted> RunCustomerReceipt(const QString& customerCode, const QString& documentNo)
{
    return masterdata::RunSettlement(Kept(F_Wlzwkh_Skfs), Kept(F_WlzwKh_SK), CustomerSettlementSide(), customerCode,
                                     documentNo);
}

} // namespace sales
