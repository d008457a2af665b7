/*
 * Reads .xls workbooks into sheets of QVariant cells and serves them as tables or query results.
 * Workbook::open checks the signature, lets a forked child read the cells through FreeXL, decodes
 * the byte stream the child sends back, and then walks the file a second time for number formats.
 * The child's writer and the parent's decoder must agree field by field. SheetTable turns a sheet
 * into captions and rows, and OpenWorkbookQuery gives each column one kind before loading them
 * into a Query. Unreadable files end in a DbError, but missing formats do not.
 */
#include "core/xlsread.h"

#include "core/query.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QDataStream>
#include <QElapsedTimer>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xls {

// ---- Reading ----------------------------------------------------------------

QString CellText(const QVariant& v)
{
    // A blank cell becomes an empty string, so in text form it can't be told from a cell holding
    // empty text.
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return Query::textOf(v, ColumnKind::Real);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v.toString();
    }
}

QString CodeText(const QVariant& v, int width)
{
    // -1 means "not a whole number", so negative numbers, fractions and text all fall through to
    // CellText. Doubles count only below 1e15, where each whole value is held exactly. With width
    // 4, 7 gives "0007" and 12345 stays as it is, never cut.
    qint64 whole = -1;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) whole = v.toLongLong();
    else if (v.typeId() == QMetaType::Double && v.toDouble() >= 0 && v.toDouble() < 1e15 && std::floor(v.toDouble()) == v.toDouble())
        whole = qint64(v.toDouble());
    if (whole < 0) return CellText(v);
    const QString digits = QString::number(whole);
    return digits.size() < width ? QString(width - digits.size(), u'0') + digits : digits;
}

QVariant Sheet::value(int row, int col) const
{
    if (row < 0 || row >= rows.size()) return {};
    // A column past the end gives an invalid QVariant, as a row out of range does. Callers can
    // therefore ask for cells in the blank rows that Workbook::open cut off the end.
    return rows[row].value(col);
}

QString Sheet::format(int row, int col) const
{
    if (row < 0 || col < 0 || col >= kMaxColumns) return {};
    // The key must be built as in CellFormats, with the column in the low eight bits: row 2,
    // column 3 is 515. Negative indexes are turned away above, before the casts could make large
    // keys of them.
    return formats.value(quint32(row) << 8 | quint32(col));
}

QString Sheet::text(int row, int col) const
{
    return CellText(value(row, col));
}

namespace {

QString FileLabel(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Messages mostly show the bare file name; the full path travels as the second argument of the
// error.
[[noreturn]] void Fail(const QString& message, const QString& path)
{
    throw DbError(message, path);
}

// Looks at the first bytes before the file reaches the library.
void CheckSignature(const QString& path)
{
    QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || !fi.isFile())
        Fail(QStringLiteral("找不到Excel文件：%1").arg(path.isEmpty() ? QStringLiteral("(未指定)") : path), path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("无法打开Excel文件：%1").arg(FileLabel(path)), path);
    const QByteArray head = f.read(8);
    static const QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Tested before the general signature so that an .xlsx file gets the advice to save it in the
    // old format. A file shorter than eight bytes fails the comparison after it.
    if (head.startsWith("PK\x03\x04"))
        Fail(QStringLiteral("文件 %1 是新版Excel格式(.xlsx)，请在Excel中另存为“Excel 97-2003 工作簿(*.xls)”后再导入。")
                 .arg(FileLabel(path)),
             path);
    if (head != cfb)
        Fail(QStringLiteral("文件 %1 不是Excel 97-2003 工作簿(.xls)，不能读取。").arg(FileLabel(path)), path);
}

QString OpenErrorText(int rc, const QString& path)
{
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("找不到Excel文件：%1").arg(path);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("文件 %1 不是Excel 97-2003 工作簿(.xls)，不能读取。").arg(FileLabel(path));
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Excel文件 %1 太大，内存不足，不能读取。").arg(FileLabel(path));
    default:
        return QStringLiteral("Excel文件 %1 已损坏，不能读取（错误代码 %2）。").arg(FileLabel(path)).arg(rc);
    }
}

// The library trusts the file it reads and may crash on a damaged one, so a
// forked child process does the reading and hands the cells over a pipe; a
// child that dies or hangs means a damaged file, never a crashed program.
//
// Stream from the child: qint32 result; on success quint32 password flag,
// quint32 sheets, then per sheet its name, quint32 rows, quint16 columns and
// per cell a type byte with its value; a final marker.
enum : quint8 { kCellNull = 0, kCellInt = 1, kCellDouble = 2, kCellText = 3, kCellDate = 4, kCellDateTime = 5 };
constexpr quint32 kEndMarker = 0x454E4421;

// Only for the child process: a failure after opening ends the process with _exit(3) instead of
// returning. The whole stream is built in memory, so nothing is sent until the reading has
// succeeded.
QByteArray ReadWithLibrary(const QByteArray& nativePath)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    const void* h = nullptr;
    int rc = freexl_open(nativePath.constData(), &h);
    // Success without a handle is turned into an error, so the calls below never get a null
    // handle.
    if (rc == FREEXL_OK && !h) rc = FREEXL_CRAFTED_FILE;
    ds << qint32(rc);
    if (rc != FREEXL_OK) {
        ds << kEndMarker;
        return out;
    }
    unsigned int info = 0;
    const bool obfuscated = freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED;
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) sheets = 0;
    ds << quint32(obfuscated ? 1 : 0) << quint32(obfuscated ? 0 : qMin(sheets, 0xFFFFu));
    for (unsigned int s = 0; !obfuscated && s < sheets && s < 0xFFFF; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // _exit rather than exit, because the child must not run the exit handlers or flush the
        // buffers it inherited from the program. The parent sees the status and drops everything.
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(h, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK || rows > unsigned(kMaxRows) ||
            cols > kMaxColumns)
            _exit(3);
        ds << QByteArray(name ? name : "") << quint32(rows) << quint16(cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK) _exit(3);
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    ds << quint8(kCellInt) << qint64(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    // Infinities and NaN are sent as blank cells. Every cell, blank or not, sends
                    // a type byte, which is what keeps the parent's reading in step.
                    if (std::isfinite(cell.value.double_value)) ds << quint8(kCellDouble) << cell.value.double_value;
                    else ds << quint8(kCellNull);
                    break;
                case FREEXL_CELL_DATE:
                    ds << quint8(kCellDate) << QByteArray(cell.value.text_value ? cell.value.text_value : "");
                    break;
                case FREEXL_CELL_DATETIME:
                    ds << quint8(kCellDateTime) << QByteArray(cell.value.text_value ? cell.value.text_value : "");
                    break;
                // There is no type byte for a time alone, so such a cell arrives as the text the
                // library gives.
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    ds << quint8(kCellText) << QByteArray(cell.value.text_value ? cell.value.text_value : "");
                    break;
                default:
                    ds << quint8(kCellNull);
                }
            }
        }
    }
    freexl_close(h);
    ds << kEndMarker;
    return out;
}

// Runs ReadWithLibrary in a child process. Empty on a crash, a hang or a bad exit.
QByteArray ReadInChild(const QByteArray& nativePath)
{
    int fds[2];
    // Close-on-exec: a program started meanwhile by another thread must not
    // hold the write end open, or the end of the data would never be seen.
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        // Handlers set by the program survive a fork. With the defaults restored, a crash ends the
        // child by signal, which WIFEXITED below reports as a failure.
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
        // A crash on a damaged file is expected: no core dump of the whole program.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        close(fds[0]);
        const QByteArray data = ReadWithLibrary(nativePath);
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            // A write may take only part of the data, so the loop moves on by what was taken. It
            // blocks while the pipe is full, which is why the parent must read before it waits for
            // the child.
            const ssize_t n = write(fds[1], p, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(4);
            p += n;
            left -= n;
        }
        _exit(0);
    }
    // The parent's own copy of the write end has to go, or read would never report the end of the
    // data.
    close(fds[1]);
    QByteArray data;
    char buf[65536];
    QElapsedTimer timer;
    timer.start();
    bool complete = false; // the child closed its end of the pipe
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        // One minute for the whole transfer, not for each read: 45 seconds in, a poll waits at
        // most 15 more. After the minute it waits no longer and takes only what is already there.
        const int wait = int(qMax<qint64>(0, 60000 - timer.elapsed()));
        const int pr = poll(&pfd, 1, wait);
        if (pr < 0 && errno == EINTR) continue;
        if (pr <= 0) break; // timed out, or poll failed
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) complete = true;
        if (n <= 0) break;
        data.append(buf, n);
    }
    close(fds[0]);
    // Never wait for a child that may still be running: a hung library ends here.
    if (!complete) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // The end of the data is not enough: a crash also closes the pipe. Only a normal exit with
    // status 0 makes the bytes usable. The wait above has also collected the child, so no zombie
    // is left.
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return data;
}


// ---- Number formats of the cells -----------------------------------------------
// The library tells dates from numbers but not a number's format, so the
// formats come from a walk of our own over the workbook stream: FORMAT and XF
// records of the globals, the XF index of each cell record of the sheets.
// Everything is bounds-checked; a damaged part gives no formats, never a fault.

quint16 U16(const QByteArray& b, qsizetype at)
{
    // Reads little-endian, so the bytes 34 12 give 0x1234. Reading outside the data gives 0
    // instead of failing, and callers have to cope with that value.
    if (at < 0 || at + 2 > b.size()) return 0;
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

quint32 U32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size()) return 0;
    return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16;
}

// The stream "Workbook" (or "Book") of a compound document; empty when not found.
QByteArray WorkbookStream(const QByteArray& file)
{
    if (file.size() < 512) return {};
    const int shift = U16(file, 0x1E);
    const int miniShift = U16(file, 0x20);
    // Bounds both shifts before they are used: a sector has 512 to 65536 bytes, and a mini sector
    // is smaller than a sector.
    if (shift < 9 || shift > 16 || miniShift < 2 || miniShift >= shift) return {};
    const qsizetype sector = qsizetype(1) << shift;
    const quint32 perSector = quint32(sector / 4);
    auto sectorData = [&](quint32 i) -> QByteArray {
        // The header takes the place of one sector, so with 512-byte sectors, sector 0 starts at
        // byte 512. Numbers from 0xFFFFFFFA up are markers, not sectors, and give an empty result
        // like a sector beyond the file.
        const qsizetype at = (qsizetype(i) + 1) * sector;
        if (i >= 0xFFFFFFFA || at + sector > file.size()) return {};
        return file.mid(at, sector);
    };
    // The FAT: its sectors listed in the header and the DIFAT chain.
    QVector<quint32> fatSectors;
    const quint32 nFat = U32(file, 0x2C);
    for (quint32 i = 0; i < 109 && quint32(fatSectors.size()) < nFat; ++i) fatSectors << U32(file, 0x4C + 4 * i);
    quint32 difat = U32(file, 0x44);
    // The header holds the first 109 numbers. Each DIFAT sector adds more, its last entry naming
    // the next one: with 512 bytes, 127 numbers and a link. The guard ends a chain that loops.
    for (int guard = 0; quint32(fatSectors.size()) < nFat && difat < 0xFFFFFFFA && guard < 100000; ++guard) {
        const QByteArray d = sectorData(difat);
        if (d.isEmpty()) return {};
        for (quint32 k = 0; k + 1 < perSector && quint32(fatSectors.size()) < nFat; ++k) fatSectors << U32(d, 4 * k);
        difat = U32(d, 4 * (perSector - 1));
    }
    QByteArray fat;
    for (quint32 s : std::as_const(fatSectors)) fat += sectorData(s);
    const quint32 fatEntries = quint32(fat.size() / 4);
    // Follows a chain through `table` and joins the parts that `read` returns. The end marker is
    // larger than any index and so stops the loop. A chain without repeats can't be longer than
    // its table, so counting steps to `entries` stops a circular one. An unreadable part ends the
    // chain with what was gathered so far.
    auto chain = [&](quint32 start, const QByteArray& table, quint32 entries, auto read) {
        QByteArray out;
        for (quint32 i = start, n = 0; i < entries && n < entries; i = U32(table, 4 * qsizetype(i)), ++n) {
            const QByteArray part = read(i);
            if (part.isEmpty()) break;
            out += part;
        }
        return out;
    };
    const QByteArray dir = chain(U32(file, 0x30), fat, fatEntries, sectorData);
    quint32 rootStart = 0xFFFFFFFE, rootSize = 0, start = 0xFFFFFFFE, size = 0;
    bool found = false;
    for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
        // The stored length is in bytes and includes the closing null: 18 gives the 8 characters
        // of "Workbook". The cap of 64 is the size of the name field.
        const int nameBytes = qMin<int>(U16(dir, at + 0x40), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at),
                                                qMax(0, nameBytes / 2 - 1));
        const quint8 type = quint8(dir.at(at + 0x42));
        // The root entry's start and size describe the container of the small streams, needed
        // below when the workbook is a small one. The loop therefore runs on after the workbook is
        // found.
        if (type == 5) {
            rootStart = U32(dir, at + 0x74);
            rootSize = U32(dir, at + 0x78);
        } else if (type == 2 && !found && (name == QLatin1String("Workbook") || name == QLatin1String("Book"))) {
            start = U32(dir, at + 0x74);
            size = U32(dir, at + 0x78);
            found = true;
        }
    }
    if (!found) return {};
    QByteArray stream;
    // A stream below the header's cutoff is kept in mini sectors inside the root's container and
    // chained by the mini FAT. Its offsets count from the start of that container, with no header
    // to skip.
    if (size < U32(file, 0x38)) {
        const QByteArray mini = chain(rootStart, fat, fatEntries, sectorData).left(rootSize);
        const QByteArray miniFat = chain(U32(file, 0x3C), fat, fatEntries, sectorData);
        const qsizetype miniSector = qsizetype(1) << miniShift;
        stream = chain(start, miniFat, quint32(miniFat.size() / 4), [&](quint32 i) -> QByteArray {
            const qsizetype at = qsizetype(i) * miniSector;
            return at + miniSector <= mini.size() ? mini.mid(at, miniSector) : QByteArray();
        });
    } else {
        stream = chain(start, fat, fatEntries, sectorData);
    }
    // Chains deliver whole sectors; the cut removes the filling after the stream's real end.
    return stream.left(size);
}

// The number format codes Excel has built in.
QString BuiltInFormat(quint16 id)
{
    static const QHash<quint16, QString> codes = {
        {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"},
        {14, "m/d/yy"}, {15, "d-mmm-yy"}, {16, "d-mmm"}, {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"},
        {20, "h:mm"}, {21, "h:mm:ss"}, {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"},
        {47, "mmss.0"}, {48, "##0.0E+0"}, {49, "@"}};
    // An id not in the table, General's 0 among them, gives an empty code, and then no format is
    // recorded for the cell.
    return codes.value(id);
}

// Per sheet (in the order of the workbook), the format codes of the cells
// whose format is not General, keyed by row << 8 | column.
QVector<QHash<quint32, QString>> CellFormats(const QString& path)
{
    QFile f(path);
    // The size is tested before the whole file is read into memory. An empty result does no harm
    // to the import: the cells stay, without formats.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 512 * 1024 * 1024) return {};
    const QByteArray stream = WorkbookStream(f.readAll());
    QHash<quint16, QString> formats;
    QVector<quint16> xfFormat;
    QVector<quint32> sheetPos;
    QVector<QHash<quint32, QString>> out;
    int current = -1;
    // Goes from the cell's XF index to a format id and then to its code, the workbook's own
    // definition winning over the built-in one. The XF and FORMAT records must have been seen
    // before the cells that use them, and cells outside a listed sheet are ignored.
    auto note = [&](quint16 row, quint16 col, quint16 xf) {
        if (current < 0 || xf >= xfFormat.size() || col >= kMaxColumns) return;
        const quint16 id = xfFormat[xf];
        const QString code = formats.contains(id) ? formats.value(id) : BuiltInFormat(id);
        if (!code.isEmpty()) out[current].insert(quint32(row) << 8 | col, code);
    };
    // Each record is a type, a length and that many bytes. Every round moves on by at least the
    // four header bytes, so the walk ends; a record running past the stream stops it.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = U16(stream, at);
        const quint16 len = U16(stream, at + 2);
        const qsizetype body = at + 4;
        if (body + len > stream.size()) break;
        const QByteArray rec = stream.mid(body, len);
        switch (type) {
        case 0x041E: { // FORMAT
            const quint16 id = U16(rec, 0);
            const quint16 n = U16(rec, 2);
            const quint8 flags = rec.size() > 4 ? quint8(rec.at(4)) : 0;
            // Skips the optional counts that the flags announce before the characters. With flags
            // 0x01 and 4 characters, the text starts at 5 and takes two bytes each, so the record
            // needs 13 bytes.
            qsizetype p = 5 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
            QString code;
            if (flags & 0x01) {
                if (p + 2 * n <= rec.size())
                    code = QString::fromUtf16(reinterpret_cast<const char16_t*>(rec.constData() + p), n);
            } else if (p + n <= rec.size()) {
                code = QString::fromLatin1(rec.constData() + p, n);
            }
            formats.insert(id, code);
            break;
        }
        case 0x00E0: // XF
            xfFormat << U16(rec, 2);
            // Cells refer to XF records by their order, so each is appended, even one too short to
            // hold an id (it counts as 0). Skipping one would shift all those after it.
            break;
        case 0x0085: // BOUNDSHEET
            sheetPos << U32(rec, 0);
            break;
        case 0x0809: // BOF
            // A sheet is recognised by the position its BOUNDSHEET record announced. The start of
            // any other part gives -1, which makes `note` ignore the cells in it.
            current = int(sheetPos.indexOf(quint32(at)));
            if (current >= 0 && out.size() <= current) out.resize(current + 1);
            break;
        case 0x0203: case 0x027E: case 0x00FD: case 0x0204: case 0x0006: case 0x0205: // cells
            note(U16(rec, 0), U16(rec, 2), U16(rec, 4));
            break;
        case 0x00BD: { // MULRK
            const quint16 row = U16(rec, 0);
            const quint16 first = U16(rec, 2);
            // After row and first column come six bytes per cell, then two for the last column.
            // Three cells make 24 bytes: the test holds for k = 2 (24) and fails for k = 3 (30).
            for (qsizetype k = 0; 4 + 6 * (k + 1) + 2 <= rec.size(); ++k) note(row, quint16(first + k), U16(rec, 4 + 6 * k));
            break;
        }
        default:
            break;
        }
        at = body + len;
    }
    // One entry per listed sheet, even for those without formats, so that the index matches the
    // sheet's place in the workbook.
    out.resize(sheetPos.size());
    return out;
}

} // namespace

Workbook Workbook::open(const QString& path)
{
    CheckSignature(path);
    const QByteArray data = ReadInChild(QFile::encodeName(path));
    const QString damaged = QStringLiteral("Excel文件 %1 已损坏，不能读取。").arg(FileLabel(path));
    QDataStream ds(data);
    qint32 rc = 0;
    ds >> rc;
    // Must come before the test of rc: after a crash or a hang there are no data, and rc would
    // still hold the 0 that means success.
    if (data.isEmpty() || ds.status() != QDataStream::Ok) Fail(damaged, path);
    if (rc != FREEXL_OK) Fail(OpenErrorText(rc, path), path);
    quint32 password = 0, sheetCount = 0;
    ds >> password >> sheetCount;
    if (password)
        Fail(QStringLiteral("Excel文件 %1 设有密码保护，不能读取。请先取消密码后再导入。").arg(FileLabel(path)), path);

    Workbook wb;
    wb.path_ = path;
    for (quint32 s = 0; s < sheetCount && ds.status() == QDataStream::Ok; ++s) {
        Sheet sheet;
        QByteArray name;
        quint32 rows = 0;
        quint16 cols = 0;
        ds >> name >> rows >> cols;
        // The child's limits are applied again here, before the counts are used to reserve memory.
        if (ds.status() != QDataStream::Ok || rows > quint32(kMaxRows) || cols > kMaxColumns) Fail(damaged, path);
        sheet.name = QString::fromUtf8(name);
        sheet.columnCount = cols;
        sheet.rows.reserve(int(rows));
        // The last row with a value. Blank rows after it are cut, while those in between stay so
        // that row numbers remain true: if rows 0, 1 and 4 of 10 are used, five remain. With no
        // value at all, -1 leaves no rows.
        int lastUsed = -1;
        for (quint32 r = 0; r < rows && ds.status() == QDataStream::Ok; ++r) {
            QVector<QVariant> row(cols);
            for (quint16 c = 0; c < cols; ++c) {
                quint8 type = kCellNull;
                ds >> type;
                if (type == kCellInt) {
                    qint64 v = 0;
                    ds >> v;
                    row[c] = v;
                } else if (type == kCellDouble) {
                    double v = 0;
                    ds >> v;
                    row[c] = v;
                } else if (type == kCellText) {
                    QByteArray v;
                    ds >> v;
                    row[c] = QString::fromUtf8(v);
                } else if (type == kCellDate || type == kCellDateTime) {
                    // A date cell as a date; text the library gives that is
                    // no date stays text.
                    QByteArray v;
                    ds >> v;
                    const QString t = QString::fromUtf8(v);
                    const QDate date = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
                    const QDateTime time = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                    if (type == kCellDate && date.isValid()) row[c] = date;
                    else if (type == kCellDateTime && time.isValid()) row[c] = time;
                    else row[c] = t;
                } else {
                    // A blank cell has no bytes after its type, so the next read is already at the
                    // next cell; it doesn't count as use of the row.
                    continue;
                }
                lastUsed = int(r);
            }
            sheet.rows.push_back(std::move(row));
        }
        sheet.rows.resize(lastUsed + 1);
        wb.sheets_.push_back(std::move(sheet));
    }
    const QVector<QHash<quint32, QString>> formats = CellFormats(path);
    // Paired by position and only as far as both lists go, so a failed format walk leaves the
    // sheets as they are.
    for (int s = 0; s < wb.sheets_.size() && s < formats.size(); ++s) wb.sheets_[s].formats = formats[s];
    quint32 marker = 0;
    ds >> marker;
    // The marker is found here only if every cell was read in step, so a shortened or shifted
    // stream is refused rather than returned in part.
    if (ds.status() != QDataStream::Ok || marker != kEndMarker) Fail(damaged, path);
    return wb;
}

QStringList Workbook::sheetNames() const
{
    QStringList l;
    for (const Sheet& s : sheets_) l << s.name;
    return l;
}

bool Workbook::hasSheet(const QString& name) const
{
    for (const Sheet& s : sheets_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

const Sheet& Workbook::sheet(const QString& name) const
{
    // An exact match anywhere wins over one that differs in case, whatever the order of the
    // sheets. The reference points into this workbook, which must outlive it.
    for (const Sheet& s : sheets_)
        if (s.name == name) return s;
    for (const Sheet& s : sheets_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return s;
    throw DbError(QStringLiteral("Excel文件 %1 中没有名为“%2”的工作表。").arg(FileLabel(path_), name), path_);
}

const Sheet& Workbook::importSheet() const
{
    // A single sheet is taken whatever its name. Otherwise the sheet must be named like the file
    // without its last extension: for "stock.xls", the sheet "stock". If there is none, sheet()
    // throws.
    if (sheets_.size() == 1) return sheets_.first();
    return sheet(QFileInfo(path_).completeBaseName());
}

int Table::column(const QString& caption) const
{
    // The match is exact, including case. The first of several equal captions is found, and -1
    // means there is none.
    return fields.indexOf(caption);
}

Table SheetTable(const Sheet& sheet)
{
    Table t;
    const int n = sheet.columnCount;
    for (int c = 0; c < n; ++c) {
        QString caption = sheet.text(0, c).trimmed();
        // A column without a caption is named by its place counted from one, so a blank third
        // column becomes "F3".
        if (caption.isEmpty()) caption = QStringLiteral("F%1").arg(c + 1);
        t.fields << caption;
    }
    for (int r = 1; r < sheet.rowCount(); ++r) {
        QVector<QVariant> row = sheet.rows[r];
        // Brings every row to the number of captions, which lets OpenWorkbookQuery index the cells
        // without a check.
        row.resize(n);
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table ReadTable(const QString& path, const QString& sheetName)
{
    const Workbook wb = Workbook::open(path);
    return SheetTable(wb.sheet(sheetName));
}

void OpenWorkbookQuery(Query& q)
{
    // Accepts only the whole of one sheet, such as select * from [Sheet1$]. The added condition 1
    // > 2 is never true and so asks for the columns without rows.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+\\[([^\\]]+)\\$\\]\\s*(where\\s+1\\s*>\\s*2)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(q.sql());
    if (!m.hasMatch())
        throw DbError(QStringLiteral("%1: 工作表查询只能是 select * from [工作表名$]").arg(q.name()), q.sql());
    const QString sheetName = m.captured(1);
    const bool columnsOnly = !m.captured(2).isEmpty();
    const QString path = ExcelFile();
    const Workbook wb = Workbook::open(path);
    Table t = SheetTable(wb.sheet(sheetName));

    // Judges each column by its non-blank cells. 1 and 2 give Integer, 1 and 2.5 give Real; one
    // text or date makes the column Text, and so does having only blanks.
    QVector<ColumnKind> kinds(t.fields.size(), ColumnKind::Text);
    for (int c = 0; c < t.fields.size(); ++c) {
        bool numeric = false, allNumbers = true, allIntegers = true;
        for (const auto& row : std::as_const(t.rows)) {
            const QVariant& v = row[c];
            if (v.isNull() || !v.isValid()) continue;
            const int type = v.typeId();
            if (type == QMetaType::LongLong) numeric = true;
            else if (type == QMetaType::Double) { numeric = true; allIntegers = false; }
            else { allNumbers = false; break; }
        }
        if (numeric && allNumbers) kinds[c] = allIntegers ? ColumnKind::Integer : ColumnKind::Real;
    }
    // Brings the cells in line with their column's kind: beside a text, the number 5 becomes "5",
    // and in a Real column it becomes a double. Blanks stay as they are.
    for (auto& row : t.rows) {
        for (int c = 0; c < row.size(); ++c) {
            QVariant& v = row[c];
            if (v.isNull() || !v.isValid()) continue;
            if (kinds[c] == ColumnKind::Text && v.typeId() != QMetaType::QString) v = CellText(v);
            else if (kinds[c] == ColumnKind::Real && v.typeId() == QMetaType::LongLong) v = v.toDouble();
        }
    }
    // Cleared only after the kinds are known, so a query for the columns alone reports the same
    // kinds as the full one.
    if (columnsOnly) t.rows.clear();
    q.loadRows(t.fields, kinds, std::move(t.rows));
}

void InstallWorkbookLoader()
{
    // Passes the function on instead of calling it; nothing else here uses OpenWorkbookQuery, so
    // this has to run before workbook queries can reach it.
    SetWorkbookLoader(OpenWorkbookQuery);
}

} // namespace xls
