#pragma once
// TF_Kcdb ("库存调拨"): the stock transfer window. Its entry tab takes a
// transfer's lines under a reserved "DB" number and posts it; the list of
// posted transfers is a tab of its own that comes with the transfer queries.
#include "inventory/engine/kcdb_posting.h"
#include "inventory/kcdb_add.h"
#include "inventory/kcdb_sele.h"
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

// What a window entering transfers calls its parts (the stock transfer's
// texts by default; the material pick and return has its own).
struct TransferWindowTexts {
    QString instance = QStringLiteral("F_Kcdb"), caption = QStringLiteral("库存调拨");
    QString entryTab = QStringLiteral("库存调拨单"), queryTab = QStringLiteral("库存调拨查询");
    QString out = QStringLiteral("调出仓库"), in = QStringLiteral("调入仓库"); // fields and list columns
    QString note = QStringLiteral("备         注：");
    QString number = QStringLiteral("调拨单号"), date = QStringLiteral("调拨日期"), qty = QStringLiteral("调拨数量");
    QString form = QStringLiteral("kcdbd.fr3"); // the printed document
    bool importOffered = false;                 // "导入、导出" shown
    bool summaryMaker = false;                  // the goods summary shows the manufacturer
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
    TF_Kcdb(const TransferWindowTexts& texts, QWidget* parent);
    // The goods picker, the line dialog and the posting of the window's documents.
    virtual std::optional<PickedLines> pickLines(const TransferPickRequest& r);
    virtual std::optional<Money> editLine(const TransferLineRequest& r);
    virtual Outcome<int> post(const StockTransfer& t);
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    TransferWindowTexts texts_;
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
