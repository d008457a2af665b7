#include "finance/engine/yskdj_query.h"

#include "core/posting.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

QString EndOfPeriod(const QString& date)
{
    return date + QStringLiteral(" 23:59:59");
}

const PartnerTable& PartnersOf(const QString& kind)
{
    return kind == QLatin1String("kh") ? CustomerTable() : SupplierTable();
}

// The ledger's own columns, of the alias y.
const char* const kLedgerColumns = "y.id, y.gl_djh, y.k_rq, y.k_fkfs, y.k_yfje, y.k_sfje, y.k_qcje, y.k_yhje, y.k_ljje, "
                                   "y.k_flag, y.k_type, y.k_djlx, y.k_djtxt, y.k_note, y.u_sn, y.a_name, y.k_ghskh";

} // namespace

SqlText RegisterEntriesSql(Register r, const LedgerPeriod& p)
{
    const RegisterSpec& s = SpecOf(r);
    const PartnerTable& t = *s.partners;
    // Table and column names come from the program.
    QString sql = QStringLiteral("select %1, u.u_name, n.%2 from kzm_ysyfk y "
                                 "left join kzm_user u on u.u_sn=y.u_sn "
                                 "left join %3 n on n.%4=y.k_ghskh "
                                 "where y.k_type=? and y.k_djlx=? and y.k_rq>=? and y.k_rq<=?")
                      .arg(QLatin1String(kLedgerColumns), t.nameColumn, t.table, t.codeColumn);
    SqlParams params{s.ledgerKind, s.docKind, p.dateFrom, EndOfPeriod(p.dateTo)};
    if (!p.partnerCode.isEmpty()) {
        sql += QStringLiteral(" and y.k_ghskh=?");
        params << p.partnerCode;
    }
    sql += QStringLiteral(" order by y.id desc");
    return {sql, params};
}

SqlText LedgerDetailSql(const QString& kind, const LedgerPeriod& p)
{
    const PartnerTable& t = PartnersOf(kind);
    const QString opening = kind == QLatin1String("kh") ? QStringLiteral("期初应收") : QStringLiteral("期初应付");
    const bool one = !p.partnerCode.isEmpty();
    // The partners that may have an opening line: those of the partner table
    // and those with rows in the period (a partner row may be gone); each
    // finds its latest row before the start through the ledger's index.
    const QString partners =
        one ? QStringLiteral("select cast(? as varchar(8)) as code")
            : QStringLiteral("select %1 as code from %2 union select k_ghskh from kzm_ysyfk "
                             "where k_type=? and k_rq>=? and k_rq<=?")
                  .arg(t.codeColumn, t.table);
    SqlParams params;
    if (one) params << p.partnerCode;
    else params << kind << p.dateFrom << EndOfPeriod(p.dateTo);
    params << kind << p.dateFrom;
    // The union is sorted as a whole: an order by on the union itself lets
    // SQLite walk the period rows through the partner index to save the sort,
    // reading every row of the kind instead of the period's through the date
    // index.
    QString sql = QStringLiteral(
        "select * from (select o.id, '' as gl_djh, cast(? as varchar(32)) as k_rq, cast(? as varchar(32)) as k_fkfs, 0 as k_yfje, 0 as k_sfje, o.k_ljje as k_qcje, "
        "0 as k_yhje, o.k_ljje, null as k_flag, null as k_type, cast(? as varchar(16)) as k_djlx, "
        "cast(? as varchar(16)) as k_djtxt, null as k_note, '' as u_sn, '' as a_name, o.k_ghskh, "
        "n.%1 as partner_name, 0 as line_order "
        "from (%4) c join kzm_ysyfk o on o.id=(select y.id from kzm_ysyfk y where y.k_type=? and y.k_ghskh=c.code "
        "and y.k_rq<? order by y.k_rq desc, y.id desc limit 1) left join %2 n on n.%3=o.k_ghskh "
        "union all "
        "select %5, n.%1 as partner_name, 1 as line_order from kzm_ysyfk y left join %2 n on n.%3=y.k_ghskh "
        "where y.k_type=? and y.k_rq>=? and y.k_rq<=?")
                      .arg(t.nameColumn, t.table, t.codeColumn, partners, QLatin1String(kLedgerColumns));
    SqlParams all{p.dateFrom, opening, opening, opening};
    all += params;
    all << kind << p.dateFrom << EndOfPeriod(p.dateTo);
    if (one) {
        sql += QStringLiteral(" and y.k_ghskh=?");
        all << p.partnerCode;
    }
    // Each partner's opening line first, then its rows by date and id.
    sql += QStringLiteral(") d order by 17, 19, 3, 1");
    return {sql, all};
}

SqlText LedgerSummarySql(const QString& kind, const LedgerPeriod& p)
{
    const PartnerTable& t = PartnersOf(kind);
    QString sql = QStringLiteral("select s.k_ghskh, n.%1 as partner_name, s.yfje, s.sfje, s.yfje-s.sfje as wfje from ("
                                 "select k_ghskh, sum(coalesce(k_yfje, 0)) as yfje, sum(coalesce(k_sfje, 0)) as sfje "
                                 "from kzm_ysyfk where k_type=? and k_rq>=? and k_rq<=?")
                      .arg(t.nameColumn);
    SqlParams params{kind, p.dateFrom, EndOfPeriod(p.dateTo)};
    if (!p.partnerCode.isEmpty()) {
        sql += QStringLiteral(" and k_ghskh=?");
        params << p.partnerCode;
    }
    sql += QStringLiteral(" group by k_ghskh) s left join %1 n on n.%2=s.k_ghskh order by s.k_ghskh")
               .arg(t.table, t.codeColumn);
    return {sql, params};
}

} // namespace finance
