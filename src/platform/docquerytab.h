#pragma once
// The query tab of the document windows: a period with its popup, an
// optional keyword, three views (document list with the lines of the focused
// document, goods summary with the documents of the focused goods, every
// line), the advanced filter, "查看单据", the list report of the view over its
// period and the export. The owner names the controls as its window has them,
// declares the grids' columns and gives the statements, the filter dialog and
// the document preview; the lists are the tab's own queries.
//
//   auto* t = new DocQueryTab(cxPage, {.queries = "Q_Db"});
//   t->documentsSql = [t] { return TransferDocumentsSql({t->from(), t->to()}); };
//   t->cxGrid2->addColumn("gl_djh", "单据号", 120);
//   …
#include "core/dcomm.h"
#include "platform/listreport.h"

#include <QWidget>
#include <functional>
#include <vector>

class DataGrid;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class DocQueryTab : public QWidget {
    Q_OBJECT
public:
    enum class View { Documents = 0, Summary = 1, Detail = 2 };
    enum class Command { Search, Filter, View, Export, Exit };

    // The tab's controls as its window names and captions them. The defaults
    // are those of the transfer and loss windows.
    struct Spec {
        QString queries{};                     // prefix of the tab's own query names
        QString documents = "cxGrid2", lines = "cxGrid3", summary = "cxGrid4", goodsDocuments = "cxGrid5",
                detail = "cxGrid6";
        QString docLabel = "lDoc", goodsLabel = "lGoods";
        QString linesCaption = "单据详细信息：", goodsDocumentsCaption = "商品明细：";
        QString periodCaption = "查询日期：";
        // A keyword box (tchkKey) beside the period when captioned; Enter runs the query.
        QString keywordCaption{}, keywordHint{};
        QString rDocuments = "rDjb", rSummary = "rHzb", rDetail = "rMxb";
        std::vector<View> viewOrder{View::Documents, View::Summary, View::Detail};
        QString search = "btnSearch", searchCaption = "查询";
        QString filter = "btn_Dele", view = "btn_ChaKan", exportName = "btn_Export", exit = "btn_Exit";
        // The search button stands before the views' buttons instead of in the
        // command bar.
        bool searchBesideViews = false;
        std::vector<Command> commands{Command::Search, Command::Filter, Command::View, Command::Export, Command::Exit};
        // An empty list is closed (its footer shows nothing); else it stays
        // open with no rows, and the lower list opens on no document.
        bool closeEmpty = true;
        QString docNoField = "gl_djh";
        QString docNameField{}; // shown after the number above the lines ("no  name")
    };

    // The tab of a document entry window (the purchase and the customer
    // return): "开单日期：" with the keyword box, "查询(F2)" beside the views,
    // the lower lists cxGrid1 and the detail cxGrid5, the labels gname and
    // gname2 (the number and the partner's name), "查看单据", "高级查询" and
    // "退出", empty lists kept open.
    static Spec entryWindowSpec(const QString& queries, const QString& keywordCaption, const QString& docNameField);

    DocQueryTab(QWidget* parent, const Spec& spec);

    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
    QLineEdit* tchkKey = nullptr; // with a keyword caption only
    QRadioButton *rDjb, *rHzb, *rMxb;
    QPushButton *btnSearch, *btnFilter, *btn_ChaKan, *btn_Export, *btn_Exit;
    DataGrid *cxGrid2, *cxGrid3; // documents and the focused one's lines
    DataGrid *cxGrid4, *cxGrid5; // goods summary and the focused goods' documents
    DataGrid* cxGrid6;           // every line
    QLabel *lDoc, *lGoods;       // the focused document number, goods name
    QHBoxLayout* extras;         // the owner's controls beside the period

    // What the owner provides.
    std::function<SqlText()> documentsSql, summarySql, detailSql;
    std::function<SqlText(const QString& docNo)> linesSql;
    std::function<SqlText(const QString& goods)> goodsDocumentsSql;
    std::function<void()> filter; // shows the filter dialog and runs the query when one is chosen
    std::function<void(const QString& docNo)> showDocument;
    std::function<void()> viewChosen; // before a view's query runs (the transfer tab drops its filter)
    // The list report of a view, previewed over its upper list with the period.
    std::function<ListReport(View)> listReport;

    View view() const;
    void setView(View v);
    QString from() const;
    QString to() const;
    QString keyword() const;
    void setPeriod(const QDate& from, const QDate& to);
    // The period from the first of the month to today, the document view.
    void reset();
    // Runs the chosen view's query and loads the lower grid for its first row.
    void runQuery();
    void loadLower();
    // The document "查看单据" shows: the focused row of the document list, of the
    // summary's lower grid or of the detail list; empty when that list is empty.
    QString focusedDocNo() const;
    DataGrid* upperGrid() const;
    void viewDocument();
    void printList();

private:
    void open(DataGrid* g, const SqlText& t) const;
    Spec spec_;
    QStackedWidget* panels_;
};
