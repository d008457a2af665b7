#pragma once
// The entries of the four registers of the partner ledger (kzm_ysyfk): amounts
// a customer owes ("应收款登记", YS), money received from a customer
// ("收款登记", SK), amounts owed to a supplier ("应付款登记", YF) and money paid
// to a supplier ("付款登记", FK).
//
// What the register windows and their entry dialogs call: add, change and
// delete an entry, the number and balance an entry dialog shows. Every call
// is one transaction under the books' write lock: the ledger row, the running
// balances of the partner's later rows and the partner's balance column, and
// for the money registers the account's balance and its cash/bank journal row
// ("收款单" +, "付款单" −) change together or not at all. A refusal comes back
// with the text the dialog shows; nothing is written then.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "finance/engine/namespace.h"

namespace finance {

enum class Register {
    Receivable, // YS, customers
    Receipt,    // SK, customers, money in
    Payable,    // YF, suppliers
    Payment,    // FK, suppliers, money out
};

// What the four registers differ in.
struct RegisterSpec {
    const DocumentKind* kind;   // the entries' numbers
    const PartnerTable* partners;
    QString ledgerKind;         // k_type: "kh" or "ghs"
    QString docKind;            // k_djlx: "YS", "SK", "YF", "FK"
    QString docText;            // k_djtxt: "增加应收款", "收款", "增加应付款", "付款"
    int flag;                   // k_flag: 1 due, -1 money
    bool money;                 // SK and FK move an account and write a journal row
    QString settleText;         // k_fkfs of the due registers: "应收款", "应付款"
    QString journalKind;        // xj_dlx of the money registers: "收款单", "付款单"
    int journalSign;            // +1 money in, -1 money out
    QString addCaption;         // "增加应收款" …: the dialog's caption on adding, the log's word
    QString changeCaption;      // "修改应收款" …
    QString deleteLog;          // "删除应收款" …
    QString noPartner;          // "请选择客户！" / "请选择供货商！"
    QString zeroAmount;         // "应收款不能为0！" …
    QString noAccount;          // "请选择收款账户！" / "请选择付款账户！"
    QString deleteQuestion;     // "您确定要删除该应收款信息吗？" …
    QString listTitle;          // the printed list: "应收款登记表" …
};
const RegisterSpec& SpecOf(Register r);

// An entry as its dialog holds it.
struct RegisterEntry {
    QString partnerCode; // on adding; a change keeps the entry's partner
    QString date;        // "yyyy-MM-dd"
    Money amount;        // k_yfje (due registers) or k_sfje (money registers); negative corrects
    QString handlerCode; // kzm_user.u_sn
    QString accountCode; // kzm_yhzh.yh_sn (money registers)
    QString note;        // stored trimmed in the ledger, as typed in the journal
};

struct RegisterPosted {
    qint64 id = 0;        // the ledger row
    QString docNo;
    Money partnerBalance; // the partner's balance afterwards
};

// Adds the entry under a number taken inside the transaction (the next of
// today's numbers of the register): its ledger row with the balance as of
// its date, the partner's later rows and balance; a money entry also posts
// its journal row and moves the account. The partner is not counted.
Outcome<RegisterPosted> AddRegisterEntry(const PostingContext& ctx, Register r, const RegisterEntry& e);
// Changes the entry with the ledger row `id`: its handler, amount, note and
// date (and the account of a money entry), the operator becoming the
// context's. The partner's rows are recomputed from the earlier of the old
// and new date. A money entry gives its old amount back to the account it
// named and moves the new amount on the account now chosen; its journal row
// follows (written anew when it is missing).
Outcome<RegisterPosted> ChangeRegisterEntry(const PostingContext& ctx, Register r, qint64 id, const RegisterEntry& e);
// Deletes the entry: a money entry first gives its amount back to the account
// it named and loses its journal row; the partner's rows from the entry's
// date on and its balance follow. Gives the partner's balance.
Outcome<Money> DeleteRegisterEntry(const PostingContext& ctx, Register r, qint64 id);

// The number an entry dialog shows when it opens (the number stored is taken
// again when the entry is saved).
QString NextRegisterNo(Register r);
// The partner's balance as the entry dialog shows it: what its ledger says it
// owes or is owed now (PartnerBalanceOf); 0 without rows.
Money RegisterPartnerBalance(Register r, const QString& partnerCode);

} // namespace finance
