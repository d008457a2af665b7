#pragma once
// The query tab the transfer window and the loss and overflow window share:
// a period with its popup, three views (document list with the lines of the
// focused document, goods summary with the documents of the focused goods,
// every line), the advanced filter, "查看单据", the list report of the view
// and the export. The owner declares the grids' columns and gives the
// statements, the filter dialog and the document preview.
#include "core/dcomm.h"
#include "platform/listreport.h"

#include <QWidget>
#include <functional>

#include "inventory/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace inventory {

class DocQueryTab : public QWidget {
    Q_OBJECT
public:
    enum class View { Documents = 0, Summary = 1, Detail = 2 };

    // `names` prefixes the data-module query names of the grids.
    DocQueryTab(QWidget* parent, const QString& names);

    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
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
    std::function<void()> filter;                       // shows the filter dialog; true when chosen
    std::function<void(const QString& docNo)> showDocument;
    std::function<void()> viewChosen;                    // before a view's query runs (the transfer tab drops its filter)
    // The list report of a view, previewed over its upper list with the period.
    std::function<ListReport(View)> listReport;

    View view() const;
    void setView(View v);
    QString from() const;
    QString to() const;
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
    QStackedWidget* panels_;
};

} // namespace inventory
