/*
 * Turns a list of columns into report markup and previews or prints it over the rows of an open
 * query. templateSource writes the markup, load hands it to a Report with the title, the variables
 * and the rows, and preview and print both go through load with a Report that lives for that one
 * call. GridReportColumns derives the column list from a grid, so a list can follow what the
 * window shows.
 */
#include "platform/listreport.h"

#include "core/query.h"
#include "platform/grid.h"
#include "platform/report.h"

// Names are compared without regard to case. A match keeps its place and its first spelling and
// only changes value, so "Date1" after "date1" adds no second entry.
void ListReport::setVariable(const QString& name, const QString& value)
{
    for (auto& v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = value;
            return;
        }
    variables.append({name, value});
}

// The default heading names the variables, not the dates, so a second call with another period
// changes what is printed though the heading is already set.
void ListReport::setPeriod(const QString& from, const QString& to)
{
    setVariable(QStringLiteral("date1"), from);
    setVariable(QStringLiteral("date2"), to);
    if (heading.isEmpty()) heading = QStringLiteral("查询日期：{{date1}} 至 {{date2}}");
}

// Captions are plain text and are escaped; heading, printDate and footer are inserted as they
// stand because they are markup. Header and row cells grow in the same loop, which keeps each
// caption over its field.
QString ListReport::templateSource() const
{
    QString head, row;
    for (const ListReportColumn& c : columns) {
        head += QStringLiteral("<th>%1</th>").arg(c.caption.toHtmlEscaped());
        // Field "zje" with format "money" becomes a right-aligned cell holding {{zje|money}};
        // without a format the cell is left-aligned and holds {{zje}}.
        if (c.format.isEmpty())
            row += QStringLiteral("<td>{{%1}}</td>").arg(c.field);
        else if (c.format == QLatin1String("indented"))
            row += QStringLiteral("<td style=\"white-space:pre-wrap\">{{%1}}</td>").arg(c.field);
        else
            row += QStringLiteral("<td align=\"right\">{{%1|%2}}</td>").arg(c.field, c.format);
    }
    // Eight columns still print in portrait, nine in landscape; an orientation that was set wins,
    // false included.
    const bool wide = landscape.value_or(columns.size() > 8);
    QString t = QStringLiteral("{{page size=A4 orientation=%1 margins=10}}"
                               "{{#footer}}<p align=\"right\" style=\"font-size:8pt\">第 {{@page}} 页 / 共 {{@pages}} 页</p>"
                               "{{/footer}}")
                    .arg(wide ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    // Later pages repeat the title and the heading, a little smaller.
    t += QStringLiteral("{{#continued}}<p align=\"center\" style=\"font-size:12pt; font-weight:bold\">{{bTitle}}（续）</p>"
                        "<table width=\"100%\"><tr><td>") +
         heading + QStringLiteral("</td></tr></table>{{/continued}}");
    t += QStringLiteral("<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">{{bTitle}}</p>"
                        "<table width=\"100%\"><tr><td>") +
         heading + QStringLiteral("</td><td align=\"right\">") + printDate + QStringLiteral("</td></tr></table>");
    t += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                        "style=\"border-collapse:collapse\"><thead><tr bgcolor=\"#eeeeee\">") +
         head + QStringLiteral("</tr></thead>{{#rows}}<tr>") + row + QStringLiteral("</tr>{{/rows}}</table>");
    if (!footer.isEmpty()) t += QStringLiteral("<p>") + footer + QStringLiteral("</p>");
    return t;
}

void ListReport::load(Report& r, Query* rows) const
{
    r.setTemplate(templateSource());
    r.setVariable(QStringLiteral("bTitle"), title);
    for (const auto& v : variables) r.setVariable(v.first, v.second);
    r.setDataset(rows);
}

void ListReport::preview(Query* rows, QWidget* parent) const
{
    if (!rows || !rows->active()) return;
    Report r;
    load(r, rows);
    r.preview(parent);
}

bool ListReport::print(Query* rows, int copies, QWidget* parent) const
{
    if (!rows || !rows->active()) return false;
    Report r;
    load(r, rows);
    return r.print(copies, parent);
}

namespace {

// The order decides: an amount column prints as money even if it has a pattern, and a pattern goes
// before the general quantity format. Other columns get an empty format, which templateSource
// treats as text.
QString ReportFormat(const GridColumn& c)
{
    if (c.isAmount()) return QStringLiteral("money");
    if (c.formatKind() == GridColumn::Format::Pattern) return c.pattern();
    if (c.formatKind() == GridColumn::Format::Quantity || c.isNumeric()) return QStringLiteral("qty");
    return {};
}

} // namespace

QList<ListReportColumn> GridReportColumns(const DataGrid* grid)
{
    QList<ListReportColumn> columns;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const GridColumn& c = grid->columnAt(i);
        if (c.isHidden() || c.isCheckBox()) continue;
        columns.append({c.field(), c.caption(), ReportFormat(c)});
    }
    return columns;
}
