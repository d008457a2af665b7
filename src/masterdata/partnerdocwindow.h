#pragma once
// The window of a document entered for one partner: the purchase receipt
// (a supplier), the sale and the transfer sale (a customer), and the two
// returns (TReturnWindow: goods going back to a supplier or coming back from
// a customer). What such a window has on its entry tab, built once here over
// a small set of settings of its side:
//
// - the header: the partner field with its "…" button and the partner list
//   that takes the lines' place while it is shown, the warehouse, the date
//   (a date of another day renumbers the document), the handler with its
//   picker button (where the side has one), the settlement mode (where the
//   side has one), the due with its "￥", the amount paid or received with
//   the account panel shown while it is entered, the original number (where
//   the side has one, shown by the parameter), the note with its remarks
//   button (where the side has one), and the partner's account panel with
//   its "详细信息" menu (the window fills the menu);
// - the barcode panel under the lines (where the window makes one);
// - the steps every such window takes: a new document's fields, the lists
//   filled, the due shown after a change of the lines, the values a save
//   reads, the names a printed form shows, a line deleted after the question.
//
// The window keeps its own names for what the sides name differently (the
// partner field "tghs" / "tkh", the due "yfje" / "lysje" …) as references to
// the members here, its lines grid, footer, rules and postings.
//
//     class TF_Spxs : public TPartnerDocWindow {
//         QLineEdit*& tkh = partnerField;
//     };
//     TF_Spxs::TF_Spxs(QWidget* parent) : TPartnerDocWindow("F_Spxs", "商品销售", SaleKind(), SaleSide(), parent) …
//     // entry tab: layout->addLayout(buildPartnerHeader(tab)); detailMenu->addAction(…);
//     //            makeBarcodePanel(tab); grid = doc_->makeGrid(…); placePartnerPanel(layout, grid);
//     // prepareDocument: resetHeader(); doc_->startNew(); fillHeaderCombos(); … showDue(lines, goods, due);
#include "core/document.h"
#include "core/money.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "platform/docentry.h"
#include "platform/forms.h"

#include <functional>
#include <memory>

#include "masterdata/engine/namespace.h"

class AccountPanel;
class BarcodePanel;
class DataGrid;
class QAction;
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QTabWidget;
class QVBoxLayout;

namespace masterdata {

// What differs between the sides' document windows.
struct PartnerDocSide {
    PartnerPanelOptions panel;  // the partner list: its side, recent partners, the add button
    bool takeAdded = false;     // a partner added in the list becomes the document's
    // The partner comes from the list only: the field is read-only (typing
    // in it otherwise searches the list).
    bool partnerFromListOnly = false;
    // The partner's account panel hides while the list is shown.
    bool accountsHideForList = false;
    StaffScope staff = StaffScope::Purchase;
    bool handlerPicker = true;  // the staff picker button beside the handler
    bool notePicker = true;     // the remarks button beside the note
    bool originalNo = true;     // the original number "原始单号"
    QString partnerName;        // the partner field ("tghs" / "tkh")
    QString partnerCaption;     // "供货商：" / "客户名称："
    QString warehouseCaption;   // "收货仓库：" / "出货仓库："
    QString dateCaption;        // "收货日期：" / "出货日期："
    QString settleKind;         // the settlement modes listed ("cg" / "xs"); empty: no such field
    QString dueName;            // "yfje" / "lysje"
    QString dueCaption;         // "应付金额：" / "应收金额："
    QString paidName;           // "tsfje" / "tssje"
    QString paidCaption;        // "实付金额：" / "实收金额："
    QString accountCaption;     // "同时选择付款账户：" / "同时选择收款账户："
    // The due and the amount paid stand on the handler's row (the returns);
    // otherwise on the row under it, beside the account panel.
    bool amountsBesideHandler = false;
    // The row under the handler's: the account panel's grid column (it spans
    // two), and a hint in grid column `restColumn` when given ("余款记入…").
    int accountColumn = 4;
    QString restHint;
    int restColumn = 1;
    PartnerAccountNames accountNames;
    QString detailMenuName;     // the "详细信息" menu's name (unnamed when empty)
};

// The values a save reads from the header.
struct PartnerDocValues {
    QString docNo;
    QString partnerCode; // the partner picked from the list
    QString warehouseCode;
    QString handlerCode;
    QString date; // "yyyy-MM-dd"
    Money paid;
    int settleIndex = 0; // the settlement mode's place in its list (0 without one)
    QString accountCode;
    QString note;
    QString originalNo;
};

// "按实付款结算" settles a document at what is paid and writes the rest of
// the due off as a discount; with nothing paid (an emptied field) that is the
// whole due. Before such a save the clerk is asked, the amount named; true
// when the save may go on (less is written off, or the clerk said yes). The
// captions are the window's own ("应付金额：", "实付金额：" …).
bool ConfirmWholeWriteOff(Money due, Money paid, bool settledByPaid, const QString& dueCaption,
                          const QString& paidCaption);

class TPartnerDocWindow : public TForm {
    Q_OBJECT
public:
    TPartnerDocWindow(const QString& instanceName, const QString& caption, const DocumentKind& kind,
                      PartnerDocSide side, QWidget* parent);
    ~TPartnerDocWindow() override;

    // The pages, the entry tab first, and the entry tab's buttons, made by the window.
    QTabWidget* cxPage = nullptr;
    QPushButton* btnAddOld = nullptr; // the goods picker (F2)
    QPushButton* btnModi = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnPrin = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // The header.
    QLineEdit* partnerField = nullptr;
    QPushButton* btnSeleGhs = nullptr;
    QComboBox* comCk = nullptr;
    QDateEdit* dateCg = nullptr;
    QComboBox* comUser = nullptr;
    QPushButton* btnUser = nullptr; // null where the side has no staff picker
    QComboBox* comJsfs = nullptr; // null where the side has no settlement mode
    QLabel* lFlag = nullptr;
    QLabel* dueLabel = nullptr;
    CurrencyEdit* paidEdit = nullptr;
    AccountPanel* RzPanel_Yhzh = nullptr;
    QComboBox* comYhzh = nullptr;
    QLabel* lsn2 = nullptr; // these two null where the side has no original number
    QLineEdit* tsn2 = nullptr;
    QLineEdit* tnote = nullptr;
    QPushButton* btnDjbz = nullptr; // null where the side has no remarks button
    QMenu* detailMenu = nullptr;
    PartnerAccountPanel* partnerAccounts = nullptr;
    PartnerPanel* partnerPanel = nullptr;
    // Under the lines (null where the window makes no barcode panel).
    BarcodePanel* RzPanel_Tm = nullptr;
    QLineEdit* tSptm = nullptr;
    QAction* actOpenAfterScan = nullptr;

    QString docNo() const;
    int lineCount() const;
    void openLines();
    // Enter in the barcode field.
    void tSptmEnter();
    // A document of another day gets that day's number and its lines follow
    // it; a failure is shown and the document keeps its number and lines.
    void dateCgChange();

    // The partner last picked from the list (the default partner at first).
    QString partnerCode() const { return partner_.code; }
    // The partner field still shows the partner picked (nothing typed over it).
    bool partnerPicked() const;
    // The partner of the document: the field shows its name, the account
    // panel its totals (hidden for the default partner).
    void takePartner(const QString& code, const QString& name);
    // The partner of the document as above, the account panel left as it is.
    void setPartner(const PickedPartner& partner);
    PartnerDocValues headerValues() const;
    // The names as the header shows them, for the printed forms.
    DocumentNames shownNames() const;

protected:
    // The header's fields beside the partner's account panel; the partner
    // list is made too (placed by placePartnerPanel).
    QHBoxLayout* buildPartnerHeader(QWidget* tab);
    void makeBarcodePanel(QWidget* tab);
    // After the lines' grid: the partner list takes its place while shown,
    // the account panel shows while the amount is entered, the handler's and
    // the remarks' buttons while their field has the focus.
    void placePartnerPanel(QVBoxLayout* layout, DataGrid* lines);
    // A new document's header: the default partner, today, no amounts, no
    // note, the panels hidden, the original number shown by the parameter.
    void resetHeader();
    // The handlers, warehouses (the default one chosen), accounts and
    // settlement modes; the warehouse is fixed while there are lines.
    void fillHeaderCombos();
    // After a change of the lines: the line buttons and the warehouse follow
    // the lines, the due (and its "￥") shows while there are goods, and the
    // amount paid follows the due.
    void showDue(bool lines, bool goods, Money due);
    // Before a save: the question of ConfirmWholeWriteOff for the document's
    // due and the amount paid, in the settlement mode chosen; true when the
    // save may go on (the amount field has the focus otherwise).
    bool confirmSettlement(Money due);
    // Deletes the current line after the question; nothing without one.
    void removeCurrentLine(const std::function<void(qint64 lineId)>& remove);

    std::unique_ptr<DocEntry> doc_;

private:
    PartnerDocSide side_;
    PickedPartner partner_;
};

} // namespace masterdata
