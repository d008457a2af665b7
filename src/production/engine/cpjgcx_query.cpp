/*
 * Builds the SQL text and bound parameters for the production lists; nothing is executed here. A
 * filtered list starts as a SqlText with an open where clause, the helpers append conditions
 * together with their values, and grouping or ordering is added last. This order is essential,
 * since the ? marks are matched to parameters by position. Production documents and requisitions
 * share one group of builders, driven by a record of table names, columns and filters that the
 * document kind selects. Table and column names are spliced in as text, while dates, codes and
 * keywords travel as parameters.
 */
#include "production/engine/cpjgcx_query.h"

#include "core/period.h"
#include "core/search.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// The goods are left joined, so these columns are null where the goods record is gone; coalesce
// gives the keyword condition an empty text instead. They need kzm_goods under the alias g in the
// same select as the condition, which is why the grouped subqueries join it themselves.
const QString kGoodsName = QStringLiteral("coalesce(g.g_name,'')");
const QString kGoodsShort = QStringLiteral("coalesce(g.g_jm,'')");
const QString kGoodsSpec = QStringLiteral("coalesce(g.gg_name,'')");

// " and <date> within the period" appended to `s`; the end day is taken whole.
void AddPeriod(SqlText& s, const ProductionQuery& q, const QString& dateColumn)
{
    // The text starts with "and", so the statement must already have a condition after where;
    // lists without one of their own write "where 1=1". The end goes through endOfDay because a
    // bare "2024-05-31" sorts before "2024-05-31 09:00" and would lose that day's documents.
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << q.from << Period::endOfDay(q.to);
}

void AddDept(SqlText& s, const ProductionQuery& q, const QString& deptColumn)
{
    // Empty and "-1" both stand for all departments and add neither text nor parameter.
    if (q.dept.isEmpty() || q.dept == QLatin1String("-1")) return;
    s.sql += QStringLiteral(" and %1=?").arg(deptColumn);
    s.params << q.dept;
}

void AddKeyword(SqlText& s, const ProductionQuery& q, const QStringList& columns)
{
    AddKeywordCondition(s, columns, SearchKeyword(q.keyword));
}

// The names of an order's or document's warehouse (c), handler (u) and department (d).
QString NamesOf(const QString& head)
{
    // The head alias fills all three places. Left joins keep a document whose warehouse, handler
    // or department record is missing. The calling statement must leave the aliases c, u and d
    // free.
    return QStringLiteral(" left join kzm_ckxx c on c.ck_sn=%1.ck_sn left join kzm_user u on u.u_sn=%1.u_sn "
                          "left join kzm_dept d on d.de_sn=%1.de_sn")
        .arg(head);
}

// For the outer select list: a statement using it must join kzm_goods as g at that level, even if
// its subquery already did so for the keyword.
const QString kGoodsColumns = QStringLiteral("g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name");

// The production kind as its lines carry it (sc_flag) and as the journal does (gl_flag).
void AddProductionKind(SqlText& s, const ProductionQuery& q, const QString& flagColumn)
{
    // Any other value, including a requisition code, means both kinds and adds no condition. The
    // code is bound as a number to match the numeric flag.
    if (q.kind != QLatin1String("1") && q.kind != QLatin1String("-1")) return;
    s.sql += QStringLiteral(" and %1=?").arg(flagColumn);
    s.params << q.kind.toInt();
}

void AddRequisitionKind(SqlText& s, const ProductionQuery& q, const QString& numberColumn)
{
    // Requisitions are told apart by the first two characters of their number, so "LT" keeps the
    // numbers beginning with LT.
    if (q.kind != QLatin1String("LY") && q.kind != QLatin1String("LT")) return;
    s.sql += QStringLiteral(" and substr(%1,1,2)=?").arg(numberColumn);
    s.params << q.kind;
}

// The journal rows of a kind pair ("sc"/"st", "ly"/"lt"), the kind filter
// choosing one of them.
SqlText JournalOf(const ProductionQuery& q, const QString& in, const QString& out, const QString& inText,
                  const QString& outText, bool onlyIn, bool onlyOut)
{
    // The first three parameters belong to the case expression in the select list and must stay
    // ahead of the filter values. For production in only, the list begins sc, 入库单, 退库单, then sc
    // again for the where clause, then the two dates.
    SqlText s{QStringLiteral("select j.*, case when j.gl_flag=? then ? else ? end as djlx from kzm_goodslist j "
                             "left join kzm_goods g on g.g_sn=j.g_sn where "),
              {in, inText, outText}};
    // With neither flag set both kinds are listed; if both were set, the first would win.
    if (onlyIn || onlyOut) {
        s.sql += QStringLiteral("j.gl_flag=?");
        s.params << (onlyIn ? in : out);
    } else {
        s.sql += QStringLiteral("j.gl_flag in (?, ?)");
        s.params << in << out;
    }
    AddPeriod(s, q, QStringLiteral("j.gl_kdrq"));
    AddKeyword(s, q, {QStringLiteral("j.g_sn"), QStringLiteral("coalesce(j.g_name,'')"), kGoodsShort, kGoodsSpec});
    // The journal's department is matched in ghs_sn, unlike the headers' de_sn.
    AddDept(s, q, QStringLiteral("j.ghs_sn"));
    // Newest first, with the id settling the order of rows of the same date.
    s.sql += QStringLiteral(" order by j.gl_kdrq desc, j.id desc");
    return s;
}

} // namespace

SqlText ProducedSummarySql(const ProductionQuery& q)
{
    // The inner select groups by goods and unit cost, so goods produced at two costs give two
    // rows: 10 at 2.5 and 5 at 3 show zcb 25 and 15. The order header is joined for its date, the
    // goods for the keyword.
    SqlText s{QStringLiteral("select t.g_sn, t.jg_cb, t.jgsl, round(t.jgsl*t.jg_cb, 4) as zcb, k.kcsl, ") + kGoodsColumns +
                  QStringLiteral(", g.g_sccs from (select b.g_sn, b.jg_cb, sum(b.jg_sl) as jgsl from kzm_scjgdlb b "
                                 "join kzm_scjgd h on h.gl_djh=b.gl_djh left join kzm_goods g on g.g_sn=b.g_sn where 1=1"),
              {}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    AddKeyword(s, q, {QStringLiteral("b.g_sn"), kGoodsName, kGoodsShort});
    // Stock is summed per goods before the join; joining the warehouse rows directly would repeat
    // a product row once per warehouse. The inner join drops goods without a stock row, and rows
    // of the same goods at different costs all show the same kcsl.
    s.sql += QStringLiteral(" group by b.g_sn, b.jg_cb) t join (select g_sn, sum(kc_sl) as kcsl from kzm_kcsp "
                            "group by g_sn) k on k.g_sn=t.g_sn left join kzm_goods g on g.g_sn=t.g_sn "
                            "order by t.g_sn, t.jg_cb");
    return s;
}

SqlText ProducedLinesOfGoodsSql(const ProductionQuery& q, const QString& goods, Money unitCost)
{
    // The unit cost is compared for equality, so it must be the jg_cb of the summary row being
    // opened, not a rounded display value. The keyword is not applied, as the goods are already
    // chosen.
    SqlText s{QStringLiteral("select b.*, h.jg_scrq, h.jg_note, h.a_name as czy, '生产增加' as sm, c.ck_name, u.u_name, "
                             "d.de_name from kzm_scjgdlb b join kzm_scjgd h on h.gl_djh=b.gl_djh") +
                  NamesOf(QStringLiteral("h")) + QStringLiteral(" where b.g_sn=? and b.jg_cb=?"),
              {goods, unitCost}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    s.sql += QStringLiteral(" order by b.id");
    return s;
}

SqlText ProducedLinesSql(const ProductionQuery& q)
{
    // The orders of the period lead (through their date index) with their
    // names, looked up once an order, and their lines follow: led by the
    // lines, the order by goods would walk every line of the history through
    // the goods index.
    SqlText s{QStringLiteral("select b.*, h.jg_scrq, h.jg_note, h.ck_sn, h.a_name as czy, '生产增加' as sm, c.ck_name, "
                             "u.u_name, d.de_name, ") +
                  kGoodsColumns + QStringLiteral(" from kzm_scjgd h") + NamesOf(QStringLiteral("h")) +
                  QStringLiteral(" cross join kzm_scjgdlb b left join kzm_goods g on g.g_sn=b.g_sn "
                                 "where b.gl_djh=h.gl_djh"),
              {}};
    // The cross join has no condition of its own: "b.gl_djh=h.gl_djh" in the where clause ties
    // lines to their order, and without it each order would pair with all lines. The filters are
    // appended behind it.
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    AddKeyword(s, q, {QStringLiteral("b.g_sn"), kGoodsName, kGoodsShort});
    // Uses the same test as the refusal to delete an order, so the lines listed here are those
    // that block it.
    if (q.scrapOnly) s.sql += QStringLiteral(" and b.jg_bfsl>0");
    s.sql += QStringLiteral(" order by b.g_sn, b.id");
    return s;
}

SqlText OrderMaterialsSql(const QString& docNo)
{
    // The stock join needs both warehouse and material to match, so kc_sl is the stock in the
    // warehouse the line was taken from. As an inner join it leaves out lines without such a row.
    return {QStringLiteral("select m.*, k.kc_sl, c.ck_name, ") + kGoodsColumns +
                QStringLiteral(" from kzm_scjgdpl m join kzm_kcsp k on k.ck_sn=m.ck_sn and k.g_sn=m.pl_gsn "
                               "left join kzm_goods g on g.g_sn=m.pl_gsn left join kzm_ckxx c on c.ck_sn=m.ck_sn "
                               "where m.gl_djh=? order by m.id"),
            {docNo}};
}

SqlText MaterialSummarySql(const ProductionQuery& q)
{
    // The warehouse is part of the group because kc_sl is shown per warehouse here, not summed
    // over all as for the products. The cost comes from the summed pl_zsl, not pl_sl: lines of 4
    // and 6 at price 2.5 give zsl 10 and zcb 25.
    SqlText s{QStringLiteral("select t.g_sn, t.pl_dj, t.ck_sn, t.plsl, t.zsl, round(t.pl_dj*t.zsl, 4) as zcb, k.kc_sl, "
                             "c.ck_name, ") +
                  kGoodsColumns +
                  QStringLiteral(", g.g_sccs, g.g_bz from (select m.pl_gsn as g_sn, m.pl_dj, m.ck_sn, sum(m.pl_sl) as plsl, "
                                 "sum(m.pl_zsl) as zsl from kzm_scjgdpl m join kzm_scjgd h on h.gl_djh=m.gl_djh "
                                 "left join kzm_goods g on g.g_sn=m.pl_gsn where 1=1"),
              {}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    AddKeyword(s, q, {QStringLiteral("m.pl_gsn"), kGoodsName, kGoodsShort});
    // Stock is joined after grouping, on the two keys the group provides, so it cannot inflate the
    // sums as long as a warehouse has one row per goods.
    s.sql += QStringLiteral(" group by m.pl_gsn, m.pl_dj, m.ck_sn) t join kzm_kcsp k on k.ck_sn=t.ck_sn and k.g_sn=t.g_sn "
                            "left join kzm_goods g on g.g_sn=t.g_sn left join kzm_ckxx c on c.ck_sn=t.ck_sn "
                            "order by t.g_sn, t.pl_dj, t.ck_sn");
    return s;
}

namespace {

// Material lines with their order and names (the product as cp_name).
QString MaterialLinesFrom()
{
    // kzm_goods is joined twice: p is the product the line was consumed for, g the material
    // itself. The text ends in an open where clause for the caller to extend.
    return QStringLiteral("select m.*, h.jg_scrq, h.jg_note, h.a_name as czy, '配料消耗' as sm, p.g_name as cp_name, "
                          "c.ck_name, u.u_name, d.de_name, g.g_name, g.dw_name, g.gg_name, g.color_name "
                          "from kzm_scjgdpl m join kzm_scjgd h on h.gl_djh=m.gl_djh "
                          "left join kzm_goods p on p.g_sn=m.g_sn left join kzm_goods g on g.g_sn=m.pl_gsn "
                          "left join kzm_ckxx c on c.ck_sn=m.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
                          "left join kzm_dept d on d.de_sn=h.de_sn where 1=1");
}

} // namespace

SqlText MaterialLinesOfGroupSql(const ProductionQuery& q, const QString& material, Money price,
                                const QString& warehouse)
{
    // The three values are the summary's group keys and are bound in the order of their marks,
    // ahead of the dates. The price must be the group's own pl_dj, as it is compared for equality.
    SqlText s{MaterialLinesFrom() + QStringLiteral(" and m.pl_gsn=? and m.pl_dj=? and m.ck_sn=?"),
              {material, price, warehouse}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    s.sql += QStringLiteral(" order by m.id");
    return s;
}

SqlText MaterialLinesSql(const ProductionQuery& q)
{
    // As the products' lines: the orders of the period lead, their handler
    // and department looked up once an order. Of the names only those the
    // list shows (the material's name, not its product's).
    SqlText s{QStringLiteral("select m.*, h.jg_scrq, h.jg_note, h.a_name as czy, '配料消耗' as sm, c.ck_name, u.u_name, "
                             "d.de_name, g.g_name from kzm_scjgd h left join kzm_user u on u.u_sn=h.u_sn "
                             "left join kzm_dept d on d.de_sn=h.de_sn cross join kzm_scjgdpl m "
                             "left join kzm_goods g on g.g_sn=m.pl_gsn left join kzm_ckxx c on c.ck_sn=m.ck_sn "
                             "where m.gl_djh=h.gl_djh"),
              {}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    AddKeyword(s, q, {QStringLiteral("m.pl_gsn"), kGoodsName, kGoodsShort});
    // m.g_sn is the product, so materials of one product stand together; the keyword above
    // searches the material, pl_gsn.
    s.sql += QStringLiteral(" order by m.g_sn, m.id");
    return s;
}

namespace {

// The goods of an order's product or material lines (x) summed per
// department and goods: the goods as g_sn, the sums after it.
SqlText PerDeptOf(const ProductionQuery& q, const QString& lines, const QString& goods, const QString& sums)
{
    // The arg call applies only to the literal right before it, not to the joined text. For
    // products %1 becomes x.g_sn, %2 the sums and %3 kzm_scjgdlb. The period and department filter
    // the rows before they are summed; the keyword is not used in this list.
    SqlText s{QStringLiteral("select t.*, d.de_name, ") + kGoodsColumns +
                  QStringLiteral(" from (select h.de_sn, %1 as g_sn, %2 from %3 x join kzm_scjgd h on h.gl_djh=x.gl_djh "
                                 "where 1=1")
                      .arg(goods, sums, lines),
              {}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    AddDept(s, q, QStringLiteral("h.de_sn"));
    // The group must name the same goods column as the subselect, hence the second arg. The outer
    // select then adds names to finished sums, so these joins take no part in the adding up.
    s.sql += QStringLiteral(" group by h.de_sn, %1) t left join kzm_dept d on d.de_sn=t.de_sn "
                            "left join kzm_goods g on g.g_sn=t.g_sn order by t.de_sn, t.g_sn")
                 .arg(goods);
    return s;
}

} // namespace

SqlText DeptProductsSql(const ProductionQuery& q)
{
    // The sums' aliases become columns of the result through t.*, so renaming one changes what the
    // list receives. The cost adds the stored line totals.
    return PerDeptOf(q, QStringLiteral("kzm_scjgdlb"), QStringLiteral("x.g_sn"),
                     QStringLiteral("sum(x.jg_sl) as zsl, sum(x.jg_zcb) as zcb, sum(x.jg_bfsl) as bfsl"));
}

SqlText DeptProductLinesSql(const ProductionQuery& q, const QString& dept, const QString& goods)
{
    // The summary row of orders without a department has a null code, which arrives here as empty
    // text; coalesce lets it find its lines, where a plain comparison with null would match
    // nothing.
    SqlText s{QStringLiteral("select b.*, h.jg_scrq, h.jg_note, h.a_name as czy, c.ck_name, u.u_name, d.de_name "
                             "from kzm_scjgdlb b join kzm_scjgd h on h.gl_djh=b.gl_djh") +
                  NamesOf(QStringLiteral("h")) + QStringLiteral(" where coalesce(h.de_sn,'')=? and b.g_sn=?"),
              {dept, goods}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    s.sql += QStringLiteral(" order by b.id desc");
    return s;
}

SqlText DeptMaterialsSql(const ProductionQuery& q)
{
    // The material is selected as g_sn, so both department summaries share the outer joins and the
    // same key name.
    return PerDeptOf(q, QStringLiteral("kzm_scjgdpl"), QStringLiteral("x.pl_gsn"),
                     QStringLiteral("sum(x.pl_zsl) as zsl, sum(x.pl_zcb) as zcb"));
}

SqlText DeptMaterialLinesSql(const ProductionQuery& q, const QString& dept, const QString& material)
{
    // The warehouse name comes from the order's header (h.ck_sn), not from the line's m.ck_sn, so
    // it is the receiving warehouse and not the one the material was taken from. The cp_ columns
    // describe the product; the material's own names are not selected.
    SqlText s{QStringLiteral("select m.*, h.jg_scrq, h.jg_note, h.a_name as czy, p.g_name as cp_name, p.gg_name as cp_gg, "
                             "p.dw_name as cp_dw, c.ck_name, u.u_name from kzm_scjgdpl m "
                             "join kzm_scjgd h on h.gl_djh=m.gl_djh left join kzm_goods p on p.g_sn=m.g_sn "
                             "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
                             "where coalesce(h.de_sn,'')=? and m.pl_gsn=?"),
              {dept, material}};
    AddPeriod(s, q, QStringLiteral("h.jg_scrq"));
    s.sql += QStringLiteral(" order by m.id desc");
    return s;
}

namespace {

// A kind of department document as the lists read it: production in and
// return, or department requisitions and returns. Headers are h, lines l.
struct DeptDocSet {
    // The sets are filled by position, so a field added or moved here must be added or moved in
    // both of them. The date already carries the alias h.
    QString head, lines, date; // tables and the header's date
    // Bare column names, unlike the header fields: the builders put the alias l in front.
    QString qty, amount, flag; // the lines' quantity, amount and sign (1, −1)
    QString total;             // the header's document total
    QString quantity;          // the document's signed quantity: kept on a requisition, a production
                               // document's summed from its own lines (by number)
    QString kindText;          // the kind's name of a header
    QString headFacts;         // the header's date and note beside a line
    // A plain function pointer, so the lambdas assigned to it cannot capture anything.
    void (*addKind)(SqlText&, const ProductionQuery&);
    QStringList goodsKeyword;  // the summary's keyword columns
    // Decides whether the lines below a summary row follow the chosen kind or show both.
    bool lowerOfKind;          // the summary's lower list keeps the kind filter
    QString kindIn, kindOut;   // the kind filter's codes of either kind
    QString journalIn, journalOut, journalInText, journalOutText; // the journal's flags and kind names
};

const DeptDocSet& ProductionSet()
{
    // Built on the first call and then shared. It copies the goods constants above, so it must not
    // be called while static objects are still being initialised.
    static const DeptDocSet set{
        QStringLiteral("kzm_scrkd"), QStringLiteral("kzm_scrksp"), QStringLiteral("h.sc_rq"), QStringLiteral("sc_sl"),
        QStringLiteral("sc_zje"), QStringLiteral("sc_flag"), QStringLiteral("h.sc_sfje"),
        QStringLiteral("(select sum(l.sc_flag*l.sc_sl) from kzm_scrksp l where l.gl_djh=h.gl_djh)"),
        QStringLiteral("case when h.sc_flag=1 then '入库单' else '退库单' end"), QStringLiteral("h.sc_rq, h.sc_note"),
        [](SqlText& s, const ProductionQuery& q) { AddProductionKind(s, q, QStringLiteral("h.sc_flag")); },
        {QStringLiteral("l.g_sn"), kGoodsName, kGoodsShort, kGoodsSpec}, false,
        QStringLiteral("1"), QStringLiteral("-1"),
        QStringLiteral("sc"), QStringLiteral("st"), QStringLiteral("入库单"), QStringLiteral("退库单")};
    return set;
}

const DeptDocSet& RequisitionSet()
{
    // Total and quantity are read from the header here, where production sums its quantity from
    // the lines. The kind comes from the number's prefix, both for the filter and for the name
    // shown.
    static const DeptDocSet set{
        QStringLiteral("kzm_bmlyd"), QStringLiteral("kzm_bmlysp"), QStringLiteral("h.ly_rq"), QStringLiteral("ly_sl"),
        QStringLiteral("ly_zje"), QStringLiteral("ly_flag"), QStringLiteral("h.ly_zje"), QStringLiteral("h.ly_zsl"),
        QStringLiteral("case when substr(h.gl_djh,1,2)='LY' then '领用单' else '退回单' end"),
        QStringLiteral("h.ly_rq, h.ly_note"),
        [](SqlText& s, const ProductionQuery& q) { AddRequisitionKind(s, q, QStringLiteral("h.gl_djh")); },
        {QStringLiteral("l.g_sn"), kGoodsName, kGoodsShort}, true,
        QStringLiteral("LY"), QStringLiteral("LT"),
        QStringLiteral("ly"), QStringLiteral("lt"), QStringLiteral("领用单"), QStringLiteral("退回单")};
    return set;
}

const DeptDocSet& SetOf(DeptDocKind kind)
{
    // Every value other than Production gets the requisition set, so a new kind needs its own
    // branch.
    return kind == DeptDocKind::Production ? ProductionSet() : RequisitionSet();
}

// A line's signed quantity and amount (qsl, qje).
QString SignedColumns(const DeptDocSet& set)
{
    // The flag multiplies both figures: a return line of 3 pieces worth 12 with flag -1 gives qsl
    // -3 and qje -12.
    return QStringLiteral("l.%1*l.%2 as qsl, l.%1*l.%3 as qje").arg(set.flag, set.qty, set.amount);
}

// The arg values fill the marks by number, not by their place in the text: %4 and %5 stand before
// %1. Passing them in one call also keeps a substituted text from being searched for marks again.
SqlText DocumentsOf(const DeptDocSet& set, const ProductionQuery& q)
{
    // Of the header only what the list shows, each cell being loaded for
    // every row.
    SqlText s{QStringLiteral("select h.id, h.gl_djh, %4, h.a_name, %5 as zsl, %1 as zje, %2 as djlx, c.ck_name, u.u_name, "
                             "d.de_name from %3 h")
                      .arg(set.total, set.kindText, set.head, set.headFacts, set.quantity) +
                  NamesOf(QStringLiteral("h")) + QStringLiteral(" where 1=1"),
              {}};
    AddPeriod(s, q, set.date);
    set.addKind(s, q);
    // This list shows documents, not goods, so the keyword is matched against the document number
    // only.
    AddKeyword(s, q, {QStringLiteral("h.gl_djh")});
    AddDept(s, q, QStringLiteral("h.de_sn"));
    s.sql += QStringLiteral(" order by %1 desc, h.id desc").arg(set.date);
    return s;
}

SqlText LinesOf(const DeptDocSet& set, const QString& docNo)
{
    // l.* keeps the unsigned stored figures beside the signed qsl and qje, so a reader of the rows
    // must pick the right pair.
    return {QStringLiteral("select l.*, %1, %2 from %3 l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? "
                           "order by l.id")
                .arg(SignedColumns(set), kGoodsColumns, set.lines),
            {docNo}};
}

SqlText SummaryOf(const DeptDocSet& set, const ProductionQuery& q)
{
    // Returns reduce the sums: 10 taken in and 3 returned of one goods in one department give zsl
    // 7. With the kind set to returns the same row shows -3.
    SqlText s{QStringLiteral("select t.*, d.de_name, %1 from (select h.de_sn, l.g_sn, sum(l.%2*l.%3) as zsl, "
                             "sum(l.%2*l.%4) as zje from %5 l join %6 h on h.gl_djh=l.gl_djh "
                             "left join kzm_goods g on g.g_sn=l.g_sn where 1=1")
                  .arg(kGoodsColumns, set.flag, set.qty, set.amount, set.lines, set.head),
              {}};
    // The filters go into the inner select, where h, l and g exist; after grouping only the outer
    // aliases remain. The keyword columns differ by set: production also searches the
    // specification.
    AddPeriod(s, q, set.date);
    set.addKind(s, q);
    AddKeyword(s, q, set.goodsKeyword);
    AddDept(s, q, QStringLiteral("h.de_sn"));
    s.sql += QStringLiteral(" group by h.de_sn, l.g_sn) t left join kzm_dept d on d.de_sn=t.de_sn "
                            "left join kzm_goods g on g.g_sn=t.g_sn order by t.de_sn, t.g_sn");
    return s;
}

// Each line's own signed amount, so that the lines add up to the summary row.
SqlText LinesOfGoodsOf(const DeptDocSet& set, const ProductionQuery& q, const QString& dept, const QString& goods)
{
    // As in the other department lists, coalesce lets an empty code find documents whose
    // department is null.
    SqlText s{QStringLiteral("select l.*, %1, h.a_name as czy, %2, c.ck_name, u.u_name, d.de_name from %3 l "
                             "join %4 h on h.gl_djh=l.gl_djh")
                      .arg(set.headFacts, SignedColumns(set), set.lines, set.head) +
                  NamesOf(QStringLiteral("h")) + QStringLiteral(" where coalesce(h.de_sn,'')=? and l.g_sn=?"),
              {dept, goods}};
    AddPeriod(s, q, set.date);
    // Requisition lines keep the kind chosen for the summary. Production lines show both kinds, so
    // below a summary restricted to returns the production-in lines appear too.
    if (set.lowerOfKind) set.addKind(s, q);
    s.sql += QStringLiteral(" order by l.id");
    return s;
}

} // namespace

SqlText DeptDocumentsSql(DeptDocKind kind, const ProductionQuery& q)
{
    return DocumentsOf(SetOf(kind), q);
}

SqlText DeptDocLinesSql(DeptDocKind kind, const QString& docNo)
{
    return LinesOf(SetOf(kind), docNo);
}

SqlText DeptDocSummarySql(DeptDocKind kind, const ProductionQuery& q)
{
    return SummaryOf(SetOf(kind), q);
}

SqlText DeptDocLinesOfGoodsSql(DeptDocKind kind, const ProductionQuery& q, const QString& dept, const QString& goods)
{
    return LinesOfGoodsOf(SetOf(kind), q, dept, goods);
}

SqlText DeptDocJournalSql(DeptDocKind kind, const ProductionQuery& q)
{
    const DeptDocSet& set = SetOf(kind);
    // The two comparisons turn the kind code into the journal's own flag: "LT" makes the second
    // one true and selects lt. An empty kind makes both false, which lists the pair.
    return JournalOf(q, set.journalIn, set.journalOut, set.journalInText, set.journalOutText, q.kind == set.kindIn,
                     q.kind == set.kindOut);
}

SqlText DocumentFactsSql(const QString& docNo)
{
    // The number's first two characters choose the table. SC and ST need no branch since they use
    // the defaults, and so does any other prefix, which then finds a row only if kzm_scrkd holds
    // that number.
    const QString prefix = docNo.left(2);
    QString head = QStringLiteral("kzm_scrkd"), date = QStringLiteral("sc_rq");
    if (prefix == QLatin1String("JG")) {
        head = QStringLiteral("kzm_scjgd");
        date = QStringLiteral("jg_scrq");
    } else if (prefix == QLatin1String("LY") || prefix == QLatin1String("LT")) {
        head = QStringLiteral("kzm_bmlyd");
        date = QStringLiteral("ly_rq");
    }
    // The date column is renamed rq so that callers read one name for all tables. The left joins
    // keep the row, with null names, when the warehouse or handler record is missing; an unknown
    // number gives no row.
    return {QStringLiteral("select c.ck_name, h.%1 as rq, u.u_name from %2 h left join kzm_ckxx c on c.ck_sn=h.ck_sn "
                           "left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=? order by h.id limit 1")
                .arg(date, head),
            {docNo}};
}

} // namespace production
