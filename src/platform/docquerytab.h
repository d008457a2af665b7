#pragma once
// The query tab of the document windows: a period with its popup, an
// optional keyword, three views (document list with the lines of the focused
// document, goods summary with the documents of the focused goods, every
// line) and an optional chart by day, the advanced filter, "查看单据", the
// list report of the view over its period, the printed document and the
// export. The owner names the controls as its window has them, declares the
// grids' columns and gives the statements, the filter dialog and the document
// preview; the lists are the tab's own queries.
//
//   auto* t = new DocQueryTab(cxPage, {.queries = "Q_Db"});
//   t->documentsSql = [t] { return TransferDocumentsSql({t->from(), t->to()}); };
//   t->cxGrid2->addColumn("gl_djh", "单据号", 120);
//   …
#include "core/dcomm.h"
#include "platform/listreport.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QTabWidget;

class DataGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QMenu;
class Query;
class QueryChart;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class DocQueryTab : public QWidget {
    Q_OBJECT
public:
    enum class View { Documents = 0, Summary = 1, Detail = 2, Chart = 3 };
    enum class Command { Search, Filter, View, Export, Exit, Print };
    enum class List { Documents, Lines, Summary, GoodsDocuments, Detail };

    // The chart view: one value of the chart statement's rows per label (a
    // day), the value chosen in a box, as bars or a line, over every goods or
    // over one chosen from a goods list beside it.
    struct ChartSpec {
        QString radio{}, caption{}; // the view's radio button; none without a name
        QString label{};            // the field the rows are labelled by
        struct Content {
            QString caption, field;
        };
        std::vector<Content> contents{};
        int initialContent = 0;
        // The controls, as the window names them.
        QString chart = "DBChart_Tjh", bars = "rZxt", line = "rQxt", content = "comNr", goodsKey = "tTjtKey",
                goodsPanel = "RzPanel_Goods", goods = "cxGrid6", goodsButton = "btnGoods", goodsOk = "btnKhOK",
                goodsExit = "btnKhExit";
    };

    // The tab's controls as its window names and captions them. The defaults
    // are those of the transfer and loss windows.
    struct Spec {
        QString queries{};                     // prefix of the tab's own query names
        QString documents = "cxGrid2", lines = "cxGrid3", summary = "cxGrid4", goodsDocuments = "cxGrid5",
                detail = "cxGrid6";
        QString docLabel = "lDoc", goodsLabel = "lGoods";
        // The captions before the labels over the lower lists; empty: none.
        QString linesCaption = "单据详细信息：", goodsDocumentsCaption = "商品明细：";
        QString periodCaption = "查询日期：";
        // Without a period the lists hold every row: no tdate1, tdate2 nor
        // popup, and from() and to() are empty.
        bool period = true;
        // A keyword box (tchkKey) beside the period when captioned; Enter runs the query.
        QString keywordCaption{}, keywordHint{};
        int keywordGap = 12; // the space between the period and the keyword
        QString keywordName = "tchkKey";
        int keywordMaxLength = 32;       // 0: any length
        bool keywordRunsOnEnter = true;  // else Enter in the box does nothing
        QString rDocuments = "rDjb", rSummary = "rHzb", rDetail = "rMxb";
        std::vector<View> viewOrder{View::Documents, View::Summary, View::Detail};
        // A second document view over the same lists, placed right after the
        // document view, e.g. only the documents with scrap: its radio's name and
        // caption; none without a name. The owner's documentsSql asks
        // documentsNarrowed().
        QString rNarrowed{}, narrowedCaption{};
        QString search = "btnSearch", searchCaption = "查询";
        QString filterCaption = "高级查询";
        QString filter = "btn_Dele", view = "btn_ChaKan", exportName = "btn_Export", exit = "btn_Exit";
        // The search button stands before the views' buttons instead of in the
        // command bar.
        bool searchBesideViews = false;
        // The keyword box stands before the period.
        bool keywordFirst = false;
        // The commands and the views in a bar above the period instead of the
        // commands below the lists.
        bool commandsOnTop = false;
        // The commands in a panel of this name; none: in a plain row.
        QString commandsPanel{};
        std::vector<Command> commands{Command::Search, Command::Filter, Command::View, Command::Export, Command::Exit};
        QString print = "btn_Prin";
        // The lists a double click shows the document of.
        std::vector<List> openingLists{List::Documents, List::Summary, List::GoodsDocuments, List::Detail};
        // What "导出" offers in the document and the summary view: the upper
        // and the lower list under these captions; none: the upper list at once.
        QStringList exportDocuments{}, exportSummary{};
        // An empty list is closed (its footer shows nothing); else it stays
        // open with no rows, and the lower list opens on no document.
        bool closeEmpty = true;
        QString docNoField = "gl_djh";
        QString journalDocNoField{}; // of the summary's lower list and of the detail; empty: docNoField
        QString docNameField{}; // shown after the number above the lines ("no  name")
        // Instead, the focused document row's fields above its lines, joined by a blank.
        QStringList docLabelFields{};
        // The field of the focused summary row handed to goodsDocumentsSql.
        QString goodsField = "g_sn";
        // The focused summary row's fields above its documents, joined by a blank.
        QStringList goodsLabelFields{QStringLiteral("g_name")};
        ChartSpec chart{};
    };

    // The tab of a document entry window (the purchase and the customer
    // return): "开单日期：" with the keyword box, "查询(F2)" beside the views,
    // the lower lists cxGrid1 and the detail cxGrid5, the labels gname and
    // gname2 (the number and the partner's name), "查看单据", "高级查询" and
    // "退出", empty lists kept open.
    static Spec entryWindowSpec(const QString& queries, const QString& keywordCaption, const QString& docNameField);
    // Tab n of a query window of several such tabs: its controls named with
    // n (cxGrid<n>a … e, lDoc<n>, rDjb<n>, btnSearch<n>, btn_Prin<n>, …),
    // "详细信息：" over both lower lists, "查询(F2)" beside the views.
    static Spec numberedSpec(int n, const QString& queries);

    DocQueryTab(QWidget* parent, const Spec& spec);

    QDateEdit *tdate1 = nullptr, *tdate2 = nullptr; // none without a period
    QPushButton* btnMenu = nullptr;
    QLineEdit* tchkKey = nullptr; // with a keyword caption only
    QLabel* keyLabel = nullptr;   // its caption (an owner may say per view what it finds)
    QRadioButton *rDjb, *rHzb, *rMxb;
    QRadioButton* rNarrowed = nullptr; // the narrowed document view, when named
    QPushButton *btnSearch, *btnFilter, *btn_ChaKan, *btn_Export, *btn_Exit, *btn_Prin;
    QMenu* printMenu; // "打印" in the document view, when the owner prints documents
    DataGrid *cxGrid2, *cxGrid3; // documents and the focused one's lines
    DataGrid *cxGrid4, *cxGrid5; // goods summary and the focused goods' documents
    DataGrid* cxGrid6;           // every line
    QLabel *lDoc, *lGoods;       // the focused document number, goods name
    QHBoxLayout* extras;         // the owner's controls beside the period
    QStackedWidget* panels;      // one page a view; the document and summary views are vertical splitters
    // The chart view (with a chart radio only).
    QRadioButton* rTjt = nullptr;
    QueryChart* chart = nullptr;
    QRadioButton *rBars = nullptr, *rLine = nullptr;
    QComboBox* chartContent = nullptr;
    QLineEdit* chartGoodsKey = nullptr;
    QFrame* chartGoodsPanel = nullptr;
    DataGrid* chartGoods = nullptr;

    // What the owner provides.
    std::function<SqlText()> documentsSql, summarySql, detailSql;
    // Instead of documentsSql: statements whose rows are listed one after another.
    std::function<QList<SqlText>()> documentsSqlInTurn;
    // What "查询" does; without it the chosen view's query runs.
    std::function<void()> search;
    // An empty statement leaves the lines closed (a document without goods lines).
    std::function<SqlText(const QString& docNo)> linesSql;
    // The text above the lines of the focused document; without it the number
    // (and docNameField or docLabelFields).
    std::function<QString(const QString& docNo)> docCaption;
    std::function<SqlText(const QString& goods)> goodsDocumentsSql;
    std::function<void()> filter; // shows the filter dialog and runs the query when one is chosen
    std::function<void(const QString& docNo)> showDocument;
    // Prints the document without a dialog ("打印单据内容"); with it "打印"
    // offers the list or the document in the document view.
    std::function<void(const QString& docNo)> printDocument;
    // Fills the popup of a list; without it the upper lists offer their list report.
    std::function<void(QMenu& menu, DataGrid* list)> listMenu;
    // The chart's rows over the period and keyword, and over one goods (its code).
    std::function<SqlText()> chartSql;
    std::function<SqlText(const QString& goods)> chartGoodsSql;
    std::function<void()> viewChosen; // before a view's query runs (the transfer tab drops its filter)
    // The list report of a view, previewed over its upper list with the period.
    std::function<ListReport(View)> listReport;

    View view() const;
    // The narrowed document view is shown (view() then gives Documents).
    bool documentsNarrowed() const;
    void setView(View v);
    QString from() const;
    QString to() const;
    QString keyword() const;
    void setPeriod(const QDate& from, const QDate& to);
    // The period from the first of the month to today, the document view.
    void reset();
    // The query tab of a document window as the window shows: the document
    // view over the first of the previous month to today, run; with `keyword`
    // (the window opened on a partner's documents) the tab comes to the front
    // of `pages` searching it.
    void showForEntryWindow(QTabWidget* pages, const std::optional<QString>& keyword);
    // Runs the chosen view's query and loads the lower grid for its first row.
    void runQuery();
    void loadLower();
    // The document "查看单据" shows: the focused row of the document list, of the
    // summary's lower grid or of the detail list; empty when that list is empty.
    QString focusedDocNo() const;
    // The upper list of the view; none in the chart view.
    DataGrid* upperGrid() const;
    void viewDocument();
    void printList();
    // Closes every list of the tab (the window closed).
    void closeLists();
    // "打印": the document view's menu when documents print, else the list report.
    void print();
    // What "导出" offers in the view shown: captions with their lists (one
    // item without caption is exported at once; none in the chart view).
    QList<QPair<QString, DataGrid*>> exportChoices() const;
    void exportShown();
    // Adds an owner's button to the command bar before `before`'s button.
    void insertCommand(QWidget* button, Command before);

    // The chart view.
    Query* chartQuery() const;
    // The first content, as bars, over every goods (the goods list hidden).
    void resetChart();
    void drawChart();
    // Opens the goods list of the chart on its statement (goods with g_name, g_sn).
    void openChartGoods(const SqlText& goods);
    void showChartGoods(const QString& keyword);
    // Charts the goods focused in the goods list.
    void chartOfGoods();

private:
    void open(DataGrid* g, const SqlText& t) const;
    QPushButton* commandButton(Command c) const;
    QWidget* buildChartPage();
    QHBoxLayout* commands_;
    Spec spec_;
    Query* chartRows_ = nullptr;
    bool drawing_ = true; // the chart follows its controls
};
