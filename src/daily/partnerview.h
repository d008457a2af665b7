#pragma once
// The comprehensive view of one partner, which the supplier view
// TF_GhsZhgl ("供货商管理") and the customer view TF_Khzhgl ("客户管理")
// compose: the pick panel driven by the search field, the partner's contact
// data and balance, its documents with their goods lines and previews, the
// note and the contact log, the contracts with their files, and the
// partner's register and accounts windows.
//
// The view keeps the code of the partner it shows itself: the note, new
// contacts and contracts go to that partner whatever the windows it opens
// pick meanwhile. The contact dialogs (TF_Ghslx_Add / TF_Ghslx_Modi,
// TF_Khlx_Add / TF_Khlx_Modi) are one ContactDialog over the side.
#include "daily/engine/contractstore.h"
#include "daily/engine/partnerview_query.h"
#include "daily/engine/partnerview_rules.h"
#include "platform/forms.h"

#include <QString>
#include <optional>

#include "daily/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTabWidget;
class Query;

namespace daily {

// The balance labels as the view writes them, in the one written form of
// amounts: what is owed, what was paid, and the rest under its caption; an
// empty caption leaves the caption as it was (no rows listed).
struct BalanceTexts {
    QString payable, paid, rest, caption;
};
BalanceTexts ViewBalanceTexts(PartnerSide side, const ViewTotals& t);

// The contact dialog: "确定(F5)" saves through the rules and closes, a
// refusal is shown and the dialog stays; "退出(Esc)" closes.
class ContactDialog : public TForm {
    Q_OBJECT
public:
    ContactDialog(PartnerSide side, bool modify, const QString& instanceName, QWidget* parent);

    // A new contact of the partner, or a change of the row; true when saved.
    bool addFor(const QString& partnerCode);
    bool modify(const QString& partnerCode, qint64 id, const QString& date, const QString& note,
                const QString& handlerName);

    QComboBox* comUser;
    QDateEdit* tdate;
    QPlainTextEdit* tnote;
    QPushButton* btnOk;
    QPushButton* btnExit;

    void btnOkClick();

protected:
    void FormActivate() override;

private:
    PartnerSide side_;
    bool modify_;
    QString partnerCode_;
    qint64 id_ = 0;
    QString date_, note_, handlerName_;
    bool saved_ = false;
};

// The names and words of one side's view.
struct PartnerViewNames {
    PartnerSide side;
    QString instance, caption;
    QString searchCaption;             // "输入供货商名称或编号："
    QString registerButton, registerCaption; // btnGhsgl "供货商管理"
    QString accountsButton, accountsCaption; // btnGhszw "供货商账务"
    QString accounts2Button;           // btnGhszw2
    QString infoTitle;                 // "供货商信息"
    QString nameCaption, addressCaption;
    QString payableName, payableCaption, paidName, paidCaption, restName;
    QString restCaption;               // the caption at activation
    QString tab1Caption, documentsGroup;
    QString panelName, panelGrid, panelOk, panelExit;
    QString gridNameCaption;           // "供货商名称"
};

class PartnerView : public TForm {
    Q_OBJECT
public:
    PartnerView(const PartnerViewNames& names, QWidget* parent);

    PartnerSide side() const { return names_.side; }
    // The partner shown: its code, empty while none is.
    QString shownCode() const { return shownCode_; }
    QString shownName() const { return shownName_; }

    QLineEdit* tkey;
    QPushButton* btnSearch;
    QPushButton* btnRegister; // btnGhsgl / btnKhgl
    QPushButton* btnAccounts; // btnGhszw / btnKhzw
    QPushButton* btnAccounts2; // btnGhszw2 / btnKhzw2
    QPushButton* btnExit;
    QGroupBox* RzGroupBox_Info;
    QLabel* lName;
    QLabel* lContact;
    QLabel* lPhone;
    QLabel* lAddress;
    QLabel* lPayable;
    QLabel* lPaid;
    QLabel* chae;
    QLabel* lRest;
    QFrame* pickPanel;
    DataGrid* pickGrid;
    QPushButton* btnPickOk;
    QPushButton* btnPickExit;
    QTabWidget* cxPage;
    DataGrid* cxGrid11View;
    DataGrid* cxGrid12View;
    QPlainTextEdit* tnote;
    QPushButton* btnSave;
    DataGrid* cxGrid21View;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QLabel* title;
    QLabel* title2;
    QLabel* htsm;
    QLabel* jbr;
    QPushButton* btnLink;
    QListWidget* listView_Ht;
    QMenu* barPopupMenu;
    QMenu* barPopupMenu1;
    QMenu* PopupMenu_Tree;

    Query* partners() const { return partners_; }
    Query* documents() const { return documents_; }
    Query* lines() const { return lines_; }
    Query* contacts() const { return contacts_; }

    // The pick panel over the search text; taking its focused partner.
    void showPickPanel();
    void hidePickPanel();
    void pickPartner();
    // The documents and balance of the partner shown; the lines of the
    // clicked document; its preview.
    void searchDocuments();
    void showDocumentLines();
    void previewDocument();
    // The notes tab.
    void saveNote();
    void addContact();
    void modifyContact();
    void deleteContact();
    // The contracts tab.
    void setListView();
    void contractClicked(QListWidgetItem* item);
    void openContract(QListWidgetItem* item);
    void addContract();
    void modifyContract();
    void deleteContract();
    // The partner's register and accounts windows.
    void openRegister();
    void openAccounts();

protected:
    void FormActivate() override;
    void FormClose() override;
    // The side's register window, shown modally.
    virtual void execRegister() = 0;
    // The side's accounts window by the request of the shown partner's name.
    virtual void execAccounts() = 0;
    // The contact dialogs.
    virtual ContactDialog* addDialog() = 0;
    virtual ContactDialog* modifyDialog() = 0;

private:
    QWidget* buildDocumentsTab();
    QWidget* buildNotesTab();
    QWidget* buildContractsTab();
    void enterTab(int tab);
    void loadPartners();
    void setListStyle(int style);
    QString currentContract() const;
    ContractSide contractSide() const;

    PartnerViewNames names_;
    Query* partners_;
    Query* documents_;
    Query* lines_;
    Query* contacts_;
    QString shownCode_, shownName_;
};

} // namespace daily
