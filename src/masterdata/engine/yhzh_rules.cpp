/*
 * These rules guard writes to the payment methods and to the cash and bank accounts. Accounts are
 * addressed by code, but the journal and the pending documents hold names, so most account rules
 * first look up the stored name and then search for it. What they find decides whether a rename, a
 * new balance or a deletion may go ahead. The balance and account writes themselves go through
 * shared bank account helpers, while payment methods are written directly.
 */
#include "masterdata/engine/yhzh_rules.h"

#include "core/bankaccounts.h"
#include "core/codes.h"
#include "core/dcomm.h"
#include "core/textutil.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

QString AccountName(const QString& code)
{
    return QueryScalar(QStringLiteral("select yh_name from kzm_yhzh where yh_sn=? order by id limit 1"), {code});
}

// Cash is recognised by its stored name, not by a reserved code, so the test needs a lookup for
// each call.
bool IsCash(const QString& code)
{
    return AccountName(code) == kCashAccountName;
}

// Shared by adding and modifying. The name is tested before the type, so with both blank the user
// hears about the name. exceptCode lets an account keep its own name.
Outcome<> Check(const AccountInput& in, const QString& exceptCode)
{
    const QString name = in.name.trimmed();
    const QString type = in.type.trimmed();
    if (name.isEmpty()) return Outcome<>::Refused(QStringLiteral("账户名称必须填写！"));
    if (type.isEmpty()) return Outcome<>::Refused(QStringLiteral("账户类型必须填写！"));
    const auto tooLong = CheckTextLimits({
        {QStringLiteral("账户类型"), type, kAccountTypeMax},
        {QStringLiteral("账户名称"), name, kAccountNameMax},
        {QStringLiteral("备注"), in.note.trimmed(), kAccountNoteMax},
    });
    if (!tooLong) return tooLong;
    // Comparing both forms catches a name that becomes a duplicate only once it is normalised for
    // storage.
    if (RowExists(QStringLiteral("select 1 from kzm_yhzh where (yh_name=? or yh_name=?) and yh_sn<>? limit 1"),
                  {name, SanitizeName(name), exceptCode}))
        return Outcome<>::Refused(QStringLiteral("账户名称不能重复！"));
    return Outcome<>::Ok();
}

// The table and column become part of the SQL text, so they must be fixed identifiers; only the
// name is bound. An empty name counts as unused, otherwise rows with a blank name would pass for
// uses of it.
bool NamedIn(const QString& table, const QString& column, const QString& name)
{
    return !name.isEmpty() && RowExists(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(table, column), {name});
}

// Postings name an account by its name: the cash and bank journal, and the
// pending documents.
bool InJournal(const QString& name)
{
    return NamedIn(QStringLiteral("kzm_xjyh"), QStringLiteral("xj_kmmc"), name);
}

bool InPending(const QString& name)
{
    return NamedIn(QStringLiteral("kzm_shdj"), QStringLiteral("sh_kmmc"), name);
}

} // namespace

Outcome<QString> AddPaymentMethod(const QString& name)
{
    const QString typed = name.trimmed();
    if (typed.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("付款方式必须填写！"));
    const auto tooLong = CheckTextLimits({{QStringLiteral("付款方式"), typed, kPaymentMethodMax}});
    if (!tooLong) return Outcome<QString>::Refused(tooLong.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_fkfs"), QStringLiteral("fk_sn"));
        // The length limit was applied to the typed text; normalisation happens only here, on the
        // way into the table.
        ExecSql(QStringLiteral("insert into kzm_fkfs (fk_sn, fk_name) values (?, ?)"), {code, SanitizeText(typed)});
        return code;
    });
}

void DeletePaymentMethod(const QString& code)
{
    ExecSql(QStringLiteral("delete from kzm_fkfs where fk_sn=?"), {code});
}

Outcome<QString> AddAccount(const AccountInput& in)
{
    if (const auto ok = Check(in, QString()); !ok) return Outcome<QString>::Refused(ok.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_yhzh"), QStringLiteral("yh_sn"));
        WriteBankAccount(code, SanitizeName(in.type.trimmed()), SanitizeName(in.name.trimmed()), in.balance,
                         SanitizeName(in.note.trimmed()));
        return code;
    });
}

bool AccountHasJournal(const QString& code)
{
    return InJournal(AccountName(code));
}

// The name is looked up once and tried against both tables; a hit in either one is enough.
bool AccountHasBusiness(const QString& code)
{
    const QString name = AccountName(code);
    return InJournal(name) || InPending(name);
}

Outcome<> ModifyAccount(const QString& code, const AccountInput& in)
{
    if (IsCash(code)) return Outcome<>::Refused(QStringLiteral("“现金”不能修改！"));
    if (const auto ok = Check(in, code); !ok) return ok;
    return RunInTransaction([&]() -> Outcome<> {
        // The stored name and the journal test are taken before ChangeBankAccount, which may
        // replace the name they depend on.
        const QString stored = AccountName(code);
        const bool journal = InJournal(stored);
        const QString name = SanitizeName(in.name.trimmed());
        // The new name is normalised before the comparison, so retyping the stored name is no
        // rename and passes even with business. An account with only pending documents keeps its
        // name but can still receive a new balance below.
        if (name != stored && (journal || InPending(stored)))
            return Outcome<>::Refused(QStringLiteral("该银行账户已有业务发生，不能修改账户名称！"));
        ChangeBankAccount(code, SanitizeName(in.type.trimmed()), name, SanitizeName(in.note.trimmed()));
        // A balance that postings have moved is theirs: the dialog's figure would
        // overwrite it.
        if (!journal) SetBankAccountBalance(code, in.balance);
        return Outcome<>::Ok();
    });
}

// The cash test comes first, so that account gets its own message even when it also has business
// or money on it.
Outcome<> CheckAccountDelete(const QString& code)
{
    if (IsCash(code)) return Outcome<>::Refused(QStringLiteral("“现金”不能删除！"));
    if (AccountHasBusiness(code)) return Outcome<>::Refused(QStringLiteral("该银行账户已有业务发生，不能删除！"));
    // An account without any posting can still hold an opening balance, which would vanish with
    // the row.
    if (!QueryMoney(QStringLiteral("select yh_zje from kzm_yhzh where yh_sn=? order by id limit 1"), {code}).isZero())
        return Outcome<>::Refused(QStringLiteral("该银行账户余额不为零，不能删除！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteAccount(const QString& code)
{
    return DeleteBankAccount(code, [&] { return CheckAccountDelete(code); });
}

Outcome<> SetAccountOpeningAmount(const QString& code, Money amount)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Only journal rows block the opening amount; a pending document does not. Testing inside
        // the transaction keeps the test and the write together.
        if (AccountHasJournal(code)) return Outcome<>::Refused(QStringLiteral("该银行账户已有业务发生，不能建立期初帐！"));
        SetBankAccountBalance(code, amount);
        return Outcome<>::Ok();
    });
}

} // namespace masterdata
