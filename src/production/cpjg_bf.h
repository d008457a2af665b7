#pragma once
// "产品报废": the scrapped total of one product line of a posted processing
// order. Confirming sets the line's total and moves stock by the change
// (cpjg_bf_posting); the materials stay consumed.
#include "core/money.h"
#include "platform/forms.h"

#include <optional>

#include "production/engine/namespace.h"

class CurrencyEdit;

namespace production {

// The product line the dialog shows.
struct ScrapRequest {
    qint64 lineId = 0;
    QString goods, goodsName, spec, unit, dept, colour, note;
    Money produced;
};

class TF_Cpjg_Bf : public TForm {
    Q_OBJECT
public:
    explicit TF_Cpjg_Bf(QWidget* parent = nullptr);

    QLabel *gsn, *gname, *ggname, *dwname, *dename, *colorname, *jgsl, *note;
    CurrencyEdit* tbfsl;
    QPushButton* btnOK;
    QPushButton* btnExit;

    // Shows the line modally; the scrapped total set, nothing when closed.
    std::optional<Money> run(const ScrapRequest& request);
    // "确定(F5)": the new total is posted, or the refusal shown.
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    ScrapRequest request_;
    std::optional<Money> done_;
};

extern QPointer<TF_Cpjg_Bf> F_Cpjg_Bf;

} // namespace production
