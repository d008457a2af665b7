#pragma once
// The statements of the customer accounts pages after the documents list:
// what customers bought and returned (per goods, line by line, per month),
// their balances, receipts and events, and the analysis of consumption by
// customer type, by region and of customers gone quiet.
//
// Consumption rows are the movement journal's sale and customer-return rows
// (flags "xs" and "xt", returns stored negative), so sums are net of returns.
// A period counts the whole end day. The customer text is matched "contains"
// in the one form of every search; an empty text matches every customer.
// Customers, handlers, warehouses and goods are left-joined where a row can
// stand without them, so no document drops out. Every value is bound.
#include "core/dcomm.h"
#include "core/outcome.h"
#include "core/period.h"

#include <QDate>
#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

struct CustomerAccountsFilter {
    QDate from;
    QDate to;
    QString customer; // the page's customer text as typed
    Period period() const { return Period::of(from, to, PeriodEndRule::WholeDay); }
};

// 客户消费情况表.
// Per goods: g_sn, g_name, dw_name, sl, zje, g_kc, gg_name, color_name,
// g_sccs, g_bz, g_jm over the consumption rows of existing customers whose
// number, customer name or short code contains the text; in goods order.
SqlText ConsumptionSummarySql(const CustomerAccountsFilter& f);
// The consumption rows of one goods under the summary (same conditions):
// ghs_name, gl_djh, gl_kdrq, gl_dj, gl_sl, gl_zje, dw_name, gg_name, t_ph.
SqlText ConsumptionGoodsLinesSql(const CustomerAccountsFilter& f, const QString& goodsSn);
// The journal rows of posted sales whose number or customer name contains
// the text, with lr (the recorded profit), lrl (margin in percent at the
// goods' purchase price, 2 places, 0 for an amount of 0), gl_djh2, ls_note.
SqlText ConsumptionFlowSql(const CustomerAccountsFilter& f);
// Per month ("yyyy-MM" in kdrq) of sale rows whose customer name or short
// code contains the text: xssl, xsje, xslr; newest month first.
SqlText ConsumptionByMonthSql(const CustomerAccountsFilter& f);

// 客户退货情况表.
// Per goods over the return lines of returns dated in the period whose
// number, customer name, short code or code contains the text: sl and zje
// negative, with the goods' columns as the consumption summary.
SqlText ReturnSummarySql(const CustomerAccountsFilter& f);
// Return journal rows of one goods whose customer code, name or short code
// contains the text.
SqlText ReturnGoodsLinesSql(const CustomerAccountsFilter& f, const QString& goodsSn);
// The journal rows of posted returns whose number, customer name, short code
// or code contains the text, with th_note and kh_jm.
SqlText ReturnFlowSql(const CustomerAccountsFilter& f);

// 客户账务信息: every customer (forbidden ones too) whose name or short code
// contains the text, in customer order: kh_sn, kh_name; what the period's
// documents say: xsje (sales due), thje (returns, negative), hjje (the two
// together); and what the customer's ledger says (core's ledger figures):
// qcje (owed before the period), ysje (made due in it), ssje (received in
// it), qkje (owed at its end, qcje + ysje − ssje).
SqlText CustomerBalancesSql(const CustomerAccountsFilter& f);
// 客户回款明细: the money received in the period as the customers' ledgers
// hold it, one row per ledger row that took money off: a sale's amount
// received when posted, a return's refund (negative), a receipt spread over
// documents and a register receipt each with its whole amount; so the list
// adds up to ssje above. djh, rq, fktype, sfje, yfje, dnote, kh_sn, kh_name,
// kh_jm, u_name, a_name, ck_name; by number.
SqlText CustomerReceiptsSql(const CustomerAccountsFilter& f);
// 客户事件跟踪: receipts (with an amount, or the opening receivable), sales,
// returns and the register entries: djh, rq, fktype, yfje, sfje, yhje, wfje
// and the names; by number.
SqlText CustomerEventsSql(const CustomerAccountsFilter& f);

// 客户消费分析.
enum class CustomerGroup { Type, Region };
// The label of the group of customers without a type / region.
QString NoGroupLabel(CustomerGroup by);
// Per type (or region) whose name contains `groupText` (empty: all): khtype
// (NoGroupLabel for an empty name), xssl, xsje, xslr.
SqlText ConsumptionByGroupSql(const CustomerAccountsFilter& f, CustomerGroup by, const QString& groupText);
// The customers of one group (the row's khtype): kh_sn, kh_name, xssl, xsje, xslr.
SqlText CustomersOfGroupSql(const CustomerAccountsFilter& f, CustomerGroup by, const QString& groupLabel);

// The number of days of the churn list as typed: a whole number 1 to 9999.
Outcome<int> ChurnDays(const QString& typed);
// The first day that counts as recent business: `today` − `days`.
QDate ChurnCutoff(int days, const QDate& today);
// Customers with consumption rows but none since the cut-off: kh_sn,
// kh_name, kh_lxr, kh_tele, kt_name, z_name, xssl, xsje, xslr; by code.
SqlText ChurnedCustomersSql(const QDate& cutoff);
// The consumption rows of one customer before the cut-off, newest first.
SqlText ChurnHistorySql(const QString& customerSn, const QDate& cutoff);

} // namespace sales
