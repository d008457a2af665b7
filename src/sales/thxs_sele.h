#pragma once
// The line dialogs of the transfer sale: "调货商品" adds a line of the goods
// (TF_Thxs_Sele), "修改调货商品" changes the line with its id (TF_Thxs_Modi).
// The supplier is taken from the supplier list only; the transfer price starts
// at the goods' purchase price by PurchasePriceRule, the sale price at g_sj,
// the quantity at 1; quantity 0 is refused. A new line starts with the
// supplier of the line entered before it.
#include "platform/linedialog.h"
#include "sales/engine/thxs_lines.h"

#include <QString>
#include <optional>

#include "sales/engine/namespace.h"

class QComboBox;

namespace sales {

struct TransferSaleLineRequest {
    // Where the line lives: the sale's lines under `docNo` (kzm_lsxssp), or
    // the goods picker's lines staged under the key `docNo` (kzm_tempspxf).
    enum class Target { Sale, Staging };
    QString docNo;
    QString goodsCode;
    qint64 lineId = 0;        // 0: a new line
    QString stockText;        // the goods' stock in the sale's warehouse, shown
    Target target = Target::Sale;
};

// Shows "调货商品" for a new line, "修改调货商品" for the line with its id,
// modally: the values written, nothing when the dialog was left (or the line
// is gone).
std::optional<TransferLineValues> EditTransferSaleLine(const TransferSaleLineRequest& request,
                                                       QWidget* parent = nullptr);

class TF_Thxs_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Thxs_Sele(QWidget* parent = nullptr);
    QLabel* lName;
    QLabel* lKc;
    QComboBox* comGhs;
    CurrencyEdit* tdhdj;
    CurrencyEdit* tdj;
    QLineEdit* txlh;

    // Fills the dialog for the request; false when its line is gone.
    bool load(const TransferSaleLineRequest& r);

    TransferSaleLineRequest request;
    std::optional<TransferLineValues> result;

protected:
    TF_Thxs_Sele(const QString& instanceName, const QString& caption, QWidget* parent);
    Outcome<> takeLine() override;

private:
    void build();
    QString lastSupplier_; // of the line entered last
};

class TF_Thxs_Modi : public TF_Thxs_Sele {
    Q_OBJECT
public:
    explicit TF_Thxs_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Thxs_Sele> F_Thxs_Sele;
extern QPointer<TF_Thxs_Modi> F_Thxs_Modi;

} // namespace sales
