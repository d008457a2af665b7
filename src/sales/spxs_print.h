#pragma once
// Printing of sales through the template "report/spxs.fr3": the sale on the
// sales window (its lines under its number in kzm_lsxssp, its values as the
// window shows them) or a sale waiting for audit (its lines in kzm_shsp under
// the field names of sale lines, its values from its header). The dataset is
// Q_GoodsPrin: one row per line, by line id, with the goods' name, unit,
// specification and colour and the discounted price `sj`.
//
// Variables: comName, comTele, comAddress (the firm), khName, khLxr, khTele,
// khAddress (the customer), ckName, jhDate, Note, uName, and the due and paid
// amounts in capitals yf and sf. Values go through the report as text: a
// note holding "'" or "{{" prints as typed.
#include "core/document.h"
#include "sales/engine/spxs_posting.h"

#include <QHash>
#include <QString>

#include "sales/engine/namespace.h"

class Report;

namespace sales {

// Where a printed sale comes from.
enum class SalePrintSource {
    Open = 1,    // the sale being entered
    Pending = 2  // a sale waiting for audit
};

// What the printed sale shows: its values, the names as the window shows
// them and the due.
struct SalePrintout {
    Sale values;
    DocumentNames names;
    Money due;
};

// The variables of the sale on screen: the customer's contact data of its
// customer code, the paid amount rounded to two places before it is written
// in capitals.
QHash<QString, QString> SaleReportVariables(const SalePrintout& p);
// The variables of a waiting sale, read from its header with its customer,
// warehouse and handler; nothing when the number is no waiting sale.
QHash<QString, QString> PendingSaleReportVariables(const QString& docNo);
// The variables of a posted sale, read from its header with its customer,
// warehouse and handler; nothing when the number is no posted sale.
QHash<QString, QString> PostedSaleReportVariables(const QString& docNo);
// Opens Q_GoodsPrin on the lines of the sale.
void OpenSalePrintLines(const QString& docNo, SalePrintSource source);
// Loads the template (a missing file throws DbError), sets the variables and
// opens the lines as the dataset.
void LoadSaleReport(Report& r, const QString& docNo, SalePrintSource source, const QHash<QString, QString>& vars);

} // namespace sales
