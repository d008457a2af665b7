#pragma once
// TF_Ywyxstj_Cx ("查询"): the conditions of the salesperson sales
// statistics — warehouse, document kind and customer. Only a customer picked
// from the list is a condition.
#include "statistics/conditionsdialog.h"

#include <optional>

#include "statistics/engine/namespace.h"

namespace statistics {

class TF_Ywyxstj_Cx : public TConditionsDialog {
    Q_OBJECT
public:
    explicit TF_Ywyxstj_Cx(QWidget* parent = nullptr);

    QLineEdit* tKh;
    PartnerPanel* RzPanel_Kh;
};

extern QPointer<TF_Ywyxstj_Cx> F_Ywyxstj_Cx;

// Shows the kept dialog; what was confirmed, the all-items as "not set".
std::optional<DialogConditions> AskStaffSalesConditions();

} // namespace statistics
