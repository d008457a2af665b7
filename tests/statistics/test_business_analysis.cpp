// The business analysis over a small history posted the way the clerks post
// it: every figure of the overview for a period and for one warehouse, the
// text forms, the payment rows (only money paid or received counts as such),
// the stock value, and the daily and monthly lists with their margins.
#include "statsfixture.h"
#include "core/comm.h"
#include "core/ledger.h"
#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "statistics/engine/yyfx_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_business_analysis {

using namespace statistics;
using namespace stats_test;
using namespace inventory;
using namespace purchasing;
using namespace sales;

namespace {

void PostTransferOf(const QString& date, const QString& from, const QString& to, const QString& goods, const QString& qty)
{
    StockTransfer t;
    t.docNo = ReserveTransferNo(date);
    AddDocumentLine(PostingContext::Current(), t.docNo, {.goods = goods, .qty = Money::fromString(qty), .price = Money()});
    t.fromWarehouse = from;
    t.toWarehouse = to;
    t.date = date;
    t.handlerCode = kZhang;
    Must(PostStockTransfer(PostingContext::Current(), t));
}

void PostLossOf(LossKind kind, const QString& date, const QString& warehouse, const QString& goods, const QString& qty)
{
    LossOverflow d;
    d.kind = kind;
    d.date = date;
    d.docNo = ReserveLossNo(kind, date);
    Must(StageLossLine(PostingContext::Current(), d.docNo, goods, Money::fromString(qty), QString()));
    CopyStagedLossLines(d.docNo, kind, d.docNo);
    d.warehouseCode = warehouse;
    d.handlerCode = kZhang;
    Must(PostLossOverflow(PostingContext::Current(), d));
}

Settlement MoneyOf(const QString& partner, const QString& date, const QString& amount)
{
    return {partner, QString(), date, Money::fromString(amount), Shortfall::Owed, QStringLiteral("现金"),
            QStringLiteral("100001"), kZhang, QString()};
}

AnalysisFilter Of(const QDate& from, const QDate& to, const QString& warehouse = {})
{
    return {AnalysisPeriod(from, to), warehouse};
}

} // namespace

class TestBusinessAnalysis : public QObject {
    Q_OBJECT
private slots:
    // March 2024. Purchases into the main warehouse: 2.5 screws and 1.5 nuts
    // at 2 (8.00, paid nothing), into the second warehouse 2 wrenches at 50;
    // 1.5 screws returned. Sales from the main warehouse (paid in full):
    // 2 screws at 5 (average cost 2) and a nut at 3; a screw taken back at 5.
    // A transfer of half a nut to the second warehouse, a loss of one screw
    // in the main warehouse and an overflow of 3 washers in the second. A
    // supplier payment of 130 and a customer receipt of 20, beside an opening
    // debt row of each side. April: one more sale, outside the period.
    void initTestCase()
    {
        db_ = std::make_unique<TestDatabase>();
        SeedStatsMasterData();
        ExecSql("update kzm_goods set g_jj=? where g_sn=?", {Money(4), kWasher});
        PostReceipt("2024-03-02", kEast, {{kScrew, "2", "2.5"}, {kNut, "2", "1.5"}});
        PostReceipt("2024-03-03", kLi, {{kWrench, "50", "2"}}, kOther);
        PostReturn("2024-03-04", kEast, QueryScalar("select j_sn from kzm_jhd where j_jhrq='2024-03-02'"), {kScrew, "2", "1.5"});
        PostSaleOf("2024-03-10", kSouth, {{kScrew, "5", "2"}, {kNut, "3", "1"}});
        PostCustomerReturnOf("2024-03-12", kSouth, {kScrew, "5", "1"});
        PostTransferOf("2024-03-15", kMain, kOther, kNut, "0.5");
        PostLossOf(LossKind::Loss, "2024-03-16", kMain, kScrew, "1");
        PostLossOf(LossKind::Overflow, "2024-03-17", kOther, kWasher, "3");
        Must(PostSupplierPayment(PostingContext::Current(), MoneyOf(kLi, "2024-03-20", "130")));
        Must(PostCustomerReceipt(PostingContext::Current(), MoneyOf(kSouth, "2024-03-21", "20")));
        ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, ghs_sn) values ('GF9', '2024-03-22', '期初应付', -50, 0, ?)",
                {kEast});
        ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_je, kh_sn) values ('KF9', '2024-03-22', '期初应收', -30, 0, ?)",
                {kSouth});
        PostSaleOf("2024-04-02", kSouth, {{kNut, "3", "1"}});
    }
    void cleanupTestCase() { db_.reset(); }

    // Every label of the overview, as "label=text" in the window's order.
    void overview_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("labels");
        // Quantities 2.5 + 1.5 + 2 show 6, the 1.5 returned 2 and the totals
        // subtract the rounded values; half a nut transferred shows 0. Stock:
        // screws and nuts at or below 0 are valued at their default price
        // (0), 2 wrenches at 50 and 3 washers at 4: 3.5 pieces worth 112. The
        // supplier was paid 130 (100 on the receipt, 30 ahead) and the
        // customer 20 (13 on the sale, 7 ahead); the opening debts are no
        // money. Journal: 13 − 5 sold with profit 7 − 3.
        QTest::newRow("March, every warehouse")
            << QDate(2024, 3, 1) << QDate(2024, 3, 31) << ""
            << "cgds=2 cgsl=6 cgje=108.00 元 cgthds=1 cgthsl=2 cgthje=3.00 元 cgzsl=4 cgzje=105.00 元 "
               "xsds=1 xssl=3 xsje=13.00 元 xsthds=1 xsthsl=1 xsthje=5.00 元 xszsl=2 xszje=8.00 元 djzs=1 dczl=0 drzl=0 "
               "bsds=1 bssl=1 bsje=0.00 元 byds=1 bysl=3 byje=12.00 元 kczl=4 kczj=112.00 元 ghsds=2 yfghs=105.00 元 sfghs=130.00 元 "
               "khds=2 yskh=8.00 元 sskh=20.00 元 xscb=4.00 元 xslr=4.00 元 xsmll=50%";
        // The second warehouse: its receipt and overflow; the transfer counts
        // at its sending warehouse only; the payment rows of every warehouse;
        // the stock of this warehouse (half a nut at 2 besides).
        QTest::newRow("March, the second warehouse")
            << QDate(2024, 3, 1) << QDate(2024, 3, 31) << kOther
            << "cgds=1 cgsl=2 cgje=100.00 元 cgthds=0 cgthsl=0 cgthje=0.00 元 cgzsl=2 cgzje=100.00 元 "
               "xsds=0 xssl=0 xsje=0.00 元 xsthds=0 xsthsl=0 xsthje=0.00 元 xszsl=0 xszje=0.00 元 djzs=0 dczl=0 drzl=0 "
               "bsds=0 bssl=0 bsje=0.00 元 byds=1 bysl=3 byje=12.00 元 kczl=6 kczj=113.00 元 ghsds=2 yfghs=100.00 元 sfghs=130.00 元 "
               "khds=2 yskh=0.00 元 sskh=7.00 元 xscb=0.00 元 xslr=0.00 元 xsmll=0%";
        const QString nothing = "cgds=0 cgsl=0 cgje=0.00 元 cgthds=0 cgthsl=0 cgthje=0.00 元 cgzsl=0 cgzje=0.00 元 "
                                "xsds=0 xssl=0 xsje=0.00 元 xsthds=0 xsthsl=0 xsthje=0.00 元 xszsl=0 xszje=0.00 元 djzs=0 dczl=0 drzl=0 "
                                "bsds=0 bssl=0 bsje=0.00 元 byds=0 bysl=0 byje=0.00 元 kczl=4 kczj=112.00 元 ghsds=0 yfghs=0.00 元 "
                                "sfghs=0.00 元 khds=0 yskh=0.00 元 sskh=0.00 元 xscb=0.00 元 xslr=0.00 元 xsmll=0%";
        QTest::newRow("a period without business") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << "" << nothing;
        QTest::newRow("a start after the end") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << "" << nothing;
    }
    void overview()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, warehouse);
        QFETCH(QString, labels);
        QStringList shown;
        for (const auto& [name, text] : OverviewTexts(ReadBusinessOverview(Of(from, to, warehouse))))
            shown << name + QLatin1Char('=') + text;
        QCOMPARE(shown.join(QLatin1Char(' ')), labels);
    }

    // The transfer counts at its sending warehouse.
    void transferBySendingWarehouse()
    {
        const BusinessOverview o = ReadBusinessOverview(Of(QDate(2024, 3, 1), QDate(2024, 3, 31), kMain));
        QCOMPARE(o.transfers, 1);
        QCOMPARE(o.transferredQty, Money::fromString("0.5"));
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << "0" << "0" << "0";
        QTest::newRow("a half goes down to even") << "2.5" << "2" << "2.5";
        QTest::newRow("a half goes up to even") << "3.5" << "4" << "3.5";
        QTest::newRow("a negative half") << "-2.5" << "-2" << "-2.5";
        QTest::newRow("no trailing zeros") << "1234.5000" << "1234" << "1234.5";
        QTest::newRow("four decimals") << "0.0125" << "0" << "0.0125";
        QTest::newRow("no thousands separators") << "1234567.89" << "1234568" << "1234567.89";
    }
    void textForms()
    {
        QFETCH(QString, value);
        const Money m = Money::fromString(value);
        QTEST(WholeText(m), "whole");
        QTEST(PlainText(m), "plain");
    }

    // The amounts of the overview, with its unit or beside a caption that
    // names it, are written as every amount of the program: a period's total
    // in thousands reads "24,940.00" as the line above it, at the configured
    // places.
    void overviewAmountsInTheOneForm()
    {
        BusinessOverview o;
        o.purchasedAmount = Money(24940);
        o.soldAmount = Money::fromString("12800.5");
        o.takenBackAmount = Money(800);
        QHash<QString, QString> shown;
        for (const auto& [name, text] : OverviewTexts(o)) shown.insert(name, text);
        QCOMPARE(shown.value("cgje"), QString("24,940.00 元"));
        QCOMPARE(shown.value("cgzje"), QString("24,940.00 元"));
        QCOMPARE(shown.value("xszje"), QString("12,000.50 元"));
        AmountDecimals = 3;
        const auto restore = qScopeGuard([] { AmountDecimals = 2; });
        for (const auto& [name, text] : OverviewTexts(o)) shown.insert(name, text);
        QCOMPARE(shown.value("xsje"), QString("12,800.500 元"));
        QCOMPARE(shown.value("xszje"), QString("12,000.500 元"));
    }

    void margin_data()
    {
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("margin");
        QTest::newRow("no amount") << "5" << "0" << "0";
        QTest::newRow("whole") << "30" << "100" << "30";
        QTest::newRow("a third") << "1" << "3" << "33.33";
        QTest::newRow("two thirds") << "2" << "3" << "66.67";
        QTest::newRow("an exact half to the even cent below") << "1.25" << "1000" << "0.12";
        QTest::newRow("an exact half to the even cent above") << "1.35" << "1000" << "0.14";
        QTest::newRow("returns only") << "-3" << "-5" << "60";
        QTest::newRow("a loss") << "-1" << "3" << "-33.33";
    }
    void margin()
    {
        QFETCH(QString, profit);
        QFETCH(QString, amount);
        QFETCH(QString, margin);
        QCOMPARE(PlainText(MarginPercent(Money::fromString(profit), Money::fromString(amount))), margin);
    }

    // The daily figures as the postings left them, newest first, each with
    // its margin; the April sale falls outside March.
    void dailyList()
    {
        const QStringList cols{"yy_rq", "yy_cgsl", "yy_cgje", "yy_xssl", "yy_xsje", "yy_xscb", "yy_xslr", "lrl"};
        QCOMPARE(Rows(DailyAnalysisSql(AnalysisPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31))), cols),
                 (QStringList{"2024-03-12|0|0|-1|-5|-2|-3|60", "2024-03-10|0|0|3|13|6|7|53.85",
                              "2024-03-04|-1.5|0|0|0|0|0|0", "2024-03-03|2|100|0|0|0|0|0", "2024-03-02|4|8|0|0|0|0|0"}));
        QCOMPARE(Rows(DailyAnalysisSql(AnalysisPeriod(QDate(2024, 4, 2), QDate(2024, 4, 2))), {"yy_rq", "lrl"}),
                 QStringList{"2024-04-02|33.33"});
        QCOMPARE(Rows(DailyAnalysisSql(AnalysisPeriod(QDate(2024, 3, 31), QDate(2024, 3, 1))), cols), QStringList{});
    }

    // The month summary over both warehouses, newest month first; months are
    // compared as text.
    void monthlyList()
    {
        QCOMPARE(MonthText(2024, 3), QStringLiteral("2024-03"));
        QCOMPARE(MonthText(2024, 12), QStringLiteral("2024-12"));
        const QStringList cols{"js_rq", "cgsl", "cgje", "xssl", "xsje", "xscb", "xslr", "lrl"};
        QCOMPARE(Rows(MonthlyAnalysisSql(MonthText(2024, 1), MonthText(2024, 12)), cols),
                 (QStringList{"2024-04|0|0|1|3|2|1|33.33", "2024-03|4.5|108|2|8|4|4|50"}));
        QCOMPARE(Rows(MonthlyAnalysisSql(MonthText(2024, 4), MonthText(2024, 4)), {"js_rq"}), QStringList{"2024-04"});
        QCOMPARE(Rows(MonthlyAnalysisSql(MonthText(2024, 12), MonthText(2024, 1)), {"js_rq"}), QStringList{});
    }

private:
    std::unique_ptr<TestDatabase> db_;
};

KZM_TEST_GUILESS(TestBusinessAnalysis)

} // namespace test_business_analysis

#include "test_business_analysis.moc"
