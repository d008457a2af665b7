/*
 * Gathers a period's business figures with one statement, turns them into label texts, and builds
 * the daily and monthly lists. BusinessOverviewSql writes one keyed row per part and adds the
 * present stock from StockValueSql; ReadBusinessOverview runs it, indexes the rows by key and
 * combines them into a BusinessOverview; OverviewTexts derives net figures, cost and margin from
 * that without further reading. The keys tie the first two together, so one renamed in the
 * statement must be renamed in the reader as well.
 */
#include "statistics/engine/yyfx_query.h"

#include "core/lookups.h"
#include "core/numfmt.h"
#include "core/query.h"
#include "statistics/engine/statsql.h"

#include <QHash>

#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// One part of the overview's statement: a key and up to three values (a
// count n, sums a and b) over rows of the period.
struct OverviewPart {
    // The members are SQL text pasted into the statement, not values to bind. An empty
    // warehouseColumn exempts the part from the warehouse filter, and a non-empty extra must bring
    // its own leading " and".
    QString key, n, a, b, from, dateColumn, warehouseColumn, extra;
};

} // namespace

// The overview reads every family in one union: each part is one row keyed
// by `k`, so each table is read once and the period's indexes serve it.
SqlText BusinessOverviewSql(const AnalysisFilter& f)
{
    // Headers and lines have to be separate parts: joined to its lines, a document with three of
    // them would be counted three times and its sums tripled. Line parts still join the header for
    // its date and warehouse.
    const QList<OverviewPart> parts = {
        {"cg", "count(*)", "sum(h.j_yfje)", "sum(h.j_sfje)", "kzm_jhd h", "h.j_jhrq", "h.ck_sn", {}},
        {"cgsp", "0", "sum(s.jh_sl)", "sum(s.jh_zje)", "kzm_jhsp s join kzm_jhd h on h.j_sn=s.j_sn", "h.j_jhrq", "h.ck_sn", {}},
        {"th", "count(*)", "sum(h.th_yfje)", "sum(h.th_sfje)", "kzm_thd h", "h.th_thrq", "h.ck_sn", {}},
        {"thsp", "0", "sum(s.th_sl)", "sum(s.th_zje)", "kzm_thsp s join kzm_thd h on h.gl_djh=s.gl_djh", "h.th_thrq", "h.ck_sn", {}},
        {"xs", "count(*)", "sum(h.ls_yfje)", "sum(h.ls_sfje)", "kzm_lsxsd h", "h.ls_xsrq", "h.ck_sn", {}},
        {"xssp", "0", "sum(s.ls_sl)", "sum(s.ls_zje)", "kzm_lsxssp s join kzm_lsxsd h on h.gl_djh=s.gl_djh", "h.ls_xsrq", "h.ck_sn", {}},
        {"xt", "count(*)", "sum(h.th_yfje)", "sum(h.th_sfje)", "kzm_xsthd h", "h.th_xsrq", "h.ck_sn", {}},
        {"xtsp", "0", "sum(s.th_sl)", "sum(s.th_zje)", "kzm_xsthsp s join kzm_xsthd h on h.gl_djh=s.gl_djh", "h.th_xsrq", "h.ck_sn", {}},
        {"db", "count(*)", "0", "0", "kzm_kcdbd h", "h.db_dbrq", "h.ck_out", {}},
        {"dbsp", "0", "sum(s.db_sl)", "0", "kzm_dbsp s join kzm_kcdbd h on h.gl_djh=s.gl_djh", "h.db_dbrq", "h.ck_out", {}},
        {"bs", "count(*)", "0", "0", "kzm_bsd h", "h.bs_bsrq", "h.ck_sn", {}},
        {"bssp", "0", "sum(s.bs_sl)", "sum(s.bs_zje)", "kzm_bssp s join kzm_bsd h on h.gl_djh=s.gl_djh", "h.bs_bsrq", "h.ck_sn", {}},
        {"by", "count(*)", "0", "0", "kzm_byd h", "h.by_byrq", "h.ck_sn", {}},
        {"bysp", "0", "sum(s.by_sl)", "sum(s.by_zje)", "kzm_bysp s join kzm_byd h on h.gl_djh=s.gl_djh", "h.by_byrq", "h.ck_sn", {}},
        // Payment rows cover every warehouse; only a positive amount is money
        // paid or received (a negative one is an opening or registered debt).
        {"gf", "count(*)", "sum(case when h.gf_fkje>0 then h.gf_fkje else 0 end)", "0", "kzm_ghsfk h", "h.gf_fkrq", {}, {}},
        {"kf", "count(*)", "sum(case when h.kf_fkje>0 then h.kf_fkje else 0 end)", "0", "kzm_khfk h", "h.kf_fkrq", {}, {}},
        {"gl", "0", "sum(h.gl_zje)", "sum(h.gl_lr)", "kzm_goodslist h", "h.gl_kdrq", "h.ck_sn", " and h.gl_flag in ('xs', 'xt')"},
    };
    SqlText t;
    for (const OverviewPart& p : parts) {
        if (!t.sql.isEmpty()) t.sql += QStringLiteral(" union all ");
        // Each part has an aggregate and no group by, so it returns exactly one row even when
        // nothing matches, with null sums.
        t.sql += QStringLiteral("select '%1' as k, %2 as n, %3 as a, %4 as b from %5 where %6>=? and %6<=?")
                     .arg(p.key, p.n, p.a, p.b, p.from, p.dateColumn) +
                 p.extra;
        // Values are added in step with the part's text: start, end, then the warehouse if it
        // applies.
        t.params << f.period.from << f.period.endText();
        if (!p.warehouseColumn.isEmpty() && !f.warehouseCode.isEmpty()) {
            t.sql += QStringLiteral(" and %1=?").arg(p.warehouseColumn);
            t.params << f.warehouseCode;
        }
    }
    // Stock is read as it stands now, so this part takes no dates; its values go last because its
    // text does.
    const SqlText stock = StockValueSql(f.warehouseCode);
    t.sql += QStringLiteral(" union all select 'kc' as k, 0 as n, kczl as a, kczj as b from (") + stock.sql +
             QStringLiteral(") kc");
    t.params += stock.params;
    return t;
}

Period AnalysisPeriod(const QDate& from, const QDate& to)
{
    // WholeDay lets the inclusive upper bound cover rows stamped during the last day.
    return Period::of(from, to, PeriodEndRule::WholeDay);
}

SqlText StockValueSql(const QString& warehouseCode)
{
    SqlText t;
    // Summing per goods code makes v ÷ q a weighted average over the chosen warehouses, so the
    // values of single warehouses need not add up to the value for all.
    QString rows = QStringLiteral("select g_sn, sum(kc_sl) as q, sum(round(kc_sl*kc_cbj, 4)) as v from kzm_kcsp");
    if (!warehouseCode.isEmpty()) {
        rows += QStringLiteral(" where ck_sn=?");
        t.params << warehouseCode;
    }
    rows += QStringLiteral(" group by g_sn");
    // Ten pieces worth 33.347 average 3.3347; the added 0.0005 makes that 3.3352, which rounds to
    // 3.34 and gives 33.40, where plain rounding would use 3.33. With q at -2 and g_jj at 5 the
    // item counts as -10. A null g_jy counts as in use.
    t.sql = QStringLiteral("select sum(s.q) as kczl, sum(round(case when s.q>0 then round(s.v*1.0/s.q+0.0005, 2) "
                           "else coalesce(g.g_jj, 0) end*s.q, 4)) as kczj from (") +
            rows + QStringLiteral(") s join kzm_goods g on g.g_sn=s.g_sn where coalesce(g.g_jy, 0)=0 and g.g_sn<>?");
    // Bound after the warehouse, whose placeholder stands earlier, in the inner query.
    t.params << kDiscountGoodsSn;
    return t;
}

BusinessOverview ReadBusinessOverview(const AnalysisFilter& f)
{
    const SqlText s = BusinessOverviewSql(f);
    Query q(QStringLiteral("Q_YyfxOverview"));
    q.setSql(s.sql, s.params);
    q.open();
    struct Row {
        qint64 n = 0;
        Money a, b;
    };
    QHash<QString, Row> rows;
    // Indexing by key makes the order of the union's rows irrelevant. A key that is absent reads
    // as zeros, without an error.
    for (q.first(); !q.eof(); q.next())
        rows.insert(q.str(QStringLiteral("k")), {q.field(QStringLiteral("n")).asInt64(), q.money(QStringLiteral("a")),
                                                 q.money(QStringLiteral("b"))});
    BusinessOverview o;
    o.purchases = rows.value("cg").n;
    o.supplierDue = rows.value("cg").a + rows.value("th").a;
    o.supplierPaidOnDocuments = rows.value("cg").b + rows.value("th").b;
    o.purchasedQty = rows.value("cgsp").a;
    o.purchasedAmount = rows.value("cgsp").b;
    o.purchaseReturns = rows.value("th").n;
    o.returnedQty = rows.value("thsp").a;
    o.returnedAmount = rows.value("thsp").b;
    o.sales = rows.value("xs").n;
    // Amounts due and paid on returns are added as stored, their sign doing the subtraction: 500
    // sold and -100 returned make 400. Line sums stay apart here and are subtracted in
    // OverviewTexts.
    o.customerDue = rows.value("xs").a + rows.value("xt").a;
    o.customerPaidOnDocuments = rows.value("xs").b + rows.value("xt").b;
    o.soldQty = rows.value("xssp").a;
    o.soldAmount = rows.value("xssp").b;
    o.salesReturns = rows.value("xt").n;
    o.takenBackQty = rows.value("xtsp").a;
    o.takenBackAmount = rows.value("xtsp").b;
    o.transfers = rows.value("db").n;
    o.transferredQty = rows.value("dbsp").a;
    o.losses = rows.value("bs").n;
    o.lossQty = rows.value("bssp").a;
    o.lossAmount = rows.value("bssp").b;
    o.overflows = rows.value("by").n;
    o.overflowQty = rows.value("bysp").a;
    o.overflowAmount = rows.value("bysp").b;
    o.supplierPaymentRows = rows.value("gf").n;
    o.paymentsMade = rows.value("gf").a;
    o.customerReceiptRows = rows.value("kf").n;
    o.receiptsTaken = rows.value("kf").a;
    o.journalAmount = rows.value("gl").a;
    o.journalProfit = rows.value("gl").b;
    o.stockQty = rows.value("kc").a;
    o.stockValue = rows.value("kc").b;
    return o;
}

QString WholeText(Money m)
{
    return m.rounded(0).toString();
}

QString PlainText(Money m)
{
    return m.toString();
}

Money MarginPercent(Money profit, Money amount)
{
    // This guards the division below. The raw scale of the two operands cancels out, and the
    // product needs 128 bits because a raw profit above about 9.2e14 times 10000 would overflow
    // 64.
    if (amount.isZero()) return Money();
    // In cents: profit × 100 × 100 ÷ amount, the remainder deciding the half.
    const __int128 num = __int128(profit.raw()) * 10000;
    const __int128 den = amount.raw();
    // Division truncates toward zero. Profit 1 on 3 gives q 3333, that is 33.33. On an amount of
    // 800, profit 1 is 12.5 hundredths, a tie that stays at the even 12; profit 3 is 37.5 and goes
    // to 38.
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absDen = den < 0 ? -den : den;
    // The sign comes from the operands because q may have been truncated to 0: profit -3 on 40000
    // is -0.75 hundredths and has to become -1.
    const bool negative = (num < 0) != (den < 0);
    if (twice > absDen || (twice == absDen && (q % 2 != 0))) q += negative ? -1 : 1;
    // A hundredth is 100 raw units, so 3333 becomes 333300, the raw form of 33.33.
    return Money::fromRaw(int64_t(q) * 100);
}

QList<QPair<QString, QString>> OverviewTexts(const BusinessOverview& o)
{
    const auto count = [](qint64 n) { return QString::number(n); };
    // Net quantities are differences of the rounded ones, so the texts agree with each other: 10.4
    // and 2.6 show as 10 and 3 with net 7, though 7.8 would round to 8. Amounts are subtracted
    // before formatting.
    const Money cgsl = o.purchasedQty.rounded(0), cgthsl = o.returnedQty.rounded(0);
    const Money xssl = o.soldQty.rounded(0), xsthsl = o.takenBackQty.rounded(0);
    // Cost is derived, not read: an amount of 1000 with a profit of 250 gives 750.
    const Money cost = o.journalAmount - o.journalProfit;
    return {
        {"cgds", count(o.purchases)},
        {"cgsl", WholeText(o.purchasedQty)},
        {"cgje", FormatAmountYuan(o.purchasedAmount)},
        {"cgthds", count(o.purchaseReturns)},
        {"cgthsl", WholeText(o.returnedQty)},
        {"cgthje", FormatAmountYuan(o.returnedAmount)},
        {"cgzsl", PlainText(cgsl - cgthsl)},
        {"cgzje", FormatAmountYuan(o.purchasedAmount - o.returnedAmount)},
        {"xsds", count(o.sales)},
        {"xssl", WholeText(o.soldQty)},
        {"xsje", FormatAmountYuan(o.soldAmount)},
        {"xsthds", count(o.salesReturns)},
        {"xsthsl", WholeText(o.takenBackQty)},
        {"xsthje", FormatAmountYuan(o.takenBackAmount)},
        {"xszsl", PlainText(xssl - xsthsl)},
        {"xszje", FormatAmountYuan(o.soldAmount - o.takenBackAmount)},
        {"djzs", count(o.transfers)},
        {"dczl", WholeText(o.transferredQty)},
        {"drzl", WholeText(o.transferredQty)},
        {"bsds", count(o.losses)},
        {"bssl", WholeText(o.lossQty)},
        {"bsje", FormatAmountYuan(o.lossAmount)},
        {"byds", count(o.overflows)},
        {"bysl", WholeText(o.overflowQty)},
        {"byje", FormatAmountYuan(o.overflowAmount)},
        {"kczl", WholeText(o.stockQty)},
        {"kczj", FormatAmountYuan(o.stockValue)},
        {"ghsds", count(o.supplierPaymentRows)},
        {"yfghs", FormatAmountYuan(o.supplierDue)},
        {"sfghs", FormatAmountYuan(o.supplierPaidOnDocuments + o.paymentsMade)},
        {"khds", count(o.customerReceiptRows)},
        {"yskh", FormatAmountYuan(o.customerDue)},
        {"sskh", FormatAmountYuan(o.customerPaidOnDocuments + o.receiptsTaken)},
        {"xscb", FormatAmountYuan(cost)},
        {"xslr", FormatAmountYuan(o.journalProfit)},
        {"xsmll", PlainText(MarginPercent(o.journalProfit, o.journalAmount)) + QStringLiteral("%")},
    };
}

SqlText DailyAnalysisSql(const Period& p)
{
    // A null margin becomes 0. Sorting is by id, so newest first relies on later days having
    // higher ids.
    return {QStringLiteral("select id, yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr, a_name, ") +
                QStringLiteral("coalesce(%1, 0) as lrl").arg(Percent(QStringLiteral("yy_xslr"), QStringLiteral("yy_xsje"))) +
                QStringLiteral(" from kzm_tempyyfx where yy_rq>=? and yy_rq<=? order by id desc"),
            {p.from, p.endText()}};
}

QString MonthText(int year, int month)
{
    // The zero padding matters because months are compared as text: "2024-03" sorts before
    // "2024-11", but "2024-3" would sort after it.
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

SqlText MonthlyAnalysisSql(const QString& fromMonth, const QString& toMonth)
{
    // Both expressions are used again for lrl, so the margin matches the rounded sums shown.
    // Summing first also weights the warehouses: profits of 10 on 100 and 90 on 300 give 25, while
    // averaging 10 and 30 would give 20.
    const QString xsje = QStringLiteral("round(sum(js_xsje), 2)"), xslr = QStringLiteral("round(sum(js_xslr), 2)");
    return {QStringLiteral("select js_rq, sum(js_sl) as sl, round(sum(js_zje), 2) as zje, sum(js_xssl) as xssl, ") + xsje +
                QStringLiteral(" as xsje, sum(js_cgsl) as cgsl, round(sum(js_cgje), 2) as cgje, ") + xslr +
                QStringLiteral(" as xslr, sum(js_xscb) as xscb, ") + Percent(xslr, xsje) +
                QStringLiteral(" as lrl from kzm_kcjs where js_rq>=? and js_rq<=? group by js_rq order by js_rq desc"),
            {fromMonth, toMonth}};
}

} // namespace statistics
