#pragma once
// TF_Qcjz ("库存商品期初建帐"): opening stock per warehouse. For the chosen
// warehouse it lists the goods without a stock row there (all, or by class)
// and the warehouse's stock goods, and enters, changes or deletes an opening
// entry through the dialog TF_Qcjz_Add. Goods with business in the warehouse
// are drawn green and can no longer be changed.
#include "platform/forms.h"

#include <optional>

#include "inventory/engine/namespace.h"

class DataGrid;
namespace masterdata { class GoodsClassPane; }
class QComboBox;
class QLabel;
class QTabWidget;

namespace inventory {

// What the dialog shows and starts with.
struct OpeningEntryRequest {
    enum class Mode { New, Change } mode = Mode::New;
    QString goods, goodsName, unit, warehouseName;
    Money qty;  // Change: the entry's quantity (New keeps the last one typed)
    Money cost; // New: the goods' preset purchase price; Change: the entry's cost
};

struct OpeningEntryValues {
    Money qty;
    Money cost;
};

class TF_Qcjz_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Qcjz_Add(QWidget* parent = nullptr);
    // Shows the dialog; the values confirmed, none when cancelled.
    std::optional<OpeningEntryValues> run(const OpeningEntryRequest& r);
    void load(const OpeningEntryRequest& r);

    QLabel *gsn, *gname, *dwname, *ckname;
    CurrencyEdit* tsl;
    CurrencyEdit* tcbj;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    std::optional<OpeningEntryValues> result_;
};

class TF_Qcjz : public TForm {
    Q_OBJECT
public:
    explicit TF_Qcjz(QWidget* parent = nullptr);

    QComboBox* comCkxx;
    QLineEdit* tKey;
    QTabWidget* cxPage;
    DataGrid* cxGrid1View;       // "商品信息清单"
    GoodsClassPane* classPane;   // tree and list of classes
    DataGrid* cxGrid2View;       // goods of the chosen class
    QLineEdit* tkey2;
    QPushButton* btnSearch;
    DataGrid* cxGridView;        // the warehouse's stock goods
    QPushButton *btnAdd, *btnModi, *btnExit;

    QString warehouseCode() const;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnSearchClick();
    void btnRDispClick();
    void btnRAllClick();
    // Reloads the goods without an entry of the active tab.
    void loadGoods();
    void loadStock();

protected:
    void FormActivate() override;

private:
    DataGrid* goodsGrid() const;
    void showStockMenu(const QPoint& pos);
    bool activating_ = false;
};

extern QPointer<TF_Qcjz_Add> F_Qcjz_Add;
extern QPointer<TF_Qcjz> F_Qcjz;

} // namespace inventory
