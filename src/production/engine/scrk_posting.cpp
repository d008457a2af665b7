/*
 * Posts production receipts and returns, and parks receipts as waiting documents until they are
 * audited. Direct posting and audit end in the same PostBody, which reads its lines from
 * kzm_scrksp only. An unaudited save moves the lines from there to kzm_scrkspwsh, and the audit
 * copies them back before PostBody runs. The state of a waiting header is kept in sc_zt: 0 while
 * it waits, 1 once audited.
 */
#include "production/engine/scrk_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/search.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/costedlines.h"
#include "production/engine/documentkinds.h"
#include "production/engine/savechecks.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

QList<CostedLine> ProductionLines(const QString& docNo)
{
    // Read in id order, so the lines are posted in the order they were entered.
    return ReadCostedLines(
        QStringLiteral("select g_sn, sc_dj, sc_sl, sc_zje, a_name from kzm_scrksp where gl_djh=? order by id"), docNo);
}

const DocumentKind& KindOf(ProductionKind kind)
{
    // The kind passed to the checks and to RunPosting must match the document, as it names the
    // prefix and tables of its number.
    return kind == ProductionKind::Return ? ProductionReturnKind() : ProductionInKind();
}

DocumentToCheck ProductionToCheck(const ProductionDocument& d, const char* linesTable, bool refuseWaiting)
{
    // linesTable is wherever the lines are at the time of the check: kzm_scrksp for a save,
    // kzm_scrkspwsh for an audit.
    return ProductionSaveChecks(
        {d.docNo, d.date, d.warehouseCode, d.handlerCode, d.deptCode, linesTable, "kzm_scrkdwsh", refuseWaiting});
}

Outcome<int> PostBody(const PostingContext& ctx, const ProductionDocument& d, const DocumentParties& state,
                      const QString& logText)
{
    // Must run inside RunPosting, after the checks, with the lines already in kzm_scrksp. The
    // total and the journal are both worked out from this one reading.
    const QList<CostedLine> lines = ProductionLines(d.docNo);
    if (lines.isEmpty()) return Outcome<int>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
    const bool ret = d.kind == ProductionKind::Return;
    const int flag = ret ? -1 : 1;

    // 1. Totals of the lines.
    Money cost;
    for (const CostedLine& l : lines) cost += l.total;
    // An overtyped total reaches the header only. With line costs of 30 and 20 and a total of 48,
    // the header stores 48, or -48 for a return, while PostCostedLines still receives the lines
    // with 30 and 20.
    const Money total = d.total.value_or(cost);

    // 2. Header; its supplier is an empty text.
    ExecSql(QStringLiteral("insert into kzm_scrkd (gl_djh, ghs_sn, ck_sn, de_sn, u_sn, sc_flag, a_name, sc_rq, sc_yfje, "
                           "sc_sfje, sc_note) values (?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {d.docNo, d.warehouseCode, d.deptCode, d.handlerCode, flag, ctx.operatorName, d.date, ret ? -total : total,
             ret ? -total : total, d.note});

    // 3-7. Journal with the department as partner, month row, stock and goods totals.
    PostCostedLines(ctx,
                    {ret ? QStringLiteral("st") : QStringLiteral("sc"), ret,
                     ret ? StockKind::ProductionReturned : StockKind::Produced, d.docNo, d.date, d.warehouseCode, d.deptCode},
                    state, lines);

    // 8. Log.
    LogPosting(ctx, logText + d.docNo + QStringLiteral("，共") + QString::number(lines.size()) + QStringLiteral("种商品"));
    return int(lines.size());
}

ProductionDocument Normalised(ProductionDocument d)
{
    // Works on a copy, so the caller's document keeps its note as typed. The audit does not call
    // this, because the waiting header already holds a note that went through here.
    d.note = SanitizeText(d.note.trimmed());
    return d;
}

} // namespace

Outcome<> CheckProductionSave(const ProductionDocument& doc)
{
    const ProductionDocument d = Normalised(doc);
    // Uses the same arguments as the saves below, so the window sees the refusal a save would
    // give. The saves run the checks again, since the data can change while the operator decides.
    const Outcome<DocumentParties> p =
        CheckDocument(KindOf(d.kind), ProductionToCheck(d, "kzm_scrksp", true));
    return p ? Outcome<>::Ok() : Outcome<>::Refused(p.refusal());
}

Outcome<int> PostProductionDocument(const PostingContext& ctx, const ProductionDocument& doc)
{
    const ProductionDocument d = Normalised(doc);
    const QString log = d.kind == ProductionKind::Return ? QStringLiteral("增加生产退库单") : QStringLiteral("增加生产加入库商品");
    // PostBody gets the parties that the checks have just read, so checking and writing work from
    // the same state.
    return RunPosting<int>(KindOf(d.kind), ProductionToCheck(d, "kzm_scrksp", true),
                           [&](const DocumentParties& state) { return PostBody(ctx, d, state, log); });
}

Outcome<int> SavePendingProductionIn(const PostingContext& ctx, const ProductionDocument& doc)
{
    // Refused before a transaction is opened. It also means that no return reaches the waiting
    // tables through this function.
    if (doc.kind != ProductionKind::In)
        return Outcome<int>::Refused(QStringLiteral("生产退库单不能保存为未审核单据！"));
    const ProductionDocument d = Normalised(doc);
    // Only the waiting tables and the log are written here; stock, journal and month row stay
    // untouched until the audit.
    return RunPosting<int>(ProductionInKind(), ProductionToCheck(d, "kzm_scrksp", true),
                           [&](const DocumentParties&) -> Outcome<int> {
        // The amount comes from the lines and doc.total is not consulted. The audit later reads
        // this sum back as the document's total.
        const Money cost =
            Money::fromString(QueryScalar(QStringLiteral("select sum(sc_zje) from kzm_scrksp where gl_djh=?"), {d.docNo}));
        ExecSql(QStringLiteral("insert into kzm_scrkdwsh (gl_djh, ck_sn, de_sn, u_sn, a_name, sc_flag, sc_rq, sc_note, "
                               "sc_yfje, sc_sfje, sc_zt) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 0)"),
                {d.docNo, d.warehouseCode, d.deptCode, d.handlerCode, ctx.operatorName, d.date, d.note, cost, cost});
        // Copied in id order, so the new ids keep the order of the lines. The number of rows
        // copied goes into the log and back to the caller.
        const int n = ExecSql(QStringLiteral("insert into kzm_scrkspwsh (gl_djh, g_sn, sc_dj, sc_sl, sc_zje, a_name, sc_flag) "
                                             "select gl_djh, g_sn, sc_dj, sc_sl, sc_zje, a_name, sc_flag from kzm_scrksp "
                                             "where gl_djh=? order by id"),
                              {d.docNo});
        LogPosting(ctx, QStringLiteral("增加未审核生产入库单") + d.docNo + QStringLiteral("，共") + QString::number(n) +
                            QStringLiteral("种商品"));
        // Runs after the copy, which reads from this table. From here on the waiting table alone
        // holds the lines.
        ExecSql(QStringLiteral("delete from kzm_scrksp where gl_djh=?"), {d.docNo});
        return n;
    });
}

Outcome<int> AuditPendingProductionIn(const PostingContext& ctx, const QString& docNo)
{
    // Both variables stand outside the two functions because read fills them and the posting step
    // uses them afterwards.
    ProductionDocument d;
    PostingContext rows = ctx;
    // Handed to RunPosting instead of being called here, so the waiting header is read under the
    // same lock as the posting. Of two audits of one number, the second finds sc_zt at 1 and is
    // refused.
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        Query h(QStringLiteral("PendingProductionHeader"));
        h.setSql(QStringLiteral("select ck_sn, de_sn, u_sn, a_name, sc_rq, sc_note, sc_yfje from kzm_scrkdwsh "
                                "where gl_djh=? and sc_zt=0 order by id limit 1"),
                 {docNo});
        h.open();
        // Covers a number that was never saved as waiting as well as one that is already audited.
        if (h.isEmpty())
            return Outcome<DocumentToCheck>::Refused(QStringLiteral("生产入库单%1不是待审核单据，不能审核！").arg(docNo));
        d.kind = ProductionKind::In;
        d.docNo = docNo;
        d.warehouseCode = h.str(QStringLiteral("ck_sn"));
        d.deptCode = h.str(QStringLiteral("de_sn"));
        d.handlerCode = h.str(QStringLiteral("u_sn"));
        d.date = h.str(QStringLiteral("sc_rq"));
        d.note = h.str(QStringLiteral("sc_note"));
        // With the total set, PostBody writes the stored amount into the header instead of adding
        // up the lines again.
        d.total = h.money(QStringLiteral("sc_yfje"));
        // PostBody runs with a context made for the operator who saved the document, not directly
        // with that of the auditor.
        rows = ctx.onBehalfOf(h.str(QStringLiteral("a_name")));
        // The lines are counted in kzm_scrkspwsh because they are copied back only after the
        // checks. A waiting header under the number is expected here, so it must not cause a
        // refusal.
        return ProductionToCheck(d, "kzm_scrkspwsh", false);
    };
    return RunPosting<int>(ProductionInKind(), read, [&](const DocumentParties& state) {
        // Lines left under the number by an abandoned entry are no part of it.
        ExecSql(QStringLiteral("delete from kzm_scrksp where gl_djh=?"), {docNo});
        // Has to come before PostBody, which finds its lines only in kzm_scrksp. The waiting lines
        // are left in place as well.
        ExecSql(QStringLiteral("insert into kzm_scrksp (gl_djh, g_sn, sc_sl, sc_dj, sc_zje, a_name, sc_flag) "
                               "select gl_djh, g_sn, sc_sl, sc_dj, sc_zje, a_name, sc_flag from kzm_scrkspwsh "
                               "where gl_djh=? order by id"),
                {docNo});
        // Belongs to the same transaction as the posting: if PostBody refuses or fails, the
        // document goes back to waiting.
        ExecSql(QStringLiteral("update kzm_scrkdwsh set sc_zt=1 where gl_djh=?"), {docNo});
        return PostBody(rows, d, state, QStringLiteral("审核生产入库单"));
    });
}

Outcome<> DeletePendingProductionIn(const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Tested in the transaction of the deletes, so a document audited in the meantime keeps
        // its waiting rows.
        if (!RowExists(QStringLiteral("select 1 from kzm_scrkdwsh where gl_djh=? and sc_zt=0"), {docNo}))
            return Outcome<>::Refused(QStringLiteral("生产入库单%1不是待审核单据，不能删除！").arg(docNo));
        ExecSql(QStringLiteral("delete from kzm_scrkspwsh where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scrkdwsh where gl_djh=?"), {docNo});
        return Outcome<>::Ok();
    });
}

SqlText PendingProductionInSql(const QString& keyword)
{
    SqlText s{QStringLiteral("select h.gl_djh, h.sc_rq, h.sc_yfje, h.ck_sn, c.ck_name, d.de_name, u.u_name, h.a_name, "
                             "case when h.sc_zt=0 then '未审核' else '已审核' end as zt, h.sc_note from kzm_scrkdwsh h "
                             "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
                             "left join kzm_dept d on d.de_sn=h.de_sn where h.sc_zt=0"),
              {}};
    // Warehouse and note can be null, the former through the left join, so coalesce gives the
    // keyword an empty text to compare with.
    AddKeywordCondition(s, {QStringLiteral("h.gl_djh"), QStringLiteral("coalesce(c.ck_name,'')"), QStringLiteral("h.ck_sn"),
                            QStringLiteral("coalesce(h.sc_note,'')")},
                        keyword);
    s.sql += QStringLiteral(" order by h.id");
    return s;
}

SqlText PendingProductionLinesSql(const QString& docNo)
{
    // Goods are left-joined, so a line stays visible with empty name fields when its goods row has
    // been deleted.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, l.sc_dj, l.sc_sl, "
                           "l.sc_zje from kzm_scrkspwsh l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

} // namespace production
