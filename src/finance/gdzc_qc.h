#pragma once
// The opening amount of the fixed assets (TF_Gdzc_Qc, "固定资产期初建账"):
// any amount, 0 included; entered again before any increase or decrease it
// replaces the earlier opening.
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

namespace finance {

struct AssetOpeningRequest {};
struct AssetOpeningResult {
    Money amount;
};

class TF_Gdzc_Qc : public TForm {
    Q_OBJECT
public:
    explicit TF_Gdzc_Qc(QWidget* parent = nullptr);

    CurrencyEdit* tfyje;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();
    std::optional<Money> saved() const { return saved_; }

protected:
    void FormActivate() override;

private:
    std::optional<Money> saved_;
};

extern QPointer<TF_Gdzc_Qc> F_Gdzc_Qc;

// Shows the dialog modally; the opening stored, or nothing.
std::optional<AssetOpeningResult> EnterAssetOpening(const AssetOpeningRequest& request);

} // namespace finance
