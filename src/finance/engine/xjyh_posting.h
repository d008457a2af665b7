#pragma once
// Cash and bank movements that no document carries: money out of an account
// ("出款", journal kind "现金银行付款"), money into an account ("进款",
// "现金银行收款") and a transfer between two accounts ("银行转账", two rows
// "现金银行转账": the source's negative first, then the target's). What the
// withdrawal, deposit and transfer dialogs of the cash and bank window call,
// and the statements of that window: the accounts with their balances and
// one account's journal of a period.
//
// Each movement is one transaction under the books' write lock through the
// shared journal step (PostCashEntry): the journal row and the account's
// balance move together, dated the day of the posting; the balance is never
// written from a window's list. A refusal comes back with the dialog's text.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "finance/engine/namespace.h"

namespace finance {

struct CashMovement {
    QString accountCode; // kzm_yhzh.yh_sn
    QString handlerCode; // kzm_user.u_sn; the journal keeps the name
    Money amount;        // any amount but 0: a negative one corrects
    QString note;        // trimmed and normalised (SanitizeName) before it is stored
};

// "出款": the account's balance − amount, journal − amount. Refuses an amount
// of 0 ("金额必须填写！"), a handler without a name ("请选择经办人！") and an
// account that is not there ("请选择出款账户！").
Outcome<> PostWithdrawal(const PostingContext& ctx, const CashMovement& m);
// "进款": + amount; the account refusal is "请选择进款账户！".
Outcome<> PostDeposit(const PostingContext& ctx, const CashMovement& m);

struct CashTransfer {
    QString fromAccountCode;
    QString toAccountCode;
    QString handlerCode;
    Money amount;
    QString note;
};
// Refuses, in this order: one account on both sides ("出款、入款不能为同一个账户！"),
// an amount of 0 or less ("金额必须大于0！"), no handler ("请选择经办人！"), an
// account that is not there ("请选择转出账户！", "请选择转入账户！") and an amount
// above the source's balance as it stands in the books
// ("转出的金额不能大于出款账户中的金额！"; the whole balance may go).
Outcome<> PostTransfer(const PostingContext& ctx, const CashTransfer& t);

// The accounts with their balances (every column of kzm_yhzh), by id.
SqlText AccountListSql();
// The journal of one account (by the name the rows keep) in the period, the
// whole end day included; with a handler's name, only that handler's rows;
// by id.
SqlText AccountJournalSql(const QString& accountName, const QString& dateFrom, const QString& dateTo,
                          const QString& handlerName = {});

} // namespace finance
