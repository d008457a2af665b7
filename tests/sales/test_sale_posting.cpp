// Posting of sales, directly and on the audit of a waiting sale: every table a
// sale touches, row by row, for a table of scenarios on both roads; a failure
// at any statement leaves the database as it was; refusals write nothing.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_sale_posting {

using namespace sales;

using namespace sales_test;

namespace {

// The columns of each table a sale writes.
const QList<QPair<QString, QString>>& Views()
{
    static const QList<QPair<QString, QString>> views = {
        {"kzm_lsxsd", "select gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, gl_djh2, "
                      "ls_th, ls_qk, ls_ckrq from kzm_lsxsd order by id"},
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
                          "gl_dqkc, g_xlh, t_ph from kzm_goodslist order by id"},
        {"kzm_tempspbd", "select t_rq, g_sn, g_name, t_cg, t_ct, t_cj, t_xs, t_xt, t_xj, a_name from kzm_tempspbd "
                         "order by id"},
        {"kzm_kcsp", "select ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp order by id"},
        {"kzm_goods", "select g_sn, g_kc, g_pjjj, g_xspl from kzm_goods order by id"},
        {"kzm_user", "select u_sn, u_xspl from kzm_user order by id"},
        {"kzm_log", "select a_name, log_note from kzm_log order by id"},
        {"kzm_shdj", "select gl_djh, sh_sfje, sh_th, sh_djzt, sh_note from kzm_shdj order by id"},
        {"kzm_lsxssp", "select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name, t_ph from kzm_lsxssp order by id"},
    };
    return views;
}

// A sale of the 15th March over its lines, and what it must leave behind.
// The tables a scenario does not name hold what a sale does on its own
// (Defaults): header, cash and account, one ledger row, the customer's count
// and balance, the day's and the month's figures starting from nothing, a
// journal and a change row per line, the handler's count, the log.
struct Scenario {
    std::function<void()> setup;
    QString date = "2024-03-15";
    QList<Line> lines;
    int mode = SaleSettleByPaid;
    QString paid = "0";
    QString balance = "0"; // the customer's running balance after the sale
    // Expected rows of the tables that differ from the defaults ("{no}" the
    // sale's number, "{op}" the operator the rows are written for); kzm_kcsp
    // and kzm_goods always.
    QMap<QString, QStringList> rows;
};

const QString kOpening = "2024-03-01"; // date of rows laid down before a scenario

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
};
GoodsText Describe(const QString& goods)
{
    if (goods == kScrew) return {"螺丝|LS|盒|M6|红色", "螺丝"};
    if (goods == kWasher) return {"垫圈|DQ|套||", "垫圈"};
    return {"优惠商品|YHSP|||", "优惠商品"};
}

// The goods' average cost as the scenario leaves it before the sale.
Money Average(const QString& goods)
{
    return QueryMoney("select g_pjjj from kzm_goods where g_sn=?", {goods});
}

// The rows of a sale's own doing on the road, for the tables the scenario does
// not name.
QMap<QString, QStringList> Defaults(const Scenario& s, bool audit)
{
    const QString d = s.date, op = audit ? "clerk" : "admin";
    Money qty, due, cost;
    QStringList journal, changes, lines;
    int goodsLines = 0;
    for (const Line& l : s.lines) {
        const Money q = Money::fromString(l.qty), amount = Money::fromString(l.price) * q, avg = Average(l.goods);
        const GoodsText g = Describe(l.goods);
        qty += q;
        cost += q * avg;
        if (l.goods != kDiscount) {
            due += amount;
            ++goodsLines;
        }
        journal << QString("xs|{no}|%1|%2|%3|%4|%5|%6|%7|张三|%8|100001|主仓库|100002|华南商贸|%5||0|%9|%10")
                       .arg(d, l.goods, g.text, l.price, l.qty, amount.toString(), (amount - q * avg).toString(), op,
                            audit ? QString() : l.serials, l.batch);
        if (q > Money()) changes << QString("%1|%2|%3|0|0|0|%4|0|0|%5").arg(d, l.goods, g.name, l.qty, op);
        lines << QString("{no}|%1|%2|%3|%4|%5|%6").arg(l.goods, l.price, l.qty, amount.toString(), op, l.batch);
    }
    const Money paid = Money::fromString(s.paid);
    const bool byPaid = s.mode == SaleSettleByPaid;
    const Money receivable = byPaid ? paid : due, discount = byPaid ? due - paid : Money();
    const QString note = audit ? "首单！" : " 首单! ", ledgerNote = audit ? "首单！" : "首单!";
    QMap<QString, QStringList> m;
    m["kzm_lsxsd"] = {QString("{no}|100002|100001|%1|%2|%3|%4|100002|%5|%6|S-1|0|False|")
                          .arg(d, receivable.toString(), s.paid, discount.toString(), note, op)};
    m["kzm_xjyh"] = {QString("%1|{no}|商品销售|%2|张三|华南商贸|100002|主仓库|现金|%3|%4").arg(d, s.paid, note, op)};
    m["kzm_yhzh"] = {"100001|" + s.paid, "100002|0", "100003|0"};
    m["kzm_ysyfk"] = {QString("100002|%1|0|%2|%3|0|%4|现金|kh|XS|%5|%6|1|%7|100002|{no}")
                          .arg(d, receivable.toString(), s.paid, s.balance, audit ? "商品销售单审核" : "商品销售单",
                               ledgerNote, op)};
    m["kzm_khxx"] = {"100001|0|0", "100002|1|" + s.balance};
    // The day's row is made by whoever posts.
    m["kzm_tempyyfx"] = {QString("%1|%2|%3|%4|%5|0|0|admin")
                             .arg(d, qty.toString(), receivable.toString(), cost.toString(),
                                  (receivable - cost).toString())};
    // The month opens with the warehouse's stock before the sale.
    const Money openQty = QueryMoney("select sum(kc_sl) from kzm_kcsp where ck_sn='100001'");
    const Money openValue = QueryMoney("select sum(kc_sl*kc_cbj) from kzm_kcsp where ck_sn='100001'");
    m["kzm_kcjs"] = {QString("%1|100001|%2|%3|%4|%5|%6|%7|0")
                         .arg(d.left(7), (openQty - qty).toString(), (openValue - cost).toString(), qty.toString(),
                              receivable.toString(), (receivable - cost).toString(), cost.toString()),
                     d.left(7) + "|100002|0|0|0|0|0|0|0"};
    m["kzm_goodslist"] = journal;
    m["kzm_tempspbd"] = changes;
    // The unaudited save counted the handler already.
    m["kzm_user"] = {"100001|0", audit ? "100002|0" : "100002|1"};
    m["kzm_log"] = {audit ? QString("admin|销售单{no}通过审核，共%1种商品").arg(goodsLines)
                          : QString("admin|增加销售单{no}，共%1种商品").arg(s.lines.size())};
    m["kzm_shdj"] = audit ? QStringList{QString("{no}|1|%1|1|首单！").arg(1 - s.mode)} : QStringList{};
    m["kzm_lsxssp"] = lines;
    return m;
}

} // namespace

} // namespace test_sale_posting

Q_DECLARE_METATYPE(test_sale_posting::Scenario)

namespace test_sale_posting {

class TestSalePosting : public QObject {
    Q_OBJECT
private slots:
    void postingTouchesEveryTableAsSet_data()
    {
        QTest::addColumn<Scenario>("s");
        QTest::addColumn<bool>("audit");
        QList<QPair<QByteArray, Scenario>> all;
        const auto stock = [] { StockRow(kScrew, "20", "5", "20", "5"); };
        {
            // Settling by what is paid, below the due: the rest is a discount,
            // the balance stays; figures take the paid amount.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10", "PO-7", "SN1"}};
            s.paid = "70";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 0 paid below due", s});
        }
        {
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10"}};
            s.paid = "80";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 0 paid equal to due", s});
        }
        {
            // Paid above the due by mode 0: a negative discount, receivable the paid amount.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10"}};
            s.paid = "90";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 0 paid above due", s});
        }
        {
            // The rest to the receivable, over an earlier balance of 30.
            Scenario s;
            s.setup = [stock] {
                stock();
                LedgerRow(kOpening, "30", "0", "30");
            };
            s.lines = {{kScrew, "8", "10"}};
            s.mode = SaleRestReceivable;
            s.paid = "30";
            s.balance = "80";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-01|0|30|0|0|30||kh|XS|||1|||OLD",
                                   "100002|2024-03-15|0|80|30|0|80|现金|kh|XS|{text}|{note}|1|{op}|100002|{no}"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 1 paid below due", s});
        }
        {
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10"}};
            s.mode = SaleRestReceivable;
            s.paid = "80";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 1 paid equal to due", s});
        }
        {
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10"}};
            s.mode = SaleRestReceivable;
            s.paid = "100";
            s.balance = "-20";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"mode 1 paid above due", s});
        }
        {
            // Dated before two later ledger rows: their balances move by 50 and
            // the customer's balance ends at the last row's.
            Scenario s;
            s.setup = [stock] {
                stock();
                LedgerRow("2024-03-20", "100", "0", "100");
                LedgerRow("2024-03-25", "0", "30", "70");
            };
            s.lines = {{kScrew, "8", "10"}};
            s.mode = SaleRestReceivable;
            s.paid = "30";
            s.balance = "50";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-20|0|100|0|0|150||kh|XS|||1|||OLD",
                                   "100002|2024-03-25|0|0|30|0|120||kh|XS|||1|||OLD",
                                   "100002|2024-03-15|0|80|30|0|50|现金|kh|XS|{text}|{note}|1|{op}|100002|{no}"};
            s.rows["kzm_khxx"] = {"100001|0|0", "100002|1|120"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"back-dated before later ledger rows", s});
        }
        {
            // The washer has no stock row in the warehouse: one is made with
            // −q at its preset purchase price and q sold; its total goes below 0.
            // A quantity-0 line is journalled and stocked but writes no change row.
            Scenario s;
            s.setup = [] {
                StockRow(kScrew, "20", "5", "20", "5");
                ExecSql("update kzm_goods set g_pjjj=1.5 where g_sn=?", {kWasher});
            };
            s.lines = {{kWasher, "2", "6"}, {kScrew, "8", "0"}};
            s.paid = "12";
            s.rows["kzm_kcsp"] = {"100001|10010001|20|5|0", "100001|10010002|-6|1|6"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|20|5|1", "10010002|-6|1.5|1"};
            all.append({"no stock row, quantity-0 line", s});
        }
        {
            // A line of the discount goods lowers the amount paid but neither the
            // due nor any stock, on either road.
            Scenario s;
            s.setup = stock;
            s.lines = {{kScrew, "8", "10"}, {kDiscount, "-5", "1"}};
            s.paid = "75";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"discount line", s});
        }
        {
            // A new day and month: the month's rows are made from the stock as it
            // stands (20 × 5 in the main warehouse), then the sale is taken off.
            Scenario s;
            s.setup = [stock] {
                stock();
                ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name) "
                        "values ('2024-03-31', 7, 70, 0, 0, 0, 0, 'x')");
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb, js_cgsl) "
                        "values ('2024-03', '100001', 20, 100, 0, 0, 0, 0, 0)");
                BooksPlanted(); // the day before, without its journal
            };
            s.date = "2024-04-01";
            s.lines = {{kScrew, "8", "10"}};
            s.paid = "80";
            s.rows["kzm_tempyyfx"] = {"2024-03-31|0|0|0|0|7|70|x", "2024-04-01|10|80|50|30|0|0|admin"};
            s.rows["kzm_kcjs"] = {"2024-03|100001|20|100|0|0|0|0|0", "2024-04|100001|10|50|10|80|30|50|0",
                                  "2024-04|100002|0|0|0|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"first posting of a new month", s});
        }
        {
            // The month has rows, but not of the sale's warehouse: its row is
            // made from its stock before the sale, the other row stays.
            Scenario s;
            s.setup = [stock] {
                stock();
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb, js_cgsl) "
                        "values ('2024-03', '100002', 3, 9, 0, 0, 0, 0, 0)");
            };
            s.lines = {{kScrew, "8", "10"}};
            s.paid = "80";
            s.rows["kzm_kcjs"] = {"2024-03|100002|3|9|0|0|0|0|0", "2024-03|100001|10|50|10|80|30|50|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|10"};
            s.rows["kzm_goods"] = {"00000000|0|0|0", "10010001|10|5|1", "10010002|0|0|0"};
            all.append({"month without the warehouse's row", s});
        }
        for (const auto& [name, s] : all) {
            QTest::newRow(name + ", direct") << s << false;
            QTest::newRow(name + ", audit") << s << true;
        }
    }

    // The audit posts what the direct posting posts, with the pending values
    // and the listed differences (Defaults): rows in the name of who saved it,
    // the ledger text, the sanitised note also in the pending header, no
    // handler count, no serial numbers in the journal, the log text; the
    // pending header keeps its paid amount.
    void postingTouchesEveryTableAsSet()
    {
        QFETCH(Scenario, s);
        QFETCH(bool, audit);
        TestDatabase db;
        SeedMasterData();
        if (s.setup) s.setup();
        // The audit is confirmed in the other mode with another amount than saved.
        Sale sale = MakeSale(s.date, s.lines, s.mode, s.paid);
        if (audit) MakePending(sale);
        const QMap<QString, QStringList> defaults = Defaults(s, audit);
        const auto before = FullDump();

        const SalePostingResult result =
            audit ? Must(AuditPendingSale(PostingContext::Current(), {sale.docNo, Money::fromString(s.paid), s.mode, " 首单! "}))
                  : Must(PostSale(PostingContext::Current(), sale));
        QCOMPARE(result.lineCount, int(s.lines.size()));

        QVERIFY(s.rows.contains("kzm_kcsp") && s.rows.contains("kzm_goods"));
        QMap<QString, QStringList> rows = defaults;
        for (auto it = s.rows.begin(); it != s.rows.end(); ++it) rows[it.key()] = it.value();
        QStringList touched;
        for (const auto& [table, sql] : Views()) {
            QStringList expected = rows.value(table);
            for (QString& row : expected)
                row.replace("{no}", sale.docNo)
                    .replace("{op}", audit ? "clerk" : "admin")
                    .replace("{text}", audit ? "商品销售单审核" : "商品销售单")
                    .replace("{note}", audit ? "首单！" : "首单!");
            const QStringList actual = Rows(sql);
            if (qEnvironmentVariableIsSet("KZM_PRINT_ROWS")) qDebug().noquote() << table << actual;
            QCOMPARE(actual, expected);
            touched << table;
        }
        // The number's reservation ended (direct) or was never there (audit).
        touched << "kzm_djyl";
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        for (const QString& t : ChangedTables(before, FullDump()))
            QVERIFY2(touched.contains(t), qPrintable("unexpected change in " + t));
    }

    // A failure at any statement of the posting leaves every table exactly as
    // it was, the sale still under its number or waiting; the next try posts
    // once, and posting the number again is refused.
    void failureAnywhereRollsBackEverything_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::newRow("direct posting") << false;
        QTest::newRow("audit of a waiting sale") << true;
    }

    void failureAnywhereRollsBackEverything()
    {
        QFETCH(bool, audit);
        TestDatabase db;
        SeedMasterData();
        LedgerRow("2024-03-20", "100", "0", "100");
        StockRow(kScrew, "3", "4", "3", "4");
        Sale sale = MakeSale("2024-03-15", {{kScrew, "5", "10", "PO-1"}, {kWasher, "1", "2"}, {kDiscount, "-1", "1"}},
                             SaleRestReceivable, "20");
        if (audit) MakePending(sale);
        const SaleAudit a{sale.docNo, Money(20), SaleRestReceivable, "审核"};
        auto attempt = [&] { return audit ? AuditPendingSale(PostingContext::Current(), a) : PostSale(PostingContext::Current(), sale); };
        auto post = [&] { Must(attempt()); };
        const auto before = FullDump();

        int statements = 0;
        {
            // Count the statements of one posting on a copy of the state, then undo it.
            Transaction probe;
            SetStatementHook([&](const QString&) { ++statements; });
            post();
            SetStatementHook(nullptr);
        }
        QCOMPARE(FullDump(), before);
        QVERIFY(statements > 15);

        for (int failAt = 1; failAt <= statements; ++failAt) {
            int n = 0;
            SetStatementHook([&](const QString& sql) {
                if (++n == failAt) throw DbError("injected failure", sql);
            });
            bool failed = false;
            try {
                post();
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

        post();
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd"), QString("1"));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QString("-7"));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QString("132"));
        // Posting the same number again is refused and changes nothing.
        const auto posted = FullDump();
        QVERIFY(!attempt());
        QCOMPARE(FullDump(), posted);
    }

    // What cannot be posted as it stands is refused before anything is written.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::addColumn<QString>("change"); // what goes wrong
        QTest::addColumn<QString>("refusal");
        for (bool audit : {false, true}) {
            const QByteArray road = audit ? ", audit" : ", direct";
            QTest::newRow("unknown customer" + road) << audit << "customer" << "客户不存在，请重新选择客户！";
            QTest::newRow("unknown warehouse" + road) << audit << "warehouse" << "仓库不存在，请重新选择仓库！";
            QTest::newRow("unknown handler" + road) << audit << "handler" << "经办人不存在，请重新选择经办人！";
            QTest::newRow("no lines" + road) << audit << "lines" << "单据中没有业务发生，不能保存！";
            QTest::newRow("number posted by another copy" + road) << audit << "posted" << "单据号{no}已经保存过了";
        }
        QTest::newRow("number held by another copy, direct") << false << "held" << "单据号{no}正由其他用户使用，不能保存！";
        QTest::newRow("sale not waiting, audit") << true << "audited" << "没有找到待审核的销售单：{no}";
    }

    void refusalsWriteNothing()
    {
        QFETCH(bool, audit);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedMasterData();
        Sale sale = MakeSale("2024-03-15", {{kScrew, "8", "2"}}, SaleSettleByPaid, "16");
        if (audit) MakePending(sale);
        const QString table = audit ? "kzm_shdj" : "";
        if (change == "customer") {
            sale.customerCode = "999999";
            ExecSql("update kzm_shdj set ghs_sn='999999'");
        } else if (change == "warehouse") {
            sale.warehouseCode = "999999";
            ExecSql("update kzm_shdj set ck_sn='999999'");
        } else if (change == "handler") {
            sale.handlerCode = "999999";
            ExecSql("update kzm_shdj set u_sn='999999'");
        } else if (change == "lines") {
            ExecSql("delete from kzm_lsxssp");
            ExecSql("delete from kzm_shsp");
        } else if (change == "posted") {
            // Another copy computed the same number and posted it first.
            ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_qk) values (?, ?, ?, ?, 0)",
                    {sale.docNo, kCustomer, kMainWarehouse, sale.date});
        } else if (change == "held") {
            ExecSql("update kzm_djyl set yl_zj='other:1:0' where yl_djh=?", {sale.docNo});
        } else if (change == "audited") {
            ExecSql("update kzm_shdj set sh_djzt=1");
        }
        const auto before = FullDump();
        const auto outcome = audit ? AuditPendingSale(PostingContext::Current(), {sale.docNo, Money(16), SaleSettleByPaid, ""}) : PostSale(PostingContext::Current(), sale);
        QVERIFY(!outcome);
        QCOMPARE(outcome.refusal(), QString(refusal).replace("{no}", sale.docNo));
        QCOMPARE(FullDump(), before);
    }

    // The due is what the lines under the number add up to, whatever the
    // window showed.
    void postingTakesItsOwnLines()
    {
        TestDatabase db;
        SeedMasterData();
        Sale sale = MakeSale("2024-03-15", {{kScrew, "8", "2"}}, SaleRestReceivable, "0");
        AddDocumentLine(PostingContext::OnBehalfOf("admin"), sale.docNo, {.goods = kWasher, .qty = Money(3), .price = Money(1)});
        const SalePostingResult r = Must(PostSale(PostingContext::Current(), sale));
        QCOMPARE(r.due, Money(19));
        QCOMPARE(r.receivable, Money(19));
        QCOMPARE(QueryScalar("select ls_yfje from kzm_lsxsd"), QString("19"));
    }
};

KZM_TEST_GUILESS(TestSalePosting)

} // namespace test_sale_posting

#include "test_sale_posting.moc"
