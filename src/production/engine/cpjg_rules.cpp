/*
 * Keeps the product lines of a processing order and the material lines derived from them in step,
 * in whichever of three table pairs the target selects. A picked product is checked against
 * warehouse stock, costed from its formula and written as one line, after which its material lines
 * are written from the same formula. Staged lines take that path under a key and are later copied
 * with their stored costs into an entered or waiting order. Each public routine that writes does
 * so in one transaction, and changes to a waiting order first confirm that it still waits. The SQL
 * builders only return text and parameters for the caller to run.
 */
#include "production/engine/cpjg_rules.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"

#include "production/engine/cppl_rules.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// The tables of product and material lines of a target.
struct ProcessingTables {
    // Both members point at string literals, which live as long as the program, so nothing here is
    // owned or freed.
    const char* products;
    const char* materials;
};

ProcessingTables TablesOf(ProcessingTarget target)
{
    switch (target) {
    case ProcessingTarget::Entry:
        return {"kzm_scjgdlb", "kzm_scjgdpl"};
    case ProcessingTarget::Pending:
        return {"kzm_scjgdwshlb", "kzm_scjgdwshpl"};
    // Leaves the switch for the return below it, which serves staged lines and also gives the
    // function a value on every path.
    case ProcessingTarget::Staged:
        break;
    }
    return {"kzm_tempspxf", "kzm_scjgdpltmp"};
}

// One formula line with the material's price of the moment.
struct FormulaLine {
    QString material;
    QString warehouse;
    Money perUnit;
    Money price; // g_jj
    // Empty when the warehouse has no row for the material or the row's quantity is null. That is
    // kept apart from a stock of zero, because CheckProcessingQuantity refuses an empty value
    // whatever amount is needed.
    std::optional<Money> stock; // kc_sl of the material's row in the warehouse
};

// Price and stock come from subselects limited to one row, so a goods code or stock row that
// occurs twice cannot multiply a formula line as a join would. A product without a formula gives
// an empty list.
QList<FormulaLine> FormulaOf(const QString& product)
{
    Query q(QStringLiteral("ProcessingFormula"));
    q.setSql(QStringLiteral("select p.pl_gsn, p.ck_sn, p.pl_sl, "
                            "(select g.g_jj from kzm_goods g where g.g_sn=p.pl_gsn order by g.id limit 1), "
                            "(select k.kc_sl from kzm_kcsp k where k.ck_sn=p.ck_sn and k.g_sn=p.pl_gsn order by k.id limit 1) "
                            "from kzm_plxx p where p.g_sn=? order by p.id"),
             {product});
    q.open();
    QList<FormulaLine> lines;
    for (int i = 0; i < q.recordCount(); ++i) {
        FormulaLine l{q.text(i, 0), q.text(i, 1), Money::fromVariant(q.value(i, 2)), Money::fromVariant(q.value(i, 3)), {}};
        if (!q.value(i, 4).isNull()) l.stock = Money::fromVariant(q.value(i, 4));
        lines << l;
    }
    return lines;
}

// The column that holds the number (the key of staged lines) in the target's tables.
QLatin1StringView NumberColumnOf(ProcessingTarget target)
{
    // Staged product rows are written without a gl_djh, so yl_djh is the column by which both
    // staging tables can be searched.
    return target == ProcessingTarget::Staged ? QLatin1StringView("yl_djh") : QLatin1StringView("gl_djh");
}

// The material lines of the product under the number (staged: the key),
// fresh from the formula.
void RebuildMaterialLines(const PostingContext& ctx, ProcessingTarget target, const QString& docNo, const QString& product,
                          Money qty)
{
    const bool staged = target == ProcessingTarget::Staged;
    const QString table = QString::fromLatin1(TablesOf(target).materials);
    // The old lines go first, so a repeated call replaces the product's materials instead of
    // doubling them; a pl_note on them is lost, as the insert writes an empty one. No transaction
    // is opened here: callers must already be in one, or a failing insert would leave the product
    // with part of its materials.
    ExecSql(QStringLiteral("delete from %1 where %2=? and g_sn=?").arg(table, NumberColumnOf(target)), {docNo, product});
    // The extra staged columns and their placeholders stand at the end of both lists, so the
    // values appended in the loop must keep the order operator name, then key.
    const QString insert =
        QStringLiteral("insert into %1 (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn%2) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, '', ?%3)")
            .arg(table, staged ? QStringLiteral(", a_name, yl_djh") : QString(),
                 staged ? QStringLiteral(", ?, ?") : QString());
    for (const FormulaLine& f : FormulaOf(product)) {
        // With 2 per unit at a price of 3 and a quantity of 5, the line stores a unit cost of 6, a
        // total quantity of 10 and a total cost of 30.
        const Money perUnitCost = f.perUnit * f.price;
        SqlParams values{docNo, product, f.material, f.perUnit, f.price, perUnitCost, f.perUnit * qty, perUnitCost * qty,
                         f.warehouse};
        if (staged) values << ctx.operatorName << docNo;
        ExecSql(insert, values);
    }
}

// The product of a line of the target, by its id; empty when not there.
QString ProductOfLine(ProcessingTarget target, const QString& docNo, qint64 id)
{
    // The number is matched as well as the id, so an id belonging to another order gives an empty
    // product and DeleteProcessingProduct then leaves that line alone.
    return QueryScalar(QStringLiteral("select g_sn from %1 where id=? and %2=?")
                           .arg(QLatin1StringView(TablesOf(target).products), NumberColumnOf(target)),
                       {id, docNo});
}

} // namespace

// A formula of 2 units at 3 and 1 unit at 4 gives 2 × 3 + 1 × 4 = 10.
Money UnitProductionCost(const QString& product)
{
    Money cost;
    for (const FormulaLine& f : FormulaOf(product)) cost += f.price * f.perUnit;
    return cost;
}

// A stock exactly equal to the need passes: with 2 per unit and a quantity of 5, a stock of 10 is
// accepted and 9 is refused. Nothing is reserved by passing, since the stock is only read.
Outcome<> CheckProcessingQuantity(const QString& product, Money qty)
{
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量必须大于0，重新输入！"));
    for (const FormulaLine& f : FormulaOf(product))
        if (!f.stock || *f.stock < f.perUnit * qty)
            return Outcome<>::Refused(QStringLiteral("此产品配料库存不足，不能添加生产！"));
    return Outcome<>::Ok();
}

SqlText MaterialPreviewSql(const QString& product, Money qty)
{
    // The cost is taken from the quantity already rounded to four places, so the two shown columns
    // agree with each other. A missing price counts as 0 in xqcb while g_jj itself stays null, and
    // the left joins keep a formula line whose goods or warehouse row is absent.
    return {QStringLiteral("select g.g_jj, p.pl_gsn, g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name, p.pl_sl, "
                           "round(p.pl_sl*?, 4) as xql, round(round(p.pl_sl*?, 4)*coalesce(g.g_jj, 0), 4) as xqcb, "
                           "(select k.kc_sl from kzm_kcsp k where k.ck_sn=p.ck_sn and k.g_sn=p.pl_gsn order by k.id limit 1) as kcl "
                           "from kzm_plxx p left join kzm_goods g on g.g_sn=p.pl_gsn left join kzm_ckxx c on c.ck_sn=p.ck_sn "
                           "where p.g_sn=? order by p.id"),
            {qty, qty, product}};
}

SqlText ProcessingPickerSql(const QString& key, ProcessingTarget target, const QString& docNo, const QString& classSn)
{
    SqlText s;
    // A Staged target is looked up as Entry, because the last condition needs an order table with
    // gl_djh; the staged lines are already excluded by the condition before it.
    s.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, g.g_jm, g.g_jgpl "
                           "from kzm_goods g where g.g_jy=0 and g.g_lx in (?, ?) "
                           "and exists (select 1 from kzm_plxx p where p.g_sn=g.g_sn) "
                           "and not exists (select 1 from kzm_tempspxf t where t.g_sn=g.g_sn and t.yl_djh=?) "
                           "and not exists (select 1 from %1 l where l.g_sn=g.g_sn and l.gl_djh=?)")
                .arg(QLatin1StringView(TablesOf(target == ProcessingTarget::Pending ? target : ProcessingTarget::Entry).products));
    // Parameters bind by position, so this order must follow the placeholders in the text. The
    // optional class condition comes last in both, and the sort is appended only after it.
    s.params = {kFinishedKind, kSemiFinishedKind, key, docNo};
    if (!classSn.isEmpty()) {
        s.sql += QStringLiteral(" and g.gc_sn=?");
        s.params << classSn;
    }
    s.sql += QStringLiteral(" order by g.g_jgpl desc, g.id");
    return s;
}

SqlText ProcessingPrintSql(ProcessingTarget target, const QString& docNo)
{
    const ProcessingTables t = TablesOf(target == ProcessingTarget::Pending ? target : ProcessingTarget::Entry);
    // The material lines are inner-joined, so a product line without any gives no row, while one
    // with three materials appears three times with its own quantity and cost repeated.
    return {QStringLiteral("select b.gl_djh, b.g_sn, g.g_name, g.dw_name, g.gg_name, b.jg_sl, b.jg_bfsl, b.jg_cb, b.jg_zcb, "
                           "m.g_sn as gsn, m.pl_gsn, m.pl_sl, m.pl_dj, m.pl_cb, m.pl_zsl, m.pl_zcb, m.pl_note, "
                           "mg.g_name as gname, mg.dw_name as dwname, mg.gg_name as ggnme from %1 b "
                           "left join kzm_goods g on g.g_sn=b.g_sn join %2 m on m.gl_djh=b.gl_djh and m.g_sn=b.g_sn "
                           "left join kzm_goods mg on mg.g_sn=m.pl_gsn where b.gl_djh=? order by b.id, m.id")
                .arg(QLatin1StringView(t.products), QLatin1StringView(t.materials)),
            {docNo}};
}

SqlText ProcessingPrintTotalsSql(ProcessingTarget target, const QString& docNo)
{
    const ProcessingTables t = TablesOf(target == ProcessingTarget::Pending ? target : ProcessingTarget::Entry);
    // Summed from the product lines alone, because adding up the print rows would count a quantity
    // of 10 with three materials as 30. An order without lines gives zeros rather than nulls.
    return {QStringLiteral("select coalesce(sum(jg_sl), 0) as zsl, coalesce(sum(jg_zcb), 0) as zcb, "
                           "coalesce(sum(jg_bfsl), 0) as bfsl from %1 where gl_djh=?")
                .arg(QLatin1StringView(t.products)),
            {docNo}};
}

Outcome<> CheckProcessingOrderWaiting(const QString& docNo)
{
    // An unknown number and an order that was already audited both fail this one test and get the
    // same refusal. Writers call it inside their own transaction, before their first change.
    if (RowExists(QStringLiteral("select 1 from kzm_scjgdwsh where gl_djh=? and jg_zt=0"), {docNo})) return Outcome<>::Ok();
    return Outcome<>::Refused(QStringLiteral("生产加工单%1不是待审核单据，不能修改！").arg(docNo));
}

Outcome<qint64> AddProcessingProduct(const PostingContext& ctx, const QString& docNo, const QString& product, Money qty)
{
    return RunInTransaction([&]() -> Outcome<qint64> {
        if (RowExists(QStringLiteral("select 1 from kzm_scjgdlb where gl_djh=? and g_sn=?"), {docNo, product}))
            return Outcome<qint64>::Refused(QStringLiteral("该产品已经在单据中了！"));
        if (Outcome<> ok = CheckProcessingQuantity(product, qty); !ok) return Outcome<qint64>::Refused(ok.refusal());
        const Money cost = UnitProductionCost(product);
        ExecSql(QStringLiteral("insert into kzm_scjgdlb (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name) "
                               "values (?, ?, ?, 0, ?, ?, ?)"),
                {docNo, product, qty, cost, cost * qty, ctx.operatorName});
        // The id must be read before the material lines are written, since their inserts would
        // replace the last insert id.
        const qint64 id = LastInsertId();
        RebuildMaterialLines(ctx, ProcessingTarget::Entry, docNo, product, qty);
        return id;
    });
}

Outcome<qint64> StageProcessingProduct(const PostingContext& ctx, const QString& key, const QString& product, Money qty)
{
    return RunInTransaction([&]() -> Outcome<qint64> {
        if (RowExists(QStringLiteral("select 1 from kzm_tempspxf where yl_djh=? and g_sn=?"), {key, product}))
            return Outcome<qint64>::Refused(QStringLiteral("该产品已经在单据中了！"));
        if (Outcome<> ok = CheckProcessingQuantity(product, qty); !ok) return Outcome<qint64>::Refused(ok.refusal());
        const Money cost = UnitProductionCost(product);
        // ts_dj, ts_sl and ts_zje hold unit cost, quantity and total cost; ConfirmStagedProducts
        // copies them to jg_cb, jg_sl and jg_zcb without computing them again.
        ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, a_name, yl_djh) values (?, ?, ?, ?, ?, ?)"),
                {product, cost, qty, cost * qty, ctx.operatorName, key});
        const qint64 id = LastInsertId();
        RebuildMaterialLines(ctx, ProcessingTarget::Staged, key, product, qty);
        return id;
    });
}

Outcome<> ChangeProcessingQuantity(const PostingContext& ctx, ProcessingTarget target, const QString& docNo,
                                   const QString& product, Money qty)
{
    return RunInTransaction([&]() -> Outcome<> {
        if (target == ProcessingTarget::Pending)
            if (Outcome<> ok = CheckProcessingOrderWaiting(docNo); !ok) return ok;
        if (Outcome<> ok = CheckProcessingQuantity(product, qty); !ok) return ok;
        int changed = 0;
        if (target == ProcessingTarget::Staged) {
            const QString price =
                QueryScalar(QStringLiteral("select ts_dj from kzm_tempspxf where g_sn=? and yl_djh=? order by id limit 1"),
                            {product, docNo});
            changed = ExecSql(QStringLiteral("update kzm_tempspxf set ts_sl=?, ts_zje=? where g_sn=? and yl_djh=?"),
                              {qty, Money::fromString(price) * qty, product, docNo});
        } else {
            const QString table = QString::fromLatin1(TablesOf(target).products);
            const QString cost =
                QueryScalar(QStringLiteral("select jg_cb from %1 where gl_djh=? and g_sn=? order by id limit 1").arg(table),
                            {docNo, product});
            // The stored unit cost is kept: at 10 a unit, changing the quantity from 5 to 8 makes
            // the total 80, even if material prices have moved since. The rebuilt material lines
            // do take today's prices, so their sum can differ from this total.
            changed = ExecSql(QStringLiteral("update %1 set jg_sl=?, jg_zcb=? where gl_djh=? and g_sn=?").arg(table),
                              {qty, Money::fromString(cost) * qty, docNo, product});
        }
        // Tested before the rebuild, so a product without a line in the target does not gain
        // material lines of its own.
        if (changed == 0) return Outcome<>::Refused(QStringLiteral("没有找到要修改的产品！"));
        RebuildMaterialLines(ctx, target, docNo, product, qty);
        return Outcome<>::Ok();
    });
}

Outcome<> DeleteProcessingProduct(ProcessingTarget target, const QString& docNo, qint64 lineId)
{
    return RunInTransaction([&]() -> Outcome<> {
        if (target == ProcessingTarget::Pending)
            if (Outcome<> ok = CheckProcessingOrderWaiting(docNo); !ok) return ok;
        // Material lines refer to the product, not to the line id, so the product has to be read
        // while its line still exists.
        const QString product = ProductOfLine(target, docNo, lineId);
        // A line that is already gone counts as success, so deleting it twice is not an error.
        if (product.isEmpty()) return Outcome<>::Ok();
        const ProcessingTables tables = TablesOf(target);
        ExecSql(QStringLiteral("delete from %1 where id=?").arg(QLatin1StringView(tables.products)), {lineId});
        ExecSql(QStringLiteral("delete from %1 where %2=? and g_sn=?")
                    .arg(QLatin1StringView(tables.materials), NumberColumnOf(target)),
                {docNo, product});
        // A waiting order goes with its last line.
        if (target == ProcessingTarget::Pending &&
            !RowExists(QStringLiteral("select 1 from kzm_scjgdwshlb where gl_djh=?"), {docNo})) {
            // Clears whatever material lines remain under the number, for any product, so that
            // none outlive the header deleted next.
            ExecSql(QStringLiteral("delete from kzm_scjgdwshpl where gl_djh=?"), {docNo});
            ExecSql(QStringLiteral("delete from kzm_scjgdwsh where gl_djh=?"), {docNo});
        }
        return Outcome<>::Ok();
    });
}

Outcome<int> ConfirmStagedProducts(const QString& key, ProcessingTarget target, const QString& docNo)
{
    if (target == ProcessingTarget::Staged) return Outcome<int>::Refused(QStringLiteral("没有可以加入的单据！"));
    return RunInTransaction([&]() -> Outcome<int> {
        if (target == ProcessingTarget::Pending)
            if (Outcome<> ok = CheckProcessingOrderWaiting(docNo); !ok) return Outcome<int>::Refused(ok.refusal());
        const ProcessingTables tables = TablesOf(target);
        // Inserting in staged order gives the new lines their sequence, which the printout follows
        // by sorting on id. Stock is not checked again here; the check made when each product was
        // staged stands.
        const int n = ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name) "
                                             "select ?, g_sn, ts_sl, 0, ts_dj, ts_zje, a_name from kzm_tempspxf where yl_djh=? "
                                             "order by id")
                                  .arg(QLatin1StringView(tables.products)),
                              {docNo, key});
        ExecSql(QStringLiteral("insert into %1 (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn) "
                               "select ?, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn "
                               "from kzm_scjgdpltmp where yl_djh=? order by id")
                    .arg(QLatin1StringView(tables.materials)),
                {docNo, key});
        // Must come after both copies, which read the staged rows. The result counts product lines
        // only, and is 0 when nothing was staged under the key.
        ClearScratch(key);
        return n;
    });
}

} // namespace production
