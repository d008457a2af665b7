#pragma once
// Posting and deletion of department requisitions ("LY") and department
// returns ("LT").
//
// The lines of a document are written under its number while it is entered
// (bmly_rules: kzm_bmlysp, ly_flag 1 requisition, -1 return, quantities
// positive for both). Posting, in this order: the header (ly_zje the total,
// negated for a return); the journal rows ("ly", or "lt" with negative
// quantity and amount), the department in their partner columns; the month
// row of the warehouse (stock quantity and value down for a requisition, up
// for a return); per line the stock row and the goods totals, the warehouse
// row's kc_cbj and the goods' g_jj and g_cbj replaced by the line's unit
// cost; the log. Nothing goes to the day figures, the partner ledger or cash.
//
// The deletion takes the quantities and costs back into the month of the
// document's own date, puts the stock back (a row the warehouse no longer has
// is made at the line's cost), leaves the prices the posting replaced as they
// are, removes the header, the lines and the journal rows, and logs.
//
// Each routine is one transaction under the books' write lock: a refusal or
// a failing statement leaves nothing written.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "production/engine/costedlines.h"

#include <QString>
#include <optional>

#include "production/engine/namespace.h"

namespace production {

enum class DepartmentKind { Requisition, Return };

// The values of a document at the moment it is saved.
using DepartmentDocument = CostedSave<DepartmentKind>;

// The save's checks alone, in the window's order (lines under the number, a
// handler, a warehouse, a department chosen, the department there, every
// line's quantity above 0), then the shared checks. Nothing is written.
Outcome<> CheckDepartmentSave(const DepartmentDocument& doc);
// Posts the document; gives the number of lines.
Outcome<int> PostDepartmentDocument(const PostingContext& ctx, const DepartmentDocument& doc);
// "删除单据": deletes the posted requisition or return of the number with the
// reversal above; gives the number of lines. Refused for a number that is no
// posted department document.
Outcome<int> DeleteDepartmentDocument(const PostingContext& ctx, const QString& docNo);

} // namespace production
