#pragma once
// TF_Kcdb_Sele ("商品信息(库存调拨)"): one goods item with its stock in the
// sending warehouse, asking for the quantity to transfer (never above that
// stock). The opener writes the quantity where its mode says.
#include "platform/linedialog.h"

#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

struct TransferLineRequest {
    enum class Mode { DocumentLine, AddStaged, ModifyStaged }; // "kcdb", "kcdb_add", "kcdb_modi"
    Mode mode = Mode::AddStaged;
    QString goods;
    QString warehouse;  // the sending warehouse
    Money qty = Money::fromInt64(1); // the line's quantity (1 for a new line)
};

// Shows the dialog modally: the quantity confirmed, nothing when it was left.
std::optional<Money> EditTransferLine(const TransferLineRequest& request, QWidget* parent = nullptr);

class TF_Kcdb_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Kcdb_Sele(QWidget* parent = nullptr);
    // Fills the dialog for the request (what showing does).
    void load(const TransferLineRequest& r);

    TransferLineRequest request;
    std::optional<Money> result;

protected:
    // The dialog of another window with these fields.
    TF_Kcdb_Sele(const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};
extern QPointer<TF_Kcdb_Sele> F_Kcdb_Sele;

} // namespace inventory
