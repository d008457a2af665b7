#pragma once
// The base of the two return windows, the purchase return "采购退货" and the
// customer return "顾客退货": goods going back to a partner, picked or taken
// over from a posted document, posted at once on saving; the second tab
// lists the saved returns.
//
// A return is a document entered for one partner: its header (partner with
// its list panel, warehouse, date, handler, amount due, amount paid with its
// account panel, note, the partner's balance panel with its "详细信息" menu)
// is the partner document window's, laid out by the side's PartnerDocSide.
// This base adds what both returns show alike: the title row with the
// reserved number, the lines grid with its menu, the button bar and the
// query tab. A window gives its side's names and statements
// (ReturnWindowSide) and does what is its own: the lines' dialogs, taking a
// document over, the save and the form.
//
//     TF_Cgth::TF_Cgth(QWidget* parent) : TReturnWindow(PurchaseReturnSide(), parent)
//     {
//         build();          // calls the hooks below
//         jsn = doc_->numberLabel(); …
//     }
#include "core/dcomm.h"
#include "masterdata/partneraccounts.h"
#include "masterdata/partnerdocwindow.h"
#include "masterdata/partnerpanel.h"
#include "platform/docquerytab.h"
#include "platform/querycolumns.h"

#include <functional>
#include <memory>
#include <optional>

#include "masterdata/engine/namespace.h"
#include "masterdata/engine/partner_rules.h"

class AccountPanel;
class DataGrid;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QTabWidget;
class Query;
class Report;

namespace masterdata {

// What differs between the two return windows: names, captions, tables.
struct ReturnWindowSide {
    QString instanceName, caption; // the window
    const DocumentKind* kind = nullptr;
    QString entryTab;              // the first tab's caption
    QString title, numberName;     // the title row's caption and the number label
    QString partnerWord;           // "供货商" / "客户", in the lines' menu
    // The header: the partner, its fields, captions and places.
    PartnerDocSide header;
    // Lines.
    QString linesQuery;                  // the data module's query of the lines
    std::function<SqlText(const QString& no)> linesSql;
    QString priceField;                  // the lines' unit price
    bool withOrderNo = false;            // the lines' "订单号"
    // Buttons: the key of "整单退货" (none: 0); F2 on the query tab searches
    // instead of adding goods.
    int wholeReturnKey = 0;
    bool addKeySearchesOnQueryTab = false;
    // Query tab.
    DocQueryTab::Spec querySpec;
    DocumentListFields listFields;
    bool summaryWithMaker = false;
    JournalFields goodsJournal, detailJournal;
    QString documentsTitle, summaryTitle, detailTitle, detailNumberCaption;
    QString linesCountCaption;           // the lines list's count
    bool linesSpecFirst = false;         // specification and colour before the unit (else after the amount)
    // A saved return: its header table and the partner joined to it (alias
    // d), the partner's name as the statement gives it.
    QString headTable, partnerJoin, partnerName;

    PartnerSide partner() const { return header.panel.side; }

    // The names and texts of the purchase return (a supplier) or of the
    // customer return; the window adds its kind and lines statement.
    static ReturnWindowSide of(PartnerSide partner);
};

class TReturnWindow : public TPartnerDocWindow {
    Q_OBJECT
public:
    // The header, pages and the buttons the returns share are the base's.
    DataGrid* cxGridView;
    QLineEdit* tkey; // the partner panel's search box
    QPushButton* btnZdth;
    // Tab "退货查询": the query tab and its controls as these windows name them.
    DocQueryTab* queryTab;
    QLineEdit* tchkKey;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnSearch2;
    DataGrid* cxGrid2; // returns
    DataGrid* cxGrid3; // lines of the return
    DataGrid* cxGrid4; // goods summary
    DataGrid* cxGrid1; // journal rows of the goods
    DataGrid* cxGrid5; // journal detail

    // Starts a new, empty return (the one on screen given up).
    void prepareDocument();
    // After the lines changed: buttons, the amount due and paid again.
    void updateBottomJe();
    // Checks, the questions and the posting; true when the return was posted.
    virtual bool btnOKClick() = 0;
    virtual void btnAddOldClick() = 0;
    virtual void btnZdthClick() = 0;
    virtual void btnModiClick() = 0;
    virtual void btnDelClick() = 0;
    // The form of the return on screen.
    void printDj(int copies = 1);
    void previewDj();
    // Tab 2.
    void btnSearch2Click();
    void btnViewClick();
    // The list report of the view shown over its upper list, with the period.
    void printList();

protected:
    TReturnWindow(const ReturnWindowSide& side, QWidget* parent);

    // Builds the window; the subclass calls it from its constructor.
    void build();

    // --- hooks
    // The items of the partner's "详细信息" menu.
    virtual void fillDetailMenu(QMenu* menu) = 0;
    // "<partner>往来账务" opening the partner's accounts.
    virtual void addAccountsAction(QMenu* menu, const QString& text) = 0;
    // The query tab's statements and filter.
    virtual void setUpQueryTab(DocQueryTab* t) = 0;
    // The due of the lines on screen.
    virtual Money linesDue() const = 0;
    // The lines changed (before the due is shown again).
    virtual void linesChanged() {}
    // The return's form with its variables (the return on screen).
    virtual void loadForm(Report& r) = 0;
    // A saved return's form from its stored header `h`, with the names.
    virtual void loadStoredForm(Report& r, const Query& h, const DocumentNames& names) = 0;
    // Forgets the document taken over (the return given up).
    virtual void forgetTakenOver() = 0;
    // The whole document `no` taken over from the accounts window.
    virtual bool takeWholeDocument(const QString& no) = 0;

    // --- for the subclass
    const ReturnWindowSide& side() const { return side_; }
    // The header of a document taken over: partner, warehouse and handler
    // (by their names), note.
    void takeHeader(const PickedPartner& partner, const QString& warehouseName, const QString& handlerName,
                    const QString& note);
    // The partner's balance panel for the partner of the return.
    void showBalance();
    // After a partner window closed: the lines and the partner list again.
    void reloadAfterPartnerWindow();
    // The accounts request's parts: the partner typed and the whole return.
    QString accountsKeyword() const;
    std::function<bool(const QString&)> wholeReturnTaker();
    void setButtons();
    // FormActivate's end: the entry tab, the paid amount's decimals, the
    // query tab as the window opens.
    void showTabs();
    // Shows the window modally on its query tab, searching `keyword`.
    void runOnQuery(const QString& keyword);
    void showReturn(const QString& no);

    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    QWidget* buildTab2();
    Query* lines() const;
    ReturnWindowSide side_;
    std::optional<QString> queryKeyword_; // while runOnQuery shows the window
};

} // namespace masterdata
