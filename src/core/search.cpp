#include "core/search.h"

#include "core/textutil.h"

#include <QRegularExpression>

namespace {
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
    static const QRegularExpression plain(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*$|^coalesce\(([A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*, *''\)$)"));
    if (!plain.match(column).hasMatch())
        throw DbError(QStringLiteral("不是有效的列名：%1").arg(column), column);
}
} // namespace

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
    const QString k = keyword.trimmed();
    if (k.isEmpty() || columns.isEmpty()) return {QStringLiteral("1=1"), {}};
    const QString pattern = LikeContains(k);
    SqlText t;
    QStringList parts;
    for (const QString& c : columns) {
        CheckColumn(c);
        parts << c + QStringLiteral(" like ? escape '\\'");
        t.params << pattern;
    }
    t.sql = QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return t;
}

bool KeywordMatches(const QString& text, const QString& keyword)
{
    return text.contains(keyword, Qt::CaseInsensitive);
}

QString SearchKeyword(const QString& typed)
{
    return SanitizeText(typed.trimmed());
}

void AddKeywordCondition(SqlText& s, const QStringList& columns, const QString& keyword)
{
    const SqlText c = KeywordCondition(columns, keyword);
    s.sql += QStringLiteral(" and ") + c.sql;
    s.params += c.params;
}
