// Opening the document query on a long history, beside its raw baseline: the
// same selects of its kinds run one after the other through the bare
// connection.
//
//   benchmarks bench_docquery [journal-rows [runs]]
//
// The history (default 1,000,000 journal rows, receipts and sales in equal
// parts, twenty lines each) gets besides, for every other kind of the list,
// one document to every twenty receipts and sales (headers only: the list
// reads no lines). Measured: the kinds' selects opened in turn into the
// window's query, every row loaded. Target: at most 1.5× the bare selects.
// Every figure is the median of `runs` alternated rounds (default 5) with
// its quartiles.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "statistics/engine/djcx_query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>

#include "statistics/engine/namespace.h"

namespace bench_docquery {

using namespace statistics;

namespace {

// Header rows of the other kinds: `each` of every kind, the codes drawn from
// the generated master data.
void AddOtherKinds(const BenchData& d, int each)
{
    QRandomGenerator rng(7);
    const auto pick = [&rng](const QStringList& l) { return l.at(int(rng.bounded(quint32(l.size())))); };
    const QString day = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    Transaction t;
    for (int i = 0; i < each; ++i) {
        const QString n = QStringLiteral("%1%2").arg(d.lastDay.toString(QStringLiteral("yyMMdd"))).arg(i + 1, 8, 10, QLatin1Char('0'));
        const QString store = pick(d.warehouses), staff = pick(d.staff), supplier = pick(d.suppliers),
                      customer = pick(d.customers);
        ExecSql(QStringLiteral("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name) "
                               "values (?, ?, ?, ?, -10, -10, ?, '', 'admin')"),
                {QStringLiteral("CT") + n, supplier, store, day, staff});
        ExecSql(QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, a_name) "
                               "values (?, ?, ?, ?, -10, -10, ?, '', 'admin')"),
                {QStringLiteral("XT") + n, customer, store, day, staff});
        ExecSql(QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, "
                               "a_name, ghs_sn) values (?, ?, '现金', 10, '', '', 10, ?, 'admin', ?)"),
                {QStringLiteral("GF") + n, day, staff, supplier});
        ExecSql(QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, "
                               "a_name, kh_sn) values (?, ?, '现金', 10, '', '', 10, ?, 'admin', ?)"),
                {QStringLiteral("KF") + n, day, staff, customer});
        ExecSql(QStringLiteral("insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) "
                               "values (?, ?, ?, ?, ?, '', 'admin')"),
                {QStringLiteral("DB") + n, store, pick(d.warehouses), day, staff});
        for (const char* k : {"bs", "by"})
            ExecSql(QStringLiteral("insert into kzm_%1d (gl_djh, ck_sn, %1_%1rq, u_sn, %1_note, a_name) "
                                   "values (?, ?, ?, ?, '', 'admin')")
                        .arg(QLatin1String(k)),
                    {QString::fromLatin1(k).toUpper() + n, store, day, staff});
        for (const char* k : {"cf", "kb"})
            ExecSql(QStringLiteral("insert into kzm_%1d (gl_djh, ck_sn, %1_%1rq, g_sn, %1_cbj, %1_sl, u_sn, a_name, %1_note) "
                                   "values (?, ?, ?, ?, 1, 1, ?, 'admin', '')")
                        .arg(QLatin1String(k)),
                    {QString::fromLatin1(k).toUpper() + n, store, day, pick(d.goods), staff});
        ExecSql(QStringLiteral("insert into kzm_scjgd (gl_djh, ck_sn, de_sn, jg_scrq, jg_note, u_sn, a_name) "
                               "values (?, ?, '100001', ?, '', ?, 'admin')"),
                {QStringLiteral("JG") + n, store, day, staff});
        ExecSql(QStringLiteral("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, de_sn, wf_fdrq, wf_wcrq, wf_sl, wf_dj, wf_yfje, "
                               "wf_sfje, wf_shsl, wf_flag, wf_note, u_sn, a_name) "
                               "values (?, ?, ?, '100001', ?, ?, 1, 1, 1, 0, 0, '0', '', ?, 'admin')"),
                {QStringLiteral("WF") + n, pick(d.goods), supplier, day, day, staff});
        for (const auto& [prefix, flag] : {std::pair{"SC", 1}, std::pair{"ST", -1}})
            ExecSql(QStringLiteral("insert into kzm_scrkd (gl_djh, de_sn, ck_sn, sc_rq, sc_flag, u_sn, sc_note, a_name) "
                                   "values (?, '100001', ?, ?, ?, ?, '', 'admin')"),
                    {QString::fromLatin1(prefix) + n, store, day, SqlValue(flag), staff});
        for (const char* prefix : {"LY", "LT"})
            ExecSql(QStringLiteral("insert into kzm_bmlyd (gl_djh, ck_sn, de_sn, ly_rq, u_sn, ly_note, a_name) "
                                   "values (?, ?, '100001', ?, ?, '', 'admin')"),
                    {QString::fromLatin1(prefix) + n, store, day, staff});
    }
    t.commit();
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 journal = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    if (engine::IsServer()) {
        std::printf("bench_docquery measures the embedded engine\n");
        return 1;
    }
    BenchDatabase db;
    const BenchDataOptions o = ReceiptsAndSalesOf(journal);
    std::fprintf(stderr, "history of %lld journal rows:\n", (long long)journal);
    const BenchData d = GenerateBenchData(o, true);
    const int documents = o.bulkReceipts + o.postedReceipts + o.bulkSales + o.postedSales;
    AddOtherKinds(d, std::max(1, documents / 20));
    CurrentOperatorName = QStringLiteral("admin");

    // The kinds' selects as the window reads them, in turn into one query,
    // beside the same selects run one after the other over the raw
    // connection, the rounds alternated.
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    const StatementFigure f = MeasureStatements(raw, DocumentListSql(), runs);
    std::printf("journal rows: %lld\n", (long long)JournalRows());
    std::printf("opening the document query: %s (target at most 1.5)\n", ShownFigure(f).constData());
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_docquery
