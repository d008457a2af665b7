#pragma once
// The customer return line dialog "商品信息(销售退货)": one goods item with its
// stock in the return's warehouse, its last ten sales and the customer's
// quotations; takes the return price, the quantity (any but 0) and an order
// number. The opener writes the line it gets back where it belongs (a staging
// line of the return picker or a line of the open return).
#include "core/money.h"
#include "platform/linedialog.h"

#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class QTabWidget;

namespace sales {

struct CustomerReturnLineEdit {
    enum class Mode {
        Add,    // "xsth_add": the preset sale price (the last sales price when set), quantity 1
        Modify, // "xsth_modi" / "xsth": the line's own values
    };
    Mode mode = Mode::Add;
    QString goodsCode;
    QString warehouseCode;
    QString customerCode; // whose quotations are listed
    Money price;
    Money quantity;
    QString orderNo;
};

struct CustomerReturnLineValues {
    Money price;
    Money quantity;
    QString orderNo;
};

std::optional<CustomerReturnLineValues> EditCustomerReturnLine(const CustomerReturnLineEdit& request,
                                                               QWidget* parent = nullptr);


class TF_Xsth_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Sele(QWidget* parent = nullptr);

    CurrencyEdit* tgsj;
    QLineEdit* tph;
    QTabWidget* cxPage;
    DataGrid* cxGridXs; // last sales
    DataGrid* cxGridBj; // quotations of the customer

    CustomerReturnLineEdit request;
    std::optional<CustomerReturnLineValues> result;

protected:
    void FormActivate() override;
    void FormClose() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Xsth_Sele> F_Xsth_Sele;

} // namespace sales
