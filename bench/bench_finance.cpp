// The finance books on generated data: 10,000 customers and, on the large
// history, 1,000,000 ledger rows and 1,000,000 cash and bank journal rows
// spread over three years (the small history: 10,000 of each).
//
//   benchmarks bench_finance [small-rows [large-rows [runs]]]
//
// 1. A back-dated receipt entry (before every row) of a customer with 10 and
//    of one with 10,000 later rows, on the small and on the large history,
//    beside a raw SQLite program reading the balance before the entry and
//    writing the same rows (the ledger row, the later rows' balances, the
//    customer's balance, the journal row, the account, the log). Targets:
//    large / small at most 1.5; entry / raw at most 1.5. The customers'
//    ledgers must hold together after the rounds.
// 2. On the large history, one month: the receivable register's list and the
//    customers' ledger detail (an opening line per customer), each beside the
//    bare select of the same rows (target at most 3); one account's journal
//    beside its bare select (target at most 2).
// 3. The financial reports on the large history with 200,000 documents
//    (sales, customer returns, purchase receipts and returns) and 1,000,000
//    movement journal rows besides: the income statement of a month and the
//    balance sheet as of a day, built into the operator's lines and read
//    back, each beside the bare grouped statements of the same figures
//    (target at most 3); the partner balance tab (the balances and the first
//    partner's documents) beside the bare selects of the same rows (target at
//    most 3).
// 4. On the large history, a receipt spread automatically over a customer's
//    1,000 open sales (each credited with its note line and allocation row,
//    the receipt row, ledger row, journal row, account and log) beside a raw
//    SQLite program writing the same rows (target at most 3).
// Every figure is the median of `runs` runs (default 11); the lists' figures
// are of alternated rounds, beside the same statements over the raw
// connection, with their quartiles. With a fourth argument "lists" only the
// lists of 2. are measured. The lists' page cache: see BenchCacheKiB.
#include "benchdata.h"
#include "benchmain.h"
#include "rawbaseline.h"

#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "finance/engine/cwbb_rules.h"
#include "finance/engine/xjyh_posting.h"
#include "finance/engine/yskdj_posting.h"
#include "finance/engine/yskdj_query.h"
#include "sales/engine/wlzwkh_sk_posting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>

#include "finance/engine/namespace.h"

namespace bench_finance {

using namespace finance;

namespace {

// 10,000 customers (fewer in a smoke run).
int Customers()
{
    return Sized(10000, 100);
}
const QString kFewLater = QStringLiteral("200010");  // 10 rows after the back date
const QString kManyLater = QStringLiteral("200011"); // 10,000 rows after it
const QString kBackDate = QStringLiteral("2022-12-31");
const QString kMonthFrom = QStringLiteral("2025-06-01");
const QString kMonthTo = QStringLiteral("2025-06-30");

// Customers, `rows` ledger rows (a tenth "YS", a tenth "SK", the rest sales)
// and `rows` journal rows over three years from 2023-01-01, with running
// balances and account balances in line; the two customers of the back-dated
// entries with their later rows.
void Generate(qint64 rows)
{
    RunInTransaction([&] {
        ExecSql(QStringLiteral(
            "with recursive n(i) as (select 2 union all select i+1 from n where i<?) "
            "insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "select printf('%06d', 100000+i), '客户'||i, 'KH'||i, 0, 0, 0, 0 from n"),
                {Customers()});
        ExecSql(QStringLiteral("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                               "values (?, '十行客户', 'SH', 0, 0, 0, 0), (?, '万行客户', 'WH', 0, 0, 0, 0)"),
                {kFewLater, kManyLater});
        ExecSql(QStringLiteral("update kzm_user set u_name='张三'"));
        ExecSql(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
            "insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
            "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
            "select printf('%06d', 100001+i%?), 'admin', '100001', case when i%10=5 then '现金' else '' end, "
            "case when i%10=5 then i%53+1 when i%10=0 then 0 else i%7 end, 0, 0, 0, "
            "case when i%10=5 then 0 when i%10=0 then i%97+1 else 10+i%89 end, 'kh', "
            "case i%10 when 0 then 'YS' when 5 then 'SK' else 'XS' end, "
            "case i%10 when 0 then '增加应收款' when 5 then '收款' else '商品销售单' end, '', "
            "case when i%10=5 then -1 else 1 end, date('2023-01-01', '+'||(i*1095/?)||' days'), 'B'||i from n"),
                {rows, Customers(), rows});
        ExecSql(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
            "insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, k_type, "
            "k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
            "select case when i<=10 then ? else ? end, 'admin', '100001', '', 0, 0, 0, 0, 3, 'kh', 'XS', '商品销售单', "
            "'', 1, date('2023-01-01', '+'||(i%1000)||' days'), 'L'||i from n"),
                {Sized(10010, 30), kFewLater, kManyLater});
        ExecSql(QStringLiteral(
            "update kzm_ysyfk set k_ljje=r.b from (select id, sum(k_qcje+k_yfje-k_sfje) over "
            "(partition by k_ghskh order by k_rq, id) as b from kzm_ysyfk) r where kzm_ysyfk.id=r.id"));
        ExecSql(QStringLiteral("update kzm_khxx set kh_lwje=coalesce((select k_ljje from kzm_ysyfk where k_type='kh' "
                               "and k_ghskh=kzm_khxx.kh_sn order by k_rq desc, id desc limit 1), 0)"));
        ExecSql(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
            "insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note, "
            "a_name) select date('2023-01-01', '+'||(i*1095/?)||' days'), 'B'||i, '商品销售', "
            "case when i%4=0 then -(i%300) else i%500 end, '张三', '客户'||(i%?), printf('%06d', 100001+i%?), "
            "'', case i%3 when 0 then '现金' when 1 then '工行帐号' else '建行帐号' end, '', 'admin' from n"),
                {rows, rows, Customers(), Customers()});
        ExecSql(QStringLiteral("update kzm_yhzh set yh_zje=coalesce((select sum(xj_je) from kzm_xjyh "
                               "where xj_kmmc=kzm_yhzh.yh_name), 0)"));
    });
    ExecSql(QStringLiteral("analyze"));
}

QString DatabaseFile()
{
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection)).databaseName();
}

// The rows a raw program writes for a receipt of 5 dated kBackDate: the
// ledger row with its running balance (the balance of the latest row on or
// before the date, less 5), so that the customer's rows stay in line for the
// program's entries that follow.
QList<RawBaseline::Statement> RawEntry(const QString& customer, int n)
{
    const QString no = QStringLiteral("RAW%1").arg(n);
    return {
        {QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, k_yfje, "
                        "k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) select ?, 'admin', '100001', '现金', 5, "
                        "0, 0, coalesce((select k_ljje from kzm_ysyfk where k_type='kh' and k_ghskh=? and k_rq<=? "
                        "order by k_rq desc, id desc limit 1), 0)-5, 0, 'kh', 'SK', '收款', '', -1, ?, ?"),
         {customer, customer, kBackDate, kBackDate, no}},
        {QStringLiteral("update kzm_ysyfk set k_ljje=k_ljje-5 where k_type='kh' and k_ghskh=? and k_rq>?"),
         {customer, kBackDate}},
        {QStringLiteral("update kzm_khxx set kh_lwje=kh_lwje-5 where kh_sn=?"), {customer}},
        {QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                        "xj_kmmc, xj_note, a_name) values (?, ?, '收款单', 5, '张三', '客户', ?, '', '现金', '', 'admin')"),
         {kBackDate, no, customer}},
        {QStringLiteral("update kzm_yhzh set yh_zje=yh_zje+5 where yh_sn='100001'"), {}},
        {QStringLiteral("insert into kzm_log (log_time, a_name, log_note) values ('2026-01-01 00:00:00', 'admin', ?)"),
         {no}},
    };
}

struct EntryFigures {
    double fewMs = 0, manyMs = 0, rawFewMs = 0, rawManyMs = 0;
    Spread fewRatio, manyRatio; // of the alternated rounds
};

EntryFigures BackDatedEntries(qint64 rows, int runs)
{
    BenchDatabase db;
    QElapsedTimer t;
    t.start();
    Generate(rows);
    std::printf("history of %lld ledger and journal rows made in %.1f s\n", (long long)rows, t.elapsed() / 1000.0);
    RawBaseline raw(DatabaseFile());
    const PostingContext ctx = PostingContext::Current();
    auto entry = [&](const QString& customer) {
        QElapsedTimer c;
        c.start();
        const auto posted = AddRegisterEntry(ctx, Register::Receipt,
                                             {customer, kBackDate, Money(5), QStringLiteral("100001"),
                                              QStringLiteral("100001"), QString()});
        if (!posted) throw DbError(posted.refusal(), {});
        return c.nsecsElapsed() / 1e6;
    };
    // The program's entries and the raw ones alternate, each going first in
    // every other round.
    QList<double> few, many, rawFew, rawMany, fewRatio, manyRatio;
    for (int i = 0; i < runs; ++i) {
        if (i % 2) {
            rawFew << raw.run(RawEntry(kFewLater, 2 * i));
            rawMany << raw.run(RawEntry(kManyLater, 2 * i + 1));
        }
        few << entry(kFewLater);
        many << entry(kManyLater);
        if (i % 2 == 0) {
            rawFew << raw.run(RawEntry(kFewLater, 2 * i));
            rawMany << raw.run(RawEntry(kManyLater, 2 * i + 1));
        }
        fewRatio << few.last() / rawFew.last();
        manyRatio << many.last() / rawMany.last();
        raw.checkpoint();
        CheckpointWhenIdle(0);
    }
    // Every round moved the later rows by a difference, none mended them:
    // the rows hold together as a recomputation would make them.
    const qint64 outOfLine = QueryInt(QStringLiteral(
        "select count(*) from (select k_ljje, sum(coalesce(k_qcje, 0)+coalesce(k_yfje, 0)-coalesce(k_sfje, 0)) over "
        "(partition by k_ghskh order by k_rq, id) as b from kzm_ysyfk where k_type='kh' and k_ghskh in (?, ?)) r "
        "where round(r.b-r.k_ljje, 4)<>0"), {kFewLater, kManyLater});
    if (outOfLine) throw DbError(QStringLiteral("%1 ledger rows out of line after the entries").arg(outOfLine), {});
    return {Median(few), Median(many), Median(rawFew), Median(rawMany), SpreadOf(fewRatio), SpreadOf(manyRatio)};
}

double OpenMs(const SqlText& s, qint64* rows = nullptr)
{
    QElapsedTimer c;
    c.start();
    Query q(QStringLiteral("BenchFinance"));
    q.setSql(s.sql, s.params);
    q.open();
    const double ms = c.nsecsElapsed() / 1e6;
    if (rows) *rows = q.recordCount();
    return ms;
}

// A receipt spread over many open sales (below).
void SpreadReceipts(int runs);

void Queries(qint64 rows, int runs)
{
    BenchDatabase db;
    Generate(rows);
    RawBaseline raw(DatabaseFile());
    UseBenchCache(raw);
    const LedgerPeriod month{kMonthFrom, kMonthTo, {}};
    // Each list beside the same statement over the raw connection, the
    // rounds alternated.
    const struct {
        const char* name;
        SqlText statement;
        const char* target;
    } lists[] = {
        {"register month list", RegisterEntriesSql(Register::Receivable, month), "3"},
        {"ledger detail of a month", LedgerDetailSql(QStringLiteral("kh"), month), "3"},
        {"account journal of a month", AccountJournalSql(QStringLiteral("现金"), kMonthFrom, kMonthTo), "2"},
    };
    for (const auto& l : lists)
        std::printf("%-28s %s (target at most %s)\n", l.name, ShownFigure(MeasureStatement(raw, l.statement, runs)).constData(),
                    l.target);
}

// 1,000 open sales a customer (fewer in a smoke run).
int OpenSales()
{
    return Sized(1000, 5);
}

// Customers 300000 + k (k = 0 … count−1), each owing 1,000 open sales of 10
// (one ledger row of their total).
void GenerateOpenSales(int count)
{
    RunInTransaction([&] {
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                               "insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                               "select printf('%06d', 300000+i), '分摊客户'||i, 'FT'||i, ?, 0, 0, 0 from n"),
                {count, Money(10 * OpenSales())});
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                               "insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, "
                               "ls_note, a_name, ls_qk) select printf('XS25%04d%06d', i/?, i%?), "
                               "printf('%06d', 300000+i/?), '100001', '2025-12-01', 10, 0, 0, '100001', '欠款', "
                               "'admin', 1 from n"),
                {count * OpenSales(), OpenSales(), OpenSales(), OpenSales()});
        ExecSql(QStringLiteral("with recursive n(i) as (select 0 union all select i+1 from n where i<?-1) "
                               "insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                               "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) select "
                               "printf('%06d', 300000+i), 'admin', '100001', '', 0, 0, 0, ?, ?, 'kh', 'XS', "
                               "'商品销售单', '', 1, '2025-12-01', 'OPEN'||i from n"),
                {count, Money(10 * OpenSales()), Money(10 * OpenSales())});
    });
    ExecSql(QStringLiteral("analyze"));
}

// The rows a raw program writes for the spread receipt of customer `customer`.
QList<RawBaseline::Statement> RawSpread(const QString& customer, int k)
{
    const QString no = QStringLiteral("KFRAW%1").arg(k);
    const QString date = QStringLiteral("2026-01-02");
    QList<RawBaseline::Statement> out;
    for (int i = 0; i < OpenSales(); ++i) {
        const QString sale = QStringLiteral("XS25%1%2").arg(k, 4, 10, QLatin1Char('0')).arg(i, 6, 10, QLatin1Char('0'));
        out.append({QStringLiteral("update kzm_lsxsd set ls_sfje=round(coalesce(ls_sfje, 0)+?, 4), ls_note=? "
                                   "where gl_djh=?"),
                    {10, QStringLiteral("欠款") + date + QStringLiteral(":") + no + QStringLiteral("收款10元"), sale}});
        out.append({QStringLiteral("insert into kzm_fkmx (fk_sn, gl_djh, fk_je, fk_lx) values (?, ?, 10, 1)"), {no, sale}});
    }
    out.append({QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, "
                               "a_name, kh_sn) values (?, ?, '现金', 0, '销售单合计收款10000元', '', 10000, '100001', "
                               "'admin', ?)"),
                {no, date, customer}});
    out.append({QStringLiteral("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, "
                               "xj_kmmc, xj_note, a_name) values (?, ?, '收款单收款', 10000, '张三', '客户', ?, '', '现金', "
                               "'', 'admin')"),
                {date, no, customer}});
    out.append({QStringLiteral("update kzm_yhzh set yh_zje=yh_zje+10000 where yh_sn='100001'"), {}});
    out.append({QStringLiteral("insert into kzm_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje, "
                               "k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) values (?, 'admin', "
                               "'100001', '现金', 10000, 0, 0, 0, 0, 'kh', 'KF', '收款单', '', -1, ?, ?)"),
                {customer, date, no}});
    out.append({QStringLiteral("update kzm_khxx set kh_lwje=0 where kh_sn=?"), {customer}});
    out.append({QStringLiteral("insert into kzm_log (log_time, a_name, log_note) values ('2026-01-02 00:00:00', 'admin', ?)"),
                {no}});
    return out;
}

// Spread receipts over 1,000 open sales, ours and raw, on the generated history.
void SpreadReceipts(int runs)
{
    BenchDatabase db;
    GenerateOpenSales(2 * runs);
    RawBaseline raw(DatabaseFile());
    const PostingContext ctx = PostingContext::Current();
    QList<double> ours, bare;
    for (int i = 0; i < runs; ++i) {
        const QString customer = QStringLiteral("%1").arg(300000 + 2 * i);
        QElapsedTimer c;
        c.start();
        const auto posted = sales::PostCustomerReceipt(
            ctx, {customer, QString(), QStringLiteral("2026-01-02"), Money(10 * OpenSales()), Shortfall::None,
                  QStringLiteral("现金"), QStringLiteral("100001"), QStringLiteral("100001"), QString()});
        if (!posted) throw DbError(posted.refusal(), {});
        if (posted->credited.size() != OpenSales()) throw DbError(QStringLiteral("not every sale was credited"), {});
        ours << c.nsecsElapsed() / 1e6;
        bare << raw.run(RawSpread(QStringLiteral("%1").arg(300000 + 2 * i + 1), 2 * i + 1));
        raw.checkpoint();
    }
    std::printf("receipt spread over %d open sales: %.2f ms, raw %.2f ms: %.2f (target at most 3)\n", OpenSales(),
                Median(ours), Median(bare), Median(ours) / Median(bare));
}


// The documents and the rest the reports read, over the history of Generate:
// 100,000 sales, 20,000 customer returns, 60,000 purchase receipts, 20,000
// purchase returns, 1,000,000 movement journal rows, expenses and income of
// 30 types, asset movements, receipts, payments, stock, supplier balances.
// The numbers 1 to `count` as the rows of n(i) (a thousandth of them in a
// smoke run).
QString Numbers(int count)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<%1) ")
        .arg(Sized(count, std::max(1, count / 1000)));
}

void GenerateReportBooks()
{
    RunInTransaction([&] {
        const QString days = QStringLiteral("date('2023-01-01', '+'||(i%1095)||' days')");
        ExecSql(Numbers(100000) +
                               QStringLiteral("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, "
                               "a_name) select 'XS'||i, printf('%06d', 100001+i%10000), '100001', '100001', ") +
                days + QStringLiteral(", 10+i%90, case when i%3=0 then 0 else 10+i%90 end, '', 'admin' from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_note, "
                               "a_name) select 'XT'||i, printf('%06d', 100001+i%10000), '100001', '100001', ") +
                days + QStringLiteral(", -(1+i%20), -(1+i%20), '', 'admin' from n"));
        ExecSql(Numbers(1000) +
                               QStringLiteral("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, "
                               "ghs_forbid) select printf('%06d', 300000+i), '供货商'||i, 'GHS'||i, "
                               "case when i%4=0 then 0 else i%700 end, 0, 0, 0 from n"));
        ExecSql(Numbers(60000) +
                               QStringLiteral("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name) "
                               "select 'JH'||i, printf('%06d', 300001+i%1000), '100001', ") +
                days + QStringLiteral(", 50+i%200, case when i%4=0 then 0 else 50+i%200 end, '100001', '', 'admin' "
                                      "from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, "
                               "a_name) select 'CT'||i, printf('%06d', 300001+i%1000), '100001', ") +
                days + QStringLiteral(", -(1+i%30), -(1+i%30), '100001', '', 'admin' from n"));
        ExecSql(Numbers(1000000) +
                               QStringLiteral("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_lr) "
                               "select case i%5 when 0 then 'jh' when 1 then 'xt' else 'xs' end, 'G'||(i/5), ") +
                days + QStringLiteral(", printf('%08d', 10010001+i%2000), 1+i%4, 5+i%40, 1+i%7 from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc) select ") +
                days + QStringLiteral(", '类型'||(i%30), case when i%30<20 then -(1+i%50) else 1+i%50 end, '100001', "
                                      "'', 'admin', case when i%30<20 then '费用' else '收入' end from n"));
        ExecSql(Numbers(1000) +
                               QStringLiteral("insert into kzm_zcmx (zc_rq, zc_je, zc_lx, zc_note, u_name, a_name) select ") +
                days + QStringLiteral(", case when i%5=0 then -100 else 500 end, '', '', '', 'admin' from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, "
                               "a_name, kh_sn) select 'KF'||i, ") +
                days + QStringLiteral(", '现金', 1+i%80, '', '', 0, '100001', 'admin', printf('%06d', 100001+i%10000) "
                                      "from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, gf_note, u_sn, a_name, "
                               "ghs_sn) select 'GF'||i, ") +
                days + QStringLiteral(", '现金', 1+i%90, 0, '', '100001', 'admin', printf('%06d', 300001+i%1000) "
                                      "from n"));
        ExecSql(Numbers(20000) +
                               QStringLiteral("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) select "
                               "printf('%06d', 100001+i%4), printf('%08d', 10010001+i), 1+i%30, 1+i%17, 0 from n"));
    });
    ExecSql(QStringLiteral("analyze"));
}

struct Ratio {
    double ours = 0, bare = 0;
};

void PrintRatio(const char* what, const Ratio& r)
{
    std::printf("%s: %.2f ms, bare %.2f ms: %.2f (target at most 3)\n", what, r.ours, r.bare, r.ours / r.bare);
}

void Reports(qint64 rows, int runs)
{
    BenchDatabase db;
    Generate(rows);
    GenerateReportBooks();
    RawBaseline raw(DatabaseFile());
    // The report window's key its statements' lines are kept under.
    const QString key = QStringLiteral("K-report");
    const Period month{kMonthFrom, kMonthTo, PeriodEndRule::WholeDay};
    const QString end = kMonthTo + QStringLiteral(" 23:59:59");
    const SqlText lines = StatementLinesSql(key);
    auto timed = [&](const std::function<void()>& work) {
        QElapsedTimer c;
        c.start();
        work();
        return c.nsecsElapsed() / 1e6;
    };
    auto bare = [&](const QList<std::pair<QString, QList<QVariant>>>& statements) {
        double ms = 0;
        for (const auto& [sql, values] : statements) ms += raw.select(sql, values);
        return ms;
    };
    const QList<QVariant> period{kMonthFrom, end};
    // The median of our work beside the median of the bare statements.
    auto compare = [&](const char* what, const std::function<double()>& work,
                       const QList<std::pair<QString, QList<QVariant>>>& statements) {
        QList<double> ours, base;
        for (int i = 0; i < runs; ++i) {
            ours << work();
            base << bare(statements);
        }
        PrintRatio(what, {Median(ours), Median(base)});
    };

    // The income statement: the period's and all time's sums of sales,
    // returns, cost and each type.
    const QList<std::pair<QString, QList<QVariant>>> incomeBare = {
        {QStringLiteral("select sum(ls_yfje), sum(case when ls_xsrq>=? and ls_xsrq<=? then ls_yfje end) from kzm_lsxsd"),
         period},
        {QStringLiteral("select sum(th_yfje), sum(case when th_xsrq>=? and th_xsrq<=? then th_yfje end) from kzm_xsthd"),
         period},
        {QStringLiteral("select sum(gl_zje-gl_lr), sum(case when gl_kdrq>=? and gl_kdrq<=? then gl_zje-gl_lr end) "
                        "from kzm_goodslist where gl_flag in ('xs','xt')"),
         period},
        {QStringLiteral("select fy_sc, fy_lx, sum(fy_je), sum(case when fy_rq>=? and fy_rq<=? then fy_je end) "
                        "from kzm_yyfy group by fy_sc, fy_lx"),
         period},
    };
    compare("income statement of a month", [&] {
        return timed([&] {
            BuildIncomeStatement(key, month);
            OpenMs(lines);
        });
    }, incomeBare);

    // The balance sheet: the sums as of the day and the accounts' sums.
    const QList<QVariant> asOf{end};
    const QList<std::pair<QString, QList<QVariant>>> sheetBare = {
        {QStringLiteral("select sum(kc_sl*kc_cbj) from kzm_kcsp"), {}},
        {QStringLiteral("select sum(zc_je) from kzm_zcmx where zc_rq<=?"), asOf},
        {QStringLiteral("select xj_kmmc, sum(xj_je) from kzm_xjyh where xj_rq<=? group by xj_kmmc"), asOf},
        {QStringLiteral("select sum(ls_yfje-ls_sfje) from kzm_lsxsd where ls_xsrq<=?"), asOf},
        {QStringLiteral("select sum(th_yfje-th_sfje) from kzm_xsthd where th_xsrq<=?"), asOf},
        {QStringLiteral("select sum(kf_fkje) from kzm_khfk where kf_fkrq<=?"), asOf},
        {QStringLiteral("select sum(j_yfje-j_sfje) from kzm_jhd where j_jhrq<=?"), asOf},
        {QStringLiteral("select sum(th_yfje-th_sfje) from kzm_thd where th_thrq<=?"), asOf},
        {QStringLiteral("select sum(gf_fkje) from kzm_ghsfk where gf_fkrq<=?"), asOf},
    };
    compare("balance sheet as of a day", [&] {
        return timed([&] {
            BuildBalanceSheet(key, kMonthTo);
            OpenMs(lines);
        });
    }, sheetBare);

    // The partner balance tab: the balances, then the first partner's
    // documents of the month.
    const QList<SqlText> balances = PartnerBalancesSql(QString(), kMonthTo);
    const SqlText documents =
        PartnerDocumentsSql(QStringLiteral("客户"), QStringLiteral("100001"), month, PartnerDocFilter::All);
    // Each beside the same statements over the raw connection, the rounds alternated.
    std::printf("%-28s %s (target at most 3)\n", "partner balance tab: balances",
                ShownFigure(MeasureStatements(raw, balances, runs)).constData());
    std::printf("%-28s %s (target at most 3)\n", "  and a partner's documents",
                ShownFigure(MeasureStatement(raw, documents, runs)).constData());
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 small = argc > 1 ? std::atoll(argv[1]) : 10000;
    const qint64 large = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 11;
    if (engine::IsServer()) {
        std::printf("bench_finance measures the embedded engine\n");
        return 1;
    }
    if (argc > 4 && std::strcmp(argv[4], "lists") == 0) {
        Queries(large, runs);
        return 0;
    }
    const EntryFigures a = BackDatedEntries(small, runs);
    const EntryFigures b = BackDatedEntries(large, runs);
    std::printf("%-36s %12s %12s\n", "back-dated receipt entry, median ms", "small", "large");
    std::printf("%-36s %12.3f %12.3f\n", "  10 later rows", a.fewMs, b.fewMs);
    std::printf("%-36s %12.3f %12.3f\n", "  raw SQLite", a.rawFewMs, b.rawFewMs);
    std::printf("%-36s %12.3f %12.3f\n", "  10,000 later rows", a.manyMs, b.manyMs);
    std::printf("%-36s %12.3f %12.3f\n", "  raw SQLite", a.rawManyMs, b.rawManyMs);
    std::printf("%-36s %12.2f %12.2f  (target at most 1.5)\n", "  entry / raw, 10 later rows", a.fewMs / a.rawFewMs,
                b.fewMs / b.rawFewMs);
    std::printf("%-36s %12.2f %12.2f  (target at most 1.5)\n", "  entry / raw, 10,000 later rows", a.manyMs / a.rawManyMs,
                b.manyMs / b.rawManyMs);
    std::printf("%-36s %12s %12s\n", "  rounds' ratio, 10 later rows", Shown(a.fewRatio, 2).constData(),
                Shown(b.fewRatio, 2).constData());
    std::printf("%-36s %12s %12s\n", "  rounds' ratio, 10,000 later rows", Shown(a.manyRatio, 2).constData(),
                Shown(b.manyRatio, 2).constData());
    std::printf("large / small: %.2f with 10 later rows, %.2f with 10,000 (target at most 1.5)\n", b.fewMs / a.fewMs,
                b.manyMs / a.manyMs);
    Queries(large, runs);
    SpreadReceipts(runs);
    Reports(large, runs);
    return 0;
}

KZM_BENCH(Main)

} // namespace bench_finance
