// A busy day entered in order: one workstation enters `documents` purchase
// receipts of one day on a book of about 10,000 journal rows, each as the
// receipt window enters it (its number reserved, its lines written under it,
// then posted). No new book per level: the day's documents pile up in the
// same book, so every number reservation sees all the day's numbers before
// it.
//
//   benchmarks bench_day [documents [lines]]
//
// For each engine (SQLite, then the server when one can be had, see
// benchserver.h) prints, per block of a tenth of the documents, the median
// and quartiles of the number reservation, of the entry (number and lines)
// and of the posting, then the last block ÷ the first (the 1,000th document's
// cost ÷ the first's for 1,000 documents).
#include "benchdata.h"
#include "benchmain.h"
#include "benchserver.h"

#include "core/dcomm.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace bench_day {

using namespace sales;

namespace {

struct Timings {
    QList<double> number, entry, posting;
};

struct Ratios {
    double number = 0, entry = 0, posting = 0;
};

Ratios Measure(int documents, int lines)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = Sized(450, 10);
    o.postedReceipts = Sized(50, 2);
    const BenchData d = GenerateBenchData(o);
    const QString date = d.lastDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    QRandomGenerator rng(5);
    Timings t;
    for (int n = 0; n < documents; ++n) {
        QElapsedTimer c;
        c.start();
        PurchaseReceipt r;
        r.date = date;
        r.docNo = ReserveReceiptNo(date);
        const double number = c.nsecsElapsed() / 1e6;
        QList<int> picked;
        while (picked.size() < lines) {
            const int g = int(rng.bounded(d.goods.size()));
            if (!picked.contains(g)) picked << g;
        }
        for (int g : std::as_const(picked))
            AddReceiptLine(PostingContext::Current(), r.docNo, d.goods[g], Money::fromRaw(qint64(rng.bounded(100, 20000)) * 100),
                           Money(int(rng.bounded(1, 100))));
        const double entry = c.nsecsElapsed() / 1e6;
        r.supplierCode = d.suppliers[int(rng.bounded(d.suppliers.size()))];
        r.warehouseCode = d.warehouses.first();
        r.handlerCode = d.staff.first();
        r.paid = Money();
        r.settleMode = SettleRestPayable;
        r.accountCode = QStringLiteral("100001");
        c.restart();
        if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), r); !posted)
            throw DbError(posted.refusal(), {});
        t.posting << c.nsecsElapsed() / 1e6;
        t.number << number;
        t.entry << entry;
        CheckpointWhenIdle(0);
    }
    const int block = std::max(1, documents / 10);
    std::printf("  %-12s %26s %26s %26s\n", "documents", "number ms (quartiles)", "entry ms (quartiles)",
                "posting ms (quartiles)");
    QList<Spread> first, last;
    for (int b = 0; b * block < documents; ++b) {
        const int from = b * block, n = std::min(block, documents - from);
        const Spread s[3] = {SpreadOf(t.number.mid(from, n)), SpreadOf(t.entry.mid(from, n)),
                             SpreadOf(t.posting.mid(from, n))};
        std::printf("  %5d-%-6d", from + 1, from + n);
        for (const Spread& x : s) std::printf(" %8.3f (%7.3f-%7.3f)", x.median, x.low, x.high);
        std::printf("\n");
        if (b == 0) first = {s[0], s[1], s[2]};
        last = {s[0], s[1], s[2]};
    }
    const Ratios r{last[0].median / first[0].median, last[1].median / first[1].median, last[2].median / first[2].median};
    std::printf("  last block / first: number %.2f, entry %.2f, posting %.2f (target for the entry at most 1.2)\n",
                r.number, r.entry, r.posting);
    return r;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 10;
    std::printf("SQLite: %d receipts of %d lines, one day\n", documents, lines);
    const Ratios a = Measure(documents, lines);
    BenchServer server;
    if (!server.start()) {
        std::printf("no server run: %s\n", qPrintable(server.error()));
        return 0;
    }
    server.choose(true);
    std::printf("server (PostgreSQL): %d receipts of %d lines, one day\n", documents, lines);
    const Ratios b = Measure(documents, lines);
    server.choose(false);
    std::printf("%-34s %10s %10s\n", "last block / first", "SQLite", "server");
    std::printf("%-34s %10.2f %10.2f\n", "number reservation", a.number, b.number);
    std::printf("%-34s %10.2f %10.2f\n", "entry (number and lines)", a.entry, b.entry);
    std::printf("%-34s %10.2f %10.2f\n", "posting", a.posting, b.posting);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_day
