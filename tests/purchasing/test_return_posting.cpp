// Posting of purchase returns: every table a return touches, row by row, for a
// table of scenarios (cost never changes); returns against a receipt never
// take back more than it received; a whole return marks its receipt and is
// not repeated; a failure in the middle leaves the database as it was.
#include "core/comm.h"
#include "core/codes.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "purchasing/engine/namespace.h"

namespace test_return_posting {

using namespace purchasing;

using namespace purchase_test;

namespace {

const QList<QPair<QString, QString>>& Views()
{
    static const QList<QPair<QString, QString>> views = {
        {"kzm_thd", "select gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, th_qk "
                    "from kzm_thd order by id"},
        {"kzm_xjyh", "select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, a_name "
                     "from kzm_xjyh order by id"},
        {"kzm_yhzh", "select yh_sn, yh_zje from kzm_yhzh order by id"},
        {"kzm_ysyfk", "select k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_fkfs, k_type, k_djlx, k_djtxt, "
                      "k_note, k_flag, a_name, u_sn, gl_djh from kzm_ysyfk order by id"},
        {"kzm_ghsxx", "select ghs_sn, ghs_pl, ghs_lwje from kzm_ghsxx order by id"},
        {"kzm_tempyyfx", "select yy_rq, yy_cgsl, yy_cgje from kzm_tempyyfx order by id"},
        {"kzm_kcjs", "select js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje from kzm_kcjs order by id"},
        {"kzm_goodslist", "select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj, "
                          "gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, "
                          "gl_dqkc from kzm_goodslist order by id"},
        {"kzm_tempspbd", "select t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name from kzm_tempspbd "
                         "order by id"},
        {"kzm_kcsp", "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"},
        {"kzm_goods", "select g_sn, g_kc, g_pjjj, g_cgpl, g_scjj, ghs_sn from kzm_goods where g_sn<>'00000000' "
                      "order by id"},
        {"kzm_user", "select u_sn, u_cgpl from kzm_user order by id"},
        {"kzm_log", "select log_note from kzm_log order by id"},
    };
    return views;
}

QString Neg(const QString& amount)
{
    return (-Money::fromString(amount)).toString();
}

// A return of the 15th March from the main warehouse over lines entered under
// a fresh number; `receiptNo` the receipt the lines come from, if any.
PurchaseReturn MakeReturn(const QString& date, const QList<Line>& lines, const QString& received,
                          const QString& receiptNo = {})
{
    PurchaseReturn r;
    r.docNo = ReserveReturnNo(date);
    for (const Line& l : lines)
        AddReturnLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty), receiptNo);
    r.supplierCode = kSupplier;
    r.warehouseCode = kMainWarehouse;
    r.handlerCode = kHandler;
    r.date = date;
    r.received = Money::fromString(received);
    r.accountCode = kCash;
    r.note = QStringLiteral(" 退回 ");
    r.receiptNo = receiptNo;
    return r;
}

void StockRow(const QString& goods, const QString& qty, const QString& cost, const QString& total,
              const QString& average)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
            {kMainWarehouse, goods, Money::fromString(qty), Money::fromString(cost)});
    ExecSql("update kzm_goods set g_kc=?, g_pjjj=? where g_sn=?", {Money::fromString(total), Money::fromString(average), goods});
}

void LedgerRow(const QString& date, const QString& due, const QString& paid, const QString& balance)
{
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, ?, 0, ?, ?, 0, ?, 'ghs', 'CJ', 1, 'OLD')",
            {kSupplier, date, Money::fromString(due), Money::fromString(paid), Money::fromString(balance)});
    ExecSql("update kzm_ghsxx set ghs_lwje=? where ghs_sn=?", {Money::fromString(balance), kSupplier});
}

struct GoodsText {
    QString text;
    QString name;
};
GoodsText Describe(const QString& goods)
{
    if (goods == kScrew) return {"螺丝|LS|盒|M6|红色", "螺丝"};
    if (goods == kDiscountGoodsSn) return {"优惠商品|YHSP|||", ""};
    return {"垫圈|DQ|套||", "垫圈"};
}

struct Scenario {
    std::function<void()> setup;
    QString date = "2024-03-15";
    QList<Line> lines;
    QString received = "0";
    QString due;           // the lines' amounts without the discount goods
    QString balance = "0"; // the supplier's running balance after the return
    QMap<QString, QStringList> rows; // tables that differ from Defaults; kzm_kcsp and kzm_goods always
};

// The rows of a return's own doing on an empty ledger and no figures.
QMap<QString, QStringList> Defaults(const Scenario& s)
{
    const QString d = s.date;
    Money qty;
    QStringList journal, changes;
    int goodsLines = 0;
    for (const Line& l : s.lines) {
        const Money q = Money::fromString(l.qty);
        const Money amount = Money::fromString(l.price) * q;
        const GoodsText g = Describe(l.goods);
        qty += q;
        journal << QString("ct|{no}|%1|%2|%3|%4|%5|%6|0|张三|admin|100001|主仓库|100002|华东五金|%5||0")
                       .arg(d, l.goods, g.text, l.price, (-q).toString(), (-amount).toString());
        if (l.goods == kDiscountGoodsSn) continue;
        ++goodsLines;
        changes << QString("%1|%2|%3|0|%4|0|0|0|0|admin").arg(d, l.goods, g.name, l.qty);
    }
    QMap<QString, QStringList> m;
    m["kzm_thd"] = {QString("{no}|100002|100001|%1|%2|%3|100002| 退回 |admin|False").arg(d, Neg(s.due), Neg(s.received))};
    m["kzm_xjyh"] = {QString("%1|{no}|采购退货|%2|张三|华东五金|100002|主仓库|现金| 退回 |admin").arg(d, s.received)};
    m["kzm_yhzh"] = {"100001|" + s.received, "100002|0", "100003|0"};
    m["kzm_ysyfk"] = {QString("100002|%1|0|%2|%3|0|%4|现金|ghs|CT|采购退货单|退回|1|admin|100002|{no}")
                          .arg(d, Neg(s.due), Neg(s.received), s.balance)};
    m["kzm_ghsxx"] = {"100001|0|0", "100002|1|" + s.balance};
    m["kzm_tempyyfx"] = {QString("%1|%2|%3").arg(d, (-qty).toString(), Neg(s.received))};
    m["kzm_kcjs"] = {QString("%1|100001|%2|%3|%2|%4").arg(d.left(7), (-qty).toString(), Neg(s.due), Neg(s.received)),
                     d.left(7) + "|100002|0|0|0|0"};
    m["kzm_goodslist"] = journal;
    m["kzm_tempspbd"] = changes;
    m["kzm_user"] = {"100001|0", "100002|1"};
    m["kzm_log"] = {QString("增加采购退货单{no}，共%1种商品").arg(goodsLines)};
    return m;
}

// Compares every view with the expected rows ("{no}" the return's number).
void CompareViews(const QMap<QString, QStringList>& rows, const QString& docNo)
{
    for (const auto& [table, sql] : Views()) {
        QVERIFY2(rows.contains(table), qPrintable("no expectation for " + table));
        QStringList expected = rows.value(table);
        for (QString& row : expected) row.replace("{no}", docNo);
        const QStringList actual = Rows(sql);
        if (actual != expected) qDebug().noquote() << table << actual;
        QCOMPARE(actual, expected);
    }
}

// Posts a receipt of the given lines (rest owed, nothing paid) on the 10th March.
QString PostReceipt(const QList<Line>& lines)
{
    PurchaseReceipt r = MakeReceipt("2024-03-10", lines, SettleRestPayable, "0");
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
    return r.docNo;
}

} // namespace

} // namespace test_return_posting

Q_DECLARE_METATYPE(test_return_posting::Scenario)

namespace test_return_posting {

class TestReturnPosting : public QObject {
    Q_OBJECT
private slots:
    void returnTouchesEveryTableAsSet_data()
    {
        QTest::addColumn<Scenario>("s");
        {
            // No stock row in the warehouse: one is made with the negative
            // quantity at the return price; the goods' average stays.
            Scenario s;
            s.setup = [] { ExecSql("update kzm_goods set g_kc=0, g_pjjj=3.5 where g_sn=?", {kScrew}); };
            s.lines = {{kScrew, "4", "5"}};
            s.due = "20";
            s.balance = "-20";
            s.rows["kzm_kcsp"] = {"100001|10010001|-5|4|0"};
            s.rows["kzm_goods"] = {"10010001|-5|3.5|1|4|100002", "10010002|0|0|0|0|"};
            QTest::newRow("into negative stock without a stock row") << s;
        }
        {
            // Stock 2 at 4.50, return of 5 at 4.00: -3, the cost unchanged;
            // paid back in full, the balance stays.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "2", "4.5", "2", "4.5"); };
            s.lines = {{kScrew, "4", "5"}};
            s.received = "20";
            s.due = "20";
            s.rows["kzm_kcjs"] = {"2024-03|100001|-3|-11|-5|-20", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|-3|4.5|0"};
            s.rows["kzm_goods"] = {"10010001|-3|4.5|1|4|100002", "10010002|0|0|0|0|"};
            QTest::newRow("stock 2, return 5, paid back") << s;
        }
        {
            // Due 100, received 120: the balance rises by 20.
            Scenario s;
            s.setup = [] {
                StockRow(kScrew, "50", "9", "50", "9");
                LedgerRow("2024-03-01", "300", "0", "300");
            };
            s.lines = {{kScrew, "10", "10"}};
            s.received = "120";
            s.due = "100";
            s.balance = "320";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-01|0|300|0|0|300||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-15|0|-100|-120|0|320|现金|ghs|CT|采购退货单|退回|1|admin|100002|{no}"};
            s.rows["kzm_kcjs"] = {"2024-03|100001|40|350|-10|-120", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|40|9|0"};
            s.rows["kzm_goods"] = {"10010001|40|9|1|10|100002", "10010002|0|0|0|0|"};
            QTest::newRow("received above due") << s;
        }
        {
            // Dated before two later ledger rows: their balances fall by
            // due − received = 30; the supplier's balance is the last row's.
            Scenario s;
            s.setup = [] {
                StockRow(kScrew, "10", "4", "10", "4");
                LedgerRow("2024-03-01", "200", "0", "200");
                LedgerRow("2024-03-20", "100", "0", "300");
                LedgerRow("2024-03-25", "0", "50", "250");
            };
            s.lines = {{kScrew, "4", "10"}};
            s.received = "10";
            s.due = "40";
            s.balance = "170";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-01|0|200|0|0|200||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-20|0|100|0|0|270||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-25|0|0|50|0|220||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-15|0|-40|-10|0|170|现金|ghs|CT|采购退货单|退回|1|admin|100002|{no}"};
            s.rows["kzm_ghsxx"] = {"100001|0|0", "100002|1|220"};
            s.rows["kzm_kcjs"] = {"2024-03|100001|0|0|-10|-10", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|0|4|0"};
            s.rows["kzm_goods"] = {"10010001|0|4|1|4|100002", "10010002|0|0|0|0|"};
            QTest::newRow("back-dated before later ledger rows") << s;
        }
        {
            // Two lines of one goods: two moves of the same row (g_cgpl + 2),
            // two journal and change rows; a discount line is journaled but
            // counts in no amount and moves no stock.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "20", "5", "20", "5"); };
            s.lines = {{kScrew, "5", "3"}, {kDiscountGoodsSn, "-2", "0"}, {kScrew, "6", "2"}};
            s.due = "27";
            s.balance = "-27";
            s.rows["kzm_kcjs"] = {"2024-03|100001|15|73|-5|0", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|15|5|0"};
            s.rows["kzm_goods"] = {"10010001|15|5|2|6|100002", "10010002|0|0|0|0|"};
            QTest::newRow("same goods twice and a discount line") << s;
        }
    }

    void returnTouchesEveryTableAsSet()
    {
        QFETCH(Scenario, s);
        TestDatabase db;
        SeedMasterData();
        if (s.setup) s.setup();
        const PurchaseReturn r = MakeReturn(s.date, s.lines, s.received);
        const auto before = FullDump();

        const ReturnPostingResult result = Must(PostPurchaseReturn(PostingContext::Current(), r));
        QCOMPARE(result.due, Money::fromString(s.due));

        QVERIFY(s.rows.contains("kzm_kcsp") && s.rows.contains("kzm_goods"));
        QMap<QString, QStringList> rows = Defaults(s);
        for (auto it = s.rows.begin(); it != s.rows.end(); ++it) rows[it.key()] = it.value();
        CompareViews(rows, r.docNo);
        QStringList touched;
        for (const auto& [table, sql] : Views()) touched << table;
        // The lines stay under the number, its reservation ends; nothing else changes.
        touched << "kzm_djyl";
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        for (const QString& t : ChangedTables(before, FullDump()))
            QVERIFY2(touched.contains(t), qPrintable("unexpected change in " + t));
        QCOMPARE(ReturnLineCount(r.docNo), int(s.lines.size()));
    }

    // Part of a receipt, then the rest, by line returns; then nothing more:
    // each refusal leaves every table as it was.
    void receiptReturnedNoMoreThanReceived()
    {
        TestDatabase db;
        SeedMasterData();
        const QString receipt = PostReceipt({{kScrew, "5", "10"}, {kWasher, "1", "4"}});

        Must(PostPurchaseReturn(PostingContext::Current(), MakeReturn("2024-03-15", {{kScrew, "5", "6"}}, "0", receipt)));
        QCOMPARE(QueryScalar("select j_th from kzm_jhd where j_sn=?", {receipt}), QString("1"));

        // Five more of ten: one too many, refused; four go through.
        PurchaseReturn tooMany = MakeReturn("2024-03-16", {{kScrew, "5", "5"}, {kWasher, "1", "4"}}, "0", receipt);
        const auto before = FullDump();
        QCOMPARE(PostPurchaseReturn(PostingContext::Current(), tooMany).refusal(),
                 "商品‘螺丝’的退货数量超过了进货单" + receipt + "的进货数量：进货10，已退6，最多还能退4！");
        QCOMPARE(FullDump(), before);
        ExecSql("update kzm_thsp set th_sl=4, th_zje=20 where gl_djh=? and g_sn=?", {tooMany.docNo, kScrew});
        Must(PostPurchaseReturn(PostingContext::Current(), tooMany));
        QCOMPARE(Rows("select kc_sl from kzm_kcsp where g_sn in (?, ?) order by g_sn", {kScrew, kWasher}),
                 (QStringList{"0", "0"}));

        // Everything is back: a further line of it is refused; goods picked
        // from stock still go back.
        const PurchaseReturn more = MakeReturn("2024-03-17", {{kWasher, "1", "1"}}, "0", receipt);
        AddReturnLine(PostingContext::Current(), more.docNo, kScrew, Money(5), Money(1));
        QVERIFY(!PostPurchaseReturn(PostingContext::Current(), more));
        ExecSql("delete from kzm_thsp where gl_djh=? and j_sn=?", {more.docNo, receipt});
        Must(PostPurchaseReturn(PostingContext::Current(), more));

        // A receipt of another supplier's lines cannot be returned to this one.
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje, ghs_pl, ghs_forbid) values ('100003', '别家', 0, 0, 0)");
        const QString other = PostReceipt({{kScrew, "5", "2"}});
        ExecSql("update kzm_jhd set ghs_sn='100003' where j_sn=?", {other});
        QCOMPARE(PostPurchaseReturn(PostingContext::Current(), MakeReturn("2024-03-18", {{kScrew, "5", "1"}}, "0", other)).refusal(),
                 "进货单" + other + "不是当前供货商的单据，不能退货！");
    }

    // A whole receipt copied into a return: all its lines with their receipt,
    // the discount line too, none without quantity; posting it marks the
    // receipt; a second whole return is refused, when copying and when posting.
    void wholeReturnMarksReceiptOnce()
    {
        TestDatabase db;
        SeedMasterData();
        PurchaseReceipt rc = MakeReceipt("2024-03-10", {{kScrew, "5", "10"}, {kWasher, "1", "0"}}, SettleRestPayable, "0");
        rc.balanceDifference = true; // a discount line of -30 (paid 20 of 50)
        rc.paid = Money(20);
        Must(PostPurchaseReceipt(PostingContext::Current(), rc));
        const QString receipt = rc.docNo;

        PurchaseReturn r = MakeReturn("2024-03-15", {}, "20", receipt);
        r.wholeReceipt = true;
        const ReceiptForReturn h = Must(CopyReceiptToReturn(PostingContext::Current(), receipt, r.docNo));
        QCOMPARE(h.supplierCode, kSupplier);
        QCOMPARE(h.warehouseName, QString("主仓库"));
        QCOMPARE(h.handlerName, kHandlerName);
        QCOMPARE(h.payable, Money(50));
        QCOMPARE(h.paid, Money(20));
        QCOMPARE(Rows("select g_sn, th_dj, th_sl, th_zje, j_sn from kzm_thsp where gl_djh=? order by id", {r.docNo}),
                 (QStringList{"10010001|5|10|50|" + receipt, "00000000|-30|0|-30|" + receipt}));
        QCOMPARE(ReturnDue(r.docNo), Money(50));

        // Started twice before either is saved: the second save is refused.
        PurchaseReturn twice = MakeReturn("2024-03-15", {}, "20", receipt);
        twice.wholeReceipt = true;
        Must(CopyReceiptToReturn(PostingContext::Current(), receipt, twice.docNo));

        const ReturnPostingResult result = Must(PostPurchaseReturn(PostingContext::Current(), r));
        QCOMPARE(result.lineCount, 1);
        QCOMPARE(QueryScalar("select j_th from kzm_jhd where j_sn=?", {receipt}), QString("1"));
        QCOMPARE(Rows("select th_yfje, th_sfje from kzm_thd"), QStringList{"-50|-20"});
        QCOMPARE(Rows("select gl_flag, g_sn, gl_sl, gl_zje from kzm_goodslist where gl_flag='ct' order by id"),
                 (QStringList{"ct|10010001|-10|-50", "ct|00000000|0|30"}));
        QCOMPARE(Rows("select ghs_lwje from kzm_ghsxx where ghs_sn=?", {kSupplier}), QStringList{"0"});

        const auto before = FullDump();
        QCOMPARE(PostPurchaseReturn(PostingContext::Current(), twice).refusal(), QString("该单据已经进行过整单退货，不能重复退货！"));
        QCOMPARE(FullDump(), before);
        QCOMPARE(CopyReceiptToReturn(PostingContext::Current(), receipt, ReserveReturnNo("2024-03-15")).refusal(),
                 QString("该单据已经进行过整单退货，不能重复退货！"));
        // A single line of it is still offered, but nothing is left to return.
        const qint64 line = QueryInt("select min(id) from kzm_jhsp where j_sn=?", {receipt});
        const PurchaseReturn one = MakeReturn("2024-03-16", {}, "0", receipt);
        Must(CopyReceiptLineToReturn(PostingContext::Current(), line, one.docNo));
        QVERIFY(!PostPurchaseReturn(PostingContext::Current(), one));
    }

    // What a return is refused for, nothing written: no lines, a quantity not
    // above 0, a price below 0, a supplier or warehouse that does not exist,
    // a number posted before or held by another copy.
    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no lines") << "nolines" << "没有可保存的商品！";
        QTest::newRow("zero quantity") << "qty0" << "商品‘螺丝’：退货数量必须大于0！";
        QTest::newRow("negative quantity") << "qty-1" << "商品‘螺丝’：退货数量必须大于0！";
        QTest::newRow("negative price") << "price" << "商品‘螺丝’：退货单价不能小于0！";
        QTest::newRow("supplier not picked") << "supplier" << "供货商不存在，请重新选择供货商！";
        QTest::newRow("warehouse gone") << "warehouse" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("held elsewhere") << "held" << "单据号{no}正由其他用户使用，不能保存！";
    }

    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedMasterData();
        PurchaseReturn r = MakeReturn("2024-03-15", {{kScrew, "4", "5"}}, "0");
        if (change == "nolines") ExecSql("delete from kzm_thsp");
        if (change == "qty0") ExecSql("update kzm_thsp set th_sl=0, th_zje=0");
        if (change == "qty-1") ExecSql("update kzm_thsp set th_sl=-1, th_zje=-4");
        if (change == "price") ExecSql("update kzm_thsp set th_dj=-1, th_zje=-5");
        if (change == "supplier") r.supplierCode = "";
        if (change == "warehouse") r.warehouseCode = "999999";
        if (change == "held") ExecSql("update kzm_djyl set yl_zj='other:1:0'");
        const auto before = FullDump();
        QCOMPARE(PostPurchaseReturn(PostingContext::Current(), r).refusal(), QString(refusal).replace("{no}", r.docNo));
        QCOMPARE(FullDump(), before);
        if (change == "held") return;
        // Mended, it goes through once; a second time it is refused.
        ExecSql("delete from kzm_thsp");
        AddReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(4), Money(5));
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        Must(PostPurchaseReturn(PostingContext::Current(), r));
        QCOMPARE(PostPurchaseReturn(PostingContext::Current(), r).refusal(), "单据号" + r.docNo + "已经保存过了");
    }

    // A failure at any statement of the posting leaves every table exactly as
    // it was, the lines still under the number; the next try posts once.
    void failureAnywhereRollsBackEverything()
    {
        TestDatabase db;
        SeedMasterData();
        LedgerRow("2024-03-20", "100", "0", "100");
        const QString receipt = PostReceipt({{kScrew, "5", "10"}, {kWasher, "1", "2"}});
        PurchaseReturn r = MakeReturn("2024-03-15", {}, "10", receipt);
        r.wholeReceipt = true;
        Must(CopyReceiptToReturn(PostingContext::Current(), receipt, r.docNo));
        AddReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(5), Money(1)); // and one from stock
        const auto before = FullDump();

        int statements = 0;
        {
            Transaction probe;
            SetStatementHook([&](const QString&) { ++statements; });
            Must(PostPurchaseReturn(PostingContext::Current(), r));
            SetStatementHook(nullptr);
        }
        QCOMPARE(FullDump(), before);
        QVERIFY(statements > 20);

        for (int failAt = 1; failAt <= statements; ++failAt) {
            int n = 0;
            SetStatementHook([&](const QString& sql) {
                if (++n == failAt) throw DbError("injected failure", sql);
            });
            bool failed = false;
            try {
                (void)PostPurchaseReturn(PostingContext::Current(), r);
            } catch (const DbError& e) {
                failed = e.message() == "injected failure";
            }
            SetStatementHook(nullptr);
            QVERIFY2(failed, qPrintable(QString("statement %1 did not fail").arg(failAt)));
            const auto after = FullDump();
            QVERIFY2(after == before, qPrintable(QString("failure at statement %1 changed %2")
                                                     .arg(failAt)
                                                     .arg(ChangedTables(before, after).join(", "))));
        }

        Must(PostPurchaseReturn(PostingContext::Current(), r));
        QCOMPARE(QueryScalar("select count(*) from kzm_thd"), QString("1"));
        QCOMPARE(Rows("select g_sn, kc_sl from kzm_kcsp order by id"), (QStringList{"10010001|-1", "10010002|0"}));
        // Due 57, received 10: 100 + 52 (the receipt) − 47 = 105 at the end.
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn=?", {kSupplier}), QString("105"));
        QCOMPARE(QueryScalar("select j_th from kzm_jhd where j_sn=?", {receipt}), QString("1"));
    }

    // The picker's zero-stock rule on the goods' total over all warehouses,
    // rounded to a whole number; the line dialog's values.
    void lineRules_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("withoutStock");
        QTest::addColumn<QString>("qtyDecimals");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("stock 1") << "1" << "0" << "2" << true;
        QTest::newRow("stock 0.6 rounds to 1") << "0.6" << "0" << "2" << true;
        QTest::newRow("stock 0.4 rounds to 0") << "0.4" << "0" << "2" << false;
        QTest::newRow("negative stock") << "-3" << "0" << "2" << false;
        QTest::newRow("no stock, allowed without") << "0" << "1" << "2" << true;
        QTest::newRow("no stock, allowed without, whole quantities") << "0" << "True" << "1" << false;
    }

    void lineRules()
    {
        QFETCH(QString, stock);
        QFETCH(QString, withoutStock);
        QFETCH(QString, qtyDecimals);
        QFETCH(bool, allowed);
        TestDatabase db;
        SeedMasterData();
        ExecSql("update kzm_goods set g_kc=? where g_sn=?", {Money::fromString(stock), kScrew});
        const QString keptWithout = std::exchange(AllowSaleWithoutStock, withoutStock);
        const QString keptDecimals = std::exchange(QuantityDecimalsText, qtyDecimals);
        const auto ok = CheckReturnGoodsStock(kScrew);
        AllowSaleWithoutStock = keptWithout;
        QuantityDecimalsText = keptDecimals;
        QCOMPARE(bool(ok), allowed);
        if (!allowed) QCOMPARE(ok.refusal(), QString("库存为零不能退货！"));
        QVERIFY(CheckReturnLineValues(Money(0), Money::fromString("0.01")));
        QCOMPARE(CheckReturnLineValues(Money(1), Money(0)).refusal(), QString("退货数量必须大于0！"));
        QCOMPARE(CheckReturnLineValues(Money::fromString("-0.01"), Money(1)).refusal(), QString("退货单价不能小于0！"));
    }

    // A return number is never handed out twice: not while reserved, not when
    // lines were left under a number nobody holds, not after it was posted.
    void returnNumbersNeverRepeat()
    {
        TestDatabase db;
        SeedMasterData();
        const QString first = ReserveReturnNo("2024-03-15");
        QVERIFY(first.startsWith("CT240315"));
        const QString second = ReserveReturnNo("2024-03-15");
        QVERIFY(second > first);
        // Lines left behind under the next number by a copy that ended: skipped.
        const QString stale = second.left(8) + QString("%1").arg(second.right(6).toInt() + 1, 6, 10, QChar('0'));
        ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje) values (?, ?, 1, 1, 1)", {stale, kScrew});
        const QString third = ReserveReturnNo("2024-03-15");
        QVERIFY2(third > stale, qPrintable(third + " " + stale));
        // Giving a number up drops its lines; a date change moves them.
        AddReturnLine(PostingContext::Current(), second, kScrew, Money(1), Money(1));
        GiveUpReturnNo(second);
        QCOMPARE(ReturnLineCount(second), 0);
        AddReturnLine(PostingContext::Current(), third, kScrew, Money(1), Money(2));
        const QString moved = ChangeReturnDate(third, "2024-03-16");
        QVERIFY(moved.startsWith("CT240316"));
        QCOMPARE(ReturnLineCount(third), 0);
        QCOMPARE(ReturnLineCount(moved), 1);
        QCOMPARE(ChangeReturnDate(moved, "2024-03-16"), moved);
    }
};

KZM_TEST(TestReturnPosting)

} // namespace test_return_posting

#include "test_return_posting.moc"
