#include "purchasing/wlzwghs_fukuan.h"

#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs_FK1> F_WlzwGhs_FK1;
QPointer<TF_Wlzwghs_Fukuan_Chae2> F_Wlzwghs_Fukuan_Chae2;
QPointer<TF_WlzwGhs_Fukuan_Chae> F_WlzwGhs_Fukuan_Chae;
QPointer<TF_WlzwGhs_FuKuan> F_WlzwGhs_FuKuan;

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
            QStringLiteral("ghs_address")};
}

} // namespace

TF_WlzwGhs_FK1::TF_WlzwGhs_FK1(QWidget* parent)
    : SettlementModeDialog(QStringLiteral("F_WlzwGhs_FK1"), QStringLiteral("选择付款方式"), QStringLiteral("付款方式"),
                           QStringLiteral("自动分配付款单"), QStringLiteral("rFk"), QStringLiteral("付款"), parent)
{
}

TF_Wlzwghs_Fukuan_Chae2::TF_Wlzwghs_Fukuan_Chae2(QWidget* parent) : ShortfallDialog(PaymentShortfallWords(true), parent)
{
}

TF_WlzwGhs_Fukuan_Chae::TF_WlzwGhs_Fukuan_Chae(QWidget* parent) : ShortfallDialog(PaymentShortfallWords(false), parent)
{
}

TF_WlzwGhs_FuKuan::TF_WlzwGhs_FuKuan(QWidget* parent)
    : SettlementWindow(PaymentWindowSpec(), QStringLiteral("F_WlzwGhs_FuKuan"), QStringLiteral("付款单(供货商)"), parent)
{
    setFixedSize(size());
}

masterdata::ShortfallDialog* TF_WlzwGhs_FuKuan::shortfallDialog(bool forDocument)
{
    if (forDocument) return Kept(F_Wlzwghs_Fukuan_Chae2);
    return Kept(F_WlzwGhs_Fukuan_Chae);
}

std::optional<SettlementPosted> RunSupplierPayment(const QString& supplierCode, const QString& documentNo,
                                                   const QString& warehouseCode)
{
    return masterdata::RunSettlement(Kept(F_WlzwGhs_FK1), Kept(F_WlzwGhs_FuKuan), SupplierSettlementSide(),
                                     supplierCode, documentNo, warehouseCode);
}

} // namespace purchasing
