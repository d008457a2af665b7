/*
 * Previews a posted document by filling a report template with variables and lines. The public
 * functions differ in where the lines and row facts come from, and all end in PreviewOfView, which
 * returns false before loading anything when the number has no view. The lines go through the
 * shared query Q_GoodsPrin, so whatever it held before is replaced.
 */
#include "inventory/documentpreview.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/engine/kccx_rules.h"
#include "platform/report.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

bool PreviewOfView(const std::optional<DocumentView>& v, const QString& docNo, QWidget* parent, const DocumentRowFacts& row,
                   const PreviewOptions& options)
{
    if (!v) return false;
    Report r;
    if (options.blankWithoutTemplate) r.loadFromFileOrEmpty(Report::templatePath(v->templateName));
    else r.loadFromFile(Report::templatePath(v->templateName));
    const auto vars = HistoryReportVariables(*v, docNo, row.warehouse, row.date, row.handler);
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    Query* lines = F_DataModule->Q_GoodsPrin;
    // A form without a lines statement is previewed from its variables alone, with no dataset.
    if (!v->lines.sql.isEmpty()) {
        lines->setSql(v->lines.sql, v->lines.params);
        lines->open();
        r.setDataset(lines);
    }
    r.preview(parent);
    // Closed only after preview returns, as the report reads its lines from this query.
    lines->close();
    return true;
}

} // namespace

bool PreviewDocument(const QString& docNo, QWidget* parent, const DocumentRowFacts& row, const PreviewOptions& options)
{
    return PreviewOfView(HistoryDocumentView(docNo), docNo, parent, row, options);
}

bool PreviewDocumentWithLines(const QString& docNo, const SqlText& lines, QWidget* parent, const DocumentRowFacts& row)
{
    std::optional<DocumentView> v = HistoryDocumentView(docNo);
    // Only the lines are replaced; template and variables remain those of the number's prefix.
    if (v) v->lines = lines;
    return PreviewOfView(v, docNo, parent, row, {});
}

bool PreviewListedDocument(Query* rows, const QString& numberField, const QString& dateField, QWidget* parent,
                           const PreviewOptions& options)
{
    // A closed or empty list, or one without a current row, has no number to read.
    if (!rows || !rows->active() || rows->isEmpty() || rows->recNo() < 0) return false;
    return PreviewDocument(rows->str(numberField), parent,
                           {rows->str(QStringLiteral("ck_name")), rows->str(dateField), rows->str(QStringLiteral("u_name"))},
                           options);
}

} // namespace inventory
