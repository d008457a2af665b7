#pragma once
// Department requisition and department return lines: what the department
// goods picker and its line dialog do with lines.
//
// The picker lists the goods the chosen warehouse holds a stock row of and
// stages the picks per operator in kzm_tempspxf (ts_dzl 0); "确定" copies the
// operator's staged lines onto the document being entered in kzm_bmlysp
// (ly_flag 1 requisition, -1 return, quantities positive for both). Every
// rule here is one transaction; a refusal writes nothing.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// The department picker's goods: those with a stock row in the warehouse,
// g_jy 0 and a code other than "00000000", kc_sl the stock there, most
// purchased first; with a class, those of the class. Columns g_sn, g_name,
// dw_name, gg_name, color_name, g_jj, kc_sl, g_jm.
SqlText DepartmentPickerSql(const QString& warehouseCode, const QString& classSn = QString());
// The cost of a department line: the goods' reference purchase price g_jj.
Money DepartmentLineCost(const QString& goods);

// The line dialog on a picked goods: stages it for the operator at the
// goods' g_jj; gives the staged id. Refused by the dialog's checks.
Outcome<qint64> StageDepartmentLine(const PostingContext& ctx, bool isReturn, Money shownStock, const QString& goods,
                                    Money qty);
// The line dialog on a staged goods: its quantity, re-priced at the goods' g_jj.
Outcome<> ChangeStagedDepartmentLine(const PostingContext& ctx, bool isReturn, Money shownStock, qint64 stagedId,
                                     Money qty);
// The picker's "确定": the operator's staged lines become lines of the
// document under the number in staged order (ly_flag -1 for a return), the
// staging is cleared. Gives the number of lines (none staged: 0, nothing written).
int ConfirmStagedDepartmentLines(const PostingContext& ctx, bool isReturn, const QString& docNo);

} // namespace production
