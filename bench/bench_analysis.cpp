// The business analysis on a growing movement journal, each figure beside its
// raw baseline: the same statement with its values through the bare
// connection.
//
//   benchmarks bench_analysis [middle-rows [large-rows [runs]]]
//
// For each history (default 100,000 and 1,000,000 journal rows, receipts and
// sales in equal parts at the same number of documents a day, so a longer
// history is a longer span of time): the overview of the last whole month and
// of all time, and the daily list of the last year. Targets: the overview of
// one month at the large history at most 1.5× the middle one (the period
// reads the date indexes, not the history). Every figure is the median of
// `runs` runs (default 7), the program's and the raw rounds alternated.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "statistics/engine/yyfx_query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <cstdio>

#include "statistics/engine/namespace.h"

namespace bench_analysis {

using namespace statistics;

namespace {

enum { MonthOverview, AllOverview, YearDaily, Kinds };
const char* const kNames[Kinds] = {"overview, one month", "overview, all time", "daily list, one year"};

struct Figure {
    double ms = 0, rawMs = 0;
    Alternated rounds;
};

struct Figures {
    qint64 journal = 0;
    Figure f[Kinds];
};

Figure Measure(RawBaseline& raw, const SqlText& s, const std::function<void()>& measured, int runs)
{
    // The same statement over the raw connection, the rounds alternated.
    const QList<QVariant> values = RawValues(s);
    const auto bare = [&] { raw.select(s.sql, values); };
    measured();
    bare();
    Figure f;
    f.rounds = Alternate(measured, bare, runs);
    f.ms = f.rounds.ours.median;
    f.rawMs = f.rounds.raw.median;
    return f;
}

Figures MeasureHistory(qint64 rows, int runs)
{
    Figures out;
    BenchDatabase db;
    std::fprintf(stderr, "history of %lld journal rows:\n", (long long)rows);
    const BenchData d = GenerateBenchData(ReceiptsAndSalesOf(rows), true);
    CurrentOperatorName = QStringLiteral("admin");
    out.journal = JournalRows();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    const QDate month = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    const AnalysisFilter m{AnalysisPeriod(month, month.addMonths(1).addDays(-1)), {}};
    const AnalysisFilter all{AnalysisPeriod(QDate(2010, 1, 1), d.lastDay), {}};
    const auto overview = [](const AnalysisFilter& f) { return [f] { (void)ReadBusinessOverview(f); }; };
    out.f[MonthOverview] = Measure(raw, BusinessOverviewSql(m), overview(m), runs);
    out.f[AllOverview] = Measure(raw, BusinessOverviewSql(all), overview(all), runs);
    const SqlText daily = DailyAnalysisSql(AnalysisPeriod(d.lastDay.addYears(-1).addDays(1), d.lastDay));
    out.f[YearDaily] = Measure(raw, daily, [&] {
        Query q(QStringLiteral("BenchDaily"));
        q.setSql(daily.sql, daily.params);
        q.open();
    }, runs);
    for (int k = 0; k < Kinds; ++k) std::fprintf(stderr, "  measured %s: %.1f ms\n", kNames[k], out.f[k].ms);
    return out;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 middle = argc > 1 ? std::atoll(argv[1]) : 100000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    if (engine::IsServer()) {
        std::printf("bench_analysis measures the embedded engine\n");
        return 1;
    }
    const Figures m = MeasureHistory(middle, runs);
    const Figures l = MeasureHistory(large, runs);
    std::printf("journal rows: %lld and %lld\n\n", (long long)m.journal, (long long)l.journal);
    std::printf("%-24s %11s %11s %7s %11s %7s\n", "", "middle", "large", "ratio", "raw large", "×raw");
    for (int k = 0; k < Kinds; ++k)
        std::printf("%-24s %8.1f ms %8.1f ms %7.2f %8.1f ms %7.2f\n", kNames[k], m.f[k].ms, l.f[k].ms, l.f[k].ms / m.f[k].ms,
                    l.f[k].rawMs, l.f[k].ms / l.f[k].rawMs);
    std::printf("\n%-24s %22s\n", "large, alternated rounds", "×raw (quartiles)");
    for (int k = 0; k < Kinds; ++k) std::printf("%-24s %22s\n", kNames[k], Shown(l.f[k].rounds.ratio, 2).constData());
    std::printf("target: the overview of one month large/middle at most 1.5\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_analysis
