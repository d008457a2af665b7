// Stock transfers: the posting (stock rows, month rows, goods totals, log, one
// transaction), the numbering, the picker's staging and the import's rows.
#include "core/document.h"
#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/schema.h"
#include "fixture.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"
#include "core/xlswrite.h"
#include "testmain.h"

#include <QFile>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_transfer {

using namespace inventory;

namespace {

const QString kA = QStringLiteral("100001"); // 主仓库
const QString kB = QStringLiteral("100002"); // 配料仓库
const QString kBolt = QStringLiteral("10000001");
const QString kNut = QStringLiteral("10000002");

// The bolt has 10 pieces in kA at cost 3.2, with g_kc set to match. The nut is known but has no
// warehouse row, which the refusal test relies on. The user 100002 is the handler named by
// Transfer(); it shares its digits with warehouse kB but lives in another table.
void Seed()
{
    // Postings made through PostingContext::Current() carry this name; posting() expects it as
    // a_name on the document.
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, gg_name, g_kc, g_jy) values (?, '螺栓', '个', 'M6', 10, 0)", {kBolt});
    ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, gg_name, g_kc, g_jy) values (?, '螺母', '个', 'M8', 0, 0)", {kNut});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 10, 3.2, 1)", {kA, kBolt});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100002', '张三', 1, 1, 1)");
}

QString Stock()
{
    return Rows("select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id").join(" / ");
}

// Sorted by month and then warehouse, so the string does not depend on the order in which the rows
// were made, and later months come at the end.
QString Months()
{
    return Rows("select js_rq, ck_sn, js_sl, js_zje from kzm_kcjs order by js_rq, ck_sn").join(" / ");
}

// Takes a snapshot of every table that SchemaTables() names. Ordering by id makes two snapshots
// comparable with ==, so a test can show that a refused or failed posting changed nothing, without
// knowing which tables a posting writes.
QMap<QString, QStringList> Dump()
{
    QMap<QString, QStringList> all;
    for (const QString& t : SchemaTables()) all.insert(t, Rows(QStringLiteral("select * from %1 order by id").arg(t)));
    return all;
}

// Builds a transfer from kA to kB. The note has spaces around it and a plain quote inside on
// purpose: the stored note is expected trimmed and with the quote turned into ‘.
StockTransfer Transfer(const QString& docNo, const QString& date = "2024-03-15")
{
    return {docNo, kA, kB, date, "100002", "  调拨'备注  "};
}

// Puts one line on the document before it is posted. The price is zero because a transfer takes
// its value from the sending row's cost.
void Line(const QString& docNo, const QString& goods, const QString& qty)
{
    AddDocumentLine(PostingContext::OnBehalfOf("admin"), docNo, {.goods = goods, .qty = Money::fromString(qty), .price = Money()});
}

} // namespace

// The posting tests share one sequence: ReserveTransferNo gives a number, Line() puts goods under
// it, and PostStockTransfer reads those lines back by the number. The StockTransfer itself carries
// no lines, so a number without lines has nothing to post.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    // The receiving row: made at the sending cost, or kept with its own cost;
    // two lines of one goods one after the other; the goods total stays.
    void posting_data()
    {
        QTest::addColumn<QStringList>("lines");     // goods:qty
        QTest::addColumn<QString>("receiving");     // the receiving row before ("" none): qty:cost
        QTest::addColumn<QString>("stock");
        // Each month row opens with the warehouse's stock value and then moves by the transfer.
        // The sending side opens at 10 x 3.2 = 32 and gives up 5 x 3.2 = 16. A receiving row of 2
        // at cost 4 opens at 8 and ends at 8 + 16 = 24, while its own cost stays 4 and is not
        // averaged.
        QTest::addColumn<QString>("months");
        QTest::newRow("into a missing row")
            << QStringList{kBolt + ":5"} << ""
            << "100001|10000001|5|3.2|1 / 100002|10000001|5|3.2|0"
            << "2024-03|100001|5|16 / 2024-03|100002|5|16";
        QTest::newRow("into an existing row")
            << QStringList{kBolt + ":5"} << "2:4"
            << "100001|10000001|5|3.2|1 / 100002|10000001|7|4|0"
            << "2024-03|100001|5|16 / 2024-03|100002|7|24";
        // The second line takes from what the first left and adds to the row the first made: 10 -
        // 4 - 1.5 = 4.5, worth 14.4, and 4 + 1.5 = 5.5, worth 17.6.
        QTest::newRow("two lines of one goods")
            << QStringList{kBolt + ":4", kBolt + ":1.5"} << ""
            << "100001|10000001|4.5|3.2|1 / 100002|10000001|5.5|3.2|0"
            << "2024-03|100001|4.5|14.4 / 2024-03|100002|5.5|17.6";
    }

    void posting()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, receiving);
        QFETCH(QString, stock);
        QFETCH(QString, months);
        TestDatabase db;
        Seed();
        // Sets up a receiving row from "qty:cost". The goods total is raised by the same quantity,
        // so that it still equals the sum of the warehouse rows.
        if (!receiving.isEmpty()) {
            const QStringList r = receiving.split(':');
            ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
                    {kB, kBolt, Money::fromString(r[0]), Money::fromString(r[1])});
            ExecSql("update kzm_goods set g_kc=g_kc+? where g_sn=?", {Money::fromString(r[0]), kBolt});
        }
        const QString no = ReserveTransferNo("2024-03-15");
        for (const QString& l : lines) Line(no, l.section(':', 0, 0), l.section(':', 1));
        // Read after the setup and before the posting, since the receiving row may already have
        // raised the total from 10 to 12.
        const QString goodsBefore = Rows("select g_kc from kzm_goods where g_sn=?", {kBolt}).join("");
        const Outcome<int> posted = PostStockTransfer(PostingContext::Current(), Transfer(no));
        QVERIFY2(posted, qPrintable(posted.refusal()));
        // The posting returns the number of lines, not of different goods: the two bolt lines give
        // 2.
        QCOMPARE(*posted, int(lines.size()));
        QCOMPARE(Stock(), stock);
        QCOMPARE(Months(), months);
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn=?", {kBolt}).join(""), goodsBefore);
        QCOMPARE(Rows("select gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name from kzm_kcdbd"),
                 QStringList{no + "|100001|100002|2024-03-15|100002|调拨‘备注|admin"});
        // A transfer is neither a purchase nor a sale, so it leaves no day figures, and no
        // kzm_goodslist rows either.
        QCOMPARE(QueryScalar("select count(*) from kzm_goodslist"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_tempyyfx"), QString("0"));
        // Once the document is posted, kzm_djyl must hold no row under its number.
        QVERIFY(QueryScalar("select count(*) from kzm_djyl where yl_djh=?", {no}) == "0");
        // The pattern has no wildcard, so the whole log text must match, including the count of
        // lines.
        QVERIFY(!Rows("select 1 from kzm_log where log_note like ?", {"增加库存调拨单" + no + "，共" +
                                                                      QString::number(lines.size()) + "种商品"})
                     .isEmpty());
        // A number posted before is refused and changes nothing.
        const auto after = Dump();
        QVERIFY(!PostStockTransfer(PostingContext::Current(), Transfer(no)));
        QCOMPARE(Dump(), after);
    }

    // A month whose rows were made before: the rows stand; a new month opens
    // from the stock as it stands, and a warehouse that joined after the
    // month's rows gets its row.
    void monthRows()
    {
        TestDatabase db;
        Seed();
        // Makes the March rows while there are two warehouses: 10 pieces worth 32, and an empty
        // row for kB. The third warehouse is added after this, so it starts without a March row.
        EnsureStockMonth("2024-03");
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_default, ck_pos) values ('100003', '新仓库', 0, 0)");
        QString no = ReserveTransferNo("2024-03-15");
        Line(no, kBolt, "2");
        StockTransfer t = Transfer(no);
        t.toWarehouse = "100003";
        QVERIFY(PostStockTransfer(PostingContext::Current(), t));
        // kA goes from 32 to 32 - 2 x 3.2 = 25.6. The untouched kB keeps its zero row, and 100003
        // gets a row holding the 2 pieces it received.
        QCOMPARE(Months(), QString("2024-03|100001|8|25.6 / 2024-03|100002|0|0 / 2024-03|100003|2|6.4"));
        no = ReserveTransferNo("2024-04-02");
        Line(no, kBolt, "1");
        QVERIFY(PostStockTransfer(PostingContext::Current(), Transfer(no, "2024-04-02")));
        // Skips the three March rows. April opens from the stock left by March, 8 pieces worth
        // 25.6, and gives up one piece at 3.2, which leaves 22.4. Warehouse 100003 takes no part
        // in this transfer and still gets its April row.
        QCOMPARE(Months().section(" / ", 3),
                 QString("2024-04|100001|7|22.4 / 2024-04|100002|1|3.2 / 2024-04|100003|2|6.4"));
    }

    // Goods the sending warehouse does not hold refuse the whole transfer,
    // naming the goods; nothing is written.
    void missingSendingRowRefused()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveTransferNo("2024-03-15");
        // The bolt line is good and comes first, so a posting that wrote line by line before
        // finding the missing nut row would show up in the dump.
        Line(no, kBolt, "1");
        Line(no, kNut, "1");
        const auto before = Dump();
        const Outcome<int> r = PostStockTransfer(PostingContext::Current(), Transfer(no));
        QVERIFY(!r);
        QVERIFY(r.refusal().contains("螺母"));
        QCOMPARE(Dump(), before);
        // Without lines, and between one warehouse and itself.
        QCOMPARE(PostStockTransfer(PostingContext::Current(), Transfer("DB240315019999")).refusal(), QString("没有调拨商品，不能保存！"));
        // The lines under the number are still there after the refusal, so this transfer is
        // refused for its warehouses and not for want of lines.
        StockTransfer same = Transfer(no);
        same.toWarehouse = kA;
        QVERIFY(!PostStockTransfer(PostingContext::Current(), same));
        QCOMPARE(Dump(), before);
    }

    // A failure at any statement leaves every table as it was; the next try posts.
    void failureAnywhereRollsBack()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveTransferNo("2024-03-15");
        Line(no, kBolt, "2");
        Line(no, kBolt, "1");
        const auto before = Dump();
        // Counted by a trial posting, so the loop below reaches every statement the hook saw, and
        // keeps doing so when the posting gains or loses statements.
        int statements = 0;
        {
            // This outer transaction is never committed, so leaving the block undoes the trial
            // posting and the number can be posted again. The dump after the block confirms it.
            Transaction probe;
            SetStatementHook([&](const QString&) { ++statements; });
            QVERIFY(PostStockTransfer(PostingContext::Current(), Transfer(no)));
            SetStatementHook(nullptr);
        }
        QCOMPARE(Dump(), before);
        // Guards against a hook that is no longer called: with a count of 0 the loop would not run
        // and the test would pass without checking anything.
        QVERIFY(statements > 5);
        for (int failAt = 1; failAt <= statements; ++failAt) {
            int n = 0;
            // Throws at the chosen statement and lets the earlier ones through, so each pass
            // breaks the posting one step later than the pass before.
            SetStatementHook([&](const QString& sql) {
                if (++n == failAt) throw DbError("injected failure", sql);
            });
            bool failed = false;
            try {
                (void)PostStockTransfer(PostingContext::Current(), Transfer(no));
            } catch (const DbError& e) {
                // Comparing the message tells the planned failure from a real database error,
                // which must not count as one.
                failed = e.message() == "injected failure";
            }
            // The hook refers to n, which ends with this pass, so it has to be removed before the
            // pass is over. It is done after the catch, so that it happens whether or not the
            // posting failed.
            SetStatementHook(nullptr);
            QVERIFY2(failed, qPrintable(QString("statement %1 did not fail").arg(failAt)));
            QVERIFY2(Dump() == before, qPrintable(QString("failure at statement %1 changed the tables").arg(failAt)));
        }
        // Still the same number and lines: failed tries must not use them up. The lines of 2 and 1
        // leave 7 in kA and put 3 in kB.
        QVERIFY(PostStockTransfer(PostingContext::Current(), Transfer(no)));
        QCOMPARE(Stock(), QString("100001|10000001|7|3.2|1 / 100002|10000001|3|3.2|0"));
    }

    // A new date moves the lines to that day's number.
    void renumbering()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveTransferNo("2024-03-15");
        // The number carries the date as two digits each for year, month and day, so the date
        // cannot change without a new number.
        QVERIFY(no.startsWith("DB240315"));
        Line(no, kBolt, "2");
        // The same date must give back the same number and not reserve another one.
        QCOMPARE(ChangeTransferDate(no, "2024-03-15"), no);
        const QString moved = ChangeTransferDate(no, "2024-03-16");
        QVERIFY(moved.startsWith("DB240316"));
        QCOMPARE(TransferLineCount(moved), 1);
        QCOMPARE(TransferLineCount(no), 0);
    }

    // The picker's staged lines go onto the transfer in staging order and the
    // window's staging is emptied; another window's rows (of the same
    // operator) stay.
    void stagingCopies()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveTransferNo("2024-03-15");
        // Another window's row under the same operator, so yl_djh is all that tells it apart from
        // the rows staged below.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values (?, 9, 'admin', 'K-other')", {kNut});
        StageTransferLine(PostingContext::Current(), no, kBolt, Money(6));
        // Staging the same goods again adds a second row instead of raising the first. The
        // returned id lets the next calls address that row.
        const qint64 second = StageTransferLine(PostingContext::Current(), no, kBolt, Money(6));
        SetStagedQty(no, second, Money(4));
        // The id is right but belongs to another window, so nothing may change; the second line
        // must still read 4 afterwards, not 9.
        SetStagedQty("K-other", second, Money(9));
        QCOMPARE(CopyStagedToTransfer(no, no), 2);
        QCOMPARE(Rows("select g_sn, db_sl, a_name from kzm_dbsp where gl_djh=? order by id", {no}),
                 QStringList({kBolt + "|6|admin", kBolt + "|4|admin"}));
        QCOMPARE(StagedLineCount(no), 0);
        QCOMPARE(StagedLineCount("K-other"), 1);
        // Copying again finds nothing staged, so the lines cannot land on the transfer twice.
        QCOMPARE(CopyStagedToTransfer(no, no), 0);
    }

    // In the first rows several fields are missing at once, and the expected message shows which
    // check comes first: lines, handler, sending warehouse, receiving warehouse, then whether the
    // two are the same.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines first") << 0 << "" << "" << "" << "没有调拨商品，不能保存！";
        QTest::newRow("no handler") << 1 << "" << "" << "" << "请选择经办人！";
        // The list's entry for adding a handler is not a handler, so it gets the same message as
        // an empty field even though everything else is in order.
        QTest::newRow("the action item") << 1 << "新增经办人....." << "A" << "B" << "请选择经办人！";
        QTest::newRow("no sending warehouse") << 1 << "张三" << "" << "" << "请选择调出仓库！";
        QTest::newRow("no receiving warehouse") << 1 << "张三" << "A" << "" << "请选择调入仓库！";
        QTest::newRow("the same warehouse") << 1 << "张三" << "A" << "A" << "调出仓库与调入仓库不能相同！";
        QTest::newRow("sound") << 1 << "张三" << "A" << "B" << "";
    }

    void saveChecksInOrder()
    {
        QFETCH(int, lines);
        QFETCH(QString, handler);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        const Outcome<> r = CheckTransferSave({lines, handler, from, to});
        // A passed check has an empty refusal text. The next comparison makes sure that the
        // boolean result agrees with it.
        QCOMPARE(r.refusal(), message);
        QCOMPARE(bool(r), message.isEmpty());
    }

    // The limit is inclusive: 10 of 10 may go, 10.01 may not. An empty stock text allows nothing,
    // so even 1 is refused as more than the stock.
    void quantityLimit_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("the whole stock") << "10" << "10" << "";
        QTest::newRow("above the stock") << "10" << "10.01" << "调拨数量不能大于库存数量，重新输入！";
        QTest::newRow("zero") << "10" << "0" << "数量必须大于0，重新输入！";
        QTest::newRow("negative") << "10" << "-1" << "数量必须大于0，重新输入！";
        QTest::newRow("no stock shown") << "" << "1" << "调拨数量不能大于库存数量，重新输入！";
    }

    void quantityLimit()
    {
        QFETCH(QString, stock);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QCOMPARE(CheckTransferQty(stock, Money::fromString(qty)).refusal(), message);
    }

    // Sheet rows → status, note; then the counts and what is imported.
    void importRows_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("qty");
        // 0 means the row agrees with the goods record, 1 that it differs but can still be
        // imported, 2 that it cannot be imported.
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("note");
        QTest::newRow("correct") << kBolt << "螺栓" << "个" << "M6" << "5" << 0 << "可顺利导入";
        QTest::newRow("unit differs") << kBolt << "螺栓" << "只" << "M6" << "5" << 1 << "单位不一致";
        QTest::newRow("specification differs") << kBolt << "螺栓" << "个" << "M8" << "5" << 1 << "规格型号位不一致";
        QTest::newRow("name differs") << kBolt << "螺钉" << "个" << "M6" << "5" << 1 << "商品名称和编号不一致";
        QTest::newRow("unknown goods") << "99999999" << "螺栓" << "个" << "M6" << "5" << 2 << "商品不存在";
        QTest::newRow("no quantity") << kBolt << "螺栓" << "个" << "M6" << "" << 2 << "数量不能为空";
        QTest::newRow("zero quantity") << kBolt << "螺栓" << "个" << "M6" << "0" << 2 << "数量不能为零或负数";
        QTest::newRow("quantity not a number") << kBolt << "螺栓" << "个" << "M6" << "五" << 2 << "数量不是数字";
        // A row with two findings reports the worse one: the missing quantity gives flag 2 and its
        // note replaces the one about the unit.
        QTest::newRow("unit differs, then no quantity") << kBolt << "螺栓" << "只" << "M6" << "" << 2 << "数量不能为空";
        QTest::newRow("no name") << kBolt << "" << "个" << "M6" << "5" << 2 << "商品名称不能为空";
        QTest::newRow("no code") << "" << "螺栓" << "个" << "M6" << "5" << 2 << "商品编号不能为空";
    }

    // Classifies one row against the seeded bolt. The quantity is passed as text, which lets
    // empty, zero and not a number each have their own note.
    void importRows()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, spec);
        QFETCH(QString, qty);
        QFETCH(int, flag);
        QFETCH(QString, note);
        TestDatabase db;
        Seed();
        const TransferImportStatus s = ClassifyImportRow({code, name, unit, spec, qty});
        QCOMPARE(s.flag, flag);
        QCOMPARE(s.note, note);
    }

    // Every row counts; rows that cannot be imported are failures; importing
    // takes flags 0 and 1 and empties the staging.
    void importCountsAndImports()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveTransferNo("2024-03-15");
        // The flags come out as 0, 1, 2, 2 and 2: a full match, a different unit, a blank row,
        // unknown goods, and a quantity that is no number. The blank row is not skipped but counts
        // as a row and as a failure.
        const TransferImportCounts c = StageImportRows(PostingContext::Current(), no, {{kBolt, "螺栓", "个", "M6", "5"},
                                                {kBolt, "螺栓", "只", "M6", "2"},
                                                {"", "", "", "", ""},
                                                {"99999999", "无", "", "", "5"},
                                                {kNut, "螺母", "个", "M8", "x"}});
        QCOMPARE(c.rows, 5);
        QCOMPARE(c.failures, 3);
        QCOMPARE(TransferImportSummary(c), QString("导入完毕\n\n共5条记录\n\n成功导入2条\n\n失败3条"));
        QCOMPARE(ImportStagedRows(PostingContext::Current(), no, no), 2);
        // The row whose unit differs is imported with its quantity of 2, and the lines keep the
        // order of the sheet.
        QCOMPARE(Rows("select g_sn, db_sl from kzm_dbsp where gl_djh=? order by id", {no}),
                 QStringList({kBolt + "|5", kBolt + "|2"}));
        QCOMPARE(StagedLineCount(no), 0);
    }

    // The template reads back through the import: no rows, also under a name
    // of the clerk's own; a workbook of several sheets none of which is named
    // after the file is refused.
    void workbook()
    {
        TestDatabase db;
        // Removed with its contents when the test ends, so the workbooks written here do not pile
        // up.
        QTemporaryDir dir;
        const QString path = dir.filePath("库存调拨单模板.xls");
        WriteTransferTemplate(path);
        // The shipped template is this writer's output (KZM_WRITE_TEMPLATES=1 writes it again).
        const QString shipped = QStringLiteral(KZM_RESOURCES_DIR "/模板文件/库存调拨单模板.xls");
        // Has to run before the two files are opened, so that a run that rewrites the shipped file
        // compares its new contents.
        if (qEnvironmentVariableIsSet("KZM_WRITE_TEMPLATES")) WriteTransferTemplate(shipped);
        QFile fresh(path), ship(shipped);
        QVERIFY(fresh.open(QIODevice::ReadOnly) && ship.open(QIODevice::ReadOnly));
        // Compared byte by byte, so WriteTransferTemplate must give identical output on each run;
        // a time stamp in the file would break this.
        QCOMPARE(fresh.readAll(), ship.readAll());
        // A workbook with headings and no rows is read successfully as an empty list. That is
        // different from a refusal, so both are checked.
        const Outcome<QList<TransferImportRow>> empty = ReadTransferWorkbook(path);
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
        const QString renamed = dir.filePath("调拨_2024年3月.xls");
        QVERIFY(QFile::copy(path, renamed));
        // With a single sheet there is nothing to choose, so the file may have any name.
        QVERIFY(ReadTransferWorkbook(renamed));
        xls::WorkbookWriter two;
        two.addSheet(QStringLiteral("一月"));
        two.appendRow(two.addSheet(QStringLiteral("二月")), {QStringLiteral("商品编号"), QStringLiteral("名称")});
        // Goes to sheet 1, the second one, below the headings just written; the first sheet stays
        // empty. The code is stored as a number, the way a clerk's typing would leave it.
        two.appendRow(1, {qint64(120001), QStringLiteral("螺栓")});
        two.save(dir.filePath("调拨.xls"));
        QCOMPARE(ReadTransferWorkbook(dir.filePath("调拨.xls")).refusal(),
                 QString("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        // The same workbook under the name of its second sheet is accepted, and the rows are read
        // from that sheet.
        two.save(dir.filePath("二月.xls"));
        const auto second = ReadTransferWorkbook(dir.filePath("二月.xls"));
        QVERIFY(second);
        // The first entry is the row below the headings. A number has lost its leading zeros, so
        // 120001 is filled up to the eight digits of a goods code.
        QCOMPARE(second->at(0).code, QString("00120001")); // the number typed for the code
        // A missing file comes back as a refusal like other unreadable input, not as an exception.
        QVERIFY(!ReadTransferWorkbook(dir.filePath("missing.xls")));
    }
};

KZM_TEST_GUILESS(TestTransfer)

} // namespace test_transfer

#include "test_transfer.moc"
