// Posting a 20-line sale on a small and on a large history.
//
//   benchmarks bench_sales [small-journal-rows [large-journal-rows [runs]]]
//
// For each size: a new database with master data and a history of receipts
// and sales in equal parts (the last 250 of each posted through the real
// postings, the rest written in bulk), then `runs` postings of 20-line sales,
// each timed alone (the lines are written before the clock starts, as the
// sales window writes them while the sale is entered), and beside each a raw
// SQLite program writing the rows of another such sale on the same file.
// Prints medians and ratios; then, on the large history, the median posting
// of a sale for a customer with 10,000 ledger rows and for one with 100 (each
// with a few rows dated after the sale, which the posting brings in line).
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "sales/engine/spxs_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "sales/engine/namespace.h"

namespace bench_sales {

using namespace sales;

namespace {

double TimedPost(const Sale& s)
{
    QElapsedTimer c;
    c.start();
    if (const auto posted = PostSale(PostingContext::Current(), s); !posted) throw DbError(posted.refusal(), {});
    return c.nsecsElapsed() / 1e6;
}

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double baselineMs = 0;
};

// `rows` ledger rows of the customer dated over the 400 days before `day`,
// and 5 dated after it.
void LedgerHistory(const QString& customer, const QDate& day, int rows)
{
    Transaction t;
    for (int i = 0; i < rows + 5; ++i) {
        const QDate date = i < rows ? day.addDays(-400 + i % 400) : day.addDays(1 + i - rows);
        ExecSql(QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                               "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values "
                               "(?, 'admin', '100001', '现金', 1, 0, 0, 0, 3, 'kh', 'XS', '商品销售单', '', 1, ?, ?)"),
                {customer, date.toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("LH%1").arg(i)});
    }
    t.commit();
}

Figures Measure(qint64 journalRows, int runs, bool ledgerRun)
{
    BenchDatabase db;
    const BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows (%d + %d bulk receipts and sales, %d + %d posted) in %.1f s\n",
                (long long)f.journalRows, o.bulkReceipts, o.bulkSales, o.postedReceipts, o.postedSales,
                t.elapsed() / 1000.0);

    QRandomGenerator rng(7);
    const QDate day = d.lastDay.addDays(1);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> posting, baseline;
    for (int i = 0; i < runs; ++i) {
        posting << TimedPost(MakeBenchSale(d, rng, day, 20));
        baseline << raw.postSale(RawSaleOf(MakeBenchSale(d, rng, day, 20)));
        // The user between two sales: the program's idle checkpoint, and the raw program's.
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    std::printf("median posting %.3f ms, median raw SQLite %.3f ms (%d runs)\n", f.postingMs, f.baselineMs, runs);

    if (ledgerRun) {
        // Two customers: one with 10,000 ledger rows, one with 100; the sales
        // are dated before the last 5 rows of each.
        const QString many = d.customers.at(1), few = d.customers.at(2);
        const int manyRows = Sized(10000, 20), fewRows = Sized(100, 2);
        LedgerHistory(many, day, manyRows);
        LedgerHistory(few, day, fewRows);
        QList<double> manyMs, fewMs;
        for (int i = 0; i < runs; ++i) {
            manyMs << TimedPost(MakeBenchSale(d, rng, day, 20, many));
            fewMs << TimedPost(MakeBenchSale(d, rng, day, 20, few));
            CheckpointWhenIdle(0);
        }
        std::printf("customer with %d ledger rows: median %.3f ms; with %d: median %.3f ms; ratio %.2f "
                    "(target at most 1.5)\n",
                    manyRows, Median(manyMs), fewRows, Median(fewMs), Median(manyMs) / Median(fewMs));
    }
    std::printf("\n");
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_sales measures the embedded engine\n");
        return 1;
    }

    const Figures a = Measure(small, runs, false);
    const Figures b = Measure(large, runs, true);
    std::printf("%-28s %12s %12s\n", "", "small", "large");
    std::printf("%-28s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-28s %12.3f %12.3f\n", "sale posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-28s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-28s %12.2f %12.2f  (target at most 3)\n", "posting / raw", a.postingMs / a.baselineMs,
                b.postingMs / b.baselineMs);
    std::printf("large / small posting: %.2f (target at most 1.5)\n", b.postingMs / a.postingMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_sales
