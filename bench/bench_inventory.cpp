// The stock query and the stock transfer on growing data.
//
//   benchmarks bench_inventory [goods [small-lines [middle-lines [large-lines [runs]]]]]
//
// 1. The current stock list over `goods` goods (default 50,000) held in 5
//    warehouses: one warehouse and all warehouses (target: all at most 3×
//    one).
// 2. For each history of purchase lines (default 10,000, 100,000 and
//    1,000,000, spread over years): the movement history of one goods item
//    that has 10 lines of its own among all the others (target: the largest
//    at most 1.5× the smallest), the period figures of one month (target:
//    1,000,000 at most 2× 100,000), and the posting of a 20-line transfer
//    (target: the largest at most 1.5× the smallest).
// Every figure is the median of `runs` runs (default 11).
#include "benchdata.h"
#include "benchmain.h"

#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "inventory/engine/kccx_rules.h"
#include "inventory/engine/kcdb_posting.h"
#include "inventory/engine/kcdb_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "sales/engine/namespace.h"

namespace bench_inventory {

using namespace sales;

namespace {

int OpenAll(const SqlText& s)
{
    Query q(QStringLiteral("Bench"));
    q.setSql(s.sql, s.params);
    q.open();
    return q.recordCount();
}

void StockList(int goods, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.goods = goods;
    o.warehouses = 5;
    const BenchData d = GenerateBenchData(o);
    ExecSql(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) "
                           "select (g.id*7+c.id*3) % 50 - 5, g.id % 13 + 1, 0, g.g_sn, c.ck_sn "
                           "from kzm_goods g cross join kzm_ckxx c where g.g_sn<>'00000000'"));
    StockFilter one;
    one.warehouse = d.warehouses.first();
    StockFilter all;
    int rowsOne = 0, rowsAll = 0;
    const double msOne = TimedMs([&] { rowsOne = OpenAll(StockQuerySql(one)); }, runs);
    const double msAll = TimedMs([&] { rowsAll = OpenAll(StockQuerySql(all)); }, runs);
    std::printf("stock list, %d goods in 5 warehouses\n", goods);
    std::printf("  one warehouse  %10.1f ms (%d rows)\n", msOne, rowsOne);
    std::printf("  all warehouses %10.1f ms (%d rows)\n", msAll, rowsAll);
    std::printf("  all / one: %.2f (target at most 3)\n\n", msAll / msOne);
}

struct HistoryFigures {
    qint64 lines = 0;
    double historyMs = 0;
    double monthMs = 0;
    double transferMs = 0;
};

HistoryFigures Measure(qint64 lines, int runs)
{
    HistoryFigures f;
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = int(lines / o.linesPerReceipt);
    const BenchData d = GenerateBenchData(o);
    CurrentOperatorName = QStringLiteral("admin");
    f.lines = QueryInt(QStringLiteral("select count(*) from kzm_jhsp"));

    // The goods item of the history: 10 receipt lines of its own.
    const QString goods = QStringLiteral("99999999");
    ExecSql(QStringLiteral("insert into kzm_goods (g_sn, g_name, g_jm, g_kc, g_jy, gc_sn) values (?, '明细商品', 'MXSP', 0, 0, '1000')"),
            {goods});
    for (int i = 0; i < 10; ++i) {
        const QString no = QStringLiteral("CJ990101%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, u_sn, a_name) values (?, ?, ?, ?, ?, 'admin')"),
                {no, d.suppliers.first(), d.warehouses.first(), d.lastDay.addDays(-i).toString(QStringLiteral("yyyy-MM-dd")),
                 d.staff.first()});
        ExecSql(QStringLiteral("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) values (?, ?, 2, 5, 10, 'admin')"),
                {no, goods});
    }
    const QString to = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    int rows = 0;
    f.historyMs = TimedMs([&] { rows = OpenAll(MovementHistorySql(goods, QStringLiteral("2010-01-01"), to, QString())); },
                          runs);
    if (rows != 10) std::fprintf(stderr, "history lists %d rows, not 10\n", rows);
    const QString monthStart = QDate(d.lastDay.year(), d.lastDay.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
    f.monthMs = TimedMs([&] { OpenAll(PeriodSummarySql(monthStart, to, QString())); }, runs);

    // 20-line transfers out of the first warehouse, of goods it holds.
    Query held(QStringLiteral("Held"));
    held.setSql(QStringLiteral("select g_sn from kzm_kcsp where ck_sn=? order by id limit 20"), {d.warehouses.first()});
    held.open();
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        const QString no = ReserveTransferNo(to);
        for (int l = 0; l < held.recordCount(); ++l)
            ExecSql(QStringLiteral("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name) values (?, ?, 1, 'admin')"),
                    {no, held.text(l, 0)});
        QElapsedTimer c;
        c.start();
        const Outcome<int> posted = PostStockTransfer(PostingContext::Current(), {no, d.warehouses.at(0), d.warehouses.at(1), to, d.staff.first(), {}});
        t << c.nsecsElapsed() / 1e6;
        if (!posted) std::fprintf(stderr, "transfer refused: %s\n", qPrintable(posted.refusal()));
    }
    f.transferMs = Median(t);
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 50000;
    const qint64 small = argc > 2 ? std::atoll(argv[2]) : 10000;
    const qint64 middle = argc > 3 ? std::atoll(argv[3]) : 100000;
    const qint64 large = argc > 4 ? std::atoll(argv[4]) : 1000000;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 11;
    if (engine::IsServer()) {
        std::printf("bench_inventory measures the embedded engine\n");
        return 1;
    }
    StockList(goods, runs);
    QList<HistoryFigures> f;
    for (qint64 lines : {small, middle, large}) f << Measure(lines, runs);
    std::printf("%-30s %12s %12s %12s\n", "", "small", "middle", "large");
    std::printf("%-30s %12lld %12lld %12lld\n", "purchase lines", (long long)f[0].lines, (long long)f[1].lines,
                (long long)f[2].lines);
    std::printf("%-30s %12.2f %12.2f %12.2f\n", "history of one goods, ms", f[0].historyMs, f[1].historyMs,
                f[2].historyMs);
    std::printf("%-30s %12.2f %12.2f %12.2f\n", "period figures of a month, ms", f[0].monthMs, f[1].monthMs,
                f[2].monthMs);
    std::printf("%-30s %12.2f %12.2f %12.2f\n", "20-line transfer posting, ms", f[0].transferMs, f[1].transferMs,
                f[2].transferMs);
    std::printf("history large / small: %.2f (target at most 1.5)\n", f[2].historyMs / f[0].historyMs);
    std::printf("month figures large / middle: %.2f (target at most 2)\n", f[2].monthMs / f[1].monthMs);
    std::printf("transfer posting large / small: %.2f (target at most 1.5)\n", f[2].transferMs / f[0].transferMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_inventory
