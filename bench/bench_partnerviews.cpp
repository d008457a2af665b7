// The supplier and customer views' document lists: one partner's ledger
// (documents, returns and money rows) among many others', each beside its
// raw baseline.
//
//   benchmarks bench_partnerviews [documents [runs]]
//
// Books of `documents` headers a side (default 200,000: on the supplier side
// receipts, returns and payments, on the customer side sales, returns and
// receipts, spread over 200 partners), of which one supplier and one customer
// hold 1,000 each; then the view's list of that partner (the program's query,
// every row loaded) beside the view's statements through a bare SQLite
// connection (prepared once, every column read), the program's and the bare
// rounds alternated. The same on books of a tenth the size,
// where the partner's rows lie ten times closer together ("bare l/s": how the
// bare select grows with the books). Targets: each list at most 2× its bare
// select, and the large books' list at most 1.5× the small books'. Beside
// them, for the diagnosis, the view's statements prepared once and stepped
// through every row without reading a value ("steps"): the engine's own
// share of the program's figure, the rest being the reading of the rows.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "daily/engine/partnerview_query.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

#include "daily/engine/namespace.h"

namespace bench_partnerviews {

namespace {

using daily::PartnerSide;

const QString kShown = QStringLiteral("100001"); // the partner whose list is measured

struct SideFigure {
    const char* name;
    double ms = 0, rawMs = 0; // medians of the alternated rounds
    Spread ratio{};           // the rounds' ratios
    double stepsMs = 0;     // the same prepared once and stepped, no value read
    qint64 rows = 0;
};

// The partner code of the i-th header: every `share`-th belongs to the shown
// partner, the rest spread over 199 others.
QString PartnerOf(int i, int share)
{
    if (i % share == 0) return kShown;
    return QString::number(100002 + i % 199);
}

// Headers a side: 8 of 10 documents, 1 return, 1 money row (half of them owed
// amounts). Written in one transaction, many rows to a statement.
void WriteBooks(int documents)
{
    const int share = std::max(1, documents / 1000);
    RunInTransaction([&] {
        ExecSql(QStringLiteral("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                               "values ('100002', '张三', 0, 0, 1, 1, 1)"));
        for (int i = 0; i < documents; ++i) {
            const QString partner = PartnerOf(i, share);
            const QString no = QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'));
            const QString day = QDate(2020, 1, 1).addDays(i % 1500).toString(QStringLiteral("yyyy-MM-dd"));
            const int kind = i % 10;
            const Money amount = Money(10 + i % 90);
            // Each document's row of the partner's ledger, which the views list.
            const auto ledger = [&](const QString& side, const QString& docKind, Money due, Money paid) {
                ExecSql(QStringLiteral("insert into kzm_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, "
                                       "k_ljje, k_flag, k_type, k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) "
                                       "values (?, ?, '现金', ?, ?, 0, 0, 0, 1, ?, ?, '', '', '100002', 'admin', ?)"),
                        {docKind + no, day, due, paid, side, docKind, partner});
            };
            if (kind < 8) {
                ledger(QStringLiteral("ghs"), QStringLiteral("CJ"), amount, amount - Money(5));
                ledger(QStringLiteral("kh"), QStringLiteral("XS"), amount, amount - Money(5));
                ExecSql(QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, a_name, j_qk) "
                                       "values (?, ?, '100001', ?, ?, ?, '100002', 'admin', 0)"),
                        {QStringLiteral("CJ") + no, partner, day, amount, amount - Money(5)});
                ExecSql(QStringLiteral("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, "
                                       "a_name, ls_qk) values (?, ?, '100001', ?, ?, ?, '100002', 'admin', 0)"),
                        {QStringLiteral("XS") + no, partner, day, amount, amount - Money(5)});
            } else if (kind == 8) {
                ledger(QStringLiteral("ghs"), QStringLiteral("CT"), -amount, -amount);
                ledger(QStringLiteral("kh"), QStringLiteral("XT"), -amount, -amount);
                ExecSql(QStringLiteral("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, a_name, "
                                       "th_qk) values (?, ?, '100001', ?, ?, ?, '100002', 'admin', 0)"),
                        {QStringLiteral("CT") + no, partner, day, -amount, -amount});
                ExecSql(QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, "
                                       "a_name, th_qk) values (?, ?, '100001', ?, ?, ?, '100002', 'admin', 0)"),
                        {QStringLiteral("XT") + no, partner, day, -amount, -amount});
            } else {
                const Money money = i % 20 == 9 ? -amount : amount;
                ledger(QStringLiteral("ghs"), QStringLiteral("GF"), Money(), amount);
                ledger(QStringLiteral("kh"), QStringLiteral("KF"), Money(), amount);
                ExecSql(QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, u_sn, a_name, ghs_sn) "
                                       "values (?, ?, '现金', ?, ?, '100002', 'admin', ?)"),
                        {QStringLiteral("GF") + no, day, money, amount, partner});
                ExecSql(QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_je, u_sn, a_name, kh_sn) "
                                       "values (?, ?, '现金', ?, ?, '100002', 'admin', ?)"),
                        {QStringLiteral("KF") + no, day, money, amount, partner});
            }
        }
    });
    ExecSql(QStringLiteral("analyze"));
    CheckpointWhenIdle(0);
}

// The statements prepared once on a connection of their own, each run binding
// the values and stepping through every row.
double StepsMs(const QString& file, const QList<SqlText>& list, int runs)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the books");
    std::vector<sqlite3_stmt*> statements;
    std::vector<QList<QByteArray>> values;
    for (const SqlText& s : list) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = s.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        statements.push_back(st);
        values.emplace_back();
        for (const SqlValue& v : s.params) values.back() << v.variant().toString().toUtf8();
    }
    const double ms = TimedMs([&] {
        for (size_t i = 0; i < statements.size(); ++i) {
            sqlite3_stmt* st = statements[i];
            for (int k = 0; k < values[i].size(); ++k)
                sqlite3_bind_text(st, k + 1, values[i][k].constData(), int(values[i][k].size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            sqlite3_reset(st);
        }
    }, runs);
    for (sqlite3_stmt* st : statements) sqlite3_finalize(st);
    sqlite3_close(db);
    return ms;
}

SideFigure Measure(RawBaseline& raw, const QString& file, const char* name, PartnerSide side, int runs)
{
    SideFigure f{name};
    const QList<SqlText> list{daily::ViewDocumentsSql(side, kShown)};
    // The view's statements read in turn into its query beside the same
    // statements over the raw connection, the rounds alternated.
    const StatementFigure m = MeasureStatements(raw, list, runs);
    f.ms = m.ms;
    f.rawMs = m.rawMs;
    f.ratio = m.rounds.ratio;
    f.rows = m.rows;
    f.stepsMs = StepsMs(file, list, runs);
    return f;
}

QList<SideFigure> MeasureBooks(int documents, int runs)
{
    BenchDatabase db;
    CurrentOperatorName = QStringLiteral("admin");
    QElapsedTimer t;
    t.start();
    WriteBooks(documents);
    std::printf("books: %d headers a side in %.1f s\n", documents, t.elapsed() / 1000.0);
    const QString file = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName();
    RawBaseline raw(file);
    UseBenchCache(raw);
    return {Measure(raw, file, "supplier's documents", PartnerSide::Supplier, runs),
            Measure(raw, file, "customer's documents", PartnerSide::Customer, runs)};
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    if (engine::IsServer()) {
        std::printf("bench_partnerviews measures the embedded engine\n");
        return 1;
    }
    const QList<SideFigure> small = MeasureBooks(std::max(1000, documents / 10), runs);
    const QList<SideFigure> large = MeasureBooks(documents, runs);
    std::printf("\n%-24s %11s %11s %22s %8s %11s %8s %10s %11s\n", "one partner's list", "program", "bare",
                "×bare (quartiles)", "rows", "small books", "large/small", "bare l/s", "steps");
    for (int i = 0; i < large.size(); ++i) {
        const SideFigure& l = large[i];
        std::printf("%-24s %8.2f ms %8.2f ms %22s %8lld %8.2f ms %8.2f %10.2f %8.2f ms\n", l.name, l.ms, l.rawMs,
                    Shown(l.ratio, 2).constData(), (long long)l.rows, small[i].ms, l.ms / small[i].ms,
                    l.rawMs / small[i].rawMs, l.stepsMs);
    }
    std::printf("targets: at most 2× the bare select; large / small books at most 1.5\n");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_partnerviews
