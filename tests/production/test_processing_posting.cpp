// Processing orders: the posting writes header, journal, month rows, the
// products' stock at their production cost and the materials' stock, in
// every table as the cases below say; the waiting form and its audit post the
// same books; nothing stays of a posting, save or change that fails at any
// statement; the saves refuse in the window's order; without stock below zero
// allowed, both post only the materials the stock holds when they post.
#include "core/document.h"
#include "inventory/engine/kccx_rules.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_processing_posting {

using namespace production;
using namespace production_test;

namespace {

// The note is padded with spaces on purpose: the posted header is expected to hold it trimmed, as
// 加急. Number and warehouse vary by case, while handler, department and date stay fixed.
ProcessingOrder Order(const QString& docNo, const QString& warehouse = kMain)
{
    return {docNo, warehouse, kHandler, kDept, kDate, QStringLiteral("  加急  ")};
}

// Reserves a number of the order's date and enters "product qty" lines under it.
QString EnterOrder(const QStringList& lines, const PostingContext& ctx = PostingContext::Current())
{
    // The number has to exist before the first line, because lines are filed under it. With an
    // empty list the number is still reserved, which gives saveChecks its order without lines.
    const QString no = ReserveDocNo(ProcessingOrderKind(), kDate);
    for (const QString& l : lines) {
        const Outcome<qint64> id = AddProcessingProduct(ctx, no, l.section(' ', 0, 0), M(l.section(' ', 1, 1)));
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // string. A refused line therefore ends the whole run here, not just the current case.
        if (!id) qFatal("line refused: %s", qPrintable(id.refusal()));
    }
    return no;
}

// The tables in which a direct posting and an audited waiting order must agree. The waiting tables
// and the log are left out because the two routes fill them differently.
const QStringList kPostedTables{"kzm_scjgd", "kzm_scjgdlb", "kzm_scjgdpl", "kzm_goodslist",
                                "kzm_kcsp",  "kzm_goods",   "kzm_kcjs"};

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row. Every test builds its own TestDatabase and seeds it, so no case depends on the rows or the
// order of another.
class TestProcessingPosting : public QObject {
    Q_OBJECT
private slots:
    void posting_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("setup"); // "stock": P1 5 at 9 in the main warehouse, month rows there;
                                            // "moved": R1's material line taken from the main warehouse, which lacks it
        QTest::addColumn<QString>("stock");
        // g_jgpl goes up by one for a product made and g_plpl by one for each material line, so R1
        // used by two products shows 2. The two cost columns of a product move from the seeded 1
        // to its production cost, as P1 does to 8.2; g_pjjj stays at 7 throughout.
        QTest::addColumn<QString>("goods");  // g_sn|g_kc|g_jgpl|g_plpl|g_jj|g_cbj|g_pjjj
        // The first posting of a month takes a warehouse's figures from its stock after posting.
        // In the first row the main warehouse holds 8 R2 at 4.4 and 4 P1 at 8.2: 12 pieces worth
        // 35.2 + 32.8 = 68. The last two figures count only what was produced into the warehouse,
        // 4 pieces for 32.8.
        QTest::addColumn<QString>("months"); // ck_sn|js_sl|js_zje|js_jgsl|js_jgcb of 2024-03
        // Product rows (jg) come before material rows (pl). On a material row gl_sysl holds the
        // quantity of the product made, not of the material: P1 4 uses 8 of R1, and the row
        // carries gl_sl 8 and gl_sysl 4.
        QTest::addColumn<QString>("journal"); // gl_flag|g_sn|gl_dj|gl_sl|gl_zje|ck_sn|ck_name|ghs_name|gl_sysl

        // P1 costs 3 × 2 + 4.4 × 0.5 = 8.2 a unit, P2 3 × 1 + 10 × 0.25 = 5.5.
        QTest::newRow("one product, first posting of the month")
            << QStringList{"P1 4"} << kMain << ""
            << "100002|R1|92|3 / 100001|R2|8|4.4 / 100002|S1|8|10 / 100001|P1|4|8.2"
            << "P1|4|1|0|8.2|8.2|7 / P2|0|0|0|1|1|7 / P3|0|0|0|1|1|7 / R1|92|0|1|3|3|7 / R2|8|0|1|4.4|4.4|7 / "
               "S1|8|0|0|10|10|7"
            << "100001|12|68|4|32.8 / 100002|100|356|0|0"
            << "jg|P1|8.2|4|32.8|100001|主仓库|生产入库|4 / pl|R1|3|8|24|100002|配料仓库|配料消耗|4 / "
               "pl|R2|4.4|2|8.8|100001|主仓库|配料消耗|4";
        // R1 falls by 4 × 2 + 10 × 1 = 18 to 82, yet the journal keeps two R1 rows, 8 and 10, one
        // for each product. Materials of different products are not merged there.
        QTest::newRow("two products sharing a material of one warehouse")
            << QStringList{"P1 4", "P2 10"} << kMain << ""
            << "100002|R1|82|3 / 100001|R2|8|4.4 / 100002|S1|5.5|10 / 100001|P1|4|8.2 / 100001|P2|10|5.5"
            << "P1|4|1|0|8.2|8.2|7 / P2|10|1|0|5.5|5.5|7 / P3|0|0|0|1|1|7 / R1|82|0|2|3|3|7 / R2|8|0|1|4.4|4.4|7 / "
               "S1|5.5|0|1|10|10|7"
            << "100001|22|123|14|87.8 / 100002|87.5|301|0|0"
            << "jg|P1|8.2|4|32.8|100001|主仓库|生产入库|4 / jg|P2|5.5|10|55|100001|主仓库|生产入库|10 / "
               "pl|R1|3|8|24|100002|配料仓库|配料消耗|4 / pl|R2|4.4|2|8.8|100001|主仓库|配料消耗|4 / "
               "pl|R1|3|10|30|100002|配料仓库|配料消耗|10 / pl|S1|10|2.5|25|100002|配料仓库|配料消耗|10";
        // The 5 pieces at 9 and the 4 new ones become 9 at 8.2; an average would give (45 + 32.8)
        // / 9, about 8.64. Month rows that already exist move by the posting's change instead of
        // being taken from the stock: 7 + 4 − 2 = 9 and 70 + 32.8 − 8.8 = 94 in the main
        // warehouse, 3 − 8 = −5 and 30 − 24 = 6 in the parts warehouse.
        QTest::newRow("product in stock at another cost: replaced, not averaged")
            << QStringList{"P1 4"} << kMain << "stock"
            << "100002|R1|92|3 / 100001|R2|8|4.4 / 100002|S1|8|10 / 100001|P1|9|8.2"
            << "P1|9|1|0|8.2|8.2|7 / P2|0|0|0|1|1|7 / P3|0|0|0|1|1|7 / R1|92|0|1|3|3|7 / R2|8|0|1|4.4|4.4|7 / "
               "S1|8|0|0|10|10|7"
            << "100001|9|94|4|32.8 / 100002|-5|6|0|0"
            << "jg|P1|8.2|4|32.8|100001|主仓库|生产入库|4 / pl|R1|3|8|24|100002|配料仓库|配料消耗|4 / "
               "pl|R2|4.4|2|8.8|100001|主仓库|配料消耗|4";
        // Product and materials share one warehouse here, so its value stays 380: 0.9 of R1 and
        // 0.75 of S1 leave, and 1.65 of P2 arrives. S1 gives 0.3 × 0.25 = 0.075, which must not be
        // rounded away. The main warehouse gets its month row although nothing in it moved.
        QTest::newRow("fractional quantities into the parts warehouse")
            << QStringList{"P2 0.3"} << kParts << ""
            << "100002|R1|99.7|3 / 100001|R2|10|4.4 / 100002|S1|7.925|10 / 100002|P2|0.3|5.5"
            << "P1|0|0|0|1|1|7 / P2|0.3|1|0|5.5|5.5|7 / P3|0|0|0|1|1|7 / R1|99.7|0|1|3|3|7 / R2|10|0|0|4.4|4.4|7 / "
               "S1|7.925|0|1|10|10|7"
            << "100001|10|44|0|0 / 100002|107.925|380|0.3|1.65"
            << "jg|P2|5.5|0.3|1.65|100002|配料仓库|生产入库|0.3 / pl|R1|3|0.3|0.9|100002|配料仓库|配料消耗|0.3 / "
               "pl|S1|10|0.075|0.75|100002|配料仓库|配料消耗|0.3";
        // The material leaves the warehouse named on its own line, not the one where R1 lies. The
        // parts warehouse keeps its 100, the main one gets −8 at cost 3, and the product's total
        // is still 100 − 8 = 92. The main warehouse's month value counts the negative row: 35.2 +
        // 32.8 − 24 = 44.
        QTest::newRow("a material without a stock row gets a negative one")
            << QStringList{"P1 4"} << kMain << "moved"
            << "100002|R1|100|3 / 100001|R2|8|4.4 / 100002|S1|8|10 / 100001|P1|4|8.2 / 100001|R1|-8|3"
            << "P1|4|1|0|8.2|8.2|7 / P2|0|0|0|1|1|7 / P3|0|0|0|1|1|7 / R1|92|0|1|3|3|7 / R2|8|0|1|4.4|4.4|7 / "
               "S1|8|0|0|10|10|7"
            << "100001|4|44|4|32.8 / 100002|108|380|0|0"
            << "jg|P1|8.2|4|32.8|100001|主仓库|生产入库|4 / pl|R1|3|8|24|100001|主仓库|配料消耗|4 / "
               "pl|R2|4.4|2|8.8|100001|主仓库|配料消耗|4";
    }

    void posting()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, warehouse);
        QFETCH(QString, setup);
        QFETCH(QString, stock);
        QFETCH(QString, goods);
        QFETCH(QString, months);
        QFETCH(QString, journal);
        TestDatabase db;
        SeedProcessing();
        if (setup == "stock") {
            // The month rows deliberately differ from what the stock adds up to, so the result
            // shows whether the posting adjusts an existing row or works it out anew.
            StockRow("P1", kMain, "5", "9");
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2024-03', '100001', 7, 70), "
                    "('2024-03', '100002', 3, 30)");
        }
        const QString no = EnterOrder(lines);
        // This has to run between entering and posting: the material lines exist only once the
        // product is entered, and the posting reads their warehouse from them.
        if (setup == "moved") ExecSql("update kzm_scjgdpl set ck_sn='100001' where pl_gsn='R1'");

        // The real posting below uses the same number and lines, so it also checks that the failed
        // attempts left nothing: a leftover header would get it refused as already saved, and
        // leftover stock changes would spoil the exact figures.
        FailAtEveryStatement([&] { (void)PostProcessingOrder(PostingContext::Current(), Order(no, warehouse)); });
        const Outcome<int> r = PostProcessingOrder(PostingContext::Current(), Order(no, warehouse));
        QVERIFY2(r, qPrintable(r.refusal()));
        QCOMPARE(*r, int(lines.size()));

        // The operator comes from the posting context, the handler from the order, and the note
        // has lost its padding.
        QCOMPARE(Dump("select gl_djh, ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note from kzm_scjgd"),
                 QString("%1|%2|100001|U1|admin|2024-03-15|加急").arg(no, warehouse));
        QCOMPARE(StockRows(), stock);
        QCOMPARE(GoodsRows(), goods);
        QCOMPARE(MonthRows(), months);
        QCOMPARE(Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ck_name, ghs_name, gl_sysl from kzm_goodslist "
                      "order by id"),
                 journal);
        // With distinct, a single result row proves that all journal rows share these values. The
        // coalesce tells NULL from an empty string, and the empty string is what is expected in
        // ghs_sn.
        QCOMPARE(Dump("select distinct gl_djh, gl_kdrq, u_name, a_name, coalesce(ghs_sn, 'null'), gl_lr from kzm_goodslist"),
                 QString("%1|2024-03-15|李四|admin||0").arg(no));
        QCOMPARE(TotalsMismatch(), QString());
        // Exactly one log row is expected, so the attempts that failed above must not have logged
        // anything either.
        QCOMPARE(Dump("select a_name, log_note from kzm_log"),
                 QString("admin|增加生产加工单%1，共%2种商品").arg(no).arg(lines.size()));
        // Once posted, the number belongs to the saved order and its reservation is released.
        QVERIFY(!HoldsDocNo(no));
        // The lines stay as the posted order's.
        QCOMPARE(Rows("select g_sn from kzm_scjgdlb where gl_djh=? order by id", {no}).size(), lines.size());
        // Posted once only.
        QCOMPARE(PostProcessingOrder(PostingContext::Current(), Order(no, warehouse)).refusal(),
                 QString("单据号%1已经保存过了").arg(no));
    }

    // A material line is journalled under the first line of its product on
    // the order (that line's operator and quantity); one whose product line is
    // gone from the order still leaves the stock but is not journalled.
    void materialsFollowTheirProductLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("entered"); // operator of the lines
        QTest::addColumn<QString>("removed"); // product whose line is taken off after its materials were written
        QTest::addColumn<QString>("journal"); // gl_flag|g_sn|gl_sl|gl_sysl|a_name
        QTest::addColumn<QString>("stock");

        // The order is posted as admin, but the journal names 王五 on every row, because the
        // operator is taken from the product line and not from the posting context.
        QTest::newRow("lines entered by another operator")
            << QStringList{"P1 4", "P2 10"} << "王五" << ""
            << "jg|P1|4|4|王五 / jg|P2|10|10|王五 / pl|R1|8|4|王五 / pl|R2|2|4|王五 / pl|R1|10|10|王五 / "
               "pl|S1|2.5|10|王五"
            << "100002|R1|82|3 / 100001|R2|8|4.4 / 100002|S1|5.5|10 / 100001|P1|4|8.2 / 100001|P2|10|5.5";
        // P2 is not put into stock, yet its materials still go: R1 ends at 100 − 8 − 10 = 82 and
        // S1 at 8 − 2.5 = 5.5. Only the two materials of P1 reach the journal.
        QTest::newRow("a product's line gone from the order")
            << QStringList{"P1 4", "P2 10"} << "admin" << "P2"
            << "jg|P1|4|4|admin / pl|R1|8|4|admin / pl|R2|2|4|admin"
            << "100002|R1|82|3 / 100001|R2|8|4.4 / 100002|S1|5.5|10 / 100001|P1|4|8.2";
        // The same with the first line missing: R2 still drops to 8 for P1, while the journal
        // starts with P2 and lists its materials only.
        QTest::newRow("the first product's line gone")
            << QStringList{"P1 4", "P2 10"} << "admin" << "P1"
            << "jg|P2|10|10|admin / pl|R1|10|10|admin / pl|S1|2.5|10|admin"
            << "100002|R1|82|3 / 100001|R2|8|4.4 / 100002|S1|5.5|10 / 100001|P2|10|5.5";
    }

    void materialsFollowTheirProductLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, entered);
        QFETCH(QString, removed);
        QFETCH(QString, journal);
        QFETCH(QString, stock);
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder(lines, PostingContext::OnBehalfOf(entered));
        // Only the product line is deleted. Its material lines stay under the number, which is the
        // state these cases need.
        if (!removed.isEmpty()) ExecSql("delete from kzm_scjgdlb where gl_djh=? and g_sn=?", {no, removed});
        const Outcome<int> r = PostProcessingOrder(PostingContext::Current(), Order(no));
        QVERIFY2(r, qPrintable(r.refusal()));
        QCOMPARE(Dump("select gl_flag, g_sn, gl_sl, gl_sysl, a_name from kzm_goodslist order by id"), journal);
        QCOMPARE(StockRows(), stock);
    }

    // The save's checks in the window's order, each before anything is written.
    void saveChecks_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("refusal");
        // The first four rows leave later fields empty as well, so the expected message proves
        // which check comes first: lines, then handler, warehouse and department.
        QTest::newRow("no line, nothing chosen") << false << "" << "" << "" << "单据中没有业务发生，不能保存！";
        QTest::newRow("no handler, no warehouse") << true << "" << "" << "" << "请选择经办人！";
        QTest::newRow("no warehouse, no department") << true << "U1" << "" << "" << "请选择仓库！";
        QTest::newRow("no department") << true << "U1" << "100001" << "" << "请选择生产部门！";
        // From here on every field is filled and one key does not exist. Each row has just one bad
        // key, so these rows do not fix the order of the three existence checks among themselves.
        QTest::newRow("a department no longer there") << true << "U1" << "100001" << "999" << "生产部门不存在，请重新选择生产部门！";
        QTest::newRow("a handler no longer there") << true << "U9" << "100001" << "100001" << "经办人不存在，请重新选择经办人！";
        QTest::newRow("a warehouse no longer there") << true << "U1" << "999" << "100001" << "仓库不存在，请重新选择仓库！";
    }

    void saveChecks()
    {
        QFETCH(bool, lines);
        QFETCH(QString, handler);
        QFETCH(QString, warehouse);
        QFETCH(QString, dept);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder(lines ? QStringList{"P1 1"} : QStringList{});
        const ProcessingOrder o{no, warehouse, handler, dept, kDate, QString()};
        // Taken after the lines are entered, so the reservation and the lines belong to the
        // starting state. Both saves are measured against this one snapshot, and neither may
        // change a table.
        const auto before = FullDump();
        QCOMPARE(PostProcessingOrder(PostingContext::Current(), o).refusal(), refusal);
        QCOMPARE(SavePendingProcessingOrder(PostingContext::Current(), o).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A waiting order audited later posts the books a direct posting posts,
    // the rows in the name of whoever saved it, the log in the auditor's.
    void auditPostsWhatPostingPosts()
    {
        // Declared outside the block because the books must outlive the first database, which is
        // gone before the second one is created.
        QStringList direct;
        {
            TestDatabase db;
            SeedProcessing();
            const QString no = EnterOrder({"P1 4", "P2 10"}, As("张三"));
            QVERIFY(PostProcessingOrder(As("张三"), Order(no)));
            // Read while the first database still exists. Both routes enter and save as 张三, so an
            // audit that wrote the auditor's name into these tables would show up as a difference.
            direct = Books(kPostedTables);
        }
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder({"P1 4", "P2 10"}, As("张三"));
        const auto saved = SavePendingProcessingOrder(As("张三"), Order(no));
        QVERIFY2(saved, qPrintable(saved.refusal()));
        QCOMPARE(*saved, 2);
        // Nothing but the waiting rows and the log.
        QCOMPARE(Rows("select * from kzm_scjgdlb").size() + Rows("select * from kzm_scjgdpl").size() +
                     Rows("select * from kzm_goodslist").size() + Rows("select * from kzm_kcjs").size(),
                 0);
        QCOMPARE(Dump("select gl_djh, ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note, jg_zt from kzm_scjgdwsh"),
                 QString("%1|100001|100001|U1|张三|2024-03-15|加急|0").arg(no));
        // The line total is quantity times unit cost: 4 × 8.2 = 32.8 and 10 × 5.5 = 55.
        QCOMPARE(Dump("select g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name from kzm_scjgdwshlb order by id"),
                 QString("P1|4|0|8.2|32.8|张三 / P2|10|0|5.5|55|张三"));
        QCOMPARE(Rows("select * from kzm_scjgdwshpl").size(), 4);
        // The waiting order prints from its own rows.
        const SqlText print = ProcessingPrintSql(ProcessingTarget::Pending, no);
        QCOMPARE(Dump("select g_sn, gsn, pl_gsn, gname, pl_zsl from (" + print.sql + ") x", print.params),
                 QString("P1|P1|R1|原料一|8 / P1|P1|R2|原料二|2 / P2|P2|R1|原料一|10 / P2|P2|S1|半成品一|2.5"));
        const SqlText totals = ProcessingPrintTotalsSql(ProcessingTarget::Pending, no);
        // Both products together: 4 + 10 = 14 pieces and 32.8 + 55 = 87.8.
        QCOMPARE(Dump(totals.sql, totals.params), QString("14|87.8|0"));
        QCOMPARE(Dump("select * from (" + PendingProcessingOrdersSql("").sql + ") x"),
                 QString("%1|2024-03-15|100001|主仓库|生产部|14|87.8|李四|张三|未审核|加急").arg(no));

        // The audit below must still succeed on the same order, so a failed attempt may not leave
        // it marked as audited.
        FailAtEveryStatement([&] { (void)AuditPendingProcessingOrder(As("王五"), no); });
        const auto audited = AuditPendingProcessingOrder(As("王五"), no);
        QVERIFY2(audited, qPrintable(audited.refusal()));
        QCOMPARE(Books(kPostedTables), direct);
        QCOMPARE(Dump("select a_name, log_note from kzm_log order by id"),
                 QString("张三|增加未审核生产加工单%1，共2种商品 / 王五|审核生产加工单%1，共2种商品").arg(no));
        // The waiting header is kept after the audit with jg_zt changed from 0 to 1, and that
        // takes the order off the waiting list.
        QCOMPARE(Dump("select jg_zt from kzm_scjgdwsh"), QString("1"));
        QCOMPARE(Rows(PendingProcessingOrdersSql("").sql, PendingProcessingOrdersSql("").params), QStringList());

        // A second audit, and any change of the audited order, is refused and writes nothing.
        const auto before = FullDump();
        QVERIFY(!AuditPendingProcessingOrder(As("王五"), no));
        QVERIFY(!ChangeProcessingQuantity(As("王五"), ProcessingTarget::Pending, no, "P1", M("1")));
        // The id is that of a line that really exists, so the refusal comes from the order being
        // audited and not from an unknown line.
        QVERIFY(!DeleteProcessingProduct(ProcessingTarget::Pending, no,
                                         QueryInt("select min(id) from kzm_scjgdwshlb")));
        QVERIFY(!DeletePendingProcessingOrder(no));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // With stock below zero not allowed, the posting and the audit check the
    // materials against the stock as it stands when they post, whatever the
    // lines saw when they were entered; lines of one material add up.
    void materialsCheckedWhenPosted_data()
    {
        QTest::addColumn<QString>("route");   // "post" or "audit" (saved waiting first)
        QTest::addColumn<QString>("r1Stock"); // R1 in the parts warehouse once the lines are entered
        QTest::addColumn<bool>("allowed");    // cs_kc
        QTest::addColumn<QString>("refusal"); // empty: posted
        // P1 4 and P2 10 use 8 + 10 = 18 of R1.
        QTest::newRow("posting short of one piece") << "post" << "17" << false << "商品原料一库存不足，当前库存17";
        // Exactly enough passes, as 18 − 18 leaves zero. In the row above, 17 would cover either
        // line alone, 8 or 10, so only adding up both lines can refuse it.
        QTest::newRow("posting with just enough") << "post" << "18" << false << "";
        QTest::newRow("posting after the material is gone") << "post" << "0" << false << "商品原料一库存不足，当前库存0";
        QTest::newRow("audit after the material is gone") << "audit" << "3" << false << "商品原料一库存不足，当前库存3";
        QTest::newRow("audit with just enough") << "audit" << "18" << false << "";
        // With cs_kc set to 1 the same shortage is posted and R1 ends at 3 − 18 = −15.
        QTest::newRow("below zero allowed") << "audit" << "3" << true << "";
    }

    void materialsCheckedWhenPosted()
    {
        QFETCH(QString, route);
        QFETCH(QString, r1Stock);
        QFETCH(bool, allowed);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedProcessing();
        ExecSql("update kzm_xtcs set cs_kc=?", {allowed ? 1 : 0});
        // R1 still stands at 100 here, so entering the lines succeeds in every case and the
        // shortage can only be found later, at posting or audit.
        const QString no = EnterOrder({"P1 4", "P2 10"});
        // The waiting save also has to come before the stock drops, so that the audit is the step
        // under test.
        if (route == "audit") QVERIFY(SavePendingProcessingOrder(PostingContext::Current(), Order(no)));
        // Another workstation uses R1 meanwhile.
        ExecSql("update kzm_goods set g_kc=g_kc-(100-?) where g_sn='R1'", {M(r1Stock)});
        // The product's total was lowered by the same amount just before. With 17 wanted, both
        // fall by 83, and the check for mismatched totals at the end still holds.
        ExecSql("update kzm_kcsp set kc_sl=? where g_sn='R1'", {M(r1Stock)});
        const auto before = FullDump();
        // The audit is given only the number; warehouse, handler and the rest come from the
        // waiting order saved earlier.
        const Outcome<int> r = route == "audit" ? AuditPendingProcessingOrder(PostingContext::Current(), no)
                                                : PostProcessingOrder(PostingContext::Current(), Order(no));
        if (!refusal.isEmpty()) {
            QVERIFY(!r);
            QCOMPARE(r.refusal(), refusal);
            QCOMPARE(ChangedTables(before, FullDump()), QStringList());
            // A refused audit leaves the order waiting, so it can be audited again once there is
            // stock.
            if (route == "audit") QCOMPARE(Dump("select jg_zt from kzm_scjgdwsh"), QString("0"));
            return;
        }
        QVERIFY2(r, qPrintable(r.refusal()));
        QCOMPARE(Dump("select kc_sl from kzm_kcsp where g_sn='R1'"), (M(r1Stock) - M("18")).toString());
        QCOMPARE(TotalsMismatch(), QString());
    }

    // The waiting order's lines change while it waits: quantity, picked
    // products, deletions; the order goes with its last line.
    void pendingChanges()
    {
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder({"P1 4"});
        QVERIFY(SavePendingProcessingOrder(PostingContext::Current(), Order(no)));

        FailAtEveryStatement(
            [&] { (void)ChangeProcessingQuantity(PostingContext::Current(), ProcessingTarget::Pending, no, "P1", M("5")); });
        QVERIFY(ChangeProcessingQuantity(PostingContext::Current(), ProcessingTarget::Pending, no, "P1", M("5")));
        QCOMPARE(Dump("select g_sn, jg_sl, jg_cb, jg_zcb from kzm_scjgdwshlb"), QString("P1|5|8.2|41"));
        // The per-unit figures stay and only the totals follow the new quantity. For R1, 2 × 3 = 6
        // a unit, times 5 gives 10 pieces for 30; for R2, 0.5 × 4.4 = 2.2 a unit gives 2.5 pieces
        // for 11.
        QCOMPARE(Dump("select pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, ck_sn from kzm_scjgdwshpl order by id"),
                 QString("R1|2|3|6|10|30|100002 / R2|0.5|4.4|2.2|2.5|11|100001"));

        // Staged by the window (its own key), confirmed onto the waiting order.
        QVERIFY(StageProcessingProduct(PostingContext::Current(), "JG-window", "P2", M("2")));
        FailAtEveryStatement([&] { (void)ConfirmStagedProducts("JG-window", ProcessingTarget::Pending, no); });
        // Returns the number of products confirmed. The staged product must have survived the
        // failed attempts above, or there would be nothing left to confirm.
        QCOMPARE(*ConfirmStagedProducts("JG-window", ProcessingTarget::Pending, no), 1);
        QCOMPARE(Dump("select g_sn, jg_sl, jg_zcb from kzm_scjgdwshlb order by id"), QString("P1|5|41 / P2|2|11"));
        QCOMPARE(Rows("select * from kzm_scjgdwshpl where g_sn='P2'").size(), 2);
        // Confirming moves the staged rows: both staging tables end up empty, so the same products
        // cannot be confirmed twice.
        QCOMPARE(Rows("select * from kzm_tempspxf").size() + Rows("select * from kzm_scjgdpltmp").size(), 0);

        // Deleting goes by line id, not by product, so both ids are looked up first.
        const qint64 p1 = QueryInt("select id from kzm_scjgdwshlb where g_sn='P1'");
        const qint64 p2 = QueryInt("select id from kzm_scjgdwshlb where g_sn='P2'");
        FailAtEveryStatement(
            [&] { (void)DeleteProcessingProduct(ProcessingTarget::Pending, no, p1); });
        QVERIFY(DeleteProcessingProduct(ProcessingTarget::Pending, no, p1));
        QCOMPARE(Dump("select g_sn from kzm_scjgdwshpl order by id"), QString("P2 / P2"));
        // P2 is still on the order, so the header stays. Deleting P2 below takes the header and
        // the last material rows with it.
        QCOMPARE(Rows("select * from kzm_scjgdwsh").size(), 1);
        QVERIFY(DeleteProcessingProduct(ProcessingTarget::Pending, no, p2));
        QCOMPARE(Rows("select * from kzm_scjgdwsh").size() + Rows("select * from kzm_scjgdwshpl").size(), 0);
    }

    // The pending save fails at any statement without leaving anything.
    void pendingSaveFailures()
    {
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder({"P1 4", "P2 1"});
        FailAtEveryStatement([&] { (void)SavePendingProcessingOrder(PostingContext::Current(), Order(no)); });
        // Saving the same number again works only if the failed attempts kept the entered lines
        // and left no waiting header behind.
        QVERIFY(SavePendingProcessingOrder(PostingContext::Current(), Order(no)));
        QVERIFY(DeletePendingProcessingOrder(no));
        QCOMPARE(Rows("select * from kzm_scjgdwsh").size() + Rows("select * from kzm_scjgdwshlb").size() +
                     Rows("select * from kzm_scjgdwshpl").size(),
                 0);
    }

    // A date change moves both the product and the material lines; giving
    // the number up deletes both.
    void numberCarriesBothLineSets()
    {
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder({"P1 1", "P2 1"});
        const QString moved = RenumberDocument(ProcessingOrderKind(), no, "2024-03-16");
        QVERIFY(moved.startsWith("JG240316"));
        // Each query returns a single number only if every line has moved; one line left under the
        // old number would add a second value.
        QCOMPARE(Dump("select distinct gl_djh from kzm_scjgdlb") + "," + Dump("select distinct gl_djh from kzm_scjgdpl"),
                 moved + "," + moved);
        // Numbers count the waiting orders too.
        ExecSql("insert into kzm_scjgdwsh (gl_djh, jg_zt) values ('JG240317010005', 0)");
        // The inserted waiting order is the only one of that date, so the 6 at the end can only
        // come from counting it.
        QCOMPARE(NextDocNo(ProcessingOrderKind(), "2024-03-17"), QString("JG240317010006"));
        // The new number is given up, since the lines no longer stand under the old one.
        QVERIFY(GiveUpDocNo(moved));
        QCOMPARE(Rows("select * from kzm_scjgdlb").size() + Rows("select * from kzm_scjgdpl").size(), 0);
    }

    // The stock query's "查看单据" previews a posted order from the rows the posting wrote.
    void historyPreview()
    {
        TestDatabase db;
        SeedProcessing();
        const QString no = EnterOrder({"P1 4", "P2 10"});
        QVERIFY(PostProcessingOrder(PostingContext::Current(), Order(no)));
        const std::optional<DocumentView> view = HistoryDocumentView(no);
        // Must come before the view is used: the optional is empty when no document is found, and
        // reading it then is undefined.
        QVERIFY(view);
        QCOMPARE(view->templateName, QString("cpjgd.fr3"));
        QCOMPARE(Dump("select g_sn, pl_gsn, pl_zsl from (" + view->lines.sql + ") x", view->lines.params),
                 QString("P1|R1|8 / P1|R2|2 / P2|R1|10 / P2|S1|2.5"));
        // The header's totals come from the posted lines, 4 + 10 pieces and 32.8 + 55 in cost, and
        // match those the waiting order prints for the same lines.
        QCOMPARE(Dump("select deName, zsl, zcb, bfsl from (" + view->header.sql + ") x", view->header.params),
                 QString("生产部|14|87.8|0"));
    }
};

KZM_TEST_GUILESS(TestProcessingPosting)

} // namespace test_processing_posting

#include "test_processing_posting.moc"
