// Sales rankings over a posted history of sales, a customer return and a
// deleted customer: net figures and their order, margins and the turnover
// ratio, the class as a prefix, the customers of one goods item, and the slow
// movers with the goods that were bought and never sold.
#include "statsfixture.h"
#include "statistics/engine/spxsph_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_sales_ranking {

using namespace statistics;
using namespace stats_test;

namespace {

RankingFilter March(const QString& keyword = {})
{
    RankingFilter f;
    f.period = RankingPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    f.keyword = keyword;
    return f;
}

} // namespace

class TestSalesRanking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { db_ = std::make_unique<TestDatabase>(); SalesHistory h; }
    void cleanupTestCase() { db_.reset(); }

    // Screws 10 − 2 + 1 at 5 each, profit 3 a screw; nuts 7 + 1 at 2, profit
    // 1; a wrench at 60, profit 10. Most sold first.
    void goodsRanking()
    {
        const QStringList cols{"g_sn", "g_name", "g_kc", "xssl", "xsje", "xslr", "lrl"};
        QCOMPARE(Rows(GoodsRankingSql(March()), cols),
                 (QStringList{kScrew + "|螺丝|11|9|45|27|60", kNut + "|螺母|1|8|16|8|50",
                              kWrench + "|扳手|9|1|60|10|16.67"}));
        RankingFilter other = March();
        other.warehouseCode = kOther;
        QCOMPARE(Rows(GoodsRankingSql(other), cols), QStringList{});
        QCOMPARE(Rows(GoodsRankingSql(March("LM")), {"g_sn"}), QStringList{kNut});
        QCOMPARE(Rows(GoodsRankingSql(March("%")), {"g_sn"}), QStringList{});
        // The end day counts whole; a start after the end gives nothing.
        RankingFilter april;
        april.period = RankingPeriod(QDate(2024, 4, 2), QDate(2024, 4, 2));
        QCOMPARE(Rows(GoodsRankingSql(april), {"g_sn", "xssl"}), QStringList{kNut + "|1"});
        april.period = RankingPeriod(QDate(2024, 4, 30), QDate(2024, 4, 1));
        QCOMPARE(Rows(GoodsRankingSql(april), {"g_sn"}), QStringList{});
    }

    void classRanking_data()
    {
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all classes") << "" << QStringList{kScrew + "|紧固件|9", kNut + "|螺母类|8", kWrench + "|工具|1"};
        QTest::newRow("a class with its subclass") << "1010" << QStringList{kScrew + "|紧固件|9", kNut + "|螺母类|8"};
        QTest::newRow("a code inside another is no match") << "1011" << QStringList{kWrench + "|工具|1"};
    }
    void classRanking()
    {
        QFETCH(QString, classCode);
        QFETCH(QStringList, rows);
        RankingFilter f = March();
        f.classCode = classCode;
        QCOMPARE(Rows(ClassRankingSql(f), {"g_sn", "gc_name", "xssl"}), rows);
    }

    void customersOfOneGoods_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("rows");
        const int type = int(CustomerGrouping::Type), region = int(CustomerGrouping::Region), name = int(CustomerGrouping::Name);
        // The deleted customer keeps its stored name, but has no type or region.
        QTest::newRow("by type") << "螺丝" << type << QStringList{"批发|8|40"};
        QTest::newRow("by region") << "螺丝" << region << QStringList{"省会地区|8|40"};
        QTest::newRow("by name") << "螺丝" << name << QStringList{"华南商贸|8|40|24|60", "西部客户|1|5|3|60"};
        QTest::newRow("by code") << kWrench << name << QStringList{"东方百货|1|60|10|16.67"};
        QTest::newRow("part of a name is no match") << "螺" << name << QStringList{};
        QTest::newRow("nut by type") << "螺母" << type << QStringList{"批发|7|14", "零售|1|2"};
    }
    void customersOfOneGoods()
    {
        QFETCH(QString, keyword);
        QFETCH(int, grouping);
        QFETCH(QStringList, rows);
        const auto by = CustomerGrouping(grouping);
        const QStringList cols = by == CustomerGrouping::Name ? QStringList{"khname", "xssl", "xsje", "xslr", "lrl"}
                                                              : QStringList{"kt_name", "xssl", "xsje"};
        QCOMPARE(Rows(GoodsCustomersSql(March(keyword), by), cols), rows);
    }

    void goodsAndCustomers_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all pairs") << "" << QStringList{kScrew + "|华南商贸|8", kNut + "|华南商贸|7", kScrew + "|西部客户|1",
                                                         kNut + "|东方百货|1", kWrench + "|东方百货|1"};
        QTest::newRow("specification equal") << "M6" << QStringList{kScrew + "|华南商贸|8", kScrew + "|西部客户|1"};
        QTest::newRow("short code contains") << "M" << QStringList{kNut + "|华南商贸|7", kNut + "|东方百货|1"};
        QTest::newRow("underscore literal") << "_" << QStringList{};
    }
    void goodsAndCustomers()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, rows);
        QCOMPARE(Rows(GoodsAndCustomersSql(March(keyword)), {"gsn", "khname", "xssl"}), rows);
    }

    // Turnover = sold × 100 / (bought + stock): washers bought and never sold
    // come first with 0; wrenches 1 / (10 + 9); screws 9 / (20 + 11); nuts 8 / (10 + 1).
    void slowMovers()
    {
        QCOMPARE(Rows(SlowMoversSql(March()), {"g_sn", "cgsl", "xssl", "g_kc", "zzbl"}),
                 (QStringList{kWasher + "|5|0|5|0", kWrench + "|10|1|9|5.26", kScrew + "|20|9|11|29.03",
                              kNut + "|10|8|1|72.73"}));
        // Sold in April but not bought then: not listed.
        RankingFilter april;
        april.period = RankingPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
        QCOMPARE(Rows(SlowMoversSql(april), {"g_sn"}), QStringList{});
        QCOMPARE(Rows(SlowMoversSql(March("DP")), {"g_sn"}), QStringList{kWasher});
    }

private:
    std::unique_ptr<TestDatabase> db_;
};

KZM_TEST_GUILESS(TestSalesRanking)

} // namespace test_sales_ranking

#include "test_sales_ranking.moc"
