#pragma once
// Salesperson purchase statistics: the purchase receipts, purchase returns
// and supplier payments each member of staff handled in a period (compared
// with the bare end day), their lines, and the purchase and return rows of
// the movement journal with their summary per goods item. Every value is
// bound; each list is one statement both engines run.
#include "core/dcomm.h"
#include "core/period.h"

#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// What "查找" confirmed; empty means "not set". Kept until confirmed again.
struct StaffPurchaseConditions {
    QString handlerName = {};   // u_name
    QString documentKind = {};  // "进货单", "退货单" or "付款单"
    QString warehouseCode = {}; // ck_sn
};

struct StaffPurchaseFilter {
    Period period;               // the bare end day
    QString staffName = {};      // the bar's member of staff; empty: everybody
    QString supplierCode = {};   // the supplier picked in "查找"
    StaffPurchaseConditions conditions = {};
};

// 业务员采购单据表: receipts ("采购进货"), returns ("采购退货") and the
// payments that are not 0 (their method as the kind; a negative amount is
// owed: yfje, a positive one paid: sfje), newest first. A document whose
// supplier, handler or warehouse row is gone is listed with empty names.
// Columns djh, ghs_sn, ck_sn, rq, yfje, sfje, zflx, u_sn, dnote, a_name,
// ghs_name, ghs_jm, u_name, ck_name.
SqlText StaffPurchaseDocumentsSql(const StaffPurchaseFilter& f);
// The lines of one receipt ("CJ") or return ("CT"): g_sn, sl, dj, zje,
// g_name, dw_name, gg_name, color_name, in entry order. Empty for any other
// number (a payment has no lines).
SqlText StaffPurchaseDocumentLinesSql(const QString& docNo);
// 商品明细表: the journal's purchase and return rows with a document number
// (opening stock has none), oldest first. "付款单" restricts nothing here.
SqlText StaffPurchaseJournalSql(const StaffPurchaseFilter& f);
// 商品汇总表: the same rows per goods code, net of returns: g_sn, gname,
// dwname, ggname, colorname, ghsname, sl, zje.
SqlText StaffPurchaseGoodsSql(const StaffPurchaseFilter& f);

} // namespace statistics
