// Holding a bill, bringing it back and deleting it: each one transaction that
// a failure anywhere leaves undone; what the hold keeps comes back on recall.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "pos/engine/posxs_receipt.h"
#include "posfixture.h"
#include "testmain.h"

#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_held {

using namespace pos;
using namespace pos_test;

namespace {

// The warehouse differs from the one CashPayment fills in, so a bill paid after recall shows
// whether the held warehouse was really used.
PosHold HoldOf(const QString& no)
{
    return {no, kCustomer, kAssistant, kOtherWarehouse, QStringLiteral("M01")};
}

// The id is left out of the columns but sets the order, so lines written back under new ids still
// compare equal as long as their content and sequence are the same.
const QString kLines = "select gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_dhdj, ls_zje, ls_zhje, a_name from kzm_lsxssp "
                       "order by id";

} // namespace

// Every test opens its own TestDatabase. A bill's lines stand in kzm_lsxssp while it is open and
// in kzm_posxssp, under a head in kzm_posxsd, while it is held; the tests read these tables
// directly to see that a bill is in one place or the other. The number's reservation in kzm_djyl
// is followed as well, since holding lets go of it and recalling takes it again.
class TestPosHeld : public QObject {
    Q_OBJECT
private slots:
    void holdAndRecallRoundTrip()
    {
        TestDatabase db;
        SeedTill();
        // The amounts are 8 × 1 × 2 = 16 and 2.5 × 0.9 × 3 = 6.75, so the held total must be
        // 22.75; the rate below 1 shows that the discount survives the round trip.
        const QString no = NewBill({{kScrew, "8", "2"}, {kWasher, "2.5", "3", "0.9"}});
        const QStringList lines = Rows(kLines);
        // The result of a hold is the number of lines it moved.
        QCOMPARE(Must(HoldBill(Till(), HoldOf(no))), 2);
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp"), QString("0"));
        QCOMPARE(Rows("select gl_djh, hy_sn, pos_xsrq, kh_sn, u_sn, ck_sn, pos_yfje, pos_sfje, pos_note, a_name "
                      "from kzm_posxsd"),
                 QStringList{no + "|M01|2024-03-15 10:20:30|100002|100002|100002|22.75|0|gd|admin"});
        QCOMPARE(Rows("select g_sn, pos_dj, pos_sl, pos_dzl, pos_zje, pos_zhje from kzm_posxssp order by id"),
                 (QStringList{"10010001|8|2|1|16|16", "10010002|2.5|3|0.9|6.75|6.75"}));
        QVERIFY(IsHeldBill(no));
        // The held number is never handed out again, nor can it be held twice.
        QVERIFY(NextDocNo(SaleKind(), kDay) > no);

        const RecalledBill b = Must(RecallHeldBill(no));
        QCOMPARE(b.docNo, no);
        QCOMPARE(b.customerCode, kCustomer);
        QCOMPARE(b.handlerCode, kAssistant);
        QCOMPARE(b.warehouseCode, kOtherWarehouse);
        QCOMPARE(b.memberCode, QString("M01"));
        QCOMPARE(b.total, Money::fromString("22.75"));
        QCOMPARE(b.lineCount, 2);
        QCOMPARE(Rows(kLines), lines);
        QCOMPARE(QueryScalar("select count(*) from kzm_posxsd"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_posxssp"), QString("0"));
        QVERIFY(!IsHeldBill(no));
        // Recall must reserve the number again, otherwise the reopened bill would not belong to
        // this till.
        QVERIFY(HoldsDocNo(no));

        // Recalled, it is an open bill again: it pays in the recalled warehouse.
        Stock(kScrew, "10", kOtherWarehouse);
        Stock(kWasher, "10", kOtherWarehouse);
        // CashPayment names the main warehouse, so the recalled one has to be put in its place
        // before posting. The tendered 30 covers the 22.75.
        PosSale s = CashPayment(no, "30");
        s.warehouseCode = b.warehouseCode;
        Must(PostPosSale(Till(), s));
        // Each goods had 10 in the recalled warehouse: 10 - 2 = 8 screws and 10 - 3 = 7 washers.
        // No row for another warehouse may appear.
        QCOMPARE(Rows("select ck_sn, g_sn, kc_sl from kzm_kcsp order by id"),
                 (QStringList{"100002|10010001|8", "100002|10010002|7"}));
    }

    void refusalsWriteNothing()
    {
        TestDatabase db;
        SeedTill();
        // A reserved number without lines: there is nothing to hold.
        const QString empty = ReserveDocNo(SaleKind(), kDay);
        const QString held = NewBill({{kScrew, "8", "1"}});
        Must(HoldBill(Till(), HoldOf(held)));
        RingUp(held, {kWasher, "2", "1"}); // lines under the held number again
        const QString unknown = "XS240315999999";
        // A bill another copy of the program has open, and a held bill it brought back.
        const QString theirs = NewBill({{kScrew, "8", "1"}});
        const QString theirsHeld = NewBill({{kScrew, "8", "1"}});
        Must(HoldBill(Till(), HoldOf(theirsHeld)));
        // This till's own reservation is cleared first, so that the row inserted next is the only
        // one for the number and names another holder.
        for (const QString& no : {theirs, theirsHeld})
            ExecSql("delete from kzm_djyl where yl_djh=?", {no});
        for (const QString& no : {theirs, theirsHeld})
            ExecSql("insert into kzm_djyl (yl_djh, yl_zj, a_name, yl_sj) values (?, 'elsewhere:1:x', 'clerk', '')", {no});
        // Taken after the whole setup, so any difference found at the end comes from the refused
        // calls alone.
        const auto before = FullDump();
        QCOMPARE(HoldBill(Till(), HoldOf(theirs)).refusal(), QString("单据号%1正由其他用户使用，不能挂单！").arg(theirs));
        QCOMPARE(RecallHeldBill(theirsHeld).refusal(), QString("单据号%1正由其他用户使用，不能解挂！").arg(theirsHeld));
        QVERIFY(!HoldBill(Till(), HoldOf(empty)));
        QVERIFY(!HoldBill(Till(), HoldOf(held)));
        // The number has open lines again, and bringing the held ones back would mix two sets of
        // lines in one bill.
        QVERIFY(!RecallHeldBill(held));
        QVERIFY(!RecallHeldBill(unknown));
        QVERIFY(!DeleteHeldBill(unknown));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A bill brought back and left unpaid goes with its lines when the
    // screen gives its number up.
    void recalledBillGivenUpOnClosing()
    {
        TestDatabase db;
        SeedTill();
        const QString no = NewBill({{kScrew, "8", "1"}});
        Must(HoldBill(Till(), HoldOf(no)));
        // Holding has released the number, so only the recall below makes it this till's to give
        // up.
        QVERIFY(!HoldsDocNo(no));
        Must(RecallHeldBill(no));
        QVERIFY(GiveUpDocNo(no));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
    }

    void deleteHeldBill()
    {
        TestDatabase db;
        SeedTill();
        const QString keep = NewBill({{kWasher, "2", "1"}});
        Must(HoldBill(Till(), HoldOf(keep)));
        // Two lines, so that a delete taking only the head or a single line would show in the row
        // checks below.
        const QString gone = NewBill({{kScrew, "8", "1"}, {kWasher, "2", "1"}});
        Must(HoldBill(Till(), HoldOf(gone)));
        Must(DeleteHeldBill(gone));
        QCOMPARE(Rows("select gl_djh from kzm_posxsd"), QStringList{keep});
        QCOMPARE(Rows("select gl_djh from kzm_posxssp"), QStringList{keep});
        // With the head gone the number is unknown, and a second delete is refused instead of
        // passing as a success.
        QVERIFY(!DeleteHeldBill(gone));
    }

    // The recall list: whole days of the period, members by name or card,
    // never a paid bill.
    void heldBillsOfAPeriod()
    {
        TestDatabase db;
        SeedTill();
        // The name holds an underscore and the card number differs from the member code, so the
        // searches below can hit the name and the card separately.
        ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hy_status) values ('M01', 'C-7788', '李四_会员', 1)");
        // The time goes in through the posting context and becomes the bill's stamp, while the
        // bill number is still drawn for kDay.
        const auto hold = [](const QString& time, const QString& member) {
            const QString no = NewBill({{kScrew, "8", "1"}});
            PosHold h = HoldOf(no);
            h.memberCode = member;
            Must(HoldBill({"admin", "admin", time}, h));
            return no;
        };
        // The later time is held first and also expected first in the list, so the order does not
        // follow the time of day. These two stamps are the first and last second of the day; the
        // next two lie one second outside it.
        const QString late = hold("2024-03-15 23:59:59", "M01");
        const QString early = hold("2024-03-15 00:00:00", "");
        hold("2024-03-14 23:59:59", "M01");
        hold("2024-03-16 00:00:00", "");
        Stock(kScrew, "5");
        // This bill is paid but carries the note "gd", the same text a hold writes, so the note
        // alone must not bring it into the list.
        const QString paid = NewBill({{kScrew, "8", "1"}});
        PosSale s = CashPayment(paid, "8");
        s.note = "gd";
        Must(PostPosSale(Till(), s));

        const auto list = [](const QString& key) {
            const SqlText q = HeldBillsSql(kDay, kDay, key, 2);
            return Rows("select gl_djh, hyname, hybh from (" + q.sql + ") as t", q.params);
        };
        QCOMPARE(list(""), (QStringList{late + "|李四_会员|C-7788", early + "||"}));
        for (const QString key : {"李四", "7788", "_"}) QCOMPARE(list(key), QStringList{late + "|李四_会员|C-7788"});
        // Neither name nor card contains a percent sign; taken as a wildcard it would have found
        // the member's bill.
        QCOMPARE(list("%"), QStringList());

        const SqlText lines = HeldLinesSql(late);
        QCOMPARE(Rows("select g_name, pos_sl, dhdj from (" + lines.sql + ") as t", lines.params), QStringList{"螺丝|1|8"});
    }

    // The held list shows each bill's payable as the till would ask for it:
    // the held total cut toward zero to the payment places, never rounded.
    void heldListShowsThePayableTheTillAsks_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("payables"); // of the totals 2.50, 12.35, 2.99, 3, 0.05, 123456789.12
        QTest::addColumn<QString>("sum");
        // The sum adds the cut amounts: 2 + 12 + 2 + 3 + 0 + 123456789 = 123456808. Cutting the
        // full total of 123456810.01 instead would give 123456810. Rounding would show as well,
        // since 2.99 has to become 2 and not 3.
        QTest::newRow("no places") << 0 << QStringList{"2", "12", "2", "3", "0", "123456789"} << "123456808";
        QTest::newRow("one place") << 1 << QStringList{"2.5", "12.3", "2.9", "3", "0", "123456789.1"} << "123456809.8";
        QTest::newRow("two places") << 2 << QStringList{"2.5", "12.35", "2.99", "3", "0.05", "123456789.12"}
                                    << "123456810.01";
        // Places beyond those the total has change nothing and add no zeros.
        QTest::newRow("more places") << 4 << QStringList{"2.5", "12.35", "2.99", "3", "0.05", "123456789.12"}
                                     << "123456810.01";
    }
    void heldListShowsThePayableTheTillAsks()
    {
        QFETCH(int, decimals);
        QFETCH(QStringList, payables);
        QFETCH(QString, sum);
        TestDatabase db;
        SeedTill();
        // With quantity 1 and rate 1 the price is the bill's total.
        for (const char* total : {"2.5", "12.35", "2.99", "3", "0.05", "123456789.12"})
            Must(HoldBill(Till(), HoldOf(NewBill({{kScrew, total, "1"}}))));
        const SqlText q = HeldBillsSql(kDay, kDay, "", decimals);
        Query listed(QStringLiteral("HeldPayables"));
        listed.setSql("select pos_yfje from (" + q.sql + ") as t", q.params);
        listed.open();
        QStringList got;
        for (int i = 0; i < listed.recordCount(); ++i) got << Money::fromVariant(listed.value(i, 0)).toString();
        QCOMPARE(got, payables);
        // The database adds the column up by itself here, so the cut must happen inside the SQL
        // and not only when a value is shown.
        QCOMPARE(QueryMoney("select sum(pos_yfje) from (" + q.sql + ") as t", q.params).toString(), sum);
        // The stored total stays whole: the bill comes back with it.
        QCOMPARE(Rows("select pos_yfje from kzm_posxsd order by id").first(), QString("2.5"));
    }

    // The recall list and the reprint list of a day count the bills of their
    // first and last day, stamped with a time or with the bare day, and none
    // of the days just outside; the amounts add up to the listed bills'.
    void listsCountBothEndsOfThePeriod()
    {
        TestDatabase db;
        // Stamps 2 to 6 lie within the two days and 4 to 6 on the second one. Compared as text, a
        // bare day sorts before the same day at 00:00:00, so a lower bound written with a time
        // would lose stamps 2 and 4.
        const QStringList stamps{"2024-03-13 23:59:59", "2024-03-14",          "2024-03-14 00:00:00",
                                 "2024-03-15",          "2024-03-15 17:45:00", "2024-03-15 23:59:59",
                                 "2024-03-16",          "2024-03-16 00:00:00"};
        // Each stamp gets a held bill H worth i and a paid bill S worth 10 × i, so a total tells
        // which bills were counted.
        for (int i = 1; i <= stamps.size(); ++i) {
            ExecSql("insert into kzm_posxsd (gl_djh, pos_note, pos_xsrq, pos_yfje) values (?, 'gd', ?, ?)",
                    {QString("H%1").arg(i), stamps[i - 1], i});
            ExecSql("insert into kzm_posxsd (gl_djh, pos_note, pos_xsrq, pos_zffs, pos_yfje) values (?, '', ?, 1, ?)",
                    {QString("S%1").arg(i), stamps[i - 1], i * 10});
        }
        // The totals follow from the numbers: 2 + 3 + 4 + 5 + 6 = 20, then 4 + 5 + 6 = 15, and for
        // the receipts 15 held plus 150 paid = 165. The receipts run backwards and include the
        // held bills.
        const struct {
            const char* list;
            SqlText sql;
            QStringList numbers;
            const char* total;
        } lists[] = {
            {"held over two days", HeldBillsSql("2024-03-14", "2024-03-15", "", 2), {"H2", "H3", "H4", "H5", "H6"}, "20"},
            {"held on one day", HeldBillsSql("2024-03-15", "2024-03-15", "", 2), {"H4", "H5", "H6"}, "15"},
            {"receipts of a day", DayReceiptsSql("2024-03-15"), {"S6", "H6", "S5", "H5", "S4", "H4"}, "165"},
        };
        // The list and its sum come from the same SQL, so rows and amounts are checked against one
        // period.
        for (const auto& l : lists) {
            const QStringList got = Rows("select gl_djh from (" + l.sql.sql + ") as t", l.sql.params);
            QVERIFY2(got == l.numbers, qPrintable(QString("%1: %2").arg(l.list, got.join(", "))));
            QCOMPARE(QueryMoney("select sum(pos_yfje) from (" + l.sql.sql + ") as t", l.sql.params).toString(),
                     QString(l.total));
        }
    }

    void failureAtEveryStatementLeavesTheBillWhereItWas()
    {
        TestDatabase db;
        SeedTill();
        const QString no = NewBill({{kScrew, "8", "2"}, {kWasher, "2", "1"}});
        int statements = 0;
        QString err = CheckFailureAtEveryStatement([&] { Must(HoldBill(Till(), HoldOf(no))); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // A lower bound on the count keeps the check from passing when hardly any statement was
        // reached.
        QVERIFY(statements >= 4);
        // The failed attempts have left the bill open, so it is held for real here to give the
        // recall something to work on.
        Must(HoldBill(Till(), HoldOf(no)));

        err = CheckFailureAtEveryStatement([&] { Must(RecallHeldBill(no)); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements >= 3);
        // Still held after the failed recalls, which the delete check below depends on.
        QVERIFY(IsHeldBill(no));

        err = CheckFailureAtEveryStatement([&] { Must(DeleteHeldBill(no)); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements >= 2);
        QVERIFY(IsHeldBill(no));
    }

    // With PosKeepTodayHeldOnly on, the held bills of earlier days go with
    // their lines; today's, paid bills and a paid bill noted "gd" stay.
    void heldBills()
    {
        TestDatabase db;
        // The purge takes no date, so the stamps are built from the current day and not from kDay.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        // "old" and "now" are one second apart across midnight, and the bare dates test the same
        // border without a time. "sold" is from yesterday but has no "gd" note, so it must stay.
        ExecSql("insert into kzm_posxsd (gl_djh, pos_note, pos_xsrq) values "
                "('old', 'gd', ?), ('oldbare', 'gd', ?), ('now', 'gd', ?), ('nowbare', 'gd', ?), ('sold', '', ?)",
                {yesterday + " 23:59:59", yesterday, today + " 00:00:00", today, yesterday});
        // A paid bill whose clerk noted "gd" is no held bill.
        ExecSql("insert into kzm_posxsd (gl_djh, pos_note, pos_xsrq, pos_zffs) values ('paidgd', 'gd', ?, 1)",
                {yesterday});
        // One line per bill, so the surviving lines must name exactly the surviving bills.
        for (const char* b : {"old", "oldbare", "now", "nowbare", "sold", "paidgd"})
            ExecSql("insert into kzm_posxssp (gl_djh, g_sn) values (?, 'g')", {b});
        // The setting is text: "False" counts as off, and the purge then leaves all six bills.
        PosKeepTodayHeldOnly = "False";
        PurgeOldHeldBills();
        QCOMPARE(QueryScalar("select count(*) from kzm_posxsd"), QString("6"));
        PosKeepTodayHeldOnly = "1";
        PurgeOldHeldBills();
        // The inner select puts the rows in id order before they are joined, so the result can be
        // compared as one string.
        QCOMPARE(QueryScalar("select group_concat(gl_djh) from (select gl_djh from kzm_posxsd order by id) as t"),
                 QString("now,nowbare,sold,paidgd"));
        QCOMPARE(QueryScalar("select group_concat(gl_djh) from (select gl_djh from kzm_posxssp order by id) as t"),
                 QString("now,nowbare,sold,paidgd"));
    }
};

KZM_TEST_GUILESS(TestPosHeld)

} // namespace test_pos_held

#include "test_pos_held.moc"
