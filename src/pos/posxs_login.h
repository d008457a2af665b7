#pragma once
// The supervisor's authorisation at the till (TF_Posxs_Login): returns,
// deposits and withdrawals open only after an operator whose role may
// authorise (the cashier himself too) gives name and password.
#include "platform/forms.h"
#include "pos/engine/posxs_th_posting.h"

#include <optional>

#include "pos/engine/namespace.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pos {

class TF_Posxs_Login : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Login(QWidget* parent = nullptr);

    QComboBox* comAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // Shown with the caption ("退货-柜长授权" …); the supervisor who authorised.
    std::optional<PosSupervisor> run(const QString& caption);
    void btnOkClick();

protected:
    void FormActivate() override;

private:
    std::optional<PosSupervisor> result_;
};

extern QPointer<TF_Posxs_Login> F_Posxs_Login;

std::optional<PosSupervisor> AskSupervisor(const QString& caption);

} // namespace pos
