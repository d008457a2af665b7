#pragma once
// The login window: asks for the operator and password at start-up and when
// the operator is changed from the main window (FormModeCode "hb").
#include "platform/forms.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// Verifies the operator and, when the password is accepted, sets the login
// state (operator, role, the built-in account set) and logs "登录系统".
// False when the name or the password is wrong; nothing changes then.
bool LogInOperator(const QString& name, const QString& typed);

// A password box masked with "*".
QLineEdit* MakePasswordEdit(QWidget* parent, const QString& name);
// A heading band across the top of a small window (the program's title).
QWidget* MakeBanner(QWidget* parent, const QString& title, const QString& subtitle);

class TF_Login : public TForm {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);

    QFrame* RzPanel_Zt1;
    QComboBox* comAdmin;
    QLineEdit* tpwd;
    QFrame* RzPanel_Zt2; // another account set: never shown
    QComboBox* comAdmin2;
    QLineEdit* tpwd2;
    QComboBox* comZt;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    bool loginDone() const { return loginDone_; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void btnOKClick();
    void btnCancelClick();
    bool loginDone_ = false;
};

extern TF_Login* F_Login;
