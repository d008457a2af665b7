// Posting an outsourced processing order of 50 material lines on a small and
// on a large history, beside a raw SQLite program writing the rows of the same
// order; and the summaries of the outsourcing query over the large history,
// for one month and for all time, each beside the same statement over the raw
// connection, the rounds alternated.
//
//   benchmarks bench_outsourcing [orders [runs]]
//
// Both histories start as a new database with master data and 10,000 journal
// rows of receipts and sales; the large one then gets, written by statement,
// `orders` outsourced orders (default 100,000) of 9 material lines each with
// their journal rows, and an adjustment of 2 lines (one sending more, one
// taking back) for every other order: with the default a million material and
// adjustment lines over three years. One product has a formula of 50 raw
// materials in ample stock spread over the warehouses. Each run stages the
// order's materials from the formula (as the window does while the order is
// entered, before the clock starts) and times the posting alone; the raw
// program then writes the rows of the same order staged again.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/engine.h"
#include "core/query.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "production/engine/namespace.h"

namespace bench_outsourcing {

using namespace production;

namespace {

constexpr int kMaterials = 50;

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double baselineMs = 0;
};

// The product with a formula of 50 raw materials in ample stock; gives the product.
QString SeedFormula(const BenchData& d)
{
    const QString product = d.goods.at(0);
    Transaction t;
    ExecSql(QStringLiteral("update kzm_goods set g_lx='成品' where g_sn=?"), {product});
    for (int i = 0; i < kMaterials; ++i) {
        const QString m = d.goods.at(40 + i);
        const QString w = d.warehouses.at(i % d.warehouses.size());
        ExecSql(QStringLiteral("update kzm_goods set g_lx='原材料', g_jj=2 where g_sn=?"), {m});
        if (ExecSql(QStringLiteral("update kzm_kcsp set kc_sl=kc_sl+1000000 where ck_sn=? and g_sn=?"), {w, m}) == 0)
            ExecSql(QStringLiteral("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 1000000, 2, 0)"),
                    {w, m});
        ExecSql(QStringLiteral("update kzm_goods set g_kc=g_kc+1000000 where g_sn=?"), {m});
        ExecSql(QStringLiteral("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values (?, ?, ?, ?)"),
                {product, m, w, Money::fromInt64(1 + i % 3)});
    }
    t.commit();
    return product;
}

// The order's staged materials as the raw program would write them.
RawOutsourcing RawOf(const OutsourcedOrder& o, const QString& docNo, const QString& operatorName)
{
    RawOutsourcing raw{docNo, o.product, o.processor, o.deptCode, o.handlerCode,
                       QueryScalar(QStringLiteral("select u_name from kzm_user where u_sn=?"), {o.handlerCode}),
                       operatorName, o.date, o.completion, o.qty, o.fee, {}};
    Query m(QStringLiteral("RawOutsourced"));
    m.setSql(QStringLiteral("select t.pl_gsn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, t.pl_dj, t.pl_zsl, "
                            "t.pl_zcb, t.ck_sn, c.ck_name, t.pl_sl from kzm_scjgdpltmp t join kzm_goods g on g.g_sn=t.pl_gsn "
                            "join kzm_ckxx c on c.ck_sn=t.ck_sn where t.a_name=? order by t.id"),
             {operatorName});
    m.open();
    for (int i = 0; i < m.recordCount(); ++i)
        raw.materials.append({{m.text(i, 0), m.text(i, 1), m.text(i, 2), m.text(i, 3), m.text(i, 4), m.text(i, 5),
                               Money::fromVariant(m.value(i, 6)), Money::fromVariant(m.value(i, 7)),
                               Money::fromVariant(m.value(i, 8))},
                              m.text(i, 9),
                              m.text(i, 10),
                              Money::fromVariant(m.value(i, 11))});
    return raw;
}

// `orders` outsourced orders over the three years before the last day, each
// with 9 material lines and their journal rows, and an adjustment of 2 lines
// for every other order, written by statement.
void AddOutsourcingHistory(const BenchData& d, int orders)
{
    Transaction t;
    ExecSql(QStringLiteral("create temp table bench_goods (pos integer primary key, g varchar(32))"));
    ExecSql(QStringLiteral("create temp table bench_wh (pos integer primary key, c varchar(8))"));
    ExecSql(QStringLiteral("create temp table bench_sup (pos integer primary key, s varchar(8))"));
    for (int i = 0; i < 240 && i < d.goods.size(); ++i)
        ExecSql(QStringLiteral("insert into bench_goods (pos, g) values (?, ?)"), {i, d.goods.at(i)});
    for (int i = 0; i < d.warehouses.size(); ++i)
        ExecSql(QStringLiteral("insert into bench_wh (pos, c) values (?, ?)"), {i, d.warehouses.at(i)});
    for (int i = 0; i < d.suppliers.size(); ++i)
        ExecSql(QStringLiteral("insert into bench_sup (pos, s) values (?, ?)"), {i, d.suppliers.at(i)});
    const int whs = int(d.warehouses.size()), sups = int(d.suppliers.size());
    const QString last = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    const QString staff = d.staff.first();
    const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) ");
    // Order k: its day, processor, department and product follow from k.
    const auto day = [](const QString& k) { return QStringLiteral("date(?, '-' || ((%1) % 1095) || ' days')").arg(k); };
    const auto processor = [sups](const QString& k) {
        return QStringLiteral("(select s from bench_sup where bench_sup.pos=(%1) % %2)").arg(k).arg(sups);
    };
    const auto product = [](const QString& k) {
        return QStringLiteral("(select g from bench_goods where bench_goods.pos=(%1) % 40)").arg(k);
    };
    const QString wh = QStringLiteral("(select c from bench_wh where bench_wh.pos=i % %1)").arg(whs);
    const QString material = QStringLiteral("(select g from bench_goods where bench_goods.pos=40 + (i * 7) % 200)");
    ExecSql(numbers + QStringLiteral("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, de_sn, ck_sn, wf_fdrq, wf_wcrq, wf_sl, "
                                     "wf_dj, wf_yfje, wf_sfje, wf_shsl, wf_flag, wf_note, u_sn, a_name) select 'WFB' || i, "
                                     "%1, %2, case when i % 2=0 then '100001' else '100002' end, '', %3, %3, 1 + i % 5, 3, "
                                     "3 * (1 + i % 5), case when i % 3=0 then 3 * (1 + i % 5) else 0 end, case when i % 3=0 "
                                     "then 1 + i % 5 else 0 end, case when i % 3=0 then '1' else '0' end, '', ?, 'admin' "
                                     "from n")
                          .arg(product(QStringLiteral("i")), processor(QStringLiteral("i")), day(QStringLiteral("i"))),
            {orders, last, last, staff});
    ExecSql(numbers + QStringLiteral("insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, "
                                     "pl_note, ck_sn, a_name) select 'WFB' || (i / 9 + 1), %1, %2, 1 + i % 3, 2, 2, "
                                     "(1 + i % 3) * (1 + (i / 9 + 1) % 5), 2 * (1 + i % 3) * (1 + (i / 9 + 1) % 5), '', "
                                     "%3, 'admin' from n")
                          .arg(product(QStringLiteral("i / 9 + 1")), material, wh),
            {9 * orders});
    ExecSql(numbers + QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, "
                                     "gg_name, color_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, "
                                     "ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc) select 'pl', 'WFB' || (i / 9 + 1), %1, "
                                     "g.g_sn, g.g_name, g.g_jm, g.dw_name, '', '', 2, 1 + i % 3, 2 * (1 + i % 3), 0, '', "
                                     "'admin', w.c, '', '', '外发配料消耗', 1, '', 0 from n join bench_goods b on "
                                     "b.pos=40 + (i * 7) % 200 join kzm_goods g on g.g_sn=b.g join bench_wh w on "
                                     "w.pos=i % %2")
                          .arg(day(QStringLiteral("i / 9 + 1")))
                          .arg(whs),
            {9 * orders, last});
    // Adjustment j names order 2j, of its processor, a few days later.
    const int adjustments = orders / 2;
    ExecSql(numbers + QStringLiteral("insert into kzm_wftzd (gl_djh, ck_sn, ghs_sn, wt_rq, wt_note, u_sn, a_name) "
                                     "select 'WTB' || i, %1, %2, date(?, '-' || (max(0, (2 * i) % 1095 - 3)) || ' days'), "
                                     "'', ?, 'admin' from n")
                          .arg(wh, processor(QStringLiteral("2 * i"))),
            {adjustments, last, staff});
    ExecSql(numbers + QStringLiteral("insert into kzm_wftzdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, "
                                     "pl_note, ck_sn, a_name, gl_djh2) select 'WTB' || (i / 2 + 1), %1, %2, 1, 2, 2, case "
                                     "when i % 2=0 then 2 else -1 end, case when i % 2=0 then 4 else -2 end, '', %3, "
                                     "'admin', 'WFB' || (2 * (i / 2 + 1)) from n")
                          .arg(product(QStringLiteral("2 * (i / 2 + 1)")), material, wh),
            {2 * adjustments});
    ExecSql(QStringLiteral("drop table bench_goods"));
    ExecSql(QStringLiteral("drop table bench_wh"));
    ExecSql(QStringLiteral("drop table bench_sup"));
    t.commit();
}

// Each summary of the outsourcing query for the last full month and for all
// time, beside the same statement over the raw connection, the rounds
// alternated.
void MeasureSummaries(RawBaseline& raw, const BenchData& d, int runs)
{
    const QDate first = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    const OutsourcingQuery month{first.toString(QStringLiteral("yyyy-MM-dd")),
                                 first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))};
    const OutsourcingQuery always{QStringLiteral("1900-01-01"), QStringLiteral("2999-12-31")};
    struct Summary {
        const char* name;
        std::function<SqlText(const OutsourcingQuery&)> statement;
    };
    const QList<Summary> summaries{
        {"materials sent", [](const OutsourcingQuery& q) { return OutsourcedMaterialSummarySql(q); }},
        {"adjustments", [](const OutsourcingQuery& q) { return AdjustmentSummarySql(q); }},
        {"departments, products",
         [](const OutsourcingQuery& q) { return OutsourcedProductStatsSql(OutsourcingGroup::Department, q); }},
        {"departments, materials",
         [](const OutsourcingQuery& q) { return OutsourcedMaterialStatsSql(OutsourcingGroup::Department, q); }},
        {"processors, products",
         [](const OutsourcingQuery& q) { return OutsourcedProductStatsSql(OutsourcingGroup::Processor, q); }},
        {"processors, materials",
         [](const OutsourcingQuery& q) { return OutsourcedMaterialStatsSql(OutsourcingGroup::Processor, q); }},
    };
    UseBenchCache(raw);
    double worst = 0;
    for (const Summary& s : summaries)
        for (const auto& [when, q] : {std::pair{"month", &month}, std::pair{"all time", &always}}) {
            const StatementFigure f = MeasureStatement(raw, s.statement(*q), runs);
            worst = std::max(worst, f.rounds.ratio.median);
            std::printf("%-24s %-8s %s\n", s.name, when, ShownFigure(f).constData());
        }
    std::printf("outsourcing query summaries: worst summary / bare statement %.2f (target at most 3)\n\n", worst);
}

Figures Measure(int orders, int runs)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = 250;
    o.bulkSales = 250;
    const BenchData d = GenerateBenchData(o, false);
    if (orders > 0) {
        QElapsedTimer t;
        t.start();
        AddOutsourcingHistory(d, orders);
        std::printf("outsourcing history: %d orders in %.1f s\n", orders, t.elapsed() / 1000.0);
    }
    Figures f;
    f.journalRows = JournalRows();
    std::printf("history: %lld journal rows, %s outsourced orders, %s material and adjustment lines\n",
                (long long)f.journalRows, qPrintable(QueryScalar(QStringLiteral("select count(*) from kzm_wfjgd"))),
                qPrintable(QueryScalar(QStringLiteral("select (select count(*) from kzm_wfjgdpl) + (select count(*) from "
                                                      "kzm_wftzdpl)"))));

    const QString product = SeedFormula(d);
    const QString day = d.lastDay.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const PostingContext ctx = PostingContext::Current();
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    const OutsourcedOrder order{product, d.suppliers.first(), QStringLiteral("100001"), d.staff.first(), day, day,
                                Money::fromInt64(2), Money::fromInt64(5), QStringLiteral("bench"), {}, QStringLiteral("K-WF")};
    QList<double> posting, baseline;
    for (int i = 0; i < runs; ++i) {
        if (StageOrderMaterials(ctx, order.key, product, order.qty) != kMaterials) throw DbError(QStringLiteral("formula"), {});
        QElapsedTimer c;
        c.start();
        const auto posted = PostOutsourcedOrder(PostingContext::Current(), order);
        if (!posted) throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        StageOrderMaterials(ctx, order.key, product, order.qty);
        baseline << raw.postOutsourcing(RawOf(order, QStringLiteral("WFR%1").arg(i), ctx.operatorName));
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    std::printf("median posting %.3f ms, median raw SQLite %.3f ms (%d runs)\n\n", f.postingMs, f.baselineMs, runs);
    if (orders > 0) MeasureSummaries(raw, d, std::min(runs, 7));
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
    if (engine::IsServer()) {
        std::printf("bench_outsourcing measures the embedded engine\n");
        return 1;
    }
    production::RegisterDocumentKinds();
    const Figures a = Measure(0, runs);
    const Figures b = Measure(orders, runs);
    std::printf("%-30s %12s %12s\n", "", "small", "large");
    std::printf("%-30s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-30s %12.3f %12.3f\n", "order posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("large / small %.2f (target at most 1.5); posting / raw %.2f and %.2f (target at most 3)\n",
                b.postingMs / a.postingMs, a.postingMs / a.baselineMs, b.postingMs / b.baselineMs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_outsourcing
