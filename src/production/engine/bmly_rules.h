#pragma once
// Department requisition and department return lines: what the department
// goods picker and its line dialog do with lines.
//
// The picker lists the goods the chosen warehouse holds a stock row of and
// stages the picks in kzm_tempspxf (ts_dzl 0) under the key of the window
// that opened it (its reserved number); "确定" copies the key's staged lines
// onto the document being entered in kzm_bmlysp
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

// Writes a line under the number of a document being entered (ly_flag 1 a
// requisition, -1 a return; ly_zje = qty × cost); gives its id.
qint64 InsertDepartmentLine(const PostingContext& ctx, const QString& docNo, const QString& goods, Money cost, Money qty,
                            int flag);

// "修改" on a line of the document being entered: its quantity, re-priced at
// the goods' g_jj; refused by the line dialog's checks or for a line not
// under the number.
Outcome<> ChangeDepartmentLine(bool isReturn, Money shownStock, const QString& docNo, qint64 lineId, Money qty);
// "删除": the line and every other line of the same goods under the number;
// gives the number of lines deleted.
int DeleteDepartmentLine(const QString& docNo, qint64 lineId);

// The line dialog on a picked goods: stages it under the key at the goods'
// g_jj; gives the staged id. Refused by the dialog's checks.
Outcome<qint64> StageDepartmentLine(const PostingContext& ctx, const QString& key, bool isReturn, Money shownStock,
                                    const QString& goods, Money qty);
// The line dialog on a staged goods: its quantity, re-priced at the goods' g_jj.
Outcome<> ChangeStagedDepartmentLine(const QString& key, bool isReturn, Money shownStock, qint64 stagedId, Money qty);
// The picker's "确定": the lines staged under the key become lines of the
// document under the number in staged order (ly_flag -1 for a return), the
// key's staging is cleared. Gives the number of lines (none staged: 0,
// nothing written).
int ConfirmStagedDepartmentLines(const QString& key, bool isReturn, const QString& docNo);

} // namespace production
