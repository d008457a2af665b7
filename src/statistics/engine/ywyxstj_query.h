#pragma once
// Salesperson sales statistics and commission: the sales, customer returns
// and customer receipts each member of staff handled in a period (the end day
// taken whole), their lines, the goods sold with each item's history, the
// journal's sale and return lines with their margin, and each member's
// performance with the commission and its breakdown per customer. Every value
// is bound; each list is one statement both engines run.
#include "core/dcomm.h"
#include "core/period.h"

#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// What "查询" confirmed; empty means "not set". Kept until confirmed again.
struct StaffSalesConditions {
    QString warehouseName = {}; // ck_name
    QString documentKind = {};  // "销售单", "退货单" or "付款单"
};

struct StaffSalesFilter {
    Period period;              // the end day whole
    QString staffName = {};     // the bar's member of staff; empty: everybody
    QString customerCode = {};  // the customer picked in "查询"
    StaffSalesConditions conditions = {};
};

// 销售单据表: sales ("销售付款"; yfje the receivable plus the discount
// written off on collection), returns ("退货支出", amounts as stored,
// negative) and receipts (their method as the kind; a negative amount is
// owed: yfje, a positive one received: sfje), newest first. Profit and margin
// from the document's journal rows. A receipt whose customer or handler row
// is gone is listed with empty names. Columns djh, khsn, khname, rq, yfje,
// sfje, lr, lrl, fktype, uname, dnote, aname, ckname. `byStaff` orders
// them by member first (the printed list).
SqlText StaffSalesDocumentsSql(const StaffSalesFilter& f, bool byStaff = false);
// The lines of one sale ("XS") or customer return ("XT"): g_sn, sl, dj, zje,
// g_name, dw_name, gg_name, color_name in entry order; empty for any other
// number.
SqlText StaffSalesDocumentLinesSql(const QString& docNo);
// 销售商品汇总: per goods item sold or returned in the period (by the member
// when chosen; the conditions do not apply): g_sn, g_name, dw_name, gg_name,
// color_name, g_sccs, g_bz, g_kc, sl, zje, lr; by code.
SqlText StaffSalesGoodsSql(const StaffSalesFilter& f);
// The sales and return rows of one goods item of every period and member, by
// number.
SqlText StaffSalesGoodsHistorySql(const QString& goodsCode);
// 销售商品明细: the journal's sale and return rows with lrl, newest first.
SqlText StaffSalesLinesSql(const StaffSalesFilter& f);

// 业务员业绩统计: one row per named member (only `staffCode` when given),
// by code: yfje sales receivable, thje returns (positive), hjje net, sfje
// received (at the sale, less refunds, plus receipts as stored), wfje
// outstanding, u_tc the rate in percent, tcje the commission on sfje.
SqlText StaffPerformanceSql(const Period& period, const QString& staffCode = {});
// The member's sales per customer: kh_name, yfje, thje, hjje, sfje (received
// at the sales less refunded on the returns), wfje; by customer code. A
// customer whose row is gone is listed without a name.
SqlText StaffCustomerBreakdownSql(const Period& period, const QString& staffCode);

} // namespace statistics
