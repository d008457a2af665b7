#pragma once
#include <QSqlDatabase>

// Registers on a SQLite connection the engine behaviour the statements rely on:
// round(x[, n]) rounding exact halves to the even digit; sum, total and avg that
// take every value as a fixed-point number of four decimals, so sums of stored
// amounts are exact; len(x); search_text(x), the form in which searches
// compare texts (SearchText of core/search.h). Throws DbError when the handle is unavailable.
void RegisterEngineFunctions(const QSqlDatabase& db);
