// Several workstations selling the last pieces of one goods at the same
// moment. With selling without stock not allowed, four processes try forty
// sales of one piece each against a stock of twenty: exactly twenty go
// through, every other is refused with the goods and the stock left, and the
// stock never goes below zero (each posting checks it again under the books'
// write lock, whatever the line dialog saw).
#include "fixture.h"
#include "salesfixture.h"
#include "testmain.h"
#include "workstations.h"

#include <QtTest>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace test_concurrent_sales {

using namespace sales;
using namespace sales_test;

namespace {

constexpr int kWorkers = 4;
constexpr int kSalesEach = 10;
const QString kDate = QStringLiteral("2026-03-02");

// Prints "posted <n>" and one line per refusal.
int Work(int)
{
    int posted = 0;
    for (int i = 0; i < kSalesEach; ++i) {
        const Sale s = MakeSale(kDate, {{kScrew, "8", "1"}}, SaleRestReceivable, "0");
        const auto r = PostSale(PostingContext::Current(), s);
        if (r) {
            ++posted;
        } else {
            GiveUpSaleNo(s.docNo);
            std::printf("refused %s\n", qPrintable(r.refusal()));
        }
    }
    std::printf("posted %d\n", posted);
    return 0;
}

} // namespace

class TestConcurrentSales : public QObject {
    Q_OBJECT
private slots:
    void fourWorkstationsNeverSellPastTheStock()
    {
        TestDatabase db;
        SeedMasterData();
        StockRow(kScrew, "20", "4", "20", "4");
        ExecSql("update kzm_xtcs set cs_kc=0");

        kzm_test::Workstations workers(kWorkers, db.path());
        QCOMPARE(workers.finish(), QString());
        int posted = 0;
        QStringList refusals;
        for (const QString& line : workers.lines()) {
            if (line.startsWith("posted ")) posted += line.mid(7).toInt();
            else refusals << line.mid(8);
        }
        QCOMPARE(posted, 20);
        QCOMPARE(refusals.size(), kWorkers * kSalesEach - 20);
        for (const QString& r : std::as_const(refusals)) QCOMPARE(r, QString("商品螺丝库存不足，当前库存0"));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QString("0"));
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn=?", {kScrew}), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd"), QString("20"));
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp"), QString("20"));
    }

    // One process: the lines of one goods add up, and allowing sales without
    // stock lets the same sale through.
    void linesOfOneGoodsAddUp()
    {
        TestDatabase db;
        SeedMasterData();
        StockRow(kScrew, "3", "4", "3", "4");
        ExecSql("update kzm_xtcs set cs_kc=0");
        const Sale s = MakeSale(kDate, {{kScrew, "8", "2"}, {kScrew, "8", "2"}}, SaleRestReceivable, "0");
        const auto before = FullDump();
        const auto r = PostSale(PostingContext::Current(), s);
        QVERIFY(!r);
        QCOMPARE(r.refusal(), QString("商品螺丝库存不足，当前库存3"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList{});
        ExecSql("update kzm_xtcs set cs_kc=1");
        QVERIFY(PostSale(PostingContext::Current(), s));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QString("-1"));
    }
};

// Started with --worker, the program is one of the workstations.
int Main(int argc, char** argv)
{
    return kzm_test::RaceMain<TestConcurrentSales>(argc, argv, Work);
}

KZM_TEST_MAIN(Main)

} // namespace test_concurrent_sales

#include "test_concurrent_sales.moc"
