// Losses and overflows: the posting checked in every table it touches for a
// table of documents, a failure at any statement leaving everything as it
// was; the line entry (staging, copy at the preset price, the line changes)
// and the confirmation's preview.
#include "core/codes.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "inventory/engine/bsby_posting.h"
#include "inventoryfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "inventory/engine/namespace.h"

namespace test_bsby_posting {

using namespace inventory;

using namespace inventory_test;

namespace {

// A goods code and a quantity, both as text; MakeDocument turns the quantity into Money, so
// fractions such as "2.5" can be given.
struct PickedLine {
    QString goods;
    QString qty;
};

// A document of the kind over lines staged and copied under a fresh number.
LossOverflow MakeDocument(LossKind kind, const QString& date, const QString& warehouse, const QList<PickedLine>& lines)
{
    // Nothing is posted here: the lines are staged and copied and the header fields filled in, so
    // a test can still change the header before it calls PostLossOverflow or FillLossPreview. A
    // quantity of 0 is refused by the staging and would end the whole run through qFatal.
    LossOverflow d;
    d.kind = kind;
    d.docNo = ReserveLossNo(kind, date);
    for (const PickedLine& l : lines)
        if (!StageLossLine(PostingContext::Current(), d.docNo, l.goods, Money::fromString(l.qty), QStringLiteral(" 破损 ")))
            qFatal("staging refused");
    // The document number serves both as the staging key and as the number the lines are copied
    // to. As each number is freshly reserved, lines of several documents in one test stay apart.
    CopyStagedLossLines(d.docNo, kind, d.docNo);
    d.warehouseCode = warehouse;
    d.handlerCode = kHandler;
    d.date = date;
    // The blanks around the note are deliberate: the posted header is expected to hold the text
    // without them.
    d.note = QStringLiteral(" 月末盘查 ");
    return d;
}

// The tests use these statements by position: stock rows, goods totals, month rows, money rows.
// Each sorts by id, so an expected list also fixes the order in which rows were made, and new
// columns must be added to the expected rows at the same place, since the fields are compared as
// one text joined by "|".
const QStringList kViews = {
    "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id",
    "select g_sn, g_kc from kzm_goods where g_sn<>'00000000' order by id",
    "select js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_xssl from kzm_kcjs order by id",
    "select fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc from kzm_yyfy order by id",
};

} // namespace

// Each test opens its own TestDatabase and seeds the goods again, so none depends on rows left by
// another. Documents come from MakeDocument, except where a test checks the numbering or the line
// entry by itself.
class TestLossOverflow : public QObject {
    Q_OBJECT
private slots:
    // Stock before: the bolt 10 in the main warehouse at cost 4 (g_jj 5).
    void postingTouchesEveryTable_data()
    {
        // The kind travels as an int and is cast back to LossKind in the test: 0 is a loss, 1 an
        // overflow.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("lines");   // "goods:qty,…"
        QTest::addColumn<QString>("setup");   // extra stock or month rows
        QTest::addColumn<QStringList>("kcsp");
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QStringList>("kcjs");
        // The document number is known only once the test has reserved it, so the expected text
        // carries {no} in its place and the test fills it in before comparing.
        QTest::addColumn<QString>("money");   // the kzm_yyfy row ("" none)

        const QString b = kBolt, n = kNut, f = kFree;
        // Two prices are at work. Stock keeps its cost of 4, so the 7 bolts left are worth 28,
        // while the money row takes the line price of 5, 3 * 5 = 15, negative for a loss. The
        // month also gets a row for the other warehouse, with zeros.
        QTest::newRow("loss from a row: value at the row's cost, money at g_jj")
            << 0 << kMain << b + ":3" << ""
            << QStringList{"100001|20010001|7|4|0"} << QStringList{b + "|7", n + "|0", f + "|0"}
            << QStringList{"2024-03|100001|7|28|0|0", "2024-03|100002|0|0|0|0"}
            << "2024-03-15|商品报损支出|-15|100002|报损单{no}成本差额|admin|费用";
        // The other warehouse has no bolt row, so there is no cost to keep: the new row takes the
        // line price 5 as its cost and the month value is 2 * 5 = 10. The goods total covers both
        // warehouses, 10 + 2 = 12.
        QTest::newRow("overflow into a missing row: made at the line price")
            << 1 << kOther << b + ":2" << ""
            << QStringList{"100001|20010001|10|4|0", "100002|20010001|2|5|0"}
            << QStringList{b + "|12", n + "|0", f + "|0"}
            << QStringList{"2024-03|100001|10|40|0|0", "2024-03|100002|2|10|0|0"}
            << "2024-03-15|商品报溢收入|10|100002|报溢单{no}成本差额|admin|收入";
        // A missing row does not stop a loss: it is made with -4 at 2.5, and the month value
        // follows it below zero to -10.
        QTest::newRow("loss of a missing row: negative stock at the line price")
            << 0 << kOther << n + ":4" << ""
            << QStringList{"100001|20010001|10|4|0", "100002|20010002|-4|2.5|0"}
            << QStringList{b + "|10", n + "|-4", f + "|0"}
            << QStringList{"2024-03|100001|10|40|0|0", "2024-03|100002|-4|-10|0|0"}
            << "2024-03-15|商品报损支出|-10|100002|报损单{no}成本差额|admin|费用";
        // Losing 12 of 10 is allowed and leaves -2 at the unchanged cost 4, worth -8. The money
        // row still covers the full 12 * 5 = 60.
        QTest::newRow("loss beyond the stock")
            << 0 << kMain << b + ":12" << ""
            << QStringList{"100001|20010001|-2|4|0"} << QStringList{b + "|-2", n + "|0", f + "|0"}
            << QStringList{"2024-03|100001|-2|-8|0|0", "2024-03|100002|0|0|0|0"}
            << "2024-03-15|商品报损支出|-60|100002|报损单{no}成本差额|admin|费用";
        // The stock moves although the money is 1 * 0 = 0: 4 pieces at cost 3 remain, and the
        // month shows 10 + 4 = 14 pieces worth 40 + 12 = 52.
        QTest::newRow("goods priced 0: no money row")
            << 0 << kMain << f + ":1" << "free 5 at 3"
            << QStringList{"100001|20010001|10|4|0", "100001|20010003|4|3|0"}
            << QStringList{b + "|10", n + "|0", f + "|4"}
            << QStringList{"2024-03|100001|14|52|0|0", "2024-03|100002|0|0|0|0"} << "";
        // An existing row with a null cost keeps it, seen as the empty field in "4||0"; the line
        // price does not fill it. The month therefore counts 4 pieces worth 0, while the money row
        // has 3 * 2.5 = 7.5.
        QTest::newRow("row without cost: valued 0")
            << 1 << kOther << n + ":3" << "nut 1 without cost in the other"
            << QStringList{"100001|20010001|10|4|0", "100002|20010002|4||0"}
            << QStringList{b + "|10", n + "|4", f + "|0"}
            << QStringList{"2024-03|100001|10|40|0|0", "2024-03|100002|4|0|0|0"}
            << "2024-03-15|商品报溢收入|7.5|100002|报溢单{no}成本差额|admin|收入";
        // The second line must find the row the first one made: one stock row of 2 + 3 = 5
        // results, not two, and one money row sums both lines to 25.
        QTest::newRow("two lines of goods the warehouse lacks: the first makes the row")
            << 1 << kOther << b + ":2," + b + ":3" << ""
            << QStringList{"100001|20010001|10|4|0", "100002|20010001|5|5|0"}
            << QStringList{b + "|15", n + "|0", f + "|0"}
            << QStringList{"2024-03|100001|10|40|0|0", "2024-03|100002|5|25|0|0"}
            << "2024-03-15|商品报溢收入|25|100002|报溢单{no}成本差额|admin|收入";
        // The planted 100 pieces worth 1000 become 99 and 996, moved by one piece at cost 4.
        // Figures made again from the stock would give 9 and 36. The planted 7 in js_cgsl stays as
        // it was.
        QTest::newRow("month rows made before: moved, not made again")
            << 0 << kMain << b + ":1" << "month rows"
            << QStringList{"100001|20010001|9|4|0"} << QStringList{b + "|9", n + "|0", f + "|0"}
            << QStringList{"2024-03|100001|99|996|7|0", "2024-03|100002|0|0|0|0"}
            << "2024-03-15|商品报损支出|-5|100002|报损单{no}成本差额|admin|费用";
    }
    // Runs one table row: plants the stock and the named extra setup, posts the document, compares
    // each of the four views in full, then the header, the log and the refusal of a second
    // posting. Comparing whole tables also catches rows that should not have been written.
    void postingTouchesEveryTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, warehouse);
        QFETCH(QString, lines);
        QFETCH(QString, setup);
        QFETCH(QStringList, kcsp);
        QFETCH(QStringList, goods);
        QFETCH(QStringList, kcjs);
        QFETCH(QString, money);
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        // The setup column is matched by its exact text; a name that fits none of these conditions
        // adds nothing, without an error, so a new setup needs its own condition here.
        if (setup == "free 5 at 3") StockRow(kFree, kMain, "5", "3");
        if (setup == "nut 1 without cost in the other") StockRow(kNut, kOther, "1", "");
        if (setup == "month rows") {
            // The planted totals differ on purpose from the real stock of 10 worth 40, so that
            // moving the row and making it anew give different results.
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_xssl) values ('2024-03', ?, 100, 1000, 7, 0)",
                    {kMain});
            ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_xssl) values ('2024-03', ?, 0, 0, 0, 0)",
                    {kOther});
            BooksPlanted(); // the month's purchases, without their journal
        }
        QList<PickedLine> picked;
        // "20010001:2,20010001:3" becomes two picked lines; the same goods may occur twice and are
        // not merged.
        for (const QString& l : lines.split(',')) picked.append({l.section(':', 0, 0), l.section(':', 1, 1)});
        const LossKind k = LossKind(kind);
        const LossOverflow d = MakeDocument(k, "2024-03-15", warehouse, picked);

        const auto result = PostLossOverflow(PostingContext::Current(), d);
        QVERIFY2(result, qPrintable(result ? QString() : result.refusal()));
        // A successful posting returns the number of lines, so the case with two lines of the same
        // bolt gives 2.
        QCOMPARE(*result, int(picked.size()));
        QCOMPARE(Rows(kViews[0]), kcsp);
        QCOMPARE(Rows(kViews[1]), goods);
        QCOMPARE(Rows(kViews[2]), kcjs);
        QCOMPARE(Rows(kViews[3]), money.isEmpty() ? QStringList() : QStringList{QString(money).replace("{no}", d.docNo)});
        const LossKindInfo& info = InfoOf(k);
        // The header's table and column names come from InfoOf, so one statement checks both
        // kinds. The note is expected without the blanks MakeDocument put around it.
        QCOMPARE(Rows(QString("select gl_djh, ck_sn, %1, u_sn, %2_note, a_name from %3").arg(info.dateColumn, info.col, info.header)),
                 QStringList{QString("%1|%2|2024-03-15|100002|月末盘查|admin").arg(d.docNo, warehouse)});
        QCOMPARE(Rows("select log_note from kzm_log"),
                 QStringList{QString("增加%1单%2，共%3种商品").arg(info.title, d.docNo).arg(picked.size())});
        // Neither journal, daily changes nor day figures.
        QCOMPARE(QueryInt("select count(*) from kzm_goodslist") + QueryInt("select count(*) from kzm_tempspbd") +
                     QueryInt("select count(*) from kzm_tempyyfx"),
                 0);
        // The number is posted: a second posting is refused and writes nothing.
        const auto posted = FullDump();
        const auto again = PostLossOverflow(PostingContext::Current(), d);
        QVERIFY(!again);
        QCOMPARE(again.refusal(), QString("单据号%1已经保存过了").arg(d.docNo));
        QCOMPARE(FullDump(), posted);
    }

    // Goes through a loss and then an overflow of the same lines on one database, so the overflow
    // starts from the stock the loss left behind.
    void failureAtAnyStatementLeavesEverythingAsItWas()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje) values ('2024-02', ?, 10, 40)", {kMain});
        for (LossKind kind : {LossKind::Loss, LossKind::Overflow}) {
            // The lines take in both a bolt that occurs twice and a nut without a stock row, so
            // failures are also tried while a row is being made and while it is moved again.
            const LossOverflow d = MakeDocument(kind, "2024-03-15", kMain, {{kBolt, "3"}, {kNut, "2"}, {kBolt, "1"}});
            const int statements = FailAtEveryStatement([&] { (void)PostLossOverflow(PostingContext::Current(), d); });
            // Guards the check itself: if the posting stopped early, for instance at a refusal,
            // few statements would be tried and the test would prove little.
            QVERIFY(statements >= 8);
            // The same document must still go through after the failed runs. Since a number
            // already posted is refused, this also shows that none of them left it posted.
            QVERIFY(PostLossOverflow(PostingContext::Current(), d));
        }
        // The loss leaves bolts at 10 - 3 - 1 = 6 and nuts at -2; the overflow brings them back to
        // 10 and 0. The nut row the loss made stays, with quantity 0 and cost 2.5.
        QCOMPARE(Rows(kViews[0]), QStringList({"100001|20010001|10|4|0", "100001|20010002|0|2.5|0"}));
    }

    void refusals()
    {
        TestDatabase db;
        SeedGoods();
        // One valid document is the base; each case spoils a single field in a copy of it, so the
        // refusal can only come from that field.
        LossOverflow d = MakeDocument(LossKind::Loss, "2024-03-15", kMain, {{kBolt, "1"}});
        const auto before = FullDump();
        struct Case {
            std::function<void(LossOverflow&)> change;
            QString refusal;
        };
        const QList<Case> cases = {
            {[](LossOverflow& x) { x.handlerCode = "999999"; }, "经办人不存在，请重新选择经办人！"},
            {[](LossOverflow& x) { x.warehouseCode = "999999"; }, "仓库不存在，请重新选择仓库！"},
            {[](LossOverflow& x) { x.date = "2024-13-01"; }, "无效的日期：2024-13-01"},
            {[](LossOverflow& x) { x.docNo = ReserveLossNo(LossKind::Loss, "2024-03-15"); }, "请选择商品！"},
            // The lines are under a loss number: as an overflow it has none.
            {[](LossOverflow& x) { x.kind = LossKind::Overflow; }, "请选择商品！"},
        };
        for (const Case& c : cases) {
            LossOverflow x = d;
            c.change(x);
            // Taken after the change, because one of the changes reserves a number; only what the
            // posting itself writes may count as a difference.
            const auto before2 = FullDump();
            const auto r = PostLossOverflow(PostingContext::Current(), x);
            QVERIFY(!r);
            QCOMPARE(r.refusal(), c.refusal);
            QCOMPARE(FullDump(), before2);
        }
        Q_UNUSED(before);
    }

    // Numbers follow the kind; a date change moves the lines to the new number.
    void numbering()
    {
        TestDatabase db;
        SeedGoods();
        const QString bs = ReserveLossNo(LossKind::Loss, "2024-03-15");
        const QString by = ReserveLossNo(LossKind::Overflow, "2024-03-15");
        QVERIFY(bs.startsWith("BS240315"));
        QVERIFY(by.startsWith("BY240315"));
        QVERIFY(StageLossLine(PostingContext::Current(), bs, kBolt, Money(2), ""));
        CopyStagedLossLines(bs, LossKind::Loss, bs);
        // The day is part of the number, BS240315 against BS240320, so a new date needs a new
        // number. The copied lines must follow it and the old number must no longer be held.
        const QString moved = RenumberLossDocument(LossKind::Loss, bs, "2024-03-20");
        QVERIFY(moved.startsWith("BS240320"));
        QCOMPARE(Rows("select gl_djh from kzm_bssp"), QStringList{moved});
        QVERIFY(!HoldsDocNo(bs));
        // The same day keeps the number.
        QCOMPARE(RenumberLossDocument(LossKind::Loss, moved, "2024-03-20"), moved);
    }

    void lineEntry()
    {
        TestDatabase db;
        SeedGoods();
        // Quantity 0 refused wherever it is entered; negative quantities pass.
        const QString key = QStringLiteral("K-BY");
        QCOMPARE(StageLossLine(PostingContext::Current(), key, kNut, Money(), "").refusal(), QString("数量不能为0，重新输入！"));
        QVERIFY(StageLossLine(PostingContext::Current(), key, kNut, Money(-2), ""));
        QVERIFY(StageLossLine(PostingContext::Current(), key, kNut, Money(4), "  磨损 "));
        QVERIFY(StageLossLine(PostingContext::Current(), key, "99999999", Money(1), "")); // goods since deleted
        // Another window's staging (the same operator's) is not touched.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values (?, 9, 'admin', 'K-other')", {kBolt});
        // The highest id picks the nut line staged last, the one of 4; the line of -2 stays
        // unchanged and is copied as it is.
        const qint64 staged = QueryInt("select max(id) from kzm_tempspxf where yl_djh=? and g_sn=?", {key, kNut});
        QCOMPARE(ChangeStagedLossLine(key, staged, Money(), "").refusal(), QString("数量不能为0，重新输入！"));
        QVERIFY(ChangeStagedLossLine(key, staged, Money::fromString("1.5"), " 磨损 "));
        QCOMPARE(QueryScalar("select ts_sl from kzm_tempspxf where id=?", {staged}), QString("1.5"));

        const QString no = ReserveLossNo(LossKind::Overflow, "2024-03-15");
        // Three lines are staged under the key but two are copied: the one whose goods have no
        // goods row is left out. Its staging is cleared all the same, as the check of the
        // remaining keys shows.
        QCOMPARE(CopyStagedLossLines(key, LossKind::Overflow, no), 2);
        QCOMPARE(Rows("select g_sn, by_sl, by_dj, by_zje, by_note, a_name from kzm_bysp order by id"),
                 QStringList({kNut + "|-2|2.5|-5||admin", kNut + "|1.5|2.5|3.75|磨损|admin"}));
        QCOMPARE(Rows("select yl_djh from kzm_tempspxf"), QStringList{"K-other"});

        // The price stays as picked; the window's line dialog recomputes the amount.
        ExecSql("update kzm_goods set g_jj=9 where g_sn=?", {kNut});
        const qint64 line = QueryInt("select max(id) from kzm_bysp");
        QCOMPARE(ChangeLossLine(LossKind::Overflow, no, line, Money(), "").refusal(), QString("数量不能为0，重新输入！"));
        // The amount is 6 * 2.5 = 15 with the price the line already holds; the new preset price
        // would give 54. The quote in the note must pass through as plain text.
        QVERIFY(ChangeLossLine(LossKind::Overflow, no, line, Money(6), " 新'备注 "));
        QCOMPARE(Rows("select by_sl, by_dj, by_zje from kzm_bysp where id=?", {line}), QStringList{"6|2.5|15"});

        // A failing copy keeps the staging and writes no line.
        QVERIFY(StageLossLine(PostingContext::Current(), key, kBolt, Money(1), ""));
        // Taken with the bolt line already staged, so an equal dump afterwards proves both that
        // the staging is still there and that no line was copied.
        const auto before = FullDump();
        FailAtEveryStatement([&] { CopyStagedLossLines(key, LossKind::Overflow, no); });
        QCOMPARE(FullDump(), before);
    }

    // The preview: total stock now and after, whatever the warehouse holds;
    // each document's own (another window's preview stays).
    void confirmationPreview()
    {
        TestDatabase db;
        SeedGoods();
        // The document is for the other warehouse, which holds 4 bolts, but the preview is
        // expected to start from 6 + 4 = 10.
        StockRow(kBolt, kMain, "6", "4");
        StockRow(kBolt, kOther, "4", "4");
        ExecSql("insert into kzm_cfsptmp (g_sn, g_name, tmp_cksl, yl_djh) values ('old', '拆分预览', 1, 'K-other')");
        for (LossKind kind : {LossKind::Overflow, LossKind::Loss}) {
            const LossOverflow d = MakeDocument(kind, "2024-03-15", kOther, {{kBolt, "3"}, {kNut, "2"}});
            // The amount is 3 * 5 + 2 * 2.5 = 20, positive for both kinds; only the stock
            // afterwards shows the direction, 13 or 7 for the bolt. Neither document is posted, so
            // the second kind starts from 10 again.
            QCOMPARE(FillLossPreview(kind, d.docNo), Money(20));
            const QStringList expected = kind == LossKind::Overflow
                                             ? QStringList{kBolt + "|螺栓|3|5|10|13", kNut + "|螺母|2|2.5|0|2"}
                                             : QStringList{kBolt + "|螺栓|3|5|10|7", kNut + "|螺母|2|2.5|0|-2"};
            QCOMPARE(Rows("select g_sn, g_name, tmp_cksl, tmp_ckje, tmp_currkc, tmp_kc from kzm_cfsptmp where yl_djh=? "
                          "order by id",
                          {d.docNo}),
                     expected);
        }
        // A number without lines gives the amount zero and leaves no preview rows.
        QCOMPARE(FillLossPreview(LossKind::Loss, "BS000"), Money());
        QCOMPARE(QueryInt("select count(*) from kzm_cfsptmp where yl_djh='BS000'"), 0);
        QCOMPARE(Rows("select g_sn from kzm_cfsptmp where yl_djh='K-other'"), QStringList{"old"});
    }
};

KZM_TEST_GUILESS(TestLossOverflow)

} // namespace test_bsby_posting

#include "test_bsby_posting.moc"
