/*
 * Turns the material lines staged under a key into a numbered adjustment and books its effect on
 * stock. The read step settles the number and describes what has to hold; RunPosting passes the
 * parties found to the write step. That step stores header and lines, reads the lines back and
 * builds the month figures, stock moves and journal rows from that one list. The staged rows are
 * the source of the copy, so they are deleted only at the end.
 */
#include "production/engine/wftz_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/documentkinds.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// A stored line as the booking steps need it: perUnit is pl_sl, cost the unit cost pl_cb, qty
// pl_zsl and total pl_zcb. Signs are kept as staged, so material coming back has a negative qty.
struct AdjustedLine {
    QString orderNo, material;
    Money perUnit, cost, qty, total;
};

QList<AdjustedLine> AdjustmentLinesOf(const QString& docNo)
{
    Query q(QStringLiteral("AdjustmentLines"));
    // Columns are read by position, 0 to 5, into the fields of AdjustedLine in their declared
    // order; a change to this list has to be made in the struct and the append as well.
    q.setSql(QStringLiteral("select gl_djh2, pl_gsn, pl_sl, pl_cb, pl_zsl, pl_zcb from kzm_wftzdpl where gl_djh=? order by id"),
             {docNo});
    q.open();
    QList<AdjustedLine> lines;
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), q.text(i, 1), Money::fromVariant(q.value(i, 2)), Money::fromVariant(q.value(i, 3)),
                      Money::fromVariant(q.value(i, 4)), Money::fromVariant(q.value(i, 5))});
    return lines;
}

} // namespace

Outcome<QString> PostMaterialAdjustment(const PostingContext& ctx, const MaterialAdjustment& adjustment)
{
    MaterialAdjustment a = adjustment;
    a.note = SanitizeText(a.note.trimmed());
    // Set by the read step and used by the write step for its inserts, hence captured by reference
    // in both.
    QString docNo;
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        // A reserved number wins; without one the number follows the adjustment's date, or
        // ctx.time when the date is empty.
        docNo = !a.docNo.isEmpty() ? a.docNo : NextDocNo(MaterialAdjustmentKind(), a.date.isEmpty() ? ctx.time : a.date);
        const QString staged = QStringLiteral("select count(*) from kzm_scjgdpltmp where yl_djh=?");
        // The two extraCounts come back in p.extra in this order: all staged lines, then those
        // whose quantity is 0 or null. Three staged lines, one without a quantity, give 3 and 1,
        // and checkFirst refuses them for the 1.
        DocumentToCheck d{.docNo = docNo,
                          .date = a.date,
                          .partner = &SupplierTable(),
                          .partnerCode = a.processor,
                          .warehouseCode = a.warehouseCode,
                          .handlerCode = a.handlerCode,
                          .extraCounts = {{staged, {a.key}},
                                          {staged + QStringLiteral(" and coalesce(pl_zsl, 0)=0"), {a.key}}},
                          .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！")};
        // The first failing test decides the message. Codes are trimmed before the test, so one of
        // spaces only counts as not chosen.
        d.checkFirst = [a](const DocumentParties& p) -> Outcome<> {
            if (!p.extra.value(0)) return Outcome<>::Refused(QStringLiteral("单据中没有收货信息，不能保存！"));
            if (a.processor.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择外发厂商！"));
            if (a.warehouseCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
            if (a.handlerCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
            if (p.extra.value(1)) return Outcome<>::Refused(QStringLiteral("物料数量不能为0！"));
            return Outcome<>::Ok();
        };
        return d;
    };
    return RunPosting<QString>(MaterialAdjustmentKind(), read, [&](const DocumentParties& state) -> Outcome<QString> {
        // 1. Header; 2. the staged lines, under the header's warehouse.
        ExecSql(QStringLiteral("insert into kzm_wftzd (gl_djh, ck_sn, ghs_sn, wt_rq, wt_note, u_sn, a_name) "
                               "values (?, ?, ?, ?, ?, ?, ?)"),
                {docNo, a.warehouseCode, a.processor, a.date, a.note, a.handlerCode, ctx.operatorName});
        // The staged row's gl_djh is its order's number and moves to gl_djh2, while gl_djh takes
        // the adjustment's number. The three values fill the number, the warehouse and the staging
        // key, in that order.
        ExecSql(QStringLiteral("insert into kzm_wftzdpl (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, "
                               "ck_sn, a_name, gl_djh2) select ?, g_sn, pl_gsn, pl_sl, null, pl_cb, pl_zsl, pl_zcb, pl_note, "
                               "?, a_name, gl_djh from kzm_scjgdpltmp where yl_djh=? order by id"),
                {docNo, a.warehouseCode, a.key});
        const QList<AdjustedLine> lines = AdjustmentLinesOf(docNo);

        // 3. The month row before the stock moves; 4. stock and goods per line.
        MonthFigures month;
        QList<StockLine> moved;
        QList<MovementLine> journal;
        QStringList goods;
        // The month figures collect the negated totals: lines of 10 worth 50 and -4 worth -20 add
        // -6 to the quantity and -30 to the value. The stock and journal lists keep each line's
        // own sign.
        for (const AdjustedLine& l : lines) {
            month.stockQty -= l.qty;
            month.stockValue -= l.total;
            moved.append({l.material, l.qty, l.cost, l.total});
            MovementLine m{l.material, l.cost, l.qty, l.total, Money(), ctx.operatorName, QString(), l.orderNo};
            // In these journal rows remaining carries the line's quantity per unit.
            m.remaining = l.perUnit;
            journal << m;
            goods << l.material;
        }
        // The first seven characters of yyyy-MM-dd are the month, yyyy-MM.
        AddMonthFigures(a.date.left(7), a.warehouseCode, month);
        MoveStock(StockKind::MaterialAdjusted, a.warehouseCode, moved);

        // 5. Journal, each row carrying its order's number.
        AddMovementRows({QStringLiteral("pl"), docNo, a.date, state.handlerName, a.warehouseCode, state.warehouseName,
                         a.processor, QStringLiteral("配料调整")},
                        journal, ReadGoodsLabels(goods));
        // 6. Log; the staged lines are the adjustment's now.
        LogPosting(ctx, QStringLiteral("增加外发调整单") + docNo);
        // Once these rows are gone, posting again under the same key is refused for having no
        // lines, unless new ones are staged.
        ExecSql(QStringLiteral("delete from kzm_scjgdpltmp where yl_djh=?"), {a.key});
        return docNo;
    });
}

} // namespace production
