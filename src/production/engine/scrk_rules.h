#pragma once
// Production-in and production-return lines: what the two windows, their
// goods picker and line dialog (and the waiting production-in tab) do with
// lines.
//
// The lines of a document being entered live in kzm_scrksp under the
// window's number (sc_flag 1 production in, -1 return, quantities positive
// for both); a waiting production-in document keeps its lines in
// kzm_scrkspwsh and its header's total (sc_yfje = sc_sfje) equal to the sum
// of their costs, lines of the balancing goods "00000000" left out. The
// picker stages goods in kzm_tempspxf under the key of the window that
// opened it (its reserved number). Every rule here is one transaction; a
// refusal writes nothing.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// Where a production line is kept.
enum class ProductionTarget {
    Entry,   // the document being entered (kzm_scrksp)
    Pending, // a waiting production-in document (kzm_scrkspwsh)
};

// The line dialog's check: a quantity above 0 ("数量不能为0！"; a negative
// quantity, typed or pasted, is refused alike).
Outcome<> CheckProductionQuantity(Money qty);

// The department line dialog's checks (requisitions and department
// returns), in its order: a requisition no larger than the stock shown
// ("领用数量不能大于库存数量，重新输入！"; a return brings goods back in and
// is not capped), then a quantity above 0 ("数量不能为0，重新输入！").
Outcome<> CheckDepartmentLine(bool isReturn, Money shownStock, Money qty);

// The picker's goods: g_jy 0 and a code other than "00000000", kc_sl the
// goods' total stock, most purchased first; with a class, those of the class.
// Columns g_sn, g_name, dw_name, gg_name, color_name, g_jj, kc_sl, g_jm.
SqlText ProductionPickerSql(const QString& classSn = QString());
// The line dialog's starting cost of a picked goods: its average purchase price g_pjjj.
Money ProductionStartingCost(const QString& goods);

// Writes one line of a document being entered (sc_flag 1 or -1), as the
// kind's line writer does; gives its id. No checks.
qint64 InsertProductionLine(const PostingContext& ctx, const QString& docNo, const QString& goods, Money cost, Money qty,
                            int flag);

// The line dialog on a picked goods: stages it under the key (ts_dzl 1);
// gives the staged id.
Outcome<qint64> StageProductionLine(const PostingContext& ctx, const QString& key, const QString& goods, Money cost,
                                    Money qty);
// The line dialog on a staged goods: its quantity (the amount follows at its cost).
Outcome<> ChangeStagedProductionLine(const QString& key, qint64 stagedId, Money qty);
// The picker's "确定(F5)": the lines staged under the key become lines of the
// target under the number in staged order (sc_flag `flag`; waiting documents
// are production in, 1), the key's staging is cleared and a waiting
// document's total follows. Gives the number of lines. Refused for a waiting
// document no longer waiting.
Outcome<int> ConfirmStagedProductionLines(const QString& key, ProductionTarget target, const QString& docNo, int flag);

// The line dialog on a line of the target: the document being entered takes
// the cost and quantity, a waiting document the quantity (its cost stays);
// the line's cost follows and so does a waiting document's total. Refused by
// the dialog's check, for a line not under the number, and for a waiting
// document no longer waiting.
Outcome<> ChangeProductionLine(ProductionTarget target, const QString& docNo, qint64 lineId, Money cost, Money qty);
// "删除": the line and, on a document being entered, every other line of the
// same goods under the number; a waiting document goes with its last line,
// otherwise its total follows. Refused for a waiting document no longer waiting.
Outcome<> DeleteProductionLine(ProductionTarget target, const QString& docNo, qint64 lineId);

// The printed document (reports "scrkd.fr3", "sctkd.fr3") of the document
// being entered or of a waiting one: its lines with the goods' g_name,
// dw_name, gg_name and color_name, in line order.
SqlText ProductionPrintSql(ProductionTarget target, const QString& docNo);

// Refuses a number that is not a waiting production-in document.
Outcome<> CheckProductionInWaiting(const QString& docNo);
// Sets the waiting header's total to the sum of its lines' costs (lines of
// "00000000" left out; 0 without lines).
void UpdatePendingProductionTotal(const QString& docNo);

} // namespace production
