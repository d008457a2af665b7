/*
 * Sets up the common conditions dialog with the captions and choices for sales statistics, and
 * runs it modally for the caller.
 */
#include "statistics/spxstj_cx.h"

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spxstj_Cx> F_Spxstj_Cx;

// Both members merely alias widgets that the base constructor has already created.
TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget* parent)
    : TConditionsDialog({QStringLiteral("F_Spxstj_Cx"), QStringLiteral("过滤"), PartnerSide::Customer, QStringLiteral("tKh"),
                         QStringLiteral("客户名称："), QStringLiteral("RzPanel_Kh"),
                         {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")},
                         QStringLiteral("所有员工")},
                        parent),
      tKh(partnerEdit), RzPanel_Kh(partnerPanel)
{
}

std::optional<DialogConditions> AskSalesStatsConditions()
{
    // The dialog instance is kept between calls; exec() blocks until it closes, so result() must
    // be read afterwards.
    TF_Spxstj_Cx* d = Kept(F_Spxstj_Cx);
    d->exec();
    return d->result();
}

} // namespace statistics
