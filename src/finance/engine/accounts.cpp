/*
 * Answers small questions about a posting's parties and dates: an account's name and balance and a
 * staff member's name, looked up by code, plus a check on date text. The lookups read one row, the
 * one with the lowest id, so a code stored twice gives the same answer from call to call.
 */
#include "finance/engine/accounts.h"

#include "core/dcomm.h"
#include "core/query.h"

#include <QDate>

#include "finance/engine/namespace.h"

namespace finance {

namespace {

std::optional<QString> FirstText(const QString& sql, const QString& key)
{
    Query q(QStringLiteral("FinanceParty"));
    q.setSql(sql, {key});
    q.open();
    // No row at all is kept apart from a row whose name is empty.
    if (q.isEmpty()) return std::nullopt;
    return q.text(0, 0);
}

} // namespace

std::optional<QString> AccountName(const QString& accountCode)
{
    if (accountCode.isEmpty()) return std::nullopt;
    return FirstText(QStringLiteral("select yh_name from kzm_yhzh where yh_sn=? order by id limit 1"), accountCode);
}

Money AccountBalance(const QString& accountCode)
{
    return QueryMoney(QStringLiteral("select yh_zje from kzm_yhzh where yh_sn=? order by id limit 1"), {accountCode});
}

std::optional<QString> StaffName(const QString& staffCode)
{
    if (staffCode.isEmpty()) return std::nullopt;
    return FirstText(QStringLiteral("select u_name from kzm_user where u_sn=? order by id limit 1"), staffCode);
}

bool IsEntryDate(const QString& date)
{
    return date.size() == 10 && QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

QString PostingDay(const PostingContext& ctx)
{
    return ctx.time.left(10);
}

} // namespace finance
