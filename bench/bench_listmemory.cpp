// The memory a big list holds: the purchase document query's journal detail
// ("明细表") over the whole history of `rows` journal rows (default 1,000,000),
// loaded whole into the program's query as the window loads it.
//
//   benchmarks bench_listmemory [rows]
//
// (The connection's page cache: see BenchCacheKiB.)
//
// Prints the resident memory before and after the load, after closing it, and
// after a second and a third load replaced the one before, the bytes a row
// takes, and the table's size in the database file.
#include "benchdata.h"
#include "benchmain.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "purchasing/engine/cgth_zdth_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace bench_listmemory {

using namespace sales;

namespace {

// The resident memory of this process in KiB (VmRSS).
qint64 ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = int(rows / o.linesPerReceipt);
    const BenchData d = GenerateBenchData(o, true);
    if (const int kib = BenchCacheKiB()) SetProgramCacheKiB(kib);
    const qint64 journal = JournalRows();
    qint64 pages = 0, pageSize = 0; // the journal's pages, where the engine can count them
    if (!engine::IsServer()) {
        try {
            pages = QueryInt(QStringLiteral("select count(*) from dbstat where name='kzm_goodslist'"));
        } catch (const DbError&) {
        }
        pageSize = QueryInt(QStringLiteral("pragma page_size"));
    }
    PurchaseDocQuery q;
    q.dateFrom = QStringLiteral("2010-01-01");
    q.dateTo = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    const SqlText s = ReceiptJournalSql(q);
    const qint64 before = ResidentKiB();
    Query list(QStringLiteral("Detail"));
    list.setSql(s.sql, s.params);
    QElapsedTimer c;
    c.start();
    list.open();
    const double ms = c.nsecsElapsed() / 1e6;
    const qint64 after = ResidentKiB();
    // Loaded again twice, as a clerk presses the search button again: the
    // second list takes the room the first left.
    list.close();
    const qint64 closed = ResidentKiB();
    list.open();
    const qint64 again = ResidentKiB();
    list.open();
    const qint64 third = ResidentKiB();
    const qint64 n = list.recordCount();
    std::printf("journal rows %lld; journal detail of all time: %lld rows, %d columns, loaded in %.0f ms\n",
                (long long)journal, (long long)n, list.fieldCount(), ms);
    std::printf("resident before %.1f MiB, after %.1f MiB, closed %.1f MiB, after loading again %.1f MiB, "
                "and a third time %.1f MiB\n",
                before / 1024.0, after / 1024.0, closed / 1024.0, again / 1024.0, third / 1024.0);
    std::printf("held by the list: %.1f MiB, %.0f bytes a row; the journal table on disk: %.1f MiB\n",
                (after - before) / 1024.0, n ? (after - before) * 1024.0 / double(n) : 0.0,
                double(pages * pageSize) / 1048576.0);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_listmemory
