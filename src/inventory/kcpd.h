#pragma once
// The stocktake window "库存盘点": the open stocktake documents with their
// lines, kept through the entry dialog and the quantity panel, the filter
// "高级查询", the history of posted counts, the prints, and the posting
// wizard and stock sync.
#include "inventory/engine/kcpd_posting.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QTabWidget;

namespace inventory {

class TF_Kcpd : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcpd(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    // "盘点列表".
    DataGrid* cxGrid1; // open documents
    DataGrid* cxGrid2; // lines of the focused document
    QLabel* pddjh;
    QPushButton* btnChakan;
    QPushButton* btnPandian;
    QPushButton* btnTb;
    QPushButton* btnExit;
    QPushButton* btnChaxun;
    QPushButton* btnAddPdd;
    QPushButton* btnModiPdd;
    QPushButton* btnDelePdd;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QGroupBox* RzPanel_Input;
    QLabel* lgsn;
    QLabel* lgname;
    QLabel* lkcsl;
    CurrencyEdit* tpdsl;
    QPushButton* btnOk2;
    QPushButton* btnExit2;
    // "历史盘点查询".
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comUser;
    QPushButton* btnSearch1;
    DataGrid* cxGrid3;

    void openDocuments(const StocktakeFilter& f);
    void openLines();
    void btnAddPddClick();
    void btnModiPddClick();
    void btnDelePddClick();
    void btnAddClick();
    void btnModiClick();
    void btnOk2Click();
    void btnDeleClick();
    void btnChaxunClick();
    void btnPandianClick();
    void btnSearch1Click();
    void previewOpenDocument();
    void previewHistoryDocument();
    void printHistory();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void reload();
    void previewDocument(const QString& docNo, const QString& date, const QString& op, const QString& warehouse,
                         const QString& note, bool history);
    bool loading_ = false;
};

extern QPointer<TF_Kcpd> F_Kcpd;

} // namespace inventory
