// Goods lent to customers: the conversion of a lent line into a sale on
// histories of different sizes, beside a raw program writing the rows of a
// one-line sale in the same run; and the lending register's outstanding list
// over many lent lines, beside the bare select of the same statement.
//
//   benchmarks bench_lending [small-journal-rows [large-journal-rows [lent-rows [runs]]]]
//
// For each history (as bench_sales makes it): `runs` lendings of one goods
// saved (not timed), then each converted into a sale and timed alone, and as
// many one-line sales written by the raw baseline. On the large history:
// `lent-rows` lent lines written in one transaction, then `runs` times the
// register's list of outstanding lines of their whole period read into a
// query as the window reads it, and the same statement through the raw
// program. Prints medians and ratios.
#include "benchdata.h"
#include "benchmain.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "daily/engine/khjhgl_query.h"
#include "daily/engine/khjhgl_xs_posting.h"
#include "sales/engine/spxs_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <cstdio>

#include "daily/engine/namespace.h"

namespace bench_lending {

using namespace daily;

namespace {

struct Figures {
    qint64 journalRows = 0;
    double conversionMs = 0;
    double rawSaleMs = 0;
    double listMs = 0;
    double bareMs = 0;
    Spread listRatio; // of the alternated rounds
    qint64 listed = 0;
};

// A saved lending of one goods of a random stock row; its lent line's id.
qint64 LendOne(const BenchData& d, QRandomGenerator& rng, const QDate& day)
{
    Query s(QStringLiteral("BenchStockRow"));
    s.setSql(QStringLiteral("select g_sn, ck_sn from kzm_kcsp where g_sn<>'00000000' order by id limit 1 offset ?"),
             {int(rng.bounded(Sized(500, 20)))});
    s.open();
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString no = ReserveLendingNo(date);
    AddDocumentLine(PostingContext::Current(), no, {.goods = s.text(0, 0), .qty = Money(int(rng.bounded(1, 20))), .price = {}});
    const QString customer = d.customers.at(int(rng.bounded(d.customers.size())));
    const auto saved = SaveLending(PostingContext::Current(), {no, customer, s.text(0, 1), d.staff.first(), date, QString()});
    if (!saved) throw DbError(saved.refusal(), {});
    return QueryInt(QStringLiteral("select max(id) from kzm_jhgl where gl_djh=?"), {no});
}

// Lent lines of the stock rows, `rows` of them over a year, in one transaction.
void WriteLentRows(const BenchData& d, qint64 rows, const QDate& first)
{
    Query s(QStringLiteral("BenchStockRows"));
    s.setSql(QStringLiteral("select g_sn, ck_sn from kzm_kcsp where g_sn<>'00000000' order by id limit 2000"));
    s.open();
    Transaction t;
    for (qint64 i = 0; i < rows; ++i) {
        const int r = int(i % s.recordCount());
        ExecSql(QStringLiteral("insert into kzm_jhgl (kh_sn, jh_rq, gl_djh, g_sn, jh_sl, ck_sn, u_sn, a_name, jh_note, "
                               "jh_flag) values (?, ?, ?, ?, ?, ?, ?, 'admin', '', 'j')"),
                {d.customers.at(int(i % d.customers.size())), first.addDays(int(i % 365)).toString(QStringLiteral("yyyy-MM-dd")),
                 QStringLiteral("JH%1").arg(i, 12, 10, QLatin1Char('0')), s.text(r, 0), Money(int(i % 4)), s.text(r, 1),
                 d.staff.at(int(i % d.staff.size()))});
    }
    t.commit();
}

Figures Measure(qint64 journalRows, int runs, qint64 lentRows)
{
    BenchDatabase db;
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(ReceiptsAndSalesOf(journalRows), true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);

    QRandomGenerator rng(21);
    const QDate day = d.lastDay.addDays(1);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> conversion, baseline;
    for (int i = 0; i < runs; ++i) {
        LentConversion c;
        c.lentId = LendOne(d, rng, day);
        c.docNo = ReserveSaleNo(day.toString(QStringLiteral("yyyy-MM-dd")));
        c.handlerCode = d.staff.first();
        c.date = day.toString(QStringLiteral("yyyy-MM-dd"));
        c.price = Money(12);
        c.paid = Money(5);
        c.settleMode = SaleRestReceivable;
        c.accountCode = QStringLiteral("100001");
        CheckpointWhenIdle(0);
        QElapsedTimer c1;
        c1.start();
        if (const auto posted = PostLentConversion(PostingContext::Current(), c); !posted)
            throw DbError(posted.refusal(), {});
        conversion << c1.nsecsElapsed() / 1e6;
        baseline << raw.postSale(RawSaleOf(MakeBenchSale(d, rng, day, 1)));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.conversionMs = Median(conversion);
    f.rawSaleMs = Median(baseline);
    std::printf("median conversion %.3f ms, raw one-line sale %.3f ms (%d runs)\n", f.conversionMs, f.rawSaleMs, runs);

    if (lentRows > 0) {
        const QDate first(2020, 1, 1);
        WriteLentRows(d, lentRows, first);
        LentLineFilter filter;
        filter.from = first.toString(QStringLiteral("yyyy-MM-dd"));
        filter.to = first.addDays(365).toString(QStringLiteral("yyyy-MM-dd"));
        const SqlText s = LentLinesSql(filter);
        UseBenchCache(raw);
        const StatementFigure l = MeasureStatement(raw, s, runs);
        f.listed = l.rows;
        f.listMs = l.ms;
        f.bareMs = l.rawMs;
        f.listRatio = l.rounds.ratio;
        std::printf("outstanding list over %lld lent rows: %s\n", (long long)lentRows, ShownFigure(l).constData());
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
    const qint64 lent = argc > 3 ? std::atoll(argv[3]) : 100000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_lending measures the embedded engine\n");
        return 1;
    }
    const Figures a = Measure(small, runs, 0);
    const Figures b = Measure(large, runs, lent);
    std::printf("%-36s %12s %12s\n", "", "small", "large");
    std::printf("%-36s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-36s %12.3f %12.3f\n", "conversion, median ms", a.conversionMs, b.conversionMs);
    std::printf("%-36s %12.3f %12.3f\n", "raw one-line sale, median ms", a.rawSaleMs, b.rawSaleMs);
    std::printf("large / small conversion: %.2f (target at most 1.5)\n", b.conversionMs / a.conversionMs);
    std::printf("conversion / raw sale: small %.2f, large %.2f (target at most 3)\n", a.conversionMs / a.rawSaleMs,
                b.conversionMs / b.rawSaleMs);
    std::printf("outstanding list / bare select, alternated rounds: %s (target at most 2)\n",
                Shown(b.listRatio, 2).constData());
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_lending
