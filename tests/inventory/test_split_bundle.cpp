// Splits and bundles: the head goods and every line move through the stock
// book, the month rows of every warehouse touched follow, the value
// difference is booked once, nothing of it stays when a statement fails, and
// the goods totals stay the sum of the warehouse rows.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "inventory/engine/cfkb_posting.h"
#include "testmain.h"

#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_split_bundle {

using namespace inventory;

namespace {

const QString kMain = QStringLiteral("100001");  // 主仓库
const QString kOther = QStringLiteral("100002"); // 配料仓库
const QString kHandler = QStringLiteral("U1");

Money M(const QString& text)
{
    return Money::fromString(text);
}

void Seed()
{
    // The posting tests expect this name back in a_name of the posted head.
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_user (u_sn, u_name) values (?, '李四')", {kHandler});
    // The goods costs 7 and 9 differ from every stock and document cost used below, so a posting
    // that took its cost from the goods row would show in the results. g_kc starts at 0 because
    // Stock adds each warehouse row to it.
    for (const QString& g : QStringList{"S", "A", "B", "X", "Y"})
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy) values (?, ?, 7, 0, 9, 0, 0, 0)",
                {g, "商品" + QString(g)});
}

// A stock row and the goods total following it.
void Stock(const QString& warehouse, const QString& goods, const QString& qty, const QString& cost)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
            {warehouse, goods, M(qty), M(cost)});
    ExecSql("update kzm_goods set g_kc=g_kc+? where g_sn=?", {M(qty), goods});
}

// "goods@warehouse qty price amount", the lines of the document.
void Lines(const QString& table, const QString& p, const QString& docNo, const QStringList& lines)
{
    // The amount is taken as written, not computed from quantity and price. The prefix p completes
    // the column names, so "cf" fills cf_sl, cf_dj and cf_zje.
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        const QStringList gw = f[0].split('@');
        ExecSql(QString("insert into %1 (gl_djh, g_sn, ck_sn, %2_sl, %2_dj, %2_zje, a_name) values (?, ?, ?, ?, ?, ?, 'admin')")
                    .arg(table, p),
                {docNo, gw[0], gw[1], M(f[1]), M(f[2]), M(f[3])});
    }
}

// No rows give an empty string, which is how a case states that nothing may be booked.
QString Dump(const QString& sql)
{
    return Rows(sql).join(" / ");
}

// The goods totals equal the sum of the warehouse rows, goods by goods.
QString TotalsMismatch()
{
    // Without coalesce, goods that have no warehouse row would compare with null and never be
    // listed, even with a total other than 0.
    return Dump("select g.g_sn, g.g_kc, coalesce((select sum(k.kc_sl) from kzm_kcsp k where k.g_sn=g.g_sn), 0) "
                "from kzm_goods g where g.g_kc <> coalesce((select sum(k.kc_sl) from kzm_kcsp k where k.g_sn=g.g_sn), 0)");
}

} // namespace

class TestSplitBundle : public QObject {
    Q_OBJECT
private slots:
    // Each case starts from S 5 at 50 and B 4 at 55, so the warehouses open at 250 and 220. The
    // expected texts are whole tables, so an extra or missing row fails as well as a wrong figure.
    void posting_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("setup");  // "M" month rows of 2024-03 for the main warehouse only
        QTest::addColumn<QString>("head");   // "goods qty cost"
        QTest::addColumn<QStringList>("lines");
        // An existing row keeps its cost, and a new one takes the cost of the head or of its first
        // line. Quantities may go below zero: the bundle using 6 of S leaves 5 - 6 = -1.
        QTest::addColumn<QString>("stock");  // kzm_kcsp after: ck_sn|g_sn|kc_sl|kc_cbj
        // Months move by the document's amounts, not by stock quantity times cost. In the first
        // case the other warehouse goes from 220 to 220 + 60 = 280, although its stock row reads 5
        // at 55, which is 275.
        QTest::addColumn<QString>("months"); // kzm_kcjs of 2024-03: ck_sn|js_sl|js_zje
        // The difference is the head value minus the sum of the lines, for splits and bundles
        // alike. The first case gives 2 * 50 - (30 + 60) = 10, the bundle of X gives 0 - (300 +
        // 15) = -315.
        QTest::addColumn<QString>("expense"); // kzm_yyfy: fy_lx|fy_je|u_sn|fy_note|fy_sc

        // Source S: 5 in the main warehouse at 50; B: 4 in the other at 55.
        QTest::newRow("split valued below the source")
            << true << "" << "S 2 50" << QStringList{"A@100001 3 10 30", "B@100002 1 60 60"}
            << "100001|S|3|50 / 100002|B|5|55 / 100001|A|3|10"
            << "100001|6|180 / 100002|5|280" << "拆分成本差额|10|U1|拆分单CF1成本差额|费用";
        // Head and lines are both worth 100, so no expense row is written. The other warehouse
        // gets its month row although no line touches it.
        QTest::newRow("split valued as the source")
            << true << "" << "S 2 50" << QStringList{"A@100001 4 25 100"}
            << "100001|S|3|50 / 100002|B|4|55 / 100001|A|4|25"
            << "100001|7|250 / 100002|4|220" << "";
        // The main warehouse's month row moves on from 5 and 250 to 4 and 200, while the missing
        // one is built from stock: 4 + 3 = 7 and 220 + 60.5 = 280.5. The second line of A joins
        // the row the first created and leaves its cost at 30.
        QTest::newRow("split valued above the source, month rows lack a warehouse")
            << true << "M" << "S 1 50" << QStringList{"A@100002 2 30 60", "A@100002 1 0.5 0.5"}
            << "100001|S|4|50 / 100002|B|4|55 / 100002|A|3|30"
            << "100001|4|200 / 100002|7|280.5" << "拆分成本差额|-10.5|U1|拆分单CF1成本差额|费用";
        // Bundle goods X without a row in the main warehouse (cost 0); Y
        // without a row in the other; S beyond its stock.
        QTest::newRow("bundle without a row, components beyond stock and without a row")
            << false << "" << "X 1 0" << QStringList{"S@100001 6 50 300", "Y@100002 2 7.5 15"}
            << "100001|S|-1|50 / 100002|B|4|55 / 100001|X|1|0 / 100002|Y|-2|7.5"
            << "100001|0|-50 / 100002|2|205" << "捆绑成本差额|-315|U1|捆绑单KB1成本差额|费用";
        // The head comes in at 40 but S stays at 50. The month still takes the document's 80, so
        // 250 + 80 = 330, and the expense is 80 - 110 = -30.
        QTest::newRow("bundle into an existing row keeps its cost")
            << false << "" << "S 2 40" << QStringList{"B@100002 2 55 110"}
            << "100001|S|7|50 / 100002|B|2|55"
            << "100001|7|330 / 100002|2|110" << "捆绑成本差额|-30|U1|捆绑单KB1成本差额|费用";
    }

    void posting()
    {
        QFETCH(bool, split);
        QFETCH(QString, setup);
        QFETCH(QString, head);
        QFETCH(QStringList, lines);
        QFETCH(QString, stock);
        QFETCH(QString, months);
        QFETCH(QString, expense);
        TestDatabase db;
        Seed();
        Stock(kMain, "S", "5", "50");
        Stock(kOther, "B", "4", "55");
        if (setup == "M")
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2024-03', ?, 5, 250)", {kMain});

        const QStringList h = head.split(' ');
        // The fields are filled by position, cost before quantity, while the head text has
        // quantity first; both are Money, so a swap would still compile. The note is padded to
        // check that it is stored trimmed.
        const SplitBundle d{split ? "CF1" : "KB1", "2024-03-15", kMain, kHandler, h[0], M(h[2]), M(h[1]), "  备注  "};
        // The document passed to the posting holds only the head, so its lines must be in the
        // table under the same number beforehand.
        Lines(split ? "kzm_cfsp" : "kzm_kbsp", split ? "cf" : "kb", d.docNo, lines);
        const QStringList linesBefore = Rows(split ? "select * from kzm_cfsp" : "select * from kzm_kbsp");

        const QString err = CheckFailureAtEveryStatement([&] { (void)(split ? PostSplit(PostingContext::Current(), d) : PostBundle(PostingContext::Current(), d)); });
        QVERIFY2(err.isEmpty(), qPrintable(err));

        // This posts the number already used in the failure runs. A split number that is already
        // posted is refused, so those runs must have left no head behind.
        const auto r = split ? PostSplit(PostingContext::Current(), d) : PostBundle(PostingContext::Current(), d);
        QVERIFY(r);
        QCOMPARE(r.value().lineCount, int(lines.size()));
        if (split)
            QCOMPARE(Dump("select gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_note, u_sn, a_name from kzm_cfd"),
                     QString("CF1|100001|2024-03-15|%1|%2|%3|备注|U1|admin").arg(h[0], h[2], h[1]));
        else
            QCOMPARE(Dump("select gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, kb_note, u_sn, a_name from kzm_kbd"),
                     QString("KB1|100001|2024-03-15|%1|%2|%3|备注|U1|admin").arg(h[0], h[2], h[1]));
        QCOMPARE(Rows(split ? "select * from kzm_cfsp" : "select * from kzm_kbsp"), linesBefore);
        // Ordering by id shows new rows in the order they were created: the head's row for X comes
        // before the line's row for Y.
        QCOMPARE(Dump("select ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp order by id"), stock);
        QCOMPARE(Dump("select ck_sn, js_sl, js_zje from kzm_kcjs where js_rq='2024-03' order by ck_sn"), months);
        QCOMPARE(Dump("select fy_lx, fy_je, u_sn, fy_note, fy_sc from kzm_yyfy"), expense);
        QCOMPARE(TotalsMismatch(), QString());
        // No cost moves, no journal or daily rows.
        QCOMPARE(Dump("select g_sn, g_pjjj from kzm_goods where g_pjjj<>9 and g_sn<>'00000000'"), QString());
        QCOMPARE(Dump("select count(*) from kzm_goodslist"), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_tempspbd"), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_tempyyfx"), QString("0"));
        // The count is of lines, not of different goods: the case with A on two lines logs 2.
        QCOMPARE(Dump("select log_note from kzm_log order by id desc limit 1"),
                 QString("增加%1%2，共%3种商品").arg(split ? "拆分单" : "捆绑单", d.docNo).arg(lines.size()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no handler") << "handler" << "" << "请选择经办人！";
        QTest::newRow("unknown handler") << "handler" << "U9" << "请选择经办人！";
        QTest::newRow("no warehouse") << "warehouse" << "" << "请选择仓库！";
        QTest::newRow("unknown warehouse") << "warehouse" << "999" << "请选择仓库！";
        QTest::newRow("posted before") << "docNo" << "CF0" << "单据号CF0已经保存过了";
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        Stock(kMain, "S", "5", "50");
        // Only the head row makes CF0 count as posted.
        ExecSql("insert into kzm_cfd (gl_djh, ck_sn, cf_cfrq, g_sn) values ('CF0', ?, '2024-03-01', 'S')", {kMain});
        // Valid as it stands, so the one field replaced below is the sole reason for the refusal.
        SplitBundle d{"CF1", "2024-03-15", kMain, kHandler, "S", M("50"), M("1"), {}};
        if (field == "handler") d.handlerCode = value;
        if (field == "warehouse") d.warehouseCode = value;
        if (field == "docNo") d.docNo = value;
        Lines("kzm_cfsp", "cf", d.docNo, {"A@100001 1 50 50"});
        // Taken after all the setup, so that any table reported as changed was changed by the
        // refused posting.
        const auto before = FullDump();
        const auto r = PostSplit(PostingContext::Current(), d);
        QVERIFY(!r);
        QCOMPARE(r.refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }
};

KZM_TEST(TestSplitBundle)

} // namespace test_split_bundle

#include "test_split_bundle.moc"
