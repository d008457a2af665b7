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
// The typed keyword as the searches compare it: trimmed, with the characters
// the stored names were cleaned of written the same way (SanitizeText).
QString SearchKeyword(const QString& typed);
// Appends " and " and the KeywordCondition of the columns to `s`.
void AddKeywordCondition(SqlText& s, const QStringList& columns, const QString& keyword);
// The in-memory counterpart for filters over loaded rows: the text contains
// the keyword as typed (ignoring case), every character literal.
bool KeywordMatches(const QString& text, const QString& keyword);
