/*
 * Builds one template text for a stocktake report from a column list and previews it over the rows
 * of a query. The column loop grows the heading, row and total cells side by side, so the three
 * always have the same number of cells. The variables and the dataset are handed over once the
 * template is set.
 */
#include "inventory/kcpd_print.h"

#include "core/query.h"
#include "platform/report.h"

#include "inventory/engine/namespace.h"

namespace inventory {

void PreviewStocktakeReport(QWidget* parent, const QString& title, const QString& header,
                            const QList<StocktakeReportColumn>& columns, const QString& footer, Query* data,
                            const QHash<QString, QString>& variables)
{
    if (!data->active()) return;
    QString head, row, total;
    for (const StocktakeReportColumn& c : columns) {
        head += QStringLiteral("<th>%1</th>").arg(c.caption);
        row += c.quantity ? QStringLiteral("<td align=\"right\">{{%1|qty}}</td>").arg(c.field)
                          : QStringLiteral("<td>{{%1}}</td>").arg(c.field);
        // The total row is still empty only at the first column, so that one, if plain, carries
        // the row count. Columns name, quantity, unit give count, sum, blank; a quantity in first
        // place leaves no count.
        total += c.quantity ? QStringLiteral("<td align=\"right\">{{@sum %1|qty}}</td>").arg(c.field)
                            : total.isEmpty() ? QStringLiteral("<td>合计：{{@count}}</td>") : QStringLiteral("<td></td>");
    }
    Report r;
    r.setTemplate(QStringLiteral("{{page size=A4 orientation=portrait margins=10}}"
                                 "{{#footer}}<p align=\"right\" style=\"font-size:8pt\">第 {{@page}} 页 / 共 {{@pages}} 页</p>{{/footer}}"
                                 "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">%1</p>%2"
                                 "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse\"><thead><tr bgcolor=\"#eeeeee\">%3</tr></thead>"
                                 "{{#rows}}<tr>%4</tr>{{/rows}}<tr>%5</tr></table>%6")
                      .arg(title, header, head, row, total, footer));
    for (auto it = variables.begin(); it != variables.end(); ++it) r.setVariable(it.key(), it.value());
    r.setDataset(data);
    r.preview(parent);
}

} // namespace inventory
