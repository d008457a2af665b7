/*
 * Builds the SELECT statements for outsourced orders, their materials, receipts and adjustments,
 * with their totals and the lines behind them. Nothing is run here: each function returns a
 * SqlText, the text with its bound values. Values are matched to the question marks by position,
 * so text and parameters must grow in the same order; the small helpers append both together.
 * Filters are appended as " and ..." pieces, which is why many statements start from "where 1=1".
 * Table aliases are a shared convention: the helpers and constants name o, m or a passed alias
 * that the statement must have joined.
 */
#include "production/engine/wfcx_query.h"

#include "core/period.h"
#include "core/search.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// " and <date> within the period"; the end day is taken whole.
void OutsourcingPeriod(SqlText& s, const OutsourcingQuery& q, const QString& dateColumn)
{
    // Only the column name is spliced in; both dates are bound, start first. Each call adds
    // exactly two values, and a union needs a call for each half.
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << q.from << Period::endOfDay(q.to);
}

void OutsourcingProcessor(SqlText& s, const OutsourcingQuery& q, const QString& column)
{
    // An empty processor means no restriction: neither text nor value is added, so the
    // placeholders still match.
    if (q.processor.isEmpty()) return;
    s.sql += QStringLiteral(" and %1=?").arg(column);
    s.params << q.processor;
}

void OutsourcingKeyword(SqlText& s, const OutsourcingQuery& q, const QString& goods, bool withSpec)
{
    // The argument is the alias of the goods table, g or m, not a goods code. coalesce turns a
    // missing name into empty text, so the condition is not applied to a null.
    QStringList columns{QStringLiteral("coalesce(%1.g_name,'')").arg(goods), QStringLiteral("coalesce(%1.g_jm,'')").arg(goods),
                        QStringLiteral("%1.g_sn").arg(goods)};
    // The specification is searched only on request, for lists whose caller wants it matched.
    if (withSpec) columns << QStringLiteral("coalesce(%1.gg_name,'')").arg(goods);
    AddKeywordCondition(s, columns, SearchKeyword(q.keyword));
}

// Joins a finished piece to a statement under construction. Its values land after those already
// there, so it must be called at the very point where the piece belongs in the text.
void AppendSql(SqlText& s, const SqlText& more)
{
    s.sql += more.sql;
    s.params << more.params;
}

// Needs kzm_goods joined as m on the material's code.
const QString kMaterialNames = QStringLiteral("m.g_name, m.dw_name, m.gg_name, m.color_name");
// Needs kzm_wfjgd joined as o. A flag other than '1', null included, falls to the else branch and
// shows as not received.
const QString kOrderState =
    QStringLiteral("case when o.wf_flag='1' then '已收货' else '未收货' end as wfsh");

// Rows "grp, pl_gsn, pl_zsl, pl_zcb" of the order lines of orders of the
// period and of the adjustment lines of adjustments of the period, each of
// the processor picked; grp the order's column named (none: '').
SqlText MaterialRows(const OutsourcingQuery& q, const QString& group)
{
    // Without a group the column is an empty literal, so both halves of the union still have the
    // same four columns.
    const QString g = group.isEmpty() ? QStringLiteral("''") : QStringLiteral("o.") + group;
    SqlText s{QStringLiteral("select %1 as grp, l.pl_gsn, l.pl_zsl, l.pl_zcb from kzm_wfjgdpl l "
                             "join kzm_wfjgd o on o.gl_djh=l.gl_djh where 1=1")
                  .arg(g),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    OutsourcingProcessor(s, q, QStringLiteral("o.ghs_sn"));
    // The order is joined to an adjustment line only when its column is needed for the group. That
    // inner join drops adjustment lines whose gl_djh2 finds no order, while the ungrouped form
    // counts them. "union all" matters because the rows are summed later: two equal lines of 5
    // must give 10, and a plain union would merge them into one.
    s.sql += group.isEmpty()
                 ? QStringLiteral(" union all select '' as grp, l.pl_gsn, l.pl_zsl, l.pl_zcb from kzm_wftzdpl l "
                                  "join kzm_wftzd t on t.gl_djh=l.gl_djh where 1=1")
                 : QStringLiteral(" union all select %1 as grp, l.pl_gsn, l.pl_zsl, l.pl_zcb from kzm_wftzdpl l "
                                  "join kzm_wftzd t on t.gl_djh=l.gl_djh join kzm_wfjgd o on o.gl_djh=l.gl_djh2 where 1=1")
                       .arg(g);
    // Each half is filtered by its own date. An order of March with 10 of a material and an
    // adjustment of -2 in April gives 10 for March and -2 for April. The period and processor
    // values are therefore bound a second time, after those of the first half.
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    OutsourcingProcessor(s, q, QStringLiteral("t.ghs_sn"));
    return s;
}

// Gives a bare column name of kzm_wfjgd to be spliced into the text; callers put the alias before
// it. The result comes from two literals, so no caller text enters the statement this way.
QString GroupColumn(OutsourcingGroup by)
{
    return by == OutsourcingGroup::Department ? QStringLiteral("de_sn") : QStringLiteral("ghs_sn");
}

} // namespace

SqlText OutsourcedOrdersSql(const OutsourcingQuery& q, bool withSpec)
{
    // The inner joins leave out an order whose goods, processor, department or user row is
    // missing. OutsourcedOrderFactsSql uses left joins and still finds such an order.
    SqlText s{QStringLiteral("select o.*, g.g_name, g.gg_name, g.dw_name, g.color_name, s.ghs_name, d.de_name, u.u_name, ") +
                  kOrderState +
                  QStringLiteral(" from kzm_wfjgd o join kzm_goods g on g.g_sn=o.g_sn join kzm_ghsxx s on s.ghs_sn=o.ghs_sn "
                                 "join kzm_dept d on d.de_sn=o.de_sn join kzm_user u on u.u_sn=o.u_sn where 1=1"),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    OutsourcingKeyword(s, q, QStringLiteral("g"), withSpec);
    OutsourcingProcessor(s, q, QStringLiteral("o.ghs_sn"));
    // Descending id puts the orders entered last at the top.
    s.sql += QStringLiteral(" order by o.id desc");
    return s;
}

SqlText OutsourcedOrderFactsSql(const QString& orderNo)
{
    // Left joins, so an order is found even when a name row is missing. The limit keeps the result
    // to one row, the lowest id, should the number occur more than once.
    return {QStringLiteral("select o.*, g.g_name, g.gg_name, g.dw_name, s.ghs_name, s.ghs_lxr, s.ghs_tele, s.ghs_address, "
                           "s.gj_name, d.de_name, u.u_name from kzm_wfjgd o left join kzm_goods g on g.g_sn=o.g_sn "
                           "left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn left join kzm_dept d on d.de_sn=o.de_sn "
                           "left join kzm_user u on u.u_sn=o.u_sn where o.gl_djh=? order by o.id limit 1"),
            {orderNo}};
}

SqlText OutsourcedMaterialsSql(const QString& orderNo)
{
    // One column list serves both halves of the union through %1, so they cannot drift apart in
    // number or order. A column added here must exist in both line tables.
    const QString columns = QStringLiteral("l.id, l.gl_djh, l.g_sn, l.pl_gsn, l.pl_sl, l.pl_dj, l.pl_cb, l.pl_zsl, l.pl_zcb, "
                                           "l.pl_note, l.ck_sn, l.a_name, ") +
                            kMaterialNames;
    // In adjustment lines gl_djh is the adjustment's number and gl_djh2 the order's, hence the
    // different conditions and the order number bound twice. dsort puts the original materials
    // before the adjustments; ids from two tables could not do that alone.
    return {QStringLiteral("select * from (select 1 as dsort, '原始配料' as djlx, %1 from kzm_wfjgdpl l "
                           "left join kzm_goods m on m.g_sn=l.pl_gsn where l.gl_djh=? "
                           "union all select 2 as dsort, '调整配料' as djlx, %1 from kzm_wftzdpl l "
                           "left join kzm_goods m on m.g_sn=l.pl_gsn where l.gl_djh2=?) x order by dsort, id")
                .arg(columns),
            {orderNo, orderNo}};
}

SqlText OutsourcedOwnMaterialsSql(const QString& orderNo)
{
    // The original lines only, without adjustments. The constant djlx gives them the same label
    // column as OutsourcedMaterialsSql.
    return {QStringLiteral("select l.*, '原始配料' as djlx, ") + kMaterialNames +
                QStringLiteral(" from kzm_wfjgdpl l left join kzm_goods m on m.g_sn=l.pl_gsn where l.gl_djh=? order by l.id"),
            {orderNo}};
}

SqlText OutsourcedMaterialSummarySql(const OutsourcingQuery& q)
{
    SqlText s{QStringLiteral("select r.pl_gsn, sum(r.pl_zsl) as zsl, sum(r.pl_zcb) as zcb, m.g_name, m.gg_name, m.dw_name, "
                             "m.color_name, m.g_kc as gkc from ("),
              {}};
    // Period and processor are already applied inside these rows, so neither is repeated outside.
    // Their values go in ahead of the keyword's, as the subquery stands first in the text.
    AppendSql(s, MaterialRows(q, QString()));
    s.sql += QStringLiteral(") r join kzm_goods m on m.g_sn=r.pl_gsn where 1=1");
    // The keyword has to wait for the outer level, since the goods names are joined only there.
    OutsourcingKeyword(s, q, QStringLiteral("m"), false);
    // The names and g_kc are listed because they are selected without an aggregate. They come from
    // the goods row, so they do not split a material further as long as its code has a single row.
    s.sql += QStringLiteral(" group by r.pl_gsn, m.g_name, m.gg_name, m.dw_name, m.color_name, m.g_kc order by r.pl_gsn");
    return s;
}

SqlText OutsourcedMaterialLinesSql(const OutsourcingQuery& q, const QString& material)
{
    // Lists the single lines of one material from orders and adjustments, with the date of either
    // under the common name fdrq. Of q only the period is used here.
    SqlText s{QStringLiteral("select * from (select 1 as dsort, l.id, l.gl_djh, o.wf_fdrq as fdrq, l.pl_gsn, l.pl_zsl, "
                             "l.pl_zcb, u.u_name, c.ck_name, l.a_name, '原始配料' as djlx from kzm_wfjgdpl l "
                             "join kzm_wfjgd o on o.gl_djh=l.gl_djh left join kzm_user u on u.u_sn=o.u_sn "
                             "left join kzm_ckxx c on c.ck_sn=l.ck_sn where l.pl_gsn=?"),
              {material}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    s.sql += QStringLiteral(" union all select 2 as dsort, l.id, l.gl_djh, t.wt_rq as fdrq, l.pl_gsn, l.pl_zsl, l.pl_zcb, "
                            "u.u_name, c.ck_name, l.a_name, '调整配料' as djlx from kzm_wftzdpl l "
                            "join kzm_wftzd t on t.gl_djh=l.gl_djh left join kzm_user u on u.u_sn=t.u_sn "
                            "left join kzm_ckxx c on c.ck_sn=l.ck_sn where l.pl_gsn=?");
    // Must stand between the two period calls. The values then run material, from, to, material,
    // from, to, just as the question marks do.
    s.params << material;
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    s.sql += QStringLiteral(") x order by dsort, id");
    return s;
}

SqlText OutsourcedOrderLinesSql(const OutsourcingQuery& q)
{
    // The goods table is joined twice: p is the product the order makes, shown as gname, and m the
    // material of the line. The keyword below searches the material, not the product.
    SqlText s{QStringLiteral("select l.*, o.wf_fdrq, o.wf_sl, c.ck_name, u.u_name, p.g_name as gname, ") + kMaterialNames +
                  QStringLiteral(" from kzm_wfjgdpl l join kzm_wfjgd o on o.gl_djh=l.gl_djh "
                                 "left join kzm_goods p on p.g_sn=o.g_sn left join kzm_goods m on m.g_sn=l.pl_gsn "
                                 "left join kzm_ckxx c on c.ck_sn=l.ck_sn left join kzm_user u on u.u_sn=o.u_sn where 1=1"),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    OutsourcingKeyword(s, q, QStringLiteral("m"), true);
    OutsourcingProcessor(s, q, QStringLiteral("o.ghs_sn"));
    s.sql += QStringLiteral(" order by l.id desc");
    return s;
}

SqlText OutsourcingReceiptsSql(const OutsourcingQuery& q)
{
    // Goods and processor are taken from the order the receipt names in gl_djh2, so a receipt
    // without its order does not appear in this list.
    SqlText s{QStringLiteral("select r.*, s.ghs_name, c.ck_name, u.u_name, g.g_name from kzm_wfshd r "
                             "join kzm_wfjgd o on o.gl_djh=r.gl_djh2 left join kzm_goods g on g.g_sn=o.g_sn "
                             "left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn left join kzm_ckxx c on c.ck_sn=r.ck_sn "
                             "left join kzm_user u on u.u_sn=r.u_sn where 1=1"),
              {}};
    // The receipt's own date decides, so goods received in April are listed for April even if the
    // order dates from March.
    OutsourcingPeriod(s, q, QStringLiteral("r.ws_shrq"));
    OutsourcingKeyword(s, q, QStringLiteral("g"), true);
    OutsourcingProcessor(s, q, QStringLiteral("o.ghs_sn"));
    s.sql += QStringLiteral(" order by r.id desc");
    return s;
}

SqlText OutsourcingReceiptFactsSql(const QString& receiptNo)
{
    // The order is left-joined here, so the receipt is found even without it, with the order's
    // columns null. Department, goods and processor come through the order, warehouse and user
    // from the receipt itself.
    return {QStringLiteral("select r.*, o.g_sn, o.ghs_sn, o.wf_wcrq, o.wf_sl, o.wf_dj, o.wf_yfje, g.g_name, g.gg_name, g.dw_name, "
                           "s.ghs_name, s.ghs_lxr, s.ghs_tele, s.ghs_address, s.gj_name, d.de_name, c.ck_name, u.u_name "
                           "from kzm_wfshd r left join kzm_wfjgd o on o.gl_djh=r.gl_djh2 "
                           "left join kzm_goods g on g.g_sn=o.g_sn left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn "
                           "left join kzm_dept d on d.de_sn=o.de_sn left join kzm_ckxx c on c.ck_sn=r.ck_sn "
                           "left join kzm_user u on u.u_sn=r.u_sn where r.gl_djh=? order by r.id limit 1"),
            {receiptNo}};
}

SqlText AdjustableOrderLinesSql(const OutsourcingQuery& q)
{
    // The processor is a fixed condition here, not an optional filter as in OutsourcingProcessor:
    // an empty one is still bound and compared. It is the first question mark, so it is placed in
    // the parameters before the period. Received orders are listed too, since wfsh shows the state
    // without restricting it.
    SqlText s{QStringLiteral("select l.*, p.g_name as gname, m.g_name as plname, d.de_name, ") + kOrderState +
                  QStringLiteral(" from kzm_wfjgdpl l join kzm_wfjgd o on o.gl_djh=l.gl_djh "
                                 "left join kzm_goods p on p.g_sn=o.g_sn left join kzm_goods m on m.g_sn=l.pl_gsn "
                                 "left join kzm_dept d on d.de_sn=o.de_sn where o.ghs_sn=?"),
              {q.processor}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    // Builds its own column list instead of using OutsourcingKeyword so that the order number can
    // be searched as well as the material.
    AddKeywordCondition(s, {QStringLiteral("coalesce(m.g_name,'')"), QStringLiteral("coalesce(m.g_jm,'')"),
                            QStringLiteral("l.pl_gsn"), QStringLiteral("l.gl_djh")},
                        SearchKeyword(q.keyword));
    s.sql += QStringLiteral(" order by l.id desc");
    return s;
}

SqlText AdjustmentHeadersSql(const OutsourcingQuery& q)
{
    SqlText s{QStringLiteral("select t.*, c.ck_name, s.ghs_name, u.u_name from kzm_wftzd t "
                             "left join kzm_ckxx c on c.ck_sn=t.ck_sn left join kzm_ghsxx s on s.ghs_sn=t.ghs_sn "
                             "left join kzm_user u on u.u_sn=t.u_sn where 1=1"),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    OutsourcingProcessor(s, q, QStringLiteral("t.ghs_sn"));
    // Oldest first, unlike the order and receipt lists.
    s.sql += QStringLiteral(" order by t.id");
    return s;
}

SqlText AdjustmentLinesSql(const QString& adjustmentNo)
{
    // Here gl_djh is the adjustment's own number. The product name comes from the line's g_sn,
    // without going through the order.
    return {QStringLiteral("select l.*, p.g_name as gname, ") + kMaterialNames +
                QStringLiteral(" from kzm_wftzdpl l left join kzm_goods m on m.g_sn=l.pl_gsn "
                               "left join kzm_goods p on p.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {adjustmentNo}};
}

SqlText AdjustmentFactsSql(const QString& adjustmentNo)
{
    // One header at most; the left joins keep it when warehouse, processor or user has no row.
    return {QStringLiteral("select t.*, c.ck_name, s.ghs_name, s.ghs_lxr, s.ghs_tele, s.ghs_address, u.u_name "
                           "from kzm_wftzd t left join kzm_ckxx c on c.ck_sn=t.ck_sn "
                           "left join kzm_ghsxx s on s.ghs_sn=t.ghs_sn left join kzm_user u on u.u_sn=t.u_sn "
                           "where t.gl_djh=? order by t.id limit 1"),
            {adjustmentNo}};
}

SqlText AdjustmentSummarySql(const OutsourcingQuery& q)
{
    // Totals per product and material together, so a material used for two products gives two
    // rows. Quantities are signed: lines of 5 and -2 sum to 3.
    SqlText s{QStringLiteral("select l.g_sn, l.pl_gsn, sum(l.pl_zsl) as zsl, sum(l.pl_zcb) as zcb, p.g_name as gname, "
                             "m.g_name, m.gg_name, m.dw_name, m.color_name from kzm_wftzdpl l "
                             "join kzm_wftzd t on t.gl_djh=l.gl_djh join kzm_goods m on m.g_sn=l.pl_gsn "
                             "left join kzm_goods p on p.g_sn=l.g_sn where 1=1"),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    OutsourcingKeyword(s, q, QStringLiteral("m"), true);
    OutsourcingProcessor(s, q, QStringLiteral("t.ghs_sn"));
    // Each selected column that is not summed is repeated here; a name added to the select list
    // must be added to this list too.
    s.sql += QStringLiteral(" group by l.g_sn, l.pl_gsn, p.g_name, m.g_name, m.gg_name, m.dw_name, m.color_name "
                            "order by l.g_sn, l.pl_gsn");
    return s;
}

SqlText AdjustmentLinesOfMaterialSql(const OutsourcingQuery& q, const QString& material)
{
    // Finds the lines by material alone, across all products. Of q only the period applies.
    SqlText s{QStringLiteral("select l.*, t.wt_rq, c.ck_name from kzm_wftzdpl l join kzm_wftzd t on t.gl_djh=l.gl_djh "
                             "left join kzm_ckxx c on c.ck_sn=l.ck_sn where l.pl_gsn=?"),
              {material}};
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    s.sql += QStringLiteral(" order by l.id");
    return s;
}

SqlText AdjustmentDetailSql(const OutsourcingQuery& q)
{
    // The warehouse name here belongs to the adjustment header (t.ck_sn), whereas
    // AdjustmentLinesOfMaterialSql takes the one of the line.
    SqlText s{QStringLiteral("select l.*, t.wt_rq, c.ck_name, s.ghs_name, u.u_name, p.g_name as gname, ") + kMaterialNames +
                  QStringLiteral(" from kzm_wftzdpl l join kzm_wftzd t on t.gl_djh=l.gl_djh "
                                 "left join kzm_goods m on m.g_sn=l.pl_gsn left join kzm_goods p on p.g_sn=l.g_sn "
                                 "left join kzm_ckxx c on c.ck_sn=t.ck_sn left join kzm_ghsxx s on s.ghs_sn=t.ghs_sn "
                                 "left join kzm_user u on u.u_sn=t.u_sn where 1=1"),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    OutsourcingKeyword(s, q, QStringLiteral("m"), true);
    OutsourcingProcessor(s, q, QStringLiteral("t.ghs_sn"));
    s.sql += QStringLiteral(" order by l.id desc");
    return s;
}

SqlText OutsourcedProductStatsSql(OutsourcingGroup by, const OutsourcingQuery& q)
{
    const QString g = GroupColumn(by);
    // The grouping choice changes three pieces at once: the order column, the name shown and the
    // table joined for that name. They must agree, or the name's alias would not exist in the
    // statement. Orders of 10 and 15 for one product in one group give zsl 25.
    SqlText s{QStringLiteral("select o.%1 as grp, %2 as grp_name, o.g_sn, g.g_name, g.gg_name, g.dw_name, "
                             "sum(o.wf_sl) as zsl, sum(o.wf_yfje) as yfje, sum(o.wf_sfje) as sfje, sum(o.wf_shsl) as shsl "
                             "from kzm_wfjgd o left join kzm_goods g on g.g_sn=o.g_sn %3 where 1=1")
                  .arg(g,
                       by == OutsourcingGroup::Department ? QStringLiteral("d.de_name") : QStringLiteral("s.ghs_name"),
                       by == OutsourcingGroup::Department ? QStringLiteral("left join kzm_dept d on d.de_sn=o.de_sn")
                                                          : QStringLiteral("left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn")),
              {}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    OutsourcingProcessor(s, q, QStringLiteral("o.ghs_sn"));
    // Uses the same name column as the select list, again because it is not summed. Groups run in
    // descending code, products ascending within each.
    s.sql += QStringLiteral(" group by o.%1, %2, o.g_sn, g.g_name, g.gg_name, g.dw_name order by o.%1 desc, o.g_sn")
                 .arg(g, by == OutsourcingGroup::Department ? QStringLiteral("d.de_name") : QStringLiteral("s.ghs_name"));
    return s;
}

SqlText OutsourcedProductOrdersSql(OutsourcingGroup by, const OutsourcingQuery& q, const QString& group,
                                   const QString& product)
{
    // The orders behind one row of OutsourcedProductStatsSql, found by that row's grp and g_sn.
    // arg() applies to the last literal only, where the %1 stands. Group and product are bound
    // before the period, following the text.
    SqlText s{QStringLiteral("select o.*, s.ghs_name, d.de_name, u.u_name, ") + kOrderState +
                  QStringLiteral(" from kzm_wfjgd o left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn "
                                 "left join kzm_dept d on d.de_sn=o.de_sn left join kzm_user u on u.u_sn=o.u_sn "
                                 "where o.%1=? and o.g_sn=?")
                      .arg(GroupColumn(by)),
              {group, product}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    s.sql += QStringLiteral(" order by o.id desc");
    return s;
}

SqlText OutsourcedMaterialStatsSql(OutsourcingGroup by, const OutsourcingQuery& q)
{
    const bool dept = by == OutsourcingGroup::Department;
    // No values are given here: this opening text has no question marks, and all of them come with
    // the rows appended next.
    SqlText s{QStringLiteral("select r.grp, %1 as grp_name, r.pl_gsn, m.g_name, m.gg_name, m.dw_name, m.color_name, "
                             "sum(r.pl_zsl) as zsl, sum(r.pl_zcb) as zcb from (")
                  .arg(dept ? QStringLiteral("d.de_name") : QStringLiteral("s.ghs_name")),
              {}};
    // Passing the group column makes MaterialRows join the order to adjustment lines, so an
    // adjustment counts under the department or processor of the order it changes.
    AppendSql(s, MaterialRows(q, GroupColumn(by)));
    // The union carries only the group's code; its name is joined out here once for both halves.
    // Being left joins, they keep totals whose group or material has no name row.
    s.sql += QStringLiteral(") r left join kzm_goods m on m.g_sn=r.pl_gsn %1 group by r.grp, %2, r.pl_gsn, m.g_name, "
                            "m.gg_name, m.dw_name, m.color_name order by r.grp, r.pl_gsn")
                 .arg(dept ? QStringLiteral("left join kzm_dept d on d.de_sn=r.grp")
                           : QStringLiteral("left join kzm_ghsxx s on s.ghs_sn=r.grp"),
                      dept ? QStringLiteral("d.de_name") : QStringLiteral("s.ghs_name"));
    return s;
}

SqlText OutsourcedMaterialStatLinesSql(OutsourcingGroup by, const OutsourcingQuery& q, const QString& group,
                                       const QString& material)
{
    const QString g = GroupColumn(by);
    // Shared by both halves of the union, so each half must provide the aliases p, l, s, c, u and
    // d.
    const QString names = QStringLiteral("p.g_name as gname, p.gg_name as ggname, p.dw_name as dwname, l.pl_zsl, l.pl_zcb, "
                                         "l.a_name, s.ghs_name, c.ck_name, u.u_name, d.de_name");
    // Product, processor and user come from the order in this half, while in the second the
    // product comes from the line, and processor and user from the adjustment.
    SqlText s{QStringLiteral("select * from (select 1 as dsort, l.id, l.gl_djh, o.wf_fdrq as rq, o.g_sn, %1, "
                             "'原始配料' as djlx from kzm_wfjgdpl l join kzm_wfjgd o on o.gl_djh=l.gl_djh "
                             "left join kzm_goods p on p.g_sn=o.g_sn left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn "
                             "left join kzm_ckxx c on c.ck_sn=l.ck_sn left join kzm_user u on u.u_sn=o.u_sn "
                             "left join kzm_dept d on d.de_sn=o.de_sn where o.%2=? and l.pl_gsn=?")
                  .arg(names, g),
              {group, material}};
    OutsourcingPeriod(s, q, QStringLiteral("o.wf_fdrq"));
    // The group is compared with the order's column here too, in line with how MaterialRows
    // assigns adjustments to groups. The department also comes from the order. Columns must keep
    // the order of the first half, since a union pairs them by position.
    s.sql += QStringLiteral(" union all select 2 as dsort, l.id, l.gl_djh, t.wt_rq as rq, l.g_sn, %1, '调整配料' as djlx "
                            "from kzm_wftzdpl l join kzm_wftzd t on t.gl_djh=l.gl_djh join kzm_wfjgd o on o.gl_djh=l.gl_djh2 "
                            "left join kzm_goods p on p.g_sn=l.g_sn left join kzm_ghsxx s on s.ghs_sn=t.ghs_sn "
                            "left join kzm_ckxx c on c.ck_sn=l.ck_sn left join kzm_user u on u.u_sn=t.u_sn "
                            "left join kzm_dept d on d.de_sn=o.de_sn where o.%2=? and l.pl_gsn=?")
                 .arg(names, g);
    // Bound after the first half's dates and before the second's; moving this line would shift
    // each later value to the wrong question mark.
    s.params << group << material;
    OutsourcingPeriod(s, q, QStringLiteral("t.wt_rq"));
    s.sql += QStringLiteral(") x order by dsort, id");
    return s;
}

} // namespace production
