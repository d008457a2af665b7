#pragma once
// TF_Spcgtj_Cx ("查找"): the conditions of the goods purchase statistics —
// warehouse, document kind, handler and supplier. A supplier picked from the
// list is the condition; text typed and never picked matches the suppliers
// whose code, short code or name contains it.
#include "platform/forms.h"
#include "statistics/engine/spcgtj_query.h"

#include <optional>

#include "statistics/engine/namespace.h"

class QComboBox;

namespace masterdata { class PartnerPanel; }

namespace statistics {

class TF_Spcgtj_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget* parent = nullptr);

    QComboBox* comCk;
    QComboBox* comDj;
    QComboBox* comUser;
    QLineEdit* tGhs;
    QPushButton* btnSearch;
    PartnerPanel* RzPanel_Ghs;
    QPushButton* btnOk;
    QPushButton* btnExit;

    // The conditions chosen, the all-items as "not set"; nothing when left by "退出".
    std::optional<PurchaseStatsConditions> result() const { return result_; }
    void btnOkClick();

protected:
    void FormActivate() override;

private:
    QString pickedCode_;
    std::optional<PurchaseStatsConditions> result_;
};

extern QPointer<TF_Spcgtj_Cx> F_Spcgtj_Cx;

// Shows the kept dialog; the conditions when confirmed.
std::optional<PurchaseStatsConditions> AskPurchaseStatsConditions();

} // namespace statistics
