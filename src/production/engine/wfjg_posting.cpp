/*
 * Turns the material lines staged under a window's key into a saved outsourced order.
 * PostOutsourcedOrder gives RunPosting two lambdas: the first settles the number and describes
 * what to check, the second refuses on short stock and then writes the order, journal, month rows,
 * stock and log. Both share docNo by reference, so the number settled while reading is the one
 * written. The staged lines are read into memory once to drive the journal, month and stock steps,
 * while the order's own lines are copied from the same rows inside the database. The staged rows
 * go last, because the copy still needs them.
 */
#include "production/engine/wfjg_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfjg_rules.h"

#include <QHash>

#include "production/engine/namespace.h"

namespace production {

namespace {

// One staged line as the later steps use it: perUnit is the need for one product (pl_sl), qty the
// need of the whole order (pl_zsl), price is pl_dj and cost pl_zcb.
struct SentMaterial {
    QString material, warehouse;
    Money perUnit, price, qty, cost;
};

// Reads in id order, which is the order of staging. The fields are filled by position, so the
// select list must keep the order of the members of SentMaterial.
QList<SentMaterial> StagedOrderLines(const QString& key)
{
    Query q(QStringLiteral("OutsourcedStaged"));
    q.setSql(QStringLiteral("select pl_gsn, ck_sn, pl_sl, pl_dj, pl_zsl, pl_zcb from kzm_scjgdpltmp "
                            "where yl_djh=? order by id"),
             {key});
    q.open();
    QList<SentMaterial> lines;
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), q.text(i, 1), Money::fromVariant(q.value(i, 2)), Money::fromVariant(q.value(i, 3)),
                      Money::fromVariant(q.value(i, 4)), Money::fromVariant(q.value(i, 5))});
    return lines;
}

// Where a warehouse code occurs twice, the row with the lowest id gives the name. A code absent
// from the result has no warehouse row, which the journal step tests for.
QHash<QString, QString> OutsourcedWarehouseNames()
{
    QHash<QString, QString> names;
    Query q(QStringLiteral("OutsourcedWarehouses"));
    q.setSql(QStringLiteral("select ck_sn, ck_name from kzm_ckxx order by id"));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i)
        if (!names.contains(q.text(i, 0))) names.insert(q.text(i, 0), q.text(i, 1));
    return names;
}

} // namespace

Outcome<QString> PostOutsourcedOrder(const PostingContext& ctx, const OutsourcedOrder& order)
{
    // A copy, because the note is normalised before it is stored and the caller's order is const.
    OutsourcedOrder o = order;
    o.note = SanitizeText(o.note.trimmed());
    QString docNo;
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        // A reserved number is used as it stands. Otherwise the order date decides the number, and
        // the posting's time stands in for an empty date.
        docNo = !o.docNo.isEmpty() ? o.docNo : NextDocNo(OutsourcedOrderKind(), o.date.isEmpty() ? ctx.time : o.date);
        const QString staged = QStringLiteral("select count(*) from kzm_scjgdpltmp where yl_djh=?");
        // checkFirst reads the extra counts by position: 0 is the staged lines, 1 the department,
        // 2 the product, 3 the staged lines whose need is not above 0. A count put in between
        // shifts these indexes.
        DocumentToCheck d{
            .docNo = docNo,
            .date = o.date,
            .partner = &SupplierTable(),
            .partnerCode = o.processor,
            .handlerCode = o.handlerCode,
            .extraCounts = {{staged, {o.key}},
                            {QStringLiteral("select count(*) from kzm_dept where de_sn=?"), {o.deptCode}},
                            {QStringLiteral("select count(*) from kzm_goods where g_sn=?"), {o.product}},
                            {staged + QStringLiteral(" and not pl_zsl>0"), {o.key}}},
            .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！"),
            .warehouseNeeded = false};
        // Holds its own copy of the order, since it is called after read has returned. The
        // empty-code tests stand before the existence counts, so a department left blank asks for
        // a choice instead of being reported as no longer there.
        d.checkFirst = [o](const DocumentParties& p) -> Outcome<> {
            if (!p.extra.value(0)) return Outcome<>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
            if (o.deptCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择外发部门！"));
            if (o.handlerCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
            if (o.qty <= Money()) return Outcome<>::Refused(QStringLiteral("加工数量必须大于0！"));
            if (o.processor.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择外发厂商！"));
            if (p.extra.value(3)) return Outcome<>::Refused(QStringLiteral("材料的需用数量必须大于0！"));
            if (!p.extra.value(1)) return Outcome<>::Refused(QStringLiteral("外发部门不存在，请重新选择外发部门！"));
            if (!p.extra.value(2)) return Outcome<>::Refused(QStringLiteral("加工商品不存在，请重新选择商品！"));
            return Outcome<>::Ok();
        };
        return d;
    };
    return RunPosting<QString>(OutsourcedOrderKind(), read, [&](const DocumentParties& state) -> Outcome<QString> {
        // The stock as it stands under the books' lock, line by line.
        const QStringList shortOf = ShortOrderMaterials(o.key);
        // Refused before the first insert. The message lists the material codes in line order.
        if (!shortOf.isEmpty())
            return Outcome<QString>::Refused(QStringLiteral("以下材料库存不足，不能生产！\n\n") + shortOf.join(u',') +
                                             QStringLiteral(","));
        const QList<SentMaterial> lines = StagedOrderLines(o.key);

        // 1. Header; 2. the staged lines become the order's.
        ExecSql(QStringLiteral("insert into kzm_wfjgd (gl_djh, g_sn, ghs_sn, de_sn, ck_sn, wf_fdrq, wf_wcrq, wf_sl, wf_dj, "
                               "wf_yfje, wf_sfje, wf_shsl, wf_flag, wf_note, u_sn, a_name) "
                               "values (?, ?, ?, ?, '', ?, ?, ?, ?, ?, 0, 0, '0', ?, ?, ?)"),
                {docNo, o.product, o.processor, o.deptCode, o.date, o.completion, o.qty, o.fee, o.qty * o.fee, o.note,
                 o.handlerCode, ctx.operatorName});
        // The rows take docNo in place of their empty gl_djh and lose the window's key. Inserting
        // in id order keeps the staged sequence. pl_sl and pl_cb must come along, because
        // StageAdjustmentLine later reads them from here.
        ExecSql(QStringLiteral("insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, "
                               "ck_sn, a_name) select ?, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn, "
                               "a_name from kzm_scjgdpltmp where yl_djh=? order by id"),
                {docNo, o.key});

        // 3. Journal of the materials, each run of lines under its warehouse
        // (lines of a warehouse no longer there are not journalled).
        QStringList goods, warehouses;
        // goods may repeat a code, while warehouses keeps each code once, in order of first
        // appearance.
        for (const SentMaterial& m : lines) {
            goods << m.material;
            if (!warehouses.contains(m.warehouse)) warehouses << m.warehouse;
        }
        const GoodsLabels labels = ReadGoodsLabels(goods);
        const QHash<QString, QString> names = OutsourcedWarehouseNames();
        // The outer loop has no increment: the inner one moves i past the run and takes at least
        // one line each time. Lines from warehouses A, A, B, A make three runs of 2, 1 and 1
        // lines, so the journal keeps the line order and A is written in two parts.
        for (qsizetype i = 0; i < lines.size();) {
            const QString w = lines[i].warehouse;
            QList<MovementLine> run;
            for (; i < lines.size() && lines[i].warehouse == w; ++i) {
                const SentMaterial& m = lines[i];
                MovementLine line{m.material, m.price, m.qty, m.cost, Money(), ctx.operatorName, QString()};
                // For these rows the remaining field carries the need per product, not a balance.
                line.remaining = m.perUnit;
                run << line;
            }
            if (names.contains(w))
                AddMovementRows({QStringLiteral("pl"), docNo, o.date, state.handlerName, w, names.value(w), QString(),
                                 QStringLiteral("外发配料消耗")},
                                run, labels);
        }

        // 4. Per warehouse: the month row before the stock moves, then the
        // materials out (g_plpl + 1 a line, the cost stays).
        for (const QString& w : std::as_const(warehouses)) {
            // Unlike the journal runs, this gathers a warehouse's lines even when others stand
            // between them, so each warehouse gets one month update and one stock move.
            QList<StockLine> sent;
            MonthFigures month;
            for (const SentMaterial& m : lines) {
                if (m.warehouse != w) continue;
                sent.append({m.material, m.qty, m.price, m.cost});
                // The month figures are changes, so material going out is negative: lines of 4
                // costing 20 and 6 costing 30 give -10 and -50. The quantities in sent stay
                // positive, and StockKind::Consumed gives the direction.
                month.stockQty -= m.qty;
                month.stockValue -= m.cost;
            }
            // The first seven characters of "yyyy-MM-dd" are the month, so 2024-03-15 is booked
            // under 2024-03.
            AddMonthFigures(o.date.left(7), w, month);
            MoveStock(StockKind::Consumed, w, sent);
        }

        // 5. Log; the staged lines are the order's now.
        LogPosting(ctx, QStringLiteral("增加外发加工单") + docNo + QStringLiteral("，共") + QString::number(lines.size()) +
                            QStringLiteral("种材料"));
        // Once these are gone, posting again under the same key counts no staged lines and is
        // refused.
        ExecSql(QStringLiteral("delete from kzm_scjgdpltmp where yl_djh=?"), {o.key});
        return docNo;
    });
}

} // namespace production
