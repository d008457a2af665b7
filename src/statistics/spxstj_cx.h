#pragma once
// TF_Spxstj_Cx ("过滤"): the conditions of the first tab of the goods sales
// statistics — warehouse, document kind, handler and customer. A customer
// picked from the list is the condition; text typed and never picked matches
// the customers whose code, short code or name contains it.
#include "statistics/conditionsdialog.h"

#include <optional>

#include "statistics/engine/namespace.h"

namespace statistics {

class TF_Spxstj_Cx : public TConditionsDialog {
    Q_OBJECT
public:
    explicit TF_Spxstj_Cx(QWidget* parent = nullptr);

    QLineEdit* tKh;
    PartnerPanel* RzPanel_Kh;
};

extern QPointer<TF_Spxstj_Cx> F_Spxstj_Cx;

// Shows the kept dialog; what was confirmed, the all-items as "not set".
std::optional<DialogConditions> AskSalesStatsConditions();

} // namespace statistics
