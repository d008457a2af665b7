#pragma once
// The return line dialog "商品信息(采购退货)": one goods item with its total
// stock, its last ten purchases and the supplier's quotations; takes the return
// price and quantity of one line (quantity above 0, price not below 0). The
// opener writes the line it gets back where it belongs (a staging line of the
// return picker or a line of the open return):
//
//     ReturnLineRequest r{ReturnLineRequest::Mode::Modify, goods, supplier, price, qty};
//     if (auto line = EditReturnLine(r, this)) UpdateReturnLine(id, line->price, line->quantity);
#include "core/money.h"
#include "platform/linedialog.h"
#include "purchasing/cgjh_sele.h"

#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class QTabWidget;
class QPlainTextEdit;

namespace purchasing {

struct ReturnLineRequest {
    enum class Mode {
        Add,    // a new line: the goods' default price, the quantity typed last for the same goods, else 1
        Modify, // an existing line: its `price` and `quantity`
    };
    Mode mode = Mode::Add;
    QString goodsCode;
    QString supplierCode; // whose quotations are listed
    Money price;
    Money quantity;
};

struct ReturnLineResult {
    Money price;
    Money quantity;
};

// Shows the line dialog modally: the line confirmed with "确定", nothing when
// the dialog was left.
std::optional<ReturnLineResult> EditReturnLine(const ReturnLineRequest& request, QWidget* parent = nullptr);


class TF_Cgth_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Sele(QWidget* parent = nullptr);

    CurrencyEdit* tgpjjj;
    QTabWidget* cxPage;
    DataGrid* cxGridJh; // last purchases
    DataGrid* cxGridBj; // quotations of the supplier

    void takeHistoryRow();
    void takeQuotationRow();
    void openSearch();

    ReturnLineRequest request;
    std::optional<ReturnLineResult> result;

protected:
    void FormActivate() override;
    void FormClose() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;

private:
    PurchaseLineLists* lists_;
    QString quantityGoods_; // the goods whose quantity the field holds
};

extern QPointer<TF_Cgth_Sele> F_Cgth_Sele;

} // namespace purchasing
