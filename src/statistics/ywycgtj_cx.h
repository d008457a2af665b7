#pragma once
// TF_Ywycgtj_Cx ("查找"): the conditions of the salesperson purchase
// statistics — warehouse, document kind, member of staff and supplier. Only a
// supplier picked from the list is a condition.
#include "statistics/conditionsdialog.h"

#include <optional>

#include "statistics/engine/namespace.h"

namespace statistics {

class TF_Ywycgtj_Cx : public TConditionsDialog {
    Q_OBJECT
public:
    explicit TF_Ywycgtj_Cx(QWidget* parent = nullptr);

    QLineEdit* tGhs;
    PartnerPanel* RzPanel_Ghs;
};

extern QPointer<TF_Ywycgtj_Cx> F_Ywycgtj_Cx;

// Shows the kept dialog; what was confirmed, the all-items as "not set".
std::optional<DialogConditions> AskStaffPurchaseConditions();

} // namespace statistics
