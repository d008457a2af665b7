#pragma once
// Sales ranking: goods, goods of a class, the customers of one goods item,
// goods-and-customer pairs and slow movers, from the sale and customer-return
// rows of the movement journal (flags "xs" and "xt": signed quantity, amount
// and profit, so sums are net of returns) and, for the slow movers, the
// purchase and purchase-return rows. The period counts the whole end day
// (counter sales carry a time). Margins lrl = profit × 100 / amount and the
// turnover ratio zzbl = sold × 100 / (bought + stock) are rounded to 2
// places, 0 when the divisor is 0. Every value is bound.
#include "core/dcomm.h"
#include "core/period.h"

#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

struct RankingFilter {
    Period period;          // with the whole end day
    QString keyword;        // see each ranking for the columns it is matched in
    QString warehouseCode;  // ck_sn of the journal row; empty: every warehouse
    QString classCode;      // the class ranking: goods whose class code starts with it
};

Period RankingPeriod(const QDate& from, const QDate& to);

// 商品基本排行: per goods sold in the period (not forbidden, not the discount
// item) whose code, short code, name or specification contains the keyword:
// g_sn, g_name, g_kc, xssl, xsje, xslr, lrl; most sold first.
SqlText GoodsRankingSql(const RankingFilter& f);
// 商品分类排行: the same for the goods of the class and its subclasses, with gc_name.
SqlText ClassRankingSql(const RankingFilter& f);

enum class CustomerGrouping { Type, Region, Name };
// 商品明细排行: the customers of the goods whose code, name or specification
// is the keyword (exactly), grouped by the customer's type or region (in
// kt_name; customers since deleted left out) or by the customer's name as
// stored on the row (khname, with xslr and lrl). Most sold first.
SqlText GoodsCustomersSql(const RankingFilter& f, CustomerGrouping by);
// 商品销售客户排行: per goods and customer, the goods' code, short code or
// name containing the keyword or its specification equal to it, every goods
// of the journal: gsn, gname, khname, xssl, xsje, xslr, lrl; most sold first.
SqlText GoodsAndCustomersSql(const RankingFilter& f);
// 滞销商品排行: the goods bought in the period (not forbidden, not the
// discount item), with what they sold in it (0 when nothing): g_sn, g_name,
// cgsl, xssl, g_kc (all warehouses), zzbl; slowest first.
SqlText SlowMoversSql(const RankingFilter& f);

} // namespace statistics
