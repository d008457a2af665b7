#pragma once
// The printed lists the windows hold: the rows a grid shows as one table
// under a title, with a heading line (the period, a warehouse …) and the print
// date beside it, the title, heading and columns' captions repeated on every
// page, a footer line after the table (sums and counts) and page numbers at
// the foot. A list of more than eight columns is printed in landscape unless
// the window chose the orientation.
//
// The title is printed from the variable "bTitle"; the heading and the footer
// are report markup and may read the report's variables (see report.h):
//
//   ListReport lr{.title = "商品销售总表",
//                 .columns = {{"g_sn", "商品编号"}, {"sl", "数量", "qty"}, {"zje", "总金额", "money"}},
//                 .footer = "合计：{{@sum zje|money}}　记录数：{{@count}}"};
//   lr.setPeriod(from, to);  // "date1", "date2" and the heading "查询日期：… 至 …"
//   lr.preview(cxGrid4->query(), this);
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class DataGrid;
class Query;
class QWidget;
class Report;

struct ListReportColumn {
    QString field = {};
    QString caption = {};
    QString format = {}; // "" text; "indented" text keeping its leading blanks; "money", "qty" or a number
                         // pattern such as "0.00%" (right-aligned)
};

struct ListReport {
    QString title = {};
    QList<ListReportColumn> columns = {};
    QString heading = {};                                   // markup left of the print date
    QString footer = {};                                    // markup after the table, "" none
    QString printDate = QStringLiteral("打印日期：{{@time}}"); // markup at the heading's right
    QList<QPair<QString, QString>> variables = {};          // set on the report as they stand
    std::optional<bool> landscape = std::nullopt; // unset: landscape for more than eight columns

    // Sets (or replaces) a variable.
    void setVariable(const QString& name, const QString& value);
    // The period of a query window: "date1" and "date2" ("yyyy-MM-dd") and,
    // when no heading was given, the heading "查询日期：{{date1}} 至 {{date2}}".
    void setPeriod(const QString& from, const QString& to);

    QString templateSource() const;
    // The template with its variables over the rows the query shows (its filter
    // applied).
    void load(Report& r, Query* rows) const;
    // The print preview of those rows; nothing while the query is closed.
    void preview(Query* rows, QWidget* parent) const;
    // One printer dialog, then `copies` copies; false when nothing was printed.
    bool print(Query* rows, int copies, QWidget* parent) const;
};

// The columns a grid shows, in its order, with its number formats.
QList<ListReportColumn> GridReportColumns(const DataGrid* grid);
