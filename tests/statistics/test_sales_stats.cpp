// Goods sales statistics over a posted history: lines, goods and classes net
// of customer returns with profit and margin, the supplier tab's purchases
// against its goods' sales, the customer tab and a customer's goods, each
// condition, the class as a prefix of the code, the keyword matched
// literally and the whole end day.
#include "statsfixture.h"
#include "statistics/engine/spxstj_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

// Runs the sales statements against a posted history and compares their rows as text, the columns
// joined by "|". FirstTab() and PartnerTab() give March filters without conditions; the data
// functions pass a changed copy together with the expected rows, and the tests run the matching
// statement on it. Each test posts its own history after creating its database, because some go on
// to alter suppliers or post more documents. The figures tie together across the tabs, so a change
// in the fixture moves many expected rows at once. Both filter types are declared as metatypes to
// serve as data columns.
Q_DECLARE_METATYPE(statistics::SalesStatsFilter)
Q_DECLARE_METATYPE(statistics::PartnerStatsFilter)

namespace test_sales_stats {

using namespace statistics;
using namespace stats_test;

namespace {

// Both base filters take their period from here, so the figures of the tabs cover the same days
// and can be checked against each other.
Period March() { return SalesStatsPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31)); }

SalesStatsFilter FirstTab()
{
    SalesStatsFilter f;
    f.period = March();
    return f;
}

// One filter type serves the supplier and the customer statements. Its partner is a supplier or a
// customer depending on which statement receives it, so kLi belongs with SupplierSalesSql and
// kSouth with CustomerSalesSql.
PartnerStatsFilter PartnerTab()
{
    PartnerStatsFilter f;
    f.period = March();
    return f;
}

// The margin lrl is profit × 100 / amount, rounded to two places: for the wrench 10 × 100 / 60 =
// 16.67.
const QStringList kGoodsColumns{"g_sn", "gname", "sl", "zje", "lr", "lrl", "ghsname"};
// xswcl is the quantity sold as a percentage of the quantity bought, 18 × 100 / 45 = 40 for 华东五金;
// lrl is again profit against sales amount.
const QStringList kSupplierColumns{"ghs_name", "jhsl", "jhje", "xssl", "xsje", "xslr", "xswcl", "lrl"};
const QStringList kCustomerColumns{"khname", "xssl", "xsje", "xslr", "lrl"};

} // namespace

class TestSalesStats : public QObject {
    Q_OBJECT
private slots:
    // No conditions. Screws: 10 sold at 5 (cost 2), 2 returned, 1 sold to a
    // customer deleted since; nuts 7 + 1 at 2 (cost 1); a wrench at 60 (cost 50).
    void firstTabWithoutConditions()
    {
        TestDatabase db;
        SalesHistory h;
        const QStringList lines = Rows(SalesLinesSql(FirstTab()), {"gl_kdrq", "ghs_name", "g_sn", "gl_sl", "gl_zje", "gl_lr", "lrl"});
        // Two lines on the 10th, the return on the 12th, two on the 15th and one on the 20th.
        QCOMPARE(lines.size(), 6);
        // Newest first. The customer deleted since still appears by name, and the sale still
        // counts in the summaries below.
        QCOMPARE(lines.first(), "2024-03-20|西部客户|" + kScrew + "|1|5|3|60");
        // A return is negative in quantity, amount and profit, yet its margin is positive: −6 /
        // −10 = 60 percent.
        QVERIFY(lines.contains("2024-03-12|华南商贸|" + kScrew + "|-2|-10|-6|60"));
        // The first ten characters are the date. Two lines share the 10th, and this check leaves
        // open which of them comes last.
        QCOMPARE(lines.last().left(10), QString("2024-03-10"));
        // Screws: 10 − 2 + 1 = 9 pieces, 9 × 5 = 45, profit 9 × 3 = 27. The list does not go by
        // amount, since the wrench with 60 stands last.
        QCOMPARE(Rows(SalesGoodsSummarySql(FirstTab()), kGoodsColumns),
                 (QStringList{kScrew + "|螺丝|9|45|27|60|华东五金", kNut + "|螺母|8|16|8|50|华东五金",
                              kWrench + "|扳手|1|60|10|16.67|华东五金"}));
        QCOMPARE(Rows(SalesClassSummarySql(FirstTab()), {"gcname", "sl", "zje", "lr", "lrl"}),
                 (QStringList{"紧固件|9|45|27|60", "螺母类|8|16|8|50", "工具|1|60|10|16.67"}));
    }

    void firstTabConditions_data()
    {
        QTest::addColumn<SalesStatsFilter>("filter");
        QTest::addColumn<QStringList>("goods");
        // Starts from a fresh base filter and hands back the changed copy, so no row inherits the
        // condition of another. The parameter is auto because each lambda passed in has its own
        // type.
        const auto with = [](auto change) {
            SalesStatsFilter f = FirstTab();
            change(f);
            return f;
        };
        QTest::newRow("returns only") << with([](SalesStatsFilter& f) { f.conditions.documentKind = "退货单"; })
                                      << QStringList{kScrew + "|螺丝|-2|-10|-6|60|华东五金"};
        // 10 + 1 = 11 screws for 55. Together with the return row above, −2 for −10, this gives
        // the net 9 for 45.
        QTest::newRow("sales only") << with([](SalesStatsFilter& f) { f.conditions.documentKind = "销售单"; })
                                    << QStringList{kScrew + "|螺丝|11|55|33|60|华东五金", kNut + "|螺母|8|16|8|50|华东五金",
                                                   kWrench + "|扳手|1|60|10|16.67|华东五金"};
        QTest::newRow("picked customer") << with([](SalesStatsFilter& f) { f.customer.code = kEastStore; })
                                         << QStringList{kNut + "|螺母|1|2|1|50|华东五金", kWrench + "|扳手|1|60|10|16.67|华东五金"};
        // Small letters on purpose: the match ignores case and must give the same rows as the pick
        // above.
        QTest::newRow("typed customer short code") << with([](SalesStatsFilter& f) { f.customer.keyword = "dfbh"; })
                                                   << QStringList{kNut + "|螺母|1|2|1|50|华东五金",
                                                                  kWrench + "|扳手|1|60|10|16.67|华东五金"};
        QTest::newRow("typed percent is literal") << with([](SalesStatsFilter& f) { f.customer.keyword = "%"; })
                                                  << QStringList{};
        // 李四 handled none of these sales. A handler condition that got lost would show up as three
        // goods.
        QTest::newRow("handler") << with([](SalesStatsFilter& f) { f.conditions.handlerName = "李四"; }) << QStringList{};
        QTest::newRow("warehouse of the box") << with([](SalesStatsFilter& f) { f.warehouseName = "主仓库"; })
                                              << QStringList{kScrew + "|螺丝|9|45|27|60|华东五金", kNut + "|螺母|8|16|8|50|华东五金",
                                                             kWrench + "|扳手|1|60|10|16.67|华东五金"};
        // The box and the held condition both apply: two warehouses, no rows.
        QTest::newRow("box and condition differ") << with([](SalesStatsFilter& f) {
            // The box alone returns three goods, as the row above shows, so the empty list proves
            // that the held condition is not dropped in its favour.
            f.warehouseName = "主仓库";
            f.conditions.warehouseName = "配料仓库";
        }) << QStringList{};
        QTest::newRow("class takes its subclasses") << with([](SalesStatsFilter& f) { f.classCode = "1010"; })
                                                    << QStringList{kScrew + "|螺丝|9|45|27|60|华东五金", kNut + "|螺母|8|16|8|50|华东五金"};
        // "1011" stands inside "1010110": a prefix, not a contained text.
        QTest::newRow("class code as a prefix") << with([](SalesStatsFilter& f) { f.classCode = "1011"; })
                                                << QStringList{kWrench + "|扳手|1|60|10|16.67|华东五金"};
        // The small m finds the specification M6, again without regard to case.
        QTest::newRow("keyword: specification") << with([](SalesStatsFilter& f) { f.keyword = "m6"; })
                                                << QStringList{kScrew + "|螺丝|9|45|27|60|华东五金"};
        // None of the goods match a real underscore; as a wildcard it would return the full list.
        QTest::newRow("keyword: underscore is literal") << with([](SalesStatsFilter& f) { f.keyword = "_"; }) << QStringList{};
        QTest::newRow("keyword: apostrophe") << with([](SalesStatsFilter& f) { f.keyword = "螺'"; }) << QStringList{};
        QTest::newRow("start after end") << with([](SalesStatsFilter& f) {
            f.period = SalesStatsPeriod(QDate(2024, 3, 31), QDate(2024, 3, 1));
        }) << QStringList{};
    }
    void firstTabConditions()
    {
        QFETCH(SalesStatsFilter, filter);
        QFETCH(QStringList, goods);
        TestDatabase db;
        SalesHistory h;
        QCOMPARE(Rows(SalesGoodsSummarySql(filter), kGoodsColumns), goods);
    }

    // A counter sale stamped with the time of day on the last day is inside
    // the period; a document of the next day is not.
    void wholeEndDay()
    {
        TestDatabase db;
        SalesHistory h;
        // The posted line is one nut at 2: it raises the nuts from 8 to 9 pieces and from 16 to
        // 18.
        const QString counter = PostSaleOf("2024-03-31", kEastStore, {{kNut, "2", "1"}});
        // The time makes this value later than the bare end day, so an upper bound of plain
        // "2024-03-31" would lose the sale.
        ExecSql("update kzm_goodslist set gl_kdrq='2024-03-31 18:20:00' where gl_djh=?", {counter});
        // If the bound reached too far, this sale would make the result 10|20.
        PostSaleOf("2024-04-01", kEastStore, {{kNut, "2", "1"}});
        SalesStatsFilter f = FirstTab();
        f.keyword = kNut;
        QCOMPARE(Rows(SalesGoodsSummarySql(f), {"sl", "zje"}), QStringList{"9|18"});
        // The time of day survives into the list, and the stamped sale sorts as the newest.
        QCOMPARE(Rows(SalesLinesSql(f), {"gl_kdrq"}).first(), QString("2024-03-31 18:20:00"));
        PartnerStatsFilter p = PartnerTab();
        p.partner.code = kEastStore;
        // The customer tab must use the same bound: 2 + 1 = 3 pieces, 62 + 2 = 64, profit 11 + 1 =
        // 12, and 12 / 64 is 18.75 percent.
        QCOMPARE(Rows(CustomerSalesSql(p), kCustomerColumns), QStringList{"东方百货|3|64|12|18.75"});
    }

    // Every supplier, with zeros when nothing moved; purchases by the
    // documents' supplier against the sales of the goods recorded under it.
    void supplierTab_data()
    {
        QTest::addColumn<PartnerStatsFilter>("filter");
        QTest::addColumn<QStringList>("suppliers");
        const auto with = [](auto change) {
            PartnerStatsFilter f = PartnerTab();
            change(f);
            return f;
        };
        // Bought: 20 screws, 10 nuts, 10 wrenches and 5 washers, 45 pieces for 555. Sold: 9 + 8 +
        // 1 = 18 pieces for 45 + 16 + 60 = 121, with profit 27 + 8 + 10 = 45.
        const QString east = "华东五金|45|555|18|121|45|40|37.19";
        const QString li = "李氏_工具|0|0|0|0|0|0|0";
        const QString gone = "北方机电|0|0|0|0|0|0|0";
        QTest::newRow("all") << PartnerTab() << QStringList{east, li, gone};
        QTest::newRow("picked") << with([](PartnerStatsFilter& f) { f.partner.code = kLi; }) << QStringList{li};
        QTest::newRow("typed short code") << with([](PartnerStatsFilter& f) { f.partner.keyword = "hdwj"; }) << QStringList{east};
        // Only 李氏_工具 has an underscore in its name; a wildcard would return the three suppliers.
        QTest::newRow("typed underscore") << with([](PartnerStatsFilter& f) { f.partner.keyword = "_"; }) << QStringList{li};
        // The class narrows the figures and not the suppliers, so the other two stay with zeros.
        // One of 10 wrenches sold gives 10 percent.
        QTest::newRow("class of the wrench") << with([](PartnerStatsFilter& f) { f.classCode = "1011"; })
                                             << QStringList{"华东五金|10|500|1|60|10|10|16.67", li, gone};
        // One nut sold and nothing bought: the sold-to-bought percentage is 0 where the divisor
        // would be zero, while the margin is still worked out.
        QTest::newRow("April") << with([](PartnerStatsFilter& f) { f.period = SalesStatsPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30)); })
                               << QStringList{"华东五金|0|0|1|2|1|0|50", li, gone};
    }
    void supplierTab()
    {
        QFETCH(PartnerStatsFilter, filter);
        QFETCH(QStringList, suppliers);
        TestDatabase db;
        SalesHistory h;
        ExecSql("update kzm_ghsxx set z_name='华东', gt_name='厂家' where ghs_sn=?", {kEast});
        QStringList got = Rows(SupplierSalesSql(filter), kSupplierColumns);
        // Suppliers the books come with stand beside the fixture's, all zeros.
        got.removeIf([](const QString& r) { return !r.startsWith("华东") && !r.startsWith("李氏") && !r.startsWith("北方"); });
        // removeIf keeps the order of what remains, so the sequence of the three suppliers is
        // checked too.
        QCOMPARE(got, suppliers);
    }

    void supplierConditionsAndLines()
    {
        TestDatabase db;
        SalesHistory h;
        // Gives the supplier the region and type that the conditions below look for; the name
        // stays as it was.
        ExecSql("update kzm_ghsxx set z_name='华东', gt_name='厂家' where ghs_sn=?", {kEast});
        PartnerStatsFilter f = PartnerTab();
        f.region = "华东";
        QCOMPARE(Rows(SupplierSalesSql(f), {"ghs_name"}), QStringList{"华东五金"});
        // The region still matches, the type stored above does not: both conditions must hold for
        // a supplier to be listed.
        f.partnerType = "代理";
        QCOMPARE(Rows(SupplierSalesSql(f), {"ghs_name"}), QStringList{});
        // The sales of the supplier's goods to whichever customer, returns included. The
        // quantities add up to 18, the sold figure of the supplier tab, with the deleted
        // customer's screw among them.
        QCOMPARE(Rows(SupplierSalesLinesSql(PartnerTab(), kEast), {"gl_kdrq", "g_sn", "gl_sl"}),
                 (QStringList{"2024-03-20|" + kScrew + "|1", "2024-03-15|" + kWrench + "|1", "2024-03-15|" + kNut + "|1",
                              "2024-03-12|" + kScrew + "|-2", "2024-03-10|" + kNut + "|7", "2024-03-10|" + kScrew + "|10"}));
        QCOMPARE(Rows(SupplierSalesLinesSql(PartnerTab(), kLi), {"g_sn"}), QStringList{});
    }

    // The customer tab leaves out customers deleted since; conditions on the
    // customer's region and type; a customer's goods.
    void customerTab_data()
    {
        QTest::addColumn<PartnerStatsFilter>("filter");
        QTest::addColumn<QStringList>("customers");
        const auto with = [](auto change) {
            PartnerStatsFilter f = PartnerTab();
            change(f);
            return f;
        };
        // Screws 10 − 2 = 8 for 40 and 7 nuts for 14 make 15 pieces for 54; profit 24 + 7 = 31,
        // which is 57.41 percent. With the other customer's 2 pieces that is 17, one below the 18
        // of the supplier tab: the deleted customer's screw.
        const QString south = "华南商贸|15|54|31|57.41";
        const QString store = "东方百货|2|62|11|17.74";
        QTest::newRow("all") << PartnerTab() << QStringList{south, store};
        QTest::newRow("region") << with([](PartnerStatsFilter& f) { f.region = "省会地区"; }) << QStringList{south};
        QTest::newRow("type") << with([](PartnerStatsFilter& f) { f.partnerType = "零售"; }) << QStringList{store};
        QTest::newRow("picked") << with([](PartnerStatsFilter& f) { f.partner.code = kSouth; }) << QStringList{south};
        // A part from inside the name is enough for typed text.
        QTest::newRow("typed name") << with([](PartnerStatsFilter& f) { f.partner.keyword = "百货"; }) << QStringList{store};
        QTest::newRow("typed percent") << with([](PartnerStatsFilter& f) { f.partner.keyword = "%"; }) << QStringList{};
        // The customers keep only their nuts: 7 of 15 pieces for one, 1 of 2 for the other.
        QTest::newRow("class") << with([](PartnerStatsFilter& f) { f.classCode = "1010110"; })
                               << QStringList{"华南商贸|7|14|7|50", "东方百货|1|2|1|50"};
    }
    void customerTab()
    {
        QFETCH(PartnerStatsFilter, filter);
        QFETCH(QStringList, customers);
        TestDatabase db;
        SalesHistory h;
        QCOMPARE(Rows(CustomerSalesSql(filter), kCustomerColumns), customers);
    }

    // Goods whose recorded supplier is gone: out of the customer's goods
    // summary and of the supplier tab, still among the customer's lines.
    void goodsOfAGoneSupplier()
    {
        TestDatabase db;
        SalesHistory h;
        // The later receipt makes kGone the recorded supplier of the nuts. It is dated April, so
        // it adds nothing to the March purchases.
        PostReceipt("2024-04-05", kGone, {{kNut, "1", "1"}});
        // Deleting after the receipt leaves the nuts pointing at a supplier code without a row,
        // the state the checks below need.
        ExecSql("delete from kzm_ghsxx where ghs_sn=?", {kGone});
        // The 7 nuts this customer bought in March are missing here, while the lines checked next
        // still show them.
        QCOMPARE(Rows(CustomerGoodsSql(PartnerTab(), kSouth), {"g_sn", "gname", "ghsname", "xssl", "xsje", "xslr", "lrl"}),
                 QStringList{kScrew + "|螺丝|华东五金|8|40|24|60"});
        QCOMPARE(Rows(CustomerSalesLinesSql(PartnerTab(), kSouth), {"g_sn", "gl_sl"}),
                 (QStringList{kScrew + "|-2", kNut + "|7", kScrew + "|10"}));
        // Without the nuts 华东五金 falls from 45 to 35 bought and from 18 to 10 sold. The list also
        // holds suppliers from outside the fixture, hence a search for one row instead of a full
        // comparison.
        QStringList suppliers = Rows(SupplierSalesSql(PartnerTab()), {"ghs_name", "jhsl", "xssl"});
        // The nuts bought from 华东五金 are recorded under the gone supplier now.
        QVERIFY(suppliers.contains("华东五金|35|10"));
        // The goods summary of the first tab names no supplier for them.
        SalesStatsFilter f = FirstTab();
        f.keyword = kNut;
        // The row stays with an empty supplier field after the "|", whereas the customer's goods
        // summary drops such goods altogether.
        QCOMPARE(Rows(SalesGoodsSummarySql(f), {"g_sn", "ghsname"}), QStringList{kNut + "|"});
    }
};

KZM_TEST_GUILESS(TestSalesStats)

} // namespace test_sales_stats

#include "test_sales_stats.moc"
