#pragma once
// The till's deposits (TF_Posxs_Rk, "入款") and withdrawals (TF_Posxs_Ck,
// "出款"): one amount each, recorded in the cashier's name.
#include "platform/forms.h"
#include "pos/engine/posxs_crk_posting.h"

#include <optional>

#include "pos/engine/namespace.h"

class CurrencyEdit;
class QLabel;
class QPushButton;

namespace pos {

class TF_Posxs_Crk : public TForm {
    Q_OBJECT
public:
    TF_Posxs_Crk(DrawerMovement kind, const QString& name, const QString& caption, QWidget* parent);

    QLabel* a_name;
    QLabel* gldjh;
    CurrencyEdit* tje;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The number of the movement recorded; nothing when cancelled.
    std::optional<QString> run();
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    DrawerMovement kind_;
    std::optional<QString> result_;
};

class TF_Posxs_Rk : public TF_Posxs_Crk {
    Q_OBJECT
public:
    explicit TF_Posxs_Rk(QWidget* parent = nullptr);
};

class TF_Posxs_Ck : public TF_Posxs_Crk {
    Q_OBJECT
public:
    explicit TF_Posxs_Ck(QWidget* parent = nullptr);
};

extern QPointer<TF_Posxs_Rk> F_Posxs_Rk;
extern QPointer<TF_Posxs_Ck> F_Posxs_Ck;

} // namespace pos
