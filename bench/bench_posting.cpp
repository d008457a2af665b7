// Posting a 20-line purchase receipt on a small and on a large history.
//
//   bench_posting [small-journal-rows [large-journal-rows [runs]]]
//
// For each size: a new database with master data and a history of receipts
// (the last 500 posted through the real posting, the rest written in bulk),
// then `runs` postings of 20-line receipts, each timed alone (the lines are
// written before the clock starts, as the window writes them while the
// receipt is entered), and as a baseline `runs` transactions that only insert
// as many rows as a posting inserts. Prints medians and ratios, and the query
// plans of the posting's statements that scan a whole table. Then the same on
// the server engine (see benchserver.h), printed beside the SQLite figures.
#include "benchdata.h"
#include "benchserver.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace {

double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The rows a posting of `lines` lines inserts: header, cash journal, ledger
// row, journal and change rows per line, the log; in the same tables.
void BaselineInsert(int lines, int run)
{
    Transaction t;
    const QString no = QStringLiteral("BL%1").arg(run, 12, 10, QLatin1Char('0'));
    ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
                           "j_yhje, j_th, j_qk) values (?, '100001', '100001', '2099-01-01', 1, 1, '100001', '', 'admin', '', 0, 0, 0)"),
            {no});
    ExecSql(QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc, a_name) "
                           "values ('2099-01-01', ?, '基准', -1, '现金', 'admin')"),
            {no});
    ExecSql(QStringLiteral("insert into kzm_ysyfk (k_ghskh, k_rq, k_yfje, k_sfje, k_ljje, k_type, k_djlx, gl_djh) "
                           "values ('999999', '2099-01-01', 0, 0, 0, 'ghs', 'BL', ?)"),
            {no});
    for (int i = 0; i < lines; ++i) {
        const QString goods = QStringLiteral("2%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        ExecSql(QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, "
                               "ck_sn, ghs_sn, gl_sysl) values ('bl', ?, '2099-01-01', ?, '基准', 1, 1, 1, '100001', "
                               "'100001', 1)"),
                {no, goods});
        ExecSql(QStringLiteral("insert into kzm_tempspbd (t_rq, g_sn, g_name, t_cg, a_name) "
                               "values ('2099-01-01', ?, '基准', 1, 'admin')"),
                {goods});
    }
    ExecSql(QStringLiteral("insert into kzm_log (log_time, a_name, log_note) values ('2099-01-01 00:00:00', 'admin', ?)"), {no});
    t.commit();
}

// Query plans of the statements one posting runs that scan a table.
void PrintScans(const BenchData& d, QRandomGenerator& rng, const QDate& day)
{
    QStringList statements;
    PurchaseReceipt r = MakeBenchReceipt(d, rng, day, 20);
    SetStatementHook([&](const QString& sql) {
        if (!statements.contains(sql)) statements << sql;
    });
    if (const auto posted = PostPurchaseReceipt(r); !posted) throw DbError(posted.refusal(), {});
    SetStatementHook(nullptr);
    if (engine::IsServer()) {
        PrintServerScans(statements);
        return;
    }
    int scans = 0;
    for (const QString& sql : std::as_const(statements)) {
        Query q(QStringLiteral("Plan"));
        const int params = int(sql.count(QLatin1Char('?')));
        SqlParams values;
        for (int i = 0; i < params; ++i) values << SqlValue(QStringLiteral("x"));
        q.setSql(QStringLiteral("explain query plan ") + sql, values);
        try {
            q.open();
        } catch (const DbError&) {
            continue;
        }
        for (int i = 0; i < q.recordCount(); ++i) {
            const QString detail = q.text(i, q.fieldIndex(QStringLiteral("detail")));
            if (detail.startsWith(QLatin1String("SCAN")) && !detail.contains(QLatin1String("kzm_ckxx")) &&
                !detail.contains(QLatin1String("CONSTANT ROW"))) {
                std::printf("  scan: %s\n      in: %s\n", qPrintable(detail), qPrintable(sql.left(160)));
                ++scans;
            }
        }
    }
    std::printf("  %lld statements, %d table scans\n", (long long)statements.size(), scans);
}

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double baselineMs = 0;
};

Figures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.postedReceipts = int(std::min<qint64>(500, journalRows / o.linesPerReceipt));
    o.bulkReceipts = int(journalRows / o.linesPerReceipt) - o.postedReceipts;
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows (%d bulk + %d posted receipts) in %.1f s\n", (long long)f.journalRows,
                o.bulkReceipts, o.postedReceipts, t.elapsed() / 1000.0);

    QRandomGenerator rng(7);
    const QDate day = d.lastDay.addDays(1);
    PrintScans(d, rng, day);

    QList<double> posting, baseline;
    for (int i = 0; i < runs; ++i) {
        const PurchaseReceipt r = MakeBenchReceipt(d, rng, day, 20);
        QElapsedTimer c;
        c.start();
        if (const auto posted = PostPurchaseReceipt(r); !posted) throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        c.restart();
        BaselineInsert(20, i);
        baseline << c.nsecsElapsed() / 1e6;
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    std::printf("median posting %.3f ms, median baseline insert %.3f ms (%d runs)\n\n", f.postingMs, f.baselineMs, runs);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;

    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-28s %12s %12s\n", "", "small", "large");
    std::printf("%-28s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-28s %12.3f %12.3f\n", "posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-28s %12.3f %12.3f\n", "baseline insert, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-28s %12.2f %12.2f\n", "posting / baseline", a.postingMs / a.baselineMs, b.postingMs / b.baselineMs);
    std::printf("large / small posting: %.2f\n", b.postingMs / a.postingMs);

    BenchServer server;
    if (!server.start()) {
        std::printf("\nno server run: %s\n", qPrintable(server.error()));
        return 0;
    }
    std::printf("\nserver run (PostgreSQL)\n");
    server.choose(true);
    const Figures sa = Measure(small, runs);
    const Figures sb = Measure(large, runs);
    server.choose(false);
    std::printf("%-28s %12s %12s %12s %12s\n", "", "SQLite small", "server small", "SQLite large", "server large");
    std::printf("%-28s %12lld %12lld %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)sa.journalRows,
                (long long)b.journalRows, (long long)sb.journalRows);
    std::printf("%-28s %12.3f %12.3f %12.3f %12.3f\n", "posting, median ms", a.postingMs, sa.postingMs, b.postingMs,
                sb.postingMs);
    std::printf("%-28s %12.3f %12.3f %12.3f %12.3f\n", "baseline insert, median ms", a.baselineMs, sa.baselineMs,
                b.baselineMs, sb.baselineMs);
    std::printf("server / SQLite posting: small %.2f, large %.2f (target at most 3)\n", sa.postingMs / a.postingMs,
                sb.postingMs / b.postingMs);
    std::printf("large / small posting: SQLite %.2f, server %.2f (target at most 1.5)\n", b.postingMs / a.postingMs,
                sb.postingMs / sa.postingMs);
    return 0;
}
