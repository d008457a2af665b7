// Posting of customer returns: every table a return touches, row by row, for a
// table of scenarios; a failure at any statement leaves the database as it
// was; refusals write nothing. The whole-sale and line hand-over into a return.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_rules.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_customer_return {

using namespace sales;

using namespace sales_test;

namespace {

const QString kSaleNo = "XS240310010001";

// The columns of each table a return writes.
const QList<QPair<QString, QString>>& Views()
{
    static const QList<QPair<QString, QString>> views = {
        {"kzm_xsthd", "select gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, a_name, th_qk, th_lr "
                      "from kzm_xsthd order by id"},
        {"kzm_xjyh", "select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, a_name "
                     "from kzm_xjyh order by id"},
        {"kzm_yhzh", "select yh_sn, yh_zje from kzm_yhzh order by id"},
        {"kzm_ysyfk", "select k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_fkfs, k_type, k_djlx, k_djtxt, "
                      "k_note, k_flag, a_name, u_sn, gl_djh from kzm_ysyfk order by id"},
        {"kzm_khxx", "select kh_sn, kh_pl, kh_lwje from kzm_khxx order by id"},
        {"kzm_tempyyfx", "select yy_rq, yy_xssl, yy_xsje, yy_xscb, yy_xslr, yy_cgsl, yy_cgje, a_name from kzm_tempyyfx "
                         "order by id"},
        {"kzm_kcjs", "select js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb, js_cgsl from kzm_kcjs "
                     "order by id"},
        {"kzm_goodslist", "select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj, "
                          "gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, "
                          "gl_dqkc, t_ph from kzm_goodslist order by id"},
        {"kzm_tempspbd", "select t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name from kzm_tempspbd "
                         "order by id"},
        {"kzm_kcsp", "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"},
        {"kzm_goods", "select g_sn, g_kc, g_pjjj, g_xspl from kzm_goods order by id"},
        {"kzm_user", "select u_sn, u_xspl from kzm_user order by id"},
        {"kzm_log", "select a_name, log_note from kzm_log order by id"},
        {"kzm_lsxsd", "select gl_djh, ls_yfje, ls_th from kzm_lsxsd order by id"},
        {"kzm_xsthsp", "select gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph from kzm_xsthsp "
                       "order by id"},
    };
    return views;
}

// A posted sale of the 10th March as the sales posting left it (only what the
// hand-over reads): receivable 70 over a line of 10 screws at 8.
void PostedSale()
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
            "ls_th, ls_qk) values (?, ?, ?, '2024-03-10', 70, 70, 10, ?, '原单', 'admin', 0, 0)",
            {kSaleNo, kCustomer, kMainWarehouse, kHandler});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
            "values (?, ?, 8, 10, 80, 0.9, 72, 'admin')",
            {kSaleNo, kScrew});
}

// The sale above has no figures, so the month row the return opens holds the
// return's alone: the month's sales amount is off by the sale's.
const char* const kSaleWithoutFigures = "the sale is written without its figures";

// A return of the 15th March over its lines, and what it must leave behind;
// the tables a scenario does not name hold what a return does on its own
// (Defaults).
struct Scenario {
    std::function<void()> setup;
    QString date = "2024-03-15";
    QList<Line> lines;       // picked lines; none for a whole return
    bool whole = false;      // the sale kSaleNo handed over whole
    QString refund = "0";
    QString due;             // A
    QString balance = "0";   // the customer's running balance after the return
    QMap<QString, QStringList> rows; // kzm_kcsp and kzm_goods always
};

void LedgerRow(const QString& date, const QString& due, const QString& paid, const QString& balance)
{
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, ?, 0, ?, ?, 0, ?, 'kh', 'XS', 1, 'OLD')",
            {kCustomer, date, Money::fromString(due), Money::fromString(paid), Money::fromString(balance)});
    ExecSql("update kzm_khxx set kh_lwje=? where kh_sn=?", {Money::fromString(balance), kCustomer});
}

struct GoodsText {
    QString text; // name|short code|unit|spec|colour
    QString name;
    Money preset; // g_jj
};
GoodsText Describe(const QString& goods)
{
    if (goods == kScrew) return {"螺丝|LS|盒|M6|红色", "螺丝", Money(4)};
    return {"垫圈|DQ|套||", "垫圈", Money(1)};
}

// The return's lines as they stand before the posting.
QList<Line> LinesOf(const QString& docNo)
{
    QList<Line> lines;
    for (const QString& row : Rows("select g_sn, th_dj, th_sl, coalesce(t_ph, '') from kzm_xsthsp where gl_djh=? "
                                   "order by id",
                                   {docNo})) {
        const QStringList f = row.split('|');
        lines.append({f[0], f[1], f[2], f[3]});
    }
    return lines;
}

// What a return does on its own, computed from its lines and the stock before it.
QMap<QString, QStringList> Defaults(const Scenario& s, const QList<Line>& lines)
{
    const QString d = s.date;
    Money qty, cost, preset;
    QStringList journal, changes;
    for (const Line& l : lines) {
        const Money q = Money::fromString(l.qty), amount = Money::fromString(l.price) * q;
        const Money avg = QueryMoney("select g_pjjj from kzm_goods where g_sn=?", {l.goods});
        const GoodsText g = Describe(l.goods);
        qty += q;
        cost += q * avg;
        preset += q * g.preset;
        journal << QString("xt|{no}|%1|%2|%3|%4|%5|%6|%7|张三|admin|100001|主仓库|100002|华南商贸|%8||0|%9")
                       .arg(d, l.goods, g.text, l.price, (-q).toString(), (-amount).toString(),
                            (q * avg - amount).toString(), l.qty, l.batch);
        if (q > Money()) changes << QString("%1|%2|%3|0|0|0|0|%4|0|admin").arg(d, l.goods, g.name, l.qty);
    }
    const Money due = Money::fromString(s.due), refund = Money::fromString(s.refund);
    QMap<QString, QStringList> m;
    m["kzm_xsthd"] = {QString("{no}|100002|100001|%1|%2|%3|100002|退回|admin|False|%4")
                          .arg(d, (-due).toString(), (-refund).toString(), (preset - due).toString())};
    m["kzm_xjyh"] = {QString("%1|{no}|顾客退货|%2|张三|华南商贸|100002|主仓库|现金|退回|admin").arg(d, (-refund).toString())};
    m["kzm_yhzh"] = {"100001|" + (-refund).toString(), "100002|0", "100003|0"};
    m["kzm_ysyfk"] = {QString("100002|%1|0|%2|%3|0|%4|现金|kh|XT|顾客退货单|退回|1|admin|100002|{no}")
                          .arg(d, (-due).toString(), (-refund).toString(), s.balance)};
    m["kzm_khxx"] = {"100001|0|0", "100002|1|" + s.balance};
    m["kzm_tempyyfx"] = {QString("%1|%2|%3|%4|%5|0|0|admin")
                             .arg(d, (-qty).toString(), (-due).toString(), (-cost).toString(), (cost - due).toString())};
    // The month opens with the warehouse's stock before the return.
    const Money openQty = QueryMoney("select sum(kc_sl) from kzm_kcsp where ck_sn='100001'");
    const Money openValue = QueryMoney("select sum(kc_sl*kc_cbj) from kzm_kcsp where ck_sn='100001'");
    m["kzm_kcjs"] = {QString("%1|100001|%2|%3|%4|%5|%6|%7|0")
                         .arg(d.left(7), (openQty + qty).toString(), (openValue + cost).toString(), (-qty).toString(),
                              (-due).toString(), (cost - due).toString(), (-cost).toString()),
                     d.left(7) + "|100002|0|0|0|0|0|0|0"};
    m["kzm_goodslist"] = journal;
    m["kzm_tempspbd"] = changes;
    m["kzm_user"] = {"100001|0", "100002|1"};
    m["kzm_log"] = {QString("admin|增加销售退货单{no}，共%1种商品").arg(lines.size())};
    m["kzm_lsxsd"] = s.whole ? QStringList{kSaleNo + "|70|1"} : QStringList{};
    return m;
}

CustomerReturn MakeReturn(const Scenario& s)
{
    CustomerReturn r;
    r.docNo = ReserveCustomerReturnNo(s.date);
    if (s.whole) {
        const auto sale = CopySaleToReturn(PostingContext::Current(), kSaleNo, r.docNo);
        if (!sale) throw std::runtime_error(sale.refusal().toStdString());
        r.wholeSaleNo = kSaleNo;
    }
    for (const Line& l : s.lines)
        AddCustomerReturnLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty), l.batch);
    r.customerCode = kCustomer;
    r.warehouseCode = kMainWarehouse;
    r.handlerCode = kHandler;
    r.date = s.date;
    r.refund = Money::fromString(s.refund);
    r.accountCode = QStringLiteral("100001");
    r.note = QStringLiteral("退回");
    return r;
}

} // namespace

} // namespace test_customer_return

Q_DECLARE_METATYPE(test_customer_return::Scenario)

namespace test_customer_return {

class TestCustomerReturn : public QObject {
    Q_OBJECT
private slots:
    void postingTouchesEveryTableAsSet_data()
    {
        QTest::addColumn<Scenario>("s");
        const auto stock = [] { StockRow(kScrew, "20", "5", "20", "5"); };
        const QStringList otherGoods = {"00000000|0|0|0"};
        {
            // 100.00 back in full: the account loses 100, the balance stays.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "10", "10", "PO-7"}};
            s.refund = s.due = "100";
            s.rows["kzm_kcsp"] = {"100001|10010001|30|5|-10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|30|5|1", "10010002|0|0|0"};
            QTest::newRow("full refund") << s;
        }
        {
            // Nothing back now: a journal row of 0, the account unchanged, the
            // customer owes 100 less.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "10", "10"}};
            s.due = "100";
            s.balance = "-100";
            s.rows["kzm_kcsp"] = {"100001|10010001|30|5|-10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|30|5|1", "10010002|0|0|0"};
            QTest::newRow("no refund") << s;
        }
        {
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "10", "10"}};
            s.due = "100";
            s.refund = "60";
            s.balance = "-40";
            s.rows["kzm_kcsp"] = {"100001|10010001|30|5|-10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|30|5|1", "10010002|0|0|0"};
            QTest::newRow("partial refund") << s;
        }
        {
            // The washer was never in the warehouse: its row is made with the
            // quantity at its preset purchase price, sold minus the quantity.
            Scenario s;
            s.setup = stock;
            s.lines = {{kWasher, "2.5", "3"}};
            s.refund = s.due = "7.5";
            s.rows["kzm_kcsp"] = {"100001|10010001|20|5|0", "100001|10010002|3|1|-3"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|20|5|0", "10010002|3|0|1"};
            QTest::newRow("warehouse never held the goods") << s;
        }
        {
            // The row's cost 12.50 stays; the month's value rises at the
            // goods' average 10.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "20", "12.5", "20", "10"); };
            s.lines = {{kScrew, "15", "4"}};
            s.refund = s.due = "60";
            s.rows["kzm_kcsp"] = {"100001|10010001|24|12.5|-4"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|24|10|1", "10010002|0|0|0"};
            QTest::newRow("warehouse cost differs from the average") << s;
        }
        {
            // A new month: its rows are made from the stock as it stands, then
            // the return's figures go onto its warehouse.
            Scenario s;
            s.setup = [stock] {
                stock();
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb, js_cgsl) "
                        "values ('2024-03', '100001', 20, 100, 0, 0, 0, 0, 0)");
            };
            s.date = "2024-04-01";
            s.lines = {{kScrew, "8", "2"}};
            s.refund = s.due = "16";
            s.rows["kzm_kcjs"] = {"2024-03|100001|20|100|0|0|0|0|0", "2024-04|100001|22|110|-2|-16|-6|-10|0",
                                  "2024-04|100002|0|0|0|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|22|5|-2"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|22|5|1", "10010002|0|0|0"};
            QTest::newRow("first posting of a new month") << s;
        }
        {
            // Dated before two later ledger rows: their balances fall by 100
            // and the customer's balance is the last one.
            Scenario s;
            s.setup = [stock] {
                stock();
                LedgerRow("2024-03-20", "100", "0", "100");
                LedgerRow("2024-03-25", "0", "30", "70");
            };
            s.lines = {{kScrew, "10", "10"}};
            s.due = "100";
            s.balance = "-100";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-20|0|100|0|0|0||kh|XS|||1|||OLD",
                                   "100002|2024-03-25|0|0|30|0|-30||kh|XS|||1|||OLD",
                                   "100002|2024-03-15|0|-100|0|0|-100|现金|kh|XT|顾客退货单|退回|1|admin|100002|{no}"};
            s.rows["kzm_khxx"] = {"100001|0|0", "100002|1|-30"};
            s.rows["kzm_kcsp"] = {"100001|10010001|30|5|-10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|30|5|1", "10010002|0|0|0"};
            QTest::newRow("back-dated before later ledger rows") << s;
        }
        {
            // Two lines of one goods: two journal rows, two stock moves, the
            // goods' sold count up by 2.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "10", "3"}, {kScrew, "9", "2"}};
            s.refund = s.due = "48";
            s.rows["kzm_kcsp"] = {"100001|10010001|25|5|-5"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|25|5|2", "10010002|0|0|0"};
            QTest::newRow("two lines of one goods") << s;
        }
        {
            // The sale handed over whole: its lines copied, the amount due its
            // receivable 70 (not the lines' 80), the sale marked returned.
            Scenario s;
            s.setup = [stock] {
                stock();
                PostedSale();
            };
            s.whole = true;
            s.refund = s.due = "70";
            s.rows["kzm_kcsp"] = {"100001|10010001|30|5|-10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|30|5|1", "10010002|0|0|0"};
            QTest::newRow("whole sale") << s;
        }
    }

    void postingTouchesEveryTableAsSet()
    {
        QFETCH(Scenario, s);
        TestDatabase db;
        if (s.whole) NoBooksCheck(kSaleWithoutFigures);
        SeedMasterData();
        if (s.setup) s.setup();
        const CustomerReturn r = MakeReturn(s);
        const QList<Line> lines = LinesOf(r.docNo);
        const QStringList linesBefore = Rows(Views().last().second);
        QMap<QString, QStringList> rows = Defaults(s, lines);
        for (auto it = s.rows.begin(); it != s.rows.end(); ++it) rows[it.key()] = it.value();
        const auto before = FullDump();

        const CustomerReturnResult result = Must(PostCustomerReturn(PostingContext::Current(), r));
        QCOMPARE(result.lineCount, int(lines.size()));
        QCOMPARE(result.due, Money::fromString(s.due));

        QVERIFY(s.rows.contains("kzm_kcsp") && s.rows.contains("kzm_goods"));
        rows["kzm_xsthsp"] = linesBefore; // the posting reads the lines and leaves them
        QStringList touched;
        for (const auto& [table, sql] : Views()) {
            QStringList expected = rows.value(table);
            for (QString& row : expected) row.replace("{no}", r.docNo);
            const QStringList actual = Rows(sql);
            if (qEnvironmentVariableIsSet("KZM_PRINT_ROWS")) qDebug().noquote() << table << actual;
            QCOMPARE(actual, expected);
            touched << table;
        }
        touched << "kzm_djyl";
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        for (const QString& t : ChangedTables(before, FullDump()))
            QVERIFY2(touched.contains(t), qPrintable("unexpected change in " + t));

        if (s.whole) {
            // A second whole return of the sale is refused, by the hand-over
            // and by the posting, with nothing written.
            const QString refusal = "该单据已经进行过整单退货，不能重复退货！";
            const QString next = ReserveCustomerReturnNo(s.date);
            AddCustomerReturnLine(PostingContext::Current(), next, kScrew, Money(8), Money(1));
            const auto posted = FullDump();
            const auto copy = CopySaleToReturn(PostingContext::Current(), kSaleNo, next);
            QVERIFY(!copy);
            QCOMPARE(copy.refusal(), refusal);
            CustomerReturn again = r;
            again.docNo = next;
            const auto outcome = PostCustomerReturn(PostingContext::Current(), again);
            QVERIFY(!outcome);
            QCOMPARE(outcome.refusal(), refusal);
            QCOMPARE(FullDump(), posted);
        }
    }

    // A failure at any statement leaves every table as it was, the sale's mark
    // included; the next try posts once.
    void failureAnywhereRollsBackEverything()
    {
        TestDatabase db;
        NoBooksCheck(kSaleWithoutFigures);
        SeedMasterData();
        StockRow(kScrew, "3", "4", "3", "4");
        LedgerRow("2024-03-20", "100", "0", "100");
        PostedSale();
        Scenario s;
        s.whole = true;
        s.lines = {{kWasher, "2", "3", "PO-1"}, {kDiscount, "-1", "1"}};
        CustomerReturn r = MakeReturn(s);
        r.refund = Money(20);
        int statements = 0;
        const QString err = CheckFailureAtEveryStatement([&] { Must(PostCustomerReturn(PostingContext::Current(), r)); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements > 15);

        Must(PostCustomerReturn(PostingContext::Current(), r));
        QCOMPARE(QueryScalar("select ls_th from kzm_lsxsd where gl_djh=?", {kSaleNo}), QString("1"));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QString("13"));
        // Due 70, refund 20: the balance falls by 50 from the 20th on.
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QString("50"));
        // The discount goods are journalled but never stocked.
        QCOMPARE(QueryScalar("select count(*) from kzm_kcsp where g_sn=?", {kDiscount}), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_goodslist where gl_flag='xt'"), QString("3"));
    }

    // What cannot be posted as it stands is refused before anything is written.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unknown customer") << "customer" << "客户不存在，请重新选择客户！";
        QTest::newRow("unknown warehouse") << "warehouse" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("unknown handler") << "handler" << "经办人不存在，请重新选择经办人！";
        QTest::newRow("no lines") << "lines" << "单据中没有发生业务，不能保存！";
        QTest::newRow("number posted before") << "posted" << "单据号{no}已经保存过了";
        QTest::newRow("number held by another copy") << "held" << "单据号{no}正由其他用户使用，不能保存！";
        QTest::newRow("whole sale marked before") << "marked" << "该单据已经进行过整单退货，不能重复退货！";
        QTest::newRow("whole sale not posted") << "nosale" << "没有找到销售单：XS240310019999";
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedMasterData();
        PostedSale();
        Scenario s;
        s.lines = {{kScrew, "8", "2"}};
        CustomerReturn r = MakeReturn(s);
        if (change == "customer")
            r.customerCode = "999999";
        else if (change == "warehouse")
            r.warehouseCode = "999999";
        else if (change == "handler")
            r.handlerCode = "999999";
        else if (change == "lines")
            ExecSql("delete from kzm_xsthsp");
        else if (change == "posted")
            ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_qk) values (?, ?, ?, ?, 0)",
                    {r.docNo, kCustomer, kMainWarehouse, r.date});
        else if (change == "held")
            ExecSql("update kzm_djyl set yl_zj='other:1:0' where yl_djh=?", {r.docNo});
        else if (change == "marked") {
            r.wholeSaleNo = kSaleNo;
            ExecSql("update kzm_lsxsd set ls_th=1");
        } else if (change == "nosale")
            r.wholeSaleNo = "XS240310019999";
        const auto before = FullDump();
        const auto outcome = PostCustomerReturn(PostingContext::Current(), r);
        QVERIFY(!outcome);
        QCOMPARE(outcome.refusal(), QString(refusal).replace("{no}", r.docNo));
        QCOMPARE(FullDump(), before);
    }

    // The whole sale and one sale line into a return: what is copied, and
    // the refusals with nothing written.
    void saleHandedOverIntoReturn()
    {
        TestDatabase db;
        SeedMasterData();
        PostedSale();
        const QString no = ReserveCustomerReturnNo("2024-03-15");

        const SaleForReturn sale = Must(CopySaleToReturn(PostingContext::Current(), kSaleNo, no));
        QCOMPARE(sale.customerCode, kCustomer);
        QCOMPARE(sale.customerName, kCustomerName);
        QCOMPARE(sale.warehouseName, QString("主仓库"));
        QCOMPARE(sale.handlerName, kHandlerName);
        QCOMPARE(sale.note, QString("原单"));
        QCOMPARE(sale.payable, Money(70));
        QCOMPARE(sale.received, Money(70));
        const QString copied = no + "|10010001|8|10|80|0.9|72|admin|";
        QCOMPARE(Rows("select gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph from kzm_xsthsp"),
                 QStringList{copied});
        QCOMPARE(CustomerReturnDue(no), Money(80));

        // A second whole sale into a return with lines: refused.
        auto before = FullDump();
        auto again = CopySaleToReturn(PostingContext::Current(), kSaleNo, no);
        QVERIFY(!again);
        QCOMPARE(again.refusal(), QString("请先保存本次的退货单据！"));
        QCOMPARE(FullDump(), before);

        // One line of the sale is added to the lines there are.
        const qint64 lineId = QueryInt("select id from kzm_lsxssp where gl_djh=?", {kSaleNo});
        Must(CopySaleLineToReturn(PostingContext::Current(), lineId, no));
        QCOMPARE(Rows("select gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph from kzm_xsthsp"),
                 (QStringList{copied, copied}));

        struct Refused {
            std::function<Outcome<SaleForReturn>()> call;
            QString refusal;
        };
        const QString other = ReserveCustomerReturnNo("2024-03-15");
        const QList<Refused> refusals = {
            {[&] { return CopySaleToReturn(PostingContext::Current(), "CJ240310010001", other); },
             "单据CJ240310010001不能退货，只有“XS”开头的单据才能退货！"},
            {[&] { return CopySaleToReturn(PostingContext::Current(), "XS240310019999", other); }, "没有找到销售单：XS240310019999"},
            {[&] { return CopySaleLineToReturn(PostingContext::Current(), lineId + 100, other); }, "没有找到销售单的这一行商品"},
        };
        before = FullDump();
        for (const Refused& r : refusals) {
            const auto o = r.call();
            QVERIFY(!o);
            QCOMPARE(o.refusal(), r.refusal);
        }
        // A sale returned whole gives neither itself nor a line again.
        ExecSql("update kzm_lsxsd set ls_th=1");
        before = FullDump();
        for (const auto& o : {CopySaleToReturn(PostingContext::Current(), kSaleNo, other), CopySaleLineToReturn(PostingContext::Current(), lineId, other)}) {
            QVERIFY(!o);
            QCOMPARE(o.refusal(), QString("该单据已经进行过整单退货，不能重复退货！"));
        }
        QCOMPARE(FullDump(), before);
    }

    // Lines under the number only; a changed date moves them to the new
    // day's number; giving the number up deletes them.
    void linesBelongToTheirNumber()
    {
        TestDatabase db;
        SeedMasterData();
        const QString no = ReserveCustomerReturnNo("2024-03-15");
        const qint64 id = AddCustomerReturnLine(PostingContext::Current(), no, kScrew, Money::fromString("12.5"), Money(3), "PO");
        AddCustomerReturnLine(PostingContext::Current(), no, kDiscount, Money(-2), Money(1));
        QCOMPARE(Rows("select th_dj, th_sl, th_zje, th_dzl, th_zhje, t_ph from kzm_xsthsp where id=?", {id}),
                 QStringList{"12.5|3|37.5|1|37.5|PO"});
        QCOMPARE(CustomerReturnDue(no), Money::fromString("37.5"));
        UpdateCustomerReturnLine("XT240315019999", id, Money(1), Money(1), "");
        UpdateCustomerReturnLine(no, id, Money(10), Money(-1), "");
        QCOMPARE(Rows("select th_dj, th_sl, th_zje, th_zhje, t_ph from kzm_xsthsp where id=?", {id}),
                 QStringList{"10|-1|-10|37.5|"});
        const QString moved = ChangeCustomerReturnDate(no, "2024-03-14");
        QVERIFY(moved.startsWith("XT240314"));
        QCOMPARE(CustomerReturnLineCount(no), 0);
        QCOMPARE(CustomerReturnLineCount(moved), 2);
        // The number counts its lines: the next number of the day is another.
        QVERIFY(ReserveCustomerReturnNo("2024-03-14") != moved);
        DeleteCustomerReturnLine(moved, id);
        QCOMPARE(CustomerReturnLineCount(moved), 1);
        GiveUpCustomerReturnNo(moved);
        QCOMPARE(CustomerReturnLineCount(moved), 0);
    }

    // The picker's staging lines become return lines in one step, the
    // window's only; the line dialog refuses a quantity of exactly 0.
    void stagedLinesMoveIntoTheReturn()
    {
        TestDatabase db;
        SeedMasterData();
        const QString no = ReserveCustomerReturnNo("2024-03-15");
        const qint64 id = StageCustomerReturnLine(PostingContext::Current(), no, kScrew, Money(1), Money(1), "");
        UpdateStagedCustomerReturnLine(no, id, Money::fromString("12.5"), Money(3), "PO");
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                "values (?, 1, 1, 1, 1, 'admin', 'K-other')",
                {kWasher});
        QCOMPARE(MoveStagedToCustomerReturn(no, no), 1);
        QCOMPARE(Rows("select gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl, th_zhje, a_name, t_ph from kzm_xsthsp"),
                 QStringList{no + "|10010001|12.5|3|37.5|1|37.5|admin|PO"});
        QCOMPARE(Rows("select yl_djh from kzm_tempspxf"), QStringList{"K-other"});
        const auto zero = CheckCustomerReturnLineValues(Money());
        QVERIFY(!zero);
        QCOMPARE(zero.refusal(), QString("数量不能为0！"));
        QVERIFY(CheckCustomerReturnLineValues(Money(-1)));
    }
};

KZM_TEST(TestCustomerReturn)

} // namespace test_customer_return

#include "test_customer_return.moc"
