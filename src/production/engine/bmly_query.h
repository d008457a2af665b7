#pragma once
// The statements of the requisition and department return windows: the
// lines of a document (while it is entered, posted, or printed) and the
// three views of their query tab. Requisitions and returns share their
// tables; the number's prefix ("LY", "LT") and the journal kind ("ly", "lt")
// keep the two windows' lists apart.
#include "core/dcomm.h"
#include "production/engine/bmly_posting.h"

#include <QHash>
#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct DepartmentQuery {
    DepartmentKind kind = DepartmentKind::Requisition;
    QString from, to; // "yyyy-MM-dd", both days included
    QString keyword;  // the number (documents) or the goods' code, name or short code
    QString dept;     // empty: every department
};

// The lines of a number with the goods' name, unit, specification and
// colour, in entry order (id, gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag,
// a_name, g_name, dw_name, gg_name, color_name).
SqlText DepartmentLinesSql(const QString& docNo);
// "单据表": the headers with their warehouse, department and handler names
// and zsl the sum of their lines' quantities (a header without lines is not
// listed), zje the header's total; newest first.
SqlText DepartmentDocumentsSql(const DepartmentQuery& q);
// "汇总表": per department and goods, zsl and zje the sums of the lines;
// by department code, then goods code.
SqlText DepartmentSummarySql(const DepartmentQuery& q);
// The lines of one goods in the department's documents of the period, with
// each document's date, note, warehouse, handler and department.
SqlText DepartmentSummaryLinesSql(const DepartmentQuery& q, const QString& goods, const QString& dept);
// "明细表": the journal rows of the kind, newest first.
SqlText DepartmentDetailSql(const DepartmentQuery& q);

// The printed form's variables of a posted document (ckName, uName, jhDate,
// deName, Note); empty when the number is not posted.
QHash<QString, QString> PostedDepartmentVariables(const QString& docNo);

} // namespace production
