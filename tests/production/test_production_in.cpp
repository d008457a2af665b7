// Production in and production return: the posting writes header, journal
// (the department as partner), month rows and stock at the line's cost in
// every table as the cases say; a waiting production in keeps its total equal
// to its lines while it changes and its audit posts the books a direct
// posting posts; nothing stays of a posting, save, change or audit that
// fails at any statement.
#include "core/document.h"
#include "inventory/engine/kccx_rules.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_posting.h"
#include "production/engine/scrk_rules.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_production_in {

using namespace production;
using namespace production_test;

namespace {

// Builds a header with the fixture's fixed warehouse, handler, department and date. The note is
// padded with blanks on purpose: the posted header and the waiting list are both expected to show
// it trimmed, as "加急". Without a total the header takes the sum of its lines.
ProductionDocument Doc(ProductionKind kind, const QString& docNo, std::optional<Money> total = std::nullopt)
{
    return {kind, docNo, kMain, kHandler, kDept, kDate, QStringLiteral(" 加急 "), total};
}

// Reserves a number and enters "goods qty cost" lines under it through the kind's line writer.
QString Enter(ProductionKind kind, const QStringList& lines, const PostingContext& ctx = PostingContext::Current())
{
    // Each entry line needs three fields parted by single blanks, as f[0] to f[2] are read
    // unchecked. An empty list still reserves a number, which gives the tests a document without
    // lines.
    const QString no = ReserveDocNo(kind == ProductionKind::Return ? ProductionReturnKind() : ProductionInKind(), kDate);
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(ctx, no, {f[0], M(f[1]), M(f[2])});
    }
    return no;
}

// Needs an open TestDatabase. The one stock row is worth 3 × 5 = 15, the amount from which the
// month figures of the posting cases start.
void Seed()
{
    SeedGoods();
    StockRow("P1", kMain, "3", "5");
}

// The tables in which a direct posting and an audit must agree. The log and the waiting tables
// stay out, because the two paths write them differently.
const QStringList kPostedTables{"kzm_scrkd", "kzm_scrksp", "kzm_goodslist", "kzm_kcsp", "kzm_goods", "kzm_kcjs"};

} // namespace

// The slots that touch the database open a TestDatabase of their own, so no test relies on rows
// another one left or on the order they run in.
class TestProductionIn : public QObject {
    Q_OBJECT
private slots:
    void posting_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QStringList>("lines"); // goods qty cost
        QTest::addColumn<QString>("total");     // the overtyped total, empty: none
        QTest::addColumn<QString>("stock");
        // g_jgpl goes up by one per line, for returns too, while g_jj and g_cbj take the cost of
        // the goods' last line. A goods the document does not name keeps its 1|1, and g_pjjj stays
        // 7 throughout.
        QTest::addColumn<QString>("goods");    // g_sn|g_kc|g_jgpl|g_plpl|g_jj|g_cbj|g_pjjj of P1, P2
        // The month amount adds the line amounts to the opening 15 and does not revalue the stock.
        // In the first case that is 15 + 12 + 10 = 37, although 5 at 6 and 4 at 2.5 would make 40.
        // The second warehouse's row has to stay at zero.
        QTest::addColumn<QString>("months");   // ck_sn|js_sl|js_zje|js_jgsl|js_jgcb
        QTest::addColumn<QString>("header");   // sc_flag|sc_yfje|sc_sfje
        QTest::addColumn<QString>("journal");  // gl_flag|g_sn|gl_dj|gl_sl|gl_zje|gl_sysl

        // P1 starts with 3 at 5 in the main warehouse, P2 without a row.
        QTest::newRow("in: goods with and without a stock row")
            << false << QStringList{"P1 2 6", "P2 4 2.5"} << ""
            << "100001|P1|5|6 / 100001|P2|4|2.5" << "P1|5|1|0|6|6|7 / P2|4|1|0|2.5|2.5|7"
            << "100001|9|37|6|22 / 100002|0|0|0|0" << "1|22|22" << "sc|P1|6|2|12|2 / sc|P2|2.5|4|10|4";
        // The stock becomes 3 + 1 + 2 = 6, all at 7, the cost of the later line, with no
        // averaging. The month amount is 15 + 6 + 14 = 35, and the journal keeps one row per line
        // at that line's own cost.
        QTest::newRow("in: one goods on two lines keeps the last cost")
            << false << QStringList{"P1 1 6", "P1 2 7"} << ""
            << "100001|P1|6|7" << "P1|6|2|0|7|7|7 / P2|0|0|0|1|1|7"
            << "100001|6|35|3|20 / 100002|0|0|0|0" << "1|20|20" << "sc|P1|6|1|6|1 / sc|P1|7|2|14|2";
        // The typed 20 reaches both header amounts, while the journal keeps 2 × 6 = 12 and the
        // month amount is 15 + 12 = 27.
        QTest::newRow("in: the overtyped total is the header's only")
            << false << QStringList{"P1 2 6"} << "20"
            << "100001|P1|5|6" << "P1|5|1|0|6|6|7 / P2|0|0|0|1|1|7"
            << "100001|5|27|2|12 / 100002|0|0|0|0" << "1|20|20" << "sc|P1|6|2|12|2";
        // A return may take more than there is: P1 goes from 3 to -2, and P2 gets a new stock row
        // at -1. The header is -(20 + 2) = -22 and the month amount 15 - 22 = -7. Quantities and
        // amounts in the journal are negative, but gl_sysl stays positive.
        QTest::newRow("return: below zero, and a goods without a row")
            << true << QStringList{"P1 5 4", "P2 1 2"} << ""
            << "100001|P1|-2|4 / 100001|P2|-1|2" << "P1|-2|1|0|4|4|7 / P2|-1|1|0|2|2|7"
            << "100001|-3|-7|-6|-22 / 100002|0|0|0|0" << "-1|-22|-22" << "st|P1|4|-5|-20|5 / st|P2|2|-1|-2|1";
    }

    void posting()
    {
        QFETCH(bool, isReturn);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        QFETCH(QString, stock);
        QFETCH(QString, goods);
        QFETCH(QString, months);
        QFETCH(QString, header);
        QFETCH(QString, journal);
        TestDatabase db;
        Seed();
        const ProductionKind kind = isReturn ? ProductionKind::Return : ProductionKind::In;
        const QString no = Enter(kind, lines);
        const ProductionDocument d = Doc(kind, no, total.isEmpty() ? std::nullopt : std::optional<Money>(M(total)));

        // This has to run before the real posting, since a number that is already posted is
        // refused. The posting that follows also proves that the failed attempts left the entered
        // lines and the number usable.
        FailAtEveryStatement([&] { (void)PostProductionDocument(PostingContext::Current(), d); });
        const Outcome<int> r = PostProductionDocument(PostingContext::Current(), d);
        QVERIFY2(r, qPrintable(r.refusal()));
        // The result counts lines, not different goods: two lines of P1 give 2. The log text
        // further down uses the same count.
        QCOMPARE(*r, int(lines.size()));

        // The coalesce tells a null partner from an empty one; the expected "||" means ghs_sn is
        // an empty text in the header. The department stands in de_sn there and becomes the
        // partner only in the journal.
        QCOMPARE(Dump("select gl_djh, coalesce(ghs_sn, 'null'), ck_sn, de_sn, u_sn, a_name, sc_rq, sc_note from kzm_scrkd"),
                 QString("%1||100001|100001|U1|admin|2024-03-15|加急").arg(no));
        QCOMPARE(Dump("select sc_flag, sc_yfje, sc_sfje from kzm_scrkd"), header);
        QCOMPARE(Dump("select distinct sc_flag from kzm_scrksp"), isReturn ? QString("-1") : QString("1"));
        QCOMPARE(StockRows(), stock);
        // Both goods are read even when the document names just P1, so a posting that touched the
        // other one would show.
        QCOMPARE(Dump("select g_sn, g_kc, g_jgpl, g_plpl, g_jj, g_cbj, g_pjjj from kzm_goods where g_sn in ('P1', 'P2') "
                      "order by g_sn"),
                 goods);
        QCOMPARE(Dump("select ck_sn, js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-03' "
                      "and ck_sn in ('100001', '100002') order by ck_sn"),
                 months);
        QCOMPARE(Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, gl_sysl from kzm_goodslist order by id"), journal);
        // The distinct must leave a single row, so all journal lines of the document share these
        // values. The department's code and name fill the partner columns ghs_sn and ghs_name.
        QCOMPARE(Dump("select distinct gl_djh, gl_kdrq, ck_sn, ck_name, ghs_sn, ghs_name, u_name, a_name, gl_lr "
                      "from kzm_goodslist"),
                 QString("%1|2024-03-15|100001|主仓库|100001|生产部|李四|admin|0").arg(no));
        QCOMPARE(TotalsMismatch(), QString());
        QCOMPARE(Dump("select log_note from kzm_log"),
                 (isReturn ? QString("增加生产退库单%1，共%2种商品") : QString("增加生产加入库商品%1，共%2种商品"))
                     .arg(no)
                     .arg(lines.size()));
        QCOMPARE(PostProductionDocument(PostingContext::Current(), d).refusal(), QString("单据号%1已经保存过了").arg(no));

        // The stock query previews the posted document from these rows.
        const std::optional<DocumentView> view = HistoryDocumentView(no);
        QVERIFY(view);
        QCOMPARE(view->templateName, isReturn ? QString("sctkd.fr3") : QString("scrkd.fr3"));
        QCOMPARE(Rows(view->lines.sql, view->lines.params).size(), lines.size());
        // The header statement is wrapped as a derived table, so it must stay valid as a subquery
        // and keep the column names deName and Note.
        QCOMPARE(Dump("select deName, Note from (" + view->header.sql + ") x", view->header.params), QString("生产部|加急"));
    }

    // The checks before anything is written, in the window's order.
    void saveChecks()
    {
        TestDatabase db;
        Seed();
        // This document has no lines and no header fields either, so its refusal shows that the
        // check for lines comes first. Each later case fills one more field and so reaches the
        // next check: handler, warehouse, department chosen, department existing. The handler is
        // asked for before the warehouse, although the warehouse comes first in the struct.
        const QString empty = Enter(ProductionKind::In, {});
        const QString no = Enter(ProductionKind::In, {"P1 1 6"});
        struct Case {
            ProductionDocument d;
            QString refusal;
        } cases[] = {
            {{ProductionKind::In, empty, "", "", "", kDate, "", {}}, "单据中没有业务发生，不能保存！"},
            {{ProductionKind::In, no, "", "", "", kDate, "", {}}, "请选择经办人！"},
            {{ProductionKind::In, no, "", kHandler, "", kDate, "", {}}, "请选择仓库！"},
            {{ProductionKind::In, no, kMain, kHandler, "", kDate, "", {}}, "请选择生产部门！"},
            {{ProductionKind::In, no, kMain, kHandler, "999", kDate, "", {}}, "生产部门不存在，请重新选择生产部门！"},
        };
        // Taken after the lines were entered, so that they belong to the state which the refused
        // calls must leave as it is.
        const auto before = FullDump();
        for (const Case& c : cases) {
            QCOMPARE(PostProductionDocument(PostingContext::Current(), c.d).refusal(), c.refusal);
            QCOMPARE(SavePendingProductionIn(PostingContext::Current(), c.d).refusal(), c.refusal);
        }
        // A return has no waiting form.
        QVERIFY(!SavePendingProductionIn(PostingContext::Current(), Doc(ProductionKind::Return, no)));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A waiting production in changes while it waits, its total following its
    // lines; its audit then posts what posting the same lines directly posts.
    void auditPostsWhatPostingPosts()
    {
        QStringList direct;
        {
            TestDatabase db;
            Seed();
            // These are the lines the waiting document ends up with below: P2 raised from 4 to 5,
            // P3 deleted, and P1 1 at 6.5 added last. The order counts, because the last cost of
            // P1 becomes its stock cost. A change to the steps below needs the same change here.
            const QString no = Enter(ProductionKind::In, {"P1 2 6", "P2 5 2.5", "P1 1 6.5"}, As("张三"));
            QVERIFY(PostProductionDocument(As("张三"), Doc(ProductionKind::In, no)));
            direct = Books(kPostedTables);
        }
        TestDatabase db;
        Seed();
        const QString no = Enter(ProductionKind::In, {"P1 2 6", "P2 4 2.5", "P3 1 1"}, As("张三"));
        FailAtEveryStatement([&] { (void)SavePendingProductionIn(As("张三"), Doc(ProductionKind::In, no, M("99"))); });
        QCOMPARE(*SavePendingProductionIn(As("张三"), Doc(ProductionKind::In, no, M("99"))), 3);
        // Saving as waiting moves the lines out of the entry table and writes no journal. Two
        // counts that add up to 0 are both 0.
        QCOMPARE(Rows("select * from kzm_scrksp").size() + Rows("select * from kzm_goodslist").size(), 0);
        const auto pendingHeader = [] { return Dump("select sc_flag, sc_yfje, sc_sfje, sc_zt, a_name from kzm_scrkdwsh"); };
        QCOMPARE(pendingHeader(), QString("1|23|23|0|张三")); // the lines' sum, not the overtyped total
        QCOMPARE(Dump("select * from (" + PendingProductionInSql("").sql + ") x"),
                 QString("%1|2024-03-15|23|100001|主仓库|生产部|李四|张三|未审核|加急").arg(no));

        const SqlText print = ProductionPrintSql(ProductionTarget::Pending, no);
        QCOMPARE(Dump("select g_sn, g_name, sc_sl, sc_zje from (" + print.sql + ") x", print.params),
                 QString("P1|产品一|2|12 / P2|产品二|4|10 / P3|产品三|1|1"));
        // Lines are addressed by id. P2 and P3 have one waiting line each at this point, so the
        // goods code finds exactly one; the ids are kept for the later steps.
        const qint64 p2 = QueryInt("select id from kzm_scrkspwsh where g_sn='P2'");
        const qint64 p3 = QueryInt("select id from kzm_scrkspwsh where g_sn='P3'");
        FailAtEveryStatement([&] { (void)ChangeProductionLine(ProductionTarget::Pending, no, p2, M("9"), M("5")); });
        QVERIFY(ChangeProductionLine(ProductionTarget::Pending, no, p2, M("9"), M("5")));
        // The cost passed was 9, yet the waiting line keeps its own 2.5 and takes just the new
        // quantity: 5 × 2.5 = 12.5. The header follows with 12 + 12.5 + 1 = 25.5.
        QCOMPARE(Dump("select sc_dj, sc_sl, sc_zje from kzm_scrkspwsh where id=?", {p2}), QString("2.5|5|12.5"));
        QCOMPARE(pendingHeader(), QString("1|25.5|25.5|0|张三"));

        const Outcome<qint64> staged = StageProductionLine(As("张三"), "K-SC", "P1", M("6.5"), M("3"));
        QVERIFY(staged);
        // The staged line's quantity changed: its amount follows at its cost.
        QVERIFY(ChangeStagedProductionLine("K-SC", *staged, M("1")));
        QCOMPARE(Dump("select ts_sl, ts_zje from kzm_tempspxf where id=?", {*staged}), QString("1|6.5"));
        FailAtEveryStatement([&] { (void)ConfirmStagedProductionLines("K-SC", ProductionTarget::Pending, no, 1); });
        QCOMPARE(*ConfirmStagedProductionLines("K-SC", ProductionTarget::Pending, no, 1), 1);
        // The confirmed line adds 1 × 6.5 to 25.5, which gives 32. Deleting P3 at 1 then leaves
        // 31.
        QCOMPARE(pendingHeader(), QString("1|32|32|0|张三"));

        FailAtEveryStatement([&] { (void)DeleteProductionLine(ProductionTarget::Pending, no, p3); });
        QVERIFY(DeleteProductionLine(ProductionTarget::Pending, no, p3));
        QCOMPARE(pendingHeader(), QString("1|31|31|0|张三"));

        FailAtEveryStatement([&] { (void)AuditPendingProductionIn(As("王五"), no); });
        const Outcome<int> audited = AuditPendingProductionIn(As("王五"), no);
        QVERIFY2(audited, qPrintable(audited.refusal()));
        QCOMPARE(*audited, 3);
        // The audit is done by another operator than the one who saved, and the books must still
        // equal those of the direct posting.
        QCOMPARE(Books(kPostedTables), direct);
        // Two entries in all: the changes made while the document waited log nothing, and neither
        // do the attempts that failed.
        QCOMPARE(Dump("select a_name, log_note from kzm_log order by id"),
                 QString("张三|增加未审核生产入库单%1，共3种商品 / 王五|审核生产入库单%1，共3种商品").arg(no));
        // The audit keeps the waiting header and marks it with sc_zt 1. That mark is what the
        // refusals below are about, and why one waiting header is still counted at the end.
        QCOMPARE(Dump("select sc_zt from kzm_scrkdwsh"), QString("1"));

        // Audited: no second audit, no change, no deletion.
        const auto before = FullDump();
        QVERIFY(!AuditPendingProductionIn(As("王五"), no));
        QVERIFY(!ChangeProductionLine(ProductionTarget::Pending, no, p2, M("2.5"), M("1")));
        QVERIFY(!DeleteProductionLine(ProductionTarget::Pending, no, p2));
        QVERIFY(!ConfirmStagedProductionLines("K-SC", ProductionTarget::Pending, no, 1));
        QVERIFY(!DeletePendingProductionIn(no));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());

        // Another one deleted while it waits: its lines go with it.
        const QString other = Enter(ProductionKind::In, {"P2 1 2.5"}, As("张三"));
        QVERIFY(SavePendingProductionIn(As("张三"), Doc(ProductionKind::In, other)));
        QVERIFY(DeletePendingProductionIn(other));
        QCOMPARE(Dump("select count(*) from kzm_scrkdwsh where gl_djh=?", {other}), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_scrkspwsh where gl_djh=?", {other}), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_scrkdwsh"), QString("1"));
    }

    // The stock limits requisitions only, and taking exactly the whole stock is allowed: 5 of 5
    // passes, 5.01 does not. A quantity of 0 or less is refused for both kinds with the same text.
    void departmentLine_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        const QString above = "领用数量不能大于库存数量，重新输入！";
        const QString zero = "数量不能为0，重新输入！";
        QTest::newRow("requisition of the whole stock") << false << "5" << "5" << "";
        QTest::newRow("requisition above the stock") << false << "5" << "5.01" << above;
        QTest::newRow("return above the stock") << true << "5" << "8" << "";
        QTest::newRow("return without stock") << true << "0" << "1" << "";
        QTest::newRow("zero") << false << "5" << "0" << zero;
        QTest::newRow("negative requisition") << false << "5" << "-1" << zero;
        QTest::newRow("negative return") << true << "5" << "-1" << zero;
    }

    void departmentLine()
    {
        QFETCH(bool, isReturn);
        QFETCH(QString, stock);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        // An accepted line is recognised by its empty refusal text, so one comparison serves both
        // outcomes.
        QCOMPARE(CheckDepartmentLine(isReturn, M(stock), M(qty)).refusal(), refusal);
    }

    // Line maintenance of the document being entered and of a waiting one.
    void lines()
    {
        TestDatabase db;
        Seed();
        // The line dialog refuses a quantity that is not above 0.
        for (const char* q : {"0", "-1"}) {
            QCOMPARE(StageProductionLine(PostingContext::Current(), "K-SC", "P1", M("6"), M(q)).refusal(), QString("数量不能为0！"));
            // No line has been entered in this database yet, so the quantity must be refused
            // before the line is looked up.
            QCOMPARE(ChangeProductionLine(ProductionTarget::Entry, "SC1", 1, M("6"), M(q)).refusal(),
                     QString("数量不能为0！"));
        }
        // The starting cost is 7 and not the 5 of the stock row.
        QCOMPARE(ProductionStartingCost("P1"), M("7"));

        // "删除" on the document being entered takes every line of the goods.
        const QString no = Enter(ProductionKind::Return, {"P1 1 6", "P2 1 2", "P1 2 6"});
        QVERIFY(DeleteProductionLine(ProductionTarget::Entry, no, QueryInt("select min(id) from kzm_scrksp")));
        // The line already carries -1 here, before any posting: the sign is set when a line of a
        // return is entered.
        QCOMPARE(Dump("select g_sn, sc_flag from kzm_scrksp"), QString("P2|-1"));
        QVERIFY(ChangeProductionLine(ProductionTarget::Entry, no, QueryInt("select id from kzm_scrksp"), M("3"), M("4")));
        // Unlike a waiting line, a line still being entered takes the new cost as well: 3 × 4 =
        // 12.
        QCOMPARE(Dump("select sc_dj, sc_sl, sc_zje from kzm_scrksp"), QString("3|4|12"));

        // A waiting document goes with its last line.
        const QString waiting = Enter(ProductionKind::In, {"P1 1 6"});
        QVERIFY(SavePendingProductionIn(PostingContext::Current(), Doc(ProductionKind::In, waiting)));
        QVERIFY(DeleteProductionLine(ProductionTarget::Pending, waiting, QueryInt("select id from kzm_scrkspwsh")));
        QCOMPARE(Rows("select * from kzm_scrkdwsh").size(), 0);

        // Staged lines are the window's own, whoever the operator.
        const QString mine = Enter(ProductionKind::In, {});
        QVERIFY(StageProductionLine(As("甲"), "K-other", "P1", M("6"), M("1")));
        QVERIFY(StageProductionLine(As("甲"), mine, "P2", M("2"), M("3")));
        // The first argument selects the staged lines by their key, here the document's own
        // number. The line under K-other must stay staged, while the confirmed one leaves the
        // staging table.
        QCOMPARE(*ConfirmStagedProductionLines(mine, ProductionTarget::Entry, mine, 1), 1);
        // Confirming gets no operator, so the name 甲 on the line comes from the staged row.
        QCOMPARE(Dump("select g_sn, sc_dj, sc_sl, sc_zje, a_name from kzm_scrksp where gl_djh=?", {mine}),
                 QString("P2|2|3|6|甲"));
        QCOMPARE(Dump("select g_sn, yl_djh from kzm_tempspxf"), QString("P1|K-other"));
    }
};

KZM_TEST_GUILESS(TestProductionIn)

} // namespace test_production_in

#include "test_production_in.moc"
