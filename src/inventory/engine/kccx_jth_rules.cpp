/*
 * Keeps the purchase and return reference lists and builds the searches that suggest goods for
 * them. ReadReferenceGoods supplies one item with any quantity already stored, and SaveReference
 * changes the existing row or adds one. The three searches return the same columns and share the
 * condition on usable goods, whose one value has to be bound at the place where the condition
 * stands. They differ in their source: lines of a period, or stock rows narrowed by goods or
 * supplier.
 */
#include "inventory/engine/kccx_jth_rules.h"
#include "core/lookups.h"

#include "core/period.h"
#include "core/query.h"
#include "core/search.h"

#include <QDate>

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

// The goods a search may list, as conditions on "g".
// Its one value is the discount goods.
const char* kGoodsInUse = "coalesce(g.g_jy, 0)=0 and g.g_sn<>?";

// Ends in a comma, so the caller has to add further columns; the aliases g and gc must exist in
// its from part.
const char* kResultColumns = "g.g_sn, g.g_name, gc.gc_name, g.dw_name, g.gg_name, g.color_name, ";

// Goods holding a stock row, with the quantity sold from their stock rows.
QString StockedGoodsFrom()
{
    // The stock rows are summed before the join, so goods kept in three warehouses come out once,
    // not three times. The text stops before "where", which lets ReferenceSupplierSql add another
    // join.
    return QStringLiteral("from kzm_goods g join (select g_sn, sum(kc_xssl) as xssl from kzm_kcsp group by g_sn) k "
                          "on k.g_sn=g.g_sn left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn ");
}

SqlText GoodsKeyword(const QString& keyword)
{
    return KeywordCondition({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                            keyword);
}

} // namespace

SqlText ReferenceListSql(const QString& kind)
{
    return {QStringLiteral("select r.id, r.g_sn, r.jt_sl, r.ghs_name, r.jt_flag, r.jt_rq, g.g_name, g.dw_name, "
                           "g.gg_name, g.color_name, g.g_sccs, g.g_kc "
                           "from kzm_ckjth r left join kzm_goods g on g.g_sn=r.g_sn where r.jt_flag=? order by r.id"),
            {kind}};
}

bool ReferenceRowExists(const QString& kind, const QString& goods)
{
    return RowExists(QStringLiteral("select id from kzm_ckjth where g_sn=? and jt_flag=?"), {goods, kind});
}

std::optional<ReferenceGoods> ReadReferenceGoods(const QString& kind, const QString& goods)
{
    Query q(QStringLiteral("ReferenceGoods"));
    // The count tells goods missing from the list apart from goods listed with quantity 0, and min
    // keeps the subselect to a single value. The kind is bound twice, once for each subselect.
    q.setSql(QStringLiteral("select g.g_sn, g.g_name, g.gg_name, g.dw_name, g.color_name, g.g_bz, g.g_sccs, g.g_kc, "
                            "s.ghs_name, (select min(r.jt_sl) from kzm_ckjth r where r.g_sn=g.g_sn and r.jt_flag=?) "
                            "as jt_sl, (select count(*) from kzm_ckjth r where r.g_sn=g.g_sn and r.jt_flag=?) as n "
                            "from kzm_goods g left join kzm_ghsxx s on s.ghs_sn=g.ghs_sn where g.g_sn=?"),
             {kind, kind, goods});
    q.open();
    // No row means the goods code itself is unknown; goods that are merely not in the list still
    // return a result.
    if (q.isEmpty()) return std::nullopt;
    ReferenceGoods r;
    r.code = q.str(QStringLiteral("g_sn"));
    r.name = q.str(QStringLiteral("g_name"));
    r.spec = q.str(QStringLiteral("gg_name"));
    r.unit = q.str(QStringLiteral("dw_name"));
    r.colour = q.str(QStringLiteral("color_name"));
    r.note = q.str(QStringLiteral("g_bz"));
    r.maker = q.str(QStringLiteral("g_sccs"));
    r.stock = q.money(QStringLiteral("g_kc"));
    r.supplierName = q.str(QStringLiteral("ghs_name"));
    // stored stays empty when the list lacks the goods, while a listed quantity of 0 is passed on
    // as 0.
    if (q.integer(QStringLiteral("n")) > 0) r.stored = q.money(QStringLiteral("jt_sl"));
    return r;
}

Outcome<> SaveReference(const QString& kind, const QString& goods, Money quantity)
{
    if (kind != QStringLiteral("j") && kind != QStringLiteral("t"))
        return Outcome<>::Refused(QStringLiteral("参考类型不正确！"));
    // Both limits are allowed, so 0 can be saved and keeps the row in the list.
    if (quantity < Money() || quantity > Money::fromInt64(99999))
        return Outcome<>::Refused(QStringLiteral("参考数量必须是0到99999之间的数！"));
    // Declared outside because the function run in the transaction returns nothing; a refusal is
    // carried out through this variable, and the early return skips both writes.
    Outcome<> result = Outcome<>::Ok();
    RunInTransaction([&] {
        if (!RowExists(QStringLiteral("select id from kzm_goods where g_sn=?"), {goods})) {
            result = Outcome<>::Refused(QStringLiteral("该商品不存在！"));
            return;
        }
        // A row there already (added meanwhile, on this or another
        // workstation) takes the quantity: the list never holds a goods twice.
        if (ExecSql(QStringLiteral("update kzm_ckjth set jt_sl=? where g_sn=? and jt_flag=?"), {quantity, goods, kind}) > 0)
            return;
        const QString supplier = QueryScalar(
            QStringLiteral("select s.ghs_name from kzm_goods g join kzm_ghsxx s on s.ghs_sn=g.ghs_sn where g.g_sn=?"), {goods});
        // Supplier name and date are set only here. The update above leaves them alone, so a row
        // keeps the name and day of its first entry, even if the supplier is renamed later.
        ExecSql(QStringLiteral("insert into kzm_ckjth (g_sn, jt_sl, ghs_name, jt_flag, jt_rq) values (?, ?, ?, ?, ?)"),
                {goods, quantity, supplier, kind, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    });
    return result;
}

void DeleteReference(qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_ckjth where id=?"), {id});
}

SqlText ReferenceConditionSql(const QString& from, const QString& to, const QString& classCode, Money salesAbove,
                              Money stockBelow)
{
    // Goods without sales or returns in the period have no net sales and are
    // never listed: the search starts from the period's lines.
    SqlText t;
    // Returns enter as negative quantities, so sales of 5 and returns of 2 sum to 3. "union all"
    // matters for the result: a plain union would merge equal lines and lose their quantities.
    t.sql = QStringLiteral("select ") + QString::fromLatin1(kResultColumns) +
            QStringLiteral("s.xssl, g.g_kc from (select g_sn, sum(sl) as xssl from ("
                           "select l.g_sn, l.ls_sl as sl from kzm_lsxsd h join kzm_lsxssp l on l.gl_djh=h.gl_djh "
                           "where h.ls_xsrq>=? and h.ls_xsrq<=? "
                           "union all select l.g_sn, -l.th_sl as sl from kzm_xsthd h join kzm_xsthsp l on l.gl_djh=h.gl_djh "
                           "where h.th_xsrq>=? and h.th_xsrq<=?) m group by g_sn) s "
                           "join kzm_goods g on g.g_sn=s.g_sn left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn where ") +
            QString::fromLatin1(kGoodsInUse);
    const QString end = Period::endOfDay(to);
    // The period is bound twice, for the sales half and the returns half, and then the discount
    // goods for the condition that closes the text so far.
    t.params << from << end << from << end << kDiscountGoodsSn;
    if (!classCode.isEmpty()) {
        // Matches the class and those below it: "01" finds "01" and "0102". The escape clause goes
        // with LikeStartsWith, so that wildcard characters in a code are taken literally.
        t.sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        t.params << LikeStartsWith(classCode);
    }
    // Rounding to four places lets a tiny remainder of a sum count as 0. With salesAbove 10 and
    // stockBelow 5, goods with net sales 12 and stock 50 are listed, as are goods with 1 and 3,
    // but not goods sold and fully returned, whatever their stock. The brackets keep the "or" from
    // bypassing the other conditions.
    t.sql += QStringLiteral(" and round(s.xssl, 4)<>0 and (round(s.xssl, 4)>? or round(coalesce(g.g_kc, 0), 4)<?) "
                            "order by g.g_sn");
    t.params << salesAbove << stockBelow;
    return t;
}

SqlText ReferenceGoodsSql(const QString& keyword, bool alarmOnly)
{
    // In alarm mode the typed keyword is ignored rather than combined with the minimum check.
    const SqlText key = GoodsKeyword(alarmOnly ? QString() : keyword);
    // kGoodsInUse stands before the keyword condition, so the discount goods are bound first. xssl
    // comes from the stock rows and is not limited to a period.
    return {QStringLiteral("select ") + QString::fromLatin1(kResultColumns) + QStringLiteral("k.xssl, g.g_kc ") +
                StockedGoodsFrom() + QStringLiteral("where ") + QString::fromLatin1(kGoodsInUse) +
                QStringLiteral(" and ") + key.sql +
                (alarmOnly ? QStringLiteral(" and coalesce(g.g_kc, 0)<coalesce(g.g_zdkc, 0)") : QString()) +
                QStringLiteral(" order by g.g_sn"),
            SqlParams{kDiscountGoodsSn} + key.params};
}

SqlText ReferenceSupplierSql(const QString& keyword)
{
    const SqlText key = KeywordCondition({QStringLiteral("p.ghs_sn"), QStringLiteral("p.ghs_name"), QStringLiteral("p.ghs_jm")},
                                         keyword);
    // The supplier is joined, not left joined, so goods without a known supplier are never found
    // here.
    return {QStringLiteral("select ") + QString::fromLatin1(kResultColumns) + QStringLiteral("k.xssl, g.g_kc ") +
                StockedGoodsFrom() + QStringLiteral("join kzm_ghsxx p on p.ghs_sn=g.ghs_sn where ") +
                QString::fromLatin1(kGoodsInUse) + QStringLiteral(" and ") + key.sql + QStringLiteral(" order by g.g_sn"),
            SqlParams{kDiscountGoodsSn} + key.params};
}

} // namespace inventory
