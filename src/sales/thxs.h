#pragma once
// The transfer sale window "调货销售": goods bought from suppliers and handed
// on to one customer at once. The entry tab "商品调货销售" builds the sale
// (customer from the list, warehouse, date, lines with supplier and transfer
// price, handler, amount received, account, note) and posts it
// (sales/thxs_posting.h); the query tab "调货销售查询" lists posted transfer
// sales in three views, reprints and exports them and deletes one with the
// receipts generated for it (sales/thxs_query.h).
//
// The sale on screen holds its "XS" number as a reservation of this copy of
// the program, as the sales window does.
#include "core/document.h"
#include "core/money.h"
#include "masterdata/partnerdocwindow.h"
#include "sales/engine/thxs_posting.h"
#include "sales/thxs_query.h"

#include <functional>
#include <memory>
#include <optional>

#include "sales/engine/namespace.h"

class AccountPanel;
class BarcodePanel;
class DataGrid;
class DocQueryTab;
namespace masterdata { class PartnerAccountPanel; }
namespace masterdata { class PartnerPanel; }
class QDateEdit;
class QHBoxLayout;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class Query;
class Report;

namespace sales {

enum class TransferPrintout;

// The texts of the difference dialog for D = receivable − received: the
// discount (or deposit) option, the debt (or gain) option, whether the due
// date is shown, and the line above the options.
struct TransferDifferenceTexts {
    QString first;
    QString second;
    bool dueDate = true;
    QString lead;
};
TransferDifferenceTexts DifferenceTextsFor(Money d);

// The settlement the operator chose in the difference dialog; nothing when the
// dialog was cancelled (the sale then posts as entered).
struct TransferDifferenceAnswer {
    TransferDifference choice = TransferDifference::None;
    QString debtDate;
};
using TransferDifferenceDialog = std::function<std::optional<TransferDifferenceAnswer>(QWidget*, Money)>;
// The difference dialog the window shows: the sales window's difference
// dialog with this window's captions unless replaced (tests answer it here).
// Without one the sale posts as entered.
void SetTransferDifferenceDialog(TransferDifferenceDialog dialog);
// The sales window's difference dialog shown with the captions for D.
std::optional<TransferDifferenceAnswer> AskTransferDifference(Money d);

class TF_Thxs : public TPartnerDocWindow {
    Q_OBJECT
public:
    explicit TF_Thxs(QWidget* parent = nullptr);

    QLabel* gldjh;
    // The pages, the common header fields and buttons are the base's.
    QLineEdit*& tkh = partnerField;
    DataGrid* cxGrid; // Q_Thxs
    PartnerPanel*& RzPanelKh = partnerPanel;
    QLabel*& lysje = dueLabel;
    CurrencyEdit*& tssje = paidEdit;
    // The customer's account panel ("客户账目", hidden for the default
    // customer) with its "详细信息" menu, the print menu.
    PartnerAccountPanel*& RzPanel_Kh1 = partnerAccounts;
    QLabel* urlYsje;
    QLabel* urlSsje;
    QLabel* urlWsje;
    QPushButton* btnDetail;
    QMenu*& PopupDetail = detailMenu;
    QMenu* PopupMenu_Prin;
    // Query tab.
    DocQueryTab* queryTab;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnMenu;
    QLineEdit* tchkKey;
    QPushButton* btnSearch;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QRadioButton* rDjb;
    QPushButton* btnView;
    QPushButton* btnDelete;
    QPushButton* btnExit;
    QPushButton* btnExport;
    QStackedWidget* queryPanels;
    DataGrid* cxGridDhxsd;     // Q_Dhxsd
    QLabel* lDhxsd;            // number and customer of the current document
    DataGrid* cxGridDhxssp;    // Q_Dhxssp
    DataGrid* cxGridDhxsHZ;    // Q_DhxsHZ
    QLabel* lDhxsGoods;        // name of the current goods
    DataGrid* cxGridDhxsGoods; // Q_DhxsGoods
    DataGrid* cxGridDhxsMxb;   // Q_DhxsMxb

    Query* Q_Thxs;
    Query* Q_Dhxsd;
    Query* Q_Dhxssp;
    Query* Q_DhxsHZ;
    Query* Q_DhxsGoods;
    Query* Q_DhxsMxb;

    TransferSale saleValues() const;
    void prepareDocument();
    void updateBottomJe();
    // The checks, the difference dialog, the question and the posting; true
    // when the sale was posted (the window then holds a new sale).
    bool btnOKClick();
    // The goods picker; the lines it moves onto the sale are shown.
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    // A barcode entered: the line dialog on its goods.
    void scanBarcode();
    void takeCustomer(const QString& code, const QString& name) { takePartner(code, name); }
    // Printing the sale on screen (nothing without lines): the template with
    // the window's values; one printer dialog, then `copies` copies of the
    // sales printout (nothing for copies < 1); the preview of a printout.
    void loadReport(Report& r, TransferPrintout kind);
    void printSale(int copies);
    void previewReport(TransferPrintout kind);
    // The right-button menu of the lines, its items enabled for the sale as it stands.
    void fillLinesMenu(QMenu* m);
    // The query tab: the document view, the period from the first day of the
    // previous month to today, and the search.
    void prepareQueryTab();
    TransferSaleQuery queryValues() const;
    // Runs the chosen view's statement and loads the lower list for its row.
    void search();
    // Loads the lower list of the summary for its focused goods.
    void loadGoodsLines();
    // The list whose current row the commands take: the documents, the
    // summary's goods lines or the movement rows; null when it has no row.
    Query* chosenRow() const;
    // The main list of the view, the one "导出" writes.
    DataGrid* viewGrid() const;
    // What a reprint of the chosen row's transfer sale shows; the reprint
    // previews it.
    std::optional<TransferReprintData> reprintOfChosenRow(TransferReprint kind) const;
    void reprint(TransferReprint kind);
    void exportClick();
    void deleteClick();
    void closeQueryLists();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildEntryTab();
    QHBoxLayout* buildHeader(QWidget* tab);
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    QWidget* buildQueryTab();
    void buildQueryColumns();
};

extern QPointer<TF_Thxs> F_Thxs;

} // namespace sales
