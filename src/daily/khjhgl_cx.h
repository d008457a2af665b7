#pragma once
// The lending register's conditions dialog "借货高级查询": a customer picked
// from the list (or typed), handler, warehouse, the period and whether
// settled lines are shown.
#include "platform/forms.h"

#include <QDate>
#include <optional>

#include "daily/engine/namespace.h"

class QCheckBox;
class QDateEdit;
namespace masterdata { class PartnerPanel; }

namespace daily {

// What "确定" confirmed; empty codes set no condition.
struct LendingConditions {
    QString customerText; // the customer edit as typed
    QString customerCode; // the customer picked from the list, empty when none
    QString warehouse;
    QString handler;
    QDate from, to;
    bool includeSettled = false;
};

class TF_Khjhgl_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Cx(QWidget* parent = nullptr);

    QLineEdit* tKh;
    QPushButton* btnSearch;
    PartnerPanel* RzPanel_Kh;
    QComboBox* comUser;
    QComboBox* comCk;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QCheckBox* chkDisp;
    QPushButton* btnOk;
    QPushButton* btnExit;

    std::optional<LendingConditions> result;
    void btnOkClick();

protected:
    void FormActivate() override;

private:
    QString pickedCode_;
};

extern QPointer<TF_Khjhgl_Cx> F_Khjhgl_Cx;

// Shows the dialog: the conditions confirmed, nothing when left.
std::optional<LendingConditions> AskLendingConditions();

} // namespace daily
