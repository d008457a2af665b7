// The salesperson view: one staff member's documents of the six kinds, read
// as the view reads them (each kind with its left joins in turn into a query,
// then the four totals), beside the raw program running the same statements
// (prepared once, every row stepped and every column read), the rounds
// alternated; on 20,000 and on 200,000 documents, each staff member handling
// 1,000 of them.
//
//   benchmarks bench_salespersonview [small-documents [large-documents [runs]]]
//
// Prints medians, the rounds' ratio to the bare statements (target at most 2) and the
// ratio of the large to the small books (how the view grows with the books).
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "daily/engine/ywygl_query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <cstdio>

#include "daily/engine/namespace.h"

namespace bench_salespersonview {

using namespace daily;

namespace {

constexpr int kDocumentsPerStaff = 1000;

QString StaffCode(qint64 i)
{
    return QStringLiteral("%1").arg(200000 + i, 6, 10, QLatin1Char('0'));
}

// `documents` headers, the six kinds in turn, staff members in turn; each
// staff member has kDocumentsPerStaff of them.
void WriteDocuments(qint64 documents)
{
    const qint64 staff = qMax<qint64>(1, documents / kDocumentsPerStaff);
    Transaction t;
    for (qint64 s = 0; s < staff; ++s)
        ExecSql(QStringLiteral("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                               "values (?, ?, 0, 0, 1, 1, 1)"),
                {StaffCode(s), QStringLiteral("员工%1").arg(s)});
    for (qint64 i = 0; i < documents; ++i) {
        const QString who = StaffCode(i % staff);
        const QString no = QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'));
        const QString day = QDate(2020, 1, 1).addDays(int(i % 1500)).toString(QStringLiteral("yyyy-MM-dd"));
        const Money due = Money(int(i % 900) + 1);
        switch (i % 6) {
        case 0:
            ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name) "
                                   "values (?, '100001', '100001', ?, ?, 0, ?, 'admin')"),
                    {QStringLiteral("CJ") + no, day, due, who});
            break;
        case 1:
            ExecSql(QStringLiteral("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name) "
                                   "values (?, '100001', '100001', ?, ?, ?, ?, 'admin')"),
                    {QStringLiteral("CT") + no, day, -due, -due, who});
            break;
        case 2:
            ExecSql(QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gl_djh, gf_je, u_sn, a_name, "
                                   "ghs_sn) values (?, ?, '现金', ?, '', ?, ?, 'admin', '100001')"),
                    {QStringLiteral("GF") + no, day, due, due, who});
            break;
        case 3:
            ExecSql(QStringLiteral("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, "
                                   "ls_qk) values (?, '100001', '100001', ?, ?, ?, ?, 'admin', 0)"),
                    {QStringLiteral("XS") + no, day, due, due, who});
            break;
        case 4:
            ExecSql(QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, "
                                   "th_qk) values (?, '100001', '100001', ?, ?, ?, ?, 'admin', 0)"),
                    {QStringLiteral("XT") + no, day, -due, -due, who});
            break;
        default:
            ExecSql(QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, gl_djh, kf_je, u_sn, a_name, "
                                   "kh_sn) values (?, ?, '现金', ?, '', ?, ?, 'admin', '100001')"),
                    {QStringLiteral("KF") + no, day, -due, due, who});
            break;
        }
    }
    t.commit();
}

// The header rows of the staff member's documents, as the raw program reads them.
struct Figures {
    qint64 documents = 0;
    qint64 listed = 0;
    double viewMs = 0;
    double listMs = 0;
    double bareMs = 0;
    Spread ratio; // of the alternated rounds
};

Figures Measure(qint64 documents, int runs)
{
    BenchDatabase db;
    QElapsedTimer t;
    t.start();
    WriteDocuments(documents);
    std::printf("%lld documents written in %.1f s\n", (long long)documents, t.elapsed() / 1000.0);
    CheckpointWhenIdle(0);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    const qint64 staff = qMax<qint64>(1, documents / kDocumentsPerStaff);
    Figures f;
    f.documents = documents;
    // The view's statements of a staff member read into its query and
    // totalled, and the same statements over the raw connection, alternated:
    // each round another staff member.
    QList<double> list;
    QList<SqlText> statements;
    const auto ours = [&] {
        QElapsedTimer c;
        c.start();
        Query q(QStringLiteral("BenchSalesperson"));
        q.setSqlInTurn(statements);
        q.open();
        list << c.nsecsElapsed() / 1e6;
        const SalespersonTotals totals = SalespersonTotalsOf(q);
        f.listed = q.recordCount();
        if (totals.purchases.isZero()) std::printf("no purchases?\n");
    };
    const auto raws = [&] {
        for (const SqlText& st : statements) raw.select(st.sql, RawValues(st));
    };
    const Alternated rounds = Alternate(ours, raws, runs, [&](int i) {
        statements = SalespersonDocumentsSql(StaffCode((i * 7) % staff));
    });
    f.viewMs = rounds.ours.median;
    f.listMs = Median(list);
    f.bareMs = rounds.raw.median;
    f.ratio = rounds.ratio;
    std::printf("one staff member: %lld documents listed, view median %.3f ms (the list alone %.3f ms), "
                "bare statements %.3f ms, ×bare %s\n\n",
                (long long)f.listed, f.viewMs, f.listMs, f.bareMs, Shown(f.ratio, 2).constData());
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 20000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 200000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    if (engine::IsServer()) {
        std::printf("bench_salespersonview measures the embedded engine\n");
        return 1;
    }
    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-36s %12lld %12lld\n", "documents", (long long)a.documents, (long long)b.documents);
    std::printf("%-36s %12.3f %12.3f\n", "view (list and totals), median ms", a.viewMs, b.viewMs);
    std::printf("%-36s %12.3f %12.3f\n", "bare statements, median ms", a.bareMs, b.bareMs);
    std::printf("view / bare statements, alternated rounds: small %s, large %s (target at most 2)\n",
                Shown(a.ratio, 2).constData(), Shown(b.ratio, 2).constData());
    std::printf("large / small view: %.2f\n", b.viewMs / a.viewMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_salespersonview
