// The accounts with suppliers on a history of purchases, each figure beside
// its raw baseline.
//
//   benchmarks bench_supplier_accounts [--full] [documents [runs [ledger-rows...]]]
//   benchmarks bench_supplier_accounts ledger [runs [ledger-rows...]]
//
// A history of `documents` purchase receipts of 5 lines (default 20,000, so
// 100,000 journal rows, 1,000 suppliers; --full: 200,000 receipts, 1,000,000
// journal rows, 5,000 suppliers) with a sale for every tenth receipt, then:
// the all-time documents list, the all-time supply summary and the all-time
// supplier accounts, each beside its own statement through a bare SQLite
// connection (prepared once, every column read), the rounds alternated; and
// `runs` times (default 15)
// a 20-line receipt posted (not timed) and deleted with a reason, beside a raw
// SQLite program writing the rows of another such receipt. The deletion runs
// on a small history (a tenth) as well. Targets: each list at most 3× its
// bare select, the deletion at most 3× the raw receipt, large / small
// deletion at most 1.5. Then the supplier accounts on big ledgers (default
// 10,000, 100,000 and 1,000,000 ledger rows, 2,000 suppliers; see
// MeasureLedgerLists), on SQLite and then on a server (benchserver.h): this
// month within 50 ms at 1,000,000 rows, each list at most 1.5× the fastest
// bare statement. "ledger" measures these lists alone.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"
#include "purchasing/engine/wlzwghs_query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "purchasing/engine/namespace.h"

namespace bench_supplier_accounts {

namespace {

struct ListFigure {
    const char* name;
    StatementFigure figure;
};

struct Figures {
    qint64 journalRows = 0;
    QList<ListFigure> lists;
    double deletionMs = 0, baselineMs = 0;
};

// The statement through the program's query (every row loaded) against the
// same statement over the bare connection, the rounds alternated.
ListFigure MeasureList(RawBaseline& raw, const char* name, const SqlText& s, int runs)
{
    return {name, MeasureStatement(raw, s, runs)};
}

Figures Measure(int documents, int suppliers, int runs, bool lists)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.suppliers = suppliers;
    o.linesPerReceipt = 5;
    o.receiptsPerDay = 60;
    o.bulkReceipts = documents;
    o.bulkSales = documents / 10;
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    CurrentOperatorName = QStringLiteral("admin");
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %d receipts, %d sales, %lld journal rows, %d suppliers in %.1f s\n", o.bulkReceipts,
                o.bulkSales, (long long)f.journalRows, suppliers, t.elapsed() / 1000.0);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    const purchasing::SupplierQuery all{QString(), QStringLiteral("2010-01-01"),
                                        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
    if (lists) {
        const int listRuns = std::max(Sized(3, 1), runs / 3);
        UseBenchCache(raw);
        f.lists << MeasureList(raw, "documents, all time", purchasing::SupplierDocumentsSql(all), listRuns);
        f.lists << MeasureList(raw, "supply summary, all time", purchasing::SupplySummarySql(all), listRuns);
        f.lists << MeasureList(raw, "supplier accounts, all time", purchasing::SupplierAccountsSql(all), listRuns);
    }

    QRandomGenerator rng(23);
    const QDate day = d.lastDay.addMonths(1);
    QList<double> deletion, baseline;
    for (int i = 0; i < runs; ++i) {
        const purchasing::PurchaseReceipt r = MakeBenchReceipt(d, rng, day, 20);
        if (const auto posted = purchasing::PostPurchaseReceipt(PostingContext::Current(), r); !posted)
            throw DbError(posted.refusal(), {});
        CheckpointWhenIdle(0);
        QElapsedTimer c;
        c.start();
        if (const auto deleted = purchasing::DeleteSupplierDocument(PostingContext::Current(), r.docNo,
                                                                    QStringLiteral("录错了"));
            !deleted)
            throw DbError(deleted.refusal(), {});
        deletion << c.nsecsElapsed() / 1e6;
        baseline << raw.post(RawReceiptOf(MakeBenchReceipt(d, rng, day, 20)));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.deletionMs = Median(deletion);
    f.baselineMs = Median(baseline);
    std::printf("median deletion %.3f ms, median raw SQLite receipt %.3f ms (%d runs)\n\n", f.deletionMs, f.baselineMs,
                runs);
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The accounts beside the fastest bare statement for all the page shows:
    // the supplier's name and short name, the sales and returns of its goods
    // in the period, its receipts and purchase returns summed by supplier and
    // the ledger's figures.
    const auto pages = [](const QString& from, const QString& to) {
        const SqlParams period{from, to + QStringLiteral(" 23:59:59")};
        const QList<SqlText> documents{
            {QStringLiteral("select g.ghs_sn as code, sum(l.ls_zhje) as value from kzm_lsxsd d join kzm_lsxssp l "
                            "on l.gl_djh=d.gl_djh join kzm_goods g on g.g_sn=l.g_sn where d.ls_xsrq>=? and d.ls_xsrq<=? "
                            "group by g.ghs_sn"),
             period},
            {QStringLiteral("select g.ghs_sn as code, sum(l.th_zje) as value from kzm_xsthd d join kzm_xsthsp l "
                            "on l.gl_djh=d.gl_djh join kzm_goods g on g.g_sn=l.g_sn where d.th_xsrq>=? and d.th_xsrq<=? "
                            "group by g.ghs_sn"),
             period},
            {QStringLiteral("select ghs_sn as code, sum(j_yfje) as value from kzm_jhd where j_jhrq>=? and j_jhrq<=? "
                            "group by ghs_sn"),
             period},
            {QStringLiteral("select ghs_sn as code, sum(th_yfje) as value from kzm_thd where th_thrq>=? and th_thrq<=? "
                            "group by ghs_sn"),
             period}};
        return QList<BenchList>{{"supplier accounts",
                                 {purchasing::SupplierAccountsSql({QString(), from, to})},
                                 {FastestPartnerPageSql(QStringLiteral("ghs"), from, to,
                                                        QStringLiteral("p.ghs_name, p.ghs_jm"), documents)}}};
    };
    if (engine::IsServer()) {
        std::printf("bench_supplier_accounts measures the embedded engine, then starts a server of its own\n");
        return 1;
    }
    // "ledger [runs [ledger-rows...]]": the ledger lists alone.
    if (argc > 1 && std::strcmp(argv[1], "ledger") == 0) {
        MeasureLedgerListsOnBothEngines(QStringLiteral("ghs"), LedgerSizes(argc, argv, 3), argc > 2 ? std::atoi(argv[2]) : 15, pages);
        return 0;
    }
    int first = 1;
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    if (full) ++first;
    const int documents = argc > first ? std::atoi(argv[first]) : full ? 200000 : 20000;
    const int runs = argc > first + 1 ? std::atoi(argv[first + 1]) : 15;
    const int suppliers = full ? 5000 : 1000;
    const QList<qint64> ledgers = LedgerSizes(argc, argv, first + 2);

    const Figures small = Measure(std::max(1, documents / 10), suppliers, runs, false);
    const Figures large = Measure(documents, suppliers, runs, true);
    std::printf("all-time lists, alternated rounds:\n");
    for (const ListFigure& l : large.lists) std::printf("%-30s %s\n", l.name, ShownFigure(l.figure).constData());
    std::printf("\n%-34s %12s %12s\n", "", "small", "large");
    std::printf("%-34s %12lld %12lld\n", "journal rows", (long long)small.journalRows, (long long)large.journalRows);
    std::printf("%-34s %12.3f %12.3f\n", "receipt deletion, median ms", small.deletionMs, large.deletionMs);
    std::printf("%-34s %12.3f %12.3f\n", "raw SQLite receipt, median ms", small.baselineMs, large.baselineMs);
    std::printf("deletion / raw: %.2f small, %.2f large (target at most 3)\n", small.deletionMs / small.baselineMs,
                large.deletionMs / large.baselineMs);
    std::printf("large / small deletion: %.2f (target at most 1.5)\n", large.deletionMs / small.deletionMs);
    std::printf("lists: target at most 3× the bare select\n\n");
    MeasureLedgerListsOnBothEngines(QStringLiteral("ghs"), ledgers, std::max(Sized(3, 1), runs / 2), pages);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_supplier_accounts
