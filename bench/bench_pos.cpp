// Ringing up a goods and paying a counter bill of 10 lines on a small and on
// a large history (20,000 goods), beside a raw SQLite program writing the
// same rows; holding a bill and bringing it back.
//
//   benchmarks bench_pos [small-journal-rows [large-journal-rows [runs]]]
//
// For each size: a new database with master data (every goods in stock in
// every warehouse) and a history of receipts
// and sales in equal parts (the last 250 of each posted through the real
// postings, the rest written in bulk). Then `runs` ring-ups, each the goods
// looked up by its code in the till's goods list, the line written and the
// bill's total read. Then `runs` payments of 10-line bills,
// each timed alone (the lines are written before the clock starts, as the
// till writes them while the bill is rung up), and beside each the raw
// program writing the rows of another such bill on the same file: the sale's
// rows and the counter bill with its lines. Then `runs` bills held and
// brought back, each step timed alone. Selling without stock is allowed, so
// that no random bill is refused. Then `runs` returns at the till, each
// taking back the whole of one of the paid bills, timed alone, beside the raw
// program writing the rows of a counter sale of as many lines (the same rows
// as a return: the counter's header and lines, the customer document's
// header and lines, cash, ledger, figures, journal and stock). Prints
// medians and ratios.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "pos/engine/posxs_held.h"
#include "pos/engine/posxs_lines.h"
#include "pos/engine/posxs_posting.h"
#include "pos/engine/posxs_th_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>

#include "pos/engine/namespace.h"

namespace bench_pos {

using namespace pos;

namespace {

constexpr int kLines = 10;

struct Figures {
    qint64 journalRows = 0;
    double ringUpMs = 0;
    double paymentMs = 0;
    double baselineMs = 0;
    double holdMs = 0;
    double recallMs = 0;
    double returnMs = 0;
    double returnBaselineMs = 0;
};

// The whole of a paid bill taken back, the refund what it took.
PosReturn WholeReturnOf(const QString& bill)
{
    PosReturn r;
    r.saleNo = bill;
    r.paymentDecimals = 2;
    Query q(QStringLiteral("BenchPosReturnLines"));
    q.setSql(QStringLiteral("select id, g_sn, pos_sl from kzm_posxssp where gl_djh=? order by id"), {bill});
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        PosReturnLine l;
        l.saleLineId = q.value(i, 0).toLongLong();
        l.goods = q.text(i, 1);
        l.qty = Money::fromVariant(q.value(i, 2));
        r.lines.append(l);
    }
    r.refund = QueryMoney(QStringLiteral("select pos_yfje from kzm_posxsd where gl_djh=?"), {bill});
    return r;
}

template <class F>
double Timed(F&& f)
{
    QElapsedTimer c;
    c.start();
    f();
    return c.nsecsElapsed() / 1e6;
}

template <class T>
void OrThrow(const Outcome<T>& o)
{
    if (!o) throw DbError(o.refusal(), {});
}

Figures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    BenchDataOptions o = ReceiptsAndSalesOf(journalRows);
    o.goods = Sized(20000, 200);
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    ExecSql(QStringLiteral("update kzm_xtcs set cs_kc=1"));
    // The till offers every goods of the warehouse: each has stock in each
    // warehouse on either history, so both look through the same list.
    ExecSql(QStringLiteral("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl, kc_jgsl, kc_scsl, kc_sccb) "
                           "select w.ck_sn, g.g_sn, 100, g.g_jj, 0, 0, 0, 0 from kzm_goods g cross join kzm_ckxx w "
                           "where not exists (select 1 from kzm_kcsp k where k.ck_sn=w.ck_sn and k.g_sn=g.g_sn)"));
    ExecSql(QStringLiteral("update kzm_goods set g_kc=(select sum(k.kc_sl) from kzm_kcsp k where k.g_sn=kzm_goods.g_sn)"));
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);

    QRandomGenerator rng(11);
    const QDate day = QDate::currentDate();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> ringUp, payment, baseline, hold, recall, returns, returnBaseline;
    QStringList paid;
    for (int i = 0; i < runs; ++i) {
        const Sale s = MakeBenchSale(d, rng, day, 1);
        const QString goods = d.goods.at(rng.bounded(d.goods.size()));
        ringUp << Timed([&] {
            Query q(QStringLiteral("BenchPosGoods"));
            const SqlText found = PosGoodsSql(s.warehouseCode, goods);
            q.setSql(found.sql, found.params);
            q.open();
            OrThrow(RingUpGoods(PostingContext::Current(), s.docNo, s.warehouseCode, goods, Money(1)));
            (void)PosBillTotal(s.docNo);
        });
        ClearPosBill(s.docNo);
        GiveUpDocNo(s.docNo);
    }
    for (int i = 0; i < runs; ++i) {
        const PosSale p = TillPaymentOf(MakeBenchSale(d, rng, day, kLines));
        payment << Timed([&] { OrThrow(PostPosSale(PostingContext::Current(), p)); });
        paid << p.docNo;
        baseline << raw.postCounterSale(RawSaleOf(MakeBenchSale(d, rng, day, kLines)));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    for (int i = 0; i < runs; ++i) {
        const Sale s = MakeBenchSale(d, rng, day, kLines);
        const PosHold h{s.docNo, s.customerCode, s.handlerCode, s.warehouseCode, QString()};
        hold << Timed([&] { OrThrow(HoldBill(PostingContext::Current(), h)); });
        recall << Timed([&] { OrThrow(RecallHeldBill(s.docNo)); });
        GiveUpDocNo(s.docNo);
        CheckpointWhenIdle(0);
    }
    for (const QString& bill : std::as_const(paid)) {
        const PosReturn r = WholeReturnOf(bill);
        returns << Timed([&] { OrThrow(PostPosReturn(PostingContext::Current(), r)); });
        returnBaseline << raw.postCounterSale(RawSaleOf(MakeBenchSale(d, rng, day, int(r.lines.size()))));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.returnMs = Median(returns);
    f.returnBaselineMs = Median(returnBaseline);
    f.ringUpMs = Median(ringUp);
    f.paymentMs = Median(payment);
    f.baselineMs = Median(baseline);
    f.holdMs = Median(hold);
    f.recallMs = Median(recall);
    std::printf("median payment %.3f ms, raw SQLite %.3f ms, hold %.3f ms, recall %.3f ms (%d runs)\n\n", f.paymentMs,
                f.baselineMs, f.holdMs, f.recallMs, runs);
    return f;
}

} // namespace

}

// Declared in benchdata.h.
pos::PosSale TillPaymentOf(const Sale& s)
{
    pos::PosSale p;
    p.docNo = s.docNo;
    p.customerCode = s.customerCode;
    p.warehouseCode = s.warehouseCode;
    p.handlerCode = s.handlerCode;
    p.accountCode = s.accountCode;
    p.note = s.note;
    p.paymentDecimals = 2;
    p.tendered = Money(1000000);
    return p;
}

namespace bench_pos {

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    if (engine::IsServer()) {
        std::printf("bench_pos measures the embedded engine\n");
        return 1;
    }

    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-30s %12s %12s\n", "", "small", "large");
    std::printf("%-30s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-30s %12.3f %12.3f\n", "ring-up, median ms", a.ringUpMs, b.ringUpMs);
    std::printf("%-30s %12.3f %12.3f\n", "10-line payment, median ms", a.paymentMs, b.paymentMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-30s %12.2f %12.2f  (target at most 3)\n", "payment / raw", a.paymentMs / a.baselineMs,
                b.paymentMs / b.baselineMs);
    std::printf("%-30s %12.3f %12.3f\n", "hold, median ms", a.holdMs, b.holdMs);
    std::printf("%-30s %12.3f %12.3f\n", "recall, median ms", a.recallMs, b.recallMs);
    std::printf("%-30s %12.3f %12.3f\n", "whole return, median ms", a.returnMs, b.returnMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.returnBaselineMs, b.returnBaselineMs);
    std::printf("%-30s %12.2f %12.2f  (target at most 3)\n", "return / raw", a.returnMs / a.returnBaselineMs,
                b.returnMs / b.returnBaselineMs);
    std::printf("large / small ring-up: %.2f (target at most 3)\n", b.ringUpMs / a.ringUpMs);
    std::printf("large / small return: %.2f (target at most 1.5)\n", b.returnMs / a.returnMs);
    std::printf("large / small payment: %.2f (target at most 1.5)\n", b.paymentMs / a.paymentMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_pos
