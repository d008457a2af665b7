// The statements of the customer accounts pages over a small March of two
// customers (sales, a return, receipts) and over a history of customers gone
// quiet counted back from today.
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "sales/engine/wlzwkh_documents.h"
#include "sales/engine/wlzwkh_query.h"
#include "accountsfixture.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_wlzwkh_query {

using namespace sales;
using namespace sales_test;
using namespace accounts_test;

namespace {

CustomerAccountsFilter March(const QString& customer = {})
{
    return {QDate(2024, 3, 1), QDate(2024, 3, 31), customer};
}

QString Day(int daysBack)
{
    return QDate::currentDate().addDays(-daysBack).toString("yyyy-MM-dd");
}

} // namespace

class TestWlzwkhQuery : public QObject {
    Q_OBJECT
private slots:
    void views_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QStringList>("rows");
        // Returns net against sales; the April sale is outside the period.
        QTest::newRow("summary") << "summary" << "" << QStringList{"10010001|12|101", "10010002|2|6"};
        QTest::newRow("summary, short code") << "summary" << "hnsm" << QStringList{"10010001|12|101"};
        QTest::newRow("summary, number") << "summary" << "0331" << QStringList{"10010002|2|6"};
        QTest::newRow("summary, typed %") << "summary" << "%" << QStringList{};
        QTest::newRow("goods lines") << "goodsLines" << ""
                                     << QStringList{"XS240301010001|10", "XS240310010001|5", "XT240315010001|-3"};
        // Margin at the goods' purchase price 4: (45 - 5 × 4) × 100 / 45.
        QTest::newRow("flow") << "flow" << "华南" << QStringList{"XS240301010001|20|50|P", "XS240310010001|10|55.56|P"};
        QTest::newRow("flow, short code not searched") << "flow" << "HNSM" << QStringList{};
        QTest::newRow("returns summary") << "returnSummary" << "" << QStringList{"10010001|-3|-24"};
        QTest::newRow("returns summary, code") << "returnSummary" << "100002" << QStringList{"10010001|-3|-24"};
        QTest::newRow("returns summary, other") << "returnSummary" << "北方" << QStringList{};
        QTest::newRow("return lines, code") << "returnLines" << "100002" << QStringList{"XT240315010001|-3"};
        QTest::newRow("returns flow, short code") << "returnFlow" << "HNSM" << QStringList{"XT240315010001|坏了|HNSM"};
        // A customer without documents is a row of zeros. What is owed is the
        // ledger's: made due and received count the register entries too,
        // received counts what came at the sale and every receipt whole.
        QTest::newRow("balances") << "balances" << ""
                                  << QStringList{"100001|0|0|0|0|0|0|0", "100002|121|24|97|0|117|81|36",
                                                 "100003|6|0|6|0|6|6|0"};
        QTest::newRow("balances, short code") << "balances" << "BFMY" << QStringList{"100003|6|0|6|0|6|6|0"};
        // The money of the period as the ledger holds it: received at a sale,
        // refunded on a return, a receipt whole (spread or not) and a
        // register receipt; a sale with nothing received is no receipt, an
        // exchange is named so. It adds up to what the balances say was
        // received (81 + 6).
        QTest::newRow("receipts") << "receipts" << ""
                                  << QStringList{"KF240320010001|收款单收款|30", "KF240321010001|收款单收款|10",
                                                 "SK240325010001|收款登记|15", "XS240301010001|商品销售|50",
                                                 "XS240331010001|销售换货|6", "XT240315010001|顾客退货|-24"};
        QTest::newRow("receipts, name") << "receipts" << "北方" << QStringList{"XS240331010001|销售换货|6"};
        // A receipt of nothing is no event; the opening receivable is, and so
        // are the register entries.
        QTest::newRow("events") << "events" << ""
                                << QStringList{"KF240305010001|期初应收|0|100|0|0", "KF240320010001|收款自动分配|0|30|0|0",
                                               "KF240321010001|对单据收款|0|10|0|0", "SK240325010001|收款登记|0|15|0|0",
                                               "XS240301010001|商品销售|80|50|0|30", "XS240310010001|商品销售|45|0|4|41",
                                               "XS240331010001|商品销售|6|6|0|0", "XT240315010001|销售退货|-24|-24|0|0",
                                               "YS240326010001|应收款登记|20|0|0|0"};
    }
    void views()
    {
        QFETCH(QString, view);
        QFETCH(QString, customer);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedMarch();
        const CustomerAccountsFilter f = March(customer);
        QStringList actual;
        if (view == "summary")
            actual = ColumnRows(ConsumptionSummarySql(f), {"g_sn", "sl", "zje"});
        else if (view == "goodsLines")
            actual = ColumnRows(ConsumptionGoodsLinesSql(f, kScrew), {"gl_djh", "gl_sl"});
        else if (view == "flow")
            actual = ColumnRows(ConsumptionFlowSql(f), {"gl_djh", "lr", "lrl", "gl_djh2"});
        else if (view == "returnSummary")
            actual = ColumnRows(ReturnSummarySql(f), {"g_sn", "sl", "zje"});
        else if (view == "returnLines")
            actual = ColumnRows(ReturnGoodsLinesSql(f, kScrew), {"gl_djh", "gl_sl"});
        else if (view == "returnFlow")
            actual = ColumnRows(ReturnFlowSql(f), {"gl_djh", "th_note", "kh_jm"});
        else if (view == "balances")
            actual = ColumnRows(CustomerBalancesSql(f), {"kh_sn", "xsje", "thje", "hjje", "qcje", "ysje", "ssje", "qkje"});
        else if (view == "receipts")
            actual = ColumnRows(CustomerReceiptsSql(f), {"djh", "fktype", "sfje"});
        else if (view == "events")
            actual = ColumnRows(CustomerEventsSql(f), {"djh", "fktype", "yfje", "sfje", "yhje", "wfje"});
        QCOMPARE(actual, rows);
    }

    // What a customer owes over a period is its ledger's: the balance brought
    // forward, what was made due and received in the period, and what is
    // owed at its end, which they add up to; the money listed on the receipts
    // page adds up to what the balances say was received.
    void balancesAreTheLedgers_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows"); // kh_sn|qcje|ysje|ssje|qkje
        QTest::newRow("March") << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                               << QStringList{"100001|0|0|0|0", "100002|0|117|81|36", "100003|0|6|6|0"};
        QTest::newRow("brought forward") << QDate(2024, 3, 16) << QDate(2024, 4, 30)
                                         << QStringList{"100001|0|0|0|0", "100002|71|20|55|36", "100003|0|6|6|0"};
    }
    void balancesAreTheLedgers()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedMarch();
        const CustomerAccountsFilter f{from, to, {}};
        QCOMPARE(ColumnRows(CustomerBalancesSql(f), {"kh_sn", "qcje", "ysje", "ssje", "qkje"}), rows);
        Money received;
        for (const QString& r : rows) received += Money::fromString(r.section('|', 3, 3));
        Query q(QStringLiteral("Receipts"));
        const SqlText receipts = CustomerReceiptsSql(f);
        q.setSql(receipts.sql, receipts.params);
        q.open();
        Money listed;
        for (q.first(); !q.eof(); q.next()) listed += q.money("sfje");
        QCOMPARE(listed, received);
    }

    // A line sold at 8.00 less a tenth: the lines of the goods, the flow and
    // the document's lines show the price charged beside the price before
    // the discount; on the return, without a discount, the two are alike.
    void linesShowThePriceCharged()
    {
        TestDatabase db;
        SeedMarch();
        ExecSql("update kzm_goodslist set gl_sl=1, gl_zje=7.2 where gl_djh='XS240301010001'");
        const QStringList prices{"gl_djh", "gl_dj", "zhdj"};
        const QList<QPair<SqlText, QStringList>> lists{
            {ConsumptionGoodsLinesSql(March(), kScrew), {"XS240301010001|8|7.2", "XS240310010001|9|9", "XT240315010001|8|8"}},
            {ConsumptionFlowSql(March("XS240301")), {"XS240301010001|8|7.2"}},
            {ReturnGoodsLinesSql(March(), kScrew), {"XT240315010001|8|8"}},
            {ReturnFlowSql(March()), {"XT240315010001|8|8"}},
            {CustomerDocumentGoodsSql("XS240301010001"), {"XS240301010001|8|7.2"}},
            {CustomerDocumentGoodsSql("XT240315010001"), {"XT240315010001|8|8"}}};
        for (const auto& [sql, rows] : lists) QCOMPARE(ColumnRows(sql, prices), rows);
    }

    // A sale of amount 0 has the margin 0; the month chart is newest first
    // and counts sales only.
    void zeroAmountAndMonths()
    {
        TestDatabase db;
        SeedMarch();
        QCOMPARE(ColumnRows(ConsumptionFlowSql({QDate(2024, 4, 1), QDate(2024, 4, 1), {}}), {"gl_djh", "lrl"}),
                 QStringList{"XS240401010001|0"});
        QCOMPARE(ColumnRows(ConsumptionByMonthSql({QDate(2024, 2, 1), QDate(2024, 4, 30), {}}), {"kdrq", "xssl", "xsje", "xslr"}),
                 (QStringList{"2024-04|1|0|0", "2024-03|17|131|32"}));
        QCOMPARE(ColumnRows(ConsumptionByMonthSql({QDate(2024, 2, 1), QDate(2024, 4, 30), "BFMY"}), {"kdrq", "xssl"}),
                 QStringList{"2024-03|2"});
    }

    // Customers without a type or region form their own group, and choosing
    // that group lists them.
    void groups()
    {
        TestDatabase db;
        SeedMarch();
        const QStringList m{"khtype", "xssl", "xsje", "xslr"};
        QCOMPARE(ColumnRows(ConsumptionByGroupSql(March(), CustomerGroup::Type, {}), m),
                 (QStringList{"无类型|12|101|24", "A级客户|2|6|2"}));
        QCOMPARE(ColumnRows(ConsumptionByGroupSql(March(), CustomerGroup::Type, "A级"), m), QStringList{"A级客户|2|6|2"});
        QCOMPARE(ColumnRows(ConsumptionByGroupSql(March(), CustomerGroup::Region, {}), m),
                 (QStringList{"无地区|12|101|24", "省会地区|2|6|2"}));
        const QStringList c{"kh_sn", "kh_name", "xssl", "xsje"};
        QCOMPARE(ColumnRows(CustomersOfGroupSql(March(), CustomerGroup::Type, "无类型"), c), QStringList{"100002|华南商贸|12|101"});
        QCOMPARE(ColumnRows(CustomersOfGroupSql(March(), CustomerGroup::Region, "省会地区"), c), QStringList{"100003|北方贸易|2|6"});
    }

    void churnDays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("days"); // 0: refused
        for (const auto& [typed, days] : QList<QPair<QString, int>>{{"60", 60}, {" 7 ", 7}, {"1", 1}, {"9999", 9999},
                                                                     {"0", 0}, {"10000", 0}, {"-5", 0}, {"+5", 0},
                                                                     {"1.5", 0}, {"", 0}, {"abc", 0}})
            QTest::newRow(qPrintable("'" + typed + "'")) << typed << days;
    }
    void churnDays()
    {
        QFETCH(QString, typed);
        QFETCH(int, days);
        const Outcome<int> n = ChurnDays(typed);
        QCOMPARE(n ? *n : 0, days);
        if (!n) QCOMPARE(n.refusal(), QString("请输入1到9999之间的整数天数！"));
    }

    // 100005 last bought 61 days ago (a sale and a return before it),
    // 100006 100 days ago and yesterday, 100007 exactly 60 days ago.
    void churn_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("59") << 59 << QStringList{"100005|6|60", "100007|1|8"};
        QTest::newRow("60") << 60 << QStringList{"100005|6|60"};
        QTest::newRow("61") << 61 << QStringList{};
    }
    void churn()
    {
        QFETCH(int, days);
        QFETCH(QStringList, rows);
        TestDatabase db;
        SeedMasterData();
        AddCustomer("100005", "东方", "DF", "", "");
        AddCustomer("100006", "西方", "XF", "", "");
        AddCustomer("100007", "中央", "ZY", "", "");
        AddSale({"XS000000000001", "100005", Day(70), kScrew, 10, 10, 100, 0, 0, 10});
        AddReturn({"XT000000000001", "100005", Day(61), kScrew, 4, 10, 40, 0, 0, 4});
        AddSale({"XS000000000002", "100006", Day(100), kScrew, 1, 8, 8, 0, 0, 1});
        AddSale({"XS000000000003", "100006", Day(1), kScrew, 1, 8, 8, 0, 0, 1});
        AddSale({"XS000000000004", "100007", Day(60) + " 10:00:00", kScrew, 1, 8, 8, 0, 0, 1});
        const QDate cutoff = ChurnCutoff(days, QDate::currentDate());
        QCOMPARE(ColumnRows(ChurnedCustomersSql(cutoff), {"kh_sn", "xssl", "xsje"}), rows);
        QCOMPARE(ColumnRows(ChurnHistorySql("100005", cutoff), {"gl_djh"}),
                 days <= 60 ? (QStringList{"XT000000000001", "XS000000000001"}) : QStringList{"XS000000000001"});
    }
};

KZM_TEST(TestWlzwkhQuery)

} // namespace test_wlzwkh_query

#include "test_wlzwkh_query.moc"
