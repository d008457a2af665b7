#pragma once
// The statements of the sales document query and of the customer return
// query: posted sales and posted customer returns as documents, as a goods
// summary and as movement-journal detail, over a period with a keyword and the
// advanced search's customer, warehouse and operator; the sales chart by day;
// the goods a return may take back. Every value is bound; the keyword is
// matched literally, in the one form of every search (KeywordCondition).
#include "core/dcomm.h"

#include "sales/engine/namespace.h"

namespace sales {

struct SalesDocQuery {
    QString keyword;       // as typed in the window
    QString customer;      // the advanced search's customer text; empty: any
    QString dateFrom;      // "yyyy-MM-dd", both ends included
    QString dateTo;
    QString warehouseCode; // empty: every warehouse
    QString operatorName;  // empty: every operator
};

// The profit rate in percent of a journal row (alias j): gl_lr × 100 / gl_zje
// to two decimals, 0 when the amount is 0.
QString ProfitRateSql();

// Posted sales.
// "单据表": headers with wfje, kh_name, kh_jm, ck_name, u_name, gtype; keyword
// on number, customer name and short code; newest first.
SqlText SalesDocumentsSql(const SalesDocQuery& q);
// The lines of one sale with their goods and sj = ls_dj × ls_dzl, in line order.
SqlText SaleLinesSql(const QString& saleNo);
// The lines a printed sale shows: those with ls_dzl <> 0.
SqlText SalePrintLinesSql(const QString& saleNo);
// "汇总表": per goods, sl and zje over the sale lines of the period.
SqlText SalesGoodsSummarySql(const SalesDocQuery& q);
// The sales journal rows of one goods under the summary (period and keyword
// as for the summary).
SqlText SalesGoodsJournalSql(const QString& goodsSn, const SalesDocQuery& q);
// "明细表": sales journal rows with lr, lrl and the sale's gl_djh2; keyword on
// number and customer name only.
SqlText SalesJournalSql(const SalesDocQuery& q);
// "日销售统计图": per sales date xssl, xsje, xslr (at the preset purchase price)
// and gsn; keyword on number, customer code, short code and name. With a goods
// code: that goods only, no keyword.
SqlText SalesChartSql(const SalesDocQuery& q, const QString& goodsSn = {});

// Posted customer returns, amounts shown the way round the user reads them.
// "单据表": headers with yfje, sfje, wfje, yhje 0, kh_name, kh_jm, ck_name,
// u_name, gtype; keyword on number, customer name and short code; newest first.
SqlText CustomerReturnDocumentsSql(const SalesDocQuery& q);
SqlText CustomerReturnLinesSql(const QString& returnNo);
// "汇总表": per goods, sl and zje over the return lines of the period.
SqlText CustomerReturnGoodsSummarySql(const SalesDocQuery& q);
// The return journal rows of one goods, any date, with sl and zje positive.
SqlText CustomerReturnGoodsJournalSql(const QString& goodsSn);
// "明细表": return journal rows with sl and zje; keyword on number and customer name.
SqlText CustomerReturnJournalSql(const SalesDocQuery& q);

// The goods a return may take back into `warehouseCode`: sold at least once
// (to `customerCode` when `soldToCustomerOnly`) and with a stock row in the
// warehouse, with its kc_sl; by the goods' id. With a class code: the goods of
// that class (direct members) not disabled, most sold first.
SqlText ReturnableGoodsSql(const QString& warehouseCode, const QString& customerCode, bool soldToCustomerOnly,
                           const QString& classSn = {});

} // namespace sales
