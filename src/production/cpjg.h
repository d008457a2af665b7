#pragma once
// The processing window "产品加工": the order being entered (receiving
// warehouse, date, producing department, handler, note, the products with
// the materials their formulas call for), saved posted at once or waiting
// for audit; its second tab lists the waiting orders ("待审核生产单") for
// correction, printing and audit.
//
// The order on screen holds its number as a reservation of this copy of the
// program: its product and material lines are read, changed and deleted under
// that number only; a new order, a closed window or a date change gives the
// number up.
#include "core/money.h"
#include "platform/docentry.h"
#include "platform/forms.h"

#include <memory>

#include "production/engine/namespace.h"

class DataGrid;
class PendingTab;
class QDateEdit;
class QTabWidget;
class Query;
class Report;

namespace production {

struct ProcessingOrder;

class TF_Cpjg : public TForm {
    Q_OBJECT
public:
    explicit TF_Cpjg(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QWidget* cxTab1;
    QWidget* cxTab2;
    // Tab "产品生产单".
    QLabel* gldjh;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comDept;
    QComboBox* comUser;
    QLineEdit* tnote;
    DataGrid* cxGridView; // Q_Scjgdlb
    QPushButton* btnAdd;  // "加工产品添加(F2)"
    QPushButton* btnPl;   // "新配料单添加(F9)"
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Tab "待审核生产单".
    QLineEdit* tchkKey;
    QPushButton* btnSearch2;
    DataGrid* cxGrid2View; // Q_Scjgdwsh
    DataGrid* cxGrid3View; // Q_Scjgdwshlb
    QPushButton *btnView, *btnDelDj, *btnExit2, *btnPrint2, *btnCheck, *btnExport2;
    QPushButton *btnAddSh, *btnModiSh, *btnDelSh;

    Query* Q_Scjgdlb;
    Query* Q_Scjgdwsh;
    Query* Q_Scjgdwshlb;

    QString docNo() const;
    int lineCount() const;
    // The order as the window shows it.
    ProcessingOrder orderValues() const;

    // Tab 1.
    void prepareDocument();
    // "保存(F5)": the checks, the save mode, the save; true when the order
    // was saved (posted or waiting) and the window holds a new one.
    bool btnOKClick();
    bool saveCheckedValue();
    bool saveNoCheckedValue();
    void btnAddClick();
    void btnPlClick();
    void btnModiClick();
    void btnDelClick();
    void printDj(int copies = 1);
    void previewDj();
    // Tab 2.
    void btnSearch2Click();
    void btnCheckClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    QWidget* buildTab2();
    void loadReport(Report& r) const;
    std::unique_ptr<DocEntry> doc_;
    PendingTab* pendingTab_ = nullptr;
};

extern QPointer<TF_Cpjg> F_Cpjg;

} // namespace production
