#pragma once
// The tab of the documents saved to wait for audit ("待审核…单"), as the
// document windows hold it beside the document being entered: a search by
// partner (with the partner chooser) and by keyword, the waiting documents
// of the window's kind with the lines of the focused one, "查看单据", deletion,
// the printed list, "审核数据", export, and the changes of a waiting
// document's lines. The owner gives its kind, its partner table, its two
// queries, the names and texts as its window has them and what is particular
// to it (the document's preview, deletions, the line dialogs, the audit):
//
//   PendingTab::Spec spec{.kind = &SaleKind(), .partner = &CustomerTable(), …};
//   spec.deleteDocument = [](const QString& no) { return DeletePendingSale(no); };
//   auto* t = new PendingTab(this, spec);
//
// A kind whose documents name no partner (production) leaves `partner` null
// and gives its own columns, statements, audit request and list report; the
// partner search is then not shown.
//
// The audit dialog (pendingaudit.h) is opened by the owner's `audit`, with the
// request the tab reads from the focused row.
#include "core/dcomm.h"
#include "core/outcome.h"
#include "platform/pendingaudit.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class DataGrid;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class Report;
class TForm;
struct DocumentKind;
struct PartnerTable;

class PendingTab : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        const DocumentKind* kind = nullptr;   // its waiting documents are listed
        const PartnerTable* partner = nullptr; // the partners they name
        Query* documents = nullptr;           // the owner's query of the list
        Query* lines = nullptr;               // … and of the focused document's lines
        QString partnerQuery;                 // the name of the chooser's own list ("Q_Ghsxx")
        std::function<void(Query*)> openPartners{}; // fills the chooser's list
        std::function<void(DataGrid*)> partnerColumns{};

        // Names of the controls that differ between the windows.
        QString pickPartner, partnerPanel, allPartners, listPartners, partnerGrid, partnerOk, partnerExit,
            partnerLabel;
        // Texts.
        QString partnerCaption;      // "供货商名称："
        QString partnerShown;        // "供货商：" before the focused document's partner
        QString allCaption, listCaption; // "查询全部供货商", "查询当前列表中的供货商"
        QString allText, listText;   // what the two put in the partner box ("全部供货商", "当前供货商")
        QString partnerColumn;       // "供货商"
        QString dueColumn, paidColumn; // "应付金额", "实付金额"
        QString hint;                // the note beside the buttons
        QString listTitle;           // the printed list's title ("采购审核单据清单")
        QStringList linesMenu{QStringLiteral("增加商品(&X)"), QStringLiteral("修改商品(&Y)"),
                              QStringLiteral("删除商品(&Z)")};
        // The partner search stands before the keyword.
        bool partnerFirst = false;
        // The footers count beside their caption ("记录数：" | n) instead of after it.
        bool countBeside = false;
        // The lines show the discount and the order number.
        bool discountAndOrder = false;

        // What the owner does.
        std::function<void()> showDocument{}; // previews the focused document
        std::function<Outcome<>(const QString& docNo)> deleteDocument{};
        // Opens the audit dialog on the request; true when the document was posted.
        std::function<bool(const PendingAuditRequest&)> audit{};
        // Goods added to the focused document, the focused line changed (the
        // lines query stands on it), the line deleted.
        std::function<void(const QString& docNo)> addLines{};
        std::function<void()> changeLine{};
        std::function<Outcome<>(const QString& docNo, qint64 lineId)> deleteLine{};
        // Whether adding and changing lines can be offered (their windows are there).
        std::function<bool()> canAddLines{}, canChangeLines{};

        // A kind of its own tables (all of them set when `partner` is null):
        // the two grids' columns, the list for the keyword, the focused
        // document's lines, the audit's request of the focused row, the printed list.
        std::function<void(DataGrid* documents, DataGrid* lines)> columns{};
        std::function<SqlText(const QString& keyword)> documentsSql{};
        std::function<SqlText(const QString& docNo)> linesSql{};
        std::function<PendingAuditRequest(const Query* documents)> requestOf{};
        std::function<void(Report&)> listReport{};
    };

    PendingTab(TForm* owner, const Spec& spec);

    QLineEdit* tchkKey;
    QLineEdit* tPartner;        // tGhsName
    QPushButton* btnPickPartner;
    QPushButton* btnSearch;     // btnSearch2 "查询(F2)"
    QLabel* lPartner;           // the partner of the focused document
    QFrame* partnerPanel;
    QCheckBox* chkAll;
    QCheckBox* chkList;
    DataGrid* cxGridPartners;
    DataGrid* cxGrid2View;      // the waiting documents
    DataGrid* cxGrid3View;      // the focused one's lines
    QPushButton *btnView, *btnDelDj, *btnExit2, *btnPrint2, *btnCheck, *btnExport2;
    QPushButton *btnAddSh, *btnModiSh, *btnDelSh;

    // The waiting documents for the partner and keyword typed.
    void search();
    // The lines of the focused document, the line buttons as they apply.
    void loadLines();
    // The chooser's "all" or "list" text or a partner's name in the partner box, then the search.
    void choosePartner(const QString& text);
    void viewDocument();
    void deleteDocument();
    void audit();
    void addLines();
    void changeLine();
    void deleteLine();
    // The printed list of the documents the grid shows.
    void loadListReport(Report& r) const;
    void printList();
    // The request of the audit dialog for the focused document.
    PendingAuditRequest auditRequest() const;

private:
    QWidget* buildSearch();
    void buildPartnerPanel();
    void buildGrids();
    void defaultColumns();
    void buildButtons();
    bool focused() const;
    // Searches again and stands on the document that was focused.
    void afterChange(const QString& refusal);

    TForm* owner_;
    Spec spec_;
};

// Points the owner's members at the tab's controls that every document
// window names alike (tchkKey, tGhsName, btnSearch2, cxGrid2View, …); the
// owner takes the partner chooser's under its own names.
template <class Window>
void TakePendingControls(Window* w, const PendingTab* t)
{
    w->tchkKey = t->tchkKey;
    w->tGhsName = t->tPartner;
    w->btnSearch2 = t->btnSearch;
    w->cxGrid2View = t->cxGrid2View;
    w->cxGrid3View = t->cxGrid3View;
    w->btnView = t->btnView;
    w->btnDelDj = t->btnDelDj;
    w->btnExit2 = t->btnExit2;
    w->btnPrint2 = t->btnPrint2;
    w->btnCheck = t->btnCheck;
    w->btnExport2 = t->btnExport2;
    w->btnAddSh = t->btnAddSh;
    w->btnModiSh = t->btnModiSh;
    w->btnDelSh = t->btnDelSh;
}
