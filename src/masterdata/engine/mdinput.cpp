/*
 * Shared helpers for the register rules: length checks give a refusal back before anything is
 * written, and the statements built here take table and column names as text. Placeholders bind
 * only values, so those names pass CheckSqlName first.
 */
#include "masterdata/engine/mdinput.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/references.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

Outcome<> CheckTextLimits(std::initializer_list<TextLimit> limits)
{
    for (const TextLimit& l : limits)
        if (l.text.size() > l.max) return Outcome<>::Refused(TooLongText(l.caption, l.max));
    return Outcome<>::Ok();
}

QString TooLongText(const QString& caption, int max)
{
    return QStringLiteral("%1不能超过%2个字符！").arg(caption).arg(max);
}

void ClearFlagOnAll(const QString& table, const QString& column)
{
    CheckSqlName(table);
    CheckSqlName(column);
    // Null counts as 0 through coalesce, so rows whose flag is already clear or null are left
    // unwritten.
    ExecSql(QStringLiteral("update %1 set %2=0 where coalesce(%2,0)<>0").arg(table, column));
}

QString TableUsing(const QString& column, const QString& value, const QStringList& except)
{
    // An empty value is reported as unused without any search.
    if (value.isEmpty()) return QString();
    return FirstTableUsingCode(column, value, except);
}

Outcome<> DeleteUnlessRefused(const QString& table, const QString& column, const QString& code,
                              const std::function<Outcome<>()>& check)
{
    CheckSqlName(table);
    CheckSqlName(column);
    return RunInTransaction([&]() -> Outcome<> {
        // A refusal leaves here before the delete statement runs.
        if (const Outcome<> allowed = check(); !allowed) return allowed;
        ExecSql(QStringLiteral("delete from %1 where %2=?").arg(table, column), {code});
        return Outcome<>::Ok();
    });
}

} // namespace masterdata
