#pragma once
// The lock screen (F2 on the main window): covers the work until the
// logged-in operator types the password again. It cannot be closed otherwise.
#include "platform/forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Xtsd : public TForm {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget* parent = nullptr);

    QLabel* lPicture;
    QLabel* lAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOK;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override { return unlocked_; }
    void paintEvent(QPaintEvent* e) override;

private:
    void btnOKClick();
    bool unlocked_ = false;
};

extern TF_Xtsd* F_Xtsd;
