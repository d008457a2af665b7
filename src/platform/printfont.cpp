#include "platform/printfont.h"

#include <QFontDatabase>
#include <QMap>
#include <QRawFont>
#include <QSet>
#include <QtEndian>

namespace {

const char* const kPrintFamily = "Zelvo Print Serif";
// The system fonts the print font is made from, in order of preference.
const char* const kSourceFamilies[] = {"Noto Serif CJK SC", "Noto Sans CJK SC", "Source Han Serif SC", "Source Han Sans SC"};

quint16 BeU16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

quint32 BeU32(const QByteArray& b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

void Put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}

void Put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// The Unicode mapping of a character map table: its format 12 subtable
// (full repertoire) when there is one, else its format 4 subtable.
QMap<quint32, quint32> ReadCharacterMap(const QByteArray& cmap)
{
    QMap<quint32, quint32> map;
    const int count = BeU16(cmap, 2);
    qsizetype f12 = -1, f4 = -1;
    for (int i = 0; i < count; ++i) {
        const int platform = BeU16(cmap, 4 + i * 8);
        const int encoding = BeU16(cmap, 6 + i * 8);
        const qsizetype at = BeU32(cmap, 8 + i * 8);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || at >= cmap.size()) continue;
        const int format = BeU16(cmap, at);
        if (format == 12 && f12 < 0) f12 = at;
        if (format == 4 && f4 < 0) f4 = at;
    }
    if (f12 >= 0) {
        const quint32 groups = BeU32(cmap, f12 + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype at = f12 + 16 + qsizetype(g) * 12;
            const quint32 first = BeU32(cmap, at), last = BeU32(cmap, at + 4), glyph = BeU32(cmap, at + 8);
            if (last < first || last > 0x10FFFF) break;
            for (quint32 c = first; c <= last; ++c) map.insert(c, glyph + (c - first));
        }
        return map;
    }
    if (f4 >= 0) {
        const int segs = BeU16(cmap, f4 + 6) / 2;
        const qsizetype ends = f4 + 14, starts = ends + segs * 2 + 2, deltas = starts + segs * 2, ranges = deltas + segs * 2;
        for (int s = 0; s < segs; ++s) {
            const quint32 end = BeU16(cmap, ends + s * 2), start = BeU16(cmap, starts + s * 2);
            const quint16 delta = BeU16(cmap, deltas + s * 2);
            const quint16 range = BeU16(cmap, ranges + s * 2);
            for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
                quint32 glyph;
                if (range == 0) {
                    glyph = quint16(c + delta);
                } else {
                    const quint16 g = BeU16(cmap, ranges + s * 2 + range + (c - start) * 2);
                    glyph = g ? quint16(g + delta) : 0;
                }
                if (glyph) map.insert(c, glyph);
            }
        }
    }
    return map;
}

bool Ideograph(quint32 c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF);
}

// Leaves out every character below the ideographs that the font draws with
// an ideograph's glyph (radicals, radical supplements, strokes …).
void DropLookAlikes(QMap<quint32, quint32>& map)
{
    QSet<quint32> ideographGlyphs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (Ideograph(it.key())) ideographGlyphs.insert(it.value());
    for (auto it = map.begin(); it != map.end();) {
        if (it.key() < 0x3400 && ideographGlyphs.contains(it.value())) it = map.erase(it);
        else ++it;
    }
}

// A character map table with one format 12 subtable, listed as Unicode full
// repertoire and as Windows full Unicode (without the first, FreeType makes
// up a map of its own for a CFF font from the glyph names).
QByteArray WriteCharacterMap(const QMap<quint32, quint32>& map)
{
    QVector<std::array<quint32, 3>> groups;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!groups.isEmpty()) {
            auto& g = groups.last();
            if (it.key() == g[1] + 1 && it.value() == g[2] + (it.key() - g[0])) {
                g[1] = it.key();
                continue;
            }
        }
        groups.append({it.key(), it.key(), it.value()});
    }
    QByteArray t;
    Put16(t, 0);  // version
    Put16(t, 2);  // two records
    Put16(t, 0);  // Unicode
    Put16(t, 4);  // full repertoire
    Put32(t, 20); // the subtable's offset
    Put16(t, 3);  // Windows
    Put16(t, 10); // full Unicode
    Put32(t, 20);
    Put16(t, 12); // format
    Put16(t, 0);
    Put32(t, quint32(16 + groups.size() * 12));
    Put32(t, 0); // language
    Put32(t, quint32(groups.size()));
    for (const auto& g : groups) {
        Put32(t, g[0]);
        Put32(t, g[1]);
        Put32(t, g[2]);
    }
    return t;
}

// A naming table with the family, style, full and PostScript names (Windows,
// English, UTF-16).
QByteArray WriteNames(const QString& family, bool bold)
{
    const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    QString ps = family + QLatin1Char('-') + style;
    ps.remove(QLatin1Char(' '));
    const QList<QPair<int, QString>> names = {{1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, ps}};
    QByteArray strings;
    QByteArray t;
    Put16(t, 0);
    Put16(t, quint16(names.size()));
    Put16(t, quint16(6 + names.size() * 12));
    for (const auto& n : names) {
        QByteArray s;
        for (QChar c : n.second) Put16(s, c.unicode());
        Put16(t, 3);
        Put16(t, 1);
        Put16(t, 0x409);
        Put16(t, quint16(n.first));
        Put16(t, quint16(s.size()));
        Put16(t, quint16(strings.size()));
        strings += s;
    }
    return t + strings;
}

quint32 TableSum(const QByteArray& data)
{
    quint32 sum = 0;
    QByteArray padded = data;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4) sum += BeU32(padded, i);
    return sum;
}

// An OpenType file of the tables (sorted by tag), with its checksums.
QByteArray WriteFont(const QMap<QByteArray, QByteArray>& tables, bool cff)
{
    const int n = int(tables.size());
    int power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    Put32(out, cff ? 0x4F54544F : 0x00010000);
    Put16(out, quint16(n));
    Put16(out, quint16(power * 16));
    Put16(out, quint16(log));
    Put16(out, quint16(n * 16 - power * 16));
    qsizetype offset = 12 + n * 16;
    qsizetype headAt = -1;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out.append(it.key());
        Put32(out, TableSum(it.value()));
        Put32(out, quint32(offset));
        Put32(out, quint32(it.value().size()));
        if (it.key() == "head") headAt = offset;
        offset += (it.value().size() + 3) / 4 * 4;
    }
    for (const QByteArray& data : tables) {
        out += data;
        out.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    }
    if (headAt >= 0 && headAt + 12 <= out.size()) {
        qToBigEndian<quint32>(0, out.data() + headAt + 8);
        qToBigEndian<quint32>(0xB1B0AFBA - TableSum(out), out.data() + headAt + 8);
    }
    return out;
}

// The font of `family` at the weight, rebuilt under the print family's name
// with the look-alikes left out of its character map; empty when it cannot
// be read.
QByteArray DerivedFont(const QString& family, bool bold)
{
    QFont f(family);
    f.setPixelSize(32);
    f.setBold(bold);
    const QRawFont raw = QRawFont::fromFont(f);
    if (!raw.isValid() || !raw.familyName().startsWith(family.section(QLatin1Char(' '), 0, 1))) return {};
    static const char* const kTags[] = {
        "BASE", "CFF ", "CFF2", "GDEF", "GPOS", "GSUB", "HVAR", "JSTF", "MATH", "MVAR", "OS/2", "STAT", "VORG", "VVAR",
        "avar", "cvar", "cvt ", "fpgm", "fvar", "gasp", "glyf", "gvar", "hdmx", "head", "hhea", "hmtx", "kern", "loca",
        "maxp", "post", "prep", "vhea", "vmtx"};
    QMap<QByteArray, QByteArray> tables;
    for (const char* tag : kTags) {
        const QByteArray data = raw.fontTable(tag);
        if (!data.isEmpty()) tables.insert(QByteArray(tag), data);
    }
    const bool cff = tables.contains("CFF ") || tables.contains("CFF2");
    if (!tables.contains("head") || !tables.contains("maxp") || !tables.contains("hmtx") ||
        (!cff && !tables.contains("glyf")))
        return {};
    QMap<quint32, quint32> map = ReadCharacterMap(raw.fontTable("cmap"));
    if (map.isEmpty()) return {};
    DropLookAlikes(map);
    tables.insert("cmap", WriteCharacterMap(map));
    tables.insert("name", WriteNames(QString::fromLatin1(kPrintFamily), bold));
    return WriteFont(tables, cff);
}

QString MakePrintFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* source : kSourceFamilies) {
        const QString family = QString::fromLatin1(source);
        if (!installed.contains(family)) continue;
        bool any = false;
        for (bool bold : {false, true}) {
            const QByteArray font = DerivedFont(family, bold);
            if (!font.isEmpty() && QFontDatabase::addApplicationFontFromData(font) >= 0) any = true;
        }
        if (any) return QString::fromLatin1(kPrintFamily);
        return family;
    }
    return QString::fromLatin1(kSourceFamilies[0]);
}

} // namespace

QString PrintFontFamily()
{
    static const QString family = MakePrintFamily();
    return family;
}

QFont PrintFont(qreal pointSize)
{
    QFont f(PrintFontFamily());
    f.setPointSizeF(pointSize);
    // Without shaping: the font's substitutions for Latin runs give digits in
    // codes such as "DJ240315" glyphs that a PDF cannot map back to text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}
