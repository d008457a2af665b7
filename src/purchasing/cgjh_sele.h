#pragma once
// The purchase line dialog "商品信息(采购进货)": one goods item with its stock,
// its last ten purchases and the current supplier's quotations; takes the unit
// price and quantity of one line. The opener says what the line is for and
// writes the line it gets back where it belongs (a staging line of the goods
// picker, a line of the open or of the waiting receipt):
//
//     PurchaseLineRequest r;
//     r.mode = PurchaseLineRequest::Mode::Modify;
//     r.goodsCode = …; r.warehouseCode = …; r.supplierCode = …;
//     r.price = line price; r.quantity = line quantity;
//     if (auto line = EditPurchaseLine(r, this)) UpdateReceiptLine(id, line->price, line->quantity);
//
// Also the document search "选择单据" that copies price and quantity from a
// listed purchase.
#include "core/money.h"
#include "platform/linedialog.h"

#include <functional>
#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class QTabWidget;
class Query;

namespace purchasing {

struct PurchaseLineRequest {
    enum class Mode {
        Add,    // a new line: `price` when given (a quoted price), else the goods'
                // purchase price; the quantity typed last for the same goods, else 1
        Modify, // an existing line: its `price` and `quantity`
    };
    // Which stock the dialog shows.
    enum class Stock {
        Warehouse,      // the warehouse's, the total when it keeps none of the goods
        WarehouseOnly,  // the warehouse's only
        AllWarehouses,  // the total of every warehouse
    };
    Mode mode = Mode::Add;
    QString goodsCode;
    QString warehouseCode;
    Stock stock = Stock::Warehouse;
    QString supplierCode; // whose quotations are listed
    std::optional<Money> price;
    Money quantity;
};

struct PurchaseLineResult {
    Money price;
    Money quantity;
};

// Shows the line dialog modally: the line confirmed with "确定", nothing when
// the dialog was left.
std::optional<PurchaseLineResult> EditPurchaseLine(const PurchaseLineRequest& request, QWidget* parent = nullptr);


// The lists below the purchase and return line dialogs: the goods' last ten
// purchases ("该商品进货记录") and the supplier's quotations ("报价记录", its tab
// shown only when there are some). A double click or "确定" takes the row's
// price (a purchase's quantity too) into the dialog; "查询(&Z)" finds a listed
// purchase by its number.
class PurchaseLineLists : public QObject {
public:
    PurchaseLineLists(TForm* dialog, Query* history, Query* quotations, CurrencyEdit* price, CurrencyEdit* quantity);

    QTabWidget* page;     // "cxPage"
    DataGrid* history;    // "cxGridJh"
    DataGrid* quotations; // "cxGridBj"

    void open(const QString& goods, const QString& supplier);
    void close();
    void takeHistoryRow();
    void takeQuotationRow();
    void openSearch();

private:
    CurrencyEdit* price_;
    CurrencyEdit* quantity_;
};

class TF_Cgjh_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele(QWidget* parent = nullptr);

    // The goods labels under this window's names.
    QLabel* lSpbh;
    QLabel* lSpmc;
    QLabel* lGgxh;
    QLabel* lDw;
    QLabel* lColor;
    QLabel* lSccs;
    QLabel* lBz;
    QLabel* lKc;
    QLabel* lScjj;
    CurrencyEdit* tdj;
    QTabWidget* cxPage;
    DataGrid* cxGridJh; // last purchases (Q_CgjhSeleJh)
    DataGrid* cxGridBj; // quotations (Q_CgjhSeleBj)
    QWidget* tabBj;

    // The purchase row / quotation row under the cursor into the dialog.
    void takeHistoryRow();
    void takeQuotationRow();
    void openSearch();

    // Set by EditPurchaseLine before the dialog shows, read after it closed.
    PurchaseLineRequest request;
    std::optional<PurchaseLineResult> result;

protected:
    void FormActivate() override;
    void FormClose() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;

private:
    PurchaseLineLists* lists_;
    QString quantityGoods_; // the goods whose quantity the field holds
};

class TF_Cgjh_Sele_Search : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Sele_Search(QWidget* parent = nullptr);

    QLineEdit* tdjh;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Where to look (rows with j_sn, jh_dj, jh_sl) and what to do with the
    // found row's unit price and quantity; set by the opening line dialog.
    void setSource(Query* purchases, std::function<void(Money price, Money qty)> apply);
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Query* source_ = nullptr;
    std::function<void(Money, Money)> apply_;
};

extern QPointer<TF_Cgjh_Sele> F_Cgjh_Sele;
extern QPointer<TF_Cgjh_Sele_Search> F_Cgjh_Sele_Search;

} // namespace purchasing
