#include "core/references.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/schema.h"


QStringList TablesWithColumn(const QString& column)
{
    CheckSqlName(column);
    QStringList found;
    for (const QString& table : SchemaTables())
        if (ColumnExists(table, column)) found << table;
    return found;
}

QString FirstTableUsingCode(const QString& column, const QString& code, const QStringList& except)
{
    for (const QString& table : TablesWithColumn(column)) {
        if (except.contains(table, Qt::CaseInsensitive)) continue;
        if (!QueryScalar(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), {code}).isEmpty())
            return table;
    }
    return QString();
}
