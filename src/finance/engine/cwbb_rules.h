#pragma once
// The financial statements: partner balances with the documents behind them,
// the income statement of a period with its cumulative figures and the
// entries behind a line, the balance sheet as of a day, the pies of income
// and expenses and the monthly profit and expense figures.
//
// A statement is built into the operator's scratch rows of kzm_tempspxf (by
// a_name, hy_sn the statement's tag "cwbb"): g_sn the line's code (the lines
// show in the text order of their codes), ts_note its caption, ts_dj the
// period's amount, ts_zje the cumulative amount (the balance sheet's amount,
// a pie slice's value). Each build first clears the operator's statement
// lines and writes every line in one transaction, so a failure leaves the
// lines of the build before it. Another operator's lines, and the goods lines
// and materials the operator's other windows have staged (kzm_tempspxf,
// kzm_scjgdpltmp), are never read nor touched. The figures come from a fixed number of grouped
// statements, however many types and accounts there are.
//
// Stored dates are compared as text with the whole end day counted (counter
// sales keep the time after the date).
#include "core/dcomm.h"
#include "core/money.h"
#include "core/period.h"
#include "core/posting.h"

#include <QList>
#include <QString>
#include <optional>

#include "finance/engine/namespace.h"

namespace finance {

// ---- Partner balances ("应收应付表") ----

// Customers with kh_lwje ≠ 0 and suppliers with ghs_lwje ≠ 0 whose code,
// name or short code begins with the keyword (every one for an empty
// keyword): dwsn, dwname, ysje (the customer's balance), yfje (the
// supplier's), dwlx ("客户" / "供货商"). Two statements to be read in turn
// (Query::setSqlInTurn): the suppliers by dwsn, then the customers by dwsn,
// each read in its code's order so that the whole list is never sorted.
QList<SqlText> PartnerBalancesSql(const QString& keyword);

enum class PartnerDocFilter {
    All,     // "所有单据"
    Owing,   // "仅欠款单据": wfje ≠ 0
    Settled, // "不欠款的单据": wfje = 0
};
// The texts of the filter's list, in its order.
QStringList PartnerDocFilterTexts();

// The partner's documents dated in the period, newest first: rq, djh, zflx,
// yfje, sfje, wfje (yfje − sfje), a_name, u_name, dnote. A supplier's purchase
// receipts and returns ("供货商"), a customer's sales and customer returns
// ("客户"); any other type lists nothing.
SqlText PartnerDocumentsSql(const QString& partnerType, const QString& partnerCode, const Period& period,
                            PartnerDocFilter filter);

// ---- Statement lines ----

struct StatementLine {
    QString code;    // g_sn
    QString caption; // ts_note, indented with blanks
    Money period;    // ts_dj
    Money total;     // ts_zje
};

// The report window keeps the lines it builds in kzm_tempspxf under its own
// key (core/document.h ScratchKey), each build in place of the last.
// The lines as the grids show them: g_sn, ts_note, ts_dj, ts_zje, by g_sn.
SqlText StatementLinesSql(const QString& key);
// The same lines, read back.
QList<StatementLine> ReadStatementLines(const QString& key);
// Deletes the key's lines (the window's close).
void ClearStatementLines(const QString& key);

// Income statement: 100 "[收入类]" = 101 + 102; 101 "  销售收入" (sales and
// customer returns' yfje); 102 "  其他收入" = its type lines 1021, 1022 …
// (each income type with entries, by its first entry, Σ fy_je); 200
// "[支出类]" = 201 + 202; 201 "  销售成本" (Σ gl_zje − gl_lr of the journal's
// "xs"/"xt" rows); 202 "  其他费用" = its type lines 2021 … (Σ −fy_je);
// 300 "[总利润]" = 100 − 200. ts_zje over all time, ts_dj over the period.
void BuildIncomeStatement(const QString& key, const Period& period);

// The entries behind a line of the income statement in the period, newest
// first: rq, lx, je, u_name, dnote. Nothing for the lines 100, 200 and 300.
std::optional<SqlText> IncomeLineDetailSql(const QString& code, const QString& caption, const Period& period);

// Balance sheet as of the day (the whole day counted): 100 "[资产合计]" =
// 101 + 102 + 103 + 104 + 105; 101 "  库存商品总值" (today's stock at cost);
// 102 "  固定资产总值" (Σ zc_je); 103 "  现金" (the journal of "现金"); 104
// "  全部银行合计" with a line per other account name of the journal (1041 …
// 1049, then 10490001 …, all between 104 and 105); 105 "  应收款合计" (the
// customers' ledger balances as of the day: opening + due − paid of every
// customer row of kzm_ysyfk up to it, register entries included); 200
// "[负债合计]" = 201; 201 "  应付款合计" (the suppliers' ledger balances as of
// the day, the same way). Cash and bank are sums
// of the journal: an account's opening amount written without a journal row
// is not in them.
void BuildBalanceSheet(const QString& key, const QString& day);
// The code of the n-th (0-based) account line of the balance sheet.
QString AccountLineCode(int n);

// Pies over all time: 101 "销售收入" (line 101) and a slice per income type
// from 1021; 201 "销售成本" (line 201) and a slice per expense type from 2021
// (expenses positive).
void BuildIncomePie(const QString& key);
void BuildExpensePie(const QString& key);

// The months from `fromMonth` through `toMonth` ("yyyy-MM"): js_rq and xslr,
// the month summary's sales less their cost (profit) or the expenses
// counted positive (expenses), by month.
SqlText MonthlyProfitSql(const QString& fromMonth, const QString& toMonth);
SqlText MonthlyExpenseSql(const QString& fromMonth, const QString& toMonth);
// "yyyy-MM" of a year and a month (one digit padded).
QString MonthText(int year, int month);

} // namespace finance
