#pragma once
// Lookups shared by windows and rules: the defaults of a new document, the
// shared partner lists, row tests and the import field map.
#include "core/dcomm.h"

#include <QString>

class Query;

// Defaults of a new document; empty when the table has no suitable row.
// "First" is always the lowest id; an empty value of the preferred row falls
// back to the second choice.
QString DefaultStaffCode();     // first staff row without a name, else the first row
QString DefaultStaffName();     // the same row's name (empty with the seed data)
QString DefaultSupplierCode();  // first supplier marked default and not forbidden, else first not forbidden
QString DefaultSupplierName();
QString DefaultCustomerCode();  // first customer marked default and not forbidden, else first not forbidden
QString DefaultCustomerName();
QString DefaultWarehouseCode(); // first warehouse marked default, else the first
QString DefaultWarehouseName();

// Opens the shared lists Q_Ghsxx / Q_Khxx (partners not forbidden, by id), or
// a window's own list of that kind when given. A list already open on that
// statement stays as it is; a list that a window left with another statement
// is reloaded in the standard form.
void OpenSupplierList(Query* list = nullptr);
void OpenCustomerList(Query* list = nullptr);

// True when "select column from table condition" gives a non-empty first value.
// Callers select a column that is never empty (a code or a date).
bool RecordExists(const QString& table, const QString& column, const QString& condition,
                  const SqlParams& params = {});
// The database column (i_fieldid of kzm_import) that a workbook column caption
// maps to for a table; empty when none.
QString ImportFieldId(const QString& caption, const QString& table);

// The discount goods that balances a document total; never picked, scanned or stocked.
inline const QString kDiscountGoodsSn = QStringLiteral("00000000");
