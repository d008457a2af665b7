#pragma once
// Choosing the bill's member at the till (TF_Posxs_SeleHy, "选择会员"): card
// and password; an empty card removes the member. The opener prices the bill
// again for the choice.
#include "platform/forms.h"
#include "pos/engine/posxs_selehy_rules.h"

#include <optional>

#include "pos/engine/namespace.h"

class QLineEdit;
class QPushButton;

namespace pos {

// What was chosen: a member, or none (the member removed).
struct MemberChoice {
    std::optional<PosMember> member;
};

class TF_Posxs_SeleHy : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_SeleHy(QWidget* parent = nullptr);

    QLineEdit* tbh;
    QLineEdit* tpwd;
    QPushButton* btnSave;
    QPushButton* btnExit;

    std::optional<MemberChoice> run();
    void btnSaveClick();

protected:
    void FormActivate() override;

private:
    std::optional<MemberChoice> result_;
};

extern QPointer<TF_Posxs_SeleHy> F_Posxs_SeleHy;

} // namespace pos
