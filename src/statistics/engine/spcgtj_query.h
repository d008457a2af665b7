#pragma once
// Goods purchase statistics: the purchase and purchase-return rows of the
// movement journal (kzm_goodslist, flags "cj" and "ct"; the returns carry
// negative quantities and amounts, so every sum is net of returns) over a
// period compared with the bare end day. Every value is bound; each list is
// one statement both engines run.
#include "core/dcomm.h"
#include "core/period.h"

#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// The conditions of the detail and the goods summary; empty means "not set".
struct PurchaseStatsConditions {
    QString supplierCode = {};    // the supplier picked in the conditions dialog
    QString supplierKeyword = {}; // typed without a pick: code, short code or name contains it
    QString handlerName = {};     // u_name of the journal row
    QString documentKind = {};    // "进货单" (cj) or "退货单" (ct)
    QString warehouseCode = {};   // ck_sn of the journal row
};

struct PurchaseStatsFilter {
    Period period;       // compared with the bare end day
    QString classCode;   // the goods' class or one below it (prefix of gc_sn); empty: all classes
    QString keyword;     // goods code, short code, name or specification of the journal row contains it
    PurchaseStatsConditions conditions;
};

// The period of this window: the end day bare.
Period PurchaseStatsPeriod(const QDate& from, const QDate& to);

// 商品采购明细表: every row whose supplier still exists (opening stock has
// none), newest first. Columns g_sn, g_name, g_jm, ghs_name, ck_name, dw_name,
// gg_name, color_name, gl_djh, gl_kdrq, gl_dj, gl_sl, gl_zje, u_name, a_name.
SqlText PurchaseJournalSql(const PurchaseStatsFilter& f);
// 商品采购汇总表: the same rows per goods code: g_sn, gname, dwname, ggname,
// colorname, ghsname (the greatest supplier name of its rows), sl, zje; by code.
SqlText PurchaseGoodsSummarySql(const PurchaseStatsFilter& f);
// The goods summary (g_sn, gname … sl, zje by code) over the journal rows
// `fromWhere` gives (" from kzm_goodslist gl … where …").
SqlText PurchaseGoodsSummaryOver(SqlText fromWhere);
// 商品采购分类统计表 and its chart: per class of the goods (a parent class
// holds only its own goods), every row including opening stock and rows of
// deleted suppliers; neither keyword nor conditions apply. gcname, sl, zje;
// by class code.
SqlText PurchaseClassSummarySql(const PurchaseStatsFilter& f);

} // namespace statistics
