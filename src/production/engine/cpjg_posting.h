#pragma once
// Posting of a processing order, its waiting (unaudited) form and the audit.
//
// A processing order's lines are written under its number while it is
// entered (cpjg_rules). Posting turns them into their lasting effects, in
// this order: the header; the journal rows of the products ("jg"); the month
// row of the receiving warehouse (stock and processed quantity and cost up by
// the order's totals); per product line the receiving warehouse's stock and
// the goods totals, the cost prices replaced by the unit production cost;
// the journal rows of the materials ("pl"); per warehouse and material the
// stock and goods totals down by what the lines consume and the month row of
// that warehouse; the log.
//
// Each routine is one transaction under the books' write lock (RunPosting):
// a refusal or a failing statement leaves nothing written. The saves check,
// in this order: lines on the order, a handler, a warehouse, a producing
// department chosen, then the department there and the shared checks of
// every posting. When the books do not allow stock below zero (cs_kc off),
// the posting and the audit then refuse an order whose materials would take a
// warehouse's stock below zero ("商品…库存不足，当前库存…"), read under the
// lock, so two workstations cannot both use the last of a material. The audit
// posts exactly what the posting posts (the rows in the name of whoever saved
// the waiting order, the log in the auditor's) and refuses an order that no
// longer waits.
#include "core/document.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// The values of a processing order at the moment it is saved; its lines are
// those under its number.
struct ProcessingOrder {
    QString docNo;         // "JG" number
    QString warehouseCode; // receiving warehouse of the products
    QString handlerCode;   // kzm_user.u_sn
    QString deptCode;      // kzm_dept.de_sn, the producing department
    QString date;          // "yyyy-MM-dd"
    QString note;          // trimmed and normalised before it is stored
};

// The saves' checks without saving (the window asks them before the save
// mode): lines on the order, a handler, a warehouse, a producing department,
// the department there, then the shared checks of every posting.
Outcome<> CheckProcessingOrderSave(const ProcessingOrder& order);
// Posts the order (audited save); gives the number of product lines.
Outcome<int> PostProcessingOrder(const PostingContext& ctx, const ProcessingOrder& order);
// Unaudited save: the header into kzm_scjgdwsh (jg_zt 0), the lines copied
// into the waiting tables and removed from the order being entered, the log.
// Stock, journal and month rows stay. Gives the number of product lines.
Outcome<int> SavePendingProcessingOrder(const PostingContext& ctx, const ProcessingOrder& order);
// Posts a waiting order as PostProcessingOrder does (header, product and
// material lines copied from the waiting tables, which stay with jg_zt 1).
Outcome<int> AuditPendingProcessingOrder(const PostingContext& ctx, const QString& docNo);
// "删除单据" on the waiting tab: the waiting order's header and lines.
// Refused for an order that no longer waits.
Outcome<> DeletePendingProcessingOrder(const QString& docNo);

// The waiting tab's list: headers with jg_zt 0 and product lines whose
// number, warehouse name or code or note contains the keyword, left-joined
// with warehouse, handler and department, with zsl and zcb (sums of the
// lines) and zt, in header order (gl_djh, jg_scrq, ck_sn, ck_name, de_name,
// zsl, zcb, u_name, a_name, zt, jg_note).
SqlText PendingProcessingOrdersSql(const QString& keyword);
// The waiting order's product lines with the goods' name, unit,
// specification and colour, in line order.
SqlText PendingProcessingLinesSql(const QString& docNo);

} // namespace production
