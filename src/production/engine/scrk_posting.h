#pragma once
// Posting of production in and production return, the waiting
// production-in documents and their audit.
//
// The lines of a document are written under its number while it is entered
// (scrk_rules). Posting, in this order: the header (sc_flag 1 in, -1 return;
// sc_yfje = sc_sfje = the total, negated for a return); the journal rows
// ("sc", or "st" with negative quantity and amount), the department in their
// partner columns; the month row of the warehouse (stock and processed
// quantity and cost, up for production in, down for a return); per line the
// stock row and the goods totals, the cost prices replaced by the line's
// unit cost (a return too; a return can take the stock below zero and makes
// a missing row with the negative quantity); the log.
//
// Each routine is one transaction under the books' write lock (RunPosting):
// a refusal or a failing statement leaves nothing written. The saves check,
// in this order: lines under the number, a handler, a warehouse, a producing
// department chosen, then the department there and the shared checks. Only
// production in has a waiting form; its audit posts what the posting posts
// and refuses a document that no longer waits.
#include "core/document.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <optional>

#include "production/engine/namespace.h"

namespace production {

enum class ProductionKind { In, Return };

// The values of a production document at the moment it is saved; its lines
// are those under its number.
struct ProductionDocument {
    ProductionKind kind = ProductionKind::In;
    QString docNo;         // "SC" or "ST" number
    QString warehouseCode;
    QString handlerCode;
    QString deptCode;
    QString date;          // "yyyy-MM-dd"
    QString note;          // trimmed and normalised before it is stored
    // The "总金额：" the operator may overtype; none: the sum of the line costs.
    std::optional<Money> total{};
};

// The saves' checks alone, in their order, before the window asks how to
// save: nothing is written.
Outcome<> CheckProductionSave(const ProductionDocument& doc);
// Posts the document; gives the number of lines.
Outcome<int> PostProductionDocument(const PostingContext& ctx, const ProductionDocument& doc);
// Unaudited save of a production in: the header into kzm_scrkdwsh with the
// sum of the line costs and sc_zt 0, the lines copied into kzm_scrkspwsh and
// removed from kzm_scrksp, the log. Gives the number of lines. A return is
// refused: it has no waiting form.
Outcome<int> SavePendingProductionIn(const PostingContext& ctx, const ProductionDocument& doc);
// Posts a waiting production in as PostProductionDocument does; its rows stay
// with sc_zt 1.
Outcome<int> AuditPendingProductionIn(const PostingContext& ctx, const QString& docNo);
// "删除单据" on the waiting tab. Refused for a document that no longer waits.
Outcome<> DeletePendingProductionIn(const QString& docNo);

// The waiting tab's list: headers with sc_zt 0 whose number, warehouse name
// or code or note contains the keyword, left-joined with warehouse, handler
// and department, in header order (gl_djh, sc_rq, sc_yfje, ck_sn, ck_name,
// de_name, u_name, a_name, zt, sc_note).
SqlText PendingProductionInSql(const QString& keyword);
// The waiting document's lines with the goods' name, specification, colour
// and unit, in line order.
SqlText PendingProductionLinesSql(const QString& docNo);

} // namespace production
