#pragma once
// The supplier card of the purchase receipt "往来单位管理": the receipt's
// supplier with its contact data, account and quotations. A double-click on a
// quotation gives it back to the receipt, which adds a line at that price.
#include "core/money.h"
#include "platform/forms.h"

#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;

namespace purchasing {

struct SupplierQuote {
    QString goodsCode;
    Money price;
};

// Shows the card of the supplier modally: the quotation taken, nothing when
// the card was closed.
std::optional<SupplierQuote> ShowSupplierCard(const QString& supplierCode, QWidget* parent = nullptr);


class TF_Cgjh_Ghs : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Ghs(QWidget* parent = nullptr);

    QLabel* lName;
    QLabel* lLxr;
    QLabel* lTele;
    QLabel* lAddress;
    QLabel* lNote;
    QLabel* lYf;
    QLabel* lSf;
    QLabel* lWf;
    DataGrid* cxGridBj; // Q_Zjbj
    QPushButton* btnCancel;

    void takeQuotation();

    // Shows the card of the supplier modally: the quotation taken, none when
    // it was left without one.
    std::optional<SupplierQuote> run(const QString& supplierCode);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString supplierCode_;
    std::optional<SupplierQuote> choice_;
};

extern QPointer<TF_Cgjh_Ghs> F_Cgjh_Ghs;

} // namespace purchasing
