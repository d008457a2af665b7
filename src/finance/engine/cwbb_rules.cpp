/*
 * Computes the income statement, the balance sheet and the two pies, and composes the queries for
 * partner balances, their documents, line details and the monthly charts. A Build function reads
 * its figures, clears the scratch rows under the caller's key and writes the new lines, in one
 * transaction. ReadStatementLines and StatementLinesSql then return the lines sorted by code, so
 * the codes given here decide the display order. The functions ending in Sql return text with
 * parameters for the caller to run, though PartnerDocumentsSql also reads the opening balance at
 * once.
 */
#include "finance/engine/cwbb_rules.h"

#include "core/ledger.h"
#include "core/period.h"
#include "core/query.h"
#include "core/search.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

// The two sides an entry can have in fy_sc; other values are left out of the sums. Expense amounts
// change sign when they are summed into a line, so an entry stored as -50 counts as an expense of
// 50.
const QString kCwbbIncome = QStringLiteral("收入");
const QString kCwbbExpense = QStringLiteral("费用");

// One row of figures read by a statement of scalar sub-selects or sums.
QList<Money> CwbbFigures(const QString& sql, const SqlParams& params)
{
    Query q(QStringLiteral("CwbbFigures"));
    q.setSql(sql, params);
    q.open();
    QList<Money> out;
    // The figures come back by position, so the order of the selected columns is a contract with
    // the indexes the callers use. An empty result gives a zero for a column.
    for (int c = 0; c < q.fieldCount(); ++c)
        out << (q.isEmpty() ? Money() : Money::fromVariant(q.value(0, c)));
    return out;
}

// The sums of one entry type. Both keep the stored sign, so the code that builds expense lines has
// to negate them.
struct CwbbTypeSum {
    QString side; // "收入" / "费用"
    QString name;
    Money total;
    Money period;
};

// Every type with entries, income and expense, each in the order of its
// first entry: all-time and period sums of fy_je as stored.
QList<CwbbTypeSum> CwbbTypeSums(const Period* period)
{
    Query q(QStringLiteral("CwbbTypes"));
    // Without a period the column is a constant 0 and brings no placeholders, which is why the
    // dates below are bound only when a period is given.
    const QString inPeriod = period ? QStringLiteral("case when fy_rq>=? and fy_rq<=? then fy_je end")
                                    : QStringLiteral("0");
    SqlParams params;
    // The dates go in first because their placeholders stand in the select list, ahead of those
    // for the two sides in the where clause.
    if (period) params << period->from << period->endText();
    params << kCwbbIncome << kCwbbExpense;
    // A type with no entry inside the period still gets its row: the case gives null for it, and
    // the coalesce turns that sum into 0. The order by min(id) also fixes the numbers the types
    // receive in the line codes.
    q.setSql(QStringLiteral("select fy_sc, fy_lx, coalesce(sum(fy_je),0), coalesce(sum(%1),0) from kzm_yyfy "
                            "where fy_sc in (?,?) group by fy_sc, fy_lx order by min(id)")
                 .arg(inPeriod),
             params);
    q.open();
    QList<CwbbTypeSum> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << CwbbTypeSum{q.text(r, 0), q.text(r, 1), Money::fromVariant(q.value(r, 2)),
                           Money::fromVariant(q.value(r, 3))};
    return out;
}

// The sales income (101) and the sales cost (201): all time, then the
// period (when given).
QList<Money> CwbbSalesFigures(const Period* period)
{
    // Without a period both bounds are empty, and the period figures mean nothing; the pies, which
    // pass no period, read only the all-time ones.
    const QString from = period ? period->from : QString();
    const QString to = period ? period->endText() : QString();
    const QString cut = QStringLiteral("case when %1>=? and %1<=? then %2 end");
    // Six figures in pairs, all time then period: sales at 0 and 1, returns at 2 and 3, cost at 4
    // and 5. Cost is gl_zje less gl_lr, so a goods row of 100 with gl_lr 30 adds 70. The two dates
    // are bound three times, once for each cut, in the order the cuts appear.
    return CwbbFigures(
        QStringLiteral("select (select coalesce(sum(ls_yfje),0) from kzm_lsxsd), "
                       "(select coalesce(sum(%1),0) from kzm_lsxsd), "
                       "(select coalesce(sum(th_yfje),0) from kzm_xsthd), "
                       "(select coalesce(sum(%2),0) from kzm_xsthd), "
                       "(select coalesce(sum(gl_zje-gl_lr),0) from kzm_goodslist where gl_flag in ('xs','xt')), "
                       "(select coalesce(sum(%3),0) from kzm_goodslist where gl_flag in ('xs','xt'))")
            .arg(cut.arg(QStringLiteral("ls_xsrq"), QStringLiteral("ls_yfje")),
                 cut.arg(QStringLiteral("th_xsrq"), QStringLiteral("th_yfje")),
                 cut.arg(QStringLiteral("gl_kdrq"), QStringLiteral("gl_zje-gl_lr"))),
        {from, to, from, to, from, to});
}

// The statement's lines are the report window's scratch rows of kzm_tempspxf,
// under the window's own key: the lines and materials other windows stage,
// in this copy or another under the same login, are theirs and stay through
// every build.
void ClearCwbbScratch(const QString& key)
{
    ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
}

// Writes the lines, a few hundred to a statement.
void WriteCwbbLines(const QString& key, const QList<StatementLine>& lines)
{
    // Limits one insert to 200 rows of five values, so 1000 bound parameters at most. A list of
    // 450 lines goes out as 200, 200 and 50, and an empty list runs no insert.
    constexpr int kChunk = 200;
    for (int start = 0; start < lines.size(); start += kChunk) {
        QStringList tuples;
        SqlParams params;
        for (int i = start; i < std::min<int>(start + kChunk, lines.size()); ++i) {
            const StatementLine& l = lines[i];
            tuples << QStringLiteral("(?,?,?,?,?)");
            // The period figure goes to ts_dj and the total to ts_zje; StatementLinesSql selects
            // them in this same order, so the two must change together.
            params.append({l.code, l.caption, l.period, l.total, key});
        }
        ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_note, ts_dj, ts_zje, yl_djh) values ") +
                    tuples.join(QLatin1Char(',')),
                params);
    }
}

// Codes that the income statement gives to its own lines and not to an entry type.
// IncomeLineDetailSql handles 101, 102, 201 and 202 before it asks, so there this test catches the
// sums 100, 200 and 300.
bool IsCwbbFixedLine(const QString& code)
{
    static const QStringList fixed = {QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102"),
                                      QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("202"),
                                      QStringLiteral("300")};
    return fixed.contains(code);
}

// The period's placeholders come after the caller's condition, so params must hold the values for
// that condition first, then the start and the end. The left join keeps entries whose handler has
// no staff row.
SqlText CwbbEntriesDetail(const QString& where, const SqlParams& params)
{
    return {QStringLiteral("select f.fy_rq as rq, f.fy_lx as lx, f.fy_je as je, u.u_name as u_name, "
                           "f.fy_note as dnote from kzm_yyfy f left join kzm_user u on u.u_sn=f.u_sn where ") +
                where + QStringLiteral(" and f.fy_rq>=? and f.fy_rq<=? order by f.fy_rq desc, f.id desc"),
            params};
}

} // namespace

QList<SqlText> PartnerBalancesSql(const QString& keyword, const QString& day)
{
    // What each partner owes or is owed as of the day is its ledger's balance;
    // the other side's amount is a money zero on both engines, so the two
    // lists' columns agree.
    const auto side = [&](const QString& kind, const QString& table, const QString& code, const QString& name,
                          const QString& shortCode, const QString& type) {
        // The balance as of the day is the running balance of the partner's
        // latest row up to then: a seek a partner, whatever the history,
        // joined once before it is tested and shown.
        const LedgerBalanceJoin balance = LedgerBalanceOfPartners(kind, QStringLiteral("p.") + code, day);
        // Matches the keyword against the partner's code, name and short code.
        const SqlText found = PrefixCondition({QStringLiteral("p.") + code, QStringLiteral("p.") + name,
                                               QStringLiteral("p.") + shortCode},
                                              keyword);
        const bool customers = kind == QLatin1String("kh");
        const QString zero = QStringLiteral("cast(0 as numeric(19,4))");
        // The balance lands in ysje for a customer and in yfje for a supplier: a supplier owed 300
        // shows 0 and 300. A partner with a zero balance is dropped. The joins text follows the
        // alias directly and must bring its own leading space. Its parameters are bound before the
        // search ones because the joins stand before the where clause.
        SqlText s{QStringLiteral("select p.%1 as dwsn, p.%2 as dwname, %3 as ysje, %4 as yfje, '%5' as dwlx from %6 p%7 "
                                 "where %8 and %9<>0 order by p.%1")
                      .arg(code, name, customers ? balance.balance : zero, customers ? zero : balance.balance, type, table,
                           balance.joins, found.sql, balance.balance),
                  balance.params + found.params};
        return s;
    };
    // Suppliers come first, then customers. The type texts are the same two that
    // PartnerDocumentsSql accepts as partnerType.
    return {side(QStringLiteral("ghs"), QStringLiteral("kzm_ghsxx"), QStringLiteral("ghs_sn"), QStringLiteral("ghs_name"),
                 QStringLiteral("ghs_jm"), QStringLiteral("供货商")),
            side(QStringLiteral("kh"), QStringLiteral("kzm_khxx"), QStringLiteral("kh_sn"), QStringLiteral("kh_name"),
                 QStringLiteral("kh_jm"), QStringLiteral("客户"))};
}

QStringList PartnerDocFilterTexts()
{
    // The wording for the filters All, Owing and Settled, in that order.
    return {QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"), QStringLiteral("不欠款的单据")};
}

SqlText PartnerDocumentsSql(const QString& partnerType, const QString& partnerCode, const Period& period,
                            PartnerDocFilter filter)
{
    const bool customers = partnerType == QStringLiteral("客户");
    // An unknown partner type gets a query with the same nine columns and no rows, so whoever
    // shows the result finds the columns it expects.
    if (!customers && partnerType != QStringLiteral("供货商"))
        return {QStringLiteral("select '' as rq, '' as djh, '' as zflx, 0 as yfje, 0 as sfje, 0 as wfje, '' as a_name, "
                               "'' as u_name, '' as dnote where 1=0"),
                {}};
    const QString kind = customers ? QStringLiteral("kh") : QStringLiteral("ghs");
    // The partner's ledger over the period, so that the list adds up to the
    // balance beside it: the balance brought forward, then each row with what
    // it made due and what it took off. A document's row carries what the
    // document still owes (its header now), the filter's measure; other rows
    // owe nothing of their own.
    const SqlText rows = LedgerRowsSql(kind, period.from, period.to, partnerCode);
    // Only the opening balance is used, so the start of the period serves as both ends of the
    // range. It is read now, while the text is composed, and is bound below as a plain value.
    const LedgerFigures before = PartnerLedgerFigures(kind, partnerCode, period.from, period.from);
    const QString documents =
        customers ? QStringLiteral("left join kzm_lsxsd h on y.k_djlx='XS' and h.gl_djh=y.djh "
                                   "left join kzm_xsthd t on y.k_djlx='XT' and t.gl_djh=y.djh")
                  : QStringLiteral("left join kzm_jhd h on y.k_djlx='CJ' and h.j_sn=y.djh "
                                   "left join kzm_thd t on y.k_djlx='CT' and t.gl_djh=y.djh");
    // The document type in the join conditions lets at most one of h and t match a row, and the
    // coalesce takes whichever did. A sale with 500 due and 200 received shows 300 still owed; a
    // receipt row matches neither and shows 0.
    const QString owed = customers ? QStringLiteral("coalesce(h.ls_yfje-h.ls_sfje, t.th_yfje-t.th_sfje, 0)")
                                   : QStringLiteral("coalesce(h.j_yfje-h.j_sfje, t.th_yfje-t.th_sfje, 0)");
    // Texts come from the program.
    const QString words =
        customers ? QStringLiteral("case y.k_djlx when 'XS' then '商品销售收款' when 'XT' then '销售退货支出' "
                                   "when 'KF' then '收款单收款' when 'SK' then '收款登记' "
                                   "else case when y.qcje<>0 then '期初应收' else '应收款登记' end end")
                  : QStringLiteral("case y.k_djlx when 'CJ' then '进货支付' when 'CT' then '退货返还' "
                                   "when 'GF' then '付款单付款' when 'FK' then '付款登记' "
                                   "else case when y.qcje<>0 then '期初应付' else '应付款登记' end end");
    SqlText s{QStringLiteral("select d.rq, d.djh, d.zflx, d.yfje, d.sfje, d.wfje, d.a_name, u.u_name, d.dnote from (select "
                             "y.rq, y.djh, ") +
                  words + QStringLiteral(" as zflx, y.yfje, y.sfje, ") + owed +
                  QStringLiteral(" as wfje, y.a_name, y.u_sn, y.dnote, y.id from (") + rows.sql +
                  QStringLiteral(") y ") + documents,
              rows.params};
    // The balance brought forward stands first in time, dated the period's start.
    if (filter == PartnerDocFilter::All && !before.opening.isZero()) {
        // The ten columns must line up with the inner select, including the trailing id. The casts
        // give the bound values a type in the union. Since this row has wfje 0 it would pass the
        // Settled filter, which is why it is added for All alone. Its id of 0 puts it below ledger
        // rows of the same date and time in the descending order.
        s.sql += QStringLiteral(" union all select cast(? as varchar(32)), '', cast(? as varchar(16)), "
                                "cast(? as numeric(19,4)), 0, 0, '', '', '', 0");
        // These are bound after the ledger's own parameters, as the union follows the ledger query
        // in the text.
        s.params << period.from << (customers ? QStringLiteral("期初应收") : QStringLiteral("期初应付"))
                 << before.opening;
    }
    // The filters are applied outside the derived table, where the computed wfje can be tested by
    // name.
    s.sql += QStringLiteral(") d left join kzm_user u on u.u_sn=d.u_sn");
    if (filter == PartnerDocFilter::Owing) s.sql += QStringLiteral(" where d.wfje<>0");
    // Receipts, payments and register entries have wfje 0, so they stay in this list beside the
    // paid documents.
    if (filter == PartnerDocFilter::Settled) s.sql += QStringLiteral(" where d.wfje=0");
    s.sql += QStringLiteral(" order by d.rq desc, d.id desc");
    return s;
}

SqlText StatementLinesSql(const QString& key)
{
    // Codes sort as text, which puts a detail line right after its parent: 100, 101, 102, 1021,
    // 1022, 200. The order in which the lines were inserted has no effect.
    return {QStringLiteral("select g_sn, ts_note, ts_dj, ts_zje from kzm_tempspxf where yl_djh=? order by g_sn"), {key}};
}

QList<StatementLine> ReadStatementLines(const QString& key)
{
    const SqlText s = StatementLinesSql(key);
    Query q(QStringLiteral("CwbbLines"));
    q.setSql(s.sql, s.params);
    q.open();
    QList<StatementLine> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << StatementLine{q.text(r, 0), q.text(r, 1), Money::fromVariant(q.value(r, 2)),
                             Money::fromVariant(q.value(r, 3))};
    return out;
}

void ClearStatementLines(const QString& key)
{
    RunInTransaction([&] { ClearCwbbScratch(key); });
}

void BuildIncomeStatement(const QString& key, const Period& period)
{
    RunInTransaction([&] {
        const QList<Money> sales = CwbbSalesFigures(&period);
        const QList<CwbbTypeSum> types = CwbbTypeSums(&period);
        // Returns are added to sales, not subtracted, so the result depends on the stored sign:
        // sales of 1000 and a return stored as -100 give 900.
        StatementLine income101{QStringLiteral("101"), QStringLiteral("  销售收入"), sales[1] + sales[3],
                                sales[0] + sales[2]};
        StatementLine cost201{QStringLiteral("201"), QStringLiteral("  销售成本"), sales[5], sales[4]};
        StatementLine other102{QStringLiteral("102"), QStringLiteral("  其他收入"), {}, {}};
        StatementLine other202{QStringLiteral("202"), QStringLiteral("  其他费用"), {}, {}};
        QList<StatementLine> incomeTypes, expenseTypes;
        for (const CwbbTypeSum& t : types) {
            if (t.side == kCwbbIncome) {
                // The first type gets 1021, the next 1022, and so on, which sorts them between 102
                // and 200. The number is only a position in this build, so the same type can have
                // another code for other data.
                incomeTypes << StatementLine{QString::number(1021 + incomeTypes.size()), QStringLiteral("    ") + t.name,
                                             t.period, t.total};
                other102.period += t.period;
                other102.total += t.total;
            } else {
                // Stored expenses are negative and are turned positive here; the running sums
                // below subtract for the same reason, so 202 equals the sum of its type lines.
                expenseTypes << StatementLine{QString::number(2021 + expenseTypes.size()),
                                              QStringLiteral("    ") + t.name, -t.period, -t.total};
                other202.period -= t.period;
                other202.total -= t.total;
            }
        }
        // The type lines are already contained in 102, so adding them here would count them twice.
        const StatementLine income100{QStringLiteral("100"), QStringLiteral("[收入类]"),
                                      income101.period + other102.period, income101.total + other102.total};
        const StatementLine expense200{QStringLiteral("200"), QStringLiteral("[支出类]"),
                                       cost201.period + other202.period, cost201.total + other202.total};
        // Expenses are positive by now, so profit is a plain difference: income 900 + 100, cost
        // 600 and other expenses 150 give 1000 - 750 = 250.
        const StatementLine profit300{QStringLiteral("300"), QStringLiteral("[总利润]"),
                                      income100.period - expense200.period, income100.total - expense200.total};
        QList<StatementLine> lines{income101};
        lines << incomeTypes << other102 << income100 << cost201 << expenseTypes << other202 << expense200
              << profit300;
        ClearCwbbScratch(key);
        WriteCwbbLines(key, lines);
    });
}

std::optional<SqlText> IncomeLineDetailSql(const QString& code, const QString& caption, const Period& period)
{
    // Removes the indent that the builder put before the type name, so that the name can be
    // compared with fy_lx.
    const QString name = caption.trimmed();
    const QString from = period.from, to = period.endText();
    // Income and cost of sales share one list, the sales and return documents of the period, with
    // the document amount as je. The dates are bound twice, once for each half of the union.
    if (code == QStringLiteral("101") || code == QStringLiteral("201"))
        return SqlText{QStringLiteral("select x.rq, x.lx, x.je, x.u_name, x.dnote from (select s.ls_xsrq as rq, '商品销售' as lx, s.ls_yfje as je, "
                                      "u.u_name as u_name, s.ls_note as dnote, s.gl_djh as djh from kzm_lsxsd s "
                                      "left join kzm_user u on u.u_sn=s.u_sn where s.ls_xsrq>=? and s.ls_xsrq<=? "
                                      "union all select t.th_xsrq, '销售退货', t.th_yfje, u.u_name, t.th_note, t.gl_djh "
                                      "from kzm_xsthd t left join kzm_user u on u.u_sn=t.u_sn "
                                      "where t.th_xsrq>=? and t.th_xsrq<=?) x order by x.rq desc, x.djh desc"),
                       {from, to, from, to}};
    // 102 and 202 must be answered before the fixed-line test, which also contains them and would
    // leave them without detail.
    if (code == QStringLiteral("102")) return CwbbEntriesDetail(QStringLiteral("f.fy_sc=?"), {kCwbbIncome, from, to});
    if (code == QStringLiteral("202")) return CwbbEntriesDetail(QStringLiteral("f.fy_sc=?"), {kCwbbExpense, from, to});
    if (IsCwbbFixedLine(code)) return std::nullopt;
    // A type line: its side by the code.
    const QString side = code.startsWith(QLatin1Char('2')) ? kCwbbExpense : kCwbbIncome;
    // The code tells only the side, by its first digit; the type itself is found by name. Both are
    // needed because a name may occur under income and expense alike.
    return CwbbEntriesDetail(QStringLiteral("f.fy_sc=? and f.fy_lx=?"), {side, name, from, to});
}

// Takes a position counted from 0: 0 gives 1041, 8 gives 1049, 9 gives 10490001 and 10 gives
// 10490002. Plain counting would make the tenth 10410, which sorts as text between 1041 and 1042;
// this form keeps the accounts in order, after 104 and before 105.
QString AccountLineCode(int n)
{
    if (n < 9) return QStringLiteral("104") + QString::number(n + 1);
    return QStringLiteral("1049") + QString::number(n - 8).rightJustified(4, QLatin1Char('0'));
}

void BuildBalanceSheet(const QString& key, const QString& day)
{
    // Dates are compared as text, so the bound has to be the end of the day for entries stamped
    // during that day to count.
    const QString end = Period::endOfDay(day);
    RunInTransaction([&] {
        // Five figures by position: stock, fixed assets, cash, receivable, payable. The stock
        // figure takes no parameter, so the bound values start with the date for fixed assets. The
        // coalesce around the single ledger columns keeps a row with one null amount from dropping
        // out of the sum.
        const QList<Money> f = CwbbFigures(
            QStringLiteral(
                "select (select coalesce(sum(kc_sl*kc_cbj),0) from kzm_kcsp), "
                "(select coalesce(sum(zc_je),0) from kzm_zcmx where zc_rq<=?), "
                "(select coalesce(sum(xj_je),0) from kzm_xjyh where xj_kmmc=? and xj_rq<=?), "
                "(select coalesce(sum(coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)),0) from kzm_ysyfk "
                "where k_type=? and k_rq<=?), "
                "(select coalesce(sum(coalesce(k_qcje,0)+coalesce(k_yfje,0)-coalesce(k_sfje,0)),0) from kzm_ysyfk "
                "where k_type=? and k_rq<=?)"),
            {end, QStringLiteral("现金"), end, QStringLiteral("kh"), end, QStringLiteral("ghs"), end});
        Query q(QStringLiteral("CwbbAccounts"));
        q.setSql(QStringLiteral("select xj_kmmc, coalesce(sum(xj_je),0) from kzm_xjyh where xj_kmmc<>? and xj_rq<=? "
                                "group by xj_kmmc order by min(id)"),
                 {QStringLiteral("现金"), end});
        q.open();
        QList<StatementLine> accounts;
        Money banks;
        for (int r = 0; r < q.recordCount(); ++r) {
            const Money m = Money::fromVariant(q.value(r, 1));
            accounts << StatementLine{AccountLineCode(r), QStringLiteral("    ") + q.text(r, 0), {}, m};
            banks += m;
        }
        // What partners owe and are owed as of the day is what their ledgers
        // say: every row of the partner ledger up to the day (documents,
        // register entries and spread receipts and payments alike), each
        // running balance being the sum of the rows before it.
        const Money receivable = f[3];
        const Money payable = f[4];
        QList<StatementLine> lines{{QStringLiteral("101"), QStringLiteral("  库存商品总值"), {}, f[0]},
                                   {QStringLiteral("102"), QStringLiteral("  固定资产总值"), {}, f[1]},
                                   {QStringLiteral("103"), QStringLiteral("  现金"), {}, f[2]},
                                   {QStringLiteral("104"), QStringLiteral("  全部银行合计"), {}, banks}};
        lines << accounts;
        // Total assets take the bank sum once and leave out the account lines, which are its
        // detail. Stock 500, fixed assets 200, cash 100, banks 300 and receivable 400 give 1500.
        // Payables are the only liability line, so 200 repeats 201.
        lines << StatementLine{QStringLiteral("105"), QStringLiteral("  应收款合计"), {}, receivable}
              << StatementLine{QStringLiteral("100"), QStringLiteral("[资产合计]"), {},
                               receivable + f[0] + f[1] + f[2] + banks}
              << StatementLine{QStringLiteral("201"), QStringLiteral("  应付款合计"), {}, payable}
              << StatementLine{QStringLiteral("200"), QStringLiteral("[负债合计]"), {}, payable};
        ClearCwbbScratch(key);
        WriteCwbbLines(key, lines);
    });
}

// Uses the same key rows as the statements, so building a pie replaces whatever was last built
// under that key. The sums are all-time ones, and the period column stays zero.
void BuildIncomePie(const QString& key)
{
    RunInTransaction([&] {
        const QList<Money> sales = CwbbSalesFigures(nullptr);
        QList<StatementLine> slices{{QStringLiteral("101"), QStringLiteral("销售收入"), {}, sales[0] + sales[2]}};
        for (const CwbbTypeSum& t : CwbbTypeSums(nullptr))
            if (t.side == kCwbbIncome)
                slices << StatementLine{QString::number(1020 + slices.size()), t.name.trimmed(), {}, t.total};
        ClearCwbbScratch(key);
        WriteCwbbLines(key, slices);
    });
}

void BuildExpensePie(const QString& key)
{
    RunInTransaction([&] {
        const QList<Money> sales = CwbbSalesFigures(nullptr);
        QList<StatementLine> slices{{QStringLiteral("201"), QStringLiteral("销售成本"), {}, sales[4]}};
        for (const CwbbTypeSum& t : CwbbTypeSums(nullptr))
            if (t.side == kCwbbExpense)
                slices << StatementLine{QString::number(2020 + slices.size()), t.name.trimmed(), {}, -t.total};
        ClearCwbbScratch(key);
        WriteCwbbLines(key, slices);
    });
}

SqlText MonthlyProfitSql(const QString& fromMonth, const QString& toMonth)
{
    // Months are compared as text, so both bounds need the form MonthText gives. A month without
    // rows yields no row here, not a zero.
    return {QStringLiteral("select js_rq, sum(js_xsje-js_xscb) as xslr from kzm_kcjs where js_rq>=? and js_rq<=? "
                           "group by js_rq order by js_rq"),
            {fromMonth, toMonth}};
}

SqlText MonthlyExpenseSql(const QString& fromMonth, const QString& toMonth)
{
    // The first seven characters of the entry date are its month, "2024-03-15" giving "2024-03".
    // The columns are named as in MonthlyProfitSql, so both results can be read the same way.
    return {QStringLiteral("select substr(fy_rq,1,7) as js_rq, sum(-fy_je) as xslr from kzm_yyfy where fy_sc=? "
                           "and substr(fy_rq,1,7)>=? and substr(fy_rq,1,7)<=? group by substr(fy_rq,1,7) "
                           "order by substr(fy_rq,1,7)"),
            {kCwbbExpense, fromMonth, toMonth}};
}

QString MonthText(int year, int month)
{
    // The month is padded to two digits, March 2024 being "2024-03"; unpadded, "2024-9" would sort
    // after "2024-10" and break the range tests.
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace finance
