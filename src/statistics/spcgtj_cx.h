#pragma once
// TF_Spcgtj_Cx ("查找"): the conditions of the goods purchase statistics —
// warehouse, document kind, handler and supplier. A supplier picked from the
// list is the condition; text typed and never picked matches the suppliers
// whose code, short code or name contains it.
#include "statistics/conditionsdialog.h"
#include "statistics/engine/spcgtj_query.h"

#include <optional>

#include "statistics/engine/namespace.h"

namespace statistics {

class TF_Spcgtj_Cx : public TConditionsDialog {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget* parent = nullptr);

    QLineEdit* tGhs;
    PartnerPanel* RzPanel_Ghs;
};

extern QPointer<TF_Spcgtj_Cx> F_Spcgtj_Cx;

// Shows the kept dialog; the conditions when confirmed, the all-items as "not set".
std::optional<PurchaseStatsConditions> AskPurchaseStatsConditions();

} // namespace statistics
