/*
 * Posts and deletes the documents by which departments take goods out or give them back. The lines
 * must already be stored in kzm_bmlysp under the document number, because checks, totals and stock
 * movements are all read from there. CheckDepartmentSave only checks; PostDepartmentDocument
 * passes the same checks to RunPosting together with PostBody, which writes header, journal, stock
 * and log. DeleteDepartmentDocument takes the figures back from the same lines before it removes
 * the rows.
 */
#include "production/engine/bmly_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/costedlines.h"
#include "production/engine/documentkinds.h"
#include "production/engine/savechecks.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

QList<CostedLine> DepartmentLines(const QString& docNo)
{
    return ReadCostedLines(
        QStringLiteral("select g_sn, ly_dj, ly_sl, ly_zje, a_name from kzm_bmlysp where gl_djh=? order by id"), docNo);
}

const DocumentKind& DepartmentKindOf(DepartmentKind kind)
{
    return kind == DepartmentKind::Return ? DepartmentReturnKind() : RequisitionKind();
}

StockKind StockKindOf(DepartmentKind kind)
{
    return kind == DepartmentKind::Return ? StockKind::DepartmentReturned : StockKind::Requisitioned;
}

// Adds the quantity rule to the checks shared by production documents. Quantities of 0 or -2 are
// counted and refuse the save, 0.5 is not.
DocumentToCheck DepartmentToCheck(const DepartmentDocument& d)
{
    ProductionSave s{d.docNo, d.date, d.warehouseCode, d.handlerCode, d.deptCode, "kzm_bmlysp", nullptr, false};
    s.deptEmpty = QStringLiteral("请选择领用部门！");
    s.deptMissing = QStringLiteral("领用部门不存在，请重新选择领用部门！");
    DocumentToCheck c = ProductionSaveChecks(s);
    // A line of no quantity, or a negative one, would post a hidden return.
    c.extraCounts << SqlText{QStringLiteral("select count(*) from kzm_bmlysp where gl_djh=? and not (ly_sl>0)"), {d.docNo}};
    // Copied before checkFirst is replaced, so the new check can call the shared one. That one
    // runs first, and its refusal is the one reported.
    const auto shared = c.checkFirst;
    c.checkFirst = [shared](const DocumentParties& p) -> Outcome<> {
        if (Outcome<> ok = shared(p); !ok) return ok;
        // Index 3 is the count appended above, which relies on ProductionSaveChecks having put
        // exactly three counts before it. Changing their number there means changing the index
        // here.
        if (p.extra.value(3)) return Outcome<>::Refused(QStringLiteral("商品数量必须大于0，不能保存！"));
        return Outcome<>::Ok();
    };
    return c;
}

// Applied before checking and before posting, so both work on the same text of the note.
DepartmentDocument Normalised(DepartmentDocument d)
{
    d.note = SanitizeText(d.note.trimmed());
    return d;
}

QString LinesText(const QString& docNo, qsizetype lines)
{
    return docNo + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品");
}

Outcome<int> PostBody(const PostingContext& ctx, const DepartmentDocument& d, const DocumentParties& state)
{
    const QList<CostedLine> lines = DepartmentLines(d.docNo);
    if (lines.isEmpty()) return Outcome<int>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
    const bool ret = d.kind == DepartmentKind::Return;

    // Taking goods out is checked against the stock as it stands under the
    // lock: the line dialog's cap saw the stock of its own moment.
    QList<StockLine> out;
    for (const CostedLine& l : lines) out.append({l.goods, l.qty, l.cost, l.total});
    if (const Outcome<> ok = CheckStockOut(StockKindOf(d.kind), d.warehouseCode, out); !ok)
        return Outcome<int>::Refused(ok.refusal());

    // 1. Totals of the lines.
    Money cost;
    for (const CostedLine& l : lines) cost += l.total;
    // A total given with the document goes into the header in place of the sum. Without one, lines
    // of 12.50 and 7.50 give 20.00, stored as -20.00 for a return. The journal and stock below
    // work from the lines either way.
    const Money total = d.total.value_or(cost);

    // 2. Header, with the signed quantity of its lines.
    ExecSql(QStringLiteral("insert into kzm_bmlyd (gl_djh, ck_sn, de_sn, u_sn, a_name, ly_rq, ly_zje, ly_note, ly_zsl) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, (select sum(ly_flag*ly_sl) from kzm_bmlysp where gl_djh=?))"),
            {d.docNo, d.warehouseCode, d.deptCode, d.handlerCode, ctx.operatorName, d.date, ret ? -total : total, d.note,
             d.docNo});

    // 3-7. Journal with the department as partner, month row, stock and goods totals.
    PostCostedLines(ctx,
                    {ret ? QStringLiteral("lt") : QStringLiteral("ly"), ret, StockKindOf(d.kind), d.docNo, d.date,
                     d.warehouseCode, d.deptCode},
                    state, lines);

    // 8. Log.
    LogPosting(ctx, (ret ? QStringLiteral("增加部门退回商品") : QStringLiteral("增加部门领用商品")) +
                        LinesText(d.docNo, lines.size()));
    return int(lines.size());
}

} // namespace

// Drops the parties found and keeps only the verdict; PostDepartmentDocument does not rely on this
// having been called.
Outcome<> CheckDepartmentSave(const DepartmentDocument& doc)
{
    const DepartmentDocument d = Normalised(doc);
    const Outcome<DocumentParties> p = CheckDocument(DepartmentKindOf(d.kind), DepartmentToCheck(d));
    return p ? Outcome<>::Ok() : Outcome<>::Refused(p.refusal());
}

Outcome<int> PostDepartmentDocument(const PostingContext& ctx, const DepartmentDocument& doc)
{
    const DepartmentDocument d = Normalised(doc);
    return RunPosting<int>(DepartmentKindOf(d.kind), DepartmentToCheck(d),
                           [&](const DocumentParties& state) { return PostBody(ctx, d, state); });
}

// The reversal and the deletes share one transaction, so a document cannot lose its rows while its
// stock effect stays. The result is the number of lines, which may be 0: a header without lines is
// still deleted.
Outcome<int> DeleteDepartmentDocument(const PostingContext& ctx, const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<int> {
        Query h(QStringLiteral("DepartmentHeader"));
        h.setSql(QStringLiteral("select ck_sn, ly_rq from kzm_bmlyd where gl_djh=? order by id limit 1"), {docNo});
        h.open();
        // The kind comes from the prefix of the number. A number with neither prefix, or without a
        // header, is refused before anything is changed.
        const bool ret = docNo.startsWith(DepartmentReturnKind().prefix);
        if (h.isEmpty() || !(ret || docNo.startsWith(RequisitionKind().prefix)))
            return Outcome<int>::Refused(QStringLiteral("单据%1不存在，不能删除！").arg(docNo));
        const QString warehouse = h.str(QStringLiteral("ck_sn"));
        const QString date = h.str(QStringLiteral("ly_rq"));
        // Read before the deletes below, since the reversal needs the quantities and costs.
        const QList<CostedLine> lines = DepartmentLines(docNo);

        // The month of the document's own date takes its quantities back.
        Money qty, cost;
        QList<StockLine> stock;
        for (const CostedLine& l : lines) {
            qty += l.qty;
            cost += l.total;
            stock.append({l.goods, l.qty, l.cost, l.total});
        }
        const StockKind kind = ret ? StockKind::DepartmentReturned : StockKind::Requisitioned;
        // Lines of 2 pieces for 10 and 3 pieces for 15 take back 5 pieces and 25 of cost.
        ReverseStockFigures(ctx, kind, date, warehouse, {qty, cost, Money()});
        ReverseStock(kind, warehouse, stock);

        ExecSql(QStringLiteral("delete from kzm_bmlyd where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_bmlysp where gl_djh=?"), {docNo});
        // The journal rows were written as "ly" or "lt" depending on the kind. Both are deleted by
        // document number, which covers either kind without a case.
        DeleteMovementRows(QStringLiteral("ly"), docNo);
        DeleteMovementRows(QStringLiteral("lt"), docNo);
        LogPosting(ctx, (ret ? QStringLiteral("删除部门退回单") : QStringLiteral("删除部门领用单")) +
                            LinesText(docNo, lines.size()));
        return int(lines.size());
    });
}

} // namespace production
