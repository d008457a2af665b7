// Opening the business database at start on a large history: the integrity
// check that refuses a damaged file (within its budget), the whole connect it
// is part of and the start's database work around it (the data module: the
// connect and the schema's probes); beside them the raw baseline, a bare
// SQLite program opening the file and reading its schema, and the whole-file
// check the start ran before it kept a budget. Then the full check that runs
// in the background after the login.
//
//   benchmarks bench_startup [journal-rows [runs]]
//
// (The figures asked for: 10000 and 1000000 journal rows.) Builds a database
// whose movement journal holds `journal-rows` rows (with the receipts, lines,
// change rows and ledger rows that go with them), closes it, then `runs`
// times: the connect alone with the file's pages in the system's cache (warm)
// and after they were dropped from it (cold), the check alone, the data
// module and the raw baseline. Then the full check of the file, cold and
// warm, and receipts of 20 lines posted while it runs in the background
// against receipts posted without it. Prints medians.
#include "benchdata.h"
#include "benchmain.h"

#include "core/datamodule.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bench_startup {

namespace {

// Drops the file's pages from the system's cache, as after a reboot.
void DropFromCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

double Ms(QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The raw baseline: a bare SQLite program's open of the file, reading its
// schema, and (when `check`) the whole file's structure check.
double RawOpen(const QString& path, bool check)
{
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        fprintf(stderr, "raw open failed\n");
        exit(1);
    }
    for (const char* sql : {"select count(*) from sqlite_schema", check ? "pragma quick_check" : nullptr}) {
        if (!sql) continue;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return Ms(t);
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    if (engine::IsServer()) {
        std::printf("bench_startup measures the embedded engine\n");
        return 1;
    }
    const int runs = argc > 2 ? atoi(argv[2]) : 5;

    BenchDatabase db;
    BenchDataOptions o;
    o.linesPerReceipt = 20;
    o.bulkReceipts = std::max(1, rows / o.linesPerReceipt);
    fprintf(stderr, "generating %d receipts ...\n", o.bulkReceipts);
    const BenchData data = GenerateBenchData(o, true);
    const QString journal = QueryScalar(QStringLiteral("select count(*) from kzm_goodslist"));
    QString total;
    {
        qint64 sum = 0;
        for (const char* t : {"kzm_goodslist", "kzm_jhd", "kzm_jhsp", "kzm_tempspbd", "kzm_xjyh", "kzm_ysyfk",
                              "kzm_tempyyfx", "kzm_kcjs", "kzm_kcsp", "kzm_goods"})
            sum += QueryScalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)).toLongLong();
        total = QString::number(sum);
    }
    const QString path = DataFilePath(QStringLiteral("kzm.mdb"));
    DisconnectDatabase();
    printf("database: %s journal rows, %s rows in the posting tables, %.1f MB\n", qPrintable(journal),
           qPrintable(total), double(QFileInfo(path).size()) / 1048576.0);

    QList<double> warm, cold, check, startCold, startWarm, rawOpen, rawCheckCold, rawCheckWarm;
    for (int i = 0; i < runs; ++i) {
        DropFromCache(path);
        QElapsedTimer t;
        t.start();
        ConnectDatabase(QStringLiteral("kzm.mdb"));
        cold << Ms(t);
        DisconnectDatabase();

        t.start();
        ConnectDatabase(QStringLiteral("kzm.mdb"));
        warm << Ms(t);

        t.start();
        CheckDatabaseIntegrity(QString::fromLatin1(kMainConnection), path, StartCheckBudgetMs());
        check << Ms(t);
        DisconnectDatabase();

        // The start's database work: the data module (connect, check, the schema's probes).
        TF_DataModule* kept = F_DataModule;
        DropFromCache(path);
        t.start();
        delete new TF_DataModule(true);
        startCold << Ms(t);
        t.start();
        delete new TF_DataModule(true);
        startWarm << Ms(t);
        F_DataModule = kept;

        rawOpen << RawOpen(path, false);
        DropFromCache(path);
        rawCheckCold << RawOpen(path, true);
        rawCheckWarm << RawOpen(path, true);
    }
    printf("connect with integrity check, cold cache: median %.0f ms\n", Median(cold));
    printf("connect with integrity check, warm cache: median %.0f ms\n", Median(warm));
    printf("integrity check alone (budget %lld ms), warm: median %.0f ms\n", qlonglong(StartCheckBudgetMs()), Median(check));
    printf("the start's database work (data module), cold cache: median %.0f ms\n", Median(startCold));
    printf("the start's database work (data module), warm cache: median %.0f ms\n", Median(startWarm));
    printf("raw baseline: open and read the schema: median %.1f ms\n", Median(rawOpen));
    printf("raw baseline: whole-file pragma quick_check (the check without a budget), cold: median %.0f ms, "
           "warm: median %.0f ms\n",
           Median(rawCheckCold), Median(rawCheckWarm));

    // The full check, as it runs after the login on a connection of its own.
    QList<double> fullCold, fullWarm;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        DropFromCache(path);
        FullCheckResult r = CheckDatabaseFileFully(path);
        fullCold << double(r.elapsedMs);
        r = CheckDatabaseFileFully(path);
        fullWarm << double(r.elapsedMs);
        if (r.damage != BookDamage::None || !r.failure.isEmpty()) {
            fprintf(stderr, "the full check found damage: %s\n", qPrintable(r.findings.join(QLatin1Char('\n')) + r.failure));
            return 1;
        }
    }
    printf("full check in the background (pragma integrity_check), cold cache: median %.0f ms\n", Median(fullCold));
    printf("full check in the background (pragma integrity_check), warm cache: median %.0f ms\n", Median(fullWarm));

    // Postings while it runs: a reader never holds up a writer.
    ConnectDatabase(QStringLiteral("kzm.mdb")); // the data module closes it
    QRandomGenerator rng(11);
    const QDate day = data.lastDay.addDays(1);
    auto post = [&] {
        const PurchaseReceipt receipt = MakeBenchReceipt(data, rng, day, 20);
        QElapsedTimer t;
        t.start();
        if (!PostPurchaseReceipt(PostingContext::Current(), receipt)) {
            fprintf(stderr, "a receipt was refused\n");
            exit(1);
        }
        const double ms = Ms(t);
        // The user between two receipts: the program's idle checkpoint.
        CheckpointWhenIdle(0);
        return ms;
    };
    QList<double> alone, during;
    const int warmUp = Sized(10, 1), before = Sized(50, 1);
    for (int i = 0; i < warmUp; ++i) post(); // statements prepared, pages read
    for (int i = 0; i < before; ++i) alone << post();
    QObject receiver;
    BackgroundFullCheck background;
    bool done = false;
    qint64 checkMs = 0;
    background.start(path, &receiver, [&](const FullCheckResult& r) {
        done = true;
        checkMs = r.elapsedMs;
    });
    while (background.running()) during << post();
    QCoreApplication::processEvents();
    for (int i = 0; i < before; ++i) alone << post();
    printf("receipt of 20 lines: median %.2f ms alone (before and after), median %.2f ms while the full check runs "
           "(%lld postings, the check meanwhile %lld ms%s)\n",
           Median(alone), Median(during), qlonglong(during.size()), qlonglong(checkMs),
           done ? "" : ", result not yet delivered");
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_startup
