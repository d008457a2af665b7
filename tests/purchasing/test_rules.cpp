// Lines of a purchase receipt while it is entered: barcodes, default prices,
// payable, renumbering; the picker's staging lines; lines of waiting
// receipts; the checks of the save.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/waitingdocs.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "testmain.h"

#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_rules {

using namespace purchasing;

using namespace purchase_test;

// Exercises the purchasing engine's line functions through the rows they leave behind. Except for
// the save checks, which take plain values, the tests build and seed their own TestDatabase, call
// the engine and read the kzm_ tables back with SQL. Lines enter a receipt directly, by barcode or
// through staging, and staging can also feed a waiting receipt, whose header must then exist.
// Results that can be refused are read through Must, refusal() or a dereference. Slots ending in
// _data feed their rows to the slot of the same name, which runs once per row.
class TestPurchaseRules : public QObject {
    Q_OBJECT
private slots:
    void barcode_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("goods");
        QTest::newRow("match, blanks trimmed") << "" << " 6901 " << kScrew;
        // The goods here really have an empty barcode, so a lookup that trimmed the blanks and
        // compared plainly would find them; the expected result is still no goods.
        QTest::newRow("empty code matches nothing") << "update kzm_goods set g_sptm='' where g_sn='10010002'" << "  "
                                                    << "";
        QTest::newRow("unknown code") << "" << "6999" << "";
        // The barcode belongs to seeded goods that the first row finds; setting g_jy to 1 is
        // enough to hide them.
        QTest::newRow("forbidden goods") << "update kzm_goods set g_jy=1 where g_sn='10010001'" << "6901" << "";
        QTest::newRow("discount goods") << "update kzm_goods set g_sptm='6903' where g_sn='00000000'" << "6903" << "";
    }

    void barcode()
    {
        QFETCH(QString, setup);
        QFETCH(QString, barcode);
        QFETCH(QString, goods);
        TestDatabase db;
        SeedMasterData();
        if (!setup.isEmpty()) ExecSql(setup);
        QCOMPARE(GoodsByBarcode(barcode), goods);
        const auto id = AddReceiptLineByBarcode(PostingContext::Current(), "CJ240315010001", barcode);
        // An unmatched code may come back as a refusal or as id 0; the test takes either as
        // "nothing added", and the count below confirms that no row was written.
        QCOMPARE(id.ok() && *id != 0, !goods.isEmpty());
        QCOMPARE(ReceiptLineCount("CJ240315010001"), goods.isEmpty() ? 0 : 1);
    }

    void defaultPriceFollowsTheRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("price");
        // The three rules read different columns of the goods row: 0 takes g_pjjj, 1 takes g_scjj
        // and 2 takes g_jj.
        QTest::newRow("average") << "0" << "5.5";
        QTest::newRow("last purchase") << "1" << "6";
        QTest::newRow("preset") << "2" << "4";
    }

    void defaultPriceFollowsTheRule()
    {
        QFETCH(QString, rule);
        QFETCH(QString, price);
        TestDatabase db;
        SeedMasterData();
        // Three different prices, so that a rule reading the wrong column cannot pass by
        // coincidence.
        ExecSql("update kzm_goods set g_pjjj=5.5, g_scjj=6, g_jj=4 where g_sn=?", {kScrew});
        PurchasePriceRule = rule;
        QCOMPARE(DefaultPurchasePrice(kScrew), Money::fromString(price));
        // Each scan adds its own line of quantity 1 at that price.
        QVERIFY(AddReceiptLineByBarcode(PostingContext::Current(), "CJ1", "6901"));
        QVERIFY(AddReceiptLineByBarcode(PostingContext::Current(), "CJ1", "6901"));
        // With quantity 1 the amount equals the price, so both rows read for example 5.5|1|5.5.
        // Two equal rows show that a repeated scan is not merged into a line of quantity 2.
        QCOMPARE(Rows("select jh_dj, jh_sl, jh_zje, g_sn, a_name from kzm_jhsp order by id"),
                 QStringList(2, price + "|1|" + price + "|10010001|admin"));
    }

    void linesAndPayable()
    {
        TestDatabase db;
        SeedMasterData();
        const qint64 a = AddReceiptLine(PostingContext::Current(), "CJ1", kScrew, Money::fromString("2.5"), Money::fromString("3.3"));
        AddReceiptLine(PostingContext::Current(), "CJ1", kWasher, Money(1), Money(4));
        AddReceiptLine(PostingContext::Current(), "CJ1", kDiscountGoodsSn, Money(-2), Money(0));
        AddReceiptLine(PostingContext::Current(), "CJ2", kWasher, Money(9), Money(9));
        // Amount = quantity × price, unrounded; the discount goods is not payable.
        QCOMPARE(QueryScalar("select jh_zje from kzm_jhsp where id=?", {a}), QString("8.25"));
        // 8.25 + 1 × 4 = 12.25; the line of 81 under CJ2 belongs to another receipt and does not
        // count.
        QCOMPARE(ReceiptPayable("CJ1"), Money::fromString("12.25"));
        UpdateReceiptLine(a, Money(3), Money(2));
        // The changed line now amounts to 3 × 2 = 6, and with the washer's 4 the payable is 10, so
        // the amount is worked out again on update.
        QCOMPARE(ReceiptPayable("CJ1"), Money(10));
        DeleteReceiptLine(a);
        QCOMPARE(ReceiptPayable("CJ1"), Money(4));
        // The washer and the discount line remain.
        QCOMPARE(ReceiptLineCount("CJ1"), 2);
        // A number without any lines has a payable of zero rather than an error.
        QCOMPARE(ReceiptPayable("CJ9"), Money());
        ClearReceiptLines("CJ1");
        QCOMPARE(ReceiptLineCount("CJ1"), 0);
        QCOMPARE(ReceiptLineCount("CJ2"), 1);
    }

    void stagingMovesToReceiptOrPending()
    {
        TestDatabase db;
        SeedMasterData();
        // Another window's staging lines (of the same operator) are left alone.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                "values (?, 1, 1, 1, 1, 'admin', 'K-other')",
                {kWasher});
        // Must be read before the next insert, as it identifies the other window's row for the
        // update attempted below.
        const qint64 others = LastInsertId();
        AddStagingLine(PostingContext::Current(), "CJ1", kScrew, Money(2), Money(3));
        const qint64 b = AddStagingLine(PostingContext::Current(), "CJ1", kWasher, Money(1), Money(1));
        UpdateStagingLine("CJ1", b, Money::fromString("1.5"), Money(4));
        // The id exists but its row is held under K-other, so the update under CJ1 must not touch
        // it; the last check of this test still finds its price at 1.
        UpdateStagingLine("CJ1", others, Money(9), Money(9));
        QCOMPARE(StagingLineCount("CJ1"), 2);
        // The result is the number of lines moved, and the staging rows are gone afterwards, so a
        // second move could not add them twice.
        QCOMPARE(MoveStagingToReceipt("CJ1", "CJ1"), 2);
        QCOMPARE(StagingLineCount("CJ1"), 0);
        QCOMPARE(Rows("select j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name from kzm_jhsp order by id"),
                 (QStringList{"CJ1|10010001|2|3|6|admin", "CJ1|10010002|1.5|4|6|admin"}));

        // The waiting header is written first, because goods are only moved into a receipt that is
        // still waiting.
        WaitingDocumentRow waiting;
        waiting.docNo = "CJ2";
        WriteWaitingDocument(ReceiptKind(), waiting);
        AddStagingLine(PostingContext::Current(), "CJ9", kScrew, Money(7), Money(1));
        QCOMPARE(*MoveStagingToPending("CJ9", "CJ2"), 1);
        QCOMPARE(Rows("select gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name from kzm_shsp"),
                 QStringList{"CJ2|10010001|7|1|7|0|0|admin"});
        QCOMPARE(Rows("select ts_dj, yl_djh from kzm_tempspxf"), QStringList{"1|K-other"});
    }

    void pendingLines()
    {
        TestDatabase db;
        SeedMasterData();
        // Starts with a payable of 5 × 10 + 1 × 2 = 52 and 30 paid; the first line change makes it
        // 4 × 10 + 2 = 42.
        PurchaseReceipt r = MakeReceipt("2024-03-15", {{kScrew, "5", "10"}, {kWasher, "1", "2"}}, SettleByPaid, "30");
        Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
        const QStringList ids = Rows("select id from kzm_shsp order by id");
        Must(UpdatePendingLine(r.docNo, ids[0].toLongLong(), Money(4), Money(10)));
        // The line change brings the payable with it.
        QCOMPARE(Rows("select sh_yfje from kzm_shdj"), QStringList{"42"});
        RecomputePendingPayable(r.docNo);
        // The payable follows the lines; the paid amount stays.
        QCOMPARE(Rows("select sh_yfje, sh_sfje from kzm_shdj"), QStringList{"42|30"});
        // False means that the waiting receipt still exists after the deletion, here with the
        // washer line of 2; true means that it went with its last line.
        QCOMPARE(*DeletePendingLine(r.docNo, ids[0].toLongLong()), false);
        QCOMPARE(Rows("select sh_yfje from kzm_shdj"), QStringList{"2"});
        // Deleting the last line deletes the waiting receipt.
        QCOMPARE(*DeletePendingLine(r.docNo, ids[1].toLongLong()), true);
        QCOMPARE(QueryScalar("select count(*) from kzm_shdj"), QString("0"));

        PurchaseReceipt r2 = MakeReceipt("2024-03-15", {{kScrew, "5", "10"}}, SettleByPaid, "0");
        Must(SavePendingPurchaseReceipt(PostingContext::Current(), r2));
        // Goods picked into a waiting receipt raise its payable.
        AddStagingLine(PostingContext::Current(), "CJ9", kWasher, Money(2), Money(3));
        // 5 × 10 = 50 from the saved line plus 2 × 3 = 6 from staging gives the 56 checked next.
        QCOMPARE(*MoveStagingToPending("CJ9", r2.docNo), 1);
        QCOMPARE(Rows("select sh_yfje from kzm_shdj"), QStringList{"56"});
        // A line change whose payable cannot be written leaves the line as it was.
        const qint64 line = Rows("select id from kzm_shsp order by id").first().toLongLong();
        // Fails just the statement that writes the header's payable, so the line change and the
        // payable have to succeed or fail together: the line stays at 5|10|50 instead of 9|9|81.
        SetStatementHook([](const QString& sql) {
            if (sql.startsWith("update kzm_shdj set sh_yfje")) throw DbError("injected failure", sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, (void)UpdatePendingLine(r2.docNo, line, Money(9), Money(9)));
        // The hook stays in force until it is cleared, and the deletion and checks that follow
        // need ordinary statements.
        SetStatementHook(nullptr);
        QCOMPARE(Rows("select sh_dj, sh_sl, sh_zje from kzm_shsp where id=?", {line}), QStringList{"5|10|50"});
        QCOMPARE(Rows("select sh_yfje from kzm_shdj"), QStringList{"56"});
        Must(DeletePendingReceipt(r2.docNo));
        // The two counts are strings, so + joins them: "00" means both tables are empty.
        QCOMPARE(QueryScalar("select count(*) from kzm_shdj") + QueryScalar("select count(*) from kzm_shsp"), QString("00"));
    }

    // A waiting receipt audited meanwhile by another copy of the program: the
    // tab's changes, from a window that still shows it waiting, are refused
    // and leave the audited receipt and its waiting rows as they are.
    void changesRefusedOnceAudited_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("change a line") << "change";
        QTest::newRow("delete a line") << "delete";
        QTest::newRow("delete the last line") << "delete last";
        QTest::newRow("delete the waiting receipt") << "delete receipt";
        QTest::newRow("add goods") << "add";
    }

    void changesRefusedOnceAudited()
    {
        QFETCH(QString, change);
        TestDatabase db;
        SeedMasterData();
        QList<Line> lines{{kScrew, "5", "10"}};
        // For "delete last" the receipt keeps a single line, since deleting the last line also
        // removes the header and so takes a different course from deleting one of two.
        if (change != "delete last") lines << Line{kWasher, "1", "2"};
        PurchaseReceipt r = MakeReceipt("2024-03-15", lines, SettleByPaid, "30");
        Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
        const qint64 line = Rows("select id from kzm_shsp order by id").first().toLongLong();
        // Staged in every case though only "add" uses it; the comparison at the end then also
        // shows that a refused move leaves the goods in staging.
        AddStagingLine(PostingContext::Current(), "CJ9", kWasher, Money(2), Money(3));
        Must(AuditPendingPurchaseReceipt(PostingContext::Current(), {r.docNo, Money(30), SettleByPaid, "审核"}));
        QCOMPARE(Rows("select sh_djzt from kzm_shdj where gl_djh=?", {r.docNo}), QStringList{"1"});
        // Taken after the audit, so that the audit's own writes do not show up as changes of the
        // refused call.
        const auto before = FullDump();
        QString refusal;
        if (change == "change") refusal = UpdatePendingLine(r.docNo, line, Money(9), Money(9)).refusal();
        if (change == "delete" || change == "delete last") refusal = DeletePendingLine(r.docNo, line).refusal();
        if (change == "delete receipt") refusal = DeletePendingReceipt(r.docNo).refusal();
        if (change == "add") refusal = MoveStagingToPending("CJ9", r.docNo).refusal();
        QCOMPARE(refusal, QString("该单据已经审核或删除，不能修改！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("message");
        // Everything is missing here, yet only the message about lines is expected: the first
        // failing check decides, in the order lines, supplier, handler, warehouse.
        QTest::newRow("no lines first") << 0 << "" << false << "" << "" << "单据中没有业务发生，不能保存！";
        QTest::newRow("blank supplier") << 1 << "  " << true << "" << "" << "请选择供货商！";
        // All other fields are filled in, so the refusal comes from the picked flag alone; a typed
        // name is not enough.
        QTest::newRow("supplier typed, not picked") << 1 << "华东" << false << "张三" << "主仓库" << "请选择供货商！";
        QTest::newRow("no handler") << 1 << "华东五金" << true << "" << "" << "请选择经办人！";
        // The list's entry for adding a handler is text too, but counts as no handler chosen.
        QTest::newRow("action item as handler") << 1 << "华东五金" << true << "新增经办人....." << "" << "请选择经办人！";
        QTest::newRow("no warehouse") << 1 << "华东五金" << true << "张三" << "" << "请选择仓库！";
        // An empty message stands for a check that passed.
        QTest::newRow("all there") << 1 << "华东五金" << true << "张三" << "主仓库" << "";
    }

    void saveChecksInOrder()
    {
        QFETCH(int, lines);
        QFETCH(QString, supplier);
        QFETCH(bool, picked);
        QFETCH(QString, handler);
        QFETCH(QString, warehouse);
        QFETCH(QString, message);
        QCOMPARE(CheckReceiptSave({lines, supplier, picked, handler, warehouse}).refusal(), message);
    }
};

KZM_TEST(TestPurchaseRules)

} // namespace test_rules

#include "test_rules.moc"
