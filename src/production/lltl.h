#pragma once
// TF_Lltl ("领料退料"): material pick and return. Goods move from one
// warehouse into another, typically materials from a store into production
// and back; the document is a stock transfer ("DB") whose note begins with
// the pair of warehouses. Its second tab lists every stock transfer, these
// documents among them, as documents, a goods summary or their lines.
#include "platform/docentry.h"
#include "platform/forms.h"

#include <memory>

#include "production/engine/namespace.h"

class DataGrid;
class DocQueryTab;
class QComboBox;
class QDateEdit;
class QTabWidget;
class Report;

namespace production {

class TF_Lltl : public TForm {
    Q_OBJECT
public:
    explicit TF_Lltl(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QLabel* gldjh;
    QComboBox *comCk, *comCk2, *comUser;
    QDateEdit* dateCg;
    QPushButton* btnUser;
    QLineEdit* tnote;
    QPushButton *btnAddOld, *btnInOut, *btnModi, *btnDel, *btnPrin, *btnOK, *btnCancel;
    DataGrid* cxGrid;
    DocQueryTab* queryTab; // "领料退料情况"

    QString docNo() const { return doc_->no(); }
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    // Checks, asks and posts; true when the document was posted.
    bool btnOKClick();
    void printDocument(bool preview);
    void importLines();
    // Reopens the lines and shows the line buttons as the lines are.
    void reloadLines();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildEntryTab();
    void buildQueryTab();
    void prepare();
    void loadForm(Report& r, const QString& no, const QString& date, const QString& handler, const QString& out,
                  const QString& in) const;
    void showTransfer(const QString& no);
    std::unique_ptr<DocEntry> doc_;
    QString filterOut_, filterIn_, filterHandler_; // the advanced filter, empty: all
};
extern QPointer<TF_Lltl> F_Lltl;

} // namespace production
