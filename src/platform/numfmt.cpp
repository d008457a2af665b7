/*
 * Writes a Money value as text after a display pattern. FormatFloat chooses the section by the
 * value's sign, and FormatSection splits it into leading text, digit region and trailing text,
 * rounds the absolute value and puts the parts together.
 */
#include "platform/numfmt.h"

#include <QStringList>

namespace {

// For example 1234.5 in "￥,0.00": the prefix is "￥", the region ",0.00" asks for grouping and two
// fixed decimals, and the result is "￥1,234.50".
QString FormatSection(const QString& sec, Money value, bool negativeSection)
{
    // Find the digit placeholder region: from the first 0/#/./, to the last 0/#.
    int first = -1, last = -1;
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
            if (first < 0) first = i;
            if (c == u'0' || c == u'#') last = i;
        }
    }
    if (first < 0) return sec; // no digits: literal text only
    if (last < first) last = first;
    const QString pattern = sec.mid(first, last - first + 1);
    const QString prefix = sec.left(first);
    const QString suffix = sec.mid(last + 1);

    const int point = pattern.indexOf(u'.');
    const QString intPart = point >= 0 ? pattern.left(point) : pattern;
    const QString fracPart = point >= 0 ? pattern.mid(point + 1) : QString();
    const bool thousands = intPart.contains(u',');
    int minInt = 0;
    for (QChar c : intPart)
        if (c == u'0') ++minInt;
    int minFrac = 0, maxFrac = 0;
    for (QChar c : fracPart) {
        // A "0" also fixes the places before it. "0.00##" gives minFrac 2 and maxFrac 4, so 0.875
        // shrinks from 0.8750 to 0.875, while 0.9 stops at 0.90.
        if (c == u'0') { ++maxFrac; minFrac = maxFrac; }
        else if (c == u'#') ++maxFrac;
    }

    // Rounding the absolute value makes halves go away from zero on both sides: -0.125 at two
    // places becomes -0.13.
    const QString fixed = value.abs().roundedHalfUp(qMin(maxFrac, 4)).toFixed(maxFrac);
    const int dot = fixed.indexOf(u'.');
    QString ip = dot >= 0 ? fixed.left(dot) : fixed;
    QString fp = dot >= 0 ? fixed.mid(dot + 1) : QString();
    while (fp.size() > minFrac && fp.endsWith(u'0')) fp.chop(1);
    // Without a "0" before the point a zero whole part vanishes: 0.5 in "#.000" is ".500".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(u'0');
    if (thousands && ip.size() > 3) {
        QString grouped;
        int n = 0;
        for (int i = ip.size() - 1; i >= 0; --i) {
            grouped.prepend(ip[i]);
            if (++n % 3 == 0 && i > 0) grouped.prepend(u',');
        }
        ip = grouped;
    }
    QString number = ip;
    if (!fp.isEmpty()) number += u'.' + fp;
    QString sign;
    // A negative section brings its own sign, so none is added there. A value that left no digits
    // gets none either, or a lone "-" would show.
    if (!negativeSection && value.raw() < 0 && !(ip.isEmpty() && fp.isEmpty())) sign = QStringLiteral("-");
    return sign + prefix + number + suffix;
}

} // namespace

// A missing or empty zero or negative section falls back on the first one, where FormatSection
// adds the minus itself.
QString FormatFloat(const QString& format, Money value)
{
    const QStringList sections = format.split(u';');
    if (format.isEmpty()) return value.toString();
    if (value.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) return FormatSection(sections[2], value, false);
    if (value.raw() < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return FormatSection(sections[1], value, true);
    return FormatSection(sections[0], value, false);
}

QString RatePattern()
{
    return QStringLiteral("0.00##");
}

QString FormatRate(Money rate)
{
    return FormatFloat(RatePattern(), rate);
}

int ConfiguredPlaces(int configured, int fallback)
{
    return (configured >= 3 && configured <= 5) ? configured : fallback;
}
