/*
 * Sets up the common conditions dialog for purchases, with suppliers as partners and the purchase
 * document kinds, and runs it on request.
 */
#include "statistics/ywycgtj_cx.h"

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Ywycgtj_Cx> F_Ywycgtj_Cx;

// Adds no widgets of its own: tGhs and RzPanel_Ghs are second names for widgets that the base
// constructor has already made.
TF_Ywycgtj_Cx::TF_Ywycgtj_Cx(QWidget* parent)
    : TConditionsDialog({.formName = QStringLiteral("F_Ywycgtj_Cx"),
                         .caption = QStringLiteral("查找"),
                         .side = PartnerSide::Supplier,
                         .partnerEdit = QStringLiteral("tGhs"),
                         .partnerLabel = QStringLiteral("供 货 商："),
                         .partnerPanel = QStringLiteral("RzPanel_Ghs"),
                         .documentKinds = {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单"),
                                           QStringLiteral("付款单")},
                         .allStaff = QStringLiteral("所有业务员"),
                         .handlerLabel = QStringLiteral("业 务 员：")},
                        parent),
      tGhs(partnerEdit), RzPanel_Ghs(partnerPanel)
{
}

// The result is read after exec returns, which works because closing does not destroy the kept
// dialog; it is empty unless something was confirmed.
std::optional<DialogConditions> AskStaffPurchaseConditions()
{
    TF_Ywycgtj_Cx* d = Kept(F_Ywycgtj_Cx);
    d->exec();
    return d->result();
}

} // namespace statistics
