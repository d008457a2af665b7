#pragma once
// The lending document "新增借货" (title "客户借货"): customer, warehouse,
// lending date, handler, note and the goods lent. The goods picker copies
// staged goods onto the document at once; saving completes the lines and
// takes the goods out of stock, then a fresh document stands ready.
//
// The document holds its "JH" number as a reservation of this copy of the
// program: its lines are read, changed and deleted under that number only; a
// date of another day moves them to a number of that day; closing without
// saving gives the number up with its lines.
#include "platform/forms.h"

#include <memory>

#include "daily/engine/namespace.h"

class DataGrid;
class DocEntry;
class QDateEdit;
class QMenu;
class QVBoxLayout;
class Report;
namespace masterdata {
class PartnerAccountPanel;
class PartnerPanel;
}

namespace daily {

struct LendingPrintout;

class TF_Khjhgl_Jh : public TForm {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh(QWidget* parent = nullptr);
    ~TF_Khjhgl_Jh() override;

    QLabel* gldjh;
    QLineEdit* tkh;
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comUser;
    QLineEdit* tnote;
    PartnerAccountPanel* RzPanel_Kh1;
    QMenu* PopupDetail;
    DataGrid* cxGridView;
    QPushButton* btnAddOld;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    PartnerPanel* RzPanelKh;

    QString docNo() const;
    int lineCount() const;
    QString customerCode() const { return customerCode_; }

    // A fresh document under a new number of today (the one on screen given up).
    void prepareDocument();
    void takeCustomer(const QString& code, const QString& name);
    // Reads the lines again and sets the buttons by them.
    void openLines();
    // The checks, the question and the save; true when the document was saved.
    bool btnOKClick();
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void printDj();
    void previewDj();
    LendingPrintout printout() const;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void buildHeader(QVBoxLayout* layout);
    void buildLines();
    void setButtons();
    void loadReport(Report& r) const;
    std::unique_ptr<DocEntry> doc_;
    QString customerCode_;
};

extern QPointer<TF_Khjhgl_Jh> F_Khjhgl_Jh;

// Shows the lending document modally.
void ShowLendingDocument();

} // namespace daily
