// Salesperson statistics over a posted history: the documents each member of
// staff handled with their lines, the journal lines and goods summaries, each
// condition, the payments and receipts by the sign of their amount, documents
// of deleted partners kept with empty names, and the performance with the
// commission and its breakdown per customer.
#include "core/ledger.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "salespersonfixture.h"
#include "statistics/engine/spcgtj_query.h"
#include "statistics/engine/spxstj_query.h"
#include "statistics/engine/ywycgtj_query.h"
#include "statistics/engine/ywyxstj_query.h"
#include "testmain.h"

#include <QtTest>

#include "statistics/engine/namespace.h"

Q_DECLARE_METATYPE(statistics::StaffPurchaseFilter)
Q_DECLARE_METATYPE(statistics::StaffSalesFilter)

namespace test_salesperson_stats {

using namespace statistics;
using namespace stats_test;

namespace {

Period MarchBare()
{
    return Period::of(QDate(2024, 3, 1), QDate(2024, 3, 31), PeriodEndRule::BareDay);
}

Period March()
{
    return Period::of(QDate(2024, 3, 1), QDate(2024, 3, 31), PeriodEndRule::WholeDay);
}

// The numbers of the history, by name ("sale1" …), in the order listed.
QStringList Numbers(const SalespersonHistory& h, const QStringList& names)
{
    const QHash<QString, QString> all{{"receipt1", h.receipt1}, {"receipt2", h.receipt2}, {"return1", h.return1},
                                      {"payment", h.payment},   {"sale1", h.sale1},       {"return2", h.return2},
                                      {"receipt", h.receipt},   {"sale2", h.sale2},       {"collection", h.collection},
                                      {"sale3", h.sale3},       {"advance", h.advance},   {"april", h.april}};
    QStringList out;
    for (const QString& n : names) out << all.value(n);
    return out;
}

} // namespace

class TestSalespersonStats : public QObject {
    Q_OBJECT
private slots:
    // Receipts, returns and the payment's part beyond what it settled, newest
    // first; the deleted supplier's documents keep their rows with an empty
    // name; the journal leaves opening stock out; the summary is net.
    void purchaseTabs()
    {
        TestDatabase db;
        SalespersonHistory h;
        StaffPurchaseFilter f{.period = MarchBare()};
        QCOMPARE(Rows(StaffPurchaseDocumentsSql(f), {"djh", "rq", "yfje", "sfje", "zflx", "u_name", "ghs_name", "ck_name"}),
                 (QStringList{h.payment + "|2024-03-04|0|50|现金|李四||",
                              h.return1 + "|2024-03-03|-8|0|采购退货|张三|华东五金|主仓库",
                              h.receipt2 + "|2024-03-02|100|100|采购进货|李四||配料仓库",
                              h.receipt1 + "|2024-03-01|2220|0|采购进货|张三|华东五金|主仓库"}));
        QCOMPARE(Rows(StaffPurchaseJournalSql(f), {"gl_djh", "g_sn", "gl_sl", "gl_zje", "ghs_name", "u_name"}),
                 (QStringList{h.receipt1 + "|" + kScrew + "|1100|2200|华东五金|张三", h.receipt1 + "|" + kNut + "|20|20|华东五金|张三",
                              h.receipt2 + "|" + kWrench + "|2|100|李氏_工具|李四",
                              h.return1 + "|" + kScrew + "|-4|-8|华东五金|张三"}));
        QCOMPARE(Rows(StaffPurchaseGoodsSql(f), {"g_sn", "gname", "sl", "zje", "ghsname"}),
                 (QStringList{kScrew + "|螺丝|1096|2192|华东五金", kNut + "|螺母|20|20|华东五金",
                              kWrench + "|扳手|2|100|李氏_工具"}));
        // The lines of a receipt and of a return; a payment has none.
        QCOMPARE(Rows(StaffPurchaseDocumentLinesSql(h.receipt1), {"g_sn", "sl", "dj", "zje", "g_name"}),
                 (QStringList{kScrew + "|1100|2|2200|螺丝", kNut + "|20|1|20|螺母"}));
        QCOMPARE(Rows(StaffPurchaseDocumentLinesSql(h.return1), {"g_sn", "sl", "dj", "zje"}), QStringList{kScrew + "|4|2|8"});
        QVERIFY(StaffPurchaseDocumentLinesSql(h.payment).sql.isEmpty());
    }

    void purchaseConditions_data()
    {
        QTest::addColumn<StaffPurchaseFilter>("filter");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<int>("journalRows");
        using C = StaffPurchaseConditions;
        const Period p = MarchBare();
        QTest::newRow("the bar's member") << StaffPurchaseFilter{.period = p, .staffName = "张三"}
                                          << QStringList{"return1", "receipt1"} << 3;
        QTest::newRow("the dialog's member") << StaffPurchaseFilter{.period = p, .conditions = C{.handlerName = "李四"}}
                                             << QStringList{"payment", "receipt2"} << 1;
        QTest::newRow("both members disagree")
            << StaffPurchaseFilter{.period = p, .staffName = "张三", .conditions = C{.handlerName = "李四"}} << QStringList{} << 0;
        QTest::newRow("supplier picked") << StaffPurchaseFilter{.period = p, .supplierCode = kEast}
                                         << QStringList{"return1", "receipt1"} << 3;
        QTest::newRow("warehouse") << StaffPurchaseFilter{.period = p, .conditions = C{.warehouseCode = kOther}}
                                   << QStringList{"receipt2"} << 1;
        QTest::newRow("receipts") << StaffPurchaseFilter{.period = p, .conditions = C{.documentKind = "进货单"}}
                                  << QStringList{"receipt2", "receipt1"} << 3;
        QTest::newRow("returns") << StaffPurchaseFilter{.period = p, .conditions = C{.documentKind = "退货单"}}
                                 << QStringList{"return1"} << 1;
        // Payments have no lines: the journal keeps every line.
        QTest::newRow("payments") << StaffPurchaseFilter{.period = p, .conditions = C{.documentKind = "付款单"}}
                                  << QStringList{"payment"} << 4;
        QTest::newRow("a day with its own end")
            << StaffPurchaseFilter{.period = Period::of(QDate(2024, 3, 2), QDate(2024, 3, 3), PeriodEndRule::BareDay)}
            << QStringList{"return1", "receipt2"} << 2;
        QTest::newRow("start after end")
            << StaffPurchaseFilter{.period = Period::of(QDate(2024, 3, 31), QDate(2024, 3, 1), PeriodEndRule::BareDay)}
            << QStringList{} << 0;
    }

    void purchaseConditions()
    {
        QFETCH(StaffPurchaseFilter, filter);
        QFETCH(QStringList, documents);
        QFETCH(int, journalRows);
        TestDatabase db;
        SalespersonHistory h;
        QCOMPARE(Rows(StaffPurchaseDocumentsSql(filter), {"djh"}), Numbers(h, documents));
        QCOMPARE(Rows(StaffPurchaseJournalSql(filter), {"gl_djh"}).size(), journalRows);
    }

    // A payment row owed (negative) shows as due; one of 0 is not listed.
    void purchasePaymentSigns()
    {
        TestDatabase db;
        SeedStatsMasterData();
        SetSupplierOpeningPayable(kEast, Money(-500), QString());
        SetSupplierOpeningPayable(kLi, Money(), QString());
        const QDate today = QDate::currentDate();
        const StaffPurchaseFilter f{.period = Period::of(today, today, PeriodEndRule::BareDay)};
        QCOMPARE(Rows(StaffPurchaseDocumentsSql(f), {"yfje", "sfje", "zflx", "ghs_name"}), QStringList{"500|0|期初应付|华东五金"});
    }

    // Sales with the discount written off added back, returns negative,
    // receipts by the part they did not settle; the margin from the
    // journal's profit; a receipt of a deleted customer kept without a name.
    void salesTabs()
    {
        TestDatabase db;
        SalespersonHistory h;
        const StaffSalesFilter f{.period = March()};
        QCOMPARE(Rows(StaffSalesDocumentsSql(f), {"djh", "khname", "yfje", "sfje", "lr", "lrl", "fktype", "uname", "ckname"}),
                 (QStringList{h.advance + "||0|80|0|0|现金|李四|", h.sale3 + "|西部客户|50|50|40|80|销售付款|李四|主仓库",
                              h.collection + "|东方百货|0|0|0|0|现金|李四|", h.receipt + "|华南商贸|0|0|0|0|现金|张三|",
                              h.sale2 + "|东方百货|1000|950|990|99|销售付款|李四|主仓库",
                              h.return2 + "|华南商贸|-1000|-400|-800|80|退货支出|张三|主仓库",
                              h.sale1 + "|华南商贸|10000|8000|8000|80|销售付款|张三|主仓库"}));
        QCOMPARE(Rows(StaffSalesDocumentLinesSql(h.sale1), {"g_sn", "sl", "dj", "zje", "g_name"}),
                 QStringList{kScrew + "|1000|10|10000|螺丝"});
        QCOMPARE(Rows(StaffSalesDocumentLinesSql(h.return2), {"g_sn", "sl", "dj", "zje"}), QStringList{kScrew + "|100|10|1000"});
        QVERIFY(StaffSalesDocumentLinesSql(h.receipt).sql.isEmpty());

        // The goods of the period, of everybody and of one member; the history of every period.
        QCOMPARE(Rows(StaffSalesGoodsSql(f), {"g_sn", "g_name", "sl", "zje", "lr", "g_kc"}),
                 (QStringList{kScrew + "|螺丝|905|9050|7240|181", kNut + "|螺母|10|1000|990|10"}));
        QCOMPARE(Rows(StaffSalesGoodsSql({.period = March(), .staffName = "李四"}), {"g_sn", "sl", "zje", "lr"}),
                 (QStringList{kScrew + "|5|50|40", kNut + "|10|1000|990"}));
        QCOMPARE(Rows(StaffSalesGoodsHistorySql(kScrew), {"gl_djh", "gl_sl", "gl_zje", "ghs_name"}),
                 (QStringList{h.sale1 + "|1000|10000|华南商贸", h.sale3 + "|5|50|西部客户", h.april + "|10|100|华南商贸",
                              h.return2 + "|-100|-1000|华南商贸"}));
        QCOMPARE(Rows(StaffSalesLinesSql(f), {"gl_djh", "g_sn", "gl_sl", "gl_lr", "lrl"}),
                 (QStringList{h.sale3 + "|" + kScrew + "|5|40|80", h.sale2 + "|" + kNut + "|10|990|99",
                              h.return2 + "|" + kScrew + "|-100|-800|80", h.sale1 + "|" + kScrew + "|1000|8000|80"}));
    }

    void salesConditions_data()
    {
        QTest::addColumn<StaffSalesFilter>("filter");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("lines");
        using C = StaffSalesConditions;
        const Period p = March();
        QTest::newRow("member") << StaffSalesFilter{.period = p, .staffName = "李四"}
                                << QStringList{"advance", "sale3", "collection", "sale2"} << QStringList{"sale3", "sale2"};
        QTest::newRow("customer picked") << StaffSalesFilter{.period = p, .customerCode = kEastStore}
                                         << QStringList{"collection", "sale2"} << QStringList{"sale2"};
        QTest::newRow("warehouse") << StaffSalesFilter{.period = p, .conditions = C{.warehouseName = "主仓库"}}
                                   << QStringList{"sale3", "sale2", "return2", "sale1"}
                                   << QStringList{"sale3", "sale2", "return2", "sale1"};
        QTest::newRow("other warehouse") << StaffSalesFilter{.period = p, .conditions = C{.warehouseName = "配料仓库"}}
                                         << QStringList{} << QStringList{};
        QTest::newRow("sales") << StaffSalesFilter{.period = p, .conditions = C{.documentKind = "销售单"}}
                               << QStringList{"sale3", "sale2", "sale1"} << QStringList{"sale3", "sale2", "sale1"};
        QTest::newRow("returns") << StaffSalesFilter{.period = p, .conditions = C{.documentKind = "退货单"}}
                                 << QStringList{"return2"} << QStringList{"return2"};
        // Receipts have no lines: the lines keep every kind.
        QTest::newRow("receipts") << StaffSalesFilter{.period = p, .conditions = C{.documentKind = "付款单"}}
                                  << QStringList{"advance", "collection", "receipt"}
                                  << QStringList{"sale3", "sale2", "return2", "sale1"};
        QTest::newRow("the end day whole")
            << StaffSalesFilter{.period = Period::of(QDate(2024, 3, 25), QDate(2024, 3, 25), PeriodEndRule::WholeDay)}
            << QStringList{"sale3"} << QStringList{"sale3"};
    }

    void salesConditions()
    {
        QFETCH(StaffSalesFilter, filter);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, lines);
        TestDatabase db;
        SalespersonHistory h;
        QCOMPARE(Rows(StaffSalesDocumentsSql(filter), {"djh"}), Numbers(h, documents));
        QCOMPARE(Rows(StaffSalesLinesSql(filter), {"gl_djh"}), Numbers(h, lines));
    }

    // Received: at the sale (with what was collected on it since), less the
    // refunds, plus the receipts' unsettled parts; the commission on it. A
    // customer's received amount is its sales' less its refunds, so the
    // breakdown adds up to the member's row less the advance.
    void performanceAndCommission()
    {
        TestDatabase db;
        SalespersonHistory h;
        const QStringList columns{"u_name", "yfje", "thje", "hjje", "sfje", "wfje", "u_tc", "tcje"};
        QCOMPARE(Rows(StaffPerformanceSql(March()), columns),
                 (QStringList{"张三|10000|1000|9000|7600|1400|5|380", "李四|1000|0|1000|1080|-80|2|21.6"}));
        QCOMPARE(Rows(StaffPerformanceSql(March(), kLiSi), {"u_name"}), QStringList{"李四"});
        // A member without documents in the period is listed with zeros.
        QCOMPARE(Rows(StaffPerformanceSql(Period::of(QDate(2024, 5, 1), QDate(2024, 5, 31), PeriodEndRule::WholeDay)), columns),
                 (QStringList{"张三|0|0|0|0|0|5|0", "李四|0|0|0|0|0|2|0"}));

        const QStringList breakdown{"kh_name", "yfje", "thje", "hjje", "sfje", "wfje"};
        QCOMPARE(Rows(StaffCustomerBreakdownSql(March(), kZhang), breakdown), QStringList{"华南商贸|10000|1000|9000|7600|1400"});
        QCOMPARE(Rows(StaffCustomerBreakdownSql(March(), kLiSi), breakdown),
                 (QStringList{"东方百货|950|0|950|950|0", "|50|0|50|50|0"}));
    }

    // Receipts dated on the period's first and last day are the period's; the
    // days just outside are not: in the documents, in the performance and its
    // commission.
    void receiptsOnThePeriodsBoundaries()
    {
        TestDatabase db;
        SalespersonHistory h;
        const auto advance = [](const char* day, const char* amount) {
            return Must(PostCustomerReceipt(PostingContext::Current(),
                                            CashSettlement(kEastStore, QString(), day, amount, Shortfall::None, kLiSi)))
                .docNo;
        };
        advance("2024-02-29", "7");
        const QString first = advance("2024-03-01", "30");
        const QString last = advance("2024-03-31", "20");
        advance("2024-04-01", "9");
        const StaffSalesFilter receipts{.period = March(), .staffName = "李四",
                                        .conditions = StaffSalesConditions{.documentKind = "付款单"}};
        QCOMPARE(Rows(StaffSalesDocumentsSql(receipts), {"djh", "sfje"}),
                 (QStringList{last + "|20", h.advance + "|80", h.collection + "|0", first + "|30"}));
        QCOMPARE(Rows(StaffPerformanceSql(March(), kLiSi), {"u_name", "yfje", "sfje", "wfje", "tcje"}),
                 QStringList{"李四|1000|1130|-130|22.6"});
        const Period bareMarch = Period::of(QDate(2024, 3, 1), QDate(2024, 3, 31), PeriodEndRule::BareDay);
        QCOMPARE(Rows(StaffPerformanceSql(bareMarch, kLiSi), {"sfje"}), QStringList{"1130"});
    }
    // A line sold and a line bought at 8.00 less a tenth: every statistics
    // list of lines shows the price charged (amount over quantity) beside
    // the price before the discount; on the lines without a discount,
    // returns too, the two are alike.
    void linesShowThePriceCharged()
    {
        TestDatabase db;
        SalespersonHistory h;
        const QString sold = PostSaleOf("2024-03-30", kSouth, {{kNut, "8", "1"}}, kZhang, "0");
        const QString bought = PostReceipt("2024-03-30", kEast, {{kNut, "8", "1"}});
        ExecSql("update kzm_goodslist set gl_zje=7.2 where gl_djh in (?, ?)", {sold, bought});
        BooksPlanted(); // the journal shows a price the postings did not charge

        SalesStatsFilter goodsSales;
        goodsSales.period = SalesStatsPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        PartnerStatsFilter partnerSales;
        partnerSales.period = goodsSales.period;
        PurchaseStatsFilter goodsPurchases;
        goodsPurchases.period = PurchaseStatsPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        const QList<QPair<QString, SqlText>> lists{
            {"goods sales lines", SalesLinesSql(goodsSales)},
            {"goods sales by supplier", SupplierSalesLinesSql(partnerSales, kEast)},
            {"goods sales by customer", CustomerSalesLinesSql(partnerSales, kSouth)},
            {"staff sales lines", StaffSalesLinesSql({.period = March()})},
            {"staff sales of a goods", StaffSalesGoodsHistorySql(kNut)},
            {"staff purchase journal", StaffPurchaseJournalSql({.period = MarchBare()})},
            {"goods purchase lines", PurchaseJournalSql(goodsPurchases)}};
        for (const auto& [name, sql] : lists) {
            QStringList discounted, differing;
            int plain = 0;
            for (const QString& row : Rows(sql, {"gl_djh", "gl_dj", "zhdj"})) {
                const QStringList cells = row.split(QLatin1Char('|'));
                if (cells[0] == sold || cells[0] == bought) discounted << cells[1] + "|" + cells[2];
                else if (cells[1] == cells[2]) ++plain;
                else differing << row;
            }
            QVERIFY2(discounted == QStringList{"8|7.2"}, qPrintable(name + ": " + discounted.join(", ")));
            QVERIFY2(plain > 0 && differing.isEmpty(), qPrintable(name + ": " + differing.join(", ")));
        }
    }
};

KZM_TEST_GUILESS(TestSalespersonStats)

} // namespace test_salesperson_stats

#include "test_salesperson_stats.moc"
