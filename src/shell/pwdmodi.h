#pragma once
// The password window: the logged-in operator changes the own password.
#include "platform/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

enum class PasswordChange { Changed, Mismatch, WrongCurrent };
// Sets a new password for the operator after checking the confirmation (both
// normalised) and the current password.
PasswordChange ChangeOperatorPassword(const QString& name, const QString& current, const QString& newPassword,
                                      const QString& confirmation);

class TF_PwdModi : public TForm {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget* parent = nullptr);

    QLabel* aname;
    QLineEdit* tOldPwd;
    QLineEdit* tnewpwd;
    QLineEdit* tnewpwd2;
    QPushButton* btnOK;
    QPushButton* btnExit;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void btnOKClick();
};

extern TF_PwdModi* F_PwdModi;
