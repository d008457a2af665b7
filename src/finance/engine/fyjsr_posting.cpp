/*
 * Books expenses and income under named types. A posting checks amount, type, handler and account
 * inside one transaction, then writes the signed entry and passes the same signed amount to
 * PostCashEntry for the account's journal. Entries hold their type as text, not as an id, so the
 * summary joins the types back by name and a type can be removed while its entries stay. The
 * statement builders run nothing themselves: they return SQL text with parameters in placeholder
 * order.
 */
#include "finance/engine/fyjsr_posting.h"

#include "core/document.h"
#include "core/period.h"
#include "core/query.h"
#include "core/textutil.h"
#include "finance/engine/accounts.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

// The fy_fx value of a side. Adding, listing and checking types all go through it, so it must keep
// matching the stored rows.
int Direction(EntrySide side)
{
    return side == EntrySide::Income ? 1 : 0;
}

// As text, "2024-05-31 10:00" sorts after "2024-05-31", so comparing with the bare end day would
// drop rows that carry a time.
QString PeriodEnd(const QString& date)
{
    return Period::endOfDay(date);
}

} // namespace

QString SideText(EntrySide side)
{
    return side == EntrySide::Income ? QStringLiteral("收入") : QStringLiteral("费用");
}

Outcome<qint64> AddEntryType(EntrySide side, const QString& name, const QString& note)
{
    // Stored normalised, so the same name typed again is found as stored.
    const QString stored = SanitizeText(name.trimmed());
    if (stored.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("请输入类型名称！"));
    return RunInTransaction([&]() -> Outcome<qint64> {
        // The check leaves fy_fx out: a name taken by one side is closed to the other too, because
        // entries find their type by name alone.
        if (RowExists(QStringLiteral("select 1 from kzm_fylx where fy_lx=?"), {stored}))
            return Outcome<qint64>::Refused(QStringLiteral("类型已经存在，不能加入！"));
        ExecSql(QStringLiteral("insert into kzm_fylx (fy_lx, fy_fx, fy_note) values (?, ?, ?)"),
                {stored, Direction(side), SanitizeText(note.trimmed())});
        return LastInsertId();
    });
}

void DeleteEntryType(qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_fylx where id=?"), {SqlValue(id)});
}

SqlText EntryTypesSql(EntrySide side)
{
    return {QStringLiteral("select id, fy_lx, fy_fx, fy_note from kzm_fylx where fy_fx=? order by id"),
            {Direction(side)}};
}

Outcome<qint64> PostExpenseIncome(const PostingContext& ctx, const ExpenseIncomeEntry& e)
{
    using R = Outcome<qint64>;
    const bool income = e.side == EntrySide::Income;
    return RunInTransaction([&]() -> R {
        if (e.amount.isZero()) return R::Refused(QStringLiteral("金额必须填写！"));
        // The side is part of the match, so an income type given for an expense is refused like a
        // missing one.
        if (e.type.isEmpty() || !RowExists(QStringLiteral("select 1 from kzm_fylx where fy_lx=? and fy_fx=?"),
                                           {e.type, Direction(e.side)}))
            return R::Refused(income ? QStringLiteral("请选择收入类型！") : QStringLiteral("请选择费用类型！"));
        const std::optional<QString> handler = StaffName(e.handlerCode);
        if (!handler || handler->trimmed().isEmpty()) return R::Refused(QStringLiteral("请选择经办人！"));
        const QString accountCode = PostingAccount(e.accountCode, AccountOffer::Always);
        // Looked up only to prove that the account exists; the journal step takes the code.
        const std::optional<QString> account = AccountName(accountCode);
        if (!account) return R::Refused(income ? QStringLiteral("请选择收入账户！") : QStringLiteral("请选择付款账户！"));
        // An expense of 100 becomes −100, an income of 100 stays 100. An expense typed as −20
        // becomes +20.
        const Money signedAmount = income ? e.amount : -e.amount;
        const QString note = SanitizeText(e.note.trimmed());
        // Taken once, so that the entry and its journal row carry the same date.
        const QString day = PostingDay(ctx);
        AddExpenseEntry(ctx, {day, e.type, signedAmount, e.handlerCode, note, SideText(e.side)});
        // Must be read before PostCashEntry, which inserts a journal row of its own and would
        // change the last id.
        const qint64 id = LastInsertId();
        if (const Outcome<> cash =
                PostCashEntry(ctx, {day, QString(), income ? QStringLiteral("收入收款") : QStringLiteral("费用付款"),
                                    signedAmount, *handler, QString(), QString(), QString(), accountCode,
                                    QStringLiteral("[名目：") + e.type + QStringLiteral("]") + note});
            !cash)
            return R::Refused(cash.refusal());
        LogPosting(ctx, QStringLiteral("增加") + SideText(e.side) + QStringLiteral("：") + e.type + QStringLiteral(" ") +
                            e.amount.toString());
        return id;
    });
}

std::optional<EntryVoucher> ReadEntryVoucher(qint64 id)
{
    Query q(QStringLiteral("EntryVoucher"));
    q.setSql(QStringLiteral("select f.fy_sc, f.fy_je, f.fy_lx, u.u_name, f.a_name, f.fy_note from kzm_yyfy f "
                            "left join kzm_user u on u.u_sn=f.u_sn where f.id=?"),
             {SqlValue(id)});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The side comes from fy_sc, not from the sign of fy_je: an expense stored as +20 is still an
    // expense and reads −20, as typed. Any text other than "收入" counts as an expense.
    const bool income = q.text(0, 0) == QStringLiteral("收入");
    const Money amount = Money::fromVariant(q.value(0, 1));
    return EntryVoucher{income ? EntrySide::Income : EntrySide::Expense, income ? amount : -amount, q.text(0, 2),
                        q.text(0, 3), q.text(0, 4), q.text(0, 5)};
}

// Sums the entries per type name first and joins the types to the finished groups, so the join
// cannot multiply an amount. A group without a type row has null fy_note and type_id and sorts
// after the others, by name.
SqlText EntrySummarySql(const QString& dateFrom, const QString& dateTo, const QString& side)
{
    QString inner = QStringLiteral("select fy_lx, max(fy_sc) as fysc, sum(fy_je) as fyje from kzm_yyfy "
                                   "where fy_rq>=? and fy_rq<=?");
    SqlParams params{dateFrom, PeriodEnd(dateTo)};
    if (!side.isEmpty()) {
        inner += QStringLiteral(" and fy_sc=?");
        params << side;
    }
    inner += QStringLiteral(" group by fy_lx");
    // One type row per name: the first by id.
    return {QStringLiteral("select g.fy_lx, t.fy_note, g.fysc, g.fyje, t.id as type_id from (%1) g "
                           "left join kzm_fylx t on t.id=(select min(x.id) from kzm_fylx x where x.fy_lx=g.fy_lx) "
                           "order by case when t.id is null then 1 else 0 end, t.id, g.fy_lx")
                .arg(inner),
            params};
}

SqlText EntriesOfTypeSql(const QString& type, const QString& dateFrom, const QString& dateTo, const QString& handlerCode)
{
    QString sql = QStringLiteral("select f.id, f.fy_rq, f.fy_lx, f.fy_je, f.u_sn, u.u_name, f.a_name, f.fy_note, f.fy_sc "
                                 "from kzm_yyfy f left join kzm_user u on u.u_sn=f.u_sn "
                                 "where f.fy_lx=? and f.fy_rq>=? and f.fy_rq<=?");
    SqlParams params{type, dateFrom, PeriodEnd(dateTo)};
    if (!handlerCode.isEmpty()) {
        // The placeholder and its value are appended together, which keeps the parameters in step
        // with the text.
        sql += QStringLiteral(" and f.u_sn=?");
        params << handlerCode;
    }
    sql += QStringLiteral(" order by f.id");
    return {sql, params};
}

} // namespace finance
