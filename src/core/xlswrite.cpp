/*
 * Builds a BIFF8 workbook in memory and saves it as an .xls compound document. Each cell is
 * reduced at once to a column, a cell format index and either a number or an index into a string
 * pool. Pool and formats are shared by the sheets of a writer and only grow, so an index handed
 * out stays valid. toBytes() then writes the workbook globals, the shared strings and the sheets,
 * and CompoundDocument() wraps that stream in sectors for save().
 */
#include "core/xlswrite.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QtEndian>
#include <cmath>

namespace xls {

namespace {

// Little-endian byte buffer.
struct Bytes {
    QByteArray b;
    void u8(quint8 v) { b.append(char(v)); }
    void u16(quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    void u32(quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    void f64(double v)
    {
        char c[8];
        qToLittleEndian(v, c);
        b.append(c, 8);
    }
    void utf16(const QString& s)
    {
        for (QChar ch : s) u16(ch.unicode());
    }
    int size() const { return int(b.size()); }
};

constexpr int kMaxRecord = 8224;


// Writes type, 16-bit body length and body. Nothing is split here, so the caller must keep the
// body within kMaxRecord.
void Record(Bytes& out, quint16 type, const QByteArray& body)
{
    out.u16(type);
    out.u16(quint16(body.size()));
    out.b.append(body);
}

// Short text of a FONT name or sheet name: 8-bit count, flags, UTF-16 characters.
QByteArray ShortString(const QString& s)
{
    Bytes b;
    b.u8(quint8(s.size()));
    b.u8(0x01);
    b.utf16(s);
    return b.b;
}

QByteArray FontRecord(const QString& name, bool bold)
{
    Bytes b;
    b.u16(200);              // height: 10 pt in twips
    b.u16(0);                // attributes
    b.u16(0x7FFF);           // colour: automatic
    b.u16(bold ? 700 : 400); // weight
    b.u16(0);                // escapement
    b.u8(0);                 // underline
    b.u8(0);                 // family
    b.u8(0x86);              // character set: GB2312
    b.u8(0);
    b.b.append(ShortString(name));
    return b.b;
}

QByteArray XfRecord(quint16 font, bool style, quint16 format = 0)
{
    Bytes b;
    b.u16(font);
    b.u16(format);                     // number format: 0 General
    b.u16(style ? 0xFFF5 : 0x0001);    // locked; style XF with no parent, or cell XF of style 0
    b.u8(0x20);                        // bottom aligned
    b.u8(0);                           // rotation
    b.u8(0);                           // indent
    b.u8(style ? 0x00 : 0xF8);         // attributes of their own
    b.u32(0);                          // borders
    b.u32(0);
    b.u16(0x20C0);                     // pattern colours: automatic
    return b.b;
}

} // namespace

// What a written sheet holds until the workbook is saved.
struct WriterCell {
    quint16 col;
    quint8 kind; // 0 text, 1 number
    // Final XF index, already counted from kFirstCellXf; toBytes() writes it as it stands.
    quint16 xf;
    double number;
    quint32 sst;
};

struct WriterSheet {
    QString name;
    // The position in the vector is the sheet row. Cells of a row are in ascending column order,
    // at most one per column; setCell() keeps this and toBytes() writes them in that order.
    QVector<QVector<WriterCell>> rows;
    QMap<int, double> widths; // by column: column records go in ascending order
    QHash<int, QString> formats; // number format of a column
    QSet<int> textColumns;        // columns whose typed cells are text
    int columns = 0;
};

namespace {

// Cell formats: the first custom number format of a workbook has index 164,
// the first cell XF follows the 15 style XFs.
constexpr quint16 kFirstCustomFormat = 164;
// The built-in number format "@" (text).
constexpr quint16 kTextFormat = 49;
constexpr quint16 kFirstCellXf = 15;

// A date as Excel's serial day number (1900 date system: day 1 is 1900-01-01,
// counted with Excel's 29 February 1900, so serials from 1900-03-01 on are
// days since 1899-12-30).
double DateSerial(const QDate& d)
{
    // 1900-03-01 gives 61, 2024-01-01 gives 45292.
    return double(QDate(1899, 12, 30).daysTo(d));
}

// Marks in the sector table: end of a chain, unused, a sector of the table itself, a sector of its
// overflow list. kNoStream is for directory entries: no sibling or child.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

// One directory entry of exactly 128 bytes, so that four of them fill the one directory sector.
// The name field has 64 bytes, hence the cut to 31 characters plus a terminating zero.
QByteArray DirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    Bytes b;
    QString n = name.left(31);
    b.utf16(n);
    b.u16(0);
    b.b.append(QByteArray(64 - b.size(), '\0'));
    // Length in bytes with the terminating zero: "Workbook" gives (8 + 1) * 2 = 18.
    b.u16(name.isEmpty() ? 0 : quint16((n.size() + 1) * 2));
    b.u8(type);
    b.u8(1);                 // black
    b.u32(kNoStream);        // left sibling
    b.u32(kNoStream);        // right sibling
    b.u32(child);
    b.b.append(QByteArray(16, '\0')); // class id
    b.u32(0);                // state bits
    b.b.append(QByteArray(16, '\0')); // times
    b.u32(start);
    b.u32(size);
    b.u32(0);
    return b.b;
}

// A compound document holding one stream named "Workbook", in 512-byte
// sectors, without a mini stream (the stream is at least 4096 bytes long).
QByteArray CompoundDocument(QByteArray stream)
{
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the padding to 4096 but before the padding to whole sectors: 5000 bytes are
    // entered as 5000 and fill ten sectors. A smaller size than 4096 would send readers to a mini
    // stream.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512) stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 nStream = quint32(stream.size() / 512);
    const quint32 nDir = 1;
    quint32 nFat = 1, nDifat = 0;
    // The table also lists its own sectors and the overflow ones, so its size depends on itself;
    // repeat until it settles. With 127 stream sectors the first total is 129, which needs 2 table
    // sectors; the next total is 130, still 2, and the loop ends. The header has room for 109
    // table sectors, each overflow sector for 127 more.
    for (;;) {
        const quint32 total = nStream + nDir + nFat + nDifat;
        const quint32 fat = (total + 127) / 128;
        const quint32 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == nFat && difat == nDifat) break;
        nFat = fat;
        nDifat = difat;
    }
    // Sector numbers follow the order in which the parts are appended below: stream, directory,
    // table, overflow. Changing one order without the other breaks every reference.
    const quint32 dirStart = nStream;
    const quint32 fatStart = dirStart + nDir;
    const quint32 difatStart = fatStart + nFat;
    const quint32 total = difatStart + nDifat;

    QVector<quint32> fat(nFat * 128, kFreeSect);
    for (quint32 i = 0; i < nStream; ++i) fat[i] = (i + 1 < nStream) ? i + 1 : kEndOfChain;
    fat[dirStart] = kEndOfChain;
    for (quint32 i = 0; i < nFat; ++i) fat[fatStart + i] = kFatSect;
    for (quint32 i = 0; i < nDifat; ++i) fat[difatStart + i] = kDifSect;
    Q_ASSERT(total <= quint32(fat.size()));

    Bytes out;
    out.b.reserve(int(512 * (total + 1)));
    out.b.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.b.append(QByteArray(16, '\0'));
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9);
    out.u16(6);
    out.b.append(QByteArray(6, '\0'));
    out.u32(0);          // directory sectors (version 3: 0)
    out.u32(nFat);
    out.u32(dirStart);
    out.u32(0);
    out.u32(4096);       // mini stream cut-off
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    out.u32(nDifat ? difatStart : kEndOfChain);
    out.u32(nDifat);
    // The 76 bytes so far and 109 entries of 4 bytes fill the 512-byte header, so sector 0 starts
    // at byte 512.
    for (quint32 i = 0; i < 109; ++i) out.u32(i < nFat ? fatStart + i : kFreeSect);

    out.b.append(stream);
    QByteArray dir;
    // The root's child is 1, the position of the "Workbook" entry, so the order of these calls
    // matters.
    dir.append(DirEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    dir.append(DirEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize));
    dir.append(DirEntry(QString(), 0, kNoStream, 0, 0));
    dir.append(DirEntry(QString(), 0, kNoStream, 0, 0));
    out.b.append(dir);
    for (quint32 v : std::as_const(fat)) out.u32(v);
    // An overflow sector continues the list after the header's 109 entries with 127 more; its last
    // four bytes name the next overflow sector.
    for (quint32 d = 0; d < nDifat; ++d) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 idx = 109 + d * 127 + k;
            out.u32(idx < nFat ? fatStart + idx : kFreeSect);
        }
        out.u32(d + 1 < nDifat ? difatStart + d + 1 : kEndOfChain);
    }
    return out.b;
}

// Control characters are replaced before the trimming, so a tab becomes "_" and stays. The
// trimming can bring an apostrophe to the front or leave nothing, so both are checked after it.
// Blanks alone give "Sheet".
QString CleanSheetName(QString name)
{
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 32) c = u'_';
    name = name.trimmed();
    if (name.startsWith(u'\'')) name[0] = u'_';
    if (name.isEmpty()) name = QStringLiteral("Sheet");
    return name.left(31);
}

} // namespace

// Takes each section between semicolons apart into the text before the number, its whole digits,
// its decimals and the text after it, then puts them together again in Excel's notation.
QString ExcelNumberFormat(const QString& pattern)
{
    if (pattern.trimmed().isEmpty()) return {};
    QStringList out;
    for (const QString& section : pattern.split(u';')) {
        QString prefix, suffix, intDigits, fraction;
        bool inNumber = false, done = false, point = false, thousands = false;
        // Quoted characters are shown as they are instead of being read as format codes: "0%"
        // becomes 0"%", which does not multiply the value by 100.
        auto literal = [](QChar c) {
            return (c == u'-' || c == u' ' || c == u'(' || c == u')') ? QString(c) : QStringLiteral("\"%1\"").arg(c);
        };
        for (QChar c : section) {
            const bool placeholder = c == u'0' || c == u'#';
            // The number ends at the first other character or at a second point; digits after that
            // are literal text.
            if (!done && (placeholder || c == u',' || (c == u'.' && !point))) {
                inNumber = true;
                if (c == u'.') point = true;
                else if (c == u',') thousands = thousands || !point;
                else if (point) fraction += c;
                else intDigits += c;
            } else {
                if (inNumber) done = true;
                (done ? suffix : prefix) += literal(c);
            }
        }
        // ".00" has no whole digits and becomes "0.00". With thousands only the last whole digit
        // is kept: ",#" gives "#,###", ",0" gives "#,##0".
        QString number = intDigits.isEmpty() ? QStringLiteral("0") : intDigits;
        if (thousands) number = QStringLiteral("#,##") + number.right(1);
        if (!fraction.isEmpty()) number += u'.' + fraction;
        out << (inNumber ? prefix + number + suffix : prefix);
    }
    return out.join(u';');
}

struct WorkbookWriter::Data {
    QVector<WriterSheet> sheets;
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 textCells = 0;
    // Cell XFs after the two plain ones (normal, bold): by bold flag and
    // number format; number formats by their code.
    QStringList formats;
    // The position here plus kFirstCellXf is the index stored in cells, so entries may only be
    // appended, and the first two must stay 15 (normal) and 16 (bold).
    QVector<QPair<bool, quint16>> xfs{{false, 0}, {true, 0}};

    // Returns the XF index for a weight and a number format, adding what is new. In a new writer
    // xf(false, "0.00") gets format code 164 and position 2 in xfs, which gives 17; asking again
    // gives 17 too. "General" in any case counts as no format.
    quint16 xf(bool bold, const QString& format)
    {
        quint16 f = 0;
        if (format == QLatin1String("@")) {
            f = kTextFormat;
        } else if (!format.isEmpty() && format.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0) {
            int i = formats.indexOf(format);
            if (i < 0) {
                formats << format;
                i = formats.size() - 1;
            }
            f = quint16(kFirstCustomFormat + i);
        }
        const QPair<bool, quint16> key{bold, f};
        int i = xfs.indexOf(key);
        if (i < 0) {
            xfs << key;
            i = xfs.size() - 1;
        }
        return quint16(kFirstCellXf + i);
    }

    // Returns the pool index of a text, adding it when new: "A", "B", "A" give 0, 1, 0 and raise
    // textCells by 3.
    quint32 sst(const QString& s)
    {
        ++textCells;
        auto it = index.constFind(s);
        if (it != index.constEnd()) return *it;
        const quint32 i = quint32(strings.size());
        strings << s;
        index.insert(s, i);
        return i;
    }
};

// The header only declares Data, so constructor and destructor are defined here, where the type is
// complete and unique_ptr can delete it.
WorkbookWriter::WorkbookWriter() : d(std::make_unique<Data>()) {}
WorkbookWriter::~WorkbookWriter() = default;

int WorkbookWriter::addSheet(const QString& name)
{
    const QString base = CleanSheetName(name);
    QString n = base;
    // The first pass tries the plain name, later ones a number. The base is shortened so that the
    // suffix fits into 31 characters: " (2)" leaves room for 27.
    for (int k = 2;; ++k) {
        bool taken = false;
        for (const WriterSheet& s : std::as_const(d->sheets))
            if (s.name.compare(n, Qt::CaseInsensitive) == 0) taken = true;
        if (!taken) break;
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        n = base.left(31 - suffix.size()) + suffix;
    }
    WriterSheet s;
    s.name = n;
    d->sheets.push_back(std::move(s));
    return d->sheets.size() - 1;
}

QString WorkbookWriter::sheetName(int sheet) const
{
    return d->sheets.value(sheet).name;
}

int WorkbookWriter::rowCount(int sheet) const
{
    return d->sheets.value(sheet).rows.size();
}

void WorkbookWriter::setColumnWidth(int sheet, int col, double characters)
{
    if (sheet < 0 || sheet >= d->sheets.size() || col < 0 || col >= kMaxColumns) return;
    d->sheets[sheet].widths.insert(col, characters);
}

void WorkbookWriter::setColumnText(int sheet, int col)
{
    if (sheet < 0 || sheet >= d->sheets.size() || col < 0 || col >= kMaxColumns) return;
    d->sheets[sheet].textColumns.insert(col);
    // Registers the format now: toBytes() writes the XF records before the column records, which
    // must refer to an XF already written.
    d->xf(false, QStringLiteral("@"));
}

// setCell() looks the format up when a cell is set, so cells already there keep theirs. Dates and
// text do not use it.
void WorkbookWriter::setColumnFormat(int sheet, int col, const QString& format)
{
    if (sheet < 0 || sheet >= d->sheets.size() || col < 0 || col >= kMaxColumns) return;
    if (format.isEmpty()) d->sheets[sheet].formats.remove(col);
    else d->sheets[sheet].formats.insert(col, format);
}

// Turns the value into a number or a pooled text and puts it into its row in place of a cell
// already there. Null, empty text, numbers that are not finite and dates that are invalid or
// before 1900 return early and store nothing.
void WorkbookWriter::setCell(int sheet, int row, int col, const QVariant& value, CellStyle style,
                             const QString& numberFormat)
{
    if (sheet < 0 || sheet >= d->sheets.size()) throw DbError(QStringLiteral("工作表不存在"), {});
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
        throw DbError(QStringLiteral("Excel工作表最多 %1 行、%2 列，数据超出范围。").arg(kMaxRows).arg(kMaxColumns), {});
    WriterSheet& s = d->sheets[sheet];
    // Grown before the value is looked at, so a row counts even when its cells turn out empty.
    if (s.rows.size() <= row) s.rows.resize(row + 1);
    const bool bold = style == CellStyle::Bold;
    WriterCell cell{quint16(col), 0, d->xf(bold, {}), 0.0, 0};
    const QString columnFormat = numberFormat.isEmpty() ? s.formats.value(col) : numberFormat;
    if (!value.isValid() || value.isNull()) {
        return; // empty cells are not written (the reader refuses styled blanks)
    } else if (value.userType() == qMetaTypeId<Money>()) {
        cell.kind = 1;
        cell.number = value.value<Money>().toDouble();
        cell.xf = d->xf(bold, columnFormat);
    } else if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        if (!date.isValid() || date.year() < 1900) return;
        cell.kind = 1;
        cell.number = DateSerial(date);
        cell.xf = d->xf(bold, kDateFormat);
    } else if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime t = value.toDateTime();
        if (!t.isValid() || t.date().year() < 1900) return;
        cell.kind = 1;
        // The time is a fraction of a day: 06:00 is 21,600,000 of 86,400,000 ms, so 0.25 is added.
        cell.number = DateSerial(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
        cell.xf = d->xf(bold, kDateTimeFormat);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            cell.kind = 1;
            cell.number = value.toDouble();
            if (!std::isfinite(cell.number)) return;
            cell.xf = d->xf(bold, columnFormat);
            break;
        default: {
            const QString text = value.toString();
            if (text.isEmpty()) return;
            cell.sst = d->sst(text.left(kMaxText));
            break;
        }
        }
    }
    QVector<WriterCell>& r = s.rows[row];
    // The first cell at or after this column; inserting there keeps the row sorted whatever the
    // order of the calls.
    auto it = std::lower_bound(r.begin(), r.end(), cell.col, [](const WriterCell& a, quint16 c) { return a.col < c; });
    if (it != r.end() && it->col == cell.col) *it = cell;
    else r.insert(it, cell);
    s.columns = qMax(s.columns, col + 1);
}

void WorkbookWriter::appendRow(int sheet, const QList<QVariant>& cells, CellStyle style)
{
    if (sheet < 0 || sheet >= d->sheets.size()) throw DbError(QStringLiteral("工作表不存在"), {});
    const int row = d->sheets[sheet].rows.size();
    // Both limits are checked before the row is added, so a refused row leaves the sheet as it
    // was.
    if (row >= kMaxRows)
        throw DbError(QStringLiteral("Excel工作表最多 %1 行，数据超出范围。").arg(kMaxRows), {});
    if (cells.size() > kMaxColumns)
        throw DbError(QStringLiteral("Excel工作表最多 %1 列，数据超出范围。").arg(kMaxColumns), {});
    d->sheets[sheet].rows.resize(row + 1);
    for (int c = 0; c < cells.size(); ++c) setCell(sheet, row, c, cells[c], style);
}

// Cells refer to XFs and strings by position, and XFs refer to fonts and formats, so the order in
// which records are written here has to match the numbering in Data.
QByteArray WorkbookWriter::toBytes() const
{
    QVector<WriterSheet> sheets = d->sheets;
    if (sheets.isEmpty()) {
        WriterSheet s;
        s.name = QStringLiteral("Sheet1");
        sheets << s;
    }

    // Workbook globals.
    Bytes g;
    auto bof = [](quint16 kind) {
        Bytes b;
        b.u16(0x0600);
        b.u16(kind);
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x00000006);
        return b.b;
    };
    Record(g, 0x0809, bof(0x0005));
    { Bytes b; b.u16(0x04B0); Record(g, 0x0042, b.b); } // code page: UTF-16
    {
        Bytes b;
        b.u16(0); b.u16(0); b.u16(0x3A98); b.u16(0x2328);
        b.u16(0x0038); b.u16(0); b.u16(0); b.u16(1); b.u16(0x0258);
        Record(g, 0x003D, b.b); // WINDOW1
    }
    const QString font = QStringLiteral("宋体");
    // The format has no font index 4: these four records are 0 to 3 and the next one is 5, which
    // the bold XFs below refer to.
    for (int i = 0; i < 4; ++i) Record(g, 0x0031, FontRecord(font, false));
    Record(g, 0x0031, FontRecord(font, true)); // font index 5: bold
    for (int i = 0; i < d->formats.size(); ++i) {
        Bytes b;
        b.u16(quint16(kFirstCustomFormat + i));
        b.u16(quint16(d->formats[i].size()));
        b.u8(0x01);
        b.utf16(d->formats[i]);
        Record(g, 0x041E, b.b); // FORMAT
    }
    for (int i = 0; i < kFirstCellXf; ++i) Record(g, 0x00E0, XfRecord(0, true));
    // Cell XFs from 15: normal, bold, then the combinations with number formats.
    for (const auto& x : std::as_const(d->xfs)) Record(g, 0x00E0, XfRecord(x.first ? 5 : 0, false, x.second));
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); Record(g, 0x0293, b.b); } // STYLE "Normal"

    // Where each sheet's start position belongs in g, 4 bytes past its record header. The position
    // is not known yet, so 0 is written and replaced when the sheet is appended.
    QVector<int> sheetPosFixups;
    for (const WriterSheet& s : sheets) {
        Bytes b;
        b.u32(0);
        b.u16(0);
        b.b.append(ShortString(s.name));
        sheetPosFixups << g.size() + 4;
        Record(g, 0x0085, b.b);
    }

    // Shared strings, split over CONTINUE records as needed.
    {
        const quint32 unique = quint32(d->strings.size());
        // Keeps the string index at 128 entries at most: 10,000 strings give 79 per entry, so 127
        // entries.
        const quint32 perBucket = qMax<quint32>(8, (unique + 127) / 128);
        struct Bucket { quint32 pos; quint16 off; };
        QVector<Bucket> buckets;
        Bytes rec; // current record body
        quint16 recType = 0x00FC;
        int recStart = g.size(); // stream position of the current record header
        // Ends the current record; what follows goes into CONTINUE records (0x003C). The index
        // entries are computed from recStart, so it moves along.
        auto flush = [&] {
            Record(g, recType, rec.b);
            rec.b.clear();
            recType = 0x003C;
            recStart = g.size();
        };
        rec.u32(d->textCells);
        rec.u32(unique);
        for (quint32 i = 0; i < unique; ++i) {
            const QString& s = d->strings[int(i)];
            // A string never spans more than two records (the reader loses
            // its place in longer ones): start it afresh when it would.
            if (rec.size() + 3 + 2 > kMaxRecord || rec.size() + 3 + 2 * s.size() > 2 * kMaxRecord - 1) flush();
            // Position of the string in the stream and within its record, header included. The
            // first string follows the 4-byte header and two 4-byte counts, so its offset is 12. g
            // begins the stream, so its positions are stream positions.
            if (i % perBucket == 0) buckets.push_back({quint32(recStart + 4 + rec.size()), quint16(4 + rec.size())});
            rec.u16(quint16(s.size()));
            rec.u8(0x01);
            int k = 0;
            while (k < s.size()) {
                // Counted in whole characters, so that none is divided between two records; an odd
                // byte stays unused.
                int room = (kMaxRecord - rec.size()) / 2;
                if (room <= 0) {
                    flush();
                    rec.u8(0x01); // a string continued: its flags again
                    room = (kMaxRecord - rec.size()) / 2;
                }
                const int n = qMin(room, int(s.size()) - k);
                for (int j = 0; j < n; ++j) rec.u16(s[k + j].unicode());
                k += n;
            }
        }
        flush();
        Bytes ext;
        ext.u16(quint16(perBucket));
        for (const Bucket& b : std::as_const(buckets)) {
            ext.u32(b.pos);
            ext.u16(b.off);
            ext.u16(0);
        }
        Record(g, 0x00FF, ext.b);
    }
    Record(g, 0x000A, {});

    // Worksheets.
    QByteArray stream = g.b;
    for (int si = 0; si < sheets.size(); ++si) {
        const WriterSheet& s = sheets[si];
        qToLittleEndian(quint32(stream.size()), stream.data() + sheetPosFixups[si]);
        Bytes w;
        Record(w, 0x0809, bof(0x0010));
        // Column records in ascending order: a column's width and the format
        // of the cells typed into it.
        QMap<int, double> columns = s.widths;
        // A column record carries a width as well, so a text column without one gets Excel's usual
        // 8.43.
        for (int c : s.textColumns)
            if (!columns.contains(c)) columns.insert(c, 8.43);
        const quint16 textXf = d->xf(false, QStringLiteral("@"));
        for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
            Bytes b;
            b.u16(quint16(it.key()));
            b.u16(quint16(it.key()));
            // In 1/256 of a character: 8.43 gives 2158. The limit of 255 gives 65,280, which still
            // fits into 16 bits.
            b.u16(quint16(qBound(1.0, it.value(), 255.0) * 256));
            b.u16(s.textColumns.contains(it.key()) ? textXf : kFirstCellXf);
            b.u16(0);
            b.u16(0);
            Record(w, 0x007D, b.b); // COLINFO
        }
        {
            Bytes b;
            b.u32(0);
            b.u32(quint32(s.rows.size()));
            b.u16(0);
            b.u16(quint16(s.columns));
            b.u16(0);
            Record(w, 0x0200, b.b); // DIMENSIONS
        }
        w.b.reserve(w.size() + s.rows.size() * qMax(1, s.columns) * 18);
        for (int r = 0; r < s.rows.size(); ++r) {
            for (const WriterCell& c : s.rows[r]) {
                // These headers are written without Record(), so 10 and 14 must equal what
                // follows: three 16-bit fields and a 4-byte index or an 8-byte number.
                if (c.kind == 0) { w.u16(0x00FD); w.u16(10); }  // LABELSST
                else { w.u16(0x0203); w.u16(14); }               // NUMBER
                w.u16(quint16(r));
                w.u16(c.col);
                w.u16(c.xf);
                if (c.kind == 0) w.u32(c.sst);
                else w.f64(c.number);
            }
        }
        {
            Bytes b;
            // The additional 0x0600 marks the first sheet as selected and shown on opening.
            b.u16(si == 0 ? 0x06B6 : 0x00B6);
            b.u16(0); b.u16(0); b.u16(64); b.u16(0); b.u16(0); b.u16(0); b.u32(0);
            Record(w, 0x023E, b.b); // WINDOW2
        }
        Record(w, 0x000A, {});
        stream.append(w.b);
    }
    return CompoundDocument(stream);
}

void WorkbookWriter::save(const QString& path) const
{
    // Built before the file is opened. QSaveFile replaces the target only in commit(), so a
    // failure before that leaves an existing file as it was.
    const QByteArray bytes = toBytes();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw DbError(QStringLiteral("无法写入文件 %1：%2").arg(path, f.errorString()), path);
}

} // namespace xls
