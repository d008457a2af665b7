/*
 * Enters, changes and removes the lines of requisitions and department returns. A line goes
 * straight under the document number into kzm_bmlysp, or is first staged in kzm_tempspxf under the
 * picker's key and moved over when the picker is confirmed. The routines that stage or change a
 * line run CheckDepartmentLine before they write, then take the goods' present g_jj as the unit
 * cost and store quantity × cost as the amount.
 */
#include "production/engine/bmly_rules.h"

#include "core/dcomm.h"
#include "core/lookups.h"
#include "production/engine/scrk_rules.h"

#include "production/engine/namespace.h"

namespace production {

SqlText DepartmentPickerSql(const QString& warehouseCode, const QString& classSn)
{
    // The min(id) subselect ties each goods to one stock row of the warehouse, so a second row for
    // the same goods and warehouse does not list it twice. The warehouse code is bound first
    // because its placeholder stands in the join.
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, k.kc_sl, g.g_jm "
                             "from kzm_goods g join kzm_kcsp k on k.id=(select min(k2.id) from kzm_kcsp k2 "
                             "where k2.g_sn=g.g_sn and k2.ck_sn=?) where g.g_jy=0 and g.g_sn<>?"),
              {warehouseCode, kDiscountGoodsSn}};
    if (!classSn.isEmpty()) {
        s.sql += QStringLiteral(" and g.gc_sn=?");
        s.params << classSn;
    }
    s.sql += QStringLiteral(" order by g.g_cgpl desc, g.id");
    return s;
}

Money DepartmentLineCost(const QString& goods)
{
    // Read afresh on each call, so a line changed later takes the g_jj of that moment and not the
    // cost it was entered at.
    return Money::fromString(QueryScalar(QStringLiteral("select g_jj from kzm_goods where g_sn=? order by id limit 1"), {goods}));
}

qint64 InsertDepartmentLine(const PostingContext& ctx, const QString& docNo, const QString& goods, Money cost, Money qty,
                            int flag)
{
    // Quantity, cost and flag are taken as given, with no check here. The amount is worked out
    // once and stored: 3 at 2.50 gives 7.50. The id must be asked for directly after this insert.
    ExecSql(QStringLiteral("insert into kzm_bmlysp (gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag, a_name) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {docNo, goods, qty, cost, qty * cost, flag, ctx.operatorName});
    return LastInsertId();
}

Outcome<> ChangeDepartmentLine(bool isReturn, Money shownStock, const QString& docNo, qint64 lineId, Money qty)
{
    // The check uses the stock the window was showing, not a fresh reading, and a refusal ends
    // here before the transaction is opened.
    if (Outcome<> ok = CheckDepartmentLine(isReturn, shownStock, qty); !ok) return ok;
    int changed = 0;
    RunInTransaction([&] {
        const QString goods =
            QueryScalar(QStringLiteral("select g_sn from kzm_bmlysp where id=? and gl_djh=?"), {lineId, docNo});
        const Money cost = DepartmentLineCost(goods);
        // Id and number must both match, so an id from another document changes no row; the count
        // of 0 then becomes the refusal below.
        changed = ExecSql(QStringLiteral("update kzm_bmlysp set ly_sl=?, ly_dj=?, ly_zje=? where id=? and gl_djh=?"),
                          {qty, cost, qty * cost, lineId, docNo});
    });
    if (changed == 0) return Outcome<>::Refused(QStringLiteral("没有找到要修改的商品！"));
    return Outcome<>::Ok();
}

int DeleteDepartmentLine(const QString& docNo, qint64 lineId)
{
    int n = 0;
    RunInTransaction([&] {
        // The goods code has to be read before the line goes, since the second delete needs it to
        // find the other lines of the same goods.
        const QString goods =
            QueryScalar(QStringLiteral("select g_sn from kzm_bmlysp where id=? and gl_djh=?"), {lineId, docNo});
        n = ExecSql(QStringLiteral("delete from kzm_bmlysp where id=? and gl_djh=?"), {lineId, docNo});
        if (n > 0) n += ExecSql(QStringLiteral("delete from kzm_bmlysp where gl_djh=? and g_sn=?"), {docNo, goods});
    });
    return n;
}

Outcome<qint64> StageDepartmentLine(const PostingContext& ctx, const QString& key, bool isReturn, Money shownStock,
                                    const QString& goods, Money qty)
{
    if (Outcome<> ok = CheckDepartmentLine(isReturn, shownStock, qty); !ok) return Outcome<qint64>::Refused(ok.refusal());
    const Money cost = DepartmentLineCost(goods);
    // The staged row does not record whether it is a requisition or a return; that is settled by
    // the flag given when the key is confirmed.
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, ?, ?, ?, 0, ?, ?)"),
            {goods, cost, qty, qty * cost, ctx.operatorName, key});
    return LastInsertId();
}

Outcome<> ChangeStagedDepartmentLine(const QString& key, bool isReturn, Money shownStock, qint64 stagedId, Money qty)
{
    if (Outcome<> ok = CheckDepartmentLine(isReturn, shownStock, qty); !ok) return ok;
    RunInTransaction([&] {
        const QString goods =
            QueryScalar(QStringLiteral("select g_sn from kzm_tempspxf where id=? and yl_djh=?"), {stagedId, key});
        const Money cost = DepartmentLineCost(goods);
        ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=?, ts_dj=?, ts_zje=? where id=? and yl_djh=?"),
                {qty, cost, qty * cost, stagedId, key});
    });
    return Outcome<>::Ok();
}

int ConfirmStagedDepartmentLines(const QString& key, bool isReturn, const QString& docNo)
{
    int n = 0;
    RunInTransaction([&] {
        // The lines are copied with the costs they were staged at, without pricing them again, and
        // quantities stay positive under either flag. Copying and clearing share the transaction,
        // so lines cannot end up both staged and on the document.
        n = ExecSql(QStringLiteral("insert into kzm_bmlysp (gl_djh, g_sn, ly_sl, ly_dj, ly_zje, ly_flag, a_name) "
                                   "select ?, g_sn, ts_sl, ts_dj, ts_zje, ?, a_name from kzm_tempspxf where yl_djh=? order by id"),
                    {docNo, isReturn ? -1 : 1, key});
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
    });
    return n;
}

} // namespace production
