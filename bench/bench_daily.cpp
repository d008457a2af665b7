// Daily management: the reminders window shown after every login, on
// histories of two sizes, beside the bare statements of the same rows.
//
//   benchmarks bench_daily [small-sales [large-sales [goods [runs]]]]
//
// For each history (`small-sales` and `large-sales` sales of one line in
// bulk, `goods` goods): the unpaid sales get a collection date a month after
// the sale, the stock a level of 100 and one goods in a hundred a minimum
// stock above it, and a
// thousand goods reminders of the four kinds are stored. Then `runs` times
// the window's first showing is read as the window reads it (collection
// list, goods reminders and stock alarm of the day after the history, each
// into a query) and the same three statements through the raw program.
// The program's and the raw rounds alternate (see Alternate). Prints medians
// and ratios: first showing / bare statements (target at most 2) and large / small first showing (target at most 1.5: the collection list
// reads the sales due that day by their date's index, not the history).
#include "benchdata.h"
#include "benchmain.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "daily/engine/sjtx_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <cstdio>

#include "daily/engine/namespace.h"

namespace bench_daily {

using namespace daily;

namespace {

struct ReminderFigures {
    qint64 sales = 0;
    qint64 listed[3] = {0, 0, 0};
    double firstShowMs = 0;
    double bareMs = 0;
    Alternated rounds;
};

// Collection dates, minimum stocks and goods reminders over the generated books.
void PrepareReminders(const BenchData& d)
{
    Transaction t;
    // The engines add days to a date each their own way: the collection date
    // is written row by row from the sale's date.
    Query q(QStringLiteral("BenchUnpaid"));
    q.setSql(QStringLiteral("select gl_djh, ls_xsrq from kzm_lsxsd where ls_sfje<>ls_yfje"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        ExecSql(QStringLiteral("update kzm_lsxsd set ls_ckrq=? where gl_djh=?"),
                {QDate::fromString(q.str(QStringLiteral("ls_xsrq")).left(10), QStringLiteral("yyyy-MM-dd"))
                     .addDays(30)
                     .toString(QStringLiteral("yyyy-MM-dd")),
                 q.str(QStringLiteral("gl_djh"))});
    // The bulk history sells without buying: the stock is set back to a
    // level a firm keeps, so that the alarm lists the goods marked below.
    ExecSql(QStringLiteral("update kzm_goods set g_kc=100"));
    ExecSql(QStringLiteral("update kzm_kcsp set kc_sl=100"));
    for (int i = 0; i < d.goods.size(); i += 100)
        ExecSql(QStringLiteral("update kzm_goods set g_zdkc=1000000 where g_sn=?"), {d.goods.at(i)});
    for (int i = 0; i < 1000; ++i) {
        const int kind = i % 4 + 1;
        const QString time = kind == 1   ? d.lastDay.addDays(i % 60 - 30).toString(QStringLiteral("yyyy-MM-dd"))
                             : kind == 2 ? QStringLiteral("程序启动时")
                             : kind == 3 ? QStringLiteral("每周%1").arg(i % 7 + 1)
                                         : QStringLiteral("每月%1日").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        ExecSql(QStringLiteral("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                               "values (?, '-1', ?, ?, ?, '2016-01-01', 'admin', 0)"),
                {d.goods.at(i * 7 % d.goods.size()), kind, time, QStringLiteral("提醒%1").arg(i)});
    }
    t.commit();
}

ReminderFigures MeasureReminders(int sales, int goods, int runs)
{
    BenchDatabase db;
    QElapsedTimer t;
    t.start();
    BenchDataOptions o;
    o.goods = goods;
    o.bulkSales = sales;
    o.linesPerReceipt = 1;
    const BenchData d = GenerateBenchData(o, true);
    PrepareReminders(d);
    ReminderFigures f;
    f.sales = QueryInt(QStringLiteral("select count(*) from kzm_lsxsd"));
    std::printf("history: %lld sales, %d goods in %.1f s\n", (long long)f.sales, goods, t.elapsed() / 1000.0);

    // The day after the history: the sales of a month before fall due.
    const QDate today = d.lastDay.addDays(1);
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    const SqlText statements[3] = {CollectionReminderSql(day, day, QString()),
                                   GoodsReminderSql(QString(), today, today, today),
                                   ReminderStockAlarmSql(QStringLiteral("-1"), QString())};
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    QList<QVariant> values[3];
    for (int i = 0; i < 3; ++i) values[i] = RawValues(statements[i]);
    const auto show = [&] {
        for (int i = 0; i < 3; ++i) {
            Query q(QStringLiteral("BenchReminders%1").arg(i));
            q.setSql(statements[i].sql, statements[i].params);
            q.open();
            f.listed[i] = q.recordCount();
        }
    };
    const auto bare = [&] {
        for (int i = 0; i < 3; ++i) raw.select(statements[i].sql, values[i]);
    };
    show();
    bare();
    f.rounds = Alternate(show, bare, runs);
    f.firstShowMs = f.rounds.ours.median;
    f.bareMs = f.rounds.raw.median;
    std::printf("first showing: %lld collections, %lld goods reminders, %lld stock alarms; median %.3f ms, "
                "bare statements %.3f ms (%d alternated runs), ×bare %s\n\n",
                (long long)f.listed[0], (long long)f.listed[1], (long long)f.listed[2], f.firstShowMs, f.bareMs, runs,
                Shown(f.rounds.ratio, 2).constData());
    return f;
}

void ReportReminders(const ReminderFigures& a, const ReminderFigures& b)
{
    std::printf("%-36s %12s %12s\n", "reminders window", "small", "large");
    std::printf("%-36s %12lld %12lld\n", "sales", (long long)a.sales, (long long)b.sales);
    std::printf("%-36s %12.3f %12.3f\n", "first showing, median ms", a.firstShowMs, b.firstShowMs);
    std::printf("%-36s %12.3f %12.3f\n", "bare statements, median ms", a.bareMs, b.bareMs);
    std::printf("first showing / bare statements, alternated rounds: small %s, large %s (target at most 2)\n",
                Shown(a.rounds.ratio, 2).constData(), Shown(b.rounds.ratio, 2).constData());
    std::printf("large / small first showing: %.2f (target at most 1.5)\n", b.firstShowMs / a.firstShowMs);
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 200000;
    const int goods = argc > 3 ? std::atoi(argv[3]) : 50000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_daily measures the embedded engine\n");
        return 1;
    }
    const ReminderFigures a = MeasureReminders(small, goods, runs);
    const ReminderFigures b = MeasureReminders(large, goods, runs);
    ReportReminders(a, b);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_daily
