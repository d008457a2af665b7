#pragma once
// An increase of the fixed assets (TF_Gdzc_Zj, "资产增加") or a decrease
// (TF_Gdzc_Js, "减少资产"): an amount, the handler and a remark; "增加(F5)"
// posts it. Any amount but 0 passes, whatever its sign.
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

class QComboBox;

namespace finance {

// The amount edit of the fixed-asset dialogs: two decimals, shown as every amount, at
// most ten characters.
CurrencyEdit* AssetAmountEdit(QWidget* parent);

enum class AssetMove { Increase, Decrease };

struct AssetMovementRequest {
    AssetMove move = AssetMove::Increase;
};
struct AssetMovementResult {
    Money amount; // as entered
};

class TF_Gdzc_Zj : public TForm {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget* parent = nullptr) : TF_Gdzc_Zj(AssetMove::Increase, parent) {}

    CurrencyEdit* tfyje;
    QComboBox* comUser;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnExit;

    AssetMove move() const { return move_; }
    void btnOKClick();
    std::optional<Money> saved() const { return saved_; }

protected:
    TF_Gdzc_Zj(AssetMove move, QWidget* parent);
    void FormActivate() override;

private:
    AssetMove move_;
    std::optional<Money> saved_;
};

class TF_Gdzc_Js : public TF_Gdzc_Zj {
    Q_OBJECT
public:
    explicit TF_Gdzc_Js(QWidget* parent = nullptr) : TF_Gdzc_Zj(AssetMove::Decrease, parent) {}
};

extern QPointer<TF_Gdzc_Zj> F_Gdzc_Zj;
extern QPointer<TF_Gdzc_Js> F_Gdzc_Js;

// Shows the dialog of the movement modally; the movement stored, or nothing.
std::optional<AssetMovementResult> EnterAssetMovement(const AssetMovementRequest& request);

} // namespace finance
