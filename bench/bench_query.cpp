// Loading a query's rows, beside the bare read of the same statement.
//
//   benchmarks bench_query [runs]
//
// A table of 200,000 rows of 17 columns the way the documents lists read them
// (codes and names in Chinese, amounts, quantities, flags, dates, a note that
// is often empty or null). For 20,000 and 200,000 rows: the statement through
// Query::open (every row held as the windows hold it), through the generic
// query layer read cell by cell (QSqlQuery::next/value, as the server's rows
// are read), and the bare select through its own SQLite connection stepping
// every row and reading every column as text. Figures are medians of `runs`
// rounds (default 7), Query::open and the generic layer each alternated with
// the bare select, with the quartiles of the rounds' ratios. Target: Query::open at most 2× the bare select.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace dcomm_detail {
std::shared_ptr<QSqlQuery> RunStatement(const QString& conn, const QString& sql, const SqlParams& params);
}

namespace bench_query {

namespace {

// 200,000 rows (fewer in a smoke run), the first tenth measured too.
int Rows()
{
    return Sized(200000, 200);
}

void FillTable()
{
    ExecSql(QStringLiteral("create table kzm_benchrows (%1, r_djh varchar(20), r_ghs varchar(20), r_name %2, "
                           "r_ck varchar(20), r_rq varchar(10), r_jzrq varchar(10), r_yfje numeric(19,4), "
                           "r_sfje numeric(19,4), r_yhje numeric(19,4), r_sl numeric(19,4), r_dj numeric(19,4), "
                           "r_n integer, r_hs int, r_flag %3, r_zk real, r_note text)")
                .arg(engine::IdColumnDdl(), engine::TextTypeDdl(), engine::FlagTypeDdl()));
    Transaction tx;
    const QString insert = QStringLiteral(
        "insert into kzm_benchrows (r_djh, r_ghs, r_name, r_ck, r_rq, r_jzrq, r_yfje, r_sfje, r_yhje, r_sl, r_dj, "
        "r_n, r_hs, r_flag, r_zk, r_note) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate start(2020, 1, 1);
    for (int i = 0, rows = Rows(); i < rows; ++i) {
        const QString day = start.addDays(i / 60).toString(QStringLiteral("yyyy-MM-dd"));
        const Money amount = Money::fromString(QString::number(1000 + (i * 37) % 90000) + QStringLiteral(".25"));
        ExecSql(insert, {QStringLiteral("CJ%1").arg(i, 10, 10, QLatin1Char('0')),
                         QStringLiteral("GHS%1").arg(i % 1000, 4, 10, QLatin1Char('0')),
                         QStringLiteral("杭州第%1机械配件有限公司").arg(i % 1000), QStringLiteral("CK0%1").arg(i % 4),
                         day, day, amount, amount - Money(i % 7 * 100), Money(i % 3), Money(i % 50 + 1),
                         Money::fromString(QStringLiteral("12.3456")), i % 20, i % 5, i % 2, QVariant(0.95),
                         i % 3 == 0 ? SqlValue::null() : SqlValue(i % 3 == 1 ? QString() : QStringLiteral("备注"))});
    }
    tx.commit();
}

struct Figure {
    double queryMs = 0, genericMs = 0, bareMs = 0;
    qint64 rows = 0;
    Alternated rounds, genericRounds; // each beside the bare select
};

// Query::open and the generic layer each alternated with the bare select,
// round by round, so that neither pays alone for the heap the other left or
// for a busy moment of the machine.
Figure Measure(RawBaseline& raw, int rows, int runs)
{
    const QString sql = QStringLiteral("select * from kzm_benchrows where id <= ? order by id");
    const SqlParams params{rows};
    Figure f;
    const auto query = [&] {
        Query q(QStringLiteral("BenchQuery"));
        q.setSql(sql, params);
        q.open();
        f.rows = q.recordCount();
    };
    const auto generic = [&] {
        auto q = dcomm_detail::RunStatement(QString::fromLatin1(kMainConnection), sql, params);
        const int n = q->record().count();
        QVector<QVector<QVariant>> all;
        while (q->next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i) row[i] = q->value(i);
            all.push_back(std::move(row));
        }
        q->finish();
    };
    const auto bare = [&] { raw.select(sql, {rows}); };
    query();
    generic();
    bare();
    f.rounds = Alternate(query, bare, runs);
    f.genericRounds = Alternate(generic, bare, runs);
    f.queryMs = f.rounds.ours.median;
    f.genericMs = f.genericRounds.ours.median;
    f.bareMs = f.rounds.raw.median;
    return f;
}

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    if (engine::IsServer()) {
        std::printf("bench_query measures the embedded engine\n");
        return 1;
    }
    BenchDatabase db;
    FillTable();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    std::printf("%-10s %14s %16s %12s %22s %22s\n", "rows", "Query::open", "generic layer", "bare",
                "×bare (quartiles)", "generic× (quartiles)");
    for (const int rows : {Rows() / 10, Rows()}) {
        const Figure f = Measure(raw, rows, runs);
        std::printf("%-10lld %11.1f ms %13.1f ms %9.1f ms %22s %22s\n", (long long)f.rows, f.queryMs, f.genericMs,
                    f.bareMs, Shown(f.rounds.ratio, 2).constData(), Shown(f.genericRounds.ratio, 2).constData());
    }
    std::printf("target: Query::open at most 2× the bare select (17 columns)\n");
    return 0;
}

} // namespace

} // namespace bench_query

KZM_BENCH(bench_query::Main)
