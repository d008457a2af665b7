#pragma once
// Keyword searches. A search compares the stored text and the typed keyword in
// one form, SearchText, whichever of them was written with ASCII punctuation
// and whichever with its full-width form; what the user types is matched
// literally: "%" and "_" are no wildcards, in SQL as in the in-memory filters
// of Query.
//
//     const SqlText c = KeywordCondition({"ghs_name", "ghs_jm", "ghs_sn"}, keyword);
//     OpenQuery(q, "select … where " + c.sql + " order by id", c.params);
#include "core/dcomm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The form in which every search compares texts: SanitizeText, applied alike
// to the stored text and to the keyword, so that "[括号](x)" stored as typed,
// "[括号]（x）" stored normalised and either of them typed meet.
QString SearchText(const QString& text);
// The characters SearchText changes (all of them ASCII, each on its own),
// with what it writes for each: one character, or nothing when it drops it.
// The engines' search_text function is made of this list.
QList<QPair<char, QString>> SearchTextChanges();

// The pattern of "like ? escape '\'" that finds the keyword anywhere / at the start.
QString LikeContains(const QString& keyword);
QString LikeStartsWith(const QString& keyword);
// "(search_text(a) like ? escape '\' or search_text(b) like ? escape '\' …)"
// with the contains pattern of the keyword's SearchText bound once per
// column; "1=1" for a keyword that is empty in that form (blank, or only
// dropped characters). Columns are fixed texts of the calling code (checked
// to be plain names, "alias.column" allowed; a column may be wrapped as
// "coalesce(x,'')").
SqlText KeywordCondition(const QStringList& columns, const QString& keyword);
// The same for columns that start with the keyword (a class typed by the
// start of its name or short code).
SqlText PrefixCondition(const QStringList& columns, const QString& keyword);
// The typed keyword as the searches compare it: trimmed, in its SearchText form.
QString SearchKeyword(const QString& typed);
// Appends " and " and the KeywordCondition of the columns to `s`.
void AddKeywordCondition(SqlText& s, const QStringList& columns, const QString& keyword);
// The in-memory counterpart for filters over loaded rows: the text contains
// the keyword (ignoring case), both in their SearchText form, every character
// literal.
bool KeywordMatches(const QString& text, const QString& keyword);
