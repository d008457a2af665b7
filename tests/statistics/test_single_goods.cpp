// Single-goods analysis over a posted history: the items for the year, the
// month and the day against all goods and the goods' class (with its
// subclass), ratios with a zero divisor, the cost of a goods without stock,
// the operator's staged lines left alone, and the daily and monthly points.
#include "statsfixture.h"
#include "statistics/engine/spxstj_fx_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_single_goods {

using namespace statistics;
using namespace stats_test;

namespace {

// Items 5 to 13 for the year, month and day: "item:year/month/day".
QStringList Shown(const SingleGoodsAnalysis& a)
{
    QStringList out;
    for (int item = 5; item <= 13; ++item)
        out << QString("%1:%2/%3/%4").arg(item).arg(a.at(item, 0).toString(), a.at(item, 1).toString(), a.at(item, 2).toString());
    return out;
}

} // namespace

class TestSingleGoods : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        db_ = std::make_unique<TestDatabase>();
        SalesHistory h;
    }
    void cleanupTestCase() { db_.reset(); }

    // On 2024-03-20: screws 10 − 2 in March and 1 that day at 5, cost 2; all
    // goods 19 (123) in the year, 18 (121) in March; the class 1010 holds the
    // nuts of its subclass: 18 (63) and 17 (61).
    void itemsOfTheScrew()
    {
        const SingleGoodsAnalysis a = AnalyseSingleGoods(kScrew, QDate(2024, 3, 20));
        QCOMPARE(QString("%1/%2/%3/%4").arg(a.at(1, 0).toString(), a.at(2, 0).toString(), a.at(3, 0).toString(),
                                           a.at(4, 0).toString()),
                 QString("19/123/18/63"));
        QCOMPARE(QString("%1/%2/%3/%4").arg(a.at(1, 1).toString(), a.at(2, 1).toString(), a.at(3, 1).toString(),
                                           a.at(4, 1).toString()),
                 QString("18/121/17/61"));
        QCOMPARE(Shown(a), (QStringList{"5:9/9/1", "6:45/45/5", "7:47.37/50/100", "8:36.59/37.19/100",
                                        "9:50/52.94/100", "10:71.43/73.77/100", "11:27/27/3", "12:60/60/60", "13:18/18/2"}));
    }

    void zeroDivisorsAndNoStock()
    {
        // Nothing sold at all in 2025: every item 0, no error.
        const SingleGoodsAnalysis none = AnalyseSingleGoods(kScrew, QDate(2025, 1, 1));
        for (int item = 1; item <= 13; ++item)
            for (int c = 0; c < 3; ++c) QCOMPARE(none.at(item, c), Money());
        // Washers never sold: their items 0 while the others sold.
        const SingleGoodsAnalysis washer = AnalyseSingleGoods(kWasher, QDate(2024, 3, 20));
        QCOMPARE(Shown(washer), (QStringList{"5:0/0/0", "6:0/0/0", "7:0/0/0", "8:0/0/0", "9:0/0/0", "10:0/0/0", "11:0/0/0",
                                             "12:0/0/0", "13:0/0/0"}));
        // A goods without a stock row costs 0.
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_kc, g_pjjj, g_jy, gc_sn) values ('10119999', '新品', 'XP', 0, 0, 0, '1011')");
        const SingleGoodsAnalysis fresh = AnalyseSingleGoods("10119999", QDate(2024, 3, 15));
        QCOMPARE(fresh.at(13, 0), Money());
        QCOMPARE(fresh.at(3, 1), Money(1)); // the wrench of its class
        ExecSql("delete from kzm_goods where g_sn='10119999'");
    }

    // The analysis writes nothing: lines the operator staged elsewhere stay.
    void stagedLinesStay()
    {
        ExecSql("insert into kzm_tempspxf (g_sn, ts_note, ts_sl, ts_dzl, a_name) values (?, '报价', 3, 1, ?)",
                {kNut, CurrentOperatorName});
        AnalyseSingleGoods(kScrew, QDate(2024, 3, 20));
        QCOMPARE(QueryInt("select count(*) from kzm_tempspxf where a_name=? and ts_note='报价'", {CurrentOperatorName}), 1);
        ExecSql("delete from kzm_tempspxf");
    }

    // One point per day, the whole end day counted, also for journal rows
    // that carry a time as counter sales do.
    void dailyAndMonthlyPoints()
    {
        const Period march = Period::of(QDate(2024, 3, 1), QDate(2024, 3, 20), PeriodEndRule::WholeDay);
        QCOMPARE(Rows(SingleGoodsDailySql(kScrew, march), {"gl_kdrq", "sl"}),
                 (QStringList{"2024-03-10|10", "2024-03-12|-2", "2024-03-20|1"}));
        // The 20th's sale as the till writes it, stamped with its time, plus a second one.
        ExecSql("update kzm_goodslist set gl_kdrq='2024-03-20 09:15:00' where g_sn=? and gl_kdrq='2024-03-20'", {kScrew});
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_lr) "
                "values ('xs', 'XS-T', '2024-03-20 17:40:00', ?, 2, 10, 6)",
                {kScrew});
        QCOMPARE(Rows(SingleGoodsDailySql(kScrew, march), {"gl_kdrq", "sl"}),
                 (QStringList{"2024-03-10|10", "2024-03-12|-2", "2024-03-20|3"}));
        QCOMPARE(Rows(SingleGoodsMonthlySql(kNut, "2024-01", "2024-12"), {"kdrq", "sl"}),
                 (QStringList{"2024-03|8", "2024-04|1"}));
        QCOMPARE(Rows(SingleGoodsMonthlySql(kNut, "2024-04", "2024-04"), {"kdrq", "sl"}), QStringList{"2024-04|1"});
        QCOMPARE(Rows(SingleGoodsMonthlySql(kNut, "2024-05", "2024-01"), {"kdrq"}), QStringList{});
        ExecSql("delete from kzm_goodslist where gl_djh='XS-T'");
        ExecSql("update kzm_goodslist set gl_kdrq='2024-03-20' where g_sn=? and gl_kdrq='2024-03-20 09:15:00'", {kScrew});
    }

private:
    std::unique_ptr<TestDatabase> db_;
};

KZM_TEST_GUILESS(TestSingleGoods)

} // namespace test_single_goods

#include "test_single_goods.moc"
