/*
 * Builds made-up form rows from nothing but field names, a row count and a sign. Rows walks the
 * lines and fields and asks Value for each cell; Value chooses by the lower-cased field name,
 * trying exact names first and endings after them. No randomness or changing state goes in, so
 * equal arguments give equal rows.
 */
#pragma once
// Lines of a printed form as a clerk fills them: long goods names and
// specifications, order numbers on sales lines, unit prices of 1,234,567.89
// and amounts of 123,456,789.12 (negative on returns), warehouse names and
// notes of a realistic length. Each field is filled by what its name says.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace formsamples {

inline const QString kSpec = QStringLiteral("1.5×1220×2440mm");
inline const QString kOrder = QStringLiteral("DD24031501");
inline const QString kPrice = QStringLiteral("1,234,567.89");
inline const QString kAmount = QStringLiteral("123,456,789.12");
inline const QString kColour = QStringLiteral("象牙白");

// The match is case-sensitive, so endings are given in lower case to suit the name Value has
// lowered.
inline bool EndsWithAny(const QString& s, std::initializer_list<const char*> ends)
{
    for (const char* e : ends)
        if (s.endsWith(QLatin1String(e))) return true;
    return false;
}

// One value of a field for line i (0-based).
inline QVariant Value(const QString& field, int i, bool negative)
{
    static const QStringList names = {
        QStringLiteral("长效防锈涂层高强度六角头螺栓（热镀锌，配平垫圈与弹簧垫圈）"),
        QStringLiteral("不锈钢合页"),
        QStringLiteral("冷轧镀锌钢板（宝钢一级品）"),
    };
    const QString f = field.toLower();
    const double sign = negative ? -1 : 1;
    if (f == QLatin1String("g_name") || f == QLatin1String("gname") || f == QLatin1String("pl_name"))
        return names[i % names.size()] + QString::number(i + 1);
    if (f == QLatin1String("gg_name") || f == QLatin1String("ggnme") || f == QLatin1String("pl_ggname")) return kSpec;
    if (f == QLatin1String("g_sn") || f == QLatin1String("gsn")) return QStringLiteral("2001%1").arg(i / 10, 4, 10, QChar(u'0'));
    if (f == QLatin1String("pl_gsn")) return QStringLiteral("3001%1").arg(i, 4, 10, QChar(u'0'));
    if (f == QLatin1String("gl_djh") || f == QLatin1String("j_sn")) return QStringLiteral("XS240315010001");
    if (f == QLatin1String("t_ph")) return kOrder;
    if (f == QLatin1String("dw_name") || f == QLatin1String("dwname") || f == QLatin1String("pl_dwname"))
        return QStringLiteral("千克");
    if (f == QLatin1String("color_name")) return kColour;
    if (f == QLatin1String("ck_name")) return QStringLiteral("华东区一号成品库房");
    if (f == QLatin1String("a_name")) return QStringLiteral("张会计");
    if (f == QLatin1String("djlx") || f == QLatin1String("pl_type")) return QStringLiteral("原始配料");
    if (f == QLatin1String("dnote") || f == QLatin1String("pl_note")) return QStringLiteral("包装破损，退回供货商重新发货");
    if (f == QLatin1String("g_sptm")) return QStringLiteral("6901234567890");
    if (f == QLatin1String("ghs_sn")) return QStringLiteral("10000%1").arg(1 + i / 20);
    if (f == QLatin1String("ghs_name")) return QStringLiteral("宁波华联五金机电有限公司%1").arg(1 + i / 20);
    if (f == QLatin1String("ghs_lxr")) return QStringLiteral("王经理");
    if (f == QLatin1String("ghs_tele")) return QStringLiteral("0574-86861234");
    if (f == QLatin1String("ghs_address")) return QStringLiteral("宁波市北仑区新碶街道明州路88号");
    if (f.endsWith(QLatin1String("_dzl"))) return 0.95;
    // Must stay ahead of the "sl" test, which this ending also meets and which would give 100.
    if (f.endsWith(QLatin1String("bfsl"))) return 1;
    // Amounts and quantities take the sign, while unit prices stay positive on negative lines too.
    if (EndsWithAny(f, {"zje", "zcb", "zhje"})) return sign * 123456789.12;
    if (EndsWithAny(f, {"sl"})) return sign * 100;
    if (EndsWithAny(f, {"dj", "_cb"}) || f == QLatin1String("sj") || f == QLatin1String("g_sj")) return 1234567.89;
    // A field that no rule matches gets an empty string, not an error.
    return QString();
}

// Cells follow the order of `fields`; an `n` of 0 or less gives no rows.
inline QVector<QVector<QVariant>> Rows(const QStringList& fields, int n, bool negative = false)
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i) {
        QVector<QVariant> row;
        for (const QString& f : fields) row << Value(f, i, negative);
        rows << row;
    }
    return rows;
}

} // namespace formsamples
