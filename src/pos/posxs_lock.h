#pragma once
// The till's lock (TF_PosXs_Lock, "解除锁定"): covers the sale screen without
// a border until the cashier types the password again; Esc, Alt+F4 and
// closing leave it locked.
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

class TF_PosXs_Lock : public TForm {
    Q_OBJECT
public:
    explicit TF_PosXs_Lock(QWidget* parent = nullptr);

    QLabel* lAdmin;
    QLineEdit* tpwd;
    QPushButton* btnOk;

    void btnOkClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override { return unlocked_; }

private:
    bool unlocked_ = false;
};

extern QPointer<TF_PosXs_Lock> F_PosXs_Lock;

// Locks the till until the cashier's password is given.
void LockTill(QWidget* till);

} // namespace pos
