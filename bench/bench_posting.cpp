// Posting a 20-line purchase receipt on a small and on a large history.
//
//   benchmarks bench_posting [small-journal-rows [large-journal-rows [runs [server]]]]
//
// ("server": the server run alone.)
// For each size: a new database with master data and a history of receipts
// (the last 500 posted through the real posting, the rest written in bulk),
// then `runs` postings of 20-line receipts, each timed alone (the lines are
// written before the clock starts, as the window writes them while the
// receipt is entered), and beside each a raw SQLite program writing the rows
// of another such receipt on the same file. Prints medians and ratios, the
// time of a receipt dated before 10,000 ledger rows of its supplier, and the
// query plans of the posting's statements that scan a whole table. Then the
// same two sizes for 20-line purchase returns (median posting) and the time
// of the purchase document query's journal detail over the last month; and
// the receipt postings on the server engine (see benchserver.h) beside a
// bare libpq program doing the same reads and writes (rawserver.h), by wall
// clock and by the client's own CPU time, printed beside the SQLite figures.
#include "benchdata.h"
#include "benchmain.h"
#include "benchserver.h"
#include "rawbaseline.h"
#include "rawserver.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/query.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/cgth_zdth_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sales/engine/namespace.h"

namespace bench_posting {

using namespace sales;

namespace {

void Post(const PurchaseReceipt& r)
{
    if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), r); !posted) throw DbError(posted.refusal(), {});
}

// A receipt dated before `later` ledger rows of its supplier: the posting
// moves every one of them. Returns the milliseconds of that posting.
double BackDated(const BenchData& d, QRandomGenerator& rng, const QDate& day, int later)
{
    PurchaseReceipt r = MakeBenchReceipt(d, rng, day.addDays(-400), 20);
    {
        Transaction t;
        for (int i = 0; i < later; ++i)
            ExecSql(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                                   "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values "
                                   "(?, 'admin', '100001', '现金', 1, 0, 0, 0, 3, 'ghs', 'CJ', '采购进货单', '', 1, ?, ?)"),
                    {r.supplierCode, day.addDays(-399 + i % 399).toString(QStringLiteral("yyyy-MM-dd")),
                     QStringLiteral("BD%1").arg(i)});
        t.commit();
    }
    QElapsedTimer c;
    c.start();
    Post(r);
    return c.nsecsElapsed() / 1e6;
}

// Query plans of the statements one posting runs that scan a table.
void PrintScans(const BenchData& d, QRandomGenerator& rng, const QDate& day)
{
    QStringList statements;
    PurchaseReceipt r = MakeBenchReceipt(d, rng, day, 20);
    SetStatementHook([&](const QString& sql) {
        if (!statements.contains(sql)) statements << sql;
    });
    if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), r); !posted) throw DbError(posted.refusal(), {});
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
    double backDatedMs = 0;
    Spread ratio; // of the alternated rounds
    // On the server, the client's CPU time of a posting and of the bare
    // client's, and their ratio round by round.
    Spread cpu, baselineCpu, cpuRatio;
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

    std::unique_ptr<RawBaseline> raw;
    std::unique_ptr<RawServerBaseline> rawServer;
    if (!engine::IsServer())
        raw = std::make_unique<RawBaseline>(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    else
        rawServer = std::make_unique<RawServerBaseline>(
            QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName(), ReservationHolder());
    // The program's and the raw program's receipts alternate, each going
    // first in every other round.
    QList<double> posting, baseline, ratio, cpu, baselineCpu, cpuRatio;
    for (int i = 0; i < runs; ++i) {
        const PurchaseReceipt r = MakeBenchReceipt(d, rng, day, 20);
        const RawReceipt other = RawReceiptOf(MakeBenchReceipt(d, rng, day, 20));
        const auto ours = [&] {
            QElapsedTimer c;
            c.start();
            const double started = ThreadCpuMs();
            Post(r);
            posting << c.nsecsElapsed() / 1e6;
            cpu << ThreadCpuMs() - started;
        };
        if (rawServer) {
            const auto bare = [&] {
                const PostingCost cost = rawServer->post(other);
                baseline << cost.wallMs;
                baselineCpu << cost.cpuMs;
            };
            if (i % 2) bare();
            ours();
            if (i % 2 == 0) bare();
            ratio << posting.last() / baseline.last();
            cpuRatio << cpu.last() / std::max(baselineCpu.last(), 1e-3);
            continue;
        }
        if (!raw) {
            ours();
            CheckpointWhenIdle(0);
            continue;
        }
        if (i % 2) baseline << raw->post(other);
        ours();
        if (i % 2 == 0) baseline << raw->post(other);
        ratio << posting.last() / baseline.last();
        // The user between two receipts: the program's idle checkpoint, and the raw program's.
        CheckpointWhenIdle(0);
        raw->checkpoint();
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    f.ratio = SpreadOf(ratio);
    if (raw)
        std::printf("posting %s ms, raw SQLite %s ms, posting / raw %s (median and quartiles of %d alternated rounds)\n",
                    Shown(SpreadOf(posting)).constData(), Shown(SpreadOf(baseline)).constData(),
                    Shown(f.ratio, 2).constData(), runs);
    else if (rawServer) {
        f.cpu = SpreadOf(cpu);
        f.baselineCpu = SpreadOf(baselineCpu);
        f.cpuRatio = SpreadOf(cpuRatio);
        std::printf("posting %s ms, bare libpq %s ms, posting / bare libpq %s (median and quartiles of %d alternated "
                    "rounds)\n",
                    Shown(SpreadOf(posting)).constData(), Shown(SpreadOf(baseline)).constData(),
                    Shown(f.ratio, 2).constData(), runs);
        std::printf("client CPU: posting %s ms, bare libpq %s ms, posting / bare libpq %s\n", Shown(f.cpu).constData(),
                    Shown(f.baselineCpu).constData(), Shown(f.cpuRatio, 2).constData());
    } else std::printf("posting %s ms (median and quartiles, %d runs)\n", Shown(SpreadOf(posting)).constData(), runs);
    const int later = Sized(10000, 20);
    f.backDatedMs = BackDated(d, rng, day, later);
    std::printf("back-dated posting before %d later ledger rows: %.3f ms\n\n", later, f.backDatedMs);
    return f;
}

// Purchase returns of 20 lines on a history of `journalRows` journal rows:
// the median posting time, and the purchase document query's journal detail
// ("明细表") over the last month of the history with the rows it returns.
struct ReturnFigures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double detailMs = 0;
    qint64 detailRows = 0;
};

ReturnFigures MeasureReturns(qint64 journalRows, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.postedReceipts = int(std::min<qint64>(500, journalRows / o.linesPerReceipt));
    o.bulkReceipts = int(journalRows / o.linesPerReceipt) - o.postedReceipts;
    const BenchData d = GenerateBenchData(o, false);
    ReturnFigures f;
    f.journalRows = JournalRows();

    QRandomGenerator rng(11);
    const QDate day = d.lastDay.addDays(1);
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    QList<double> posting;
    for (int i = 0; i < runs; ++i) {
        PurchaseReturn r;
        r.docNo = ReserveReturnNo(date);
        for (int l = 0; l < 20; ++l)
            AddReturnLine(PostingContext::Current(), r.docNo, d.goods[int(rng.bounded(qint64(d.goods.size())))],
                          Money::fromRaw(qint64(rng.bounded(1, 50000)) * 100), Money(int(rng.bounded(1, 20))));
        r.supplierCode = d.suppliers[int(rng.bounded(qint64(d.suppliers.size())))];
        r.warehouseCode = d.warehouses.first();
        r.handlerCode = d.staff.first();
        r.date = date;
        r.received = Money(100);
        r.accountCode = QStringLiteral("100001");
        QElapsedTimer c;
        c.start();
        if (const auto posted = PostPurchaseReturn(PostingContext::Current(), r); !posted) throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        CheckpointWhenIdle(0);
    }
    f.postingMs = Median(posting);

    const QDate monthStart(d.lastDay.year(), d.lastDay.month(), 1);
    PurchaseDocQuery q;
    q.dateFrom = monthStart.toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    const SqlText s = ReceiptJournalSql(q);
    QList<double> detail;
    for (int i = 0, n = Sized(5, 1); i < n; ++i) {
        Query rows(QStringLiteral("Detail"));
        rows.setSql(s.sql, s.params);
        QElapsedTimer c;
        c.start();
        rows.open();
        detail << c.nsecsElapsed() / 1e6;
        f.detailRows = rows.recordCount();
    }
    f.detailMs = Median(detail);
    std::printf("returns on %lld journal rows: median posting %.3f ms (%d runs); journal detail %s to %s: %lld rows "
                "in %.1f ms\n",
                (long long)f.journalRows, f.postingMs, runs, qPrintable(q.dateFrom), qPrintable(q.dateTo),
                (long long)f.detailRows, f.detailMs);
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    const bool serverOnly = argc > 4 && std::strcmp(argv[4], "server") == 0;

    Figures a, b;
    if (!serverOnly) {
        a = Measure(small, runs);
        b = Measure(large, runs);
        std::printf("%-28s %12s %12s\n", "", "small", "large");
        std::printf("%-28s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
        std::printf("%-28s %12.3f %12.3f\n", "posting, median ms", a.postingMs, b.postingMs);
        std::printf("%-28s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
        std::printf("%-28s %12.2f %12.2f\n", "posting / raw", a.postingMs / a.baselineMs, b.postingMs / b.baselineMs);
        std::printf("%-28s %12s %12s\n", "rounds' ratio (quartiles)", Shown(a.ratio, 2).constData(),
                    Shown(b.ratio, 2).constData());
        std::printf("%-28s %12.3f %12.3f\n", "back-dated, k=10000, ms", a.backDatedMs, b.backDatedMs);
        std::printf("large / small posting: %.2f\n", b.postingMs / a.postingMs);

        const ReturnFigures ra = MeasureReturns(small, runs);
        const ReturnFigures rb = MeasureReturns(large, runs);
        std::printf("large / small return posting: %.2f\n", rb.postingMs / ra.postingMs);
    }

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
    std::printf("%-28s %12.3f %12.3f %12.3f %12.3f\n", "back-dated, k=10000, ms", a.backDatedMs, sa.backDatedMs,
                b.backDatedMs, sb.backDatedMs);
    std::printf("%-28s %12s %12s\n", "", "server small", "server large");
    std::printf("%-28s %12.3f %12.3f\n", "bare libpq, median ms", sa.baselineMs, sb.baselineMs);
    std::printf("%-28s %12s %12s\n", "posting / bare libpq", Shown(sa.ratio, 2).constData(),
                Shown(sb.ratio, 2).constData());
    std::printf("%-28s %12.3f %12.3f\n", "client CPU, posting ms", sa.cpu.median, sb.cpu.median);
    std::printf("%-28s %12.3f %12.3f\n", "client CPU, bare libpq ms", sa.baselineCpu.median, sb.baselineCpu.median);
    std::printf("%-28s %12s %12s\n", "client CPU posting / bare", Shown(sa.cpuRatio, 2).constData(),
                Shown(sb.cpuRatio, 2).constData());
    std::printf("(target: client CPU posting / bare at most 1.5)\n");
    if (!serverOnly)
        std::printf("server / SQLite posting: small %.2f, large %.2f (target at most 3)\n", sa.postingMs / a.postingMs,
                    sb.postingMs / b.postingMs);
    std::printf("large / small posting: SQLite %.2f, server %.2f (target at most 1.5)\n",
                serverOnly ? 0.0 : b.postingMs / a.postingMs, sb.postingMs / sa.postingMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_posting
