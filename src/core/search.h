#pragma once
// Keyword searches. What the user types is matched literally: "%" and "_" are
// no wildcards, in SQL as in the in-memory filters of Query.
//
//     const SqlText c = KeywordCondition({"ghs_name", "ghs_jm", "ghs_sn"}, keyword);
//     OpenQuery(q, "select … where " + c.sql + " order by id", c.params);
#include "core/dcomm.h"

#include <QString>
#include <QStringList>

// The pattern of "like ? escape '\'" that finds the keyword anywhere / at the start.
QString LikeContains(const QString& keyword);
QString LikeStartsWith(const QString& keyword);
// "(a like ? escape '\' or b like ? escape '\' …)" with the keyword's contains
// pattern bound once per column; "1=1" for an empty (or blank) keyword.
// Columns are fixed texts of the calling code (checked to be plain names,
// "alias.column" allowed; a column may be wrapped as "coalesce(x,'')").
SqlText KeywordCondition(const QStringList& columns, const QString& keyword);
