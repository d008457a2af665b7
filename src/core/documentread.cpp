/*
 * Builds the SQL for documents from what their DocumentKind names, and runs part of it. Posting
 * lines and the waiting header are read here and returned as values, while the two list functions
 * only return text with its bound values for the caller to run. The header and the document list
 * both go through the waiting flag check, so a kind without a flag throws before its query is
 * opened.
 */
#include "core/documentread.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/search.h"

#include <QHash>

namespace {

// The result refers into `kind`, so it is valid only as long as that object lives.
const QString& WaitingFlag(const DocumentKind& kind)
{
    if (kind.waitingFlag.isEmpty())
        throw DbError(QStringLiteral("单据类型%1没有待审核单据").arg(kind.prefix), QString());
    return kind.waitingFlag;
}

} // namespace

QList<PostingLine> ReadPostingLines(const DocumentKind& kind, const QString& docNo)
{
    const LineColumns& c = kind.lineColumns;
    // The batch column is not tested, since a kind may have none; the select then gives an empty
    // text in its place.
    if (kind.lines.table.isEmpty() || c.price.isEmpty() || c.quantity.isEmpty() || c.amount.isEmpty())
        throw DbError(QStringLiteral("单据类型%1没有可过账的明细").arg(kind.prefix), QString());
    // The statement is made once for each kind's line columns (checked then).
    const QStringList names{kind.lines.table, kind.lines.column, c.price, c.quantity, c.amount, c.batch};
    // The separator keeps different name lists from sharing a key: "ab","c" and "a","bc" would
    // otherwise both join to "abc".
    const std::shared_ptr<KeptSql> sql = KeptFor(QStringLiteral("posting lines ") + names.join(QChar(0x1f)), [&] {
        for (const QString& name : {kind.lines.table, kind.lines.column, c.price, c.quantity, c.amount})
            CheckSqlName(name);
        if (!c.batch.isEmpty()) CheckSqlName(c.batch);
        // The left join keeps a line whose goods row is gone. The column order is fixed by the
        // reads by position below.
        return QStringLiteral("select l.g_sn, l.%3, l.%4, l.%5, l.a_name, l.g_xlh, %6, g.g_sn, g.g_pjjj, g.g_jj, "
                              "g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name "
                              "from %1 l left join kzm_goods g on g.g_sn=l.g_sn where l.%2=? order by l.id")
            .arg(kind.lines.table, kind.lines.column, c.price, c.quantity, c.amount,
                 c.batch.isEmpty() ? QStringLiteral("''") : QStringLiteral("l.") + c.batch);
    });
    Statement q(*sql);
    q.bind(docNo);
    QList<PostingLine> lines;
    // Column 7 is the goods table's own g_sn, null only when the join found no goods, hence
    // goodsExists.
    while (q.next())
        lines.append({q.textAt(0), q.moneyAt(1), q.moneyAt(2), q.moneyAt(3), q.textAt(4), q.textAt(5), q.textAt(6),
                      !q.isNullAt(7), q.moneyAt(8), q.moneyAt(9),
                      {q.textAt(10), q.textAt(11), q.textAt(12), q.textAt(13), q.textAt(14)}});
    return lines;
}

std::optional<WaitingHeader> ReadWaitingHeader(const DocumentKind& kind, const QString& docNo)
{
    Query h(QStringLiteral("WaitingHeader"));
    // The account subselect gives null when no account bears the name.
    h.setSql(QStringLiteral("select d.ghs_sn, d.ck_sn, d.u_sn, d.a_name, d.sh_rq, d.gl_djh2, d.sh_yfje, "
                            "(select yh_sn from kzm_yhzh y where y.yh_name=d.sh_kmmc order by y.id limit 1) "
                            "from kzm_shdj d where d.gl_djh=? and d.sh_flag=? and d.sh_djzt=0 order by d.id limit 1"),
             {docNo, WaitingFlag(kind)});
    h.open();
    if (h.isEmpty()) return std::nullopt;
    // The number comes from the argument, so result column 0 (ghs_sn) fills the second member,
    // partnerCode.
    return WaitingHeader{docNo,         h.text(0, 0), h.text(0, 1), h.text(0, 2), h.text(0, 3), h.text(0, 4),
                         h.text(0, 5), Money::fromVariant(h.value(0, 6)), h.text(0, 7)};
}

SqlText WaitingDocumentsSql(const DocumentKind& kind, const PartnerTable& partner, const QString& partnerKeyword,
                            const QString& keyword)
{
    // Names cannot be bound as values, so they are checked before they go into the text.
    for (const QString& name : {partner.table, partner.codeColumn, partner.nameColumn, partner.shortColumn})
        CheckSqlName(name);
    const SqlText byPartner =
        KeywordCondition({QStringLiteral("p.") + partner.nameColumn,
                          QStringLiteral("coalesce(p.%1, '')").arg(partner.shortColumn), QStringLiteral("p.") + partner.codeColumn},
                         partnerKeyword);
    const SqlText byKey = KeywordCondition({QStringLiteral("d.gl_djh"), QStringLiteral("c.ck_name"), QStringLiteral("d.ck_sn"),
                                            QStringLiteral("coalesce(d.sh_note, '')")},
                                           keyword);
    // The parameters must follow the order of the question marks: flag, partner, keyword. A
    // document whose partner or warehouse row is missing drops out of the list, but one without
    // its user stays. Null amounts count as 0: 100 payable with null paid gives a wfje of 100.
    return {QStringLiteral("select d.*, coalesce(d.sh_yfje, 0)-coalesce(d.sh_sfje, 0) as wfje, "
                           "case when d.sh_djzt=0 then '未审核' else '已审核' end as status, "
                           "p.%2, c.ck_name, u.u_name from kzm_shdj d "
                           "join %1 p on p.%3=d.ghs_sn join kzm_ckxx c on c.ck_sn=d.ck_sn "
                           "left join kzm_user u on u.u_sn=d.u_sn where d.sh_flag=? and d.sh_djzt=0 and ")
                    .arg(partner.table, partner.nameColumn, partner.codeColumn) +
                byPartner.sql + QStringLiteral(" and ") + byKey.sql + QStringLiteral(" order by d.id desc"),
            SqlParams{WaitingFlag(kind)} + byPartner.params + byKey.params};
}

SqlText WaitingLinesSql(const QString& docNo)
{
    // Only the number selects the lines; neither kind nor audit state is tested here.
    return {QStringLiteral("select p.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_shsp p left join kzm_goods g on g.g_sn=p.g_sn where p.gl_djh=? order by p.id"),
            {docNo}};
}
