#pragma once
// Whether a business code is still used anywhere: the tables that hold a
// code column (g_sn, kh_sn, ghs_sn, u_sn, ck_sn, …) are found from the schema,
// so a table added later is checked too.
#include <QString>
#include <QStringList>

// Tables of the business database that have the column, in creation order.
QStringList TablesWithColumn(const QString& column);
// The first table (other than those excepted) where the column holds the code,
// or an empty text when no row refers to it.
QString FirstTableUsingCode(const QString& column, const QString& code, const QStringList& except = {});
