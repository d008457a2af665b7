// Backup and year-end closing on a large history.
//
//   benchmarks bench_admin [journal-rows]
//
// Builds a database whose movement journal holds `journal-rows` rows (about
// half of them dated before the closed year), then times one checked backup
// (copy, integrity check of the copy) and one year-end closing of the year
// before the last receipt, and prints the peak memory of the process after each.
#include "benchdata.h"
#include "benchmain.h"

#include "admin/engine/maintenance.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/rights.h"
#include "sales/engine/documentkinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

#include "sales/engine/namespace.h"

namespace bench_admin {

using namespace sales;

namespace {

double PeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;

    sales::RegisterDocumentKinds();
    BenchDatabase db;
    BenchDataOptions o;
    o.linesPerReceipt = 20;
    o.bulkReceipts = std::max(1, rows / o.linesPerReceipt);
    // Spread over about two years, so the closing deletes about half.
    o.receiptsPerDay = std::max(1, o.bulkReceipts / 730);
    fprintf(stderr, "generating %d receipts ...\n", o.bulkReceipts);
    const BenchData d = GenerateBenchData(o, true);
    CurrentOperatorName = QStringLiteral("admin");
    CurrentOperatorRole = QString::fromLatin1(AdministratorRole);
    AccountSetName = QStringLiteral("bench");
    printf("database: %lld journal rows, %.1f MB, receipts %s to %s, peak %.0f MB\n", JournalRows(),
           double(QFileInfo(DataFilePath(QStringLiteral("kzm.mdb"))).size()) / 1048576.0,
           qPrintable(o.firstDay.toString(QStringLiteral("yyyy-MM-dd"))),
           qPrintable(d.lastDay.toString(QStringLiteral("yyyy-MM-dd"))), PeakMb());

    QElapsedTimer t;
    t.start();
    const auto file = BackupDatabase(db.path());
    const double backupMs = double(t.nsecsElapsed()) / 1e6;
    if (!file) {
        fprintf(stderr, "%s\n", qPrintable(file.refusal()));
        return 1;
    }
    printf("backup with check of the copy: %.0f ms, %.1f MB, peak %.0f MB\n", backupMs,
           double(QFileInfo(*file).size()) / 1048576.0, PeakMb());

    const QString year = QString::number(d.lastDay.year() - 1);
    int steps = 0;
    t.start();
    const auto closed = CloseYear(year, [&](int, int) { ++steps; });
    const double closeMs = double(t.nsecsElapsed()) / 1e6;
    if (!closed) {
        fprintf(stderr, "%s\n", qPrintable(closed.refusal()));
        return 1;
    }
    printf("year-end closing of %s: %.0f ms (%d progress reports), %lld journal rows left, peak %.0f MB\n",
           qPrintable(year), closeMs, steps, JournalRows(), PeakMb());
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_admin
