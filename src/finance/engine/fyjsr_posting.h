#pragma once
// Expenses and income other than sales, each under a named type, and the
// types themselves (a name unique over both sides). What the expenses and
// income window, its two entry dialogs and the type dialog call, and the
// statements of the window's two lists and of the voucher reprint.
//
// An entry is one transaction under the books' write lock: its row in
// kzm_yyfy (an expense stored negative, an income positive), the chosen
// account's balance and its journal row ("费用付款" −, "收入收款" +) through
// the shared journal step, dated the day of the posting.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "finance/engine/namespace.h"

namespace finance {

enum class EntrySide {
    Expense, // "费用", types with fy_fx 0
    Income,  // "收入", types with fy_fx 1
};
// "费用" or "收入".
QString SideText(EntrySide side);

// Adds a type of the side: the name and remark trimmed and normalised
// (SanitizeText). Refuses an empty name ("请输入类型名称！") and a name that a
// type of either side has ("类型已经存在，不能加入！"). Gives the type's id.
Outcome<qint64> AddEntryType(EntrySide side, const QString& name, const QString& note);
// Deletes the type; its entries keep its name.
void DeleteEntryType(qint64 id);
// The types of a side (id, fy_lx, fy_fx, fy_note), by id.
SqlText EntryTypesSql(EntrySide side);

struct ExpenseIncomeEntry {
    EntrySide side;
    QString type;        // a type of the side, by name
    Money amount;        // as typed: stored negative for an expense
    QString handlerCode; // kzm_user.u_sn
    QString accountCode; // kzm_yhzh.yh_sn
    QString note;        // trimmed and normalised (SanitizeText)
};
// Refuses, in this order: an amount of 0 ("金额必须填写！"), a type that is not
// one of the side ("请选择费用类型！" / "请选择收入类型！"), a handler without a name
// ("请选择经办人！"), an account that is not there ("请选择付款账户！" /
// "请选择收入账户！"). Gives the entry's id.
Outcome<qint64> PostExpenseIncome(const PostingContext& ctx, const ExpenseIncomeEntry& e);

// What a voucher prints of a stored entry.
struct EntryVoucher {
    EntrySide side;
    Money amount;        // as the voucher reads it: an expense's positive
    QString type;        // fymc
    QString handlerName; // uname
    QString operatorName; // aname
    QString note;        // pnote
};
std::optional<EntryVoucher> ReadEntryVoucher(qint64 id);

// "项目汇总": per type with entries in the period (the whole end day
// included), of one side or both (side empty), fy_lx, the type's fy_note,
// fysc, fyje (Σ fy_je) and the type's id; entries whose type is gone are
// listed too, last.
SqlText EntrySummarySql(const QString& dateFrom, const QString& dateTo, const QString& side = {});
// The entries of one type in the period, with the handler's u_name; of one
// handler when the code is given; by id.
SqlText EntriesOfTypeSql(const QString& type, const QString& dateFrom, const QString& dateTo,
                         const QString& handlerCode = {});

} // namespace finance
