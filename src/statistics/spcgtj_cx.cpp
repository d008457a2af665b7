/*
 * Sets up the shared conditions dialog for the supplier side and turns its result into purchase
 * conditions.
 */
#include "statistics/spcgtj_cx.h"

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spcgtj_Cx> F_Spcgtj_Cx;

// The two members are second names for the edit and panel of the base class. They can be copied
// here because the base is constructed before the members.
TF_Spcgtj_Cx::TF_Spcgtj_Cx(QWidget* parent)
    : TConditionsDialog({QStringLiteral("F_Spcgtj_Cx"), QStringLiteral("查找"), PartnerSide::Supplier, QStringLiteral("tGhs"),
                         QStringLiteral("供 货 商："), QStringLiteral("RzPanel_Ghs"),
                         {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")},
                         QStringLiteral("所有业务员")},
                        parent),
      tGhs(partnerEdit), RzPanel_Ghs(partnerPanel)
{
}

std::optional<PurchaseStatsConditions> AskPurchaseStatsConditions()
{
    TF_Spcgtj_Cx* d = Kept(F_Spcgtj_Cx);
    d->exec();
    // Whether the user confirmed is read from result(), not from exec(). An empty result becomes
    // nullopt, on which btn_Search1Click() runs nothing.
    const auto r = d->result();
    if (!r) return std::nullopt;
    return PurchaseStatsConditions{.supplierCode = r->partner.code,
                                   .supplierKeyword = r->partner.keyword,
                                   .handlerName = r->handlerName,
                                   .documentKind = r->documentKind,
                                   .warehouseCode = r->warehouseCode};
}

} // namespace statistics
