// Excel workbooks: what we write reads back, damaged files give a clear
// message, and Q_Excel opens a sheet of the workbook set by SetExcelFile.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "core/xls.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/wait.h>

namespace test_xls {

namespace {

// Builds a text in which the character at i is U+4E00 plus i * 7 modulo 20000. As 7 and 20000
// share no factor, nothing repeats within the first 20000 characters, so a lost, doubled or
// shifted piece shows up in a comparison. LongText(7000) is also the beginning of LongText(9000).
QString LongText(int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(0x4E00 + (i * 7) % 20000);
    return s;
}

// A workbook with Chinese sheet names, text, numbers and gaps.
QByteArray SampleWorkbook()
{
    xls::WorkbookWriter w;
    const int a = w.addSheet(QStringLiteral("客户模板"));
    w.appendRow(a, {QStringLiteral("客户名称"), QStringLiteral("联系电话"), QStringLiteral("金额"), QStringLiteral("数量")},
                xls::CellStyle::Bold);
    // The number types differ on purpose: a double and a qint64 here, a Money variant and an int
    // in the next row. The readers below expect the plain texts 12.5, 3 and 0.1 whatever type went
    // in.
    w.appendRow(a, {QStringLiteral("北京华联"), QStringLiteral("010-12345678"), 12.5, qint64(3)});
    // The quote, ampersand and angle brackets must come back unescaped. The null QVariant leaves a
    // gap in column 1, which has to read as null without moving the cells after it.
    w.appendRow(a, {QStringLiteral("O'Neil & <Co>"), QVariant(), Money::fromString(QStringLiteral("0.1")).toVariant(), 10});
    w.appendRow(a, {QString(), QString(), QVariant(), QVariant()}); // blank row inside the data
    // Leading and trailing spaces belong to the text and must survive, so neither the writer nor
    // the reader may trim.
    w.appendRow(a, {QStringLiteral("上海"), QStringLiteral("  带空格  "), -3.25, 100000});
    const int b = w.addSheet(QStringLiteral("Sheet2"));
    w.appendRow(b, {QStringLiteral("长文本")});
    w.appendRow(b, {LongText(9000)}); // cut to 8000 characters, over three records of the string table
    // These rows take indexes 2 to 3001, after the caption and the first long text. The last one
    // has i = 2999 and so holds 2999 * 1.5 = 4498.5 in row 3001.
    for (int i = 0; i < 3000; ++i) w.appendRow(b, {QStringLiteral("行%1").arg(i), i * 1.5});
    // With 7000 characters this stays under the limit of 8000 and must come back whole, unlike the
    // one above. It lands in row 3002.
    w.appendRow(b, {LongText(7000)});
    return w.toBytes();
}

// Replaces whatever the path held, since opening with WriteOnly truncates, so a loop may reuse one
// path. The file is closed when f goes out of scope, before a caller opens it for reading. A
// failed QVERIFY returns from this helper only and the calling test runs on, although it is marked
// as failed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Counts the entries of /proc/self/fd, so it needs Linux. Listing the directory takes a descriptor
// itself, which may be in the count; that is why results are compared with each other and never
// with a fixed number. QDir::System is needed because pipes and sockets appear there as links
// without a real target file.
int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// Returns the message of the DbError that opening raises, or an empty string when the workbook
// opens. An exception of another type is not caught here and reaches the test.
QString OpenError(const QString& path)
{
    try {
        xls::Workbook::open(path);
    } catch (const DbError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the slot of the same name. Tests that build a TestDatabase work through Q_Excel; the others use
// the xls classes directly and begin with KZM_OPENS_NO_BOOKS.
class TestXls : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the loader is in place even when a single
    // test is run by name.
    void initTestCase() { xls::InstallWorkbookLoader(); }
    void writtenWorkbookReadsBack()
    {
        KZM_OPENS_NO_BOOKS();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("样本.xls"));
        WriteFile(path, SampleWorkbook());
        const xls::Workbook wb = xls::Workbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({QStringLiteral("客户模板"), QStringLiteral("Sheet2")}));

        const xls::Sheet& s = wb.sheet(QStringLiteral("客户模板"));
        // The blank row inside the data counts: caption, two customers, blank row and the last
        // customer make 5.
        QCOMPARE(s.rowCount(), 5);
        QCOMPARE(s.columnCount, 4);
        QCOMPARE(s.text(0, 0), QStringLiteral("客户名称"));
        QCOMPARE(s.text(1, 0), QStringLiteral("北京华联"));
        QCOMPARE(s.text(1, 1), QStringLiteral("010-12345678"));
        QCOMPARE(s.text(1, 2), QStringLiteral("12.5"));
        QCOMPARE(s.text(1, 3), QStringLiteral("3"));
        QCOMPARE(s.text(2, 0), QStringLiteral("O'Neil & <Co>"));
        // A gap is checked as a null value, not just as empty text, because text() would not tell
        // the two apart.
        QVERIFY(s.value(2, 1).isNull());
        QCOMPARE(s.text(2, 2), QStringLiteral("0.1"));
        QCOMPARE(s.text(3, 0), QString());
        QCOMPARE(s.text(4, 1), QStringLiteral("  带空格  "));
        QCOMPARE(s.text(4, 2), QStringLiteral("-3.25"));
        QCOMPARE(s.text(4, 3), QStringLiteral("100000"));

        const xls::Sheet& t = wb.sheet(QStringLiteral("sheet2")); // names match case-insensitively
        QCOMPARE(t.text(1, 0), LongText(9000).left(xls::kMaxText));
        // One caption, one cut text, 3000 numbered rows and the second long text make 3003.
        QCOMPARE(t.rowCount(), 3003);
        QCOMPARE(t.text(3002, 0), LongText(7000));
        QCOMPARE(t.text(3001, 0), QStringLiteral("行2999"));
        QCOMPARE(t.text(3001, 1), QStringLiteral("4498.5"));

        // The first row supplies the field names, so the 5 sheet rows become 4 table rows, blank
        // one included, and table row 0 is sheet row 1.
        const xls::Table table = xls::SheetTable(s);
        QCOMPARE(table.fields, QStringList({"客户名称", "联系电话", "金额", "数量"}));
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(table.column(QStringLiteral("数量")), 3);
        QCOMPARE(table.text(0, table.column(QStringLiteral("金额"))), QStringLiteral("12.5"));
    }

    // Numbers carry their column's format (or their own), dates are date
    // cells; both read back through our reader with their formats.
    void numberFormatsAndDatesReadBack()
    {
        KZM_OPENS_NO_BOOKS();
        xls::WorkbookWriter w;
        const int s = w.addSheet(QStringLiteral("格式"));
        w.setColumnFormat(s, 1, QStringLiteral("#,##0.00"));
        w.setColumnFormat(s, 2, QStringLiteral("0.000"));
        w.appendRow(s, {QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("数量"), QStringLiteral("日期")},
                    xls::CellStyle::Bold);
        w.appendRow(s, {QStringLiteral("螺丝钉"), 385, 2.5, QDate(2024, 3, 15)});
        w.appendRow(s, {QStringLiteral("垫圈"), Money::fromString("1234567.891").toVariant(), qint64(7),
                        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 30))});
        // Row 3 was never appended; setCell creates it. The format given here must win over the
        // one set for column 1, while rows 1 and 2 keep the column's.
        w.setCell(s, 3, 1, 42.5, xls::CellStyle::Bold, QStringLiteral("\"￥\"#,##0.00"));
        w.setCell(s, 3, 0, QStringLiteral("合计"), xls::CellStyle::Bold);
        const int other = w.addSheet(QStringLiteral("无格式"));
        // 1 March 1900 is an edge of Excel's day count, which includes a 29 February 1900 that
        // never existed. A conversion that is off by one around that day would show here.
        w.appendRow(other, {1.5, QDate(1900, 3, 1)});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("formats.xls"));
        w.save(path);

        const xls::Workbook wb = xls::Workbook::open(path);
        const xls::Sheet& sh = wb.sheetAt(0);
        QCOMPARE(sh.value(1, 1).toDouble(), 385.0);
        QCOMPARE(sh.format(1, 1), QStringLiteral("#,##0.00"));
        QCOMPARE(sh.format(2, 1), QStringLiteral("#,##0.00"));
        // The format shows two decimals, but the stored value must keep all three.
        QCOMPARE(sh.value(2, 1).toDouble(), 1234567.891);
        QCOMPARE(sh.format(1, 2), QStringLiteral("0.000"));
        QCOMPARE(sh.format(2, 2), QStringLiteral("0.000"));
        QCOMPARE(sh.format(0, 1), QString()); // the caption is text
        QCOMPARE(sh.format(1, 0), QString());
        // A date without a time comes back as a QDate, and the cell with 23:59:30 below as a
        // QDateTime, so the reader must tell the two kinds apart.
        QCOMPARE(sh.value(1, 3), QVariant(QDate(2024, 3, 15)));
        QCOMPARE(sh.format(1, 3), xls::kDateFormat);
        QCOMPARE(sh.value(2, 3), QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 30))));
        QCOMPARE(sh.text(2, 3), QStringLiteral("1999-12-31 23:59:30"));
        QCOMPARE(sh.format(3, 1), QStringLiteral("\"￥\"#,##0.00"));
        QCOMPARE(sh.text(3, 0), QStringLiteral("合计"));
        const xls::Sheet& plain = wb.sheetAt(1);
        QCOMPARE(plain.format(0, 0), QString());
        QCOMPARE(plain.value(0, 1), QVariant(QDate(1900, 3, 1)));
        // Import windows read a date cell as the text they always read.
        QCOMPARE(xls::SheetTable(sh).text(0, 3), QStringLiteral("2024-03-15"));
    }

    // Pairs of a display format and the Excel format expected for it. A leading comma, as in
    // ",0.00", asks for thousands separators and becomes "#,##0.00", in the negative section after
    // the semicolon too. A format that already spells them out must not be expanded again.
    void excelFormatsOfDisplayFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("excel");
        QTest::newRow("amounts") << ",0.00;-,0.00" << "#,##0.00;-#,##0.00";
        QTest::newRow("yuan") << "￥,0.00;-￥,0.00" << "\"￥\"#,##0.00;-\"￥\"#,##0.00";
        QTest::newRow("quantity") << "0.000;-0.000" << "0.000;-0.000";
        QTest::newRow("optional decimals") << "#.##" << "#.##";
        QTest::newRow("thousands written out") << "#,##0.00" << "#,##0.00";
        // The percent sign has to be quoted: a bare one makes Excel multiply the shown value by
        // 100, so 5 would appear as 500.0%.
        QTest::newRow("percent after") << "0.0%" << "0.0\"%\"";
        QTest::newRow("plain") << "" << "";
    }
    void excelFormatsOfDisplayFormats()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, pattern);
        QFETCH(QString, excel);
        QCOMPARE(xls::ExcelNumberFormat(pattern), excel);
    }

    // A code cell read as a number gets its leading zeros back up to the
    // code's width; anything else reads as it stands.
    void codesReadFromNumbers_data()
    {
        // All rows are read with a width of 8. The six digits of 120001 gain two zeros, while nine
        // digits are neither padded nor cut. Text such as "0012" stays as it is, because only
        // whole, non-negative numbers are padded.
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("code");
        QTest::newRow("whole number") << QVariant(qint64(120001)) << "00120001";
        QTest::newRow("whole double") << QVariant(120001.0) << "00120001";
        QTest::newRow("full width") << QVariant(qint64(10010001)) << "10010001";
        QTest::newRow("longer") << QVariant(qint64(123456789)) << "123456789";
        QTest::newRow("fraction") << QVariant(1.5) << "1.5";
        QTest::newRow("negative") << QVariant(qint64(-5)) << "-5";
        QTest::newRow("text") << QVariant(QStringLiteral("0012")) << "0012";
        QTest::newRow("empty") << QVariant() << "";
    }
    void codesReadFromNumbers()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QVariant, cell);
        QFETCH(QString, code);
        QCOMPARE(xls::CodeText(cell, 8), code);
    }

    // An import reads the only sheet whatever the file is called; of several
    // sheets the one named like the file.
    void importSheetOfAWorkbook()
    {
        KZM_OPENS_NO_BOOKS();
        QTemporaryDir dir;
        xls::WorkbookWriter one;
        one.appendRow(one.addSheet("采购进货单模板"), {"商品编号"});
        one.setColumnText(0, 0);
        one.save(dir.filePath("进货_2024年3月.xls"));
        // The file name does not match the sheet name, which must not matter with a single sheet.
        // The opened workbook is a temporary that lives until the comparison is done, so the name
        // is read while it still exists.
        QCOMPARE(xls::Workbook::open(dir.filePath("进货_2024年3月.xls")).importSheet().name, QString("采购进货单模板"));
        xls::WorkbookWriter two;
        two.addSheet("一月");
        two.appendRow(two.addSheet("二月"), {"商品编号"});
        // One writer saves the same two sheets under two names, so the file name alone decides the
        // outcome: 二月 matches the second sheet, 三月 matches none and must throw rather than fall
        // back to the first sheet.
        two.save(dir.filePath("二月.xls"));
        two.save(dir.filePath("三月.xls"));
        QCOMPARE(xls::Workbook::open(dir.filePath("二月.xls")).importSheet().name, QString("二月"));
        QVERIFY_THROWS_EXCEPTION(DbError, xls::Workbook::open(dir.filePath("三月.xls")).importSheet());
    }

    void largeWorkbookNeedsExtraAllocationSectors()
    {
        KZM_OPENS_NO_BOOKS();
        // Over 7 MB: the sector table no longer fits the header's own list.
        xls::WorkbookWriter w;
        const int s = w.addSheet(QStringLiteral("数据"));
        w.setColumnFormat(s, 7, QStringLiteral("#,##0"));
        QList<QVariant> row;
        for (int r = 0; r < 30000; ++r) {
            row.clear();
            // Each value encodes its place as row * 20 + column, so a cell read from the wrong
            // position cannot match. Row 12345, column 7 holds 246907.
            for (int c = 0; c < 20; ++c) row << double(r * 20 + c);
            w.appendRow(s, row);
        }
        // Column 20 lies just past the 20 filled ones, in the last existing row, so the row count
        // stays at 30000.
        w.setCell(s, 29999, 20, QStringLiteral("末行"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.xls"));
        w.save(path);
        // Makes sure the case is really reached. With 512-byte sectors the header lists 109 table
        // sectors of 128 entries each, which covers 109 * 128 * 512 = 7143424 bytes; 8 MB is
        // beyond that.
        QVERIFY(QFileInfo(path).size() > 8 * 1024 * 1024);
        const xls::Workbook wb = xls::Workbook::open(path);
        const xls::Sheet& sh = wb.sheetAt(0);
        QCOMPARE(sh.rowCount(), 30000);
        QCOMPARE(sh.text(0, 0), QStringLiteral("0"));
        QCOMPARE(sh.text(12345, 7), QString::number(12345 * 20 + 7));
        // Only column 7 was given a format, so its neighbour must report none.
        QCOMPARE(sh.format(12345, 7), QStringLiteral("#,##0"));
        QCOMPARE(sh.format(12345, 6), QString());
        QCOMPARE(sh.text(29999, 20), QStringLiteral("末行"));
    }

    void sheetLimitsAndNames()
    {
        KZM_OPENS_NO_BOOKS();
        xls::WorkbookWriter w;
        // Each of the characters / [ ] : * ? turns into one underscore, so the length stays the
        // same and the four after the 1 give four underscores.
        const int a = w.addSheet(QStringLiteral("a/b[1]:*?"));
        const int b = w.addSheet(QStringLiteral("A/B[1]:*?"));
        QCOMPARE(w.sheetName(a), QStringLiteral("a_b_1____"));
        // The two cleaned names differ only in case and therefore clash, as sheet names are
        // matched without regard to case. The second keeps its own spelling and gets a number.
        QCOMPARE(w.sheetName(b), QStringLiteral("A_B_1____ (2)"));
        // Rows and columns count from 0, so kMaxRows and kMaxColumns are themselves the first
        // indexes out of range.
        QVERIFY_THROWS_EXCEPTION(DbError, w.setCell(a, xls::kMaxRows, 0, 1));
        QVERIFY_THROWS_EXCEPTION(DbError, w.setCell(a, 0, xls::kMaxColumns, 1));
    }

    // The kind selects what the test writes to disk, and the expected text is just a part of the
    // message, so the wording around it may change.
    void unreadableFilesGiveClearMessages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "missing" << "找不到Excel文件";
        QTest::newRow("text file") << "text" << "不是Excel 97-2003 工作簿";
        QTest::newRow("empty file") << "empty" << "不是Excel 97-2003 工作簿";
        QTest::newRow("xlsx") << "xlsx" << "另存为";
        QTest::newRow("truncated") << "truncated" << "已损坏";
        QTest::newRow("header only") << "header" << "已损坏";
    }
    void unreadableFilesGiveClearMessages()
    {
        KZM_OPENS_NO_BOOKS();
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("坏文件.xls"));
        const QByteArray good = SampleWorkbook();
        // The kind "missing" matches no branch, so no file is written. The xlsx case consists of
        // the ZIP signature and filler under an .xls name: the contents must be recognised, not
        // the extension. The "header" case keeps the first 512 bytes and nothing they refer to.
        if (kind == QLatin1String("text")) WriteFile(path, "客户名称,联系电话\n北京,1\n");
        else if (kind == QLatin1String("empty")) WriteFile(path, {});
        else if (kind == QLatin1String("xlsx")) WriteFile(path, QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
        else if (kind == QLatin1String("truncated")) WriteFile(path, good.left(good.size() / 3));
        else if (kind == QLatin1String("header")) WriteFile(path, good.left(512));
        const QString msg = OpenError(path);
        QVERIFY2(msg.contains(expected), qPrintable(msg));
    }

    void damagedBytesNeverCrash()
    {
        KZM_OPENS_NO_BOOKS();
        // Overwrite spans of a good workbook: each result opens or fails with a DbError.
        const QByteArray good = SampleWorkbook();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.xls"));
        // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
        quint32 seed = 12345;
        // A linear congruential generator. Its lowest bits follow short cycles, so they are
        // shifted out and the next 24 are used, giving 0 to 16777215.
        auto rnd = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 8) & 0xFFFFFF; };
        int failed = 0;
        for (int i = 0; i < 200; ++i) {
            QByteArray bad = good;
            const int at = int(rnd() % quint32(bad.size()));
            const int len = 1 + int(rnd() % 16);
            // Overwrites 1 to 16 bytes in place and stops at the end of the data, so the file
            // keeps its size and only its contents are wrong.
            for (int k = 0; k < len && at + k < bad.size(); ++k) bad[at + k] = char(rnd() & 0xFF);
            WriteFile(path, bad);
            try {
                const xls::Workbook wb = xls::Workbook::open(path);
                // Opening alone is not enough: turning each sheet into a table makes the test go
                // through the cells that were read from damaged bytes.
                for (int s = 0; s < wb.sheetCount(); ++s) xls::SheetTable(wb.sheetAt(s));
            } catch (const DbError&) {
                ++failed;
            }
        }
        // If all 200 files opened, the damage would have missed the structure and the test would
        // prove little.
        QVERIFY(failed > 0);
    }

    void readingLeavesNoChildOrDescriptor()
    {
        KZM_OPENS_NO_BOOKS();
        // Each read runs in a child process: good and damaged files alike
        // leave no open pipe and no child, running or unreaped.
        QTemporaryDir dir;
        const QByteArray good = SampleWorkbook();
        const QString goodPath = dir.filePath(QStringLiteral("good.xls"));
        const QString badPath = dir.filePath(QStringLiteral("bad.xls"));
        WriteFile(goodPath, good);
        WriteFile(badPath, good.left(good.size() / 3));
        // Counted after both files are written and closed, so the difference covers the reads
        // alone. Twenty rounds let even one descriptor lost per read stand out.
        const int before = OpenDescriptors();
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(xls::Workbook::open(goodPath).sheetCount(), 2);
            QVERIFY(!OpenError(badPath).isEmpty());
        }
        QCOMPARE(OpenDescriptors(), before);
        siginfo_t info{};
        // Cleared first, so that the ECHILD checked below cannot be left over from an earlier
        // call.
        errno = 0;
        // waitid returns -1 with ECHILD only if the process has no children at all. A child still
        // running would give 0 because of WNOHANG, and an unreaped one would give 0 as well, so
        // both would fail here. WNOWAIT leaves such a child unreaped.
        QCOMPARE(waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), -1);
        QCOMPARE(errno, ECHILD);
    }

    void excelQueryReadsTheNamedSheet()
    {
        TestDatabase db;
        const QString path = QDir(db.path()).filePath(QStringLiteral("客户模板.xls"));
        WriteFile(path, SampleWorkbook());
        Query* q = db.dataModule()->Q_Excel;

        SetExcelFile(path);
        // A condition that is never true yields no records but still the field names, so the
        // columns of a sheet can be checked before its rows are read.
        OpenQuery(q, QStringLiteral("select * from [客户模板$] where 1>2"));
        QCOMPARE(q->fieldNames(), QStringList({"客户名称", "联系电话", "金额", "数量"}));
        QCOMPARE(q->recordCount(), 0);

        OpenQuery(q, QStringLiteral("select * from [客户模板$]"));
        QCOMPARE(q->recordCount(), 4);
        QCOMPARE(q->str(QStringLiteral("客户名称")), QStringLiteral("北京华联"));
        QCOMPARE(q->str(QStringLiteral("金额")), QStringLiteral("12.5"));
        QCOMPARE(q->str(QStringLiteral("数量")), QStringLiteral("3"));
        QCOMPARE(q->money(QStringLiteral("金额")), Money::fromString(QStringLiteral("12.5")));
        q->next();
        QCOMPARE(q->str(QStringLiteral("联系电话")), QString());
        QCOMPARE(q->str(QStringLiteral("金额")), QStringLiteral("0.1"));
        q->next();
        QCOMPARE(q->str(QStringLiteral("客户名称")), QString()); // the blank row is kept
        QCOMPARE(q->columnKind(2), ColumnKind::Real);
        QCOMPARE(q->columnKind(3), ColumnKind::Real); // the writer stores every number as a double
        QCOMPARE(q->columnKind(0), ColumnKind::Text);

        // Disconnecting must also close the query that is still open on the workbook.
        DisconnectExcelFile();
        QVERIFY(!q->active());
    }

    void excelQueryFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Setting the path does not look at the file, so a missing one is reported when the query
        // opens.
        QTest::newRow("no such file") << "无此文件.xls" << "select * from [客户模板$]" << "找不到Excel文件";
        QTest::newRow("sheet named after another file") << "客户模板.xls" << "select * from [供货商模板$]"
                                                        << "没有名为“供货商模板”的工作表";
        // The file and its sheet exist here; the statement is refused because it is not a select
        // from a sheet.
        QTest::newRow("not a sheet statement") << "客户模板.xls" << "delete from [客户模板$]" << "工作表查询";
    }
    void excelQueryFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestDatabase db;
        WriteFile(QDir(db.path()).filePath(QStringLiteral("客户模板.xls")), SampleWorkbook());
        SetExcelFile(QDir(db.path()).filePath(file)); // setting a missing file succeeds
        try {
            OpenQuery(db.dataModule()->Q_Excel, sql);
            // Reached only if the query opens against expectation. QFAIL records the failure and
            // returns, so the check after the catch is skipped.
            QFAIL("opened");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QVERIFY(!db.dataModule()->Q_Excel->active());
    }

    // Lets an independent program read our output, so an error that our writer and reader share
    // cannot hide. Skipped where LibreOffice is not installed.
    void libreOfficeOpensWhatWeWrite()
    {
        KZM_OPENS_NO_BOOKS();
        const QString lo = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (lo.isEmpty()) QSKIP("libreoffice is not installed");
        QTemporaryDir dir;
        xls::WorkbookWriter w;
        const int s = w.addSheet(QStringLiteral("商品"));
        w.appendRow(s, {QStringLiteral("名称"), QStringLiteral("单价")}, xls::CellStyle::Bold);
        w.appendRow(s, {QStringLiteral("螺丝钉 M3"), 0.25});
        w.appendRow(s, {QStringLiteral("\"引号\",逗号"), 1234567.5});
        w.addSheet(QStringLiteral("第二页"));
        const QString path = dir.filePath(QStringLiteral("goods.xls"));
        w.save(path);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        // A profile inside the temporary directory keeps the run apart from the user's settings
        // and from an instance that is already open. In the filter options, 44 and 34 are the
        // character codes of the comma and the double quote.
        p.start(lo, {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo"),
                     QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                     QStringLiteral("--outdir"), dir.path(), path});
        QVERIFY(p.waitForFinished(120000));
        QFile csv(dir.filePath(QStringLiteral("goods.csv")));
        // A finished process may still have converted nothing. The missing CSV file reveals that,
        // and the error output is then shown with the failure.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(QString::fromUtf8(p.readAllStandardError())));
        const QString text = QString::fromUtf8(csv.readAll());
        QCOMPARE(text.split(u'\n', Qt::SkipEmptyParts).value(0).trimmed(), QStringLiteral("名称,单价"));
        QVERIFY2(text.contains(QStringLiteral("螺丝钉 M3,0.25")), qPrintable(text));
        // CSV wraps a field that holds commas or quotes in quotes and doubles the inner ones, so
        // "引号",逗号 begins with three quotes. The number must appear without grouping or exponent.
        QVERIFY2(text.contains(QStringLiteral("\"\"\"引号\"\",逗号\",1234567.5")), qPrintable(text));
    }
};

KZM_TEST(TestXls)

} // namespace test_xls

#include "test_xls.moc"
