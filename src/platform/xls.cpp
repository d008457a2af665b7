/*
 * Reads .xls workbooks through FreeXL and writes them record by record without a library.
 * Workbook::open checks the signature, has a child process turn the cells into a byte stream and
 * decodes that into sheets; SheetTable makes captions of the first row, and OpenWorkbookQuery
 * gives the columns kinds and loads them into a Query. WorkbookWriter collects cells and shared
 * strings, toBytes lays them out as workbook globals followed by the worksheets, and
 * CompoundDocument wraps the result for save. ReadWithLibrary and Workbook::open must agree on the
 * order and width of each field, as must the cell formats in setCell and toBytes.
 */
#include "platform/xls.h"

#include "core/query.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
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
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        // Takes the text form that Query gives a Real value, so sheet numbers and query numbers
        // read alike.
        return Query::textOf(v, ColumnKind::Real);
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

QVariant Sheet::value(int row, int col) const
{
    if (row < 0 || row >= rows.size()) return {};
    // QVector::value yields an invalid QVariant for a column outside the row, so callers may ask
    // beyond the trimmed data.
    return rows[row].value(col);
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
    // Tested before the general mismatch, since an .xlsx is a zip archive and the user can be told
    // how to convert it.
    if (head.startsWith("PK\x03\x04"))
        Fail(QStringLiteral("文件 %1 是新版Excel格式(.xlsx)，请在Excel中另存为“Excel 97-2003 工作簿(*.xls)”后再导入。")
                 .arg(FileLabel(path)),
             path);
    // A file shorter than eight bytes fails here too, because its head cannot equal the full
    // signature.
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
enum : quint8 { kCellNull = 0, kCellInt = 1, kCellDouble = 2, kCellText = 3 };
constexpr quint32 kEndMarker = 0x454E4421;

// Call this in the forked child alone: on a sheet it can't read it ends the whole process with
// _exit(3). The stream is built in memory first and sent by the caller.
QByteArray ReadWithLibrary(const QByteArray& nativePath)
{
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    const void* h = nullptr;
    int rc = freexl_open(nativePath.constData(), &h);
    // The calls below need a handle, so success without one is turned into an error code.
    if (rc == FREEXL_OK && !h) rc = FREEXL_CRAFTED_FILE;
    ds << qint32(rc);
    if (rc != FREEXL_OK) {
        // After an error code nothing but the marker follows; the receiver stops at the code.
        ds << kEndMarker;
        return out;
    }
    unsigned int info = 0;
    const bool obfuscated = freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED;
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) sheets = 0;
    // Sheet indexes are 16 bits wide in the library, hence the cap. The loop below repeats the
    // same conditions, so the number of sheets sent equals the count announced here.
    ds << quint32(obfuscated ? 1 : 0) << quint32(obfuscated ? 0 : qMin(sheets, 0xFFFFu));
    for (unsigned int s = 0; !obfuscated && s < sheets && s < 0xFFFF; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // One bad sheet gives up the whole workbook: its count is already in the stream, and the
        // exit code makes ReadInChild discard everything.
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name) != FREEXL_OK ||
            freexl_select_active_worksheet(h, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK || rows > unsigned(kMaxRows) ||
            cols > kMaxColumns)
            _exit(3);
        ds << QByteArray(name ? name : "") << quint32(rows) << quint16(cols);
        for (unsigned int r = 0; r < rows; ++r) {
            // Empty cells send a type byte as well, because the receiver knows positions by
            // counting alone: 2 rows of 3 columns are 6 type bytes.
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK) _exit(3);
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    ds << quint8(kCellInt) << qint64(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    // Infinity and NaN arrive as empty cells.
                    if (std::isfinite(cell.value.double_value)) ds << quint8(kCellDouble) << cell.value.double_value;
                    else ds << quint8(kCellNull);
                    break;
                case FREEXL_CELL_TEXT:
                // Dates and times come from the library as ready text, so they travel like strings
                // and stay text in the sheet.
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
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
        // Handlers inherited from the program are dropped, so a crash ends the child at once and
        // shows up in its wait status.
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, SIG_DFL);
        // A crash on a damaged file is expected: no core dump of the whole program.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // The child must not hold a reader of its own pipe, or its writes would not fail once the
        // parent has gone.
        close(fds[0]);
        const QByteArray data = ReadWithLibrary(nativePath);
        const char* p = data.constData();
        qsizetype left = data.size();
        // A pipe takes large data in pieces, so each round goes on from where the last write
        // ended.
        while (left > 0) {
            const ssize_t n = write(fds[1], p, size_t(left));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(4);
            p += n;
            left -= n;
        }
        // Unlike exit(), _exit runs no exit handlers or static destructors; those belong to the
        // parent, of which this process is a copy.
        _exit(0);
    }
    // Must come before the reading: while the parent holds a write end itself, read() would never
    // report the end of the data.
    close(fds[1]);
    QByteArray data;
    char buf[65536];
    QElapsedTimer timer;
    timer.start();
    bool complete = false; // the child closed its end of the pipe
    for (;;) {
        pollfd pfd{fds[0], POLLIN, 0};
        // One limit for the whole transfer, not for each read: after 45 s the next poll waits at
        // most 15 s. An interrupted poll computes the rest anew.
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
    // The child is reaped whether it finished or was killed, so it doesn't stay behind as a
    // zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // The end of the data is not enough, since a crash closes the pipe as well; the child must
    // also have exited with 0.
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return data;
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
    // Tested before rc: with an empty stream rc keeps its initial 0 and would pass for success.
    if (data.isEmpty() || ds.status() != QDataStream::Ok) Fail(damaged, path);
    if (rc != FREEXL_OK) Fail(OpenErrorText(rc, path), path);
    quint32 password = 0, sheetCount = 0;
    ds >> password >> sheetCount;
    // For a protected workbook the sender writes a sheet count of 0, so there is nothing to
    // decode.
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
        // The sizes are checked again before memory is reserved by them.
        if (ds.status() != QDataStream::Ok || rows > quint32(kMaxRows) || cols > kMaxColumns) Fail(damaged, path);
        sheet.name = QString::fromUtf8(name);
        sheet.columnCount = cols;
        sheet.rows.reserve(int(rows));
        // Trailing rows without a value are dropped. If 10 rows arrive and the last value is in
        // row 3, resize(4) keeps rows 0 to 3; with no value at all, resize(0) empties the sheet.
        int lastUsed = -1;
        for (quint32 r = 0; r < rows && ds.status() == QDataStream::Ok; ++r) {
            QVector<QVariant> row(cols);
            for (quint16 c = 0; c < cols; ++c) {
                quint8 type = kCellNull;
                ds >> type;
                if (type == kCellInt) {
                    qint64 v = 0;
                    ds >> v;
                    // Stored as LongLong, the type by which OpenWorkbookQuery recognises whole
                    // numbers.
                    row[c] = v;
                } else if (type == kCellDouble) {
                    double v = 0;
                    ds >> v;
                    row[c] = v;
                } else if (type == kCellText) {
                    QByteArray v;
                    ds >> v;
                    row[c] = QString::fromUtf8(v);
                } else {
                    // Skips lastUsed, so an empty cell does not keep its row; the variant stays
                    // invalid.
                    continue;
                }
                lastUsed = int(r);
            }
            sheet.rows.push_back(std::move(row));
        }
        sheet.rows.resize(lastUsed + 1);
        wb.sheets_.push_back(std::move(sheet));
    }
    quint32 marker = 0;
    ds >> marker;
    // If the two sides disagree on a field, the reading position shifts and the marker no longer
    // matches, even when the stream is long enough.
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
    // An exact name wins over one that differs in case, whatever their order. The reference points
    // into this workbook and lives no longer than it does.
    for (const Sheet& s : sheets_)
        if (s.name == name) return s;
    for (const Sheet& s : sheets_)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return s;
    throw DbError(QStringLiteral("Excel文件 %1 中没有名为“%2”的工作表。").arg(FileLabel(path_), name), path_);
}

int Table::column(const QString& caption) const
{
    // The match is case-sensitive; the first of equal captions is found, and -1 means none.
    return fields.indexOf(caption);
}

Table SheetTable(const Sheet& sheet)
{
    Table t;
    const int n = sheet.columnCount;
    for (int c = 0; c < n; ++c) {
        QString caption = sheet.text(0, c).trimmed();
        // Columns without a caption are named by position from 1, so an empty third heading
        // becomes "F3". A sheet without rows gets its captions this way too, since text() is empty
        // there.
        if (caption.isEmpty()) caption = QStringLiteral("F%1").arg(c + 1);
        t.fields << caption;
    }
    for (int r = 1; r < sheet.rowCount(); ++r) {
        QVector<QVariant> row = sheet.rows[r];
        // Brings each row to the number of captions, so callers can index it by any column.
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
    // Accepts one statement form alone. "select * from [Sheet1$] where 1>2" gives the name
    // "Sheet1" without its "$", and the condition, which is never true, asks for the columns
    // without rows.
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+\\[([^\\]]+)\\$\\]\\s*(where\\s+1\\s*>\\s*2)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(q.sql());
    if (!m.hasMatch())
        throw DbError(QStringLiteral("%1: 工作表查询只能是 select * from [工作表名$]").arg(q.name()), q.sql());
    const QString sheetName = m.captured(1);
    const bool columnsOnly = !m.captured(2).isEmpty();
    // The statement names just the sheet; the file is the one ExcelFile() returns.
    const QString path = ExcelFile();
    const Workbook wb = Workbook::open(path);
    Table t = SheetTable(wb.sheet(sheetName));

    QVector<ColumnKind> kinds(t.fields.size(), ColumnKind::Text);
    for (int c = 0; c < t.fields.size(); ++c) {
        // Empty cells don't count. The values 1, 2.5 and an empty cell make a Real column, 1 and 2
        // an Integer one, 1 and "abc" a Text one. numeric is needed for a column without values,
        // which would otherwise pass as all numbers; it stays Text.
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
    // Brings the values into line with their column's kind: a 1 becomes "1" in a Text column and
    // 1.0 in a Real one. Integer columns hold nothing but LongLong already.
    for (auto& row : t.rows) {
        for (int c = 0; c < row.size(); ++c) {
            QVariant& v = row[c];
            if (v.isNull() || !v.isValid()) continue;
            if (kinds[c] == ColumnKind::Text && v.typeId() != QMetaType::QString) v = CellText(v);
            else if (kinds[c] == ColumnKind::Real && v.typeId() == QMetaType::LongLong) v = v.toDouble();
        }
    }
    // Dropped only now, so a columns-only query gets the same kinds as the full one.
    if (columnsOnly) t.rows.clear();
    q.loadRows(t.fields, kinds, std::move(t.rows));
}

// ---- Writing ----------------------------------------------------------------

namespace {

// Little-endian byte buffer.
struct Bytes {
    // Multi-byte values go in low byte first whatever the machine's own order: u16(0x1234) appends
    // 34 12.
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
        // Works by UTF-16 code units, the unit in which QString::size() counts, so the lengths
        // written before a text agree with it.
        for (QChar ch : s) u16(ch.unicode());
    }
    int size() const { return int(b.size()); }
};

// Largest body of one record, without its 4-byte header; longer data has to continue in further
// records.
constexpr int kMaxRecord = 8224;


void Record(Bytes& out, quint16 type, const QByteArray& body)
{
    // Type and length take 4 bytes ahead of the body. The length has 16 bits and is not checked
    // here, so callers keep the body within kMaxRecord.
    out.u16(type);
    out.u16(quint16(body.size()));
    out.b.append(body);
}

// Short text of a FONT name or sheet name: 8-bit count, flags, UTF-16 characters.
QByteArray ShortString(const QString& s)
{
    Bytes b;
    // The count has one byte, so the text must stay within 255 units; sheet names are cut to 31
    // beforehand.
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

QByteArray XfRecord(quint16 font, bool style)
{
    Bytes b;
    b.u16(font);
    b.u16(0);                          // format: General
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

// xf is the position of a format among the XF records written by toBytes. sst counts for text and
// number for numbers; the other one stays 0.
struct Cell {
    quint16 col;
    quint8 kind; // 0 text, 1 number
    quint8 xf;
    double number;
    quint32 sst;
};

// A row holds just its filled cells, sorted by column without duplicates. columns is one past the
// highest column filled in any row.
struct SheetData {
    QString name;
    QVector<QVector<Cell>> rows;
    QHash<int, double> widths;
    int columns = 0;
};

// Special values in the sector table, where other entries name the next sector of a chain.
// kNoStream has the same value as kFreeSect but stands in directory entries.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;

QByteArray DirEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    Bytes b;
    QString n = name.left(31);
    b.utf16(n);
    b.u16(0);
    // Fills the name field to 64 bytes; the 31 units allowed and their closing zero just fit. Each
    // entry comes to 128 bytes, so four of them make the single directory sector.
    b.b.append(QByteArray(64 - b.size(), '\0'));
    // Counted in bytes with the closing zero: "Workbook" gives (8 + 1) * 2 = 18.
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
    // Taken after the filling to 4096 but before the rounding to sectors: 5000 bytes are recorded
    // as 5000 and stored as 5120, which is 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512) stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 nStream = quint32(stream.size() / 512);
    const quint32 nDir = 1;
    // The sector table also lists its own sectors, so its size depends on itself and is repeated
    // until it settles. With 127 stream sectors the first round counts 127 + 1 + 1 = 129 and needs
    // 2 table sectors; the second counts 130, still 2, and stops.
    quint32 nFat = 1, nDifat = 0;
    for (;;) {
        const quint32 total = nStream + nDir + nFat + nDifat;
        const quint32 fat = (total + 127) / 128;
        // The header has room for 109 table sectors. Beyond that each extra sector lists 127 more,
        // so 110 table sectors need (110 - 109 + 126) / 127 = 1.
        const quint32 difat = fat > 109 ? (fat - 109 + 126) / 127 : 0;
        if (fat == nFat && difat == nDifat) break;
        nFat = fat;
        nDifat = difat;
    }
    // These numbers fix the order in which the parts are appended below: stream, directory, FAT,
    // DIFAT. The header has no number, so sector 0 starts at byte 512.
    const quint32 dirStart = nStream;
    const quint32 fatStart = dirStart + nDir;
    const quint32 difatStart = fatStart + nFat;
    const quint32 total = difatStart + nDifat;

    QVector<quint32> fat(nFat * 128, kFreeSect);
    // Each entry names the following sector: a stream of 3 sectors is 1, 2, end of chain. Entries
    // past the last sector in use stay kFreeSect.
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
    // These 109 entries take 436 bytes and bring the 76 written so far to the 512 of the header.
    for (quint32 i = 0; i < 109; ++i) out.u32(i < nFat ? fatStart + i : kFreeSect);

    out.b.append(stream);
    QByteArray dir;
    // The root's child is entry 1, the "Workbook" stream right after it; two empty entries fill
    // the sector.
    dir.append(DirEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    dir.append(DirEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize));
    dir.append(DirEntry(QString(), 0, kNoStream, 0, 0));
    dir.append(DirEntry(QString(), 0, kNoStream, 0, 0));
    out.b.append(dir);
    for (quint32 v : std::as_const(fat)) out.u32(v);
    for (quint32 d = 0; d < nDifat; ++d) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 idx = 109 + d * 127 + k;
            out.u32(idx < nFat ? fatStart + idx : kFreeSect);
        }
        // The last of the 128 slots links to the next sector of this list, which is why just 127
        // carry table sectors.
        out.u32(d + 1 < nDifat ? difatStart + d + 1 : kEndOfChain);
    }
    return out.b;
}

QString CleanSheetName(QString name)
{
    static const QString bad = QStringLiteral("[]:*?/\\");
    // Replaced before trimming, so a tab at the edge becomes "_" and stays, while a plain space is
    // removed. "a/b" becomes "a_b".
    for (QChar& c : name)
        if (bad.contains(c) || c.unicode() < 32) c = u'_';
    name = name.trimmed();
    if (name.startsWith(u'\'')) name[0] = u'_';
    if (name.isEmpty()) name = QStringLiteral("Sheet");
    return name.left(31);
}

} // namespace

struct WorkbookWriter::Data {
    QVector<SheetData> sheets;
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 textCells = 0;

    // Returns the position of a text in strings, adding it on first use. The texts "a", "b", "a"
    // give 0, 1, 0 with two strings and textCells 3; both counts go into the string table's head.
    // index must hold each string's position in strings.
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

WorkbookWriter::WorkbookWriter() : d(std::make_unique<Data>()) {}
// Defined here because unique_ptr needs the complete Data type to delete it.
WorkbookWriter::~WorkbookWriter() = default;

int WorkbookWriter::addSheet(const QString& name)
{
    const QString base = CleanSheetName(name);
    QString n = base;
    // Names are compared without regard to case. A second "Data" becomes "Data (2)" and a third
    // "Data (3)"; a base of 31 characters is cut to 27 to make room for " (2)".
    for (int k = 2;; ++k) {
        bool taken = false;
        for (const SheetData& s : std::as_const(d->sheets))
            if (s.name.compare(n, Qt::CaseInsensitive) == 0) taken = true;
        if (!taken) break;
        const QString suffix = QStringLiteral(" (%1)").arg(k);
        n = base.left(31 - suffix.size()) + suffix;
    }
    SheetData s;
    s.name = n;
    d->sheets.push_back(std::move(s));
    return d->sheets.size() - 1;
}

QString WorkbookWriter::sheetName(int sheet) const
{
    // An unknown index yields a default SheetData and so an empty name; rowCount gives 0 in the
    // same way.
    return d->sheets.value(sheet).name;
}

int WorkbookWriter::rowCount(int sheet) const
{
    return d->sheets.value(sheet).rows.size();
}

void WorkbookWriter::setColumnWidth(int sheet, int col, double characters)
{
    // A width outside the sheet is ignored, whereas setCell throws for a bad position.
    if (sheet < 0 || sheet >= d->sheets.size() || col < 0 || col >= kMaxColumns) return;
    d->sheets[sheet].widths.insert(col, characters);
}

void WorkbookWriter::setCell(int sheet, int row, int col, const QVariant& value, CellStyle style)
{
    if (sheet < 0 || sheet >= d->sheets.size()) throw DbError(QStringLiteral("工作表不存在"), {});
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxColumns)
        throw DbError(QStringLiteral("Excel工作表最多 %1 行、%2 列，数据超出范围。").arg(kMaxRows).arg(kMaxColumns), {});
    SheetData& s = d->sheets[sheet];
    // Done before the value is looked at, so an empty value in row 7 still makes the sheet 8 rows
    // long, and appendRow goes on after it.
    if (s.rows.size() <= row) s.rows.resize(row + 1);
    // 15 and 16 are the positions of the plain and bold cell formats in toBytes; adding a format
    // before them there changes these numbers.
    Cell cell{quint16(col), 0, quint8(style == CellStyle::Bold ? 16 : 15), 0.0, 0};
    if (!value.isValid() || value.isNull()) {
        return; // empty cells are not written (the reader refuses styled blanks)
    } else if (value.userType() == qMetaTypeId<Money>()) {
        cell.kind = 1;
        cell.number = value.value<Money>().toDouble();
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            cell.kind = 1;
            // Numbers are stored as doubles, so integers beyond 2^53 may lose their last digits.
            cell.number = value.toDouble();
            if (!std::isfinite(cell.number)) return;
            break;
        default: {
            // Types not listed above are written as their text; a type without a text form gives
            // an empty string and no cell.
            const QString text = value.toString();
            if (text.isEmpty()) return;
            cell.sst = d->sst(text.left(kMaxText));
            break;
        }
        }
    }
    QVector<Cell>& r = s.rows[row];
    // Keeps the row sorted however the cells arrive: column 1 set after 0 and 2 goes between them,
    // and a column set again replaces its cell.
    auto it = std::lower_bound(r.begin(), r.end(), cell.col, [](const Cell& a, quint16 c) { return a.col < c; });
    if (it != r.end() && it->col == cell.col) *it = cell;
    else r.insert(it, cell);
    s.columns = qMax(s.columns, col + 1);
}

void WorkbookWriter::appendRow(int sheet, const QList<QVariant>& cells, CellStyle style)
{
    if (sheet < 0 || sheet >= d->sheets.size()) throw DbError(QStringLiteral("工作表不存在"), {});
    // The new row follows the last one, even if that was left empty. The limits are tested before
    // anything grows, so a refused row leaves the sheet as it was.
    const int row = d->sheets[sheet].rows.size();
    if (row >= kMaxRows)
        throw DbError(QStringLiteral("Excel工作表最多 %1 行，数据超出范围。").arg(kMaxRows), {});
    if (cells.size() > kMaxColumns)
        throw DbError(QStringLiteral("Excel工作表最多 %1 列，数据超出范围。").arg(kMaxColumns), {});
    // Grown here because an empty list never reaches setCell and should still leave a blank row.
    d->sheets[sheet].rows.resize(row + 1);
    for (int c = 0; c < cells.size(); ++c) setCell(sheet, row, c, cells[c], style);
}

QByteArray WorkbookWriter::toBytes() const
{
    // Works on a copy, so a writer without sheets can be given an empty "Sheet1" without changing
    // this object.
    QVector<SheetData> sheets = d->sheets;
    if (sheets.isEmpty()) {
        SheetData s;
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
    // Font numbering in this format leaves out 4: the first four records are 0 to 3 and the next
    // is 5. Four plain fonts therefore have to precede the bold one.
    for (int i = 0; i < 4; ++i) Record(g, 0x0031, FontRecord(font, false));
    Record(g, 0x0031, FontRecord(font, true)); // font index 5: bold
    // These fifteen style formats take positions 0 to 14, which puts the two cell formats at 15
    // and 16 as setCell expects.
    for (int i = 0; i < 15; ++i) Record(g, 0x00E0, XfRecord(0, true));
    Record(g, 0x00E0, XfRecord(0, false)); // 15: default cell
    Record(g, 0x00E0, XfRecord(5, false)); // 16: bold cell
    { Bytes b; b.u16(0x8000); b.u8(0); b.u8(0xFF); Record(g, 0x0293, b.b); } // STYLE "Normal"

    QVector<int> sheetPosFixups;
    for (const SheetData& s : sheets) {
        Bytes b;
        b.u32(0);
        b.u16(0);
        b.b.append(ShortString(s.name));
        // Where a worksheet starts is unknown until the globals are complete, so a zero is written
        // and its place noted, past the 4-byte record header. The globals open the stream, so the
        // place holds there too.
        sheetPosFixups << g.size() + 4;
        Record(g, 0x0085, b.b);
    }

    // Shared strings, split over CONTINUE records as needed.
    {
        const quint32 unique = quint32(d->strings.size());
        // Strings per index entry, at least 8 and otherwise enough to need no more than 128
        // entries: 10000 strings give 79 each and 127 entries. The index thus fits one record at 8
        // bytes an entry.
        const quint32 perBucket = qMax<quint32>(8, (unique + 127) / 128);
        // pos counts from the start of the stream, off from the start of the record with its
        // header.
        struct Bucket { quint32 pos; quint16 off; };
        QVector<Bucket> buckets;
        Bytes rec; // current record body
        quint16 recType = 0x00FC;
        int recStart = g.size(); // stream position of the current record header
        // Closes the record being filled and starts a CONTINUE; just the first one goes out as the
        // string table itself.
        auto flush = [&] {
            Record(g, recType, rec.b);
            rec.b.clear();
            recType = 0x003C;
            recStart = g.size();
        };
        rec.u32(d->textCells);
        rec.u32(unique);
        for (quint32 i = 0; i < unique; ++i) {
            // The first test keeps a string's 3 leading bytes together with at least one
            // character. The second allows two records less the repeated flags byte, 16447 bytes:
            // with 8000 in use, 5000 characters would need 18003 and so start in a new record.
            const QString& s = d->strings[int(i)];
            // A string never spans more than two records (the reader loses
            // its place in longer ones): start it afresh when it would.
            if (rec.size() + 3 + 2 > kMaxRecord || rec.size() + 3 + 2 * s.size() > 2 * kMaxRecord - 1) flush();
            // Noted after the possible flush, since that moves recStart. The first string follows
            // the two counts, so its off is 4 + 8 = 12.
            if (i % perBucket == 0) buckets.push_back({quint32(recStart + 4 + rec.size()), quint16(4 + rec.size())});
            rec.u16(quint16(s.size()));
            rec.u8(0x01);
            int k = 0;
            while (k < s.size()) {
                // Whole characters that still fit; an odd byte is left over. After the flags byte
                // a new record has room for (8224 - 1) / 2 = 4111.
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
        // Writes what is left, and also the table with two zero counts when there are no strings.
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
        const SheetData& s = sheets[si];
        // Must run before this sheet is appended: the current length is the offset at which it
        // will begin.
        qToLittleEndian(quint32(stream.size()), stream.data() + sheetPosFixups[si]);
        Bytes w;
        Record(w, 0x0809, bof(0x0010));
        for (auto it = s.widths.constBegin(); it != s.widths.constEnd(); ++it) {
            Bytes b;
            b.u16(quint16(it.key()));
            b.u16(quint16(it.key()));
            // Given in 1/256 of a character: 12.5 becomes 3200. The upper bound gives 65280, which
            // still fits 16 bits.
            b.u16(quint16(qBound(1.0, it.value(), 255.0) * 256));
            b.u16(15);
            b.u16(0);
            b.u16(0);
            Record(w, 0x007D, b.b); // COLINFO
        }
        {
            Bytes b;
            b.u32(0);
            // Both ends are one past the last row and column, so an empty sheet writes 0 and 0.
            b.u32(quint32(s.rows.size()));
            b.u16(0);
            b.u16(quint16(s.columns));
            b.u16(0);
            Record(w, 0x0200, b.b); // DIMENSIONS
        }
        // 18 bytes is the larger cell record, a number: 4 of header and 14 of body.
        w.b.reserve(w.size() + s.rows.size() * qMax(1, s.columns) * 18);
        for (int r = 0; r < s.rows.size(); ++r) {
            // Cell records are written without Record() to spare a temporary buffer per cell, so
            // the lengths are fixed by hand: 6 bytes of row, column and format plus 4 for a string
            // index or 8 for a number.
            for (const Cell& c : s.rows[r]) {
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
    // Built before the file is opened, so an exception here touches nothing on disk.
    const QByteArray bytes = toBytes();
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and puts it in place at commit(); after a failed write
    // an existing file keeps its old content.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw DbError(QStringLiteral("无法写入文件 %1：%2").arg(path, f.errorString()), path);
}

void InstallWorkbookLoader()
{
    // Hands the loader over as a callback, so code outside can fill a query from a workbook
    // without calling this namespace by name.
    SetWorkbookLoader(OpenWorkbookQuery);
}

} // namespace xls
