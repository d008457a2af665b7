#pragma once
// The salesperson view "业务员管理": one staff member at a time with every
// purchase, purchase return, supplier payment, sale, customer return and
// customer receipt he handled, four all-time totals, the lines of the
// document in focus, his note and his diary ("业务员日志"). It opens the staff
// master and the salesperson purchase and sales statistics on the person.
//
// The view keeps the code of the person it shows itself: the note and the
// diary always go to him, whatever other windows do meanwhile.
#include "daily/engine/ywygl_rules.h"
#include "platform/forms.h"
#include "statistics/salespersonstats.h"

#include <functional>
#include <optional>

#include "daily/engine/namespace.h"

class DataGrid;
class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace daily {

class TF_Ywygl : public TForm {
    Q_OBJECT
public:
    explicit TF_Ywygl(QWidget* parent = nullptr);

    QLineEdit* tkey;
    QPushButton* btnSearch;
    QPushButton* btnYwygl;
    QPushButton* btnYwyyj;
    QPushButton* btnExit;
    QMenu* PopupMenu_Yj;
    QAction* btnYCg;
    QAction* btnYXs;
    QLabel* u_name;
    QLabel* u_duty;
    QLabel* u_tele;
    QLabel* u_address;
    QLabel* cgje;
    QLabel* wfyf;
    QLabel* xsje;
    QLabel* khyf;
    QTabWidget* cxPage;
    DataGrid* cxGrid11View;
    DataGrid* cxGrid12View;
    QPlainTextEdit* tnote;
    QPushButton* btnSave;
    DataGrid* cxGrid21View;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QFrame* RzPanel_Ywy;
    DataGrid* cxGridYwyView;
    QPushButton* btnGhs1OK;
    QPushButton* btnGhs1Exit;
    QMenu* barPopupMenu;
    QAction* btnChaKan;

    // What "采购业绩" and "销售业绩" open (the salesperson statistics; a test
    // puts its own recorder here).
    std::function<void(QWidget*, const statistics::SalespersonStatsRequest&)> openPurchaseStats =
        statistics::OpenSalespersonPurchaseStats;
    std::function<void(QWidget*, const statistics::SalespersonStatsRequest&)> openSalesStats =
        statistics::OpenSalespersonSalesStats;

    // The code of the staff member shown; empty when the books have none.
    QString staffCode() const { return staffSn_; }

    // The staff lookup filtered by the typed text (name, short code, code).
    void tkeyKeyUp();
    // The focused staff member of the lookup becomes the one shown.
    void selectStaff();
    void showLines();
    void previewDocument();
    void btnSaveClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnYwyglClick();
    void btnYCgClick();
    void btnYXsClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildDocumentsTab();
    QWidget* buildDiaryTab();
    void fillDocuments();
    void enterDiaryTab();
    void reopenDiary();
    QString staffSn_;
};

extern QPointer<TF_Ywygl> F_Ywygl;

// What a diary dialog is opened for: an entry of the staff member to add
// (no id) or the entry to change.
struct DiaryRequest {
    QString staffSn;
    qint64 id = 0;
    DiaryEntry current; // the modify dialog's starting values
};

// The dialogs "业务员日志": date "日志日期：", text "日志内容", "确定(F5)" saves
// through the diary rules (a refusal keeps the dialog open), "退出(Esc)".
class TF_Ywyrz_Edit : public TForm {
    Q_OBJECT
public:
    QDateEdit* tdate;
    QPlainTextEdit* tnote;
    QPushButton* btnOk;
    QPushButton* btnExit;

    // Shows the dialog modally; true when the entry was saved.
    bool run(const DiaryRequest& request);
    void btnOkClick();

protected:
    TF_Ywyrz_Edit(const QString& instanceName, QWidget* parent);
    void FormActivate() override;

private:
    DiaryRequest request_;
    bool saved_ = false;
};

class TF_Ywyrz_Add : public TF_Ywyrz_Edit {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Add(QWidget* parent = nullptr);
};

class TF_Ywyrz_Modi : public TF_Ywyrz_Edit {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Ywyrz_Add> F_Ywyrz_Add;
extern QPointer<TF_Ywyrz_Modi> F_Ywyrz_Modi;

} // namespace daily
