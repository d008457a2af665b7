// The purchase document query: the rows and totals of its three report kinds
// over a period, with the keyword (matched literally) and the warehouse and
// operator filters.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "periodends.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/cgth_zdth_rules.h"
#include "testmain.h"

#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_doc_query {

using namespace purchasing;

using namespace purchase_test;

namespace {

// Wraps the query as a subselect, so a test names just the columns it checks while the inner SQL
// and its bound parameters run unchanged. Each row comes back as one text with "|" between the
// cells.
QStringList Run(const SqlText& s, const QString& columns)
{
    return Rows("select " + columns + " from (" + s.sql + ") t", s.params);
}

// The row count comes first, then the sums. Over no rows SQL's sum is null and shows as empty
// text, so an empty period reads "0|".
QStringList Totals(const SqlText& s, const QString& sums)
{
    return Rows("select count(*), " + sums + " from (" + s.sql + ") t", s.params);
}

// Three receipts: two of the supplier in March (one into the second
// warehouse, saved by another operator), one of another supplier in April.
struct Fixture {
    // Declared first, so the database exists before the constructor body seeds and posts into it.
    TestDatabase db;
    // The numbers of the three receipts in posting order, from which the tests build their
    // expected rows.
    QString a, b, c;
    Fixture()
    {
        SeedMasterData();
        // The one supplier here with a percent sign in its name, stored full-width; the "%"
        // keywords below must find it alone.
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_pl, ghs_forbid) "
                "values ('100003', '南方100％材料', 'NFCL', 0, 0, 0)");
        // A line is goods, price, quantity: 5 × 10 + 1 × 4 = 54 payable, 10 paid, 44 still owed.
        a = Post("2024-03-05", {{kScrew, "5", "10"}, {kWasher, "1", "4"}}, kSupplier, kMainWarehouse, "10");
        // The operator is global state read at posting time. It is switched for this one receipt
        // and set back, so that the next receipt and the tests' own postings run as admin.
        CurrentOperatorName = "lisi";
        b = Post("2024-03-20", {{kScrew, "6", "5"}}, kSupplier, "100002", "30");
        CurrentOperatorName = "admin";
        c = Post("2024-04-02", {{kWasher, "2", "3"}}, "100003", kMainWarehouse, "0");
    }
    // Posts one receipt with the rest left owing, and returns its number. The supplier is replaced
    // after MakeReceipt and before posting, since the posting reads it from the header.
    QString Post(const QString& date, const QList<Line>& lines, const QString& supplier, const QString& warehouse,
                 const QString& paid)
    {
        PurchaseReceipt r = MakeReceipt(date, lines, SettleRestPayable, paid, warehouse);
        r.supplierCode = supplier;
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
        return r.docNo;
    }
};

// The whole of March with no warehouse or operator filter; tests set single fields on the copy
// they get.
PurchaseDocQuery March(const QString& keyword = {})
{
    return {keyword, "2024-03-01", "2024-03-31", {}, {}};
}

} // namespace

// Each test builds its own database, so none depends on the order they run in or on rows another
// one left.
class TestDocQuery : public QObject {
    Q_OBJECT
private slots:
    void documents()
    {
        Fixture f;
        // Newest receipt first. The name shown is the handler's, not the operator's: the receipt
        // saved by lisi carries 张三 as well.
        QCOMPARE(Run(ReceiptDocumentsSql(March()), "j_sn, j_jhrq, ghs_name, ck_name, j_yfje, j_sfje, wfje, u_name, gtype"),
                 (QStringList{f.b + "|2024-03-20|华东五金|配料仓库|30|30|0|张三|采购进货",
                              f.a + "|2024-03-05|华东五金|主仓库|54|10|44|张三|采购进货"}));
        // Two receipts: 54 + 30 = 84 payable, 10 + 30 = 40 paid, 44 + 0 = 44 owed, no discounts.
        QCOMPARE(Totals(ReceiptDocumentsSql(March()), "sum(j_yfje), sum(j_sfje), sum(wfje), sum(j_yhje)"),
                 QStringList{"2|84|40|44|0"});
        // Keyword on the supplier's short code, the number; "%" is no wildcard (it is
        // compared in the full-width form stored names have).
        QCOMPARE(Run(ReceiptDocumentsSql({"NFCL", "2024-01-01", "2024-12-31", {}, {}}), "j_sn"), QStringList{f.c});
        QCOMPARE(Run(ReceiptDocumentsSql({f.a, "2024-01-01", "2024-12-31", {}, {}}), "j_sn"), QStringList{f.a});
        QCOMPARE(Run(ReceiptDocumentsSql({"100%", "2024-01-01", "2024-12-31", {}, {}}), "j_sn"), QStringList{f.c});
        // Taken as a wildcard, this keyword would list all three receipts of the year.
        QCOMPARE(Run(ReceiptDocumentsSql({"%", "2024-01-01", "2024-12-31", {}, {}}), "j_sn"), QStringList{f.c});
        // The filters.
        PurchaseDocQuery q = March();
        q.warehouseCode = "100002";
        QCOMPARE(Run(ReceiptDocumentsSql(q), "j_sn"), QStringList{f.b});
        // Starts again from a plain March, because the filters add up: the second warehouse
        // together with admin would match nothing.
        q = March();
        q.operatorName = "admin";
        QCOMPARE(Run(ReceiptDocumentsSql(q), "j_sn"), QStringList{f.a});
        // Both ends of the period count.
        QCOMPARE(Run(ReceiptDocumentsSql({"", "2024-03-20", "2024-04-02", {}, {}}), "j_sn"), (QStringList{f.c, f.b}));
        QCOMPARE(Run(ReceiptLinesSql(f.a), "g_sn, g_name, jh_dj, jh_sl, jh_zje"),
                 (QStringList{"10010001|螺丝|5|10|50", "10010002|垫圈|1|4|4"}));
    }

    void goodsSummary()
    {
        Fixture f;
        // Quantity and amount cover the period (screws 10 + 5 = 15 for 50 + 30 = 80), but g_kc is
        // the stock as it stands now: 7 washers, the 4 of March and the 3 of April.
        QCOMPARE(Run(ReceiptGoodsSummarySql(March()), "g_sn, g_name, dw_name, sl, zje, g_kc"),
                 (QStringList{"10010001|螺丝|盒|15|80|15", "10010002|垫圈|套|4|4|7"}));
        QCOMPARE(Totals(ReceiptGoodsSummarySql(March()), "sum(sl), sum(zje)"), QStringList{"2|19|84"});
        PurchaseDocQuery q = March();
        q.warehouseCode = "100002";
        QCOMPARE(Run(ReceiptGoodsSummarySql(q), "g_sn, sl, zje"), QStringList{"10010001|5|30"});
        // Here the keyword is a supplier code, which narrows the summary to the goods bought from
        // that supplier.
        QCOMPARE(Run(ReceiptGoodsSummarySql({"100003", "2024-01-01", "2024-12-31", {}, {}}), "g_sn, sl"),
                 QStringList{"10010002|3"});
        // The journal rows of a goods under the summary.
        QCOMPARE(Run(ReceiptGoodsJournalSql(kScrew, March()), "gl_djh, gl_sl, gl_zje, ck_name"),
                 (QStringList{f.a + "|10|50|主仓库", f.b + "|5|30|配料仓库"}));
    }

    void journalDetail()
    {
        Fixture f;
        // One row per receipt line, so the first receipt appears twice; the totals below count 3
        // rows, not 2 documents.
        QCOMPARE(Run(ReceiptJournalSql(March()), "gl_kdrq, gl_djh, g_name, gl_dj, gl_sl, gl_zje, ck_name, ghs_name"),
                 (QStringList{"2024-03-05|" + f.a + "|螺丝|5|10|50|主仓库|华东五金",
                              "2024-03-05|" + f.a + "|垫圈|1|4|4|主仓库|华东五金",
                              "2024-03-20|" + f.b + "|螺丝|6|5|30|配料仓库|华东五金"}));
        QCOMPARE(Totals(ReceiptJournalSql(March()), "sum(gl_sl), sum(gl_zje)"), QStringList{"3|19|84"});
        PurchaseDocQuery q = March(f.b);
        QCOMPARE(Totals(ReceiptJournalSql(q), "sum(gl_sl), sum(gl_zje)"), QStringList{"1|5|30"});
        q = March();
        q.operatorName = "lisi";
        QCOMPARE(Run(ReceiptJournalSql(q), "gl_djh"), QStringList{f.b});
    }

    // Returns are listed the way round the user reads them: what goes back positive.
    void returns()
    {
        Fixture f;
        PurchaseReturn r;
        // The number is reserved first because the lines are stored under it before the header is
        // filled in and posted.
        r.docNo = ReserveReturnNo("2024-03-25");
        AddReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(5), Money(4), f.a);
        AddReturnLine(PostingContext::Current(), r.docNo, kWasher, Money(1), Money(2), f.a);
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = "2024-03-25";
        // The lines make 5 × 4 + 1 × 2 = 22; with 15 received, 7 stays open, as the document row
        // below shows.
        r.received = Money(15);
        r.accountCode = kCash;
        Must(PostPurchaseReturn(PostingContext::Current(), r));
        QCOMPARE(Run(ReturnDocumentsSql(March()), "gl_djh, th_thrq, ghs_name, ck_name, yfje, sfje, wfje, gtype"),
                 QStringList{r.docNo + "|2024-03-25|华东五金|主仓库|22|15|7|采购退货"});
        // The short code belongs to the other supplier, so this return must not be listed.
        QCOMPARE(Run(ReturnDocumentsSql(March("NFCL")), "gl_djh"), QStringList());
        QCOMPARE(Run(ReturnLinesSql(r.docNo), "g_name, th_dj, th_sl, th_zje"), (QStringList{"螺丝|5|4|20", "垫圈|1|2|2"}));
        QCOMPARE(Totals(ReturnGoodsSummarySql(March()), "sum(sl), sum(zje)"), QStringList{"2|6|22"});
        // Called without a query, the goods journal is not tied to March; it lists the screw line
        // alone.
        QCOMPARE(Run(ReturnGoodsJournalSql(kScrew), "gl_djh, sl, zje"), QStringList{r.docNo + "|4|20"});
        QCOMPARE(Totals(ReturnJournalSql(March()), "sum(sl), sum(zje)"), QStringList{"2|6|22"});
        QCOMPARE(Totals(ReturnJournalSql({"", "2024-04-01", "2024-04-30", {}, {}}), "sum(sl)"), QStringList{"0|"});
    }

    // The picker of the whole-document return and the return query count the
    // documents and journal rows of the period's first and last day (a time
    // of day on the last day included) and none of the days just outside, in
    // every view and every sum.
    void periodCountsBothEnds()
    {
        using namespace period_ends;
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_kc, g_jy, dw_name) values ('20010001', '边界螺丝', 'BJLS', 0, 0, '个')");
        // The rows are written straight into the tables, not posted, so that each date is stored
        // exactly as given. The number n keeps the document numbers apart, and price 1 makes
        // quantity equal amount.
        for (const BoundaryDay& d : BoundaryDays(16)) {
            const Money a(d.amount);
            const QString n = QString::number(d.n);
            ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_qk) "
                    "values (?, '100001', '100001', ?, ?, 0, 0, 0)",
                    {"CJ" + n, d.date, a});
            ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values (?, '20010001', 1, ?, ?)", {"CJ" + n, a, a});
            // A return's header amount is stored negative, while its lines below stay positive.
            ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_qk) "
                    "values (?, '100001', '100001', ?, ?, 0, 0)",
                    {"CT" + n, d.date, Money() - a});
            ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje) values (?, '20010001', 1, ?, ?)", {"CT" + n, a, a});
            // The journal holds receipts and returns in one table, told apart by the flag, with
            // the quantities and amounts of returns negative.
            for (const auto& [flag, no, sign] : {std::tuple{"cj", "CJ" + n, 1}, std::tuple{"ct", "CT" + n, -1}})
                ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, ck_sn, "
                        "a_name) values (?, ?, ?, '20010001', '边界螺丝', 1, ?, ?, '100001', 'admin')",
                        {QString::fromLatin1(flag), no, d.date, a * Money(sign), a * Money(sign)});
        }
        const PurchaseDocQuery q{"", kFrom, kTo, {}, {}};
        // The lists must show the amounts inside the period one by one. The two summaries by goods
        // fold them into a single row, there being one goods, and are held against the sum.
        // Returns share the receipts' expected values because their queries turn the sign round.
        const QString off = ListsOffPeriod({
            {"receipts", ReceiptDocumentsSql(q), "j_yfje", kInside},
            {"receipts by goods", ReceiptGoodsSummarySql(q), "zje", kInsideSum},
            {"receipt journal", ReceiptJournalSql(q), "gl_zje", kInside},
            {"receipt journal of the goods", ReceiptGoodsJournalSql("20010001", q), "gl_zje", kInside},
            {"returns", ReturnDocumentsSql(q), "yfje", kInside},
            {"returns by goods", ReturnGoodsSummarySql(q), "zje", kInsideSum},
            {"return journal", ReturnJournalSql(q), "zje", kInside},
        });
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

KZM_TEST(TestDocQuery)

} // namespace test_doc_query

#include "test_doc_query.moc"
