// Goods purchase statistics over a posted history: the detail, the goods
// summary net of returns and the class summary, with each condition, the
// class as a prefix of the code and the keyword matched literally.
#include "statsfixture.h"
#include "statistics/engine/spcgtj_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

// Runs the purchase statements against a posted history and compares their rows as text, the
// columns joined by "|" in the order the test names them. March() supplies the base filter, a data
// function lists one change per row with the expected result, and the test of the same name
// applies the change and runs the statements. Each test creates its TestDatabase before its
// PurchaseHistory, so no rows carry over between data rows. The conditions type is declared as a
// metatype because it travels through a QTest data column.
Q_DECLARE_METATYPE(statistics::PurchaseStatsConditions)

namespace test_purchase_stats {

using namespace statistics;
using namespace stats_test;

namespace {

// The base filter sets the period alone. The fields left at their defaults restrict nothing, so a
// test that changes one field sees the effect of that field only.
PurchaseStatsFilter March()
{
    PurchaseStatsFilter f;
    f.period = PurchaseStatsPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    return f;
}

// The order here fixes the order of the fields in the expected strings: "螺丝|6|18" is the name,
// then sl, then zje.
const QStringList kGoodsColumns{"g_sn", "gname", "sl", "zje", "ghsname"};

} // namespace

// Q_OBJECT stands in a .cpp file, so the .moc include at the end is needed for the class to link.
class TestPurchaseStats : public QObject {
    Q_OBJECT
private slots:
    // No conditions: the journal of existing suppliers (no opening stock, not
    // the deleted supplier's receipt), newest first; per goods net of the
    // return; per class every row, each class on its own.
    void tabsWithoutConditions()
    {
        TestDatabase db;
        PurchaseHistory h;
        // The comparison takes the list in order, so the sequence of the two lines of one receipt
        // counts as well. The return appears with negative quantity and amount, which lets the
        // summaries net it by adding up.
        QCOMPARE(Rows(PurchaseJournalSql(March()), {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "gl_sl", "gl_zje", "u_name"}),
                 (QStringList{h.return1 + "|2024-03-25|华东五金|" + kScrew + "|-4|-12|张三",
                              h.receipt2 + "|2024-03-20|李氏_工具|" + kWrench + "|2|100|李四",
                              h.receipt1 + "|2024-03-05|华东五金|" + kNut + "|4|4|张三",
                              h.receipt1 + "|2024-03-05|华东五金|" + kScrew + "|10|30|张三"}));
        // Screws: 10 − 4 = 6 pieces and 30 − 12 = 18. Neither the opening stock nor the deleted
        // supplier's piece is in these figures, unlike in the class summary below.
        QCOMPARE(Rows(PurchaseGoodsSummarySql(March()), kGoodsColumns),
                 (QStringList{kScrew + "|螺丝|6|18|华东五金", kNut + "|螺母|4|4|华东五金", kWrench + "|扳手|2|100|李氏_工具"}));
        // Screws: opening 5 (10) + 10 (30) − 4 (−12) + 1 of the deleted supplier (3).
        QCOMPARE(Rows(PurchaseClassSummarySql(March()), {"gcname", "sl", "zje"}),
                 (QStringList{"紧固件|12|31", "螺母类|4|4", "工具|2|100"}));
    }

    void conditions_data()
    {
        QTest::addColumn<PurchaseStatsConditions>("conditions");
        QTest::addColumn<QStringList>("goods");
        using C = PurchaseStatsConditions;
        // Designated initializers must follow the order in which the struct declares its members;
        // the members not named keep their defaults.
        QTest::newRow("picked supplier") << C{.supplierCode = kLi} << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
        QTest::newRow("typed short code") << C{.supplierKeyword = "HDWJ"}
                                          << QStringList{kScrew + "|螺丝|6|18|华东五金", kNut + "|螺母|4|4|华东五金"};
        QTest::newRow("typed code") << C{.supplierKeyword = kLi} << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
        // 李氏_工具 has a real underscore in its name. As a wildcard, "_" would match the other
        // supplier too and bring in screws and nuts.
        QTest::newRow("underscore is literal") << C{.supplierKeyword = "_"} << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
        // No supplier name holds a percent sign, so the list is empty; as a wildcard it would
        // return the goods of both suppliers.
        QTest::newRow("percent is literal") << C{.supplierKeyword = "%"} << QStringList{};
        // The quote belongs to the searched text: 华东 alone would fit 华东五金, with the quote nothing
        // does.
        QTest::newRow("apostrophe") << C{.supplierKeyword = "华东'"} << QStringList{};
        // The two name different suppliers. Applied together they would leave no rows, and the
        // text alone would give screws and nuts.
        QTest::newRow("a pick wins over the text") << C{.supplierCode = kLi, .supplierKeyword = "HDWJ"}
                                                   << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
        QTest::newRow("handler") << C{.handlerName = "李四"} << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
        // This row and the next split the net figure: −4 returned and 10 received make the 6 of
        // the unfiltered summary.
        QTest::newRow("returns only") << C{.documentKind = "退货单"} << QStringList{kScrew + "|螺丝|-4|-12|华东五金"};
        QTest::newRow("receipts only") << C{.documentKind = "进货单"}
                                       << QStringList{kScrew + "|螺丝|10|30|华东五金", kNut + "|螺母|4|4|华东五金",
                                                      kWrench + "|扳手|2|100|李氏_工具"};
        QTest::newRow("warehouse") << C{.warehouseCode = kOther} << QStringList{kWrench + "|扳手|2|100|李氏_工具"};
    }
    void conditions()
    {
        QFETCH(PurchaseStatsConditions, conditions);
        QFETCH(QStringList, goods);
        TestDatabase db;
        PurchaseHistory h;
        PurchaseStatsFilter f = March();
        f.conditions = conditions;
        // A fresh history per row keeps the class figures below constant, also where the goods
        // list is empty.
        QCOMPARE(Rows(PurchaseGoodsSummarySql(f), kGoodsColumns), goods);
        // The class summary takes none of them.
        QCOMPARE(Rows(PurchaseClassSummarySql(f), {"gcname", "sl"}), (QStringList{"紧固件|12", "螺母类|4", "工具|2"}));
    }

    void classAndKeyword_data()
    {
        QTest::addColumn<QString>("classCode");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QStringList>("classes");
        // The class narrows both summaries, while the keyword acts on the goods only. That is why
        // the keyword rows further down still expect the three classes.
        QTest::newRow("a class takes its subclasses") << "1010" << "" << QStringList{kScrew, kNut}
                                                      << QStringList{"紧固件", "螺母类"};
        // "1011" stands inside "1010110": a prefix, not a contained text.
        QTest::newRow("class code as a prefix") << "1011" << "" << QStringList{kWrench} << QStringList{"工具"};
        QTest::newRow("subclass alone") << "1010110" << "" << QStringList{kNut} << QStringList{"螺母类"};
        QTest::newRow("keyword: short code") << "" << "LS" << QStringList{kScrew} << QStringList{"紧固件", "螺母类", "工具"};
        QTest::newRow("keyword: specification") << "" << "M6" << QStringList{kScrew} << QStringList{"紧固件", "螺母类", "工具"};
        QTest::newRow("keyword: name") << "" << "扳" << QStringList{kWrench} << QStringList{"紧固件", "螺母类", "工具"};
        QTest::newRow("keyword: percent matches nothing") << "" << "%" << QStringList{} << QStringList{"紧固件", "螺母类", "工具"};
        QTest::newRow("keyword: apostrophe") << "" << "'" << QStringList{} << QStringList{"紧固件", "螺母类", "工具"};
        // With "_" as a wildcard, "10_0" would match codes starting with 1010 and return the
        // screws and nuts.
        QTest::newRow("underscore in a class code") << "10_0" << "" << QStringList{} << QStringList{};
    }
    void classAndKeyword()
    {
        QFETCH(QString, classCode);
        QFETCH(QString, keyword);
        QFETCH(QStringList, goods);
        QFETCH(QStringList, classes);
        TestDatabase db;
        PurchaseHistory h;
        PurchaseStatsFilter f = March();
        f.classCode = classCode;
        f.keyword = keyword;
        QCOMPARE(Rows(PurchaseGoodsSummarySql(f), {"g_sn"}), goods);
        QCOMPARE(Rows(PurchaseClassSummarySql(f), {"gcname"}), classes);
    }

    // Both ends of the period count, with the bare end day; a start after the
    // end gives empty lists.
    void periods_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("classSums");
        // This is the one screw for 3 from the deleted supplier; the class summary counts it
        // although the journal leaves it out.
        QTest::newRow("last day only") << QDate(2024, 3, 31) << QDate(2024, 3, 31) << "紧固件|1|3";
        // The April nut shows the other side of the boundary: March counts 4 nuts, not 5.
        QTest::newRow("first of April") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << "螺母类|1|1";
        QTest::newRow("start after end") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << "";
    }
    void periods()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, classSums);
        TestDatabase db;
        PurchaseHistory h;
        PurchaseStatsFilter f;
        f.period = PurchaseStatsPeriod(from, to);
        // Joining turns an empty result into an empty string, and a surplus row would add a comma
        // and fail the comparison.
        QCOMPARE(Rows(PurchaseClassSummarySql(f), {"gcname", "sl", "zje"}).join(','), classSums);
    }
};

KZM_TEST_GUILESS(TestPurchaseStats)

} // namespace test_purchase_stats

#include "test_purchase_stats.moc"
