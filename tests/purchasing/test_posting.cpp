// Posting of purchase receipts: every table a posting touches, row by row, for
// a table of scenarios; a failure in the middle leaves the database as it was;
// the pending save touches nothing but the pending tables; the audit of a
// pending receipt posts what a direct posting posts.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "purchasing/engine/namespace.h"

namespace test_posting {

using namespace purchasing;

using namespace purchase_test;

namespace {

// The columns of each touched table that a posting writes.
const QList<QPair<QString, QString>>& Views()
{
    static const QList<QPair<QString, QString>> views = {
        {"kzm_jhd", "select j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, j_yhje, j_th, "
                    "j_qk from kzm_jhd order by id"},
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

// A receipt of the 15th March over its lines, and what it must leave behind.
// The tables a scenario does not name hold what a receipt does on its own
// (Defaults): header, cash and account, one ledger row, the supplier's count
// and balance, the day's and the month's figures starting from nothing, a
// journal and a change row per line, the handler's count and the log.
struct Scenario {
    std::function<void()> setup;
    QString date = "2024-03-15";
    QList<Line> lines;
    int mode = SettleByPaid;
    QString paid = "0";
    QString due;            // j_yfje: the payable, or what was paid when settling by it
    QString discount = "0"; // j_yhje
    QString balance = "0";  // the supplier's running balance after the receipt
    // Expected rows of the tables that differ from the defaults ("{no}" stands
    // for the receipt's number); kzm_kcsp and kzm_goods always.
    QMap<QString, QStringList> rows;
};

const QString kOpening = "2024-03-01"; // date of rows laid down before a scenario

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

// How the two goods appear in the movement journal: their names and units,
// and the preset purchase price the line's profit is taken against.
struct GoodsText {
    QString text;
    QString name;
    Money presetPrice;
};
GoodsText Describe(const QString& goods)
{
    if (goods == kScrew) return {"螺丝|LS|盒|M6|红色", "螺丝", Money(4)};
    return {"垫圈|DQ|套||", "垫圈", Money(1)};
}

// The rows of a receipt's own doing, for the tables the scenario does not name.
QMap<QString, QStringList> Defaults(const Scenario& s)
{
    const QString d = s.date;
    Money qty, payable;
    QStringList journal, changes;
    for (const Line& l : s.lines) {
        const Money q = Money::fromString(l.qty);
        const Money amount = Money::fromString(l.price) * q;
        const GoodsText g = Describe(l.goods);
        qty += q;
        payable += amount;
        journal << QString("cj|{no}|%1|%2|%3|%4|%5|%6|%7|张三|admin|100001|主仓库|100002|华东五金|%5||0")
                       .arg(d, l.goods, g.text, l.price, l.qty, amount.toString(), (amount - q * g.presetPrice).toString());
        if (q > Money()) changes << QString("%1|%2|%3|%4|0|0|0|0|0|admin").arg(d, l.goods, g.name, l.qty);
    }
    QMap<QString, QStringList> m;
    m["kzm_jhd"] = {QString("{no}|100002|100001|%1|%2|%3|100002| 首批 |admin|P-1|%4|0|False")
                        .arg(d, s.due, s.paid, s.discount)};
    const QString je = s.paid == "0" ? "0" : "-" + s.paid;
    m["kzm_xjyh"] = {QString("%1|{no}|采购进货|%2|张三|华东五金|100002|主仓库|现金| 首批 |admin").arg(d, je)};
    m["kzm_yhzh"] = {"100001|" + je, "100002|0", "100003|0"};
    m["kzm_ysyfk"] = {QString("100002|%1|0|%2|%3|0|%4|现金|ghs|CJ|采购进货单|首批|1|admin|100002|{no}")
                          .arg(d, s.due, s.paid, s.balance)};
    m["kzm_ghsxx"] = {"100001|0|0", "100002|1|" + s.balance};
    m["kzm_tempyyfx"] = {QString("%1|%2|%3").arg(d, qty.toString(), s.due)};
    m["kzm_kcjs"] = {QString("%1|100001|%2|%3|%2|%4").arg(d.left(7), qty.toString(), payable.toString(), s.due),
                     d.left(7) + "|100002|0|0|0|0"};
    m["kzm_goodslist"] = journal;
    m["kzm_tempspbd"] = changes;
    m["kzm_user"] = {"100001|0", "100002|1"};
    m["kzm_log"] = {QString("增加进货单{no}，共%1种商品").arg(s.lines.size())};
    return m;
}

} // namespace

} // namespace test_posting

Q_DECLARE_METATYPE(test_posting::Scenario)

namespace test_posting {

class TestPosting : public QObject {
    Q_OBJECT
private slots:
    void postingTouchesEveryTableAsSet_data()
    {
        QTest::addColumn<Scenario>("s");
        {
            // First purchase of the goods into the warehouse, nothing paid, rest owed.
            Scenario s;
            s.lines = {{kScrew, "5", "10"}};
            s.mode = SettleRestPayable;
            s.due = "50";
            s.balance = "50";
            s.rows["kzm_kcsp"] = {"100001|10010001|10|5|0"};
            s.rows["kzm_goods"] = {"10010001|10|5|1|5|100002", "10010002|0|0|0|0|"};
            QTest::newRow("first purchase, mode 1 unpaid") << s;
        }
        {
            // Stock 10 at 5.00 and goods total 10 at 5.00, receipt of 10 at 6.00 paid in full.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "10", "5", "10", "5"); };
            s.lines = {{kScrew, "6", "10"}};
            s.paid = "60";
            s.due = "60";
            // The month opens with the stock before the receipt (10 × 5), then the receipt is added.
            s.rows["kzm_kcjs"] = {"2024-03|100001|20|110|10|60", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|20|5.5|0"};
            s.rows["kzm_goods"] = {"10010001|20|5.5|1|6|100002", "10010002|0|0|0|0|"};
            QTest::newRow("10 at 5.00 plus 10 at 6.00") << s;
        }
        {
            // Stock −4 brought to exactly 0: the cost becomes the unit price.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "-4", "3", "-4", "3"); };
            s.lines = {{kScrew, "7.25", "4"}};
            s.paid = "29";
            s.due = "29";
            s.rows["kzm_kcjs"] = {"2024-03|100001|0|17|4|29", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|0|7.25|0"};
            s.rows["kzm_goods"] = {"10010001|0|7.25|1|7.25|100002", "10010002|0|0|0|0|"};
            QTest::newRow("stock -4 plus 4") << s;
        }
        {
            // The same goods on two lines: the second averages over the first; a
            // second goods with a zero-quantity line gets no change row.
            Scenario s;
            s.lines = {{kScrew, "5", "10"}, {kWasher, "1.5", "0"}, {kScrew, "6", "10"}};
            s.paid = "110";
            s.due = "110";
            s.rows["kzm_kcsp"] = {"100001|10010001|20|5.5|0", "100001|10010002|0|1.5|0"};
            s.rows["kzm_goods"] = {"10010001|20|5.5|2|6|100002", "10010002|0|1.5|1|1.5|100002"};
            QTest::newRow("same goods on two lines") << s;
        }
        {
            // Settling by what is paid: payable 100, paid 90; the 10 is a discount.
            Scenario s;
            s.setup = [] { LedgerRow(kOpening, "30", "0", "30"); };
            s.lines = {{kScrew, "10", "10"}};
            s.paid = "90";
            s.due = "90";
            s.discount = "10";
            s.balance = "30";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-01|0|30|0|0|30||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-15|0|90|90|0|30|现金|ghs|CJ|采购进货单|首批|1|admin|100002|{no}"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|10|0"};
            s.rows["kzm_goods"] = {"10010001|10|10|1|10|100002", "10010002|0|0|0|0|"};
            QTest::newRow("mode 0 paid below payable") << s;
        }
        {
            // Rest owed, paid more than payable: the balance falls by the excess.
            Scenario s;
            s.setup = [] { LedgerRow(kOpening, "50", "0", "50"); };
            s.lines = {{kScrew, "10", "10"}};
            s.mode = SettleRestPayable;
            s.paid = "130";
            s.due = "100";
            s.balance = "20";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-01|0|50|0|0|50||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-15|0|100|130|0|20|现金|ghs|CJ|采购进货单|首批|1|admin|100002|{no}"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|10|0"};
            s.rows["kzm_goods"] = {"10010001|10|10|1|10|100002", "10010002|0|0|0|0|"};
            QTest::newRow("mode 1 overpaid") << s;
        }
        {
            // Dated before two later ledger rows: their balances move by 40 and
            // the supplier's balance ends at the last row's.
            Scenario s;
            s.setup = [] {
                LedgerRow("2024-03-20", "100", "0", "100");
                LedgerRow("2024-03-25", "0", "30", "70");
            };
            s.lines = {{kScrew, "4", "10"}};
            s.mode = SettleRestPayable;
            s.due = "40";
            s.balance = "40";
            s.rows["kzm_ysyfk"] = {"100002|2024-03-20|0|100|0|0|140||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-25|0|0|30|0|110||ghs|CJ|||1|||OLD",
                                   "100002|2024-03-15|0|40|0|0|40|现金|ghs|CJ|采购进货单|首批|1|admin|100002|{no}"};
            s.rows["kzm_ghsxx"] = {"100001|0|0", "100002|1|110"};
            s.rows["kzm_kcsp"] = {"100001|10010001|10|4|0"};
            s.rows["kzm_goods"] = {"10010001|10|4|1|4|100002", "10010002|0|0|0|0|"};
            QTest::newRow("back-dated before later ledger rows") << s;
        }
        {
            // A new day and a new month: their rows are made first (the month's
            // from the stock as it stands), then increased; the earlier ones stay.
            Scenario s;
            s.setup = [] {
                StockRow(kWasher, "5", "2", "5", "2");
                ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr) "
                        "values ('2024-03-31', 7, 70, 0, 0, 0, 0)");
                ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje) "
                        "values ('2024-03', '100001', 5, 10, 0, 0)");
                BooksPlanted(); // the day before, without its journal
            };
            s.date = "2024-04-01";
            s.lines = {{kScrew, "3", "2"}};
            s.paid = "6";
            s.due = "6";
            s.rows["kzm_tempyyfx"] = {"2024-03-31|7|70", "2024-04-01|2|6"};
            s.rows["kzm_kcjs"] = {"2024-03|100001|5|10|0|0", "2024-04|100001|7|16|2|6", "2024-04|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010002|5|2|0", "100001|10010001|2|3|0"};
            s.rows["kzm_goods"] = {"10010001|2|3|1|3|100002", "10010002|5|2|0|0|"};
            QTest::newRow("first posting of a new day and month") << s;
        }
        {
            // Averages are rounded to cents after adding 0.0005, an exact half
            // going to the even digit: 12.345 gives 12.35, 12.3445 gives 12.34.
            Scenario s;
            s.setup = [] { StockRow(kScrew, "1", "12.34", "1", "12.339"); };
            s.lines = {{kScrew, "12.35", "1"}};
            s.paid = "12.35";
            s.due = "12.35";
            s.rows["kzm_kcjs"] = {"2024-03|100001|2|24.69|1|12.35", "2024-03|100002|0|0|0|0"};
            s.rows["kzm_kcsp"] = {"100001|10010001|2|12.35|0"};
            s.rows["kzm_goods"] = {"10010001|2|12.34|1|12.35|100002", "10010002|0|0|0|0|"};
            QTest::newRow("average rounding") << s;
        }
    }

    void postingTouchesEveryTableAsSet()
    {
        QFETCH(Scenario, s);
        TestDatabase db;
        SeedMasterData();
        if (s.setup) s.setup();
        PurchaseReceipt r = MakeReceipt(s.date, s.lines, s.mode, s.paid);
        const auto before = FullDump();

        const PostingResult result = Must(PostPurchaseReceipt(PostingContext::Current(), r));
        QCOMPARE(result.lineCount, int(s.lines.size()));

        QVERIFY(s.rows.contains("kzm_kcsp") && s.rows.contains("kzm_goods"));
        QMap<QString, QStringList> rows = Defaults(s);
        for (auto it = s.rows.begin(); it != s.rows.end(); ++it) rows[it.key()] = it.value();
        QStringList touched;
        for (const auto& [table, sql] : Views()) {
            QStringList expected = rows.value(table);
            for (QString& row : expected) row.replace("{no}", r.docNo);
            const QStringList actual = Rows(sql);
            if (qEnvironmentVariableIsSet("KZM_PRINT_ROWS")) qDebug().noquote() << table << actual;
            QVERIFY2(rows.contains(table), qPrintable("no expectation for " + table));
            QCOMPARE(actual, expected);
            touched << table;
        }
        // The lines stay under the number, its reservation ends; nothing else changes.
        touched << "kzm_jhsp" << "kzm_djyl";
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        for (const QString& t : ChangedTables(before, FullDump()))
            QVERIFY2(touched.contains(t), qPrintable("unexpected change in " + t));
        QCOMPARE(ReceiptLineCount(r.docNo), int(s.lines.size()));
    }

    // A failure at any statement of the posting leaves every table exactly as
    // it was, the lines still under the number; the next try posts once.
    void failureAnywhereRollsBackEverything_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::newRow("direct posting") << false;
        QTest::newRow("audit of a pending receipt") << true;
    }

    void failureAnywhereRollsBackEverything()
    {
        QFETCH(bool, audit);
        TestDatabase db;
        SeedMasterData();
        LedgerRow("2024-03-20", "100", "0", "100");
        StockRow(kScrew, "3", "4", "3", "4");
        PurchaseReceipt r = MakeReceipt("2024-03-15", {{kScrew, "5", "10"}, {kWasher, "1", "2"}}, SettleRestPayable, "20");
        PendingAudit a{r.docNo, Money(20), SettleRestPayable, "审核"};
        if (audit) Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
        auto attempt = [&] { return audit ? AuditPendingPurchaseReceipt(PostingContext::Current(), a) : PostPurchaseReceipt(PostingContext::Current(), r); };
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
        QVERIFY(statements > 20);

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
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("1"));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QString("13"));
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn=?", {kSupplier}), QString("132"));
        // Posting the same number again is refused and changes nothing.
        const auto posted = FullDump();
        QVERIFY(!attempt());
        QCOMPARE(FullDump(), posted);
    }

    // The header's payable is the sum of the lines under the number, whatever
    // payable the caller passes; a number another copy holds is not posted.
    void postingTakesItsOwnLines_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("posting") << false;
        QTest::newRow("pending save") << true;
    }

    void postingTakesItsOwnLines()
    {
        QFETCH(bool, pending);
        TestDatabase db;
        SeedMasterData();
        PurchaseReceipt r = MakeReceipt("2024-03-15", {{kScrew, "5", "10"}, {kWasher, "1.5", "2"}}, SettleRestPayable, "0");
        AddReceiptLine(PostingContext::Current(), r.docNo, kScrew, Money(1), Money(4)); // added after the caller read the payable

        PurchaseReceipt taken = MakeReceipt("2024-03-15", {{kScrew, "1", "1"}}, SettleRestPayable, "0");
        ExecSql("update kzm_djyl set yl_zj='other:1:0' where yl_djh=?", {taken.docNo});
        const auto before = FullDump();
        auto refusal = [&](const PurchaseReceipt& x) {
            return pending ? SavePendingPurchaseReceipt(PostingContext::Current(), x).refusal() : PostPurchaseReceipt(PostingContext::Current(), x).refusal();
        };
        QCOMPARE(refusal(taken), "单据号" + taken.docNo + "正由其他用户使用，不能保存！");
        QCOMPARE(FullDump(), before);

        if (pending) {
            Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
            QCOMPARE(QueryScalar("select sh_yfje from kzm_shdj"), QString("57"));
        } else {
            QCOMPARE(Must(PostPurchaseReceipt(PostingContext::Current(), r)).payable, Money(57));
            QCOMPARE(QueryScalar("select j_yfje from kzm_jhd"), QString("57"));
            QCOMPARE(QueryScalar("select k_yfje || '|' || k_ljje from kzm_ysyfk"), QString("57|57"));
        }
        QCOMPARE(ReceiptLineCount(taken.docNo), 1);
    }

    // The unaudited save writes the pending rows and counts the handler; stock,
    // money, ledgers and figures stay as they were.
    void pendingSaveTouchesOnlyPendingTables()
    {
        TestDatabase db;
        SeedMasterData();
        PurchaseReceipt r = MakeReceipt("2024-03-15", {{kScrew, "5", "10"}, {kWasher, "1.5", "2"}}, SettleRestPayable, "20");
        r.note = "待审";
        const auto before = FullDump();
        QCOMPARE(Must(SavePendingPurchaseReceipt(PostingContext::Current(), r)), 2);
        QCOMPARE(ChangedTables(before, FullDump()),
                 (QStringList{"kzm_djyl", "kzm_jhsp", "kzm_log", "kzm_shdj", "kzm_shsp", "kzm_user"}));
        QCOMPARE(ReceiptLineCount(r.docNo), 0);
        QCOMPARE(Rows("select gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, a_name, gl_djh2, "
                      "sh_th, sh_flag, sh_djzt, sh_kmmc from kzm_shdj"),
                 QStringList{r.docNo + "|100002|100001|2024-03-15|53|20|0|100002|待审|admin|P-1|1|cj|0|现金"});
        QCOMPARE(Rows("select gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name from kzm_shsp order by id"),
                 (QStringList{r.docNo + "|10010001|5|10|50|0|0|admin", r.docNo + "|10010002|1.5|2|3|0|0|admin"}));
        QCOMPARE(Rows("select u_cgpl from kzm_user where u_sn=?", {kHandler}), QStringList{"1"});
        QCOMPARE(Rows("select log_note from kzm_log"), QStringList{"增加未审核进货单" + r.docNo + "，共2种商品"});
        // The pending number is not handed out again.
        QVERIFY(NextReceiptNoForDate("2024-03-15") != r.docNo);
    }

    // Auditing a pending receipt posts exactly what posting it at once would,
    // but for the ledger row's title and the log text.
    void auditEqualsDirectPosting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("auditPaid");
        QTest::newRow("mode 0, paid below payable") << int(SettleByPaid) << "53" << "45";
        QTest::newRow("mode 1, unpaid") << int(SettleRestPayable) << "0" << "0";
        QTest::newRow("mode 1, paid raised above payable") << int(SettleRestPayable) << "10" << "60";
    }

    void auditEqualsDirectPosting()
    {
        QFETCH(int, mode);
        QFETCH(QString, paid);
        QFETCH(QString, auditPaid);
        const QList<Line> lines{{kScrew, "5", "10"}, {kWasher, "1.5", "2"}, {kScrew, "6", "1"}};
        auto prepare = [] {
            SeedMasterData();
            StockRow(kScrew, "4", "4.5", "4", "4.5");
            LedgerRow("2024-03-20", "100", "0", "100");
        };

        QMap<QString, QStringList> direct;
        QString directNo;
        {
            TestDatabase db;
            prepare();
            PurchaseReceipt r = MakeReceipt("2024-03-15", lines, mode, auditPaid);
            r.note = "备注";
            directNo = r.docNo;
            Must(PostPurchaseReceipt(PostingContext::Current(), r));
            for (const auto& [table, sql] : Views()) direct[table] = Rows(sql);
        }
        TestDatabase db;
        prepare();
        PurchaseReceipt r = MakeReceipt("2024-03-15", lines, SettleByPaid, paid);
        r.note = "草稿";
        QCOMPARE(r.docNo, directNo);
        Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
        const PostingResult result =
            Must(AuditPendingPurchaseReceipt(PostingContext::Current(), {r.docNo, Money::fromString(auditPaid), mode, "  备注  "}));
        QCOMPARE(result.lineCount, 3);
        for (const auto& [table, sql] : Views()) {
            QStringList expected = direct[table];
            if (table == "kzm_ysyfk") expected.last().replace("|采购进货单|", "|采购进货单审核|");
            if (table == "kzm_log")
                expected = QStringList{"增加未审核进货单" + r.docNo + "，共3种商品", "进货单" + r.docNo + "通过审核，共3种商品"};
            QCOMPARE(Rows(sql), expected);
        }
        QCOMPARE(Rows("select j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name from kzm_jhsp order by id"),
                 (QStringList{r.docNo + "|10010001|5|10|50|admin", r.docNo + "|10010002|1.5|2|3|admin",
                              r.docNo + "|10010001|6|1|6|admin"}));
        // The pending header is marked audited with the confirmed note; a paid
        // amount above the payable is kept there too.
        const QString keptPaid = Money::fromString(auditPaid) > Money(59) ? auditPaid : paid;
        QCOMPARE(Rows("select sh_djzt, sh_note, sh_sfje from kzm_shdj"), QStringList{"1|备注|" + keptPaid});
        // Audited once only.
        QCOMPARE(AuditPendingPurchaseReceipt(PostingContext::Current(), {r.docNo, Money(0), mode, ""}).refusal(),
                 "没有找到待审核的进货单：" + r.docNo);
    }
};

KZM_TEST(TestPosting)

} // namespace test_posting

#include "test_posting.moc"
