#include "finance/engine/yskdj_query.h"

#include "core/period.h"
#include "core/posting.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

QString EndOfPeriod(const QString& date)
{
    return Period::endOfDay(date);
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
    // An opening line made of the ledger row o (the partner's latest before
    // the start) of the partner whose code is `code`, found through the
    // ledger's (kind, partner, date) index.
    const QString openingLine =
        QStringLiteral("select o.id, '' as gl_djh, cast(? as varchar(32)) as k_rq, cast(? as varchar(32)) as k_fkfs, "
                       "0 as k_yfje, 0 as k_sfje, o.k_ljje as k_qcje, 0 as k_yhje, o.k_ljje, "
                       "cast(null as integer) as k_flag, cast(null as varchar(4)) as k_type, "
                       "cast(? as varchar(16)) as k_djlx, cast(? as varchar(16)) as k_djtxt, "
                       "cast(null as varchar(200)) as k_note, '' as u_sn, '' as a_name, o.k_ghskh, "
                       "%1 as partner_name, 0 as line_order "
                       "from %2 join kzm_ysyfk o on o.id=(select y.id from kzm_ysyfk y where y.k_type=? "
                       "and y.k_ghskh=%3 and y.k_rq<? order by y.k_rq desc, y.id desc limit 1)");
    const SqlParams openingParams{p.dateFrom, opening, opening, opening, kind, p.dateFrom};
    if (!p.partnerCode.isEmpty()) {
        // One partner: its opening line, whether or not its partner row is
        // still there, then its rows of the period.
        const QString code = QStringLiteral("(select cast(? as varchar(8)) as code) c left join %1 n on n.%2=c.code")
                                 .arg(t.table, t.codeColumn);
        QString sql = openingLine.arg(QStringLiteral("n.%1").arg(t.nameColumn), code, QStringLiteral("c.code")) +
                      QStringLiteral(" union all select %1, n.%2 as partner_name, 1 as line_order from kzm_ysyfk y "
                                     "left join %3 n on n.%4=y.k_ghskh "
                                     "where y.k_type=? and y.k_rq>=? and y.k_rq<=? and y.k_ghskh=? "
                                     "order by 17, 19, 3, 1")
                          .arg(QLatin1String(kLedgerColumns), t.nameColumn, t.table, t.codeColumn);
        SqlParams params = openingParams;
        params.insert(4, p.partnerCode);
        params << kind << p.dateFrom << EndOfPeriod(p.dateTo) << p.partnerCode;
        return {sql, params};
    }
    // Every partner: the opening lines of the partner table's partners (this
    // part first, as it gives the columns their types), then the period's
    // rows, read once through the ledger's date index with their partner's
    // name. A row whose partner has no partner row left is read twice (k.t 1
    // and 0): the first reading is the row itself; the second gives an opening
    // line only for the partner's first row of the period (by date, then id)
    // when the partner has a row before the start, so that such a partner
    // keeps its opening line without a second pass over the period; any other
    // row is read once (k.t null) as itself. The two parts are each sorted and
    // merged. The period's code column is an expression, so that no engine
    // reads the rows in code order through the partner index, which would walk
    // every row of the kind to save sorting a month.
    const QString before = QStringLiteral("(select z.id from kzm_ysyfk z where z.k_type=? and z.k_ghskh=y.k_ghskh "
                                          "and z.k_rq<? order by z.k_rq desc, z.id desc limit 1)");
    // What an opening line of the second reading (k.t 0) shows in each ledger
    // column.
    enum class Shown { Row, RowColumn, Text, Start, Caption, Null };
    struct OpeningValue {
        const char* column;
        Shown shown;
        const char* text = ""; // the literal, the column of the opening row or the cast's type
    };
    const OpeningValue openingValues[] = {
        {"id", Shown::Row},
        {"gl_djh", Shown::Text, "''"},
        {"k_rq", Shown::Start, "varchar(32)"},
        {"k_fkfs", Shown::Caption, "varchar(32)"},
        {"k_yfje", Shown::Text, "0"},
        {"k_sfje", Shown::Text, "0"},
        {"k_qcje", Shown::RowColumn, "k_ljje"},
        {"k_yhje", Shown::Text, "0"},
        {"k_ljje", Shown::RowColumn, "k_ljje"},
        {"k_flag", Shown::Null},
        {"k_type", Shown::Null},
        {"k_djlx", Shown::Caption, "varchar(16)"},
        {"k_djtxt", Shown::Caption, "varchar(16)"},
        {"k_note", Shown::Null},
        {"u_sn", Shown::Text, "''"},
        {"a_name", Shown::Text, "''"},
        {"k_ghskh", Shown::RowColumn, "k_ghskh"},
    };
    QStringList periodColumns;
    SqlParams params = openingParams;
    for (const OpeningValue& v : openingValues) {
        const QString text = QLatin1String(v.text);
        QString value;
        switch (v.shown) {
        case Shown::Row:
            value = before;
            params << kind << p.dateFrom;
            break;
        case Shown::RowColumn:
            value = QStringLiteral("(select o.%1 from kzm_ysyfk o where o.id=%2)").arg(text, before);
            params << kind << p.dateFrom;
            break;
        case Shown::Text:
            value = text;
            break;
        case Shown::Start:
        case Shown::Caption:
            value = QStringLiteral("cast(? as %1)").arg(text);
            params << (v.shown == Shown::Start ? p.dateFrom : opening);
            break;
        case Shown::Null:
            break;
        }
        periodColumns << QStringLiteral("case when k.t=0 then %1 else y.%2 end")
                             .arg(value.isEmpty() ? QStringLiteral("null") : value, QLatin1String(v.column));
    }
    const QString sql =
        openingLine.arg(QStringLiteral("n.%1").arg(t.nameColumn), QStringLiteral("%1 n").arg(t.table),
                        QStringLiteral("n.%1").arg(t.codeColumn)) +
        QStringLiteral(" union all select %1, n.%2 as partner_name, coalesce(k.t, 1) as line_order from kzm_ysyfk y "
                       "left join %3 n on n.%4=y.k_ghskh left join (select 1 as t union all select 0) k on n.%4 is null "
                       "where y.k_type=? and y.k_rq>=? and y.k_rq<=? and (k.t is null or k.t=1 "
                       "or not exists (select 1 from kzm_ysyfk f where f.k_type=? and f.k_ghskh=y.k_ghskh "
                       "and f.k_rq>=? and f.k_rq<=y.k_rq and (f.k_rq<y.k_rq or f.id<y.id)) "
                       "and exists (select 1 from kzm_ysyfk b where b.k_type=? and b.k_ghskh=y.k_ghskh and b.k_rq<?)) "
                       "order by 17, 19, 3, 1")
            .arg(periodColumns.join(QStringLiteral(", ")), t.nameColumn, t.table, t.codeColumn);
    params << kind << p.dateFrom << EndOfPeriod(p.dateTo) << kind << p.dateFrom << kind << p.dateFrom;
    return {sql, params};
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
