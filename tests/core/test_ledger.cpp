// Partner ledger and running balances, what it says a partner owes, month
// and day rows, account balances and the small reads and tidy-ups around
// stock.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/engine.h"
#include "core/query.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

namespace test_ledger {

namespace {

qint64 AddLedgerRow(const QString& partner, const QString& kind, const QString& date, const QString& due,
                    const QString& paid, const QString& balance, const QString& opening = "0")
{
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values (?, ?, ?, ?, ?, ?, ?)",
            {partner, kind, date, Money::fromString(opening), Money::fromString(due), Money::fromString(paid),
             Money::fromString(balance)});
    return LastInsertId();
}

QStringList Balances(const QString& partner, const QString& kind)
{
    QStringList out;
    const QString all = QueryScalar("select group_concat(k_ljje, ' ') from (select k_ljje from kzm_ysyfk "
                                    "where k_ghskh=? and k_type=? order by k_rq, id) as t",
                                    {partner, kind});
    return all.split(' ', Qt::SkipEmptyParts);
}

// Every row's stored balance of the partner, in date then id order, and
// its balance column.
QStringList StoredLedger(const QString& partner, const QString& kind)
{
    QStringList rows = Balances(partner, kind);
    rows << QueryScalar(kind == "kh" ? "select kh_lwje from kzm_khxx where kh_sn=?"
                                     : "select ghs_lwje from kzm_ghsxx where ghs_sn=?",
                        {partner});
    return rows;
}

QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// The plan of the statement reads the ledger only through a partner's
// rows or from a date on.
void ReadsNoHistory(const SqlText& s, QStringList* planRead = nullptr)
{
    const bool server = engine::IsServer();
    QStringList plan;
    if (server) {
        // The server would read small tables whole: its plan for a book
        // of many rows, for the statement with its values.
        QString numbered = s.sql;
        QStringList values;
        for (int n = 1, at = 0; (at = numbered.indexOf('?', at)) >= 0; ++n) numbered.replace(at, 1, QString("$%1").arg(n));
        for (const SqlValue& v : s.params) values << "'" + v.variant().toString() + "'";
        ExecSql("set enable_seqscan = off");
        ExecSql("prepare kzm_plan as " + numbered);
        plan = Rows("explain execute kzm_plan(" + values.join(", ") + ")");
        ExecSql("deallocate kzm_plan");
        ExecSql("reset enable_seqscan");
    } else {
        plan = Rows("explain query plan " + s.sql, s.params);
    }
    QStringList ledgerReads;
    for (int i = 0; i < plan.size(); ++i) {
        const QString line = plan[i].section('|', -1);
        if (server) {
            if (line.contains("Seq Scan on kzm_ysyfk")) ledgerReads << line;
            if (line.contains("Index Cond") && i > 0 && plan[i - 1].contains("ix_kzm_ysyfk")) ledgerReads << line;
        } else if (line.contains("kzm_ysyfk") || line.contains(QRegularExpression("^(SCAN|SEARCH) [br] "))) {
            ledgerReads << line;
        }
    }
    if (planRead) *planRead = plan;
    QVERIFY2(!ledgerReads.isEmpty(), qPrintable(plan.join('\n')));
    for (const QString& read : std::as_const(ledgerReads))
        // The server's keys read "lower((k_ghskh)::text)" and "(k_rq)::text".
        QVERIFY2(read.contains(QRegularExpression("k_ghskh[):a-z]* ?= ?")) || read.contains(QRegularExpression("k_rq[):a-z]* ?>")),
                 qPrintable(plan.join('\n')));
}

// The rows of a statement, each value read as an amount but for the first
// (the partner's code).
QList<QStringList> Figures(const QString& sql, const SqlParams& params)
{
    Query q(QStringLiteral("Figures"));
    q.setSql(sql, params);
    q.open();
    QList<QStringList> rows;
    for (int i = 0; i < q.recordCount(); ++i) {
        QStringList row{q.text(i, 0)};
        for (int c = 1; c < q.fieldCount(); ++c) row << Money::fromVariant(q.value(i, c)).toString();
        rows << row;
    }
    return rows;
}

} // namespace

class TestLedger : public QObject {
    Q_OBJECT
private slots:
    void backDatedRowMovesLaterBalances()
    {
        TestDatabase db;
        AddLedgerRow("100001", "ghs", "2013-05-01", "100", "0", "100");
        AddLedgerRow("100001", "ghs", "2013-05-03", "50", "0", "150");
        AddLedgerRow("100001", "ghs", "2013-05-05", "0", "30", "120");
        // Another partner and the customer with the same code keep their rows.
        AddLedgerRow("100002", "ghs", "2013-05-02", "7", "0", "7");
        AddLedgerRow("100001", "kh", "2013-05-02", "9", "0", "9");

        const Money before = LedgerBalanceBefore("100001", "ghs", 0, "2013-05-02");
        QCOMPARE(before, Money(100));
        AddLedgerRow("100001", "ghs", "2013-05-02", "20.1", "0", (before + Money::fromString("20.1")).toString());
        QCOMPARE(RecomputeLedgerFrom("100001", "ghs", "2013-05-02"), Money::fromString("140.1"));
        QCOMPARE(Balances("100001", "ghs"), (QStringList{"100", "120.1", "170.1", "140.1"}));
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), QString("140.1"));
        QCOMPARE(Balances("100002", "ghs"), QStringList{"7"});
        QCOMPARE(Balances("100001", "kh"), QStringList{"9"});
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn='100001'"), QString("0"));
    }

    // Entries added, changed and deleted before later rows move those rows by
    // their difference; after every step the balances are what a
    // recomputation from the first row gives, for both kinds of partner. The
    // long history puts 40 rows after every step's place (more than the
    // postings look at before they move rows), on bare dates and times of
    // the same days, and moves and deletes rows across them.
    void backDatedWorkMatchesRecomputation_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("longHistory");
        QTest::newRow("supplier") << "ghs" << false;
        QTest::newRow("customer") << "kh" << false;
        QTest::newRow("supplier, long history") << "ghs" << true;
        QTest::newRow("customer, long history") << "kh" << true;
    }
    void backDatedWorkMatchesRecomputation()
    {
        QFETCH(QString, kind);
        QFETCH(bool, longHistory);
        TestDatabase db;
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        const auto M = [](const char* v) { return Money::fromString(v); };
        const auto post = [&](const QString& date, const char* due, const char* paid, const QString& no,
                              const char* opening = "0") {
            return PostLedgerEntry(ctx, {kind, "100001", "100001", "现金", M(due), M(paid), {}, M(opening), "CJ",
                                         "采购进货单", {}, date, no});
        };
        const auto idOf = [](const QString& no) { return QueryInt("select id from kzm_ysyfk where gl_djh=?", {no}); };
        // Another partner's rows are never touched.
        AddLedgerRow("100002", kind, "2024-03-02", "7", "0", "7");
        struct Step {
            const char* what;
            std::function<Money()> run;
        };
        // The long history, in order: 20 days of April, a bare date and a time
        // on each.
        if (longHistory)
            for (int day = 1; day <= 20; ++day) {
                const QString date = QString("2024-04-%1").arg(day, 2, 10, QChar('0'));
                post(date + " 16:45:00", "2.5", "0", QString("H%1").arg(2 * day));
                post(date, "0", day % 3 ? "1.25" : "0", QString("H%1").arg(2 * day + 1));
            }
        QList<Step> steps{
            {"in order", [&] { return post("2024-03-10", "100", "0", "A"); }},
            {"later", [&] { return post("2024-03-20", "0", "30.5", "B"); }},
            {"with a time", [&] { return post("2024-03-20 09:30:00", "12.25", "0", "C"); }},
            {"before every row", [&] { return post("2024-03-01", "5", "0", "D", "40"); }},
            {"between, same day as one", [&] { return post("2024-03-10", "0", "8.1", "E"); }},
            {"bare date before a time", [&] { return post("2024-03-20", "3", "0", "F"); }},
            {"changed in place", [&] {
                 return *ChangeLedgerEntry(ctx, idOf("A"), {"100001", "现金", M("90"), M("1"), {}, {}, {}, "2024-03-10"});
             }},
            {"moved earlier", [&] {
                 return *ChangeLedgerEntry(ctx, idOf("B"), {"100001", "现金", M("0"), M("20"), {}, {}, {}, "2024-03-05"});
             }},
            {"moved later", [&] {
                 return *ChangeLedgerEntry(ctx, idOf("D"), {"100001", "现金", M("6"), M("0"), {}, M("40"), {}, "2024-03-25"});
             }},
            {"deleted between", [&] { return *DeleteLedgerEntry(idOf("E")); }},
            {"document taken back", [&] { return TakeBackLedgerRows(kind, "100001", "C", "CJ", "2024-03-20"); }},
            {"first row deleted", [&] { return *DeleteLedgerEntry(idOf("B")); }},
        };
        if (longHistory)
            steps += QList<Step>{
                {"moved past every row", [&] {
                     return *ChangeLedgerEntry(ctx, idOf("A"), {"100001", "现金", M("90"), M("1"), {}, {}, {}, "2024-05-02"});
                 }},
                {"moved back before every row", [&] {
                     return *ChangeLedgerEntry(ctx, idOf("H27"), {"100001", "现金", M("0"), M("3.3"), {}, {}, {},
                                                                  "2024-02-01"});
                 }},
                {"changed in the history", [&] {
                     return *ChangeLedgerEntry(ctx, idOf("H10"), {"100001", "现金", M("12"), M("0"), {}, {}, {},
                                                                  "2024-04-05 16:45:00"});
                 }},
                {"deleted in the history", [&] { return *DeleteLedgerEntry(idOf("H3")); }},
                {"before every row again", [&] { return post("2024-01-15", "0", "7.77", "G"); }},
            };
        for (const Step& step : steps) {
            const Money balance = step.run();
            const QStringList stored = StoredLedger("100001", kind);
            QCOMPARE(balance.toString(), stored.last());
            QCOMPARE(RecomputeLedgerFrom("100001", kind, "2000-01-01").toString(), stored.last());
            if (StoredLedger("100001", kind) != stored) {
                qWarning("after the step \"%s\"", step.what);
                QCOMPARE(stored, StoredLedger("100001", kind));
            }
        }
        if (!longHistory) QCOMPARE(Balances("100001", kind), (QStringList{"89", "92", "138"}));
        else QCOMPARE(Balances("100001", kind).size(), 3 + 40 - 1 + 1);
        QCOMPARE(Balances("100002", kind), QStringList{"7"});
    }

    // An entry dated before later rows that were already out of line (left
    // so by another program or by a hand in the database). Next to the
    // entry's place, or with the partner's balance column not its last
    // row's balance, the rows are recomputed and come right. An error
    // further on than the postings look is kept where it is: every later row
    // moves by the entry's amount as it stands, so the entry itself is
    // counted right and the partner's balance is what it was plus the entry;
    // the rows are left to a recomputation.
    void backDatedEntryOnRowsOutOfLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("wrongRow");         // 1 the first row after the entry
        QTest::addColumn<bool>("columnOutOfLine"); // the partner's balance column not its last row's
        QTest::addColumn<bool>("recomputed");
        for (const auto& [kind, who] : {std::pair{"ghs", "supplier"}, std::pair{"kh", "customer"}}) {
            QTest::addRow("%s, next to the entry", who) << QString(kind) << 1 << false << true;
            QTest::addRow("%s, among the nearest rows", who) << QString(kind) << 30 << false << true;
            QTest::addRow("%s, far on, balance column out of line", who) << QString(kind) << 36 << true << true;
            QTest::addRow("%s, far on", who) << QString(kind) << 36 << false << false;
        }
    }
    void backDatedEntryOnRowsOutOfLine()
    {
        QFETCH(QString, kind);
        QFETCH(int, wrongRow);
        QFETCH(bool, columnOutOfLine);
        QFETCH(bool, recomputed);
        TestDatabase db;
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        // 100 on the first day, then 40 later rows of 1 each, from the wrong
        // row on 5 short of what the rows before them add.
        AddLedgerRow("100001", kind, "2024-03-01", "100", "0", "100");
        QStringList stored{"100"}, right{"100"};
        for (int i = 1; i <= 40; ++i) {
            const Money balance = Money(100 + i) - (i >= wrongRow ? Money(5) : Money());
            AddLedgerRow("100001", kind, QString("2024-03-%1").arg(10 + i / 2), "1", "0", balance.toString());
            stored << balance.toString();
            right << Money(110 + i).toString(); // after the entry of 10
        }
        const QString column = kind == "kh" ? "update kzm_khxx set kh_lwje=? where kh_sn='100001'"
                                            : "update kzm_ghsxx set ghs_lwje=? where ghs_sn='100001'";
        ExecSql(column, {columnOutOfLine ? Money(999) : Money::fromString(stored.last())});

        const Money balance = PostLedgerEntry(ctx, {kind, "100001", "100001", "现金", Money(10), {}, {}, {}, "CJ",
                                                    "采购进货单", {}, "2024-03-05", "N"});
        QStringList shifted{"100", "110"};
        for (int i = 1; i <= 40; ++i) shifted << (Money::fromString(stored.at(i)) + Money(10)).toString();
        right.insert(1, "110");
        const QStringList expected = recomputed ? right : shifted;
        QCOMPARE(Balances("100001", kind), expected);
        QCOMPARE(balance.toString(), expected.last());
        QCOMPARE(StoredLedger("100001", kind).last(), expected.last());
        // A recomputation mends what the entry left.
        QCOMPARE(RecomputeLedgerFrom("100001", kind, "2024-03-01"), Money(150));
        QCOMPARE(Balances("100001", kind), right);
    }

    // Later rows that did not hold together are recomputed whatever moves
    // them: a change in place, a deletion, a document taken back.
    void rowsThatDidNotHoldAreRecomputed_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("change") << "change";
        QTest::newRow("deletion") << "deletion";
        QTest::newRow("taken back") << "taken back";
    }
    void rowsThatDidNotHoldAreRecomputed()
    {
        QFETCH(QString, step);
        TestDatabase db;
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        AddLedgerRow("100001", "ghs", "2024-03-01", "100", "0", "100");
        const qint64 id = AddLedgerRow("100001", "ghs", "2024-03-05", "10", "0", "110");
        ExecSql("update kzm_ysyfk set gl_djh='X', k_djlx='CJ' where id=?", {SqlValue(id)});
        AddLedgerRow("100001", "ghs", "2024-03-09", "0", "30", "0"); // stored wrong: 80
        if (step == "change")
            ChangeLedgerEntry(ctx, id, {"100001", "现金", Money(20), Money(), {}, {}, {}, "2024-03-05"});
        else if (step == "deletion")
            DeleteLedgerEntry(id);
        else
            TakeBackLedgerRows("ghs", "100001", "X", "CJ", "2024-03-05");
        const QStringList expected = step == "change" ? QStringList{"100", "120", "90"} : QStringList{"100", "70"};
        QCOMPARE(Balances("100001", "ghs"), expected);
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), expected.last());
    }

    void sameDayRowsChainInIdOrder()
    {
        TestDatabase db;
        AddLedgerRow("100001", "kh", "2013-05-03", "10", "0", "0", "5");
        AddLedgerRow("100001", "kh", "2013-05-03", "0", "0.3", "0");
        AddLedgerRow("100001", "kh", "2013-05-03", "0.1", "0", "0");
        AddLedgerRow("100001", "kh", "2013-05-02", "0.2", "0", "0");
        QCOMPARE(RecomputeLedgerFrom("100001", "kh", "2013-05-01"), Money::fromString("15"));
        QCOMPARE(Balances("100001", "kh"), (QStringList{"0.2", "15.2", "14.9", "15"}));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn='100001'"), QString("15"));
    }

    void recomputeWithoutLaterRows()
    {
        TestDatabase db;
        AddLedgerRow("100001", "ghs", "2013-05-01", "80", "0", "80");
        ExecSql("update kzm_ghsxx set ghs_lwje=999 where ghs_sn='100001'");
        QCOMPARE(RecomputeLedgerFrom("100001", "ghs", "2013-06-01"), Money(80));
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), QString("80"));
        QCOMPARE(RecomputeLedgerFrom("100009", "ghs", "2013-06-01"), Money(0)); // no rows, no partner
        QVERIFY_THROWS_EXCEPTION(DbError, RecomputeLedgerFrom("100001", "xx", "2013-06-01"));
    }

    void balanceBefore()
    {
        TestDatabase db;
        const qint64 a = AddLedgerRow("100001", "ghs", "2013-05-03", "10", "0", "10");
        const qint64 b = AddLedgerRow("100001", "ghs", "2013-05-03 15:20:00", "5", "0", "15");
        AddLedgerRow("100001", "ghs", "2013-05-04", "1", "0", "16");
        QCOMPARE(LedgerBalanceBefore("100001", "ghs", 0, "2013-05-01"), Money(0)); // before every row
        QCOMPARE(LedgerBalanceBefore("100001", "ghs", 0, "2013-05-03"), Money(15)); // the whole day counts
        QCOMPARE(LedgerBalanceBefore("100001", "ghs", b, "2013-05-03"), Money(10)); // only smaller ids
        QCOMPARE(LedgerBalanceBefore("100001", "ghs", a, "2013-05-09"), Money(0));
        QCOMPARE(LedgerBalanceBefore("100001", "ghs", 0, "2013-05-09"), Money(16));
        QCOMPARE(LedgerBalanceBefore("100001", "kh", 0, "2013-05-09"), Money(0));
    }

    void ledgerWorkJoinsTheCallersTransaction()
    {
        TestDatabase db;
        AddLedgerRow("100001", "ghs", "2013-05-01", "100", "0", "0");
        {
            Transaction t;
            RecomputeLedgerFrom("100001", "ghs", "2013-05-01");
            AdjustBankAccount("100001", Money(5), "xs");
            EnsureAnalysisDay("2013-05-01");
            EnsureStockMonth("2013-05");
            // no commit: the caller failed
        }
        QCOMPARE(Balances("100001", "ghs"), QStringList{"0"});
        QCOMPARE(QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn='100001'"), QString("0"));
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_tempyyfx"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs"), QString("0"));
    }

    void monthRowsMadeOnce()
    {
        TestDatabase db;
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values "
                "('a', '100001', 10, 2.5), ('b', '100001', 3, 1.3333), ('c', '100001', 0.5, 0.1)");
        EnsureStockMonth("2013-05");
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq='2013-05'"), QString("2"));
        QCOMPARE(QueryScalar("select js_sl||'/'||js_zje||'/'||js_xssl||'/'||js_wfcb from kzm_kcjs "
                             "where js_rq='2013-05' and ck_sn='100001'"),
                 QString("13.5/29.0499/0/0"));
        QCOMPARE(QueryScalar("select js_sl||'/'||js_zje from kzm_kcjs where js_rq='2013-05' and ck_sn='100002'"),
                 QString("0/0"));
        // A warehouse added later in the month gets no row; stock changes do not
        // move the month's opening figures.
        ExecSql("insert into kzm_ckxx (ck_sn, ck_name, ck_pos) values ('100003', '新仓库', 0)");
        ExecSql("update kzm_kcsp set kc_sl=100");
        EnsureStockMonth("2013-05");
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs"), QString("2"));
        QCOMPARE(QueryScalar("select js_sl from kzm_kcjs where ck_sn='100001'"), QString("13.5"));
        EnsureStockMonth("2013-06");
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq='2013-06'"), QString("3"));
        QVERIFY_THROWS_EXCEPTION(DbError, EnsureStockMonth("2013-06-01"));
    }

    void dayRowMadeOnce()
    {
        TestDatabase db;
        CurrentOperatorName = "张三";
        EnsureAnalysisDay("2013-05-03");
        CurrentOperatorName = "李四";
        EnsureAnalysisDay("2013-05-03");
        QCOMPARE(QueryScalar("select count(*) from kzm_tempyyfx"), QString("1"));
        QCOMPARE(QueryScalar("select a_name||'/'||yy_cgsl||'/'||yy_xslr from kzm_tempyyfx"), QString("张三/0/0"));
        EnsureAnalysisDay("2013-05-04");
        QCOMPARE(QueryScalar("select count(*) from kzm_tempyyfx"), QString("2"));
        QVERIFY_THROWS_EXCEPTION(DbError, EnsureAnalysisDay("2013-05"));
    }

    void bankAccounts()
    {
        TestDatabase db;
        QVERIFY(AdjustBankAccount("100001", Money::fromString("10.1"), "cg"));
        QVERIFY(AdjustBankAccount("100001", Money::fromString("20.3"), "xs"));
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("10.2"));
        QVERIFY(!AdjustBankAccount("100001", Money(5), "xx"));
        QVERIFY(!AdjustBankAccount("999999", Money(5), "xs"));
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("10.2"));
        QCOMPARE(QueryScalar("select sum(yh_zje) from kzm_yhzh where yh_sn<>'100001'"), QString("0"));
    }

    // What a partner owes over a period is read from its ledger rows alone:
    // the balance brought forward, the amounts made due (openings among
    // them) and the money of the period, and the balance at its end, which
    // they add up to. Rows of the end day count whatever their time; later
    // rows, another partner's and the other side's do not.
    void ledgerFigures_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("figures"); // opening|due|paid|closing
        QTest::newRow("from the first row") << "" << "2026-03-31" << QStringList{"0", "600", "500", "100"};
        QTest::newRow("March") << "2026-03-01" << "2026-03-31" << QStringList{"100", "500", "500", "100"};
        QTest::newRow("brought forward") << "2026-03-02" << "2026-04-30" << QStringList{"400", "80", "300", "180"};
        QTest::newRow("the end day's time") << "" << "2026-03-15" << QStringList{"0", "600", "500", "100"};
        QTest::newRow("before every row") << "2026-01-01" << "2026-01-31" << QStringList{"0", "0", "0", "0"};
    }
    void ledgerFigures()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, figures);
        TestDatabase db;
        AddLedgerRow("100001", "kh", "2026-02-10", "0", "0", "100", "100");
        AddLedgerRow("100001", "kh", "2026-03-01", "500", "200", "400");
        AddLedgerRow("100001", "kh", "2026-03-15 16:30:00", "0", "300", "100");
        AddLedgerRow("100001", "kh", "2026-04-02", "80", "0", "180");
        AddLedgerRow("100002", "kh", "2026-03-05", "999", "0", "999");
        AddLedgerRow("100001", "ghs", "2026-03-05", "777", "0", "777");
        const LedgerFigures f = PartnerLedgerFigures("kh", "100001", from, to);
        QCOMPARE((QStringList{f.opening.toString(), f.due.toString(), f.paid.toString(), f.closing.toString()}), figures);
        // The same figures in the list of every partner of the side.
        const SqlText all = LedgerFiguresByPartnerSql("kh", from, to);
        const QStringList listed = figures == QStringList{"0", "0", "0", "0"} ? QStringList{} : QStringList{figures.join('|')};
        QCOMPARE(Rows("select qcje, yfje, sfje, ljje from (" + all.sql + ") l where k_ghskh='100001'", all.params), listed);
        QVERIFY_THROWS_EXCEPTION(DbError, PartnerLedgerFigures("xx", "100001", from, to));
    }

    // The figures of every partner over a period, as the partner lists read
    // them (the balance brought forward from the running balance before the
    // period, the period's own rows summed), are the sums of all the rows up
    // to the period's end: after entries back-dated among others, moved,
    // changed, deleted and taken back, on both sides. A partner whose rows
    // all come after the period's end is not listed.
    void partnerListFiguresAreTheRowsSums()
    {
        TestDatabase db;
        const PostingContext ctx{"张三", "admin", "2024-03-15 10:00:00"};
        const auto M = [](const char* v) { return Money::fromString(v); };
        const QStringList partners{"P1", "P2", "P3", "P4"};
        for (const QString& p : partners) {
            ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values (?, ?, 0)", {p, p});
            ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values (?, ?, 0)", {p, p});
        }
        // A partner whose code the ledger holds in other letters' case: codes
        // match whatever their case.
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values ('p5', 'p5', 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje) values ('p5', 'p5', 0)");
        for (const QString kind : {"kh", "ghs"}) {
            const auto post = [&](const QString& partner, const QString& date, const char* due, const char* paid,
                                  const QString& no, const char* opening = "0") {
                PostLedgerEntry(ctx, {kind, partner, "100001", "现金", M(due), M(paid), {}, M(opening), "CJ",
                                      "采购进货单", {}, date, no});
            };
            const auto idOf = [&](const QString& no) {
                return QueryInt("select id from kzm_ysyfk where gl_djh=? and k_type=?", {no, kind});
            };
            post("P1", "2024-02-10", "100", "0", "A1", "50");
            post("P1", "2024-03-05", "0", "30.5", "A2");
            post("P1", "2024-03-20 16:30:00", "12.25", "0", "A3");
            post("P1", "2024-04-02", "80", "10", "A4");
            post("P1", "2024-03-01", "7", "0", "A5");            // back-dated into March
            post("P1", "2024-01-15", "0", "9.99", "A6");         // back-dated before every row
            post("P1", "2024-03-20", "3", "1", "A7");            // a bare date before a time of the day
            post("P2", "2024-03-31 23:00:00", "45", "0", "B1");  // the end day's last hour
            post("P2", "2024-01-31", "0", "5", "B2");
            post("P2", "2024-03-10", "20", "0", "B3");
            post("P3", "2024-05-01", "60", "0", "C1");           // only after March
            post("P4", "2024-02-01", "11", "0", "D1");
            post("P4", "2024-02-20", "0", "11", "D2");           // settled before the period
            QVERIFY(ChangeLedgerEntry(ctx, idOf("A2"), {"100001", "现金", M("0"), M("25"), {}, {}, {}, "2024-02-15"}));
            QVERIFY(ChangeLedgerEntry(ctx, idOf("A4"), {"100001", "现金", M("80"), M("10"), {}, {}, {}, "2024-03-25"}));
            QVERIFY(DeleteLedgerEntry(idOf("A5")));
            QVERIFY(DeleteLedgerEntry(idOf("B3")));
            TakeBackLedgerRows(kind, "P1", "A3", "CJ", "2024-03-20 16:30:00");
            post("P2", "2024-03-12", "8.8", "0", "B4");          // entered after a deletion, back-dated
            post("P5", "2024-02-05", "40", "0", "E1");
            post("P5", "2024-03-08", "0", "15", "E2");
        }
        // Every period of the lists: all time, a month, periods beginning on a
        // day with rows and within a day's times, one before every row, one
        // after every row, one that ends before it begins.
        const QList<QPair<QString, QString>> periods{
            {"", "2024-12-31"}, {"", "2024-03-15"}, {"2024-03-01", "2024-03-31"}, {"2024-03-20", "2024-03-31"},
            {"2024-02-15", "2024-02-15"}, {"2023-01-01", "2023-12-31"}, {"2025-01-01", "2025-01-31"},
            {"2024-04-01", "2024-02-28"}, {"2024-01-01", "2024-05-31"}};
        for (const QString kind : {"kh", "ghs"}) {
            const QString table = kind == "kh" ? "kzm_khxx" : "kzm_ghsxx";
            const QString code = kind == "kh" ? "kh_sn" : "ghs_sn";
            for (const auto& [from, to] : periods) {
                const QString start = from.isEmpty() ? "0000-00-00" : from;
                // Each partner's rows summed, as the ledger was read before.
                // The codes as the ledger or the partner holds them.
                const auto folded = [](QList<QStringList> rows) {
                    for (QStringList& row : rows) row.first() = row.first().toUpper();
                    return rows;
                };
                const QList<QStringList> expected = Figures(
                    "select l.* from " + table + " p join (select k_ghskh, "
                    "coalesce(sum(case when k_rq<? then coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0) "
                    "else 0 end),0) as qcje, coalesce(sum(case when k_rq>=? then coalesce(k_qcje,0)+coalesce(k_yfje,0) "
                    "else 0 end),0) as yfje, coalesce(sum(case when k_rq>=? then coalesce(k_sfje,0) else 0 end),0) "
                    "as sfje, coalesce(sum(coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)),0) as ljje "
                    "from kzm_ysyfk where k_type=? and k_rq<=? group by k_ghskh) l on l.k_ghskh=p." + code +
                        " order by l.k_ghskh",
                    {start, start, start, kind, to + " 23:59:59"});
                const SqlText listed = LedgerFiguresByPartnerSql(kind, from, to);
                const QList<QStringList> got = Figures("select l.* from " + table + " p join (" + listed.sql +
                                                           ") l on l.k_ghskh=p." + code + " order by l.k_ghskh",
                                                       listed.params);
                if (folded(got) != folded(expected))
                    qWarning("%s, %s to %s", qPrintable(kind), qPrintable(from), qPrintable(to));
                QCOMPARE(folded(got), folded(expected));
                // The same figures joined to the partners a page lists.
                const LedgerFiguresJoin joined = LedgerFiguresOfPartners(kind, from, to, "p." + code);
                QCOMPARE(folded(Figures(QString("select p.%1, %2, %3, %4, %5 from %6 p%7 where %8 order by p.%1")
                                            .arg(code, joined.opening, joined.due, joined.paid, joined.closing, table,
                                                 joined.joins, joined.hasRows),
                                        joined.params)),
                         folded(expected));
                // The balance as of the period's end alone, as the financial
                // reports' partner tab and the lending register read it: the
                // running balance of each partner's latest row up to then.
                const SqlText balance = LedgerBalanceColumn(kind, "p." + code, to);
                QList<QStringList> balances;
                for (const QStringList& row : expected) balances << QStringList{row.first(), row.last()};
                QCOMPARE(folded(Figures("select * from (select p." + code + " as k_ghskh, " + balance.sql +
                                            " as ljje from " + table + " p) b where ljje is not null order by k_ghskh",
                                        balance.params)),
                         folded(balances));
                const LedgerBalanceJoin joinedBalance = LedgerBalanceOfPartners(kind, "p." + code, to);
                QCOMPARE(folded(Figures(QString("select p.%1, %2 from %3 p%4 where %2 is not null order by p.%1")
                                            .arg(code, joinedBalance.balance, table, joinedBalance.joins),
                                        joinedBalance.params)),
                         folded(balances));
            }
        }
        // The figures the cases were chosen for (customers, March): the
        // balance brought forward takes the row moved out of March and the
        // one back-dated before every row.
        const SqlText march = LedgerFiguresByPartnerSql("kh", "2024-03-01", "2024-03-31");
        QCOMPARE(Figures("select * from (" + march.sql + ") l order by k_ghskh", march.params),
                 (QList<QStringList>{{"P1", "115.01", "83", "11", "187.01"},
                                     {"P2", "-5", "53.8", "0", "48.8"},
                                     {"P4", "0", "0", "0", "0"},
                                     {"p5", "40", "0", "15", "25"}}));
    }

    // A period's partner list reads the ledger through the partners' index,
    // from each partner's row before the period and within the period only:
    // no read of the ledger by date alone up to the period's end (the whole
    // history before it) nor of the whole table.
    void partnerListOfAPeriodReadsNoHistory()
    {
        TestDatabase db;
        ReadsNoHistory(LedgerFiguresByPartnerSql("kh", "2024-03-01", "2024-03-31"));
        // A partner's balance as of a day: a seek down the partner's rows.
        const SqlText balance = LedgerBalanceColumn("kh", "p.kh_sn", "2024-03-31");
        const SqlText column{"select p.kh_sn, " + balance.sql + " as ljje from kzm_khxx p", balance.params};
        ReadsNoHistory(column);
        if (!engine::IsServer()) return;
        // The server finds the balance in its partner keys without reading
        // the row, once it knows the rows have not changed since it looked.
        for (int day = 1; day <= 20; ++day)
            AddLedgerRow("100001", "kh", QString("2024-02-%1").arg(day, 2, 10, QChar('0')), "1", "0", QString::number(day));
        ExecSql("vacuum analyze kzm_ysyfk");
        QStringList plan;
        ReadsNoHistory(column, &plan);
        QVERIFY2(plan.join('\n').contains("Index Only Scan Backward using ix_kzm_ysyfk_partner_keys"), qPrintable(plan.join('\n')));
    }

    // The partner cards' figures are the ledger's over every posted row, as
    // the balance column holds it: a row dated later counts too; none for a
    // code no partner of the side has.
    void partnerCardFigures()
    {
        TestDatabase db;
        AddLedgerRow("100001", "ghs", "2020-01-05", "30", "10", "20", "0");
        AddLedgerRow("100001", "ghs", "2020-02-01", "0", "25.5", "-5.5");
        AddLedgerRow("100001", "ghs", QDate::currentDate().addDays(1).toString("yyyy-MM-dd"), "1000", "0", "994.5");
        const auto b = PartnerBalanceOf("ghs", "100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(1030));
        QCOMPARE(b->paid, Money::fromString("35.5"));
        QCOMPARE(b->unpaid, Money::fromString("994.5")); // the last row's balance
        // Before the row dated ahead it was paid ahead; the same reader, over
        // the one partner's column of a list of partners.
        const SqlText owed = PartnerOwedColumn("ghs", "g.ghs_sn");
        QCOMPARE(Rows("select g.ghs_sn, " + owed.sql + " from kzm_ghsxx g where g.ghs_sn='100001'", owed.params),
                 QStringList{"100001|994.5"});
        QCOMPARE(PartnerBalanceOf("kh", "100001")->unpaid, Money()); // the walk-in customer has no rows
        QVERIFY(!PartnerBalanceOf("ghs", "100077").has_value());
        QVERIFY(!PartnerBalanceOf("xx", "100001").has_value());
        // The rows of a period as the lists read them: what each made due and took off.
        const SqlText rows = LedgerRowsSql("ghs", "2020-01-01", "2020-12-31", "100001");
        QCOMPARE(Rows("select rq, yfje, sfje, qcje from (" + rows.sql + ") y order by id", rows.params),
                 (QStringList{"2020-01-05|30|10|0", "2020-02-01|0|25.5|0"}));
    }

    void staffCounters()
    {
        TestDatabase db;
        ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100002', '王五', 1, 1, 1)");
        CountStaffPurchase("100002");
        CountStaffPurchase("100002");
        CountStaffSale("100002");
        QCOMPARE(QueryScalar("select u_cgpl||'/'||u_xspl from kzm_user where u_sn='100002'"), QString("2/1"));
        QCOMPARE(QueryScalar("select u_cgpl||'/'||u_xspl from kzm_user where u_sn='100001'"), QString("0/0"));
    }

    void stockReads()
    {
        TestDatabase db;
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('10000001', '甲', 12), ('10000002', '乙', null)");
        ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('10000001', '100001', 7.5, 1)");
        QCOMPARE(StockQtyText("100001", "10000001"), QString("7.5"));
        QCOMPARE(StockQtyText("100002", "10000001"), QString("12")); // never stocked there: the total
        QCOMPARE(StockQtyText("100002", "10000002"), QString("0"));
        QCOMPARE(StockQtyTextOrAll("100002", "10000001", "all"), QString("12"));
        QCOMPARE(StockQtyTextOrAll("100002", "10000001", "ck"), QString("0"));
        QCOMPARE(StockQtyTextOrAll("100001", "10000001", "ck"), QString("7.5"));
    }

    void expiredSpecialPrices()
    {
        TestDatabase db;
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        const QString today = Today();
        ExecSql("insert into kzm_goods (g_sn, g_tjsp, g_tjqx, g_ks, g_js) values "
                "('ended', 1, 1, '2013-01-01', ?), ('today', 1, 1, '2013-01-01', ?), ('later', 1, 1, '2013-01-01', ?), "
                "('unlimited', 1, 0, '2013-01-01', ?)",
                {yesterday, today + " 18:00:00", tomorrow, yesterday});
        ResetExpiredSpecialPrices();
        QCOMPARE(QueryScalar("select g_tjsp||'/'||g_tjqx||'/'||coalesce(g_ks,'null')||'/'||coalesce(g_js,'null') "
                             "from kzm_goods where g_sn='ended'"),
                 QString("0/0/null/null"));
        QCOMPARE(QueryScalar("select count(*) from kzm_goods where g_tjsp=1"), QString("3"));
    }
};

KZM_TEST_GUILESS(TestLedger)

} // namespace test_ledger

#include "test_ledger.moc"
