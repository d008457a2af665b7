// The stock alarm, the reference lists' condition search and the document
// views of transfers and losses on growing data.
//
//   benchmarks bench_inventory_queries [goods [middle-lines [large-lines [runs]]]]
//
// 1. The stock alarm list over `goods` goods (default 50,000) held in 5
//    warehouses: one warehouse and all warehouses.
// 2. For each history (default 100,000 and 1,000,000 lines of each kind, the
//    same number of documents a day, so a longer history is a longer span of
//    time): the reference lists' search by net sales of one month over the
//    sales lines (target: large at most 2× middle), and the three views of
//    transfers and of losses of one month over the transfer and loss lines
//    (target: large at most 1.5× middle).
// Every figure is the median of `runs` runs (default 11).
#include "benchdata.h"
#include "benchmain.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "inventory/engine/docquery.h"
#include "inventory/engine/kcbj_rules.h"
#include "inventory/engine/kccx_jth_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "sales/engine/namespace.h"

namespace bench_inventory_queries {

using namespace sales;

namespace {

// Times statements the way the program runs them, against databases built afresh for the purpose.
// Main turns away server mode, lets AlarmList use one database, then has Measure build one for
// each history size and prints the two results side by side. OpenAll is the shared step: it opens
// a statement through a Query and gives the row count, which is printed beside the time. Measure
// times the sales search first, and only then adds transfers and losses and times their views.
int OpenAll(const SqlText& s)
{
    Query q(QStringLiteral("Bench"));
    q.setSql(s.sql, s.params);
    q.open();
    return q.recordCount();
}

void AlarmList(int goods, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.goods = goods;
    o.warehouses = 5;
    const BenchData d = GenerateBenchData(o);
    RunInTransaction([] {
        // Gives each goods one stock row per warehouse, with quantities from -5 to 44, so some are
        // negative. Goods id 10 in warehouse id 2 gets (70+6) % 50 - 5 = 21 at cost 10 % 13 + 1 =
        // 11.
        ExecSql(QStringLiteral("insert into kzm_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn) "
                               "select (g.id*7+c.id*3) % 50 - 5, g.id % 13 + 1, 0, g.g_sn, c.ck_sn "
                               "from kzm_goods g cross join kzm_ckxx c where g.g_sn<>'00000000'"));
        // Must follow the insert, since g_kc is summed from the stock rows just written. g_zdkc
        // runs from 0 to 39 by goods id.
        ExecSql(QStringLiteral("update kzm_goods set g_kc=(select sum(k.kc_sl) from kzm_kcsp k where k.g_sn=kzm_goods.g_sn), "
                               "g_zdkc=id % 40 where g_sn<>'00000000'"));
    });
    int rowsOne = 0, rowsAll = 0;
    const double msOne = TimedMs([&] { rowsOne = OpenAll(StockAlarmSql(d.warehouses.first(), QString())); }, runs);
    const double msAll = TimedMs([&] { rowsAll = OpenAll(StockAlarmSql(QString(), QString())); }, runs);
    std::printf("stock alarm list, %d goods in 5 warehouses\n", goods);
    std::printf("  one warehouse  %10.1f ms (%d rows)\n", msOne, rowsOne);
    std::printf("  all warehouses %10.1f ms (%d rows)\n\n", msAll, rowsAll);
}

// Results of one history size. In the arrays, index 0 is the documents view, 1 the goods summary
// and 2 every line; Measure fills them and Main labels them in that order.
struct Figures {
    qint64 sales = 0, transfers = 0, losses = 0;
    double referenceMs = 0;
    double transferMs[3] = {};
    double lossMs[3] = {};
    int referenceRows = 0, transferRows[3] = {}, lossRows[3] = {};
};

// Transfers and losses of `lines` lines, 20 to a document and 10 documents a
// day from the first day, written straight into their tables.
QDate AddTransfersAndLosses(const BenchData& d, int goods, qint64 lines)
{
    // Integer division keeps whole documents only: 110 lines give 5 documents and 100 lines. At
    // least 20 lines are needed, because the recursive counters below yield row 0 whatever their
    // limit.
    const qint64 docs = lines / 20;
    const qint64 last = docs - 1;
    RunInTransaction([&] {
        // The counter adds i+1 while i is below the limit, so the limit is the last number itself,
        // not the count. Document 25 falls on day 25/10 = 2, which is 2016-01-03.
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                               "insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) "
                               "select printf('DB%08d', i), ?, ?, date('2016-01-01', '+' || (i/10) || ' days'), ?, '', 'admin' "
                               "from n"),
                {last, d.warehouses.at(0), d.warehouses.at(1), d.staff.first()});
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                               "insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name) "
                               "select printf('DB%08d', i/20), printf('2%07d', 1 + (i*7919) % ?), 1 + i % 5, 'admin' from n"),
                {docs * 20 - 1, goods});
        // Every seventh document, from number 0, carries the note; the others have an empty one.
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                               "insert into kzm_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name) "
                               "select printf('BS%08d', i), ?, date('2016-01-01', '+' || (i/10) || ' days'), ?, "
                               "case when i % 7=0 then '盘点库存报损' else '' end, 'admin' from n"),
                {last, d.warehouses.at(0), d.staff.first()});
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                               "insert into kzm_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, a_name) "
                               "select printf('BS%08d', i/20), printf('2%07d', 1 + (i*7919) % ?), 1 + i % 5, 2, "
                               "2 * (1 + i % 5), 'admin' from n"),
                {docs * 20 - 1, goods});
    });
    // Refreshes the planner's statistics after the bulk inserts; without it, plans would rest on
    // figures from before these rows existed.
    ExecSql(QStringLiteral("analyze"));
    // The day of the last document: 100,000 lines make 5,000 documents, so 4999/10 = 499 days
    // after the first, 2017-05-14.
    return QDate(2016, 1, 1).addDays(int(last / 10));
}

Figures Measure(qint64 lines, int runs)
{
    Figures f;
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkSales = int(lines / o.linesPerReceipt);
    const BenchData d = GenerateBenchData(o);
    CurrentOperatorName = QStringLiteral("admin");
    // Counted from the table, as the division above may drop a remainder.
    f.sales = QueryInt(QStringLiteral("select count(*) from kzm_lsxssp"));

    // The net sales of the last whole month of sales, over every class.
    const QDate salesMonth = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    const QString from = salesMonth.toString(QStringLiteral("yyyy-MM-dd"));
    // Stepping a month ahead and one day back finds the month's end whatever its length.
    const QString to = salesMonth.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    f.referenceMs = TimedMs([&] { f.referenceRows = OpenAll(ReferenceConditionSql(from, to, QString(), Money(20), Money())); },
                            runs);

    // Runs after the reference search is timed, so that neither the new rows nor the fresh
    // statistics affect that figure.
    const QDate lastDoc = AddTransfersAndLosses(d, o.goods, lines);
    f.transfers = QueryInt(QStringLiteral("select count(*) from kzm_dbsp"));
    f.losses = QueryInt(QStringLiteral("select count(*) from kzm_bssp"));
    // The last document's month may be cut short, so the month before is taken. At 200 lines a day
    // it holds about 6,000 lines in a short or a long history, so a rising time comes from the
    // history's length, not the result's size.
    const QDate month = QDate(lastDoc.year(), lastDoc.month(), 1).addMonths(-1);
    const TransferQuery tq{month.toString(QStringLiteral("yyyy-MM-dd")),
                           month.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), {}, {}, {}};
    LossQuery lq;
    lq.kind = LossKind::Loss;
    lq.from = tq.from;
    lq.to = tq.to;
    // The lambdas hold tq and lq by reference and build the statement anew in each run, so
    // building it is part of the time.
    const std::function<SqlText()> transferViews[3] = {[&] { return TransferDocumentsSql(tq); },
                                                       [&] { return TransferSummarySql(tq); },
                                                       [&] { return TransferDetailSql(tq); }};
    const std::function<SqlText()> lossViews[3] = {[&] { return LossDocumentsSql(lq); }, [&] { return LossSummarySql(lq); },
                                                   [&] { return LossDetailSql(lq); }};
    for (int v = 0; v < 3; ++v) {
        f.transferMs[v] = TimedMs([&] { f.transferRows[v] = OpenAll(transferViews[v]()); }, runs);
        f.lossMs[v] = TimedMs([&] { f.lossRows[v] = OpenAll(lossViews[v]()); }, runs);
    }
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int goods = argc > 1 ? std::atoi(argv[1]) : 50000;
    const qint64 middle = argc > 2 ? std::atoll(argv[2]) : 100000;
    const qint64 large = argc > 3 ? std::atoll(argv[3]) : 1000000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 11;
    // Checked before any database is made; the generated rows rely on SQLite's printf and date
    // modifiers.
    if (engine::IsServer()) {
        std::printf("bench_inventory_queries measures the embedded engine\n");
        return 1;
    }
    AlarmList(goods, runs);
    const Figures m = Measure(middle, runs);
    const Figures l = Measure(large, runs);
    std::printf("%-34s %12s %12s %8s\n", "", "middle", "large", "ratio");
    // The ratio is large over middle, so 1.00 means that the longer history costs nothing extra.
    auto row = [](const char* what, double a, double b, int ra, int rb) {
        std::printf("%-34s %9.2f ms %9.2f ms %8.2f   (%d / %d rows)\n", what, a, b, b / a, ra, rb);
    };
    std::printf("%-34s %12lld %12lld\n", "sales lines", (long long)m.sales, (long long)l.sales);
    std::printf("%-34s %12lld %12lld\n", "transfer lines", (long long)m.transfers, (long long)l.transfers);
    std::printf("%-34s %12lld %12lld\n", "loss lines", (long long)m.losses, (long long)l.losses);
    row("reference search, a month", m.referenceMs, l.referenceMs, m.referenceRows, l.referenceRows);
    // Must keep the order of the view arrays in Measure, or times would appear under the wrong
    // label.
    const char* views[3] = {"documents", "goods summary", "every line"};
    for (int v = 0; v < 3; ++v) {
        // The temporary string behind qPrintable lives until the full call ends, so row may use
        // the pointer but not keep it.
        row(qPrintable(QStringLiteral("transfers, a month: %1").arg(QString::fromLatin1(views[v]))), m.transferMs[v],
            l.transferMs[v], m.transferRows[v], l.transferRows[v]);
        row(qPrintable(QStringLiteral("losses, a month: %1").arg(QString::fromLatin1(views[v]))), m.lossMs[v], l.lossMs[v],
            m.lossRows[v], l.lossRows[v]);
    }
    // The targets are only printed; the exit code is 0 whether or not they are met.
    std::printf("targets: reference search ratio at most 2, document views at most 1.5\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_inventory_queries
