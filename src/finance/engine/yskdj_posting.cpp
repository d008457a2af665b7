/*
 * Adds, changes and deletes the entries of the four partner registers with one set of functions,
 * steered by a RegisterSpec per register. Each write runs its checks first, then the ledger row,
 * then for the money registers the cash side, and logs last, all in one transaction. Adding goes
 * through RunPosting with a document built inside the transaction; changing and deleting go
 * through RunInTransaction and start from the stored row. The due registers leave accounts and the
 * journal alone.
 */
#include "finance/engine/yskdj_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/textutil.h"
#include "finance/engine/accounts.h"
#include "finance/engine/documentkinds.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

const QString kNoHandler = QStringLiteral("经办人不能为空！");

// The initialisers are positional, so their order has to follow the fields of RegisterSpec; a
// field added in the middle shifts everything behind it. Payment leaves the switch and is built by
// the last return, which gives every path a value.
RegisterSpec MakeSpec(Register r)
{
    switch (r) {
    case Register::Receivable:
        return {&ReceivableEntryKind(), &CustomerTable(), "kh", "YS", "增加应收款", 1, false, "应收款", {}, 1,
                "增加应收款", "修改应收款", "删除应收款", "请选择客户！", "应收款不能为0！", {},
                "您确定要删除该应收款信息吗？", "应收款登记表"};
    case Register::Receipt:
        return {&ReceiptEntryKind(), &CustomerTable(), "kh", "SK", "收款", -1, true, {}, "收款单", 1,
                "增加收款", "修改收款", "删除收款", "请选择客户！", "收款不能为0！", "请选择收款账户！",
                "您确定要删除该应收款信息吗？", "收款登记表"};
    case Register::Payable:
        return {&PayableEntryKind(), &SupplierTable(), "ghs", "YF", "增加应付款", 1, false, "应付款", {}, 1,
                "增加应付款", "修改应付款", "删除应付款", "请选择供货商！", "应付款不能为0！", {},
                "您确定要删除该应付款信息吗？", "应付款登记表"};
    case Register::Payment:
        break;
    }
    return {&PaymentEntryKind(), &SupplierTable(), "ghs", "FK", "付款", -1, true, {}, "付款单", -1,
            "增加付款", "修改付款", "删除付款", "请选择供货商！", "付款不能为0！", "请选择付款账户！",
            "您确定要删除该付款信息吗？", "付款登记表"};
}

// The journal row of a money entry.
CashEntry JournalRow(const RegisterSpec& s, const QString& docNo, const RegisterEntry& e, const QString& handlerName,
                     const QString& partnerCode, const QString& partnerName, const QString& accountCode)
{
    // The sign turns the entry's amount into a movement of the account: a receipt of 100 is
    // journalled as 100, a payment of 100 as -100, and a correcting payment of -30 as 30.
    return {e.date, docNo, s.journalKind, s.journalSign > 0 ? e.amount : -e.amount, handlerName, partnerCode,
            partnerName, QString(), accountCode, e.note};
}

// Only the code is bound as a value; identifiers cannot be bound and are put in from the spec.
// When a code occurs twice, the row with the lowest id gives the name.
QString PartnerName(const RegisterSpec& s, const QString& code)
{
    // Table and column names come from the program.
    return QueryScalar(QStringLiteral("select %1 from %2 where %3=? order by id limit 1")
                           .arg(s.partners->nameColumn, s.partners->table, s.partners->codeColumn),
                       {code});
}

// The refusals of a change: the entry, its amount, handler, date and account.
struct ChangeParties {
    // The row as it stood before the change.
    LedgerRow row;
    QString handlerName;
    // Stays empty, like the name, for the due registers.
    QString accountCode;
    QString accountName;
};
// The first check that fails decides the text the user sees. It runs inside the transaction of
// ChangeRegisterEntry, so the row it reads is the one then changed.
Outcome<ChangeParties> CheckChange(const RegisterSpec& s, qint64 id, const RegisterEntry& e)
{
    using R = Outcome<ChangeParties>;
    const std::optional<LedgerRow> row = ReadLedgerRow(id);
    // An id alone is not enough: a row of another register counts as gone too, so a receipt cannot
    // be changed through the payables.
    if (!row || row->docKind != s.docKind || row->kind != s.ledgerKind)
        return R::Refused(QStringLiteral("该记录已经不存在，请重新查询！"));
    if (e.amount.isZero()) return R::Refused(s.zeroAmount);
    const std::optional<QString> handler = StaffName(e.handlerCode);
    if (!handler || handler->trimmed().isEmpty()) return R::Refused(kNoHandler);
    if (!IsEntryDate(e.date)) return R::Refused(QStringLiteral("无效的日期：") + e.date);
    ChangeParties p{*row, *handler, {}, {}};
    if (s.money) {
        // The code that PostingAccount gives back, not the one in the entry, is looked up and
        // later journalled.
        p.accountCode = PostingAccount(e.accountCode, AccountOffer::Always);
        const std::optional<QString> account = AccountName(p.accountCode);
        if (!account) return R::Refused(s.noAccount);
        p.accountName = *account;
    }
    return p;
}

} // namespace

const RegisterSpec& SpecOf(Register r)
{
    // Built once, on the first call, and kept for the life of the program, so callers may hold the
    // reference. The order must match the enumerators, because the value of r is the index:
    // Receivable 0, Receipt 1, Payable 2, Payment 3.
    static const RegisterSpec specs[] = {MakeSpec(Register::Receivable), MakeSpec(Register::Receipt),
                                         MakeSpec(Register::Payable), MakeSpec(Register::Payment)};
    return specs[int(r)];
}

Outcome<RegisterPosted> AddRegisterEntry(const PostingContext& ctx, Register r, const RegisterEntry& e)
{
    using R = Outcome<RegisterPosted>;
    const RegisterSpec& s = SpecOf(r);
    // Shared by both lambdas: the first fills it, the second stores it in the ledger and the
    // journal, so the document has to be built before the posting body runs.
    QString docNo;
    // Runs inside the posting's transaction: the number is the next of today's
    // as the books stand under the lock, so no other copy takes it meanwhile.
    const auto numbered = [&]() -> Outcome<DocumentToCheck> {
        docNo = NextDocNo(*s.kind);
        return DocumentToCheck{
            .docNo = docNo,
            .date = e.date,
            .partner = s.partners,
            .partnerCode = e.partnerCode,
            .handlerCode = e.handlerCode,
            .accountCode = e.accountCode,
            .accountOffer = s.money ? std::optional(AccountOffer::Always) : std::nullopt,
            .accountMissing = s.noAccount,
            .handlerMissing = kNoHandler,
            .checkFirst = [&](const DocumentParties& p) -> Outcome<> {
                // Partner, amount and handler are tested in this order, so an entry lacking all
                // three is refused for its partner.
                if (e.partnerCode.isEmpty()) return Outcome<>::Refused(s.noPartner);
                if (e.amount.isZero()) return Outcome<>::Refused(s.zeroAmount);
                // A staff member without a name is no handler.
                if (e.handlerCode.isEmpty() || !p.handler || p.handlerName.trimmed().isEmpty())
                    return Outcome<>::Refused(kNoHandler);
                return Outcome<>::Ok();
            },
            .warehouseNeeded = false};
    };
    return RunPosting<RegisterPosted>(*s.kind, numbered, [&](const DocumentParties& p) -> R {
        // The amount goes into one of two columns: a receivable of 500 has 500 due and 0 paid, a
        // receipt of 500 has 0 due and 500 paid. The due registers store their fixed settlement
        // text where the money registers store the account's name.
        LedgerEntry le{s.ledgerKind,
                       e.partnerCode,
                       e.handlerCode,
                       s.money ? p.accountName : s.settleText,
                       s.money ? Money() : e.amount,
                       s.money ? e.amount : Money(),
                       Money(),
                       Money(),
                       s.docKind,
                       s.docText,
                       e.note,
                       e.date,
                       docNo};
        le.flag = s.flag;
        le.countPartner = false;
        RegisterPosted posted;
        posted.docNo = docNo;
        posted.partnerBalance = PostLedgerEntry(ctx, le);
        // The new row is found again by its number; the highest id wins should the number occur
        // more than once.
        posted.id = QueryInt(QStringLiteral("select id from kzm_ysyfk where gl_djh=? order by id desc limit 1"), {docNo});
        // The ledger row is already written at this point, so a refusal by the journal step must
        // be passed on for the whole posting to be undone.
        if (s.money)
            if (const Outcome<> cash =
                    PostCashEntry(ctx, JournalRow(s, docNo, e, p.handlerName, e.partnerCode, p.partnerName, p.accountCode));
                !cash)
                return R::Refused(cash.refusal());
        LogPosting(ctx, s.addCaption + docNo);
        return posted;
    });
}

Outcome<RegisterPosted> ChangeRegisterEntry(const PostingContext& ctx, Register r, qint64 id, const RegisterEntry& e)
{
    using R = Outcome<RegisterPosted>;
    const RegisterSpec& s = SpecOf(r);
    return RunInTransaction([&]() -> R {
        const Outcome<ChangeParties> checked = CheckChange(s, id, e);
        if (!checked) return R::Refused(checked.refusal());
        // This is the state read before the write. The cash step below still needs the old account
        // and paid amount after the ledger row has been changed.
        const LedgerRow& old = checked->row;
        // Only the column that belongs to the register takes the new amount; the other one, the
        // discount and the opening amount are carried over. The partner code in the entry is not
        // used.
        LedgerRowChange c{e.handlerCode, s.money ? checked->accountName : old.account,
                          s.money ? old.due : e.amount, s.money ? e.amount : old.paid,
                          old.discount, old.opening, e.note, e.date};
        RegisterPosted posted;
        posted.id = id;
        posted.docNo = old.docNo;
        // Dereferenced without a test, relying on CheckChange having found the row in this same
        // transaction.
        posted.partnerBalance = *ChangeLedgerEntry(ctx, id, c);
        if (s.money) {
            // The old amount goes back to the account its journal row names;
            // the new one moves the account now chosen, with its journal row.
            const Outcome<> cash =
                RepostCashEntry(ctx,
                                JournalRow(s, old.docNo, e, checked->handlerName, old.partnerCode,
                                           PartnerName(s, old.partnerCode), checked->accountCode),
                                UnjournaledCash{old.account, s.journalSign > 0 ? old.paid : -old.paid});
            if (!cash) return R::Refused(cash.refusal());
        }
        LogPosting(ctx, s.changeCaption + old.docNo);
        return posted;
    });
}

Outcome<Money> DeleteRegisterEntry(const PostingContext& ctx, Register r, qint64 id)
{
    using R = Outcome<Money>;
    const RegisterSpec& s = SpecOf(r);
    return RunInTransaction([&]() -> R {
        // Read before anything is removed, because the number, account and paid amount are needed
        // for the cash side and the log.
        const std::optional<LedgerRow> row = ReadLedgerRow(id);
        if (!row || row->docKind != s.docKind || row->kind != s.ledgerKind)
            return R::Refused(QStringLiteral("该记录已经不存在，请重新查询！"));
        // Journal rows without a number belong to no entry.
        if (s.money) TakeBackCashRows(row->docNo, UnjournaledCash{row->account, s.journalSign > 0 ? row->paid : -row->paid});
        const Money balance = *DeleteLedgerEntry(id);
        LogPosting(ctx, s.deleteLog + row->docNo);
        return balance;
    });
}

QString NextRegisterNo(Register r)
{
    // Nothing is reserved: two dialogs open at once can show the same number.
    return NextDocNo(*SpecOf(r).kind);
}

Money RegisterPartnerBalance(Register r, const QString& partnerCode)
{
    // The lookup is by ledger kind, not by register, so Receivable and Receipt give the same
    // balance for a customer.
    const std::optional<PartnerBalance> b = PartnerBalanceOf(SpecOf(r).ledgerKind, partnerCode);
    return b ? b->unpaid : Money();
}

} // namespace finance
