/*
 * Builds and runs the SQL that writes waiting documents: headers in kzm_shdj, lines in kzm_shsp.
 * Apart from the insert and the delete by date, the header statements take their condition from
 * HeadersOf, which ties a number to its kind's flag; lines are found by number alone.
 * HoldWaitingDocument therefore has to come first in a transaction that changes lines, as
 * ChangeWhileWaiting arranges.
 */
#include "core/waitingdocs.h"

#include "core/dcomm.h"

namespace {

// Throws for a kind without a flag, so no statement is run with an empty sh_flag. The reference
// returned points into `kind` and lives no longer than it does.
const QString& Flag(const DocumentKind& kind)
{
    if (kind.waitingFlag.isEmpty())
        throw DbError(QStringLiteral("单据类型%1没有待审核单据").arg(kind.prefix), QString());
    return kind.waitingFlag;
}

// The condition on the headers of the kind under a number that a change
// reaches: the one still waiting, or (the audit confirming its paid amount)
// any.
enum class Headers { Waiting, Any };
// The text starts with a space so it can be appended to a statement, and its values are the
// number, then the flag. A caller with placeholders of its own in front must put their values
// before these.
SqlText HeadersOf(const DocumentKind& kind, const QString& docNo, Headers which = Headers::Waiting)
{
    return {which == Headers::Waiting ? QStringLiteral(" where gl_djh=? and sh_flag=? and sh_djzt=0")
                                      : QStringLiteral(" where gl_djh=? and sh_flag=?"),
            {docNo, Flag(kind)}};
}

} // namespace

void WriteWaitingDocument(const DocumentKind& kind, const WaitingDocumentRow& d)
{
    // Fifteen columns take thirteen values, because sh_yhje and sh_djzt are literal zeros; the
    // value list must keep the order of the columns around those two gaps.
    ExecSql(QStringLiteral("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, "
                           "a_name, gl_djh2, sh_th, sh_flag, sh_djzt, sh_kmmc) "
                           "values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {d.docNo, d.partnerCode, d.warehouseCode, d.date, d.payable, d.paid, d.handlerCode, d.note, d.operatorName,
             d.originalNo, d.settleMode, Flag(kind), d.accountName});
}

int CopyWaitingLines(const QString& docNo, const WaitingLineSource& s)
{
    QString columns = QStringLiteral("gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name");
    // The source's members go into the statement as SQL text, not as values. The number's
    // placeholder comes first in the select list, so docNo is bound ahead of s.params.
    QString values = QStringList{QStringLiteral("?"), s.goods, s.price, s.qty, s.amount, s.rate, s.discounted,
                                 s.operatorName}
                         .join(QStringLiteral(", "));
    if (!s.batch.isEmpty()) {
        columns += QStringLiteral(", t_ph");
        values += QStringLiteral(", ") + s.batch;
    }
    return ExecSql(QStringLiteral("insert into kzm_shsp (%1) select %2 from %3").arg(columns, values, s.from),
                   SqlParams{docNo} + s.params);
}

int ChangeWaitingLine(const QString& docNo, qint64 lineId, const WaitingLineChange& c)
{
    QString sets = QStringLiteral("sh_dj=?, sh_sl=?, sh_zje=?");
    SqlParams params{c.price, c.qty, c.amount};
    // Adds column and value together so placeholders and parameters stay in step; an absent value
    // leaves its column untouched. With only the rate given, the set list ends in sh_dzl=? and has
    // four values, followed by lineId and docNo.
    const auto set = [&](const char* column, const auto& v) {
        if (!v) return;
        sets += QStringLiteral(", ") + QLatin1String(column) + QStringLiteral("=?");
        params << SqlValue(*v);
    };
    set("sh_zhje", c.discounted);
    set("sh_dzl", c.rate);
    set("t_ph", c.batch);
    return ExecSql(QStringLiteral("update kzm_shsp set %1 where id=? and gl_djh=?").arg(sets),
                   params + SqlParams{lineId, docNo});
}

int DeleteWaitingLine(const QString& docNo, qint64 lineId)
{
    return ExecSql(QStringLiteral("delete from kzm_shsp where id=? and gl_djh=?"), {lineId, docNo});
}

bool HoldWaitingDocument(const DocumentKind& kind, const QString& docNo)
{
    const SqlText headers = HeadersOf(kind, docNo);
    // Writes the 0 that the condition already demands, so no data change; the row count gives the
    // answer.
    return ExecSql(QStringLiteral("update kzm_shdj set sh_djzt=0") + headers.sql, headers.params) > 0;
}

QString NotWaitingRefusal()
{
    return QStringLiteral("该单据已经审核或删除，不能修改！");
}

void RecomputeWaitingDue(const DocumentKind& kind, const QString& docNo, const QString& exceptGoods)
{
    const SqlText headers = HeadersOf(kind, docNo);
    SqlParams params{docNo};
    if (!exceptGoods.isEmpty()) params << exceptGoods;
    // Values follow the order of the text: the subquery's number, the excluded goods if given,
    // then the header's number and flag. Lines of 30, 20 and an excluded -5 give 50; no lines give
    // 0 through coalesce.
    ExecSql(QStringLiteral("update kzm_shdj set sh_yfje=coalesce((select sum(sh_zje) from kzm_shsp where gl_djh=?%1), 0)")
                    .arg(exceptGoods.isEmpty() ? QString() : QStringLiteral(" and g_sn<>?")) +
                headers.sql,
            params + headers.params);
}

void SetWaitingPaid(const DocumentKind& kind, const QString& docNo, Money paid)
{
    const SqlText headers = HeadersOf(kind, docNo, Headers::Any);
    ExecSql(QStringLiteral("update kzm_shdj set sh_sfje=?") + headers.sql, SqlParams{paid} + headers.params);
}

void MarkWaitingAudited(const DocumentKind& kind, const QString& docNo, const QString& note)
{
    const SqlText headers = HeadersOf(kind, docNo);
    // From here on the header no longer meets the waiting condition, so holding, recomputing or
    // deleting it finds nothing, while SetWaitingPaid still reaches it.
    ExecSql(QStringLiteral("update kzm_shdj set sh_djzt=1, sh_note=?") + headers.sql, SqlParams{note} + headers.params);
}

void DeleteWaitingHeader(const DocumentKind& kind, const QString& docNo)
{
    const SqlText headers = HeadersOf(kind, docNo);
    ExecSql(QStringLiteral("delete from kzm_shdj") + headers.sql, headers.params);
}

void DeleteWaitingDocument(const DocumentKind& kind, const QString& docNo)
{
    // This tests the number only, not the header's state, so the check that the document still
    // waits must be made before the call.
    ExecSql(QStringLiteral("delete from kzm_shsp where gl_djh=?"), {docNo});
    DeleteWaitingHeader(kind, docNo);
}

void DeleteDatedWaitingDocuments(const DatedRows& rows)
{
    const SqlText w = rows.on("sh_rq");
    // Lines go first, since they are found through the headers that the second statement removes.
    ExecSql(QStringLiteral("delete from kzm_shsp where gl_djh in (select gl_djh from kzm_shdj where ") + w.sql +
                QStringLiteral(")"),
            w.params);
    ExecSql(QStringLiteral("delete from kzm_shdj where ") + w.sql, w.params);
}
