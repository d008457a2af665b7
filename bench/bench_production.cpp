// Posting a processing order of 20 products with 5 materials each on a small
// and on a large history, beside a raw SQLite program writing the rows of
// another such order; and the processing picker's list of 50,000 goods
// ordered by how often they were processed, beside the same statement over
// the raw connection.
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
// the order it posted, timed beside the same raw figure. Both histories start
// their runs alike: everything written so far in the database file and on
// disk, the write-ahead file empty.
//
// Beside the times, the pages each commit writes into the write-ahead file
// (medians) for the posting, the deletion and the raw program: the pages an
// order touches grow with the history where its goods' rows lie in more index
// pages, and a commit's write and flush grow with them, for the raw program
// as much as for ours.
//
// On the large history the production query's views are then timed over a
// history of production and department documents (`view-documents` of them,
// default 100,000: four in ten processing orders of 2 products and 5
// materials, three in ten production in and return documents and three in ten
// requisitions and returns of 3 lines each, their journal rows with them),
// for one month and for all time, each beside the same statement over the raw
// connection, the rounds alternated (target at most 3).
//
//   benchmarks bench_production [small [large [runs [picker-goods [view-documents]]]]]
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
#include "production/engine/cpjgcx_query.h"
#include "production/engine/documentkinds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>

#include "production/engine/namespace.h"

namespace bench_production {

using namespace production;

namespace {

struct Figures {
    qint64 journalRows = 0;
    double postingMs = 0;
    double baselineMs = 0;
    double deletionMs = 0;
    double postingPages = 0, baselinePages = 0, deletionPages = 0;
};

// The pages the program's connection has written (into the write-ahead file,
// at its commits) since the last call.
int PagesWritten()
{
    const QVariant h = QSqlDatabase::database(QString::fromLatin1(kMainConnection)).driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return 0;
    int current = 0, highest = 0;
    sqlite3_db_status(*static_cast<sqlite3* const*>(h.constData()), SQLITE_DBSTATUS_CACHE_WRITE, &current, &highest, 1);
    return current;
}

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

void MeasureViews(RawBaseline& raw, const BenchData& d, int documents, int runs);

Figures Measure(qint64 journalRows, int runs, int viewDocuments = 0)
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
    // The history copied into the database file and flushed, the write-ahead
    // file emptied: the runs neither wait for the load's writes to reach the
    // disk nor read through its write-ahead file, whatever its size.
    ExecSql(QStringLiteral("pragma wal_checkpoint(TRUNCATE)"));
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    QList<double> posting, baseline, deletion, postingPages, baselinePages, deletionPages;
    for (int i = 0; i < runs; ++i) {
        const ProcessingOrder order = EnterOrder(d, rng, products, day);
        QElapsedTimer c;
        PagesWritten();
        c.start();
        if (const auto posted = PostProcessingOrder(PostingContext::Current(), order); !posted)
            throw DbError(posted.refusal(), {});
        posting << c.nsecsElapsed() / 1e6;
        postingPages << PagesWritten();
        if (i % 2 == 1) {
            c.restart();
            if (const auto deleted = DeleteProcessingOrder(PostingContext::Current(), order.docNo); !deleted)
                throw DbError(deleted.refusal(), {});
            deletion << c.nsecsElapsed() / 1e6;
            deletionPages << PagesWritten();
        }
        const ProcessingOrder other = EnterOrder(d, rng, products, day);
        const RawProcessing rawOrder = RawOf(other);
        raw.pagesWritten();
        baseline << raw.postProcessing(rawOrder);
        baselinePages << raw.pagesWritten();
        GiveUpDocNo(other.docNo);
        CheckpointWhenIdle(0);
        raw.checkpoint();
    }
    f.postingMs = Median(posting);
    f.baselineMs = Median(baseline);
    f.deletionMs = Median(deletion);
    f.postingPages = Median(postingPages);
    f.baselinePages = Median(baselinePages);
    f.deletionPages = Median(deletionPages);
    std::printf("median posting %.3f ms, deletion %.3f ms, median raw SQLite %.3f ms (%d runs)\n", f.postingMs,
                f.deletionMs, f.baselineMs, runs);
    std::printf("median pages written: posting %.0f, deletion %.0f, raw SQLite %.0f\n\n", f.postingPages,
                f.deletionPages, f.baselinePages);
    if (viewDocuments > 0) MeasureViews(raw, d, viewDocuments, std::min(runs, 7));
    return f;
}

// The picker's list over `goods` products, each with a formula, against the
// same statement over the raw connection, the rounds alternated.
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
    const SqlText picker = ProcessingPickerSql(QStringLiteral("JG000000000000"), ProcessingTarget::Entry, QStringLiteral("JG000000000000"));
    RawBaseline raw(QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName());
    UseBenchCache(raw);
    std::printf("picker list: %s (target at most 2)\n", ShownFigure(MeasureStatement(raw, picker, runs)).constData());
}


// A history of production and department documents written by statement:
// `documents` of them spread over the three years before `lastDay`.
void AddProductionHistory(const BenchData& d, int documents)
{
    Transaction t;
    ExecSql(QStringLiteral("create temp table bench_goods (pos integer primary key, g varchar(32))"));
    ExecSql(QStringLiteral("create temp table bench_wh (pos integer primary key, c varchar(8))"));
    for (int i = 0; i < 240 && i < d.goods.size(); ++i)
        ExecSql(QStringLiteral("insert into bench_goods (pos, g) values (?, ?)"), {i, d.goods.at(i)});
    for (int i = 0; i < d.warehouses.size(); ++i)
        ExecSql(QStringLiteral("insert into bench_wh (pos, c) values (?, ?)"), {i, d.warehouses.at(i)});
    const int whs = int(d.warehouses.size());
    const QString last = d.lastDay.toString(QStringLiteral("yyyy-MM-dd"));
    // The days of the history, as a document number gives them (yyMMdd).
    ExecSql(QStringLiteral("create temp table bench_day (pos integer primary key, ymd varchar(6))"));
    ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<1094) "
                           "insert into bench_day (pos, ymd) select i, substr(replace(date(?, '-' || i || ' days'), "
                           "'-', ''), 3) from n"),
            {last});
    const QString staff = d.staff.first();
    const int orders = documents * 4 / 10, production = documents * 3 / 10, depts = documents - orders - production;
    // i runs over the documents of a kind; its day, warehouse and department follow from it.
    const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) ");
    const QString day = QStringLiteral("date(?, '-' || (i % 1095) || ' days')");
    const QString wh = QStringLiteral("(select c from bench_wh where bench_wh.pos=i % %1)").arg(whs);
    const QString dept = QStringLiteral("case when i % 2=0 then '100001' else '100002' end");
    // The number of the j-th document of a kind, as the program numbers them:
    // the prefix, its day (yyMMdd) and its place among that day's documents
    // (six digits from 010001; fewer than 90,000 documents a day here).
    auto number = [](const QString& prefix, const QString& j) {
        return QStringLiteral("%1 || (select ymd from bench_day where bench_day.pos=(%2) % 1095) || "
                              "'0' || (10001 + (%2) / 1095)")
            .arg(prefix, j);
    };
    const QString scPrefix = QStringLiteral("case when %1 % 2=0 then 'SC' else 'ST' end");
    const QString lyPrefix = QStringLiteral("case when %1 % 2=0 then 'LY' else 'LT' end");
    ExecSql(numbers + QStringLiteral("insert into kzm_scjgd (gl_djh, ck_sn, de_sn, jg_scrq, jg_note, u_sn, a_name) "
                                     "select %4, %1, %2, %3, '', ?, 'admin' from n")
                          .arg(wh, dept, day, number(QStringLiteral("'JG'"), QStringLiteral("i"))),
            {orders, last, staff});
    ExecSql(numbers + QStringLiteral("insert into kzm_scjgdlb (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name) "
                                     "select %1, (select g from bench_goods where bench_goods.pos=i % 40), "
                                     "1 + i % 5, 0, 10, 10 * (1 + i % 5), 'admin' from n")
                          .arg(number(QStringLiteral("'JG'"), QStringLiteral("i / 2 + 1"))),
            {2 * orders});
    ExecSql(numbers + QStringLiteral("insert into kzm_scjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, "
                                     "pl_note, ck_sn) select %2, (select g from bench_goods where "
                                     "bench_goods.pos=(i / 5) % 40), (select g from bench_goods where bench_goods.pos=40 + "
                                     "(i * 7) % 200), 1, 2, 2, 1 + i % 3, 2 * (1 + i % 3), '', %1 from n")
                          .arg(wh, number(QStringLiteral("'JG'"), QStringLiteral("i / 5 + 1"))),
            {5 * orders});
    const QString journal = QStringLiteral(
        "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name, gl_dj, "
        "gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc) ");
    // Production in (even) and return (odd), requisitions (even) and returns (odd).
    ExecSql(numbers + QStringLiteral("insert into kzm_scrkd (gl_djh, ghs_sn, de_sn, ck_sn, sc_rq, sc_yfje, sc_sfje, "
                                     "sc_flag, u_sn, sc_note, a_name, sc_sn2, sc_yhje) select %4, '', %1, %2, %3, 30, 30, "
                                     "case when i % 2=0 then 1 else -1 end, ?, '', 'admin', '', 0 from n")
                          .arg(dept, wh, day, number(scPrefix.arg(QLatin1Char('i')), QStringLiteral("i"))),
            {production, last, staff});
    ExecSql(numbers + QStringLiteral("insert into kzm_scrksp (gl_djh, sc_dj, sc_sl, sc_zje, sc_flag, g_sn, a_name, t_ph, "
                                     "t_scrq, g_xlh) select %1, 10, 1, 10, case when (i / 3 + 1) % 2=0 then 1 else -1 end, "
                                     "(select g from bench_goods where bench_goods.pos=i % 40), 'admin', '', '', '' from n")
                          .arg(number(scPrefix.arg(QStringLiteral("(i / 3 + 1)")), QStringLiteral("i / 3 + 1"))),
            {3 * production});
    ExecSql(numbers + journal +
                QStringLiteral("select case when (i / 3 + 1) % 2=0 then 'sc' else 'st' end, %1, "
                               "date(?, '-' || ((i / 3 + 1) % 1095) || ' days'), "
                               "g.g_sn, g.g_name, g.g_jm, g.dw_name, '', '', 10, 1, 10, 0, '', 'admin', '', '', "
                               "case when (i / 3 + 1) % 2=0 then '100001' else '100002' end, '', 0, '', 0 from n "
                               "join bench_goods b on b.pos=i % 40 join kzm_goods g on g.g_sn=b.g")
                    .arg(number(scPrefix.arg(QStringLiteral("(i / 3 + 1)")), QStringLiteral("i / 3 + 1"))),
            {3 * production, last});
    ExecSql(numbers + QStringLiteral("insert into kzm_bmlyd (gl_djh, ck_sn, de_sn, ly_rq, ly_zje, u_sn, ly_note, a_name, "
                                     "ly_zsl) select %4, %1, %2, %3, 6, ?, '', 'admin', "
                                     "case when i % 2=0 then 3 else -3 end from n")
                          .arg(wh, dept, day, number(lyPrefix.arg(QLatin1Char('i')), QStringLiteral("i"))),
            {depts, last, staff});
    ExecSql(numbers + QStringLiteral("insert into kzm_bmlysp (gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag, a_name, t_ph, "
                                     "t_scrq, g_xlh) select %1, (select g from bench_goods where bench_goods.pos=40 + i % 200), "
                                     "1, 2, 2, case when (i / 3 + 1) % 2=0 then 1 else -1 end, 'admin', '', '', '' from n")
                          .arg(number(lyPrefix.arg(QStringLiteral("(i / 3 + 1)")), QStringLiteral("i / 3 + 1"))),
            {3 * depts});
    ExecSql(numbers + journal +
                QStringLiteral("select case when (i / 3 + 1) % 2=0 then 'ly' else 'lt' end, %1, "
                               "date(?, '-' || ((i / 3 + 1) % 1095) || ' days'), "
                               "g.g_sn, g.g_name, g.g_jm, g.dw_name, '', '', 2, 1, 2, 0, '', 'admin', '', '', "
                               "case when (i / 3 + 1) % 2=0 then '100001' else '100002' end, '', 0, '', 0 from n "
                               "join bench_goods b on b.pos=40 + i % 200 join kzm_goods g on g.g_sn=b.g")
                    .arg(number(lyPrefix.arg(QStringLiteral("(i / 3 + 1)")), QStringLiteral("i / 3 + 1"))),
            {3 * depts, last});
    ExecSql(QStringLiteral("drop table bench_goods"));
    ExecSql(QStringLiteral("drop table bench_wh"));
    ExecSql(QStringLiteral("drop table bench_day"));
    t.commit();
}

// Each view of the production query for the last full month and for all
// time, beside the same statement over the raw connection, the rounds
// alternated.
void MeasureViews(RawBaseline& raw, const BenchData& d, int documents, int runs)
{
    QElapsedTimer t;
    t.start();
    AddProductionHistory(d, documents);
    std::printf("production history: %d documents in %.1f s\n", documents, t.elapsed() / 1000.0);
    const QDate first = QDate(d.lastDay.year(), d.lastDay.month(), 1).addMonths(-1);
    const ProductionQuery month{first.toString(QStringLiteral("yyyy-MM-dd")),
                                first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))};
    const ProductionQuery always{QStringLiteral("1900-01-01"), QStringLiteral("2999-12-31")};
    struct View {
        const char* name;
        std::function<SqlText(const ProductionQuery&)> statement;
    };
    const QList<View> views{
        {"products, summary", ProducedSummarySql},
        {"products, lines", ProducedLinesSql},
        {"materials, summary", MaterialSummarySql},
        {"materials, lines", MaterialLinesSql},
        {"departments, products", DeptProductsSql},
        {"departments, materials", DeptMaterialsSql},
        {"production in, documents", [](const ProductionQuery& q) { return DeptDocumentsSql(DeptDocKind::Production, q); }},
        {"production in, summary", [](const ProductionQuery& q) { return DeptDocSummarySql(DeptDocKind::Production, q); }},
        {"production in, journal", [](const ProductionQuery& q) { return DeptDocJournalSql(DeptDocKind::Production, q); }},
        {"requisitions, documents", [](const ProductionQuery& q) { return DeptDocumentsSql(DeptDocKind::Requisition, q); }},
        {"requisitions, summary", [](const ProductionQuery& q) { return DeptDocSummarySql(DeptDocKind::Requisition, q); }},
        {"requisitions, journal", [](const ProductionQuery& q) { return DeptDocJournalSql(DeptDocKind::Requisition, q); }},
    };
    UseBenchCache(raw);
    double worst = 0;
    for (const View& v : views)
        for (const auto& [when, q] : {std::pair{"month", &month}, std::pair{"all time", &always}}) {
            const StatementFigure f = MeasureStatement(raw, v.statement(*q), runs);
            worst = std::max(worst, f.rounds.ratio.median);
            std::printf("%-26s %-8s %s\n", v.name, when, ShownFigure(f).constData());
        }
    std::printf("production query views: worst view / bare statement %.2f (target at most 3)\n\n", worst);
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 21;
    const int pickerGoods = argc > 4 ? std::atoi(argv[4]) : 50000;
    const int viewDocuments = argc > 5 ? std::atoi(argv[5]) : 100000;
    if (engine::IsServer()) {
        std::printf("bench_production measures the embedded engine\n");
        return 1;
    }
    production::RegisterDocumentKinds();
    const Figures a = Measure(small, runs);
    const Figures b = Measure(large, runs, viewDocuments);
    std::printf("%-30s %12s %12s\n", "", "small", "large");
    std::printf("%-30s %12lld %12lld\n", "journal rows", (long long)a.journalRows, (long long)b.journalRows);
    std::printf("%-30s %12.3f %12.3f\n", "order posting, median ms", a.postingMs, b.postingMs);
    std::printf("%-30s %12.3f %12.3f\n", "raw SQLite, median ms", a.baselineMs, b.baselineMs);
    std::printf("%-30s %12.3f %12.3f\n", "order deletion, median ms", a.deletionMs, b.deletionMs);
    std::printf("%-30s %12.0f %12.0f\n", "posting pages written", a.postingPages, b.postingPages);
    std::printf("%-30s %12.0f %12.0f\n", "raw SQLite pages written", a.baselinePages, b.baselinePages);
    std::printf("%-30s %12.0f %12.0f\n", "deletion pages written", a.deletionPages, b.deletionPages);
    std::printf("large / small %.2f (target at most 1.5); posting / raw %.2f and %.2f (target at most 3)\n",
                b.postingMs / a.postingMs, a.postingMs / a.baselineMs, b.postingMs / b.baselineMs);
    std::printf("deletion: large / small %.2f (target at most 1.5); deletion / raw %.2f and %.2f (target at most 3)\n",
                b.deletionMs / a.deletionMs, a.deletionMs / a.baselineMs, b.deletionMs / b.baselineMs);
    std::printf("large / small: raw SQLite %.2f; pages written: posting %.2f, raw SQLite %.2f, deletion %.2f\n\n",
                b.baselineMs / a.baselineMs, b.postingPages / a.postingPages, b.baselinePages / a.baselinePages,
                b.deletionPages / a.deletionPages);
    MeasurePicker(pickerGoods, runs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_production
