/*
 * Turns a typed keyword into SQL text with bound parameters, or tests it against text already in
 * memory. The keyword is trimmed and brought to its SearchText form, then its wildcards are
 * escaped, and the pattern is bound once for each column. Column names are spliced into the SQL,
 * so each passes a check first. Both paths rest on SanitizeText, which is why a database search
 * and a filter over loaded rows agree on punctuation.
 */
#include "core/search.h"

#include "core/textutil.h"

#include <QRegularExpression>

#include <array>

namespace {
// The backslash is escaped as well, since it is the escape character of the "like" itself: "5%_a"
// becomes "5\%\_a".
QString EscapeLikeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

void CheckColumn(const QString& column)
{
    // A column cannot be bound as a parameter, so a text of another shape throws before it reaches
    // the statement. "g.ghs_name" and "coalesce(g.ghs_jm,'')" pass; "a b" does not.
    static const QRegularExpression plain(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*$|^coalesce\(([A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*, *''\)$)"));
    if (!plain.match(column).hasMatch())
        throw DbError(QStringLiteral("不是有效的列名：%1").arg(column), column);
}

// Which ASCII characters SanitizeText changes.
const std::array<bool, 128>& ChangedAscii()
{
    // Built on first use. SearchTextChanges asks SanitizeText directly, not SearchText, which
    // would come back here.
    static const std::array<bool, 128> changed = [] {
        std::array<bool, 128> a{};
        for (const auto& c : SearchTextChanges()) a[size_t(c.first)] = true;
        return a;
    }();
    return changed;
}

// "(search_text(a) like ? escape '\' or …)" with `pattern` bound once per column.
SqlText LikeCondition(const QStringList& columns, const QString& pattern)
{
    SqlText t;
    QStringList parts;
    for (const QString& c : columns) {
        CheckColumn(c);
        parts << QStringLiteral("search_text(%1) like ? escape '\\'").arg(c);
        t.params << pattern;
    }
    t.sql = QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return t;
}
} // namespace

QList<QPair<char, QString>> SearchTextChanges()
{
    QList<QPair<char, QString>> out;
    for (char c = 1; c < 127; ++c) {
        const QString one(QChar::fromLatin1(c));
        const QString s = SanitizeText(one);
        if (s != one) out.append({c, s});
    }
    return out;
}

QString SearchText(const QString& text)
{
    const auto& changed = ChangedAscii();
    // A shortcut: SanitizeText runs only when an ASCII character it changes is present.
    for (const QChar c : text)
        if (c.unicode() < 128 && changed[c.unicode()]) return SanitizeText(text);
    return text;
}

QString LikeContains(const QString& keyword)
{
    return QLatin1Char('%') + EscapeLikeText(keyword) + QLatin1Char('%');
}

QString LikeStartsWith(const QString& keyword)
{
    return EscapeLikeText(keyword) + QLatin1Char('%');
}

SqlText KeywordCondition(const QStringList& columns, const QString& keyword)
{
    const QString k = SearchKeyword(keyword);
    // "1=1" keeps the SQL valid after "where" or "and" and filters nothing.
    if (k.isEmpty() || columns.isEmpty()) return {QStringLiteral("1=1"), {}};
    return LikeCondition(columns, LikeContains(k));
}

SqlText PrefixCondition(const QStringList& columns, const QString& keyword)
{
    const QString k = SearchKeyword(keyword);
    if (k.isEmpty() || columns.isEmpty()) return {QStringLiteral("1=1"), {}};
    return LikeCondition(columns, LikeStartsWith(k));
}

bool KeywordMatches(const QString& text, const QString& keyword)
{
    // The keyword is not trimmed here; an empty one matches every text.
    return SearchText(text).contains(SearchText(keyword), Qt::CaseInsensitive);
}

QString SearchKeyword(const QString& typed)
{
    // The second trim takes blanks that reach the edge when SearchText drops the character outside
    // them.
    return SearchText(typed.trimmed()).trimmed();
}

void AddKeywordCondition(SqlText& s, const QStringList& columns, const QString& keyword)
{
    // The parameters go at the end, so `s` must not yet hold placeholders that are still to be
    // bound.
    const SqlText c = KeywordCondition(columns, keyword);
    s.sql += QStringLiteral(" and ") + c.sql;
    s.params += c.params;
}
