// The salesperson statistics on a growing history, each beside its raw
// baseline: the same statement with its values through the bare connection.
//
//   benchmarks bench_salesperson [middle-lines [large-lines [runs]]]
//
// For each history (default 100,000 and 1,000,000 sale lines, the same number
// of documents a day, so a longer history is a longer span of time, with a
// customer return every fiftieth sale and a customer receipt every tenth):
// the commission table of the last whole month, one member's customer
// breakdown of that month and the documents each member handled that month.
// The data generation reports its progress on stderr. Target: one month at
// the large history at most 1.5× the middle one (the period reads the
// headers' date indexes, not the history). Every figure is the median of
// `runs` runs (default 7).
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "statistics/engine/ywyxstj_query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <cstdio>

#include "statistics/engine/namespace.h"

namespace bench_salesperson {

using namespace statistics;

namespace {

enum { Commission, Breakdown, Documents, Kinds };
const char* const kNames[Kinds] = {"commission table", "customer breakdown", "documents of the staff"};

using Figure = StatementFigure;

struct Figures {
    qint64 journal = 0, returns = 0, receipts = 0;
    Figure month[Kinds];
};

Figures MeasureHistory(qint64 lines, int runs)
{
    Figures out;
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkSales = int(lines / o.linesPerReceipt);
    std::fprintf(stderr, "history of %lld sale lines:\n", (long long)lines);
    const BenchData d = GenerateBenchData(o, true);
    CurrentOperatorName = QStringLiteral("admin");
    // Rates for the commission; returns and receipts in proportion to the
    // sales, dated with them, as their postings write the headers.
    ExecSql(QStringLiteral("update kzm_user set u_tc=3"));
    ExecSql(QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, a_name, th_qk) "
                           "select 'XT' || substr(gl_djh, 3), kh_sn, ck_sn, ls_xsrq, -10, -5, u_sn, '', 'admin', 0 "
                           "from kzm_lsxsd where id % 50 = 0"));
    ExecSql(QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) "
                           "select 'KF' || substr(gl_djh, 3), ls_xsrq, '现金', 20, '', '', 20, u_sn, 'admin', kh_sn "
                           "from kzm_lsxsd where id % 10 = 0"));
    out.journal = JournalRows();
    out.returns = QueryScalar(QStringLiteral("select count(*) from kzm_xsthd")).toLongLong();
    out.receipts = QueryScalar(QStringLiteral("select count(*) from kzm_khfk")).toLongLong();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    const QDate month = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    const Period p = Period::of(month, month.addMonths(1).addDays(-1), PeriodEndRule::WholeDay);
    const SqlText statements[Kinds] = {StaffPerformanceSql(p), StaffCustomerBreakdownSql(p, d.staff.value(1)),
                                       StaffSalesDocumentsSql({.period = p})};
    for (int k = 0; k < Kinds; ++k) {
        out.month[k] = MeasureStatement(raw, statements[k], runs);
        std::fprintf(stderr, "  measured %s: %.1f ms a month\n", kNames[k], out.month[k].ms);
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
    if (engine::IsServer()) {
        std::printf("bench_salesperson measures the embedded engine\n");
        return 1;
    }
    const Figures m = MeasureHistory(middle, runs);
    const Figures l = MeasureHistory(large, runs);
    std::printf("journal rows: %lld and %lld; returns %lld and %lld; receipts %lld and %lld\n\n", (long long)m.journal,
                (long long)l.journal, (long long)m.returns, (long long)l.returns, (long long)m.receipts,
                (long long)l.receipts);
    std::printf("%-30s %11s %11s %7s %11s %7s\n", "one month", "middle", "large", "ratio", "raw large", "×raw");
    for (int k = 0; k < Kinds; ++k)
        std::printf("%-30s %8.1f ms %8.1f ms %7.2f %8.1f ms %7.2f   (%d / %d rows)\n", kNames[k], m.month[k].ms,
                    l.month[k].ms, l.month[k].ms / m.month[k].ms, l.month[k].rawMs, l.month[k].ms / l.month[k].rawMs,
                    m.month[k].rows, l.month[k].rows);
    std::printf("target: one month large/middle at most 1.5\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_salesperson
