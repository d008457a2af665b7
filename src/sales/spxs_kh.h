#pragma once
// The customer card "往来单位管理": the customer's contact data, its totals
// (due, paid, outstanding) and the quotations kept for it. A double click on
// a quotation gives back its goods item and price, and the sales window then
// adds a line at that price through the line dialog:
//
//     if (const auto quote = ShowCustomerCard(customerCode, this)) … quote->goodsCode, quote->price
#include "core/money.h"
#include "platform/forms.h"
#include "sales/spxs_openers.h"

#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class QLabel;

namespace sales {

// A quotation chosen on the card.
struct CustomerQuotePick {
    QString goodsCode;
    Money price;
};

// Shows the card of the customer modally; the quotation chosen, none when it
// was left with "退出".
std::optional<CustomerQuotePick> ShowCustomerCard(const QString& customerCode, QWidget* parent = nullptr);

// The sales window's customer card: a quotation chosen there becomes a new
// line of the sale through the line dialog.
void OpenSaleCustomerCard(const SaleCustomerCardRequest& request, QWidget* parent = nullptr);

class TF_Spxs_Kh : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Kh(QWidget* parent = nullptr);

    QLabel* lblName;
    QLabel* lblLxr;
    QLabel* lblTele;
    QLabel* lblAddress;
    QLabel* lblNote;
    QLabel* lblYfk; // "应  付  款："
    QLabel* lblSfk; // "实  付  款："
    QLabel* lblQk;  // "欠款："
    DataGrid* cxGrid1View; // "报价信息" (Q_Khbj)
    QPushButton* btnExit;

    // Shows the card of the customer modally: the quotation taken, none
    // when it was left with "退出".
    std::optional<CustomerQuotePick> run(const QString& customerCode);

    // Takes the quotation on the grid's row (a double click), when there is one.
    void takeQuote(int gridRow);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString customerCode_;
    std::optional<CustomerQuotePick> chosen_;
};

extern QPointer<TF_Spxs_Kh> F_Spxs_Kh;

} // namespace sales
