// Deleting a posted 20-line sale on a small and on a large history, and the
// accounts pages' consumption summary, balances and churn list beside the
// same statement stepped through on a bare connection; then the lists of what
// each customer owes on big ledgers.
//
//   benchmarks bench_customer_accounts [small-journal-rows [large-journal-rows [runs [ledger-rows...]]]]
//   benchmarks bench_customer_accounts ledger [runs [ledger-rows...]]
//
// For each size: a new database with master data (10,000 customers) and a
// history of receipts and sales in equal parts (as bench_sales makes it) and
// 100 posted returns, then `runs` times: a 20-line sale posted (not timed),
// its deletion with a reason timed alone, and beside it a raw SQLite program
// writing the rows of another such sale on the same file. Prints medians and
// ratios.
//
// The ledger lists (default 10,000, 100,000 and 1,000,000 ledger rows, 2,000
// customers, see MakeBenchLedger): 客户账务信息 of the default period (this
// month) and of all time, the ledger's figures alone and the financial
// reports' partner tab, each beside the same statement over the bare
// connection, and beside the bare sums of the whole ledger as the lists read
// it before; on SQLite, then on a server (benchserver.h). Goals: this month
// within 50 ms at 1,000,000 rows, every list at most 1.5× the fastest bare
// statement. "ledger" measures these lists alone.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "sales/engine/wlzwkh_documents.h"
#include "sales/engine/wlzwkh_query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sales/engine/namespace.h"

namespace bench_customer_accounts {

using namespace sales;

namespace {

BenchDataOptions HistoryOf(qint64 journalRows)
{
    BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    o.customers = Sized(10000, 100);
    o.postedReturns = Sized(100, 2);
    return o;
}

struct Figures {
    qint64 journalRows = 0;
    double deletionMs = 0;
    double baselineMs = 0;
};

// Opening a page's statement into a query, as the page does, against the same
// statement over the bare connection, the rounds alternated; prints both and
// their ratio.
void MeasurePageQuery(const char* what, const SqlText& s, RawBaseline& raw, int runs)
{
    std::printf("%-26s %s (target at most 3)\n", what, ShownFigure(MeasureStatement(raw, s, runs)).constData());
}

void MeasurePages(const BenchData& d, RawBaseline& raw, int runs)
{
    const CustomerAccountsFilter all{QDate(2010, 1, 1), d.lastDay, {}};
    MeasurePageQuery("documents, all time",
                     CustomerDocumentsSql(QStringLiteral("2010-01-01"), d.lastDay.toString(Qt::ISODate), {}), raw, runs);
    MeasurePageQuery("consumption summary", ConsumptionSummarySql(all), raw, runs);
    MeasurePageQuery("balances", CustomerBalancesSql(all), raw, runs);
    MeasurePageQuery("churn list, 60 days", ChurnedCustomersSql(ChurnCutoff(60, d.lastDay)), raw, runs);
}

Figures Measure(qint64 journalRows, int runs)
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

    QRandomGenerator rng(17);
    const QDate day = d.lastDay.addDays(1);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    MeasurePages(d, raw, std::max(Sized(3, 1), runs / 4));
    QList<double> deletion, baseline;
    for (int i = 0; i < runs; ++i) {
        const Sale s = MakeBenchSale(d, rng, day, 20);
        if (const auto posted = PostSale(PostingContext::Current(), s); !posted) throw DbError(posted.refusal(), {});
        CheckpointWhenIdle(0);
        QElapsedTimer c;
        c.start();
        if (const auto deleted = DeleteCustomerDocument(PostingContext::Current(), s.docNo, QStringLiteral("录错了"));
            !deleted)
            throw DbError(deleted.refusal(), {});
        deletion << c.nsecsElapsed() / 1e6;
        baseline << raw.postSale(RawSaleOf(MakeBenchSale(d, rng, day, 20)));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.deletionMs = Median(deletion);
    f.baselineMs = Median(baseline);
    std::printf("median deletion %.3f ms, median raw SQLite writing a sale %.3f ms (%d runs)\n\n", f.deletionMs,
                f.baselineMs, runs);
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (engine::IsServer()) {
        std::printf("bench_customer_accounts measures the embedded engine, then starts a server of its own\n");
        return 1;
    }
    // The balances beside the fastest bare statement for all the page
    // shows: the customer's name, the sales and returns of the period summed
    // by customer and the ledger's figures.
    const auto pages = [](const QString& from, const QString& to) {
        const CustomerAccountsFilter f{QDate::fromString(from, Qt::ISODate), QDate::fromString(to, Qt::ISODate), {}};
        const Period p = f.period();
        const QList<SqlText> documents{
            {QStringLiteral("select kh_sn as code, sum(ls_yfje) as value from kzm_lsxsd where ls_xsrq>=? and ls_xsrq<=? "
                            "group by kh_sn"),
             {p.from, p.endText()}},
            {QStringLiteral("select kh_sn as code, -sum(th_yfje) as value from kzm_xsthd where th_xsrq>=? and th_xsrq<=? "
                            "group by kh_sn"),
             {p.from, p.endText()}}};
        return QList<BenchList>{{"balances",
                                 {CustomerBalancesSql(f)},
                                 {FastestPartnerPageSql(QStringLiteral("kh"), from, to, QStringLiteral("p.kh_name"), documents)}}};
    };
    // "ledger [runs [ledger-rows...]]": the ledger lists alone.
    if (argc > 1 && std::strcmp(argv[1], "ledger") == 0) {
        const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
        MeasureLedgerListsOnBothEngines(QStringLiteral("kh"), LedgerSizes(argc, argv, 3), runs, pages);
        return 0;
    }
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    const QList<qint64> ledgers = LedgerSizes(argc, argv, 4);

    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-34s %12s %12s\n", "", "small", "large");
    std::printf("%-34s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-34s %12.3f %12.3f\n", "sale deletion, median ms", a.deletionMs, b.deletionMs);
    std::printf("%-34s %12.3f %12.3f\n", "raw SQLite sale, median ms", a.baselineMs, b.baselineMs);
    std::printf("deletion / raw: %.2f small, %.2f large (target at most 3)\n", a.deletionMs / a.baselineMs,
                b.deletionMs / b.baselineMs);
    std::printf("large / small deletion: %.2f (target at most 1.5)\n\n", b.deletionMs / a.deletionMs);
    MeasureLedgerListsOnBothEngines(QStringLiteral("kh"), ledgers, std::max(Sized(3, 1), runs / 2), pages);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_customer_accounts
