/*
 * Posts processing orders, which consume materials and bring in products, either at once or by way
 * of a pending order that is audited later. Both ways end in PostBody, which reads the lines under
 * the number, refuses an order without products or with too little material, and then writes
 * header, journals, month rows, stock and log. A pending save moves the entered lines into the
 * waiting tables and leaves stock alone; the audit copies them back and posts them. RunPosting
 * checks the document first and hands the parties it read to the body.
 */
#include "production/engine/cpjg_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/search.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/documentkinds.h"
#include "production/engine/savechecks.h"

#include <QHash>

#include "production/engine/namespace.h"

namespace production {

namespace {

// A product line as stored: the total comes from jg_zcb and is not worked out again from quantity
// and unit cost.
struct ProcessedLine {
    QString goods;
    Money qty, cost, total;
    QString operatorName;
};

// A material line with its own warehouse, which may differ from the order's receiving warehouse
// and from that of the next line.
struct MaterialUse {
    QString material, warehouse;
    Money price, qty, cost;
    QString operatorName;        // of the product line
    std::optional<Money> productQty; // none: no product line of this product
};

QList<ProcessedLine> ProcessedLines(const QString& docNo)
{
    Query q(QStringLiteral("ProcessingProducts"));
    // Entry order matters beyond display: MaterialUses takes the first line of a product as the
    // one its materials belong to.
    q.setSql(QStringLiteral("select g_sn, jg_sl, jg_cb, jg_zcb, a_name from kzm_scjgdlb where gl_djh=? order by id"), {docNo});
    q.open();
    QList<ProcessedLine> lines;
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                      Money::fromVariant(q.value(i, 3)), q.text(i, 4)});
    return lines;
}

// The material lines in the order they were written; each takes its
// operator and product quantity from the first line of its product in
// `products` (the order's product lines in the order they were written).
QList<MaterialUse> MaterialUses(const QString& docNo, const QList<ProcessedLine>& products)
{
    QHash<QString, qsizetype> firstLine;
    // Only the first line of a product is kept. If product A stands on two lines with 10 and 5,
    // all materials of A get the quantity 10 and the operator of that first line.
    for (qsizetype i = 0; i < products.size(); ++i)
        if (!firstLine.contains(products[i].goods)) firstLine.insert(products[i].goods, i);
    Query q(QStringLiteral("ProcessingMaterials"));
    q.setSql(QStringLiteral("select pl_gsn, ck_sn, pl_dj, pl_zsl, pl_zcb, g_sn from kzm_scjgdpl where gl_djh=? order by id"),
             {docNo});
    q.open();
    QList<MaterialUse> uses;
    for (int i = 0; i < q.recordCount(); ++i) {
        MaterialUse u{q.text(i, 0), q.text(i, 1), Money::fromVariant(q.value(i, 2)), Money::fromVariant(q.value(i, 3)),
                      Money::fromVariant(q.value(i, 4)), QString(), {}};
        // When the product has no line, the quantity stays unset and the operator empty. PostBody
        // tests for this when it writes the material journal.
        if (const auto it = firstLine.constFind(q.text(i, 5)); it != firstLine.constEnd()) {
            u.operatorName = products[*it].operatorName;
            u.productQty = products[*it].qty;
        }
        uses << u;
    }
    return uses;
}

QHash<QString, QString> WarehouseNames(const QStringList& codes)
{
    QHash<QString, QString> names;
    // An empty list would produce "in ()", which is not valid SQL.
    if (codes.isEmpty()) return names;
    QStringList marks;
    SqlParams params;
    // One placeholder is made per code, so the codes are bound as parameters and never become part
    // of the text.
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        params << c;
    }
    Query q(QStringLiteral("ProcessingWarehouses"));
    q.setSql(QStringLiteral("select ck_sn, ck_name from kzm_ckxx where ck_sn in (%1) order by id").arg(marks.join(u',')), params);
    q.open();
    // If a code occurs twice, the row with the lowest id gives the name. A code without a row is
    // missing from the map, and PostBody tells a removed warehouse by that.
    for (int i = 0; i < q.recordCount(); ++i)
        if (!names.contains(q.text(i, 0))) names.insert(q.text(i, 0), q.text(i, 1));
    return names;
}

// linesTable names where the lines lie at that moment: kzm_scjgdlb for a save, kzm_scjgdwshlb for
// an audit. refuseWaiting is true for a save; an audit passes false, because its number is in the
// waiting table by nature.
DocumentToCheck OrderToCheck(const ProcessingOrder& o, const char* linesTable, bool refuseWaiting)
{
    return ProductionSaveChecks(
        {o.docNo, o.date, o.warehouseCode, o.handlerCode, o.deptCode, linesTable, "kzm_scjgdwsh", refuseWaiting});
}

// The posting of the lines under the number, once the parties are read and
// checked (RunPosting).
Outcome<int> PostBody(const PostingContext& ctx, const ProcessingOrder& o, const DocumentParties& state,
                      const QString& logText)
{
    const QList<ProcessedLine> products = ProcessedLines(o.docNo);
    // Material lines alone are not enough; an order needs at least one product line.
    if (products.isEmpty()) return Outcome<int>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
    const QList<MaterialUse> materials = MaterialUses(o.docNo, products);

    // Each warehouse's materials are checked against its stock as it stands
    // under the lock: the check at line entry may be stale by now.
    QStringList warehouses;
    // The list keeps the warehouses in the order they first appear. It sets the order of the
    // checks and of step 8, which the hash below could not do, as its order is not fixed.
    for (const MaterialUse& m : materials)
        if (!warehouses.contains(m.warehouse)) warehouses << m.warehouse;
    QHash<QString, QList<StockLine>> consumedBy;
    for (const MaterialUse& m : materials) consumedBy[m.warehouse].append({m.material, m.qty, m.price, m.cost});
    // All warehouses are checked before the first write. This also comes before the products are
    // brought in at step 6, so an order cannot cover its materials with what it produces itself.
    for (const QString& w : std::as_const(warehouses))
        if (const Outcome<> ok = CheckStockOut(StockKind::Consumed, w, consumedBy.value(w)); !ok)
            return Outcome<int>::Refused(ok.refusal());

    // 1. Header.
    ExecSql(QStringLiteral("insert into kzm_scjgd (gl_djh, ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {o.docNo, o.warehouseCode, o.deptCode, o.handlerCode, ctx.operatorName, o.date, o.note});

    // Products and materials go into one list, so the labels are read once and serve both
    // journals.
    QStringList goods;
    for (const ProcessedLine& l : products) goods << l.goods;
    for (const MaterialUse& m : materials) goods << m.material;
    goods.removeDuplicates();
    const GoodsLabels labels = ReadGoodsLabels(goods);

    // 2. Journal of the products.
    QList<MovementLine> journal;
    QList<StockLine> produced;
    Money qty, cost;
    for (const ProcessedLine& l : products) {
        // The two lists take the same figures in a different order: the journal line has unit cost
        // before quantity, the stock line quantity before unit cost. Both are Money, so a swap
        // would compile without a warning.
        journal.append({l.goods, l.cost, l.qty, l.total, Money(), l.operatorName, QString()});
        produced.append({l.goods, l.qty, l.cost, l.total});
        qty += l.qty;
        cost += l.total;
    }
    AddMovementRows({QStringLiteral("jg"), o.docNo, o.date, state.handlerName, o.warehouseCode, state.warehouseName,
                     QString(), QStringLiteral("生产入库")},
                    journal, labels);

    // 3-5. The receiving warehouse's month row, before the stock moves.
    AddStockFigures(ctx, StockKind::Produced, o.date, o.warehouseCode, {qty, cost, Money()});
    // 6. Products in, their cost prices replaced.
    MoveStock(StockKind::Produced, o.warehouseCode, produced);

    // 7. Journal of the materials, in material-line order, each under its
    // warehouse (lines of a product no longer on the order, or of a
    // warehouse no longer there, are not journalled).
    const QHash<QString, QString> names = WarehouseNames(warehouses);
    // The outer loop has no step of its own; the inner one moves i on over neighbouring lines of
    // the same warehouse. Lines in warehouses A, A, B, A make three runs, so the journal keeps the
    // line order instead of gathering all of A. The inner loop takes at least one line each time,
    // so the outer one ends.
    for (qsizetype i = 0; i < materials.size();) {
        const QString w = materials[i].warehouse;
        QList<MovementLine> run;
        for (; i < materials.size() && materials[i].warehouse == w; ++i) {
            const MaterialUse& m = materials[i];
            // Leaves the line out of the journal only; it is still in consumedBy, so step 8 takes
            // it out of stock.
            if (!m.productQty) continue;
            MovementLine line{m.material, m.price, m.qty, m.cost, Money(), m.operatorName, QString()};
            // For a material row this field holds the quantity of the product it was used for, not
            // a quantity of the material.
            line.remaining = *m.productQty;
            run << line;
        }
        // A run can be empty when all its lines were passed over, and then no rows are written for
        // it.
        if (names.contains(w) && !run.isEmpty())
            AddMovementRows({QStringLiteral("pl"), o.docNo, o.date, state.handlerName, w, names.value(w), QString(),
                             QStringLiteral("配料消耗")},
                            run, labels);
    }

    // 8. Materials out per warehouse and material: month row, stock, totals.
    for (const QString& w : std::as_const(warehouses)) {
        const QList<StockLine> consumed = consumedBy.value(w);
        // Sums the warehouse's lines into one month figure: 4 costing 8.00 and 1 costing 3.00 give
        // 5 and 11.00. The figures stay positive, and the kind Consumed says that they go out.
        Money zq, zc;
        for (const StockLine& l : consumed) {
            zq += l.qty;
            zc += l.amount;
        }
        AddStockFigures(ctx, StockKind::Consumed, o.date, w, {zq, zc, Money()});
        MoveStock(StockKind::Consumed, w, consumed);
    }

    // 9. Log.
    LogPosting(ctx, logText + o.docNo + QStringLiteral("，共") + QString::number(products.size()) + QStringLiteral("种商品"));
    // Counts product lines, as the log text does; material lines are not included.
    return int(products.size());
}

// Works on its own copy, so the caller's order keeps the note as typed. Direct and pending saves
// both pass through here and store the note in the same form.
ProcessingOrder Normalised(ProcessingOrder o)
{
    o.note = SanitizeText(o.note.trimmed());
    return o;
}

} // namespace

Outcome<int> PostProcessingOrder(const PostingContext& ctx, const ProcessingOrder& order)
{
    const ProcessingOrder o = Normalised(order);
    return RunPosting<int>(ProcessingOrderKind(), OrderToCheck(o, "kzm_scjgdlb", true),
                           [&](const DocumentParties& state) {
                               return PostBody(ctx, o, state, QStringLiteral("增加生产加工单"));
                           });
}

Outcome<> CheckProcessingOrderSave(const ProcessingOrder& order)
{
    // Uses the same arguments as PostProcessingOrder, so a document passing here meets the same
    // document checks when it is posted. The stock of the materials is not looked at; PostBody
    // does that at posting time.
    const Outcome<DocumentParties> checked =
        CheckDocument(ProcessingOrderKind(), OrderToCheck(Normalised(order), "kzm_scjgdlb", true));
    return checked ? Outcome<>::Ok() : Outcome<>::Refused(checked.refusal());
}

Outcome<int> SavePendingProcessingOrder(const PostingContext& ctx, const ProcessingOrder& order)
{
    const ProcessingOrder o = Normalised(order);
    // The document checks are those of a direct posting, but the material stock is not checked
    // here. A shortage therefore shows up only at the audit.
    return RunPosting<int>(ProcessingOrderKind(), OrderToCheck(o, "kzm_scjgdlb", true),
                           [&](const DocumentParties&) -> Outcome<int> {
        // jg_zt 0 marks the order as waiting. The audit, the deletion and the pending list all
        // select on it, and the audit sets it to 1.
        ExecSql(QStringLiteral("insert into kzm_scjgdwsh (gl_djh, ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note, jg_zt) "
                               "values (?, ?, ?, ?, ?, ?, ?, 0)"),
                {o.docNo, o.warehouseCode, o.deptCode, o.handlerCode, ctx.operatorName, o.date, o.note});
        // The scrapped quantity starts at 0 whatever the entry line held. The number of rows
        // copied is the count that is logged and returned.
        const int n = ExecSql(QStringLiteral("insert into kzm_scjgdwshlb (gl_djh, g_sn, jg_sl, jg_cb, jg_zcb, a_name, jg_bfsl) "
                                             "select gl_djh, g_sn, jg_sl, jg_cb, jg_zcb, a_name, 0 from kzm_scjgdlb "
                                             "where gl_djh=? order by id"),
                              {o.docNo});
        // Prices, quantities and costs are copied as entered, so the audit posts these figures
        // even if the goods' prices have changed since.
        ExecSql(QStringLiteral("insert into kzm_scjgdwshpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, "
                               "pl_note, ck_sn) select gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, "
                               "ck_sn from kzm_scjgdpl where gl_djh=? order by id"),
                {o.docNo});
        LogPosting(ctx, QStringLiteral("增加未审核生产加工单") + o.docNo + QStringLiteral("，共") + QString::number(n) +
                            QStringLiteral("种商品"));
        // The entry lines may go only after both copies are made, as the copies read from them.
        // From here on the order exists in the waiting tables alone.
        ExecSql(QStringLiteral("delete from kzm_scjgdlb where gl_djh=?"), {o.docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgdpl where gl_djh=?"), {o.docNo});
        return n;
    });
}

Outcome<int> AuditPendingProcessingOrder(const PostingContext& ctx, const QString& docNo)
{
    // Both are filled by the read step and used by the posting step through references, so the
    // read must run first. The order and its operator thus come from the stored header and not
    // from the caller.
    ProcessingOrder o;
    PostingContext rows = ctx;
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        Query h(QStringLiteral("PendingProcessingHeader"));
        // The test on jg_zt=0 also stops a second audit of the same number, since the first one
        // sets it to 1.
        h.setSql(QStringLiteral("select ck_sn, de_sn, u_sn, a_name, jg_scrq, jg_note from kzm_scjgdwsh "
                                "where gl_djh=? and jg_zt=0 order by id limit 1"),
                 {docNo});
        h.open();
        if (h.isEmpty())
            return Outcome<DocumentToCheck>::Refused(QStringLiteral("生产加工单%1不是待审核单据，不能审核！").arg(docNo));
        // The values go in by position, with the handler (u_sn) before the department (de_sn), the
        // other way round than in the select.
        o = {docNo,
             h.str(QStringLiteral("ck_sn")),
             h.str(QStringLiteral("u_sn")),
             h.str(QStringLiteral("de_sn")),
             h.str(QStringLiteral("jg_scrq")),
             h.str(QStringLiteral("jg_note"))};
        // PostBody gets a context for the operator stored when the order was entered, so the
        // posted header carries that name and not the auditor's.
        rows = ctx.onBehalfOf(h.str(QStringLiteral("a_name")));
        return OrderToCheck(o, "kzm_scjgdwshlb", false);
    };
    return RunPosting<int>(ProcessingOrderKind(), read, [&](const DocumentParties& state) {
        // Lines left under the number by an abandoned entry are no part of it.
        ExecSql(QStringLiteral("delete from kzm_scjgdlb where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgdpl where gl_djh=?"), {docNo});
        // The copies must be in place before PostBody runs, because it reads its lines from these
        // two tables and never from the waiting ones. Ids are given in the old order, which keeps
        // the first line of each product the same.
        ExecSql(QStringLiteral("insert into kzm_scjgdlb (gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name) "
                               "select gl_djh, g_sn, jg_sl, jg_bfsl, jg_cb, jg_zcb, a_name from kzm_scjgdwshlb "
                               "where gl_djh=? order by id"),
                {docNo});
        ExecSql(QStringLiteral("insert into kzm_scjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, "
                               "ck_sn) select gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn "
                               "from kzm_scjgdwshpl where gl_djh=? order by id"),
                {docNo});
        // The mark is set before the posting, which may still refuse for lack of material. Both
        // have to stay in one transaction, so that a refused order remains pending and can be
        // audited again.
        ExecSql(QStringLiteral("update kzm_scjgdwsh set jg_zt=1 where gl_djh=?"), {docNo});
        return PostBody(rows, o, state, QStringLiteral("审核生产加工单"));
    });
}

Outcome<> DeletePendingProcessingOrder(const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Tested inside the transaction, so the order cannot be audited between the test and the
        // deletes. An audited order is refused and keeps its waiting rows.
        if (!RowExists(QStringLiteral("select 1 from kzm_scjgdwsh where gl_djh=? and jg_zt=0"), {docNo}))
            return Outcome<>::Refused(QStringLiteral("生产加工单%1不是待审核单据，不能删除！").arg(docNo));
        ExecSql(QStringLiteral("delete from kzm_scjgdwshlb where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgdwshpl where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgdwsh where gl_djh=?"), {docNo});
        return Outcome<>::Ok();
    });
}

SqlText PendingProcessingOrdersSql(const QString& keyword)
{
    // The subselect adds up the product lines per number before the join, so each order gives one
    // row. Being an inner join, it leaves out an order without product lines.
    SqlText s{QStringLiteral("select h.gl_djh, h.jg_scrq, h.ck_sn, c.ck_name, d.de_name, s.zsl, s.zcb, u.u_name, h.a_name, "
                             "case when h.jg_zt=0 then '未审核' else '已审核' end as zt, h.jg_note from kzm_scjgdwsh h "
                             "join (select gl_djh, sum(jg_sl) as zsl, sum(jg_zcb) as zcb from kzm_scjgdwshlb group by gl_djh) s "
                             "on s.gl_djh=h.gl_djh left join kzm_ckxx c on c.ck_sn=h.ck_sn "
                             "left join kzm_user u on u.u_sn=h.u_sn left join kzm_dept d on d.de_sn=h.de_sn where h.jg_zt=0"),
              {}};
    // The warehouse is left joined and the note may be null; coalesce turns both into empty text,
    // so the keyword is compared with text in each of the four columns.
    AddKeywordCondition(s, {QStringLiteral("h.gl_djh"), QStringLiteral("coalesce(c.ck_name,'')"), QStringLiteral("h.ck_sn"),
                            QStringLiteral("coalesce(h.jg_note,'')")},
                        keyword);
    s.sql += QStringLiteral(" order by h.id");
    return s;
}

SqlText PendingProcessingLinesSql(const QString& docNo)
{
    // Selects by number alone, without looking at jg_zt. It also gives the lines of an audited
    // order, because the audit copies the waiting lines and does not delete them.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, l.jg_cb, l.jg_sl, "
                           "l.jg_zcb from kzm_scjgdwshlb l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

} // namespace production
