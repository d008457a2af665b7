/*
 * Describes the conditions dialog of the salesperson statistics to the shared TConditionsDialog by
 * data alone, then runs one kept instance modally and returns its result to the caller.
 */
#include "statistics/ywyxstj_cx.h"

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Ywyxstj_Cx> F_Ywyxstj_Cx;

// The base is constructed before tKh and RzPanel_Kh are initialised, so both can take over its
// partner field and panel as second names for the same widgets.
TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget* parent)
    : TConditionsDialog({.formName = QStringLiteral("F_Ywyxstj_Cx"),
                         .caption = QStringLiteral("查询"),
                         .side = PartnerSide::Customer,
                         .partnerEdit = QStringLiteral("tKh"),
                         .partnerLabel = QStringLiteral("客户名称："),
                         .partnerPanel = QStringLiteral("RzPanel_Kh"),
                         .documentKinds = {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单"),
                                           QStringLiteral("付款单")},
                         .allStaff = QString(),
                         .handlerLabel = QString(),
                         .warehouseLabel = QStringLiteral("仓库名称："),
                         .kindLabel = QStringLiteral("单据类型：")},
                        parent),
      tKh(partnerEdit), RzPanel_Kh(partnerPanel)
{
}

std::optional<DialogConditions> AskStaffSalesConditions()
{
    TF_Ywyxstj_Cx* d = Kept(F_Ywyxstj_Cx);
    d->exec();
    return d->result();
}

} // namespace statistics
