#pragma once
// Goods sales statistics: the sale and customer-return rows of the movement
// journal (flags "xs" and "xt", the returns with negative quantity, amount
// and profit, so every sum is net of returns) over a period that counts the
// whole end day (counter sales carry the time of day). Lines of goods no
// longer in the goods master are not counted. Margins lrl = profit × 100 /
// amount and sell-through xswcl = sold × 100 / bought are rounded to 2
// places, 0 when the divisor is 0. Every value is bound.
#include "core/dcomm.h"
#include "core/period.h"
#include "statistics/engine/statsql.h"

#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// The conditions of "过滤", in force until it is confirmed again; empty
// means "not set".
struct SalesStatsConditions {
    QString warehouseName = {}; // ck_name of the journal row
    QString documentKind = {};  // "销售单" (xs) or "退货单" (xt)
    QString handlerName = {};   // u_name of the journal row
};

// The first tab: lines, goods, classes and the class chart.
struct SalesStatsFilter {
    Period period;            // with the whole end day
    QString classCode;        // the goods' class or one below it (prefix of gc_sn); empty: all
    QString keyword;          // goods code, short code, name or specification of the row contains it
    QString warehouseName;    // the window's own warehouse box (ck_name); empty: all
    PartnerChoice customer;   // the customer of the row
    SalesStatsConditions conditions;
};

// The supplier and customer tabs.
struct PartnerStatsFilter {
    Period period;
    QString classCode;
    PartnerChoice partner;
    QString region;       // z_name of the partner
    QString partnerType;  // gt_name of the supplier / kt_name of the customer
};

Period SalesStatsPeriod(const QDate& from, const QDate& to);

// 销售商品明细表: every journal column and lrl per row, newest first.
SqlText SalesLinesSql(const SalesStatsFilter& f);
// 销售商品汇总表: per goods code g_sn, gname, ghsname (the name of the goods'
// recorded supplier, empty when none), sl, zje, lr, lrl; by code.
SqlText SalesGoodsSummarySql(const SalesStatsFilter& f);
// 销售商品分类统计表 and its chart: per class of the goods (a parent class
// holds only its own goods): gc_sn, gcname, sl, zje, lr, lrl; by class code.
SqlText SalesClassSummarySql(const SalesStatsFilter& f);

// 按供货商统计: one row per supplier (forbidden ones too) with what was bought
// from it (jhsl, jhje: the purchase documents' own supplier) and what its
// goods sold (xssl, xsje, xslr: the goods' recorded supplier), zeros when
// nothing; ghs_sn, ghs_name, xswcl, lrl; by code. Only goods whose recorded
// supplier exists count.
SqlText SupplierSalesSql(const PartnerStatsFilter& f);
// The lines sold of the goods recorded under the supplier, newest first.
SqlText SupplierSalesLinesSql(const PartnerStatsFilter& f, const QString& supplierCode);

// 按客户统计: per customer that still exists: ghs_sn (its code), khname, xssl,
// xsje, xslr, lrl; by code.
SqlText CustomerSalesSql(const PartnerStatsFilter& f);
// The customer's lines, newest first.
SqlText CustomerSalesLinesSql(const PartnerStatsFilter& f, const QString& customerCode);
// The customer's goods whose recorded supplier exists: g_sn, gname, ghsname,
// xssl, xsje, xslr, lrl; by code.
SqlText CustomerGoodsSql(const PartnerStatsFilter& f, const QString& customerCode);

} // namespace statistics
