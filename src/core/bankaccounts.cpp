/*
 * Writes the account rows with bound values, and keeps the balance column yh_zje out of the
 * ordinary change so that editing a name cannot overwrite it.
 */
#include "core/bankaccounts.h"

#include "core/dcomm.h"

void WriteBankAccount(const QString& code, const QString& type, const QString& name, Money balance,
                      const QString& note)
{
    ExecSql(QStringLiteral("insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) values (?, ?, ?, ?, ?)"),
            {code, type, name, balance, note});
}

void ChangeBankAccount(const QString& code, const QString& type, const QString& name, const QString& note)
{
    ExecSql(QStringLiteral("update kzm_yhzh set yh_type=?, yh_name=?, yh_note=? where yh_sn=?"), {type, name, note, code});
}

void SetBankAccountBalance(const QString& code, Money balance)
{
    ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=? where yh_sn=?"), {balance, code});
}

Outcome<> DeleteBankAccount(const QString& code, const std::function<Outcome<>()>& check)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Returning the refusal here leaves before the delete statement is reached. A code that
        // matches no row deletes nothing and still gives Ok.
        if (const Outcome<> allowed = check(); !allowed) return allowed;
        ExecSql(QStringLiteral("delete from kzm_yhzh where yh_sn=?"), {code});
        return Outcome<>::Ok();
    });
}
