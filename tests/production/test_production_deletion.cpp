// Taking production and department documents back: posting then deleting a
// document leaves every table as it was but the log and the prices the
// posting replaced; a processing order deleted in a later month corrects that
// month's rows; scrap moves stock and the month by the change of its total;
// refusals change nothing; nothing stays of a posting, deletion or scrap
// that fails at any statement.
#include "core/document.h"
#include "production/engine/bmly_posting.h"
#include "production/engine/cpjg_bf_posting.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/cpjgcx_posting.h"
#include "production/engine/documentkinds.h"
#include "production/engine/scrk_posting.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_production_deletion {

using namespace production;
using namespace production_test;

namespace {

const PostingContext kMarch = As(QStringLiteral("admin"));
const PostingContext kMay{QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("2024-05-02 09:00:00")};

// Empty month rows of both warehouses.
void MonthRows(const QString& month)
{
    for (const QString& w : {kMain, kParts})
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, js_xslr, js_xscb, "
                "js_jgsl, js_jgcb, js_wfsl, js_wfcb) values (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                {month, w});
}

// The processing seed, P1 held in the main warehouse (3 at 5), month rows of
// March and May for both warehouses already there.
void Seed()
{
    SeedProcessing();
    StockRow("P1", kMain, "3", "5");
    MonthRows("2024-03");
    MonthRows("2024-05");
}

const DocumentKind& KindOf(const QString& prefix)
{
    const DocumentKind* k = FindDocumentKind(prefix);
    if (!k) qFatal("no kind %s", qPrintable(prefix));
    return *k;
}

// Reserves a number of the kind and enters "goods qty price" lines under it
// ("goods qty" for a processing order).
QString Enter(const QString& prefix, const QStringList& lines)
{
    production::RegisterDocumentKinds();
    const QString no = ReserveDocNo(KindOf(prefix), kDate);
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(kMarch, no, {f[0], M(f[1]), f.size() > 2 ? M(f[2]) : Money()});
    }
    return no;
}

Outcome<int> Post(const QString& no, const QString& warehouse)
{
    const QString prefix = no.left(2);
    if (prefix == "JG") return PostProcessingOrder(kMarch, {no, warehouse, kHandler, kDept, kDate, QString()});
    if (prefix == "SC" || prefix == "ST")
        return PostProductionDocument(kMarch, {prefix == "ST" ? ProductionKind::Return : ProductionKind::In, no, warehouse,
                                               kHandler, kDept, kDate, QString(), {}});
    return PostDepartmentDocument(kMarch, {prefix == "LT" ? DepartmentKind::Return : DepartmentKind::Requisition, no,
                                           warehouse, kHandler, kDept, kDate, QString(), {}});
}

Outcome<int> Delete(const PostingContext& ctx, const QString& no)
{
    const QString prefix = no.left(2);
    if (prefix == "JG") return DeleteProcessingOrder(ctx, no);
    if (prefix == "SC" || prefix == "ST") return DeleteProductionDocument(ctx, no);
    return DeleteDepartmentDocument(ctx, no);
}

QString MonthRowsOf(const QString& month)
{
    return Dump("select ck_sn, js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq=? order by ck_sn", {month});
}

} // namespace

class TestProductionDeletion : public QObject {
    Q_OBJECT
private slots:
    // Posted and deleted in its own month: the books are as before but for
    // the log and the kept values, the cost prices the posting replaced (and
    // the production count of a production document).
    void postThenDelete_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("stock"); // kzm_kcsp afterwards
        QTest::addColumn<QString>("goods"); // GoodsRows afterwards
        QTest::addColumn<QString>("log");   // %1 the number

        // R1 100 at 3 and S1 8 at 10 in the parts warehouse, R2 10 at 4.4 and
        // P1 3 at 5 in the main one; g_jj and g_cbj of P1 are 1.
        const QString seededGoods = "P2|0|0|0|1|1|7 / P3|0|0|0|1|1|7 / ";
        QTest::newRow("department requisition")
            << "LY" << kParts << QStringList{"R1 2 3.5", "S1 1 10"}
            << "100002|R1|100|3.5 / 100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|5"
            << "P1|3|0|0|1|1|7 / " + seededGoods + "R1|100|0|0|3.5|3.5|7 / R2|10|0|0|4.4|4.4|7 / S1|8|0|0|10|10|7"
            << "增加部门领用商品%1，共2种商品 / 删除部门领用单%1，共2种商品";
        QTest::newRow("department return")
            << "LT" << kParts << QStringList{"R1 2 3.5", "S1 1 10"}
            << "100002|R1|100|3.5 / 100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|5"
            << "P1|3|0|0|1|1|7 / " + seededGoods + "R1|100|0|0|3.5|3.5|7 / R2|10|0|0|4.4|4.4|7 / S1|8|0|0|10|10|7"
            << "增加部门退回商品%1，共2种商品 / 删除部门退回单%1，共2种商品";
        QTest::newRow("production in")
            << "SC" << kMain << QStringList{"P1 2 6"}
            << "100002|R1|100|3 / 100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|6"
            << "P1|3|1|0|6|6|7 / " + seededGoods + "R1|100|0|0|3|3|7 / R2|10|0|0|4.4|4.4|7 / S1|8|0|0|10|10|7"
            << "增加生产加入库商品%1，共1种商品 / 删除生产单%1，共1种商品";
        QTest::newRow("production return")
            << "ST" << kMain << QStringList{"P1 1 4"}
            << "100002|R1|100|3 / 100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|4"
            << "P1|3|1|0|4|4|7 / " + seededGoods + "R1|100|0|0|3|3|7 / R2|10|0|0|4.4|4.4|7 / S1|8|0|0|10|10|7"
            << "增加生产退库单%1，共1种商品 / 删除生产单%1，共1种商品";
        // P1 costs 3 × 2 + 4.4 × 0.5 = 8.2 a unit; the counters come back.
        QTest::newRow("processing order")
            << "JG" << kMain << QStringList{"P1 4"}
            << "100002|R1|100|3 / 100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|8.2"
            << "P1|3|0|0|8.2|8.2|7 / " + seededGoods + "R1|100|0|0|3|3|7 / R2|10|0|0|4.4|4.4|7 / S1|8|0|0|10|10|7"
            << "增加生产加工单%1，共1种商品";
    }

    void postThenDelete()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, warehouse);
        QFETCH(QStringList, lines);
        QFETCH(QString, stock);
        QFETCH(QString, goods);
        QFETCH(QString, log);
        TestDatabase db;
        Seed();
        const auto before = FullDump();
        const QString no = Enter(prefix, lines);

        FailAtEveryStatement([&] { (void)Post(no, warehouse); });
        const Outcome<int> posted = Post(no, warehouse);
        QVERIFY2(posted, qPrintable(posted.refusal()));
        QVERIFY(ChangedTables(before, FullDump()).contains("kzm_goodslist"));

        FailAtEveryStatement([&] { (void)Delete(kMarch, no); });
        const Outcome<int> deleted = Delete(kMarch, no);
        QVERIFY2(deleted, qPrintable(deleted.refusal()));
        QCOMPARE(*deleted, int(lines.size()));

        QCOMPARE(ChangedTables(before, FullDump()).join(","), QString("kzm_goods,kzm_kcsp,kzm_log"));
        QCOMPARE(StockRows(), stock);
        QCOMPARE(GoodsRows(), goods);
        QCOMPARE(Dump("select log_note from kzm_log order by id"), log.arg(no));
        QCOMPARE(TotalsMismatch(), QString());
        // Gone: a second deletion is refused and changes nothing.
        const auto after = FullDump();
        QCOMPARE(Delete(kMarch, no).refusal(), QString("单据%1不存在，不能删除！").arg(no));
        QCOMPARE(ChangedTables(after, FullDump()), QStringList());
    }

    // Deleted in May, a March order leaves March as posted; May's row of the
    // receiving warehouse loses the products, the material warehouses' rows
    // take the materials back, and a material's stock row that went missing
    // is made again.
    void processingOrderDeletedLater()
    {
        TestDatabase db;
        Seed();
        const QString no = Enter("JG", {"P1 4"});
        QVERIFY(Post(no, kMain));
        const QString march = MonthRowsOf("2024-03");
        // R1's row in the parts warehouse is cleared away, with its total.
        ExecSql("delete from kzm_kcsp where ck_sn=? and g_sn='R1'", {kParts});
        ExecSql("update kzm_goods set g_kc=0 where g_sn='R1'");

        FailAtEveryStatement([&] { (void)Delete(kMay, no); });
        QVERIFY(Delete(kMay, no));
        QCOMPARE(MonthRowsOf("2024-03"), march);
        // Main: products −4 at 8.2, R2 +2 at 4.4; parts: R1 +8 at 3.
        QCOMPARE(MonthRowsOf("2024-05"), QString("100001|-2|-24|-4|-32.8 / 100002|8|24|0|0"));
        QCOMPARE(StockRows(), QString("100001|R2|10|4.4 / 100002|S1|8|10 / 100001|P1|3|8.2 / 100002|R1|8|3"));
        QCOMPARE(Dump("select g_sn, g_kc, g_jgpl, g_plpl from kzm_goods where g_sn in ('P1', 'R1', 'R2') order by g_sn"),
                 QString("P1|3|0|0 / R1|8|0|0 / R2|10|0|0"));
        QCOMPARE(TotalsMismatch(), QString());
        for (const char* t : {"kzm_scjgd", "kzm_scjgdlb", "kzm_scjgdpl", "kzm_goodslist"})
            QCOMPARE(Rows(QString("select * from %1").arg(t)).size(), 0);
    }

    // A production document is reversed in its own month, whenever deleted.
    void productionDocumentDeletedLater()
    {
        TestDatabase db;
        Seed();
        const QString no = Enter("ST", {"P1 5 4"});
        QVERIFY(Post(no, kMain));
        QCOMPARE(MonthRowsOf("2024-03"), QString("100001|-5|-20|-5|-20 / 100002|0|0|0|0"));
        QVERIFY(Delete(kMay, no));
        QCOMPARE(MonthRowsOf("2024-03"), QString("100001|0|0|0|0 / 100002|0|0|0|0"));
        QCOMPARE(MonthRowsOf("2024-05"), QString("100001|0|0|0|0 / 100002|0|0|0|0"));
        QCOMPARE(Dump("select kc_sl from kzm_kcsp where g_sn='P1'"), QString("3"));
    }

    // Scrap on a product line: raised, lowered, up to the produced quantity;
    // the difference leaves or re-enters stock at g_jj in the month of the
    // day it is entered. Refused totals change nothing, and an order with
    // scrap cannot be deleted.
    void scrapSequence()
    {
        TestDatabase db;
        Seed();
        MonthRows("2024-04");
        const QString no = Enter("JG", {"P1 10", "P2 2"});
        QVERIFY(Post(no, kMain));
        const QString march = MonthRowsOf("2024-03");
        const qint64 line = QueryInt("select id from kzm_scjgdlb where g_sn='P1'");
        const PostingContext april{QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("2024-04-03 08:00:00")};
        struct Step {
            const char* scrap;
            const char* refusal; // empty: accepted
            const char* moved;
            const char* stock; // P1's kc_sl and g_kc
            const char* month; // April's row of the main warehouse
        } steps[] = {
            {"3", "", "-3", "10|10", "-3|-24.6|-3|-24.6"},
            {"5", "", "-2", "8|8", "-5|-41|-5|-41"},
            {"1", "", "4", "12|12", "-1|-8.2|-1|-8.2"},
            {"1", "", "0", "12|12", "-1|-8.2|-1|-8.2"},
            {"10", "", "-9", "3|3", "-10|-82|-10|-82"},
            {"10.0001", "报废数量不能大于加工数量！", "", "3|3", "-10|-82|-10|-82"},
            {"0", "报废数量必须大于0！", "", "3|3", "-10|-82|-10|-82"},
            {"-2", "报废数量必须大于0！", "", "3|3", "-10|-82|-10|-82"},
        };
        for (const Step& s : steps) {
            const QByteArray where = QByteArray("scrap ") + s.scrap;
            const auto before = FullDump();
            const Outcome<Money> r = SetProductScrap(april, line, M(s.scrap));
            if (*s.refusal) {
                QVERIFY2(!r, where.constData());
                QCOMPARE(r.refusal(), QString(s.refusal));
                QCOMPARE(ChangedTables(before, FullDump()), QStringList());
            } else {
                QVERIFY2(r, qPrintable(r.refusal()));
                QCOMPARE(*r, M(s.moved));
                QCOMPARE(Dump("select jg_bfsl from kzm_scjgdlb where id=?", {line}), QString(s.scrap));
            }
            QCOMPARE(Dump("select k.kc_sl, g.g_kc from kzm_kcsp k join kzm_goods g on g.g_sn=k.g_sn "
                          "where k.g_sn='P1' and k.ck_sn=?",
                          {kMain}),
                     QString(s.stock));
            QCOMPARE(Dump("select js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-04' and ck_sn=?", {kMain}),
                     QString(s.month));
            QCOMPARE(TotalsMismatch(), QString());
        }
        QCOMPARE(MonthRowsOf("2024-03"), march);
        FailAtEveryStatement([&] { (void)SetProductScrap(april, line, M("4")); });

        // The other line has none, but the order has scrap: kept whole.
        const auto before = FullDump();
        QCOMPARE(Delete(april, no).refusal(), QString("该单据已经出现报废信息，不能删除！"));
        QCOMPARE(SetProductScrap(april, 999999, M("1")).refusal(), QString("该产品不在已保存的加工单中，不能报废！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // The department save refuses in the window's order before anything is
    // written; a line without a positive quantity is no requisition.
    void departmentSaveChecks()
    {
        TestDatabase db;
        Seed();
        const QString empty = Enter("LY", {});
        const QString no = Enter("LY", {"R1 1 3"});
        const QString negative = Enter("LY", {"R1 1 3", "S1 -1 10"});
        const QString zero = Enter("LT", {"R1 0 3"});
        const auto doc = [](const QString& n, const QString& w, const QString& u, const QString& d) {
            return DepartmentDocument{n.startsWith("LT") ? DepartmentKind::Return : DepartmentKind::Requisition, n, w, u, d,
                                      kDate, QString(), {}};
        };
        struct Case {
            DepartmentDocument d;
            QString refusal;
        } cases[] = {
            {doc(empty, kParts, kHandler, kDept), "单据中没有业务发生，不能保存！"},
            {doc(no, "", "", ""), "请选择经办人！"},
            {doc(no, "", kHandler, ""), "请选择仓库！"},
            {doc(no, kParts, kHandler, ""), "请选择领用部门！"},
            {doc(no, kParts, kHandler, "999"), "领用部门不存在，请重新选择领用部门！"},
            {doc(no, kParts, "U9", kDept), "经办人不存在，请重新选择经办人！"},
            {doc(negative, kParts, kHandler, kDept), "商品数量必须大于0，不能保存！"},
            {doc(zero, kParts, kHandler, kDept), "商品数量必须大于0，不能保存！"},
        };
        const auto before = FullDump();
        for (const Case& c : cases) {
            QCOMPARE(CheckDepartmentSave(c.d).refusal(), c.refusal);
            QCOMPARE(PostDepartmentDocument(kMarch, c.d).refusal(), c.refusal);
        }
        // No department document of these numbers: nothing to delete.
        QVERIFY(!DeleteDepartmentDocument(kMarch, no));
        QVERIFY(!DeleteProductionDocument(kMarch, no));
        QVERIFY(!DeleteProcessingOrder(kMarch, no));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // Books that keep stock from going below zero refuse a requisition
    // beyond the stock as it stands when it posts (lines of one goods add
    // up); a return brings goods in and always passes.
    void requisitionBeyondStock_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("within the stock") << "LY" << QStringList{"S1 8 10"} << QString();
        QTest::newRow("two lines of one goods beyond it") << "LY" << QStringList{"S1 5 10", "S1 4 10"}
                                                          << QString("商品半成品一库存不足，当前库存8");
        QTest::newRow("no stock row") << "LY" << QStringList{"R2 1 4.4"} << QString("商品原料二库存不足，当前库存0");
        QTest::newRow("a return") << "LT" << QStringList{"R2 1 4.4"} << QString();
    }
    void requisitionBeyondStock()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, lines);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        ExecSql("update kzm_xtcs set cs_kc=0");
        const QString no = Enter(prefix, lines);
        const auto before = FullDump();
        const Outcome<int> posted = Post(no, kParts);
        QCOMPARE(posted.refusal(), refusal);
        if (!refusal.isEmpty()) QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A posted requisition's rows: header, journal with the department,
    // month row of its date, stock at the line's cost.
    void departmentPosting_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("header");  // ly_zje
        QTest::addColumn<QString>("journal"); // gl_flag|g_sn|gl_dj|gl_sl|gl_zje|gl_sysl|ghs_sn|ghs_name|ck_name|u_name
        QTest::addColumn<QString>("stock");   // kzm_kcsp of the parts warehouse
        QTest::addColumn<QString>("month");   // March row of the parts warehouse
        QTest::newRow("requisition, one goods without a row")
            << "LY" << "37" << "ly|R1|3.5|2|7|2|100001|生产部|配料仓库|李四 / ly|R2|10|3|30|3|100001|生产部|配料仓库|李四"
            << "100002|R1|98|3.5 / 100002|S1|8|10 / 100002|R2|-3|10" << "100002|-5|-37|0|0";
        QTest::newRow("return, one goods without a row")
            << "LT" << "-37" << "lt|R1|3.5|-2|-7|2|100001|生产部|配料仓库|李四 / lt|R2|10|-3|-30|3|100001|生产部|配料仓库|李四"
            << "100002|R1|102|3.5 / 100002|S1|8|10 / 100002|R2|3|10" << "100002|5|37|0|0";
    }

    void departmentPosting()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, header);
        QFETCH(QString, journal);
        QFETCH(QString, stock);
        QFETCH(QString, month);
        TestDatabase db;
        Seed();
        const QString no = Enter(prefix, {"R1 2 3.5", "R2 3 10"});
        QVERIFY(PostDepartmentDocument(kMarch, {prefix == "LT" ? DepartmentKind::Return : DepartmentKind::Requisition, no,
                                                kParts, kHandler, kDept, kDate, QString(" 车间 "), {}}));
        QCOMPARE(Dump("select gl_djh, ck_sn, de_sn, u_sn, a_name, ly_rq, ly_zje, ly_note from kzm_bmlyd"),
                 QString("%1|100002|100001|U1|admin|2024-03-15|%2|车间").arg(no, header));
        QCOMPARE(Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, gl_sysl, ghs_sn, ghs_name, ck_name, u_name "
                      "from kzm_goodslist order by id"),
                 journal);
        QCOMPARE(Dump("select ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp where ck_sn=? order by id", {kParts}), stock);
        QCOMPARE(Dump("select ck_sn, js_sl, js_zje, js_jgsl, js_jgcb from kzm_kcjs where js_rq='2024-03' and ck_sn=?",
                      {kParts}),
                 month);
        QCOMPARE(Dump("select g_sn, g_jj, g_cbj, g_jgpl from kzm_goods where g_sn in ('R1', 'R2') order by g_sn"),
                 QString("R1|3.5|3.5|0 / R2|10|10|0"));
        QCOMPARE(TotalsMismatch(), QString());
        QVERIFY(!HoldsDocNo(no));
    }
};

KZM_TEST_GUILESS(TestProductionDeletion)

} // namespace test_production_deletion

#include "test_production_deletion.moc"
