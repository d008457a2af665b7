// Paying a counter bill: every table the posting writes, row by row, for a
// table of bills; refusals and failures at any statement leave the books as
// they were and the bill open; the bill's number is never handed out again.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "fixture.h"
#include "pos/engine/posxs_held.h"
#include "posfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "pos/engine/namespace.h"

namespace test_pos_sale {

using namespace pos;
using namespace pos_test;

namespace {

const QList<QPair<QString, QString>>& Views()
{
    static const QList<QPair<QString, QString>> views = {
        {"kzm_posxsd", "select gl_djh, kh_sn, ck_sn, pos_xsrq, pos_yfje, pos_sfje, pos_mlje, pos_yhje, pos_yhzkje, u_sn, "
                       "pos_note, pos_zffs, pos_xj, pos_zlje, a_name from kzm_posxsd order by id"},
        {"kzm_posxssp", "select gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje from kzm_posxssp order by id"},
        {"kzm_lsxsd", "select gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_lr, u_sn, ls_note, pos_zffs, "
                      "pos_xj from kzm_lsxsd order by id"},
        {"kzm_xjyh", "select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, xj_kmmc, xj_note from kzm_xjyh order by id"},
        {"kzm_yhzh", "select yh_sn, yh_zje from kzm_yhzh order by id"},
        {"kzm_ysyfk", "select k_ghskh, k_rq, k_yfje, k_sfje, k_yhje, k_ljje, k_fkfs, k_djlx, k_djtxt, k_note, gl_djh "
                      "from kzm_ysyfk order by id"},
        {"kzm_khxx", "select kh_sn, kh_pl, kh_lwje from kzm_khxx order by id"},
        {"kzm_tempyyfx", "select yy_rq, yy_xssl, yy_xsje, yy_xscb, yy_xslr from kzm_tempyyfx order by id"},
        {"kzm_kcjs", "select js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb from kzm_kcjs order by id"},
        {"kzm_goodslist", "select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, ck_name, "
                          "ghs_name from kzm_goodslist order by id"},
        {"kzm_tempspbd", "select t_rq, g_sn, g_name, t_xs from kzm_tempspbd order by id"},
        {"kzm_kcsp", "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"},
        {"kzm_goods", "select g_sn, g_kc, g_pjjj, g_xspl from kzm_goods order by id"},
        {"kzm_user", "select u_sn, u_xspl from kzm_user order by id"},
        {"kzm_log", "select a_name, log_note from kzm_log order by id"},
    };
    return views;
}

// A bill, how it is paid and the rows it must leave ("{no}" the bill's number).
struct Case {
    std::function<void()> setup;
    QList<Ring> lines;
    int decimals = 2;
    QString roundOff = "0";
    QString tendered;
    QString account = kCash;
    QMap<QString, QStringList> rows;
};

// Rows every paid bill leaves the same way: the customer counted with its
// balance unchanged, the assistant counted, a change row per line, the log.
void AddCommonRows(Case& c)
{
    c.rows["kzm_khxx"] = {"100001|0|0", "100002|1|0"};
    c.rows["kzm_user"] = {"100001|0", "100002|1"};
    QStringList changes;
    for (const Ring& r : std::as_const(c.lines))
        changes << QString("2024-03-15|%1|%2|%3").arg(r.goods, r.goods == kScrew ? "螺丝" : "垫圈", r.qty);
    c.rows["kzm_tempspbd"] = changes;
    c.rows["kzm_log"] = {QString("admin|增加POS销售单{no}，共%1种商品").arg(c.lines.size())};
}

// The tables a paid bill changes; the number's reservation ends too.
const QStringList kChangedTables = {"kzm_djyl",   "kzm_goods",    "kzm_goodslist", "kzm_kcjs",  "kzm_kcsp",
                                    "kzm_khxx",   "kzm_log",      "kzm_lsxsd",     "kzm_posxsd", "kzm_posxssp",
                                    "kzm_tempspbd", "kzm_tempyyfx", "kzm_user",    "kzm_xjyh",  "kzm_yhzh",
                                    "kzm_ysyfk"};

QStringList Filled(const QStringList& rows, const QString& no)
{
    QStringList out;
    for (QString r : rows) out << r.replace("{no}", no);
    return out;
}

// One row per case of the refusals: what is wrong and the refusal's start.
struct Refusal {
    std::function<void(PosSale&)> spoil;
    QString text;
};

} // namespace

} // namespace test_pos_sale

Q_DECLARE_METATYPE(test_pos_sale::Case)
Q_DECLARE_METATYPE(test_pos_sale::Refusal)

namespace test_pos_sale {

class TestPosSale : public QObject {
    Q_OBJECT
private slots:
    void paidBillWritesEveryTable_data()
    {
        QTest::addColumn<Case>("c");
        const auto twentyScrews = [] { Stock(kScrew, "20"); };
        {
            // 12.34 rounded off to 12: the sale is worth 12, the ledger keeps 12.34 on both sides.
            Case c;
            c.setup = twentyScrews;
            c.lines = {{kScrew, "6.17", "2"}};
            c.roundOff = "0.34";
            c.tendered = "12";
            c.rows["kzm_posxsd"] = {"{no}|100002|100001|2024-03-15 10:20:30|12|12|0.34|0.34|0.34|100002|门店|1|12|0|admin"};
            c.rows["kzm_posxssp"] = {"{no}|10010001|6.17|2|12.34|1|12.34"};
            c.rows["kzm_lsxsd"] = {"{no}|100002|100001|2024-03-15|12|12|0.34|2.34|100002|门店|1|12"};
            c.rows["kzm_xjyh"] = {"2024-03-15|{no}|前台销售|12|张三|华南商贸|现金|门店"};
            c.rows["kzm_yhzh"] = {"100001|12", "100002|0", "100003|0"};
            c.rows["kzm_ysyfk"] = {"100002|2024-03-15|12.34|12.34|0|0|现金|XS|POS销售单|付讫|{no}"};
            c.rows["kzm_tempyyfx"] = {"2024-03-15|2|12|10|2"};
            c.rows["kzm_kcjs"] = {"2024-03|100001|18|90|2|12|2|10", "2024-03|100002|0|0|0|0|0|0"};
            c.rows["kzm_goodslist"] = {"xs|{no}|2024-03-15 10:20:30|10010001|螺丝|6.17|2|12.34|2.34|张三|主仓库|华南商贸"};
            c.rows["kzm_kcsp"] = {"100001|10010001|18|5|2"};
            c.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|18|5|1", "10010002|0|0.5|0"};
            AddCommonRows(c);
            QTest::newRow("round-off to a whole payable") << c;
        }
        // 12.35 paid with each decimals setting: the payable is cut, never
        // rounded up, and what the cut leaves off is written off as the
        // bill's 抹零, so that received and written off make the total; the
        // ledger keeps the total on both sides.
        for (const auto& [decimals, payable, writtenOff, tendered, change, profit] :
             QList<std::tuple<int, QString, QString, QString, QString, QString>>{
                 {1, "12.3", "0.05", "20", "7.7", "7.3"},
                 {0, "12", "0.35", "12", "0", "7"},
                 {2, "12.35", "0", "12.35", "0", "7.35"}}) {
            Case c;
            c.setup = twentyScrews;
            c.lines = {{kScrew, "12.35", "1"}};
            c.decimals = decimals;
            c.tendered = tendered;
            c.rows["kzm_posxsd"] = {QString("{no}|100002|100001|2024-03-15 10:20:30|%1|%1|%4|%4|%4|100002|门店|1|%2|%3|admin")
                                        .arg(payable, tendered, change, writtenOff)};
            c.rows["kzm_posxssp"] = {"{no}|10010001|12.35|1|12.35|1|12.35"};
            c.rows["kzm_lsxsd"] = {QString("{no}|100002|100001|2024-03-15|%1|%1|%3|7.35|100002|门店|1|%2")
                                       .arg(payable, tendered, writtenOff)};
            c.rows["kzm_xjyh"] = {QString("2024-03-15|{no}|前台销售|%1|张三|华南商贸|现金|门店").arg(payable)};
            c.rows["kzm_yhzh"] = {"100001|" + payable, "100002|0", "100003|0"};
            c.rows["kzm_ysyfk"] = {"100002|2024-03-15|12.35|12.35|0|0|现金|XS|POS销售单|付讫|{no}"};
            c.rows["kzm_tempyyfx"] = {QString("2024-03-15|1|%1|5|%2").arg(payable, profit)};
            c.rows["kzm_kcjs"] = {QString("2024-03|100001|19|95|1|%1|%2|5").arg(payable, profit), "2024-03|100002|0|0|0|0|0|0"};
            c.rows["kzm_goodslist"] = {"xs|{no}|2024-03-15 10:20:30|10010001|螺丝|12.35|1|12.35|7.35|张三|主仓库|华南商贸"};
            c.rows["kzm_kcsp"] = {"100001|10010001|19|5|1"};
            c.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|19|5|1", "10010002|0|0.5|0"};
            AddCommonRows(c);
            QTest::newRow(qPrintable(QString("%1 decimals, change %2").arg(decimals).arg(change))) << c;
        }
        {
            // Goods the warehouse never held: a stock row of −3 at the preset
            // price; the money went into the bank account (chosen, cash and bank
            // kept), which the journal names.
            Case c;
            c.setup = [] {
                AllowSellingWithoutStock(true);
                ExecSql("update kzm_xtcs set cs_xjyh=1");
            };
            c.lines = {{kWasher, "2", "3"}};
            c.tendered = "6";
            c.account = kBank;
            c.rows["kzm_posxsd"] = {"{no}|100002|100001|2024-03-15 10:20:30|6|6|0|0|0|100002|门店|1|6|0|admin"};
            c.rows["kzm_posxssp"] = {"{no}|10010002|2|3|6|1|6"};
            c.rows["kzm_lsxsd"] = {"{no}|100002|100001|2024-03-15|6|6|0|4.5|100002|门店|1|6"};
            c.rows["kzm_xjyh"] = {"2024-03-15|{no}|前台销售|6|张三|华南商贸|工行帐号|门店"};
            c.rows["kzm_yhzh"] = {"100001|0", "100002|6", "100003|0"};
            c.rows["kzm_ysyfk"] = {"100002|2024-03-15|6|6|0|0|工行帐号|XS|POS销售单|付讫|{no}"};
            c.rows["kzm_tempyyfx"] = {"2024-03-15|3|6|1.5|4.5"};
            c.rows["kzm_kcjs"] = {"2024-03|100001|-3|-1.5|3|6|4.5|1.5", "2024-03|100002|0|0|0|0|0|0"};
            c.rows["kzm_goodslist"] = {"xs|{no}|2024-03-15 10:20:30|10010002|垫圈|2|3|6|4.5|张三|主仓库|华南商贸"};
            c.rows["kzm_kcsp"] = {"100001|10010002|-3|1|3"};
            c.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|0|5|0", "10010002|-3|0.5|1"};
            AddCommonRows(c);
            QTest::newRow("goods without a stock row") << c;
        }
        {
            // One goods on two lines takes exactly the stock there is; the
            // second line's discount counts in the discount total.
            Case c;
            c.setup = [] {
                AllowSellingWithoutStock(false);
                Stock(kScrew, "5");
            };
            c.lines = {{kScrew, "8", "2"}, {kScrew, "10", "3", "0.9"}};
            c.tendered = "50";
            c.rows["kzm_posxsd"] = {"{no}|100002|100001|2024-03-15 10:20:30|43|43|0|0|3|100002|门店|1|50|7|admin"};
            c.rows["kzm_posxssp"] = {"{no}|10010001|8|2|16|1|16", "{no}|10010001|10|3|27|0.9|27"};
            c.rows["kzm_lsxsd"] = {"{no}|100002|100001|2024-03-15|43|43|0|18|100002|门店|1|50"};
            c.rows["kzm_xjyh"] = {"2024-03-15|{no}|前台销售|43|张三|华南商贸|现金|门店"};
            c.rows["kzm_yhzh"] = {"100001|43", "100002|0", "100003|0"};
            c.rows["kzm_ysyfk"] = {"100002|2024-03-15|43|43|0|0|现金|XS|POS销售单|付讫|{no}"};
            c.rows["kzm_tempyyfx"] = {"2024-03-15|5|43|25|18"};
            c.rows["kzm_kcjs"] = {"2024-03|100001|0|0|5|43|18|25", "2024-03|100002|0|0|0|0|0|0"};
            c.rows["kzm_goodslist"] = {"xs|{no}|2024-03-15 10:20:30|10010001|螺丝|8|2|16|6|张三|主仓库|华南商贸",
                                       "xs|{no}|2024-03-15 10:20:30|10010001|螺丝|10|3|27|12|张三|主仓库|华南商贸"};
            c.rows["kzm_kcsp"] = {"100001|10010001|0|5|5"};
            c.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|0|5|2", "10010002|0|0.5|0"};
            AddCommonRows(c);
            QTest::newRow("one goods on two lines") << c;
        }
    }

    void paidBillWritesEveryTable()
    {
        QFETCH(Case, c);
        TestDatabase db;
        SeedTill();
        c.setup();
        const QString no = NewBill(c.lines);
        PosSale s = CashPayment(no, c.tendered, c.decimals, c.roundOff);
        s.accountCode = c.account;
        const auto before = FullDump();
        const PosSaleResult r = Must(PostPosSale(Till(), s));
        QCOMPARE(r.lineCount, int(c.lines.size()));
        QCOMPARE(ChangedTables(before, FullDump()), kChangedTables);
        for (const auto& [table, sql] : Views()) {
            if (!c.rows.contains(table)) QFAIL(qPrintable("no rows given for " + table));
            QCOMPARE(Rows(sql), Filled(c.rows.value(table), no));
        }
        // The lines stay as the sale's lines; the number is never handed out again.
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp where gl_djh=?", {no}), QString::number(c.lines.size()));
        QVERIFY(NextDocNo(SaleKind(), kDay) > no);
        QVERIFY(!IsHeldBill(no));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<Refusal>("r");
        QTest::newRow("no customer") << Refusal{[](PosSale& s) { s.customerCode = "999"; }, "客户"};
        QTest::newRow("no assistant") << Refusal{[](PosSale& s) { s.handlerCode.clear(); }, "导购员不存在"};
        QTest::newRow("unknown assistant") << Refusal{[](PosSale& s) { s.handlerCode = "999"; }, "导购员不存在"};
        QTest::newRow("no warehouse") << Refusal{[](PosSale& s) { s.warehouseCode = "999"; }, "仓库不存在"};
        QTest::newRow("no account") << Refusal{[](PosSale& s) {
            ExecSql("update kzm_xtcs set cs_xjyh=1"); // the till offers its accounts
            s.accountCode = "999";
        },
                                               "付款方式不存在"};
        QTest::newRow("tendered below payable") << Refusal{[](PosSale& s) { s.tendered = Money::fromString("15.99"); },
                                                           "付款金额不足，不能保存！"};
        QTest::newRow("round-off above the limit")
            << Refusal{[](PosSale& s) { s.roundOff = Money::fromString("1.01"); }, "您的最大抹零金额为1元"};
        QTest::newRow("negative round-off")
            << Refusal{[](PosSale& s) { s.roundOff = Money::fromString("-0.5"); }, "抹零金额不能为负数"};
        QTest::newRow("more than the stock") << Refusal{[](PosSale&) {
            AllowSellingWithoutStock(false);
            ExecSql("update kzm_kcsp set kc_sl=1");
        },
                                                        "库存不足，不能销售！"};
        QTest::newRow("no lines") << Refusal{[](PosSale&) { ExecSql("delete from kzm_lsxssp"); }, "单据中没有业务发生"};
    }

    void refusalsWriteNothing()
    {
        QFETCH(Refusal, r);
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "20");
        const QString no = NewBill({{kScrew, "8", "2"}});
        PosSale s = CashPayment(no, "16");
        r.spoil(s);
        const auto before = FullDump();
        const Outcome<PosSaleResult> o = PostPosSale(Till(), s);
        QVERIFY(!o);
        QVERIFY2(o.refusal().startsWith(r.text) || o.refusal().contains(r.text), qPrintable(o.refusal()));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A round-off above a payable of less than the limit would make a
    // negative sale; a paid or held number cannot be paid again.
    void roundOffAbovePayableAndNumbersPaidOnce()
    {
        TestDatabase db;
        SeedTill("5");
        Stock(kScrew, "20");
        const QString no = NewBill({{kScrew, "0.5", "1"}});
        QVERIFY(!PostPosSale(Till(), CashPayment(no, "0", 2, "0.6")));
        Must(PostPosSale(Till(), CashPayment(no, "0", 2, "0.5")));
        QCOMPARE(QueryScalar("select ls_yfje from kzm_lsxsd where gl_djh=?", {no}), QString("0"));
        RingUp(no, {kScrew, "1", "1"});
        BooksPlanted(); // a line planted under the paid bill's number
        const auto before = FullDump();
        const Outcome<PosSaleResult> again = PostPosSale(Till(), CashPayment(no, "1"));
        QVERIFY(!again);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A failing statement anywhere leaves nothing of the payment and the bill
    // open under its number, and the payment then goes through.
    void failureAtEveryStatementLeavesTheBillOpen()
    {
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "20");
        const QString no = NewBill({{kScrew, "8", "2"}, {kWasher, "2", "1"}});
        const PosSale s = CashPayment(no, "20", 2, "0.5");
        int statements = 0;
        const QString err = CheckFailureAtEveryStatement([&] { Must(PostPosSale(Till(), s)); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements > 15);
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp where gl_djh=?", {no}), QString("2"));
        QCOMPARE(Must(PostPosSale(Till(), s)).change, Money::fromString("2.5"));
    }

    // A bill noted "gd" by the clerk and paid is a sale, never a held bill.
    void paidBillNotedHeldIsNoHeldBill()
    {
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "20");
        const QString no = NewBill({{kScrew, "8", "1"}});
        PosSale s = CashPayment(no, "8");
        s.note = "gd";
        Must(PostPosSale(Till(), s));
        ExecSql("update kzm_posxsd set pos_xsrq='2001-01-01 08:00:00'");
        PosKeepTodayHeldOnly = "1";
        PurgeOldHeldBills();
        QVERIFY(!IsHeldBill(no));
        QVERIFY(!RecallHeldBill(no));
        QVERIFY(!DeleteHeldBill(no));
        QCOMPARE(Rows("select gl_djh, pos_note from kzm_posxsd"), QStringList{no + "|gd"});
        QCOMPARE(QueryScalar("select count(*) from kzm_posxssp where gl_djh=?", {no}), QString("1"));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxssp where gl_djh=?", {no}), QString("1"));
    }
};

KZM_TEST_GUILESS(TestPosSale)

} // namespace test_pos_sale

#include "test_pos_sale.moc"
