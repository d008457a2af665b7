#pragma once
// TF_Kcdb_Sele ("商品信息(库存调拨)"): one goods item with its stock in the
// sending warehouse, asking for the quantity to transfer (never above that
// stock). The opener writes the quantity where its mode says.
#include "platform/forms.h"

#include <optional>

#include "inventory/engine/namespace.h"

class QLabel;

namespace inventory {

struct TransferLineRequest {
    enum class Mode { DocumentLine, AddStaged, ModifyStaged }; // "kcdb", "kcdb_add", "kcdb_modi"
    Mode mode = Mode::AddStaged;
    QString goods;
    QString warehouse;  // the sending warehouse
    Money qty = Money::fromInt64(1); // the line's quantity (1 for a new line)
};

class TF_Kcdb_Sele : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget* parent = nullptr);
    // Shows the dialog; the quantity confirmed, nothing when it was left.
    std::optional<Money> run(const TransferLineRequest& r);
    // Fills the dialog for the request (what showing does).
    void load(const TransferLineRequest& r);

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gsccs, *gbz, *gkc;
    CurrencyEdit* tsl;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    std::optional<Money> result_;
};
extern QPointer<TF_Kcdb_Sele> F_Kcdb_Sele;

} // namespace inventory
