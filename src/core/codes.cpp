#include "core/codes.h"

#include "core/dcomm.h"

#include <QRegularExpression>

namespace {

void CheckIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch()) throw DbError(QStringLiteral("无效的表名或字段名：") + name, {});
}

QString NextCode(const QString& largest)
{
    if (largest.isEmpty()) return QStringLiteral("100001");
    bool ok = false;
    const qint64 n = largest.trimmed().toLongLong(&ok);
    if (!ok) throw DbError(QStringLiteral("\"%1\" 不是有效的整数").arg(largest), {});
    return QString::number(n + 1);
}

// The largest code in numeric order for codes of digits (longer codes are larger).
QString LargestCodeSql(const QString& table, const QString& column)
{
    CheckIdentifier(table);
    CheckIdentifier(column);
    return QStringLiteral("select %2 from %1 where %2 is not null and %2<>'' order by length(%2) desc, %2 desc limit 1")
        .arg(table, column);
}

// Tables that hold numbers of a prefix besides its own table.
QStringList ExtraTables(const QString& prefix)
{
    if (prefix == QLatin1String("CJ")) return {QStringLiteral("kzm_shdj")};
    if (prefix == QLatin1String("XS"))
        return {QStringLiteral("kzm_shdj"), QStringLiteral("kzm_posxsd"), QStringLiteral("kzm_lsxssptemp")};
    if (prefix == QLatin1String("JG")) return {QStringLiteral("kzm_scjgdwsh")};
    if (prefix == QLatin1String("SC")) return {QStringLiteral("kzm_scrkdwsh")};
    return {};
}

QString LargestNumber(const QString& table, const QString& column, const QString& stem)
{
    CheckIdentifier(table);
    CheckIdentifier(column);
    // Only numbers of the regular form count: a hand-edited number of another
    // length can never equal one handed out here.
    return QueryScalar(QStringLiteral("select max(%2) from %1 where %2 between ? and ? and %2 glob ?").arg(table, column),
                       {stem + QStringLiteral("000000"), stem + QStringLiteral("999999"),
                        stem + QStringLiteral("[0-9][0-9][0-9][0-9][0-9][0-9]")});
}

} // namespace

QString NextMasterCode(const QString& table, const QString& column)
{
    return NextCode(QueryScalar(LargestCodeSql(table, column)));
}

QString NextCatalogCode(const QString& table, const QString& column)
{
    return NextCode(QueryScalarCatalog(LargestCodeSql(table, column)));
}

QString NextDocNoOn(const QString& table, const QString& column, const QString& prefix, const QDate& date)
{
    const QString stem = prefix + date.toString(QStringLiteral("yyMMdd"));
    QString m = LargestNumber(table, column, stem);
    for (const QString& extra : ExtraTables(prefix)) {
        const QString m2 = LargestNumber(extra, QStringLiteral("gl_djh"), stem);
        if (!m2.isEmpty() && m.compare(m2, Qt::CaseInsensitive) < 0) m = m2;
    }
    if (m.isEmpty()) return stem + QStringLiteral("010001");
    const int seq = m.right(6).toInt() + 1;
    if (seq > 999999) throw DbError(QStringLiteral("当日单据编号已用完：") + stem, {});
    return stem + QStringLiteral("%1").arg(seq, 6, 10, QLatin1Char('0'));
}

QString NextDocNo(const QString& table, const QString& column, const QString& prefix)
{
    return NextDocNoOn(table, column, prefix, QDate::currentDate());
}

QString NextDocNoForDate(const QString& table, const QString& column, const QString& prefix, const QString& date)
{
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw DbError(QStringLiteral("\"%1\" 不是有效的日期").arg(date), {});
    return NextDocNoOn(table, column, prefix, d);
}
