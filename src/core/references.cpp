/*
 * Finds rows that still carry a code by narrowing the schema's tables to those the database
 * reports as having the column, then probing each for one matching row and stopping at the first
 * hit.
 */
#include "core/references.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"

#include <QSet>

QStringList TablesWithColumn(const QString& column)
{
    // FirstTableUsingCode puts the column into statement text, so this check must come before its
    // loop.
    CheckSqlName(column);
    Query q(QStringLiteral("TablesWithColumn"));
    q.setSql(engine::TablesWithColumnSql(), {column});
    q.open();
    QSet<QString> present;
    for (int i = 0; i < q.recordCount(); ++i) present.insert(q.text(i, 0).toLower());
    QStringList found;
    for (const QString& table : SchemaTables())
        if (present.contains(table.toLower())) found << table;
    return found;
}

QString FirstTableUsingCode(const QString& column, const QString& code, const QStringList& except)
{
    for (const QString& table : TablesWithColumn(column)) {
        if (except.contains(table, Qt::CaseInsensitive)) continue;
        if (RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), {code})) return table;
    }
    return QString();
}
