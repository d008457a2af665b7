#pragma once
// The login window: asks for the operator and password at start-up and when
// the operator is changed from the main window. It returns the operator it
// logged in; what a cancelled login means is its opener's business.
#include "platform/forms.h"

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Verifies the operator and, when the password is accepted, sets the login
// state (operator, role, the built-in account set) and logs "登录系统".
// False when the name or the password is wrong; nothing changes then.
bool LogInOperator(const QString& name, const QString& typed);
// The built-in operator "admin" still logs in with an empty password (a new
// set of books). Checks only; writes nothing.
bool AdministratorPasswordEmpty();

// A password box masked with "*".
QLineEdit* MakePasswordEdit(QWidget* parent, const QString& name);
// A heading band across the top of a small window (the program's title).
QWidget* MakeBanner(QWidget* parent, const QString& title, const QString& subtitle);

// The operator a login accepted (the login state is set by then).
struct LoginResult {
    QString operatorName;
    QString role;
};

class TF_Login : public TForm {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);

    QFrame* RzPanel_Zt1;
    QComboBox* comAdmin;
    QLineEdit* tpwd;
    QLabel* lFirstUse; // the administrator's empty first password, while it is empty
    QFrame* RzPanel_Zt2; // another account set: never shown
    QComboBox* comAdmin2;
    QLineEdit* tpwd2;
    QComboBox* comZt;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    bool loginDone() const { return result_.has_value(); }
    // The operator logged in by the last showing; none when it was cancelled.
    const std::optional<LoginResult>& result() const { return result_; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void btnOKClick();
    void btnCancelClick();
    std::optional<LoginResult> result_;
};

extern QPointer<TF_Login> F_Login;

// Shows the login modally: the operator logged in, nothing when cancelled.
std::optional<LoginResult> AskLogin();
