// The goods sales statistics and the sales rankings on a growing movement
// journal, each beside its raw baseline: the same statement with its values
// through the bare connection.
//
//   benchmarks bench_stats [middle-lines [large-lines [runs [cache-KiB]]]]
//
// For each history (default 100,000 and 1,000,000 sale lines, the same number
// of documents a day, so a longer history is a longer span of time): the goods
// sales summary and the class summary of the goods sales statistics, the
// goods ranking, the class ranking and the goods-and-customer ranking of the
// last whole month and of all time. The data generation reports its progress
// on stderr. Targets: one month at the large history at
// most 1.5× the middle one (the period reads an index, not the history); all
// time at most 2× its raw baseline. Every figure is the median of `runs` runs
// (default 7), the program's and the raw rounds alternated, with the
// quartiles of the rounds' ratios. Both connections use a page cache of
// `cache-KiB` (default the program's 65536; SQLite's own default is 2000).
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "statistics/engine/spxsph_query.h"
#include "statistics/engine/spxstj_query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <cstdio>
#include <functional>

#include "statistics/engine/namespace.h"

namespace bench_stats {

using namespace statistics;

namespace {

enum { SalesGoods, SalesClass, Goods, Class, Pairs, Kinds };
const char* const kNames[Kinds] = {"goods sales summary", "class sales summary", "goods ranking", "class ranking",
                                   "goods-and-customer ranking"};

using Figure = StatementFigure;

struct Figures {
    qint64 journal = 0;
    Figure month[Kinds], all[Kinds];
};

SqlText Statement(int kind, const RankingFilter& f)
{
    SalesStatsFilter s;
    s.period = f.period;
    switch (kind) {
    case SalesGoods: return SalesGoodsSummarySql(s);
    case SalesClass: return SalesClassSummarySql(s);
    case Goods: return GoodsRankingSql(f);
    case Class: return ClassRankingSql(f);
    default: return GoodsAndCustomersSql(f);
    }
}

Figures MeasureHistory(qint64 lines, int runs, int cacheKiB)
{
    Figures out;
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkSales = int(lines / o.linesPerReceipt);
    std::fprintf(stderr, "history of %lld sale lines:\n", (long long)lines);
    const BenchData d = GenerateBenchData(o, true);
    CurrentOperatorName = QStringLiteral("admin");
    // Ten classes, the goods spread over them, for the class summaries.
    for (int c = 0; c < 10; ++c) {
        const QString code = QStringLiteral("10%1").arg(c, 2, 10, QLatin1Char('0'));
        ExecSql(QStringLiteral("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, ?, ?, ?, ?)"),
                {SqlValue(c + 2), QStringLiteral("类别%1").arg(c + 1), code, QStringLiteral("LB%1").arg(c + 1)});
        ExecSql(QStringLiteral("update kzm_goods set gc_sn=?, gc_cid=? where id%10=?"), {code, SqlValue(c + 2), SqlValue(c)});
    }
    out.journal = JournalRows();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    SetProgramCacheKiB(cacheKiB);
    raw.setCacheKiB(cacheKiB);
    const QDate month = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    RankingFilter m;
    m.period = RankingPeriod(month, month.addMonths(1).addDays(-1));
    RankingFilter all;
    all.period = RankingPeriod(QDate(2010, 1, 1), d.lastDay);
    for (int k = 0; k < Kinds; ++k) {
        out.month[k] = MeasureStatement(raw, Statement(k, m), runs);
        out.all[k] = MeasureStatement(raw, Statement(k, all), runs);
        std::fprintf(stderr, "  measured %s: %.1f ms a month, %.1f ms all time\n", kNames[k], out.month[k].ms, out.all[k].ms);
    }
    return out;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 middle = argc > 1 ? std::atoll(argv[1]) : 100000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    const int cacheKiB = argc > 4 ? std::atoi(argv[4]) : 65536;
    if (engine::IsServer()) {
        std::printf("bench_stats measures the embedded engine\n");
        return 1;
    }
    const Figures m = MeasureHistory(middle, runs, cacheKiB);
    const Figures l = MeasureHistory(large, runs, cacheKiB);
    std::printf("journal rows: %lld and %lld; page cache %d KiB\n\n", (long long)m.journal, (long long)l.journal,
                cacheKiB);
    std::printf("%-30s %11s %11s %7s %11s %7s\n", "one month", "middle", "large", "ratio", "raw large", "×raw");
    for (int k = 0; k < Kinds; ++k)
        std::printf("%-30s %8.1f ms %8.1f ms %7.2f %8.1f ms %7.2f   (%d / %d rows)\n", kNames[k], m.month[k].ms,
                    l.month[k].ms, l.month[k].ms / m.month[k].ms, l.month[k].rawMs, l.month[k].ms / l.month[k].rawMs,
                    m.month[k].rows, l.month[k].rows);
    std::printf("\n%-30s %11s %11s %7s %11s %7s\n", "all time", "middle", "large", "ratio", "raw large", "×raw");
    for (int k = 0; k < Kinds; ++k)
        std::printf("%-30s %8.1f ms %8.1f ms %7.2f %8.1f ms %7.2f   (%d / %d rows)\n", kNames[k], m.all[k].ms,
                    l.all[k].ms, l.all[k].ms / m.all[k].ms, l.all[k].rawMs, l.all[k].ms / l.all[k].rawMs, m.all[k].rows,
                    l.all[k].rows);
    std::printf("\n%-30s %22s %22s %22s\n", "large, alternated rounds", "ms (quartiles)", "raw ms (quartiles)",
                "×raw (quartiles)");
    for (int k = 0; k < Kinds; ++k)
        for (const auto& [when, f] : {std::pair{"month", &l.month[k]}, std::pair{"all", &l.all[k]}})
            std::printf("%-24s %-5s %22s %22s %22s\n", kNames[k], when, Shown(f->rounds.ours, 1).constData(),
                        Shown(f->rounds.raw, 1).constData(), Shown(f->rounds.ratio, 2).constData());
    std::printf("targets: one month large/middle at most 1.5; all time at most 2× raw\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_stats
