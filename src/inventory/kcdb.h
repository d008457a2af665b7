#pragma once
// TF_Kcdb ("库存调拨"): the stock transfer window. Its entry tab takes a
// transfer's lines under a reserved "DB" number and posts it; the list of
// posted transfers is a tab of its own that comes with the transfer queries.
#include "platform/docentry.h"
#include "platform/forms.h"

#include <memory>

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;

class DocQueryTab;

namespace inventory {

struct TransferWindowRequest {
    bool queryTab = false; // opened from the business analysis ("yyfx")
};

class TF_Kcdb : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcdb(QWidget* parent = nullptr);
    void open(const TransferWindowRequest& r);

    QTabWidget* cxPage;
    QLabel* gldjh;
    QComboBox *comCk, *comCk2, *comUser;
    QDateEdit* dateCg;
    QPushButton* btnUser;
    QLineEdit* tnote;
    QPushButton *btnAddOld, *btnModi, *btnDel, *btnPrin, *btnInOut, *btnOK, *btnCancel;
    DataGrid* cxGrid;
    DocQueryTab* queryTab; // "库存调拨查询"

    QString docNo() const { return doc_->no(); }
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    // Checks, asks and posts; true when the transfer was posted.
    bool btnOKClick();
    void printDocument(bool preview);
    void importLines();
    // Reopens the line list and shows the line buttons as the lines are.
    void reloadLines();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildEntryTab();
    void buildLines(QWidget* page);
    void prepare();
    bool queryTab_ = false;
    std::unique_ptr<DocEntry> doc_;
    QString filterOut_, filterIn_, filterHandler_; // the advanced filter, empty: all
    void buildQueryTab();
    void enterQueryTab();
    void showTransfer(const QString& docNo);
};
extern QPointer<TF_Kcdb> F_Kcdb;

} // namespace inventory
