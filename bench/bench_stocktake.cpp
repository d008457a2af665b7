// Stock postings of the inventory: the stocktake and the loss.
//
//   benchmarks bench_stocktake [counted-lines [small-journal-rows [large-journal-rows [runs]]]]
//
// Stocktake: on a database with 2,000 goods in 4 warehouses stocked by a
// history of receipts, `counted-lines` open stocktake lines (one per stock
// row, one document per warehouse, dated this month and the month before)
// are chosen and posted through PostStocktake; beside each run a raw SQLite
// program on the same file makes the same updates for as many other lines
// in one transaction (per line: the line posted, the stock row set, the
// goods total and the month row moved), statements prepared once.
//
// Loss: on a history of receipts and sales with the given numbers of journal
// rows, `runs` losses of 20 lines each posted through PostLossOverflow, each
// timed alone (the lines are picked before the clock starts).
#include "benchdata.h"
#include "benchmain.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "inventory/engine/bsby_posting.h"
#include "inventory/engine/kcpd_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

#include "sales/engine/namespace.h"

namespace bench_stocktake {

using namespace sales;

namespace {

struct StockRowRef {
    qint64 id;
    QString goods, warehouse;
    Money qty;
};

QList<StockRowRef> StockRows(int n)
{
    Query q(QStringLiteral("BenchStockRows"));
    q.setSql(QStringLiteral("select id, g_sn, ck_sn, kc_sl from kzm_kcsp order by id limit ?"), {n});
    q.open();
    QList<StockRowRef> rows;
    for (int i = 0; i < q.recordCount(); ++i)
        rows.append({q.value(i, 0).toLongLong(), q.text(i, 1), q.text(i, 2), Money::fromVariant(q.value(i, 3))});
    return rows;
}

// Open counted lines, one per stock row, one document per warehouse, every
// tenth line dated in the month before. Gives the line ids.
QList<qint64> WriteCounts(const QList<StockRowRef>& rows, const QDate& day, int run)
{
    QList<qint64> ids;
    Transaction t;
    for (int i = 0; i < rows.size(); ++i) {
        const StockRowRef& r = rows[i];
        const QDate date = i % 10 == 0 ? day.addMonths(-1) : day;
        ExecSql(QStringLiteral("insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_status, pd_note, "
                               "a_name) values (?, ?, ?, ?, ?, ?, 0, '', 'admin')"),
                {QStringLiteral("PD%1%2").arg(run, 4, 10, QLatin1Char('0')).arg(r.warehouse), r.goods,
                 r.qty + Money(i % 7 - 3), r.warehouse, date.toString(QStringLiteral("yyyy-MM-dd")), r.qty});
        ids << LastInsertId();
    }
    t.commit();
    return ids;
}

// The same updates as a bare program makes them: per line, four statements.
double RawStocktake(const QString& file, const QList<StockRowRef>& rows, const QList<qint64>& lineIds, const QDate& day)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("open");
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db, "pragma journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "pragma synchronous=FULL", nullptr, nullptr, nullptr);
    const char* sql[] = {
        "update kzm_kcpd set pd_status=1 where id=?",
        "update kzm_kcsp set kc_sl=? where id=?",
        "update kzm_goods set g_kc=round(coalesce(g_kc, 0)+?, 4) where g_sn=?",
        "update kzm_kcjs set js_sl=round(coalesce(js_sl, 0)+?, 4), js_zje=round(coalesce(js_zje, 0)+?, 4) "
        "where js_rq=? and ck_sn=?",
    };
    sqlite3_stmt* st[4];
    for (int i = 0; i < 4; ++i)
        if (sqlite3_prepare_v2(db, sql[i], -1, &st[i], nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    auto step = [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(s);
    };
    QElapsedTimer c;
    c.start();
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    for (int i = 0; i < rows.size(); ++i) {
        const StockRowRef& r = rows[i];
        const double d = (i % 7 - 3);
        const QByteArray month = (i % 10 == 0 ? day.addMonths(-1) : day).toString(QStringLiteral("yyyy-MM")).toUtf8();
        const QByteArray goods = r.goods.toUtf8(), warehouse = r.warehouse.toUtf8();
        sqlite3_bind_int64(st[0], 1, lineIds[i]);
        step(st[0]);
        sqlite3_bind_text(st[1], 1, (r.qty + Money(i % 7 - 3)).toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st[1], 2, r.id);
        step(st[1]);
        sqlite3_bind_double(st[2], 1, d);
        sqlite3_bind_text(st[2], 2, goods.constData(), -1, SQLITE_TRANSIENT);
        step(st[2]);
        sqlite3_bind_double(st[3], 1, d);
        sqlite3_bind_double(st[3], 2, d * 5);
        sqlite3_bind_text(st[3], 3, month.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st[3], 4, warehouse.constData(), -1, SQLITE_TRANSIENT);
        step(st[3]);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    const double ms = c.nsecsElapsed() / 1e6;
    for (sqlite3_stmt* s : st) sqlite3_finalize(s);
    sqlite3_exec(db, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ms;
}

void BenchStocktake(int lines, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = Sized(1500, 20); // 30,000 lines over 2,000 goods and 4 warehouses
    const BenchData d = GenerateBenchData(o, true);
    const QDate day = d.lastDay.addDays(1);
    const QList<StockRowRef> rows = StockRows(lines);
    std::printf("stocktake: %lld counted lines over %lld stock rows\n", (long long)rows.size(),
                (long long)QueryInt(QStringLiteral("select count(*) from kzm_kcsp")));
    const QString file = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName();
    QList<double> posting, baseline;
    for (int run = 0; run < runs; ++run) {
        WriteCounts(rows, day, 2 * run);
        SearchStocktakeDocuments(QStringLiteral("K-PD"), {});
        ExecSql(QStringLiteral("update kzm_kcpdtemp set pd_status=1"));
        CheckpointWhenIdle(0);
        QElapsedTimer c;
        c.start();
        const auto posted = PostStocktake(QStringLiteral("K-PD"));
        posting << c.nsecsElapsed() / 1e6;
        if (!posted || *posted != rows.size()) throw std::runtime_error("stocktake not posted");
        CheckpointWhenIdle(0);
        const QList<qint64> ids = WriteCounts(rows, day, 2 * run + 1);
        CheckpointWhenIdle(0);
        baseline << RawStocktake(file, rows, ids, day);
        ExecSql(QStringLiteral("update kzm_kcpd set pd_status=1"));
    }
    std::printf("PostStocktake median %.1f ms, raw SQLite median %.1f ms (%d runs): ratio %.2f (target at most 3)\n\n",
                Median(posting), Median(baseline), runs, Median(posting) / Median(baseline));
}

double MeasureLoss(qint64 journalRows, int runs)
{
    BenchDatabase db;
    const BenchData d = GenerateBenchData(ReceiptsAndSalesOf(journalRows), true);
    std::printf("loss: history of %lld journal rows\n", (long long)JournalRows());
    CurrentOperatorName = QStringLiteral("admin");
    QRandomGenerator rng(11);
    const QString date = d.lastDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    QList<double> ms;
    for (int run = 0; run < runs; ++run) {
        LossOverflow doc;
        doc.kind = run % 2 ? LossKind::Overflow : LossKind::Loss;
        doc.docNo = ReserveLossNo(doc.kind, date);
        for (int i = 0; i < 20; ++i)
            (void)StageLossLine(PostingContext::Current(), doc.docNo, d.goods.at(rng.bounded(int(d.goods.size()))), Money(1 + rng.bounded(5)), QString());
        CopyStagedLossLines(doc.docNo, doc.kind, doc.docNo);
        doc.warehouseCode = d.warehouses.at(rng.bounded(int(d.warehouses.size())));
        doc.handlerCode = d.staff.at(0);
        doc.date = date;
        CheckpointWhenIdle(0);
        QElapsedTimer c;
        c.start();
        if (const auto posted = PostLossOverflow(PostingContext::Current(), doc); !posted) throw std::runtime_error(posted.refusal().toStdString());
        ms << c.nsecsElapsed() / 1e6;
    }
    std::printf("loss posting median %.3f ms (%d runs)\n\n", Median(ms), runs);
    return Median(ms);
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 5000;
    const qint64 small = argc > 2 ? std::atoll(argv[2]) : 10000;
    const qint64 large = argc > 3 ? std::atoll(argv[3]) : 1000000;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_inventory measures the embedded engine\n");
        return 1;
    }
    BenchStocktake(lines, std::max(Sized(3, 1), runs / 6));
    const double a = MeasureLoss(small, runs);
    const double b = MeasureLoss(large, runs);
    std::printf("loss posting, median ms: %.3f at %lld journal rows, %.3f at %lld: ratio %.2f (target at most 1.5)\n", a,
                (long long)small, b, (long long)large, b / a);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_stocktake
