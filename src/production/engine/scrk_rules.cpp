/*
 * Keeps the lines of production documents: goods are staged under a key, confirmed into a
 * document, then changed or deleted there. The target picks the table, and a waiting document adds
 * two duties: its header must still have sc_zt 0 before a write, and its total is recomputed after
 * one. That check, the writes and the total share one transaction, so the state tested is the
 * state written to. Quantity checks need no database and run before the transaction opens. Amounts
 * are quantity times cost, worked out at each write and stored with the line.
 */
#include "production/engine/scrk_rules.h"

#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// A table name cannot be bound as a parameter, so it is spliced into the statement with arg(). It
// comes from these two literals and not from caller text.
const char* LinesTableOf(ProductionTarget target)
{
    return target == ProductionTarget::Pending ? "kzm_scrkspwsh" : "kzm_scrksp";
}

} // namespace

Outcome<> CheckProductionQuantity(Money qty)
{
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0！"));
    return Outcome<>::Ok();
}

Outcome<> CheckDepartmentLine(bool isReturn, Money shownStock, Money qty)
{
    // A quantity equal to the stock passes. With stock 5, a requisition of 8 stops here, while one
    // of -1 gets past this test and is refused by the next. Swapping the tests would change which
    // message shows when both fail, as with stock -2 and quantity 0.
    if (!isReturn && shownStock < qty) return Outcome<>::Refused(QStringLiteral("领用数量不能大于库存数量，重新输入！"));
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0，重新输入！"));
    return Outcome<>::Ok();
}

SqlText ProductionPickerSql(const QString& classSn)
{
    SqlText s{QStringLiteral("select g_sn, g_name, dw_name, gg_name, color_name, g_jj, g_kc as kc_sl, g_jm from kzm_goods "
                             "where g_jy=0 and g_sn<>?"),
              {kDiscountGoodsSn}};
    // The class condition comes after the goods code in the text, so its value must be appended
    // after the code in the parameters.
    if (!classSn.isEmpty()) {
        s.sql += QStringLiteral(" and gc_sn=?");
        s.params << classSn;
    }
    // The id settles the order of goods with equal g_cgpl, so the list does not shuffle between
    // openings.
    s.sql += QStringLiteral(" order by g_cgpl desc, id");
    return s;
}

Money ProductionStartingCost(const QString& goods)
{
    return Money::fromString(
        QueryScalar(QStringLiteral("select g_pjjj from kzm_goods where g_sn=? order by id limit 1"), {goods}));
}

qint64 InsertProductionLine(const PostingContext& ctx, const QString& docNo, const QString& goods, Money cost, Money qty,
                            int flag)
{
    // The amount is stored, not derived on reading: 4 at 2.50 writes 10.00. LastInsertId must
    // follow directly, since another insert in between would give its own id.
    ExecSql(QStringLiteral("insert into kzm_scrksp (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, sc_flag, a_name) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {docNo, goods, cost, qty, qty * cost, flag, ctx.operatorName});
    return LastInsertId();
}

Outcome<qint64> StageProductionLine(const PostingContext& ctx, const QString& key, const QString& goods, Money cost,
                                    Money qty)
{
    // Refused before anything is written. The Outcome<> is rewrapped because the refusal has to
    // travel in an Outcome<qint64>.
    if (Outcome<> ok = CheckProductionQuantity(qty); !ok) return Outcome<qint64>::Refused(ok.refusal());
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                           "values (?, ?, ?, ?, 1, ?, ?)"),
            {goods, cost, qty, qty * cost, ctx.operatorName, key});
    return LastInsertId();
}

Outcome<> ChangeStagedProductionLine(const QString& key, qint64 stagedId, Money qty)
{
    if (Outcome<> ok = CheckProductionQuantity(qty); !ok) return ok;
    return RunInTransaction([&]() -> Outcome<> {
        // The caller passes no cost, so the one staged with the row is read back for the new
        // amount. Id and key are matched together, so a row staged under another key is left
        // alone.
        const Money cost = Money::fromString(
            QueryScalar(QStringLiteral("select ts_dj from kzm_tempspxf where id=? and yl_djh=?"), {stagedId, key}));
        ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=?, ts_zje=? where id=? and yl_djh=?"),
                {qty, qty * cost, stagedId, key});
        return Outcome<>::Ok();
    });
}

SqlText ProductionPrintSql(ProductionTarget target, const QString& docNo)
{
    // The left join keeps a line on the printout even when its goods row is gone; the name columns
    // are then null.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.sc_dj, l.sc_sl, l.sc_zje, l.sc_flag, l.a_name, g.g_name, "
                           "g.dw_name, g.gg_name, g.color_name from %1 l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id")
                .arg(QLatin1StringView(LinesTableOf(target))),
            {docNo}};
}

Outcome<> CheckProductionInWaiting(const QString& docNo)
{
    // A number without a header fails this test just like one whose sc_zt has moved on, and both
    // get the same refusal.
    if (RowExists(QStringLiteral("select 1 from kzm_scrkdwsh where gl_djh=? and sc_zt=0"), {docNo})) return Outcome<>::Ok();
    return Outcome<>::Refused(QStringLiteral("生产入库单%1不是待审核单据，不能修改！").arg(docNo));
}

void UpdatePendingProductionTotal(const QString& docNo)
{
    // Summed afresh from the stored lines instead of adjusted by a difference, so it must run
    // after the line change it is to reflect. Lines of 30 and 20 plus a balancing line of -5 give
    // 50.
    const Money total = Money::fromString(QueryScalar(
        QStringLiteral("select sum(sc_zje) from kzm_scrkspwsh where gl_djh=? and g_sn<>?"), {docNo, kDiscountGoodsSn}));
    ExecSql(QStringLiteral("update kzm_scrkdwsh set sc_yfje=?, sc_sfje=? where gl_djh=?"), {total, total, docNo});
}

Outcome<int> ConfirmStagedProductionLines(const QString& key, ProductionTarget target, const QString& docNo, int flag)
{
    return RunInTransaction([&]() -> Outcome<int> {
        const bool pending = target == ProductionTarget::Pending;
        if (pending)
            if (Outcome<> ok = CheckProductionInWaiting(docNo); !ok) return Outcome<int>::Refused(ok.refusal());
        // One statement copies the whole staging, and its row count is the result; an empty
        // staging gives 0. Each a_name comes from the staged row, so a line keeps the operator who
        // staged it.
        const int n = ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, sc_flag, a_name) "
                                             "select ?, g_sn, ts_dj, ts_sl, ts_zje, ?, a_name from kzm_tempspxf where yl_djh=? "
                                             "order by id")
                                  .arg(QLatin1StringView(LinesTableOf(target))),
                              {docNo, pending ? 1 : flag, key});
        // Cleared only after the copy and in the same transaction; otherwise a second confirmation
        // would insert the same goods again.
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        if (pending) UpdatePendingProductionTotal(docNo);
        return n;
    });
}

Outcome<> ChangeProductionLine(ProductionTarget target, const QString& docNo, qint64 lineId, Money cost, Money qty)
{
    if (Outcome<> ok = CheckProductionQuantity(qty); !ok) return ok;
    return RunInTransaction([&]() -> Outcome<> {
        const bool pending = target == ProductionTarget::Pending;
        if (pending)
            if (Outcome<> ok = CheckProductionInWaiting(docNo); !ok) return ok;
        const QString table = QString::fromLatin1(LinesTableOf(target));
        int changed = 0;
        if (pending) {
            // The cost passed in is ignored for a waiting document. With 3.00 stored, a quantity
            // of 5 gives 15.00 whatever the dialog sent.
            const Money kept = Money::fromString(
                QueryScalar(QStringLiteral("select sc_dj from %1 where id=? and gl_djh=?").arg(table), {lineId, docNo}));
            changed = ExecSql(QStringLiteral("update %1 set sc_sl=?, sc_zje=? where id=? and gl_djh=?").arg(table),
                              {qty, qty * kept, lineId, docNo});
            UpdatePendingProductionTotal(docNo);
        } else {
            changed = ExecSql(QStringLiteral("update %1 set sc_dj=?, sc_sl=?, sc_zje=? where id=? and gl_djh=?").arg(table),
                              {cost, qty, qty * cost, lineId, docNo});
        }
        // The update's row count is what tells that no line with this id stands under the number.
        if (changed == 0) return Outcome<>::Refused(QStringLiteral("没有找到要修改的商品！"));
        return Outcome<>::Ok();
    });
}

Outcome<> DeleteProductionLine(ProductionTarget target, const QString& docNo, qint64 lineId)
{
    return RunInTransaction([&]() -> Outcome<> {
        const bool pending = target == ProductionTarget::Pending;
        if (pending)
            if (Outcome<> ok = CheckProductionInWaiting(docNo); !ok) return ok;
        const QString table = QString::fromLatin1(LinesTableOf(target));
        // Read before deleting, because the entry branch deletes by goods code. An empty result
        // means no such line under this number, which counts as done and not as a refusal.
        const QString goods = QueryScalar(QStringLiteral("select g_sn from %1 where id=? and gl_djh=?").arg(table), {lineId, docNo});
        if (goods.isEmpty()) return Outcome<>::Ok();
        if (pending) {
            ExecSql(QStringLiteral("delete from kzm_scrkspwsh where id=?"), {lineId});
            // Any remaining line keeps the header, a balancing line included, although the total
            // leaves that one out.
            if (RowExists(QStringLiteral("select 1 from kzm_scrkspwsh where gl_djh=?"), {docNo}))
                UpdatePendingProductionTotal(docNo);
            else
                ExecSql(QStringLiteral("delete from kzm_scrkdwsh where gl_djh=?"), {docNo});
        } else {
            // Matches by goods and not by id, so the chosen line goes together with its siblings.
            ExecSql(QStringLiteral("delete from kzm_scrksp where gl_djh=? and g_sn=?"), {docNo, goods});
        }
        return Outcome<>::Ok();
    });
}

} // namespace production
