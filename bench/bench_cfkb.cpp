// Posting a 10-line split and a 10-line bundle on a small and a large history.
//
//   benchmarks bench_cfkb [small-journal-rows [large-journal-rows [runs]]]
//
// For each size: a new database with master data and a history of receipts
// and sales written in bulk (see benchdata), then `runs` splits and `runs`
// bundles, each timed alone; their lines are written before the clock starts,
// as the window writes them while the document is entered. Prints medians and
// the ratio of the large history to the small one.
#include "benchdata.h"
#include "benchmain.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "inventory/engine/cfkb_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace bench_cfkb {

using namespace sales;

namespace {

struct Figures {
    qint64 journalRows = 0;
    double splitMs = 0;
    double bundleMs = 0;
};

// A document of `lines` lines of random goods in random warehouses under a
// number of its own; the head is a goods item with its cost in the first warehouse.
SplitBundle MakeDocument(const BenchData& d, QRandomGenerator& rng, const QDate& day, bool split, int n, int lines)
{
    const QString no = QStringLiteral("%1B%2").arg(split ? QStringLiteral("CF") : QStringLiteral("KB")).arg(n);
    const QString table = split ? QStringLiteral("kzm_cfsp") : QStringLiteral("kzm_kbsp");
    const QString p = split ? QStringLiteral("cf") : QStringLiteral("kb");
    const QString head = d.goods.at(int(rng.bounded(qsizetype(d.goods.size()))));
    const QString warehouse = d.warehouses.first();
    const Money cost = QueryMoney(QStringLiteral("select kc_cbj from kzm_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
                                  {head, warehouse});
    Transaction t;
    for (int i = 0; i < lines; ++i) {
        const QString g = d.goods.at(int(rng.bounded(qsizetype(d.goods.size()))));
        const QString w = d.warehouses.at(int(rng.bounded(qsizetype(d.warehouses.size()))));
        const Money qty = Money::fromInt64(1 + rng.bounded(5));
        const Money price = Money::fromInt64(1 + rng.bounded(50));
        ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, ck_sn, %2_sl, %2_dj, %2_zje, a_name) values (?, ?, ?, ?, ?, ?, 'admin')")
                    .arg(table, p),
                {no, g, w, qty, price, qty * price});
    }
    t.commit();
    return {no, day.toString(QStringLiteral("yyyy-MM-dd")), warehouse, d.staff.first(), head, cost, Money::fromInt64(2), {}};
}

double Timed(bool split, const SplitBundle& doc)
{
    QElapsedTimer c;
    c.start();
    const auto posted = split ? PostSplit(PostingContext::Current(), doc) : PostBundle(PostingContext::Current(), doc);
    if (!posted) throw DbError(posted.refusal(), {});
    return c.nsecsElapsed() / 1e6;
}

Figures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    const int documents = int(journalRows / o.linesPerReceipt);
    o.bulkReceipts = documents / 2;
    o.bulkSales = documents - documents / 2;
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);

    QRandomGenerator rng(11);
    const QDate day = d.lastDay.addDays(1);
    QList<double> splits, bundles;
    for (int i = 0; i < runs; ++i) {
        splits << Timed(true, MakeDocument(d, rng, day, true, i, 10));
        bundles << Timed(false, MakeDocument(d, rng, day, false, i, 10));
        CheckpointWhenIdle(0);
    }
    f.splitMs = Median(splits);
    f.bundleMs = Median(bundles);
    std::printf("median split %.3f ms, median bundle %.3f ms (%d runs)\n\n", f.splitMs, f.bundleMs, runs);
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
        std::printf("bench_cfkb measures the embedded engine\n");
        return 1;
    }
    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-28s %12s %12s\n", "", "small", "large");
    std::printf("%-28s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-28s %12.3f %12.3f\n", "split posting, median ms", a.splitMs, b.splitMs);
    std::printf("%-28s %12.3f %12.3f\n", "bundle posting, median ms", a.bundleMs, b.bundleMs);
    std::printf("large / small: split %.2f, bundle %.2f (target at most 1.5)\n", b.splitMs / a.splitMs,
                b.bundleMs / a.bundleMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_cfkb
