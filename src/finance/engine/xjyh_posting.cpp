/*
 * Moves money in, out and between accounts, and builds the statements for the account list and an
 * account's journal. Deposits and withdrawals share PostMovement and differ in kind, sign and
 * refusal text; a transfer makes two journal entries of opposite sign. In each case the checks
 * come first, PostCashEntry then does the booking, and the log line is written last. All of it
 * runs in one transaction, and a refusal from the journal step is handed back unchanged.
 */
#include "finance/engine/xjyh_posting.h"

#include "core/document.h"
#include "core/period.h"
#include "core/textutil.h"
#include "finance/engine/accounts.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

const QString kNoCashHandler = QStringLiteral("请选择经办人！");

// The handler's name, or nullopt when there is none to show in the journal.
std::optional<QString> CashHandler(const QString& code)
{
    // A name of blanks only counts as none, but a usable name is returned untrimmed, as StaffName
    // gave it.
    const std::optional<QString> name = StaffName(code);
    if (!name || name->trimmed().isEmpty()) return std::nullopt;
    return name;
}

// The sign alone decides the direction: a withdrawal of 50 is passed on as −50, a deposit of 50 as
// +50. The log shows the amount as typed, with the kind telling the direction. The caller supplies
// the text for a missing account, because the two dialogs name it differently.
Outcome<> PostMovement(const PostingContext& ctx, const CashMovement& m, const QString& kind, int sign,
                       const QString& noAccount)
{
    return RunInTransaction([&]() -> Outcome<> {
        if (m.amount.isZero()) return Outcome<>::Refused(QStringLiteral("金额必须填写！"));
        const std::optional<QString> handler = CashHandler(m.handlerCode);
        if (!handler) return Outcome<>::Refused(kNoCashHandler);
        // The resolved code, not the one in the request, must be used from here on, so that the
        // account checked is the account booked.
        const QString accountCode = PostingAccount(m.accountCode, AccountOffer::Always);
        const std::optional<QString> account = AccountName(accountCode);
        if (!account) return Outcome<>::Refused(noAccount);
        if (const Outcome<> cash = PostCashEntry(ctx, {PostingDay(ctx), QString(), kind, sign > 0 ? m.amount : -m.amount,
                                                       *handler, QString(), QString(), QString(), accountCode,
                                                       SanitizeName(m.note.trimmed())});
            !cash)
            return cash;
        LogPosting(ctx, kind + QStringLiteral("：") + *account + QStringLiteral(" ") + m.amount.toString());
        return Outcome<>::Ok();
    });
}

} // namespace

Outcome<> PostWithdrawal(const PostingContext& ctx, const CashMovement& m)
{
    return PostMovement(ctx, m, QStringLiteral("现金银行付款"), -1, QStringLiteral("请选择出款账户！"));
}

Outcome<> PostDeposit(const PostingContext& ctx, const CashMovement& m)
{
    return PostMovement(ctx, m, QStringLiteral("现金银行收款"), 1, QStringLiteral("请选择进款账户！"));
}

Outcome<> PostTransfer(const PostingContext& ctx, const CashTransfer& t)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Compares the codes as the caller gave them, before PostingAccount resolves either one.
        if (t.fromAccountCode == t.toAccountCode)
            return Outcome<>::Refused(QStringLiteral("出款、入款不能为同一个账户！"));
        // Stricter than the test for a single movement, which refuses only 0: a negative amount
        // here would turn the transfer round.
        if (t.amount <= Money()) return Outcome<>::Refused(QStringLiteral("金额必须大于0！"));
        const std::optional<QString> handler = CashHandler(t.handlerCode);
        if (!handler) return Outcome<>::Refused(kNoCashHandler);
        // Both accounts are resolved and found before anything is written, so a missing target is
        // refused before the source is debited.
        const QString fromCode = PostingAccount(t.fromAccountCode, AccountOffer::Always);
        const QString toCode = PostingAccount(t.toAccountCode, AccountOffer::Always);
        const std::optional<QString> from = AccountName(fromCode);
        if (!from) return Outcome<>::Refused(QStringLiteral("请选择转出账户！"));
        const std::optional<QString> to = AccountName(toCode);
        if (!to) return Outcome<>::Refused(QStringLiteral("请选择转入账户！"));
        // Read under the lock: no other copy moves the balance in between.
        if (t.amount > AccountBalance(fromCode))
            return Outcome<>::Refused(QStringLiteral("转出的金额不能大于出款账户中的金额！"));
        const QString kind = QStringLiteral("现金银行转账");
        const QString note = SanitizeName(t.note.trimmed());
        // One day for both rows, so the two halves of the transfer fall in the same period.
        const QString day = PostingDay(ctx);
        // A transfer of 500 books −500 on the source, then +500 on the target, with the same kind,
        // handler and note. An amount equal to the whole balance has passed the check above. If
        // either entry is refused, the loop ends and the refusal becomes the result.
        for (const auto& [code, amount] : {std::pair{fromCode, -t.amount}, std::pair{toCode, t.amount}})
            if (const Outcome<> cash =
                    PostCashEntry(ctx, {day, QString(), kind, amount, *handler, QString(), QString(), QString(), code, note});
                !cash)
                return cash;
        LogPosting(ctx, kind + QStringLiteral("：") + *from + QStringLiteral("→") + *to + QStringLiteral(" ") +
                            t.amount.toString());
        return Outcome<>::Ok();
    });
}

SqlText AccountListSql()
{
    return {QStringLiteral("select id, yh_sn, yh_type, yh_name, yh_zje, yh_note from kzm_yhzh order by id"), {}};
}

// Selects by the account and handler names stored in the journal rows (xj_kmmc, u_name), so
// callers pass names here, not the codes that the postings take. An empty handler name lists every
// handler's rows.
SqlText AccountJournalSql(const QString& accountName, const QString& dateFrom, const QString& dateTo,
                          const QString& handlerName)
{
    QString sql = QStringLiteral("select id, xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, "
                                 "xj_note, a_name from kzm_xjyh where xj_kmmc=? and xj_rq>=? and xj_rq<=?");
    // The end day is widened to its end, so that rows with a time on that day are included.
    SqlParams params{accountName, dateFrom, Period::endOfDay(dateTo)};
    if (!handlerName.isEmpty()) {
        sql += QStringLiteral(" and u_name=?");
        params << handlerName;
    }
    sql += QStringLiteral(" order by id");
    return {sql, params};
}

} // namespace finance
