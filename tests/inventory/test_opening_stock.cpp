// Opening stock: entries, changes and deletes checked in every table they
// touch; the goods' average cost with and without other stock; business of
// every kind of document stopping a change; failures leaving everything as
// it was.
#include "core/dcomm.h"
#include "inventory/engine/qcjz_rules.h"
#include "inventoryfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "inventory/engine/namespace.h"

namespace test_opening_stock {

using namespace inventory;

using namespace inventory_test;

namespace {

// The month part, 2024-03, is what the js_rq column shows in the expected rows, so a change here
// has to be carried into those strings and into the "month rows" step.
const QString kDate = QStringLiteral("2024-03-15");

// One query per table that entriesTouchEveryTable compares, picked there by index. The column
// order fixes the order of fields in the expected strings joined by "|", and the order by clauses
// keep the row order stable. The second query takes a goods number as its parameter.
const QStringList kViews = {
    "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by ck_sn, g_sn",
    "select g_sn, g_kc, g_jj, g_scjj, g_pjjj from kzm_goods where g_sn=?",
    "select js_rq, ck_sn, js_sl, js_cgsl, js_zje, js_cgje from kzm_kcjs order by js_rq, ck_sn",
    "select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, a_name, ck_name, ck_sn, "
    "ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_dzl from kzm_goodslist order by id",
};

// Quantity and cost come in as text and go through Money::fromString, so a case can write "2.5" or
// "-1" just as it should be entered.
OpeningStock Entry(const QString& goods, const QString& warehouse, const char* qty, const char* cost)
{
    return {goods, warehouse, Money::fromString(qty), Money::fromString(cost), kDate};
}

// For steps that must succeed before a check means anything. A refusal becomes a test failure
// carrying its text, which is the best clue to the step, since the reported location is this
// helper. By default qFail records the failure without leaving the calling test.
void Require(const Outcome<>& r)
{
    if (!r) QTest::qFail(qPrintable(r.refusal()), __FILE__, __LINE__);
}

// The expected journal row of an opening entry for kBolt, with its fields in the order of the last
// query in kViews. The document number is empty, which sets the row apart from numbered receipts
// with the same flag "cj". The quantity appears twice, as gl_sl and as gl_sysl. The amount is
// passed in, not computed, so the cases state it themselves.
QString JournalRow(const QString& warehouse, const QString& warehouseName, const QString& qty, const QString& cost,
                   const QString& amount)
{
    return QStringList{"cj", "", kDate, kBolt, "螺栓", "LS", "个", cost, qty, amount, "0", "admin", warehouseName,
                       warehouse, "", "期初建账", qty, "", "0", "1"}
        .join('|');
}

} // namespace

// Every test makes its own TestDatabase and seeds the goods, also once per data row, so no case
// sees rows left by another. The _data slots supply the rows that the slot of the same name
// fetches by column name.
class TestOpeningStock : public QObject {
    Q_OBJECT
private slots:
    // Each case: the setup, then the steps; the rows every table holds after.
    void entriesTouchEveryTable_data()
    {
        // A small script: steps are split at "; " and words at single spaces, as in "add main 10
        // at 2", where word 1 is the warehouse, word 2 the quantity and word 4 the cost.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("kcsp");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QStringList>("kcjs");
        QTest::addColumn<QStringList>("journal");

        const QString jMain = "主仓库", jOther = "配料仓库";
        // 10 at 2 gives an amount of 20. The month gets a row for both warehouses, with zeros for
        // the one that had no entry.
        QTest::newRow("new entry") << "add main 10 at 2"
            << QStringList{"100001|20010001|10|2|0"} << "20010001|10|2|2|2"
            << QStringList{"2024-03|100001|10|10|20|20", "2024-03|100002|0|0|0|0"}
            << QStringList{JournalRow(kMain, jMain, "10", "2", "20")};
        // The average is (10*2 + 30*4) / 40 = 3.5, while g_jj and g_scjj take the cost of the
        // latest entry, 4.
        QTest::newRow("two warehouses of one goods: the total is the sum, the average of both") << "add main 10 at 2; add other 30 at 4"
            << QStringList{"100001|20010001|10|2|0", "100002|20010001|30|4|0"} << "20010001|40|4|4|3.5"
            << QStringList{"2024-03|100001|10|10|20|20", "2024-03|100002|30|30|120|120"}
            << QStringList{JournalRow(kMain, jMain, "10", "2", "20"), JournalRow(kOther, jOther, "30", "4", "120")};
        // With no quantity to divide by, the average still becomes the entered cost, 2, and the
        // stock and journal rows are written all the same.
        QTest::newRow("quantity 0") << "add main 0 at 2"
            << QStringList{"100001|20010001|0|2|0"} << "20010001|0|2|2|2"
            << QStringList{"2024-03|100001|0|0|0|0", "2024-03|100002|0|0|0|0"}
            << QStringList{JournalRow(kMain, jMain, "0", "2", "0")};
        // A change replaces the entry's figures: the month shows 12 and 12*2.5 = 30, not the old
        // 10 and 20 with the new ones added.
        QTest::newRow("change 10 at 2 to 12 at 2.50") << "add main 10 at 2; change main 12 at 2.5"
            << QStringList{"100001|20010001|12|2.5|0"} << "20010001|12|2.5|2.5|2.5"
            << QStringList{"2024-03|100001|12|12|30|30", "2024-03|100002|0|0|0|0"}
            << QStringList{JournalRow(kMain, jMain, "12", "2.5", "30")};
        // Before the change the average is 140/40 = 3.5. Taking out 10 at 2 leaves 120/30 = 4, and
        // putting in 10 at 8 gives 200/40 = 5. If the old entry stayed in, the result would
        // differ.
        QTest::newRow("change with other stock: the old entry leaves the average") << "add other 30 at 4; add main 10 at 2; change main 10 at 8"
            << QStringList{"100001|20010001|10|8|0", "100002|20010001|30|4|0"} << "20010001|40|8|8|5"
            << QStringList{"2024-03|100001|10|10|80|80", "2024-03|100002|30|30|120|120"}
            << QStringList{JournalRow(kOther, jOther, "30", "4", "120"), JournalRow(kMain, jMain, "10", "8", "80")};
        // The stock and journal rows go and the month row falls back to zeros, but the goods keep
        // their prices: g_jj and g_scjj stay at 2 and the average stays at 3.5, although only the
        // 30 at 4 remain.
        QTest::newRow("delete") << "add other 30 at 4; add main 10 at 2; delete main"
            << QStringList{"100002|20010001|30|4|0"} << "20010001|30|2|2|3.5"
            << QStringList{"2024-03|100001|0|0|0|0", "2024-03|100002|30|30|120|120"}
            << QStringList{JournalRow(kOther, jOther, "30", "4", "120")};
        QTest::newRow("delete of quantity 0 leaves the month row") << "add main 0 at 2; delete main"
            << QStringList{} << "20010001|0|2|2|2"
            << QStringList{"2024-03|100001|0|0|0|0", "2024-03|100002|0|0|0|0"} << QStringList{};
        // The average takes in stock that has no opening entry: (10*6 + 10*2) / 20 = 4. In the
        // month row that stock counts in js_sl and js_zje, 10 and 60, but not in js_cgsl and
        // js_cgje, which stay 0 without an entry.
        QTest::newRow("other stock without an entry: averaged in") << "stock other 10 at 6 (g_pjjj 6); add main 10 at 2"
            << QStringList{"100001|20010001|10|2|0", "100002|20010001|10|6|0"} << "20010001|20|2|2|4"
            << QStringList{"2024-03|100001|10|10|20|20", "2024-03|100002|10|0|60|0"}
            << QStringList{JournalRow(kMain, jMain, "10", "2", "20")};
        // The planted 100 and 1000 grow by both entries: 100+10+5 = 115 and 1000+20+5 = 1025, with
        // 15 and 25 in js_cgsl and js_cgje. The nut's journal row is spelled out because
        // JournalRow builds rows for the bolt.
        QTest::newRow("month row there: added to, not replaced") << "month rows; add main 10 at 2; add main nut"
            << QStringList{"100001|20010001|10|2|0", "100001|20010002|5|1|0"} << "20010001|10|2|2|2"
            << QStringList{"2024-03|100001|115|15|1025|25", "2024-03|100002|0|0|0|0"}
            << QStringList{JournalRow(kMain, jMain, "10", "2", "20"),
                           "cj||2024-03-15|20010002|螺母|LM|个|1|5|5|0|admin|主仓库|100001||期初建账|5||0|1"};
    }
    void entriesTouchEveryTable()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, kcsp);
        QFETCH(QString, goods);
        QFETCH(QStringList, kcjs);
        QFETCH(QStringList, journal);
        TestDatabase db;
        SeedGoods();
        for (const QString& step : setup.split("; ")) {
            const QStringList w = step.split(' ');
            // Whatever is not "main" becomes the other warehouse; steps such as "month rows" don't
            // use the result.
            const QString wh = w.value(1) == "main" ? kMain : kOther;
            // Must come before the general "add" branch: "add main nut" has only three words, so
            // reading w[4] there would run past the end of the list.
            if (step.startsWith("add") && w.value(2) == "nut") {
                Require(AddOpeningStock(PostingContext::Current(), {kNut, wh, Money(5), Money(1), kDate}));
            } else if (step.startsWith("add")) {
                Require(AddOpeningStock(PostingContext::Current(), {kBolt, wh, Money::fromString(w[2]), Money::fromString(w[4]), kDate}));
            } else if (step.startsWith("change")) {
                Require(ChangeOpeningStock({kBolt, wh, Money::fromString(w[2]), Money::fromString(w[4]), kDate}));
            } else if (step.startsWith("delete")) {
                Require(DeleteOpeningStock(PostingContext::Current(), kBolt, wh, kDate));
            } else if (step.startsWith("stock")) {
                // The figures are fixed here; those in the step's text only tell the reader. The
                // average is set by hand because this stock has not come in through an opening
                // entry.
                StockRow(kBolt, kOther, "10", "6");
                ExecSql("update kzm_goods set g_pjjj=6 where g_sn=?", {kBolt});
            } else if (step == "month rows") {
                // The month must be that of kDate, or the entries would not meet these rows.
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_cgsl, js_zje, js_cgje) values ('2024-03', ?, 100, 0, 1000, 0)",
                        {kMain});
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_cgsl, js_zje, js_cgje) values ('2024-03', ?, 0, 0, 0, 0)",
                        {kOther});
            } else {
                // A mistyped step fails its case instead of being skipped.
                QFAIL(qPrintable(step));
            }
        }
        QCOMPARE(Rows(kViews[0]), kcsp);
        QCOMPARE(Rows(kViews[1], {kBolt}), QStringList{goods});
        QCOMPARE(Rows(kViews[2]), kcjs);
        QCOMPARE(Rows(kViews[3]), journal);
        // Counted in the script, not in the case's name, so each delete step must have left
        // exactly one log row.
        const int deletes = setup.count("delete");
        QCOMPARE(Rows("select a_name, log_note from kzm_log where log_note like '删除期初%'").size(), deletes);
    }

    void deleteLogsTheEntry()
    {
        TestDatabase db;
        SeedGoods();
        Require(AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "10", "2")));
        // Business elsewhere: deleting is still possible, its journal rows
        // stay, also a receipt's from a supplier named like the opening row.
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, g_sn, ck_sn, gl_sl, ghs_name) values ('xs', 'XS1', ?, ?, 1, '顾客')",
                {kBolt, kMain});
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, g_sn, ck_sn, gl_sl, ghs_name) values ('cj', 'CJ1', ?, ?, 1, '期初建账')",
                {kBolt, kMain});
        BooksPlanted(); // the sale's and the receipt's journal rows alone
        Require(DeleteOpeningStock(PostingContext::Current(), kBolt, kMain, kDate));
        // The whole log is read without a filter, so this also shows that adding the entry logged
        // nothing. The note gives the quantity as it was before the delete, 10.
        QCOMPARE(Rows("select a_name, log_note from kzm_log"),
                 QStringList{"admin|删除期初建账商品数据商品编号：20010001，商品名称：螺栓，操作员：admin，仓库编号：100001，库存数量：10"});
        QCOMPARE(Rows("select gl_djh from kzm_goodslist order by id"), QStringList({"XS1", "CJ1"}));
    }

    // Each kind of document in the warehouse counts as business; the same
    // documents elsewhere, drafts without a header and the opening row don't.
    void businessOfEveryKind_data()
    {
        // SQL run after the opening entry is in place. In these statements 20010001 is kBolt and
        // 100001 is kMain, the pair under test; 20010002 and 100002 are the other goods and
        // warehouse.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("business");
        QTest::newRow("opening row only") << QStringList{} << false;
        // Same flag as the opening row; the document number is what makes it business.
        QTest::newRow("numbered journal row") << QStringList{"insert into kzm_goodslist (gl_flag, gl_djh, g_sn, ck_sn) values ('cj', 'CJ1', '20010001', '100001')"} << true;
        QTest::newRow("journal row of the other warehouse") << QStringList{"insert into kzm_goodslist (gl_flag, gl_djh, g_sn, ck_sn) values ('cj', 'CJ1', '20010001', '100002')"} << false;
        // A transfer counts at both ends, so this case and the next swap ck_out and ck_in.
        QTest::newRow("transfer out") << QStringList{"insert into kzm_kcdbd (gl_djh, ck_out, ck_in) values ('DB1', '100001', '100002')",
                                                     "insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB1', '20010001', 1)"} << true;
        QTest::newRow("transfer in") << QStringList{"insert into kzm_kcdbd (gl_djh, ck_out, ck_in) values ('DB1', '100002', '100001')",
                                                    "insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB1', '20010001', 1)"} << true;
        QTest::newRow("transfer lines without a header") << QStringList{"insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB1', '20010001', 1)"} << false;
        QTest::newRow("transfer of other goods") << QStringList{"insert into kzm_kcdbd (gl_djh, ck_out, ck_in) values ('DB1', '100001', '100002')",
                                                                "insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB1', '20010002', 1)"} << false;
        QTest::newRow("loss") << QStringList{"insert into kzm_bsd (gl_djh, ck_sn) values ('BS1', '100001')",
                                             "insert into kzm_bssp (gl_djh, g_sn, bs_sl) values ('BS1', '20010001', 1)"} << true;
        QTest::newRow("loss elsewhere") << QStringList{"insert into kzm_bsd (gl_djh, ck_sn) values ('BS1', '100002')",
                                                       "insert into kzm_bssp (gl_djh, g_sn, bs_sl) values ('BS1', '20010001', 1)"} << false;
        QTest::newRow("overflow") << QStringList{"insert into kzm_byd (gl_djh, ck_sn) values ('BY1', '100001')",
                                                 "insert into kzm_bysp (gl_djh, g_sn, by_sl) values ('BY1', '20010001', 1)"} << true;
        QTest::newRow("split head") << QStringList{"insert into kzm_cfd (gl_djh, ck_sn, g_sn, cf_sl) values ('CF1', '100001', '20010001', 1)"} << true;
        // The head names other goods and another warehouse, so only the line, which has a ck_sn of
        // its own, can make this count.
        QTest::newRow("split line") << QStringList{"insert into kzm_cfd (gl_djh, ck_sn, g_sn, cf_sl) values ('CF1', '100002', '20010002', 1)",
                                                   "insert into kzm_cfsp (gl_djh, g_sn, cf_sl, ck_sn) values ('CF1', '20010001', 1, '100001')"} << true;
        QTest::newRow("bundle head") << QStringList{"insert into kzm_kbd (gl_djh, ck_sn, g_sn, kb_sl) values ('KB1', '100001', '20010001', 1)"} << true;
        QTest::newRow("bundle line") << QStringList{"insert into kzm_kbd (gl_djh, ck_sn, g_sn, kb_sl) values ('KB1', '100002', '20010002', 1)",
                                                    "insert into kzm_kbsp (gl_djh, g_sn, kb_sl, ck_sn) values ('KB1', '20010001', 1, '100001')"} << true;
        // The line matches in goods and warehouse, yet without its head it is a draft and doesn't
        // count.
        QTest::newRow("bundle line without a head") << QStringList{"insert into kzm_kbsp (gl_djh, g_sn, kb_sl, ck_sn) values ('KB1', '20010001', 1, '100001')"} << false;
        QTest::newRow("posted stocktake") << QStringList{"insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_status) values ('PD1', '20010001', 1, '100001', 1)"} << true;
        QTest::newRow("stocktake not posted") << QStringList{"insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_status) values ('PD1', '20010001', 1, '100001', 0)"} << false;
    }
    void businessOfEveryKind()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, business);
        TestDatabase db;
        SeedGoods();
        Require(AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "10", "2")));
        for (const QString& sql : rows) ExecSql(sql);
        // The query and the change must agree: where business is reported, the change below has to
        // be refused.
        QCOMPARE(HasStockBusiness(kBolt, kMain), business);
        // Taken after the documents are planted, so a difference later can only come from the
        // change.
        const auto before = FullDump();
        const Outcome<> r = ChangeOpeningStock(Entry(kBolt, kMain, "12", "3"));
        QCOMPARE(bool(r), !business);
        // The tables are compared only after a refusal, because an accepted change is meant to
        // alter them.
        if (business) {
            QCOMPARE(r.refusal(), QString("该商品发生过业务，不能修改建账信息！"));
            QCOMPARE(FullDump(), before);
        }
    }

    void refusals()
    {
        TestDatabase db;
        SeedGoods();
        Require(AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "10", "2")));
        const auto before = FullDump();
        // The call is wrapped in a function so that it runs inside the loop, after the dump was
        // taken.
        struct Case {
            std::function<Outcome<>()> run;
            QString refusal;
        };
        // The nut has no entry and the bolt has one in kMain, so the bolt serves for the duplicate
        // add and the nut for changing or deleting what isn't there. Negative figures are refused,
        // while zero is allowed, as the "quantity 0" case shows.
        const QList<Case> cases = {
            {[] { return AddOpeningStock(PostingContext::Current(), Entry(kNut, kMain, "-1", "2")); }, "期初数量不能小于零！"},
            {[] { return AddOpeningStock(PostingContext::Current(), Entry(kNut, kMain, "1", "-2")); }, "成本价不能小于零！"},
            {[] { return ChangeOpeningStock(Entry(kBolt, kMain, "-1", "2")); }, "期初数量不能小于零！"},
            {[] { return AddOpeningStock(PostingContext::Current(), Entry("99999999", kMain, "1", "2")); }, "该商品信息已不存在！"},
            {[] { return AddOpeningStock(PostingContext::Current(), Entry(kNut, "999999", "1", "2")); }, "请选择仓库！"},
            {[] { return AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "1", "2")); }, "该商品在该仓库已经建账！"},
            {[] { return ChangeOpeningStock(Entry(kNut, kMain, "1", "2")); }, "该商品在该仓库还没有建账！"},
            {[] { return DeleteOpeningStock(PostingContext::Current(), kNut, kMain, kDate); }, "该商品在该仓库还没有建账！"},
        };
        for (const Case& c : cases) {
            const Outcome<> r = c.run();
            QVERIFY(!r);
            QCOMPARE(r.refusal(), c.refusal);
            // Compared with the one dump after each case, so a refusal that wrote something is
            // caught at once and can't colour the next case.
            QCOMPARE(FullDump(), before);
        }
    }

    void failureAtAnyStatementLeavesEverythingAsItWas()
    {
        TestDatabase db;
        SeedGoods();
        // Stock in the other warehouse gives the average something to take in while the statements
        // are made to fail.
        StockRow(kBolt, kOther, "5", "3");
        // The lower bound of 4 keeps the check from passing when the operation hardly reached the
        // database. The outcome is dropped because refusals are not what is tested here.
        QVERIFY(FailAtEveryStatement([] { (void)AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "10", "2")); }) >= 4);
        // Now added for real, since the change and the delete below need an entry. It would be
        // refused as a duplicate if the failed attempts had left one behind.
        Require(AddOpeningStock(PostingContext::Current(), Entry(kBolt, kMain, "10", "2")));
        QVERIFY(FailAtEveryStatement([] { (void)ChangeOpeningStock(Entry(kBolt, kMain, "12", "2.5")); }) >= 4);
        QVERIFY(FailAtEveryStatement([] { (void)DeleteOpeningStock(PostingContext::Current(), kBolt, kMain, kDate); }) >= 4);
    }
};

KZM_TEST(TestOpeningStock)

} // namespace test_opening_stock

#include "test_opening_stock.moc"
