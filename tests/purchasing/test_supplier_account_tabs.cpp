// The lists of the accounts with suppliers on a small set of books: the
// documents with their signs and lines, the goods supplied, the sales of a
// supplier's goods with their margin, each supplier's account (those without
// business with zeros), the payments with their signs and the events of the
// three kinds, each period counting its whole end day.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "supplieraccountsfixture.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "testmain.h"

#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_supplier_account_tabs {

using namespace purchasing;

using namespace purchase_test;
using namespace supplier_accounts_test;

namespace {

const SupplierQuery kMarch{QString(), "2024-03-01", "2024-03-15"};

SupplierQuery March(const QString& supplier)
{
    SupplierQuery q = kMarch;
    q.supplierText = supplier;
    return q;
}

// The named fields of every row of the statement, "a|b|…", numbers in their
// Money form.
QStringList Fields(const SqlText& s, const QStringList& names)
{
    Query q(QStringLiteral("SupplierTabFields"));
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& n : names) {
            const QString text = q.str(n);
            bool number = false;
            text.toDouble(&number);
            row << (number && !n.endsWith("sn") && n != "djh" && n != "gl_djh" ? q.money(n).toString() : text);
        }
        out << row.join('|');
    }
    return out;
}

// A receipt or return header as the list reads it, written directly.
void AddHeader(const QString& no, const QString& date, const QString& supplier, const QString& warehouse,
               const QVariant& handler)
{
    if (no.startsWith("CJ"))
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, u_sn, a_name, j_qk) "
                "values (?, ?, ?, ?, 10, 0, 0, ?, 'admin', 0)",
                {no, supplier, warehouse, date, SqlValue(handler)});
    else
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
                "values (?, ?, ?, ?, -10, 0, ?, 'admin', 0)",
                {no, supplier, warehouse, date, SqlValue(handler)});
}

} // namespace

class TestSupplierAccountTabs : public QObject {
    Q_OBJECT
private slots:
    // Receipts and returns newest first, returns negative as stored; the
    // keyword on code, name or short code; the picker's "every supplier"
    // texts; a document whose handler is gone is listed all the same.
    void documents_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QStringList>("expected"); // kinds of rows: A receipt, B receipt, B return
        QTest::newRow("every supplier") << "" << QStringList{"Bt", "Br", "Ar"};
        QTest::newRow("全部供货商") << "全部供货商" << QStringList{"Bt", "Br", "Ar"};
        QTest::newRow("当前列表供货商") << " 当前列表供货商 " << QStringList{"Bt", "Br", "Ar"};
        QTest::newRow("by name") << "乙" << QStringList{"Bt", "Br"};
        QTest::newRow("by short code, any case") << "hdwj" << QStringList{"Ar"};
        QTest::newRow("by code") << "100003" << QStringList{"Bt", "Br"};
        QTest::newRow("without business") << "丙厂" << QStringList{};
    }

    void documents()
    {
        QFETCH(QString, supplier);
        QFETCH(QStringList, expected);
        TestDatabase db;
        const Books b = SeedBooks();
        const QHash<QString, QString> rows{
            {"Ar", b.receiptA + "|2024-03-10|500|0|500|0|进货支付|1|华东五金|张三|主仓库"},
            {"Br", b.receiptB + "|2024-03-11|200|200|0|0|进货支付|1|乙厂|张三|主仓库"},
            {"Bt", b.returnB + "|2024-03-12|-40|-40|0|0|退货还款|2|乙厂||主仓库"}};
        QStringList want;
        for (const QString& k : expected) want << rows.value(k);
        QCOMPARE(Fields(SupplierDocumentsSql(March(supplier)),
                        {"djh", "rq", "yfje", "sfje", "wfje", "yhje", "zflx", "dsort", "ghs_name", "u_name", "ck_name"}),
                 want);
    }

    // Receipts and returns merged newest first, of a day the receipts first,
    // each kind by number highest first; the supplier found whatever the case
    // its code was typed in; a document of a supplier no longer on the books
    // left out; a handler or warehouse that is gone or was never given read
    // as empty names; the keyword narrows both kinds.
    void documentsOrderAndNames()
    {
        TestDatabase db;
        SeedMasterData();
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
                "values ('GA01', '甲字厂', 'JZC', 0, 0, 0, 0)");
        AddHeader("CJ2403120001", "2024-03-12", "GA01", kMainWarehouse, kHandler);
        AddHeader("CT2403120001", "2024-03-12", "ga01", kMainWarehouse, kHandler);
        AddHeader("CJ2403120002", "2024-03-12", "100001", kMainWarehouse, QVariant());
        AddHeader("CT2403120002", "2024-03-12", "GA01", "999", kHandler);
        AddHeader("CT2403130001", "2024-03-13", "Ga01", kMainWarehouse, "100099");
        AddHeader("CJ2403110001", "2024-03-11", "GA01", kMainWarehouse, kHandler);
        AddHeader("CJ2403140001", "2024-03-14", "999999", kMainWarehouse, kHandler);
        AddHeader("CJ2403200001", "2024-03-20", "GA01", kMainWarehouse, kHandler);
        const QStringList fields{"djh", "rq", "zflx", "dsort", "ghs_name", "ghs_jm", "u_name", "ck_name"};
        const QString handler = kHandlerName;
        const QStringList all{
            "CT2403130001|2024-03-13|退货还款|2|甲字厂|JZC||主仓库",
            "CJ2403120002|2024-03-12|进货支付|1|普通供货商|PTGHS||主仓库",
            "CJ2403120001|2024-03-12|进货支付|1|甲字厂|JZC|" + handler + "|主仓库",
            "CT2403120002|2024-03-12|退货还款|2|甲字厂|JZC|" + handler + "|",
            "CT2403120001|2024-03-12|退货还款|2|甲字厂|JZC|" + handler + "|主仓库",
            "CJ2403110001|2024-03-11|进货支付|1|甲字厂|JZC|" + handler + "|主仓库"};
        QCOMPARE(Fields(SupplierDocumentsSql(March("")), fields), all);
        QCOMPARE(Fields(SupplierDocumentsSql(March("jzc")), fields),
                 (QStringList{all[0], all[2], all[3], all[4], all[5]}));
        QCOMPARE(Fields(SupplierDocumentsSql({"", "2024-03-12", "2024-03-12"}), {"djh"}),
                 (QStringList{"CJ2403120002", "CJ2403120001", "CT2403120002", "CT2403120001"}));
    }


    // Lines read positive; the caption names the warehouse by the kind.
    void documentLines()
    {
        TestDatabase db;
        const Books b = SeedBooks();
        QCOMPARE(Fields(SupplierDocumentLinesSql(b.returnB), {"g_sn", "gl_dj", "sl", "zje"}),
                 QStringList{kWasher + "|2|20|40"});
        QCOMPARE(SupplierDocumentCaption(b.returnB, "乙厂", "主仓库"), b.returnB + " 乙厂  出货仓库：主仓库");
        QCOMPARE(SupplierDocumentCaption(b.receiptA, "华东五金", "主仓库"), b.receiptA + " 华东五金  入货仓库：主仓库");
    }

    // A line bought and a line sold at 8.00 less a tenth: the document's
    // lines, the supply journal and the journal of the goods' sales show the
    // price charged beside the price before the discount; on the returns,
    // without a discount, the two are alike.
    void linesShowThePriceCharged()
    {
        TestDatabase db;
        const Books b = SeedBooks();
        ExecSql("update kzm_goodslist set gl_dj=8, gl_sl=1, gl_zje=7.2 where gl_djh in (?, 'XS2403150001')", {b.receiptB});
        BooksPlanted(); // journal rows changed under their documents
        const QStringList prices{"gl_djh", "gl_dj", "zhdj"};
        const QList<QPair<SqlText, QStringList>> lists{
            {SupplierDocumentLinesSql(b.receiptB), {b.receiptB + "|8|7.2"}},
            {SupplierDocumentLinesSql(b.returnB), {b.returnB + "|2|2"}},
            {SupplyJournalSql(March("乙厂")), {b.receiptB + "|8|7.2", b.returnB + "|2|2"}},
            {*SupplierGoodsSalesJournalSql(March("YC")), {"XT2403150001|5|5", "XS2403150001|8|7.2"}}};
        for (const auto& [sql, rows] : lists) QCOMPARE(Fields(sql, prices), rows);
    }

    // Goods supplied, returns netted; the journal of every kind of row of a
    // partner matching the text, the receipt's note beside its rows.
    void supply()
    {
        TestDatabase db;
        const Books b = SeedBooks();
        QCOMPARE(Fields(SupplySummarySql(March("")), {"g_sn", "rq", "sl", "zje", "g_name", "g_kc"}),
                 (QStringList{kScrew + "|2024-03-10|50|500|螺丝|50", kWasher + "|2024-03-12|80|160|垫圈|80"}));
        QCOMPARE(Fields(SupplySummarySql(March("YC")), {"g_sn", "sl", "zje"}), QStringList{kWasher + "|80|160"});
        QCOMPARE(Fields(SupplySummarySql(March("丙厂")), {"g_sn"}), QStringList{});

        // Only purchase rows of the period whose supplier is still on file
        // count, under the goods row whatever the case of the code in the
        // row; goods taken off sale, the discount line and codes without a
        // goods row are left out.
        const QString yc = QueryScalar("select ghs_sn from kzm_ghsxx where ghs_jm='YC'");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jy, g_kc) values ('AB01', '甲件', 0, 0), ('JY01', '停售件', 1, 0)");
        for (const auto& [flag, date, goods, qty, supplier] :
             std::initializer_list<std::tuple<const char*, const char*, const char*, int, QString>>{
                 {"cj", "2024-03-05", "ab01", 1, yc},        {"cj", "2024-03-12", "AB01", 3, yc},
                 {"ct", "2024-03-14", "Ab01", -1, yc},       {"cj", "2024-03-16", "AB01", 7, yc},
                 {"cj", "2024-02-29", "AB01", 9, yc},        {"cj", "2024-03-06", "AB01", 11, "GONE"},
                 {"xs", "2024-03-07", "AB01", 13, yc},       {"cj", "2024-03-08", "JY01", 1, yc},
                 {"cj", "2024-03-08", "ZZ99", 1, yc},        {"cj", "2024-03-08", "00000000", 1, yc}})
            ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, ghs_sn) "
                    "values (?, 'CJ2403050099', ?, ?, ?, ?, ?)",
                    {flag, date, goods, qty, 10 * qty, supplier});
        BooksPlanted(); // journal rows without their documents
        QCOMPARE(Fields(SupplySummarySql(March("")), {"g_sn", "rq", "sl", "zje", "g_name"}),
                 (QStringList{kScrew + "|2024-03-10|50|500|螺丝", kWasher + "|2024-03-12|80|160|垫圈",
                              "AB01|2024-03-14|3|30|甲件"}));
        QCOMPARE(Fields(SupplySummarySql({"YC", "2024-03-13", "2024-03-31"}), {"g_sn", "rq", "sl", "zje"}),
                 (QStringList{"AB01|2024-03-16|6|60"}));
        QCOMPARE(Fields(SupplyJournalSql(March("乙厂")), {"gl_djh", "gl_sl", "gl_zje", "j_note"}),
                 (QStringList{b.receiptB + "|100|200| 首批 ", b.returnB + "|-20|-40|"}));
        // The customer's rows match by the partner's name as well.
        QCOMPARE(Fields(SupplyJournalSql(March("散客")), {"gl_djh"}), (QStringList{"XS2403150001", "XT2403150001"}));
    }

    // The sales of the goods whose recorded supplier matches, customer
    // returns netted, with the margin; none without a supplier.
    void goodsSales()
    {
        TestDatabase db;
        SeedBooks();
        QCOMPARE(SupplierGoodsSalesSummarySql(March(" "), {}).refusal(), QString("请选择供货商！"));
        QCOMPARE(SupplierGoodsSalesJournalSql(March("全部供货商"), {}).refusal(), QString("请选择供货商！"));
        QCOMPARE(Fields(*SupplierGoodsSalesSummarySql(March("乙厂")),
                        {"g_sn", "gname", "xssl", "xsje", "xslr", "lrl", "ghsname", "gkc"}),
                 QStringList{kWasher + "|垫圈|9|45|27|60|乙厂|80"});
        QCOMPARE(Fields(*SupplierGoodsSalesJournalSql(March("YC")), {"gl_djh", "gl_sl", "lrl", "ghsname", "ghs_name"}),
                 (QStringList{"XT2403150001|-1|60|乙厂|散客", "XS2403150001|10|60|乙厂|散客"}));
        QCOMPARE(Fields(*SupplierGoodsSalesSummarySql(March("乙厂"), "螺丝"), {"g_sn"}), QStringList{});
        QCOMPARE(Fields(*SupplierGoodsSalesSummarySql(March("乙厂"), "DQ"), {"g_sn"}), QStringList{kWasher});
        // Another supplier's goods are not B's sales.
        QCOMPARE(Fields(*SupplierGoodsSalesSummarySql(March("华东")), {"g_sn", "xssl"}), QStringList{});
    }

    // One row per supplier, forbidden and idle ones with zeros; purchases
    // net of returns as their documents say; what is owed as the ledger
    // says: brought forward, made due and paid in the period (a payment
    // entered in the register too), owed at its end.
    void accounts_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("owingOnly");
        QTest::addColumn<QStringList>("expected");
        const QString a = "华东五金|0|0|0|500|0|500|50|450";
        const QString b = "乙厂|50|5|45|160|-70|160|190|-100";
        const QString c = "丙厂|0|0|0|0|0|0|0|0";
        const QString seeded = "普通供货商|0|0|0|0|0|0|0|0";
        QTest::newRow("every supplier") << "" << false << QStringList{seeded, a, b, c};
        QTest::newRow("owing only") << "" << true << QStringList{a};
        QTest::newRow("the idle one") << "BC" << false << QStringList{c};
        QTest::newRow("no such") << "丁" << false << QStringList{};
    }

    void accounts()
    {
        QFETCH(QString, supplier);
        QFETCH(bool, owingOnly);
        QFETCH(QStringList, expected);
        TestDatabase db;
        SeedBooks();
        QCOMPARE(Fields(SupplierAccountsSql(March(supplier), owingOnly),
                        {"ghs_name", "xsje", "xsthje", "xshjje", "jhje", "qcje", "ysje", "sfje", "qkje"}),
                 expected);
    }

    // The money paid in the period as the ledger holds it: paid on a receipt,
    // refunded on a return (negative), a payment row and a register payment,
    // each with its amount; a receipt with nothing paid and the
    // automatically matched row are no payments. It adds up to what the
    // accounts say was paid.
    void payments()
    {
        TestDatabase db;
        const Books b = SeedBooks();
        const QStringList rows = Fields(SupplierPaymentsSql(March("")), {"gl_djh", "xj_rq", "xj_dlx", "je", "ghs_name"});
        QCOMPARE(rows, (QStringList{"FK240314010001|2024-03-14|付款登记|50|华东五金",
                                    "GF2403130001|2024-03-13|付款单付款|30|乙厂", b.returnB + "|2024-03-12|采购退货|-40|乙厂",
                                    b.receiptB + "|2024-03-11|采购进货|200|乙厂"}));
        QCOMPARE(Fields(SupplierPaymentsSql(March("HDWJ")), {"gl_djh"}), QStringList{"FK240314010001"});
        Money listed, paid;
        for (const QString& r : rows) listed += Money::fromString(r.section('|', 3, 3));
        for (const QString& r : Fields(SupplierAccountsSql(March("")), {"sfje"})) paid += Money::fromString(r);
        QCOMPARE(listed, paid);
    }

    // Receipts, returns, matched payments and register entries of every
    // supplier, the end day whole; the supplier text does not narrow them.
    void events()
    {
        TestDatabase db;
        const Books b = SeedBooks();
        const QStringList all{"GF2403150002|2024-03-15 09:30:00|付款自动匹配|0|25|0|乙厂|王五",
                              "FK240314010001|2024-03-14|付款登记|0|50|0|华东五金|张三",
                              b.returnB + "|2024-03-12|采购退货|-40|-40|0|乙厂|",
                              b.receiptB + "|2024-03-11|采购进货|200|200|0|乙厂|张三",
                              b.receiptA + "|2024-03-10|采购进货|500|0|500|华东五金|张三"};
        const QStringList fields{"djh", "rq", "zflx", "yfje", "sfje", "wfje", "ghs_name", "u_name"};
        QCOMPARE(Fields(SupplierEventsSql(March("")), fields), all);
        QCOMPARE(Fields(SupplierEventsSql(March("华东五金")), fields), all);
        SupplierQuery before = kMarch;
        before.dateTo = "2024-03-14";
        QCOMPARE(Fields(SupplierEventsSql(before), fields), all.mid(1));
    }
};

KZM_TEST_GUILESS(TestSupplierAccountTabs)

} // namespace test_supplier_account_tabs

#include "test_supplier_account_tabs.moc"
