// Posting a processing order of 20 products with 5 materials each on a small
// and on a large history, beside a raw SQLite program writing the rows of
// another such order; and the processing picker's list of 50,000 goods
// ordered by how often they were processed, beside the bare select.
//
//   benchmarks bench_production [small-journal-rows [large-journal-rows [runs [picker-goods]]]]
//
// For each size: a new database with master data and a history of receipts
// and sales written in bulk; 40 finished products, each with a formula of 5
// of 200 raw materials taken from the warehouses in turn, the materials in
// ample stock. Each run enters an order of 20 of the products (the lines are
// written before the clock starts, as the window writes them while the order
// is entered) and times its posting alone; the raw program then writes the
// rows of another order entered the same way. Every other run then deletes
// the order it posted, timed beside the same raw figure.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/query.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/cpjgcx_posting.h"
#include "production/engine/documentkinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "production/engine/namespace.h"

namespace bench_production {

using namespace production;

namespace {

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double baselineMs = 0;
    double deletionMs = 0;
};

// `n` distinct random entries of the list.
QStringList Pick(QRandomGenerator& rng, QStringList from, int n)
{
    std::shuffle(from.begin(), from.end(), rng);
    return from.mid(0, n);
}

// Finished products with formulas of raw materials in ample stock; gives the products.
QStringList SeedFormulas(const BenchData& d, QRandomGenerator& rng)
{
    const QStringList products = d.goods.mid(0, 40);
    const QStringList materials = d.goods.mid(40, 200);
    Transaction t;
    for (const QString& p : products)
        ExecSql(QStringLiteral("update kzm_goods set g_lx='成品' where g_sn=?"), {p});
    int turn = 0;
    for (const QString& m : materials) {
        ExecSql(QStringLiteral("update kzm_goods set g_lx='原材料' where g_sn=?"), {m});
        const QString w = d.warehouses.at(turn++ % d.warehouses.size());
        if (ExecSql(QStringLiteral("update kzm_kcsp set kc_sl=kc_sl+1000000 where ck_sn=? and g_sn=?"), {w, m}) == 0)
            ExecSql(QStringLiteral("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 1000000, 1, 0)"),
                    {w, m});
        ExecSql(QStringLiteral("update kzm_goods set g_kc=g_kc+1000000 where g_sn=?"), {m});
    }
    for (const QString& p : products) {
        for (const QString& m : Pick(rng, materials, 5)) {
            const QString w = d.warehouses.at(materials.indexOf(m) % d.warehouses.size());
            ExecSql(QStringLiteral("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, ?, ?)"),
                    {p, m, w, Money::fromInt64(1 + rng.bounded(4)) / Money::fromInt64(2)});
        }
    }
    t.commit();
    return products;
}

ProcessingOrder EnterOrder(const BenchData& d, QRandomGenerator& rng, const QStringList& products, const QString& date)
{
    const QString no = ReserveDocNo(ProcessingOrderKind(), date);
    for (const QString& p : Pick(rng, products, 20)) {
        const auto added = AddProcessingProduct(PostingContext::Current(), no, p, Money::fromInt64(1 + rng.bounded(3)));
        if (!added) throw DbError(added.refusal(), {});
    }
    return {no, d.warehouses.first(), d.staff.first(), QStringLiteral("100001"), date, QStringLiteral("bench")};
}

RawLine RawLineOf(const Query& q, int row, int first)
{
    return {q.text(row, first),
            q.text(row, first + 1),
            q.text(row, first + 2),
            q.text(row, first + 3),
            q.text(row, first + 4),
            q.text(row, first + 5),
            Money::fromVariant(q.value(row, first + 6)),
            Money::fromVariant(q.value(row, first + 7)),
            Money::fromVariant(q.value(row, first + 8))};
}

// The rows of an entered order as a raw program would write them.
RawProcessing RawOf(const ProcessingOrder& o)
{
    RawProcessing raw{o.docNo, o.warehouseCode, QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=?"), {o.warehouseCode}),
                      o.deptCode, o.handlerCode, QueryScalar(QStringLiteral("select u_name from kzm_user where u_sn=?"), {o.handlerCode}),
                      o.date, {}, {}};
    Query p(QStringLiteral("RawProducts"));
    p.setSql(QStringLiteral("select l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, l.jg_cb, l.jg_sl, l.jg_zcb "
                            "from kzm_scjgdlb l join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
             {o.docNo});
    p.open();
    for (int i = 0; i < p.recordCount(); ++i) raw.products << RawLineOf(p, i, 0);
    Query m(QStringLiteral("RawMaterials"));
    m.setSql(QStringLiteral("select m.pl_gsn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, m.pl_dj, m.pl_zsl, "
                            "m.pl_zcb, m.ck_sn, c.ck_name, l.jg_sl from kzm_scjgdpl m join kzm_goods g on g.g_sn=m.pl_gsn "
                            "join kzm_ckxx c on c.ck_sn=m.ck_sn join kzm_scjgdlb l on l.gl_djh=m.gl_djh and l.g_sn=m.g_sn "
                            "where m.gl_djh=? order by m.id"),
             {o.docNo});
    m.open();
    for (int i = 0; i < m.recordCount(); ++i)
        raw.materials.append({RawLineOf(m, i, 0), m.text(i, 9), m.text(i, 10), Money::fromVariant(m.value(i, 11))});
    return raw;
}

Figures Measure(qint64 journalRows, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    const int documents = int(journalRows / o.linesPerReceipt);
    o.bulkReceipts = documents / 2;
    o.bulkSales = documents - documents / 2;
    QElapsedTimer t;
    t.start();
    const BenchData d = GenerateBenchData(o, true);
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows in %.1f s\n", (long long)f.journalRows, t.elapsed() / 1000.0);

    QRandomGenerator rng(13);
    const QStringList products = SeedFormulas(d, rng);
    const QString day = d.lastDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> posting, baseline, deletion;
    for (int i = 0; i < runs; ++i) {
        const ProcessingOrder order = EnterOrder(d, rng, products, day);
        QElapsedTimer c;
        c.start();
        if (const auto posted = PostProcessingOrder(PostingContext::Current(), order); !posted)
            throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        if (i % 2 == 1) {
            c.restart();
            if (const auto deleted = DeleteProcessingOrder(PostingContext::Current(), order.docNo); !deleted)
                throw DbError(deleted.refusal(), {});
            deletion << c.nsecsElapsed() / 1e6;
        }
        const ProcessingOrder other = EnterOrder(d, rng, products, day);
        baseline << raw.postProcessing(RawOf(other));
        GiveUpDocNo(other.docNo);
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    f.deletionMs = Median(deletion);
    std::printf("median posting %.3f ms, deletion %.3f ms, median raw SQLite %.3f ms (%d runs)\n\n", f.postingMs,
                f.deletionMs, f.baselineMs, runs);
    return f;
}

// The picker's list over `goods` products, each with a formula, against the
// bare select of the same columns in the same order.
void MeasurePicker(int goods, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.goods = goods;
    const BenchData d = GenerateBenchData(o, false);
    QRandomGenerator rng(17);
    {
        Transaction t;
        ExecSql(QStringLiteral("update kzm_goods set g_lx='成品', g_jy=0"));
        for (const QString& g : d.goods) {
            ExecSql(QStringLiteral("update kzm_goods set g_jgpl=? where g_sn=?"), {int(rng.bounded(100)), g});
            ExecSql(QStringLiteral("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, '100002', 1)"),
                    {g, d.goods.first()});
        }
        t.commit();
    }
    ExecSql(QStringLiteral("analyze"));
    const PostingContext ctx = PostingContext::Current();
    const SqlText picker = ProcessingPickerSql(ctx, ProcessingTarget::Entry, QStringLiteral("JG000000000000"));
    int rows = 0, bareRows = 0;
    const double pickerMs = TimedMs(
        [&] {
            Query q(QStringLiteral("BenchPicker"));
            q.setSql(picker.sql, picker.params);
            q.open();
            rows = q.recordCount();
        },
        runs);
    const double bareMs = TimedMs(
        [&] {
            Query q(QStringLiteral("BenchBare"));
            q.setSql(QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, g.g_jm, g.g_jgpl "
                                    "from kzm_goods g order by g.g_jgpl desc, g.id"));
            q.open();
            bareRows = q.recordCount();
        },
        runs);
    std::printf("picker list: %d rows in %.3f ms, bare select %d rows in %.3f ms, ratio %.2f (target at most 2)\n", rows,
                pickerMs, bareRows, bareMs, pickerMs / bareMs);
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    const int pickerGoods = argc > 4 ? std::atoi(argv[4]) : 50000;
    if (engine::IsServer()) {
        std::printf("bench_production measures the embedded engine\n");
        return 1;
    }
    RegisterDocumentKinds();
    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs);
    std::printf("%-30s %12s %12s\n", "", "small", "large");
    std::printf("%-30s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-30s %12.3f %12.3f\n", "order posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-30s %12.3f %12.3f\n", "order deletion, median ms", a.deletionMs, b.deletionMs);
    std::printf("large / small %.2f (target at most 1.5); posting / raw %.2f and %.2f (target at most 3)\n",
                b.postingMs / a.postingMs, a.postingMs / a.baselineMs, b.postingMs / b.baselineMs);
    std::printf("deletion: large / small %.2f (target at most 1.5); deletion / raw %.2f and %.2f (target at most 3)\n\n",
                b.deletionMs / a.deletionMs, a.deletionMs / a.baselineMs, b.deletionMs / b.baselineMs);
    MeasurePicker(pickerGoods, runs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_production
