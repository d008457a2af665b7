#pragma once
// The stocktake entry dialog "录入盘点商品": counts goods of one warehouse on
// one date into a stocktake document, one line per goods. The warehouse and
// the date are fixed from the first line on; goods already counted are drawn
// red, and picking one again offers to change its count.
#include "inventory/engine/kcpd_add_rules.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QTabWidget;
class QTreeWidget;
class QGroupBox;

namespace inventory {

struct StocktakeEntryRequest {
    enum class Mode { Add, Modify };
    Mode mode = Mode::Add;
    // Modify: the open document as the list shows it.
    QString docNo;
    QString date;
    QString warehouseName;
    QString operatorName;
    QString note;
};

void EditStocktake(const StocktakeEntryRequest& request, QWidget* parent = nullptr);

class TF_Kcpd_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget* parent = nullptr);

    QComboBox* comCk;
    QDateEdit* datePd;
    QLineEdit* tnote;
    QLabel* gldjh;
    QLabel* aname;
    QLineEdit* tkey;
    QTabWidget* cxPage;
    DataGrid* cxGridGoods;  // "商品清单"
    QTreeWidget* DBTreeView;
    DataGrid* cxGridGoods1; // goods of the selected class
    DataGrid* cxGridPd;     // "已盘商品"
    QPushButton* btnOK;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnSave; // "确定(F5)": keeps what was counted and closes
    QPushButton* btnExit; // "取消(Esc)": asks, then may put the document back
    QGroupBox* RzPanel_Input;
    QLabel* lgsn;
    QLabel* lgname;
    QLabel* lkcsl;
    CurrencyEdit* tpdsl;
    QPushButton* btnOk2;
    QPushButton* btnExit2;

    void btnOKClick();
    void btnModiClick();
    void btnDelClick();
    void btnOk2Click();
    void openGoods();
    void openLines();

    StocktakeEntryRequest request;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    DataGrid* activeGrid() const;
    void showPanel(bool modify);
    void lockHeader();
    bool activating_ = false;
    bool panelModify_ = false;
    bool reserved_ = false;
    bool keep_ = false;                // closing keeps the counts without asking
    StocktakeEntrySnapshot before_;    // the document as the dialog found it
    QString selectedClassSn_;
};

extern QPointer<TF_Kcpd_Add> F_Kcpd_Add;

} // namespace inventory
