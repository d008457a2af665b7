// Posting and deleting a 20-line transfer sale from 5 suppliers on a small
// and on a large history.
//
//   benchmarks bench_transfer_sale [small-journal-rows [large-journal-rows [runs]]]
//
// For each size: a new database with master data and a history of receipts
// and sales (as bench_sales makes it), then `runs` transfer sales, each posted
// and then deleted, each step timed alone (the lines are written before the
// clock starts, as the window writes them while the sale is entered); beside
// each a raw SQLite program writing the rows of five receipts and a sale of
// the same lines in one transaction on the same file. Prints medians and ratios.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/thxs_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>

#include "sales/engine/namespace.h"

namespace bench_transfer_sale {

using namespace sales;

namespace {

// A sale of 20 goods whose lines are turned into transfer lines of five
// suppliers at 80 % of the sale price.
TransferSale MakeBenchTransferSale(const BenchData& d, QRandomGenerator& rng, const QDate& day)
{
    const Sale s = MakeBenchSale(d, rng, day, 20);
    Query q(QStringLiteral("BenchTransferLines"));
    q.setSql(QStringLiteral("select id, ls_dj from kzm_lsxssp where gl_djh=? order by id"), {s.docNo});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
        ExecSql(QStringLiteral("update kzm_lsxssp set ghs_sn=?, ls_dhdj=?, ls_dhbz=1 where id=?"),
                {d.suppliers.at(i % 5), Money::fromVariant(q.value(i, 1)) * Money::fromString(QStringLiteral("0.8")),
                 q.value(i, 0)});
    TransferSale t;
    t.docNo = s.docNo;
    t.customerCode = s.customerCode;
    t.warehouseCode = s.warehouseCode;
    t.handlerCode = s.handlerCode;
    t.date = s.date;
    t.paid = SaleDue(s.docNo) - Money(1);
    t.choice = TransferDifference::Debt;
    t.debtDate = s.date;
    t.accountCode = s.accountCode;
    return t;
}

// The rows of the sale and of its five receipts, for the raw baseline.
void RawOf(const TransferSale& s, RawReceipt* sale, QList<RawReceipt>* receipts)
{
    const BenchNames n = BenchNamesOf(true, s.customerCode, s.warehouseCode, s.handlerCode, s.accountCode);
    *sale = {s.docNo,       s.customerCode, n.partner, s.warehouseCode, n.warehouse,
             s.handlerCode, n.handler,      s.date,    s.accountCode,   n.account, {}};
    Query q(QStringLiteral("RawTransferLines"));
    q.setSql(QStringLiteral("select l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, l.ls_dj, l.ls_sl, "
                            "l.ls_zje, l.ls_dhdj, l.ghs_sn, s.ghs_name from kzm_lsxssp l join kzm_goods g on g.g_sn=l.g_sn "
                            "join kzm_ghsxx s on s.ghs_sn=l.ghs_sn where l.gl_djh=? order by l.ghs_sn, l.id"),
             {s.docNo});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        RawLine line{q.text(i, 0), q.text(i, 1), q.text(i, 2), q.text(i, 3), q.text(i, 4), q.text(i, 5),
                     Money::fromVariant(q.value(i, 6)), Money::fromVariant(q.value(i, 7)),
                     Money::fromVariant(q.value(i, 8))};
        sale->lines.append(line);
        const QString supplier = q.text(i, 10);
        if (receipts->isEmpty() || receipts->last().supplier != supplier)
            receipts->append({QStringLiteral("RC%1%2").arg(s.docNo.mid(2)).arg(receipts->size()), supplier, q.text(i, 11),
                              s.warehouseCode, n.warehouse, s.handlerCode, n.handler, s.date, s.accountCode,
                              n.account, {}});
        line.price = Money::fromVariant(q.value(i, 9));
        line.amount = line.price * line.qty;
        receipts->last().lines.append(line);
    }
}

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double deletionMs = 0;
    double baselineMs = 0;
};

Figures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    const BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);

    QRandomGenerator rng(11);
    const QDate day = d.lastDay.addDays(1);
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> posting, deletion, baseline;
    for (int i = 0; i < runs; ++i) {
        const TransferSale s = MakeBenchTransferSale(d, rng, day);
        QElapsedTimer c;
        c.start();
        if (const auto posted = PostTransferSale(PostingContext::Current(), s); !posted) throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        CheckpointWhenIdle(0);
        c.restart();
        if (const auto deleted = DeleteTransferSale(PostingContext::Current(), s.docNo); !deleted) throw DbError(deleted.refusal(), {});
        deletion << c.nsecsElapsed() / 1e6;
        CheckpointWhenIdle(0);

        RawReceipt sale;
        QList<RawReceipt> receipts;
        RawOf(MakeBenchTransferSale(d, rng, day), &sale, &receipts);
        baseline << raw.postTransferSale(sale, receipts);
        raw.checkpoint();
    }
    f.postingMs = Median(posting);
    f.deletionMs = Median(deletion);
    f.baselineMs = Median(baseline);
    std::printf("median posting %.3f ms, deletion %.3f ms, raw SQLite %.3f ms (%d runs)\n\n", f.postingMs,
                f.deletionMs, f.baselineMs, runs);
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_transfer_sale measures the embedded engine\n");
        return 1;
    }
    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-30s %12s %12s\n", "", "small", "large");
    std::printf("%-30s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-30s %12.3f %12.3f\n", "transfer posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-30s %12.3f %12.3f\n", "transfer deletion, median ms", a.deletionMs, b.deletionMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-30s %12.2f %12.2f  (target at most 3)\n", "posting / raw", a.postingMs / a.baselineMs,
                b.postingMs / b.baselineMs);
    std::printf("%-30s %12.2f %12.2f  (target at most 3)\n", "deletion / raw", a.deletionMs / a.baselineMs,
                b.deletionMs / b.baselineMs);
    std::printf("large / small: posting %.2f, deletion %.2f (target at most 1.5)\n", b.postingMs / a.postingMs,
                b.deletionMs / a.deletionMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_transfer_sale
