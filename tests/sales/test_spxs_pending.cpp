// Changes of a sale waiting for audit: lines added from the window's staging,
// changed and deleted, the due following the lines while the paid amount
// stays, the last line taking the sale with it, refusals for a sale no longer
// waiting, one transaction each, and an audit after the changes.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "salesfixture.h"
#include "sales/engine/spxs_lines.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_spxs_pending {

using namespace sales;

using namespace sales_test;

namespace {

// A waiting sale of a screw line (10 at 5, order "PO-1") and a washer line
// (1 at 2); due 52, paid 1.
Sale WaitingSale()
{
    // Entries are goods, price, quantity and, if given, the order number: 10 × 5 + 1 × 2 = 52.
    Sale s = MakeSale("2024-03-15", {{kScrew, "5", "10", "PO-1"}, {kWasher, "2", "1"}}, SaleSettleByPaid, "1");
    MakePending(s);
    return s;
}

// With the goods on several lines of the sale this gives the one with the lowest id. It reads
// kzm_shsp, so it has to be called before a change that removes the line.
qint64 LineId(const QString& docNo, const QString& goods)
{
    return QueryInt("select id from kzm_shsp where gl_djh=? and g_sn=? order by id limit 1", {docNo, goods});
}

// The key of the window whose picker stages the lines, and another window's
// (of the same operator).
const QString kKey = QStringLiteral("K1");
// Stage() writes the operator 'admin' under both keys, so a copy that chose lines by operator
// instead of key would take this window's lines too and fail the test.
const QString kOtherKey = QStringLiteral("K2");

// A line staged under the key.
void Stage(const QString& key, const QString& goods, const QString& price, const QString& rate, const QString& qty,
           const QString& amount, const QString& order)
{
    // The amount is stored as given, not worked out, so callers pass a matching one, as 2 × 0.5 ×
    // 3 = 3. The columns run price, quantity, amount, rate while the parameters run price, rate,
    // quantity, amount; the bind list does the reordering.
    ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_ph, yl_djh) "
            "values (?, ?, ?, ?, ?, 'admin', ?, ?)",
            {goods, Money::fromString(price), Money::fromString(qty), Money::fromString(amount), Money::fromString(rate),
             order, key});
}

// Due, paid amount and status joined by '|', as in "52|1|0"; status 0 is waiting and 1 audited.
QStringList Header(const QString& docNo)
{
    return Rows("select sh_yfje, sh_sfje, sh_djzt from kzm_shdj where gl_djh=?", {docNo});
}

QStringList Lines(const QString& docNo)
{
    return Rows("select g_sn, sh_dj, sh_dzl, sh_sl, sh_zje, sh_zhje, t_ph from kzm_shsp where gl_djh=? order by id", {docNo});
}

} // namespace

class TestSpxsPending : public QObject {
    Q_OBJECT
private slots:
    void lineAmountIsOneRoundingOfTheProduct_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::newRow("plain") << "10" << "0.8" << "3" << "24";
        // Rounding price × rate first would give 1.0493 × 3 = 3.1479.
        QTest::newRow("one rounding") << "1.2345" << "0.85" << "3" << "3.148";
        // 0.0001 × 0.5 = 0.00005 lies midway between 0 and 0.0001, and the tie goes to the even
        // last digit, 0.
        QTest::newRow("half to even down") << "0.0001" << "0.5" << "1" << "0";
        // 0.0003 × 0.5 = 0.00015 lies midway between 0.0001 and 0.0002; here the even digit is
        // above.
        QTest::newRow("half to even up") << "0.0003" << "0.5" << "1" << "0.0002";
        QTest::newRow("negative") << "-1.2345" << "0.85" << "3" << "-3.148";
        // With four decimals kept in the three factors the exact product needs 22 digits, more
        // than a 64-bit integer holds, yet the result must be exact to the last decimal.
        QTest::newRow("large") << "99999.9999" << "1" << "99999" << "9999899990.0001";
    }

    void lineAmountIsOneRoundingOfTheProduct()
    {
        QFETCH(QString, price);
        QFETCH(QString, rate);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QCOMPARE(SaleLineAmount(Money::fromString(price), Money::fromString(rate), Money::fromString(qty)).toString(),
                 amount);
    }

    void changesFollowTheLines_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("due");
        // 50 + 2 + 3 + 10 = 65: the two staged lines follow the old ones in the order they were
        // staged, and neither is merged with the line of the same goods.
        QTest::newRow("add the operator's staged lines")
            << "add"
            << QStringList{"10010001|5|1|10|50|50|PO-1", "10010002|2|1|1|2|2|", "10010002|2|0.5|3|3|3|S-1",
                           "10010001|10|1|1|10|10|"}
            << "65";
        // 10 × 0.8 × 3 = 24 for the screw, with the untouched washer's 2 making 26.
        QTest::newRow("change a line") << "change"
                                       << QStringList{"10010001|10|0.8|3|24|24|PO-2", "10010002|2|1|1|2|2|"} << "26";
        QTest::newRow("delete a line") << "delete" << QStringList{"10010002|2|1|1|2|2|"} << "2";
        // The discount goods balance the total but are no part of the due.
        QTest::newRow("add a discount line") << "discount"
                                             << QStringList{"10010001|5|1|10|50|50|PO-1", "10010002|2|1|1|2|2|",
                                                            "00000000|-3|1|1|-3|-3|"}
                                             << "52";
    }

    void changesFollowTheLines()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, lines);
        QFETCH(QString, due);
        TestDatabase db;
        SeedMasterData();
        const Sale s = WaitingSale();
        // Another waiting sale stays as it is.
        const Sale other = WaitingSale();
        const auto otherBefore = Lines(other.docNo) + Header(other.docNo);
        if (change == "add") {
            Stage(kKey, kWasher, "2", "0.5", "3", "3", "S-1");
            // Staged between the two lines of kKey, so a copy that ignored the key would show in
            // the lines, the count and what is left in the staging table.
            Stage(kOtherKey, kScrew, "7", "1", "1", "7", "");
            Stage(kKey, kScrew, "10", "1", "1", "10", "");
            QCOMPARE(*CopyStagedLinesToPendingSale(kKey, s.docNo), 2);
            // Only the window's staging is taken and emptied.
            QCOMPARE(Rows("select yl_djh, g_sn from kzm_tempspxf"), QStringList{kOtherKey + "|10010001"});
        } else if (change == "change") {
            QVERIFY(ChangePendingSaleLine(s.docNo, LineId(s.docNo, kScrew),
                                          {Money(10), Money::fromString("0.8"), Money(3), "PO-2"}));
        } else if (change == "delete") {
            // False says the sale still has lines; true, seen in lastLineTakesTheSale(), says the
            // sale went with its last line.
            QCOMPARE(*DeletePendingSaleLine(s.docNo, LineId(s.docNo, kScrew)), false);
        } else if (change == "discount") {
            // The staged -3 is copied and counted like another line, but the due stays at 50 + 2 =
            // 52.
            Stage(kKey, kDiscount, "-3", "1", "1", "-3", "");
            QCOMPARE(*CopyStagedLinesToPendingSale(kKey, s.docNo), 1);
        }
        QCOMPARE(Lines(s.docNo), lines);
        QCOMPARE(Header(s.docNo), QStringList{due + "|1|0"});
        QCOMPARE(PendingSaleDue(s.docNo).toString(), due);
        QCOMPARE(Lines(other.docNo) + Header(other.docNo), otherBefore);
    }

    void lastLineTakesTheSale()
    {
        TestDatabase db;
        SeedMasterData();
        const Sale s = WaitingSale();
        QCOMPARE(*DeletePendingSaleLine(s.docNo, LineId(s.docNo, kScrew)), false);
        QCOMPARE(*DeletePendingSaleLine(s.docNo, LineId(s.docNo, kWasher)), true);
        QCOMPARE(Rows("select count(*) from kzm_shdj"), QStringList{"0"});
        QCOMPARE(Rows("select count(*) from kzm_shsp"), QStringList{"0"});
    }

    void deleteTakesHeaderAndLines()
    {
        TestDatabase db;
        SeedMasterData();
        const Sale s = WaitingSale();
        const Sale other = WaitingSale();
        // The second sale is there to show that the delete is bound to the number; its header and
        // lines must survive.
        QVERIFY(DeletePendingSale(s.docNo));
        QCOMPARE(Rows("select gl_djh from kzm_shdj"), QStringList{other.docNo});
        QCOMPARE(Rows("select distinct gl_djh from kzm_shsp"), QStringList{other.docNo});
    }

    // A sale audited or deleted meanwhile (by another copy of the program), or
    // a line of another sale, is refused and nothing changes.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("audited") << "audited" << "该单据已经审核或删除，不能修改！";
        QTest::newRow("deleted") << "deleted" << "该单据已经审核或删除，不能修改！";
        QTest::newRow("line of another sale") << "other line" << "没有找到要修改的商品，请刷新后重试！";
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, state);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedMasterData();
        const Sale s = WaitingSale();
        const Sale other = WaitingSale();
        qint64 line = LineId(s.docNo, kScrew);
        if (state == "audited") ExecSql("update kzm_shdj set sh_djzt=1 where gl_djh=?", {s.docNo});
        // Just the header goes; the lines stay in kzm_shsp. The line id is then still valid, and
        // the refusal has to come from the missing header.
        if (state == "deleted") ExecSql("delete from kzm_shdj where gl_djh=?", {s.docNo});
        if (state == "other line") line = LineId(other.docNo, kScrew);
        // Something must be staged, so that the copy is refused for the sale's state and not for
        // want of lines. The dump after it also covers this row, which a refused copy has to leave
        // in place.
        Stage(kKey, kScrew, "1", "1", "1", "1", "");
        const auto before = FullDump();
        const QList<std::function<QString()>> changes = {
            [&] { return ChangePendingSaleLine(s.docNo, line, {Money(1), Money(1), Money(1), {}}).refusal(); },
            [&] { return DeletePendingSaleLine(s.docNo, line).refusal(); },
        };
        for (const auto& c : changes) QCOMPARE(c(), refusal);
        // In the "other line" state the sale itself is still waiting, so copying to it or deleting
        // it would succeed; those two are left out there.
        if (state != "other line") {
            QCOMPARE(CopyStagedLinesToPendingSale(kKey, s.docNo).refusal(), refusal);
            QCOMPARE(DeletePendingSale(s.docNo).refusal(), refusal);
        }
        QCOMPARE(FullDump(), before);
    }

    void eachChangeIsOneTransaction_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << "add";
        QTest::newRow("change") << "change";
        QTest::newRow("delete a line") << "delete";
        QTest::newRow("delete the last line") << "delete last";
        QTest::newRow("delete the sale") << "delete sale";
    }

    void eachChangeIsOneTransaction()
    {
        QFETCH(QString, change);
        TestDatabase db;
        SeedMasterData();
        const Sale s = WaitingSale();
        Stage(kKey, kWasher, "2", "1", "3", "6", "");
        // With the washer gone the screw is the last line, so deleting it also has to remove the
        // header, and a failure between the two must bring both back.
        if (change == "delete last") ExecSql("delete from kzm_shsp where g_sn=?", {kWasher});
        const qint64 line = LineId(s.docNo, kScrew);
        const std::function<void()> post = [&] {
            if (change == "add") Must(CopyStagedLinesToPendingSale(kKey, s.docNo));
            if (change == "change") Must(ChangePendingSaleLine(s.docNo, line, {Money(9), Money(1), Money(2), "X"}));
            if (change == "delete" || change == "delete last") Must(DeletePendingSaleLine(s.docNo, line));
            if (change == "delete sale") Must(DeletePendingSale(s.docNo));
        };
        int statements = 0;
        QCOMPARE(CheckFailureAtEveryStatement(post, &statements), QString());
        // Guards against an empty run: a change that issued no statements would pass the failure
        // check without proving a thing.
        QVERIFY(statements >= 3);
    }

    // The audit posts the lines as changed, with the paid amount the auditor
    // confirms; the due it posts is computed from those lines.
    void auditAfterChangesPostsTheChangedLines()
    {
        TestDatabase db;
        SeedMasterData();
        // 20 of both goods in stock, so the 3 screws and 4 washers audited below leave 17 and 16.
        StockRow(kScrew, "20", "5", "20", "5");
        StockRow(kWasher, "20", "1", "20", "1");
        const Sale s = WaitingSale();
        QVERIFY(ChangePendingSaleLine(s.docNo, LineId(s.docNo, kScrew), {Money(10), Money::fromString("0.8"), Money(3), "PO-2"}));
        // The screw line remains, so the sale survives this delete; the washer comes back from the
        // staging as a new line of 4 × 2 = 8, which makes the due 24 + 8 = 32.
        Must(DeletePendingSaleLine(s.docNo, LineId(s.docNo, kWasher)));
        Stage(kKey, kWasher, "2", "1", "4", "8", "");
        Must(CopyStagedLinesToPendingSale(kKey, s.docNo));
        QCOMPARE(Header(s.docNo), QStringList{"32|1|0"});
        // The 30 given here is what is posted as paid; the waiting header keeps its stored 1, as
        // the check of "32|1|1" below shows.
        Must(AuditPendingSale(PostingContext::Current(), {s.docNo, Money(30), SaleRestReceivable, "审核"}));
        QCOMPARE(Rows("select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, t_ph from kzm_lsxssp where gl_djh=? order by id", {s.docNo}),
                 (QStringList{"10010001|10|0.8|3|24|PO-2", "10010002|2|1|4|8|"}));
        QCOMPARE(Rows("select ls_yfje, ls_sfje from kzm_lsxsd where gl_djh=?", {s.docNo}), QStringList{"32|30"});
        QCOMPARE(Rows("select g_sn, kc_sl from kzm_kcsp order by g_sn"),
                 (QStringList{"10010001|17", "10010002|16"}));
        QCOMPARE(Header(s.docNo), QStringList{"32|1|1"});
        // Audited, it can no longer change.
        QVERIFY(!DeletePendingSale(s.docNo));
    }
};

KZM_TEST(TestSpxsPending)

} // namespace test_spxs_pending

#include "test_spxs_pending.moc"
