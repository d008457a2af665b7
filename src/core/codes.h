#pragma once
// Business codes and document numbers. Table and column names are fixed by
// the calling code; every value is bound.
#include <QDate>
#include <QString>

// Next six-digit master code of a table: "100001" for the first, then the
// largest stored code plus one.
QString NextMasterCode(const QString& table, const QString& column);
// The same on the account-set catalogue.
QString NextCatalogCode(const QString& table, const QString& column);
// Next document number of today: prefix + yymmdd + six-digit day sequence
// from "010001", also looking at the pending and held tables of the prefix.
QString NextDocNo(const QString& table, const QString& column, const QString& prefix);
// The same for the document date given as "yyyy-MM-dd"; throws for a bad date.
QString NextDocNoForDate(const QString& table, const QString& column, const QString& prefix, const QString& date);
// The number for an explicit date (today's routine calls it).
QString NextDocNoOn(const QString& table, const QString& column, const QString& prefix, const QDate& date);
