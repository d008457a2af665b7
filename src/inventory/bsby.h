#pragma once
// The loss and overflow window "商品报损/报溢": a loss writes goods off a
// warehouse ("商品报损", numbers "BS"), an overflow books goods found beyond
// the book stock ("商品报溢", numbers "BY"). The kind combo chooses the kind
// while the document has no lines; the lines are picked through the goods
// picker at the goods' preset purchase price and posted after the
// confirmation. The query tab "报损/报溢查询" lists the posted documents.
#include "inventory/engine/bsby_posting.h"
#include "platform/docentry.h"
#include "platform/forms.h"

#include <memory>

#include "inventory/engine/namespace.h"

class Report;

class DataGrid;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QTabWidget;

class DocQueryTab;

namespace inventory {

struct LossOverflowRequest {
    bool queryTab = false; // the business analysis opens the window on its query tab
};

void OpenLossOverflow(QWidget* parent, const LossOverflowRequest& request);

class TF_Bsby : public TForm {
    Q_OBJECT
public:
    explicit TF_Bsby(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QLabel* LabelTitle;
    QComboBox* comDjlx;
    QComboBox* comCk;
    QLabel* LabelRq;
    QDateEdit* dateCg;
    QLabel* gldjh;
    QComboBox* comUser;
    QLineEdit* tnote;
    QPushButton* btnAddOld;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    DataGrid* cxGrid;
    DocQueryTab* queryTab; // "报损/报溢查询"
    QComboBox* comType;    // the query tab's kind

    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    // Checks, confirmation, the final question and the posting; true when posted.
    bool btnOKClick();
    void printDocument();
    void previewDocument();

    LossKind kind() const;
    QString docNo() const;
    int lineCount() const;

    // Shows the window modally, on the tab the request names.
    void run(const LossOverflowRequest& request);

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

public:
    void openLines();

private:
    LossOverflowRequest request_;
    QWidget* buildEntryTab();
    void buildLines(QWidget* tab);
    QHBoxLayout* buildButtons(QWidget* tab);
    void prepare();
    void kindChanged();
    void setButtons();
    void loadReport(::Report& r);
    std::unique_ptr<DocEntry> doc_;
    // The query tab.
    void buildQueryTab();
    void enterQueryTab();
    void setQueryCaptions();
    void showDocument(const QString& docNo);
    LossKind queryKind() const;
    QString filterWarehouse_, filterHandler_;
    bool filterStocktake_ = false;
    bool entering_ = false;
};

extern QPointer<TF_Bsby> F_Bsby;

} // namespace inventory
