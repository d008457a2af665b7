// Posting a customer return, and the sales document query's documents and
// detail lists of one month, on histories of different sizes.
//
//   benchmarks bench_customer_return [small-journal-rows [medium-journal-rows [large-journal-rows [runs]]]]
//
// For each size: a new database with master data and a history of receipts
// and sales in equal parts (as bench_sales makes it) and 100 posted returns.
// On the small and the large history: `runs` postings of 5-line returns of
// posted sales, each timed alone (the lines are written before the clock
// starts, as the return window writes them while the return is entered). On
// the medium and the large history: `runs` times the document list and the
// detail list of the first full month of sales, built as the query window
// builds them (no keyword) and read whole into the window's query, each timed
// alone, with the plan SQLite chooses for them. Prints medians and ratios.
#include "benchdata.h"
#include "benchmain.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace bench_customer_return {

using namespace sales;

namespace {

BenchDataOptions HistoryOf(qint64 journalRows)
{
    BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    o.postedReturns = Sized(100, 2);
    return o;
}

// The plan of a statement, its steps joined.
QString PlanOf(const SqlText& s)
{
    Query q(QStringLiteral("BenchPlan"));
    q.setSql(QStringLiteral("explain query plan ") + s.sql, s.params);
    q.open();
    QStringList steps;
    for (int i = 0; i < q.recordCount(); ++i) steps << q.text(i, q.fieldCount() - 1);
    return steps.join(QStringLiteral("; "));
}

// Opens the statement into a query as the window does; milliseconds and rows.
double TimedOpen(const SqlText& s, int* rows)
{
    Query q(QStringLiteral("BenchSalesQuery"));
    QElapsedTimer c;
    c.start();
    q.setSql(s.sql, s.params);
    q.open();
    *rows = q.recordCount();
    return c.nsecsElapsed() / 1e6;
}

struct Figures {
    qint64 journalRows = 0;
    double returnMs = 0;
    double documentsMs = 0;
    double detailMs = 0;
    int documents = 0;
    int detailRows = 0;
};

Figures Measure(qint64 journalRows, int runs, bool returns, bool queries)
{
    BenchDatabase db;
    const BenchDataOptions o = HistoryOf(journalRows);
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows (%d + %d bulk receipts and sales, %d + %d posted, %d returns) in %.1f s\n",
                (long long)f.journalRows, o.bulkReceipts, o.bulkSales, o.postedReceipts, o.postedSales, o.postedReturns,
                t.elapsed() / 1000.0);

    if (returns) {
        QRandomGenerator rng(13);
        const QDate day = d.lastDay.addDays(1);
        QList<double> posting;
        for (int i = 0; i < runs; ++i) {
            const CustomerReturn r = MakeBenchReturn(rng, day, 5);
            QElapsedTimer c;
            c.start();
            if (const auto posted = PostCustomerReturn(PostingContext::Current(), r); !posted) throw DbError(posted.refusal(), {});
            posting << c.nsecsElapsed() / 1e6;
            CheckpointWhenIdle(0);
        }
        f.returnMs = Median(posting);
        std::printf("median return posting %.3f ms (%d runs)\n", f.returnMs, runs);
    }

    if (queries) {
        const QDate first = QDate::fromString(QueryScalar(QStringLiteral("select min(ls_xsrq) from kzm_lsxsd")),
                                              QStringLiteral("yyyy-MM-dd"));
        SalesDocQuery q;
        q.dateFrom = QDate(first.year(), first.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
        q.dateTo = QDate(first.year(), first.month(), first.daysInMonth()).toString(QStringLiteral("yyyy-MM-dd"));
        const SqlText documents = SalesDocumentsSql(q);
        const SqlText detail = SalesJournalSql(q);
        std::printf("month %s .. %s\n  documents plan: %s\n  detail plan: %s\n", qPrintable(q.dateFrom),
                    qPrintable(q.dateTo), qPrintable(PlanOf(documents)), qPrintable(PlanOf(detail)));
        QList<double> docMs, detailMs;
        for (int i = 0; i < runs; ++i) {
            docMs << TimedOpen(documents, &f.documents);
            detailMs << TimedOpen(detail, &f.detailRows);
        }
        f.documentsMs = Median(docMs);
        f.detailMs = Median(detailMs);
        std::printf("median documents %.3f ms (%d rows), detail %.3f ms (%d rows) (%d runs)\n", f.documentsMs,
                    f.documents, f.detailMs, f.detailRows, runs);
    }
    std::printf("\n");
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 medium = argc > 2 ? std::atoll(argv[2]) : 100000;
    const qint64 large = argc > 3 ? std::atoll(argv[3]) : 1000000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_customer_return measures the embedded engine\n");
        return 1;
    }

    const Figures a = Measure(small, runs, true, false);
    const Figures b = Measure(medium, runs, false, true);
    const Figures c = Measure(large, runs, true, true);
    std::printf("%-34s %12s %12s %12s\n", "", "small", "medium", "large");
    std::printf("%-34s %12lld %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows,
                (long long)c.journalRows);
    std::printf("%-34s %12.3f %12s %12.3f\n", "return posting, median ms", a.returnMs, "", c.returnMs);
    std::printf("%-34s %12s %12.3f %12.3f\n", "documents of a month, median ms", "", b.documentsMs, c.documentsMs);
    std::printf("%-34s %12s %12.3f %12.3f\n", "detail of a month, median ms", "", b.detailMs, c.detailMs);
    std::printf("large / small return posting: %.2f (target at most 1.5)\n", c.returnMs / a.returnMs);
    std::printf("large / medium documents: %.2f, detail: %.2f (target at most 1.5)\n", c.documentsMs / b.documentsMs,
                c.detailMs / b.detailMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_customer_return
