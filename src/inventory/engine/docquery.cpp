/*
 * Builds the SQL text and bound values for listing transfers, losses and overflows; nothing is run
 * here. Two private builders turn a query into "from … where …" with its values, and the public
 * functions put a select list in front and a sort order behind, or nest the text in a subselect.
 * Values are bound by position, so a condition and its value have to be added in the same order,
 * and what a caller adds goes behind the builder's own. The views with lines splice their join
 * into the builder's text by search and replace, which ties them to its exact opening words.
 */
#include "inventory/engine/docquery.h"

#include "core/period.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

// The headers of the period with the filters, as "from … where …" of h, the
// warehouse names and the handler.
SqlText TransferHeaders(const TransferQuery& q)
{
    SqlText t;
    // The text has to open with exactly "from kzm_kcdbd h ", blank included:
    // TransferGoodsDocumentsSql and TransferDetailSql replace those words to join the lines, and
    // if they are not found "l" stays undefined in the statement. The warehouses are left joined,
    // so a transfer naming an unknown warehouse is still listed, without that name.
    t.sql = QStringLiteral("from kzm_kcdbd h join kzm_user u on u.u_sn=h.u_sn "
                           "left join kzm_ckxx co on co.ck_sn=h.ck_out left join kzm_ckxx ci on ci.ck_sn=h.ck_in "
                           "where h.db_dbrq>=? and h.db_dbrq<=?");
    // The end is widened to the last second of the day, so a transfer stored at 14:05 on the last
    // day is still inside the period.
    t.params << q.from << Period::endOfDay(q.to);
    if (!q.sending.isEmpty()) {
        t.sql += QStringLiteral(" and h.ck_out=?");
        t.params << q.sending;
    }
    if (!q.receiving.isEmpty()) {
        t.sql += QStringLiteral(" and h.ck_in=?");
        t.params << q.receiving;
    }
    if (!q.handler.isEmpty()) {
        t.sql += QStringLiteral(" and h.u_sn=?");
        t.params << q.handler;
    }
    return t;
}

// Relies on the aliases h, co, ci and u that TransferHeaders sets up.
const char* kTransferHeaderColumns =
    "h.id, h.gl_djh, h.ck_out, h.ck_in, h.db_dbrq, h.u_sn, h.db_note, h.a_name, "
    "co.ck_name as dcck, ci.ck_name as drck, u.u_name";

// Table and column names cannot be bound as values, so they are put into the text with arg(). col
// is a prefix that the statements complete, as in "l.<col>_sl".
struct LossTables {
    QString header, lines, col, date;
};

LossTables TablesOf(LossKind kind)
{
    const LossKindInfo& k = InfoOf(kind);
    return {k.header, k.lines, k.col, k.dateColumn};
}

SqlText LossHeaders(const LossQuery& q)
{
    const LossTables k = TablesOf(q.kind);
    SqlText t;
    // As with transfers, the opening "from <header> h " is searched for later, by
    // LossGoodsLinesSql and LossDetailSql.
    t.sql = QStringLiteral("from %1 h join kzm_user u on u.u_sn=h.u_sn left join kzm_ckxx c on c.ck_sn=h.ck_sn "
                           "where h.%2>=? and h.%2<=?")
                .arg(k.header, k.date);
    t.params << q.from << q.to;
    if (!q.warehouse.isEmpty()) {
        t.sql += QStringLiteral(" and h.ck_sn=?");
        t.params << q.warehouse;
    }
    if (!q.handler.isEmpty()) {
        t.sql += QStringLiteral(" and h.u_sn=?");
        t.params << q.handler;
    }
    // A header without a note has null there, and null<>? is not true, so without coalesce those
    // documents would vanish from the list of ordinary losses. The equality needs no such care, as
    // null should not match.
    t.sql += q.stocktakeOnly ? QStringLiteral(" and h.%1_note=?").arg(k.col)
                             : QStringLiteral(" and coalesce(h.%1_note, '')<>?").arg(k.col);
    // Both forms of the condition hold one placeholder, the last in the text, so this value has to
    // be added last.
    t.params << StocktakeNote(q.kind);
    return t;
}

QString LossHeaderColumns(const LossTables& k)
{
    // The aliases rq and dnote give both kinds the same result columns. No id is included, because
    // some views need the header's and others the line's.
    return QStringLiteral("h.gl_djh, h.%1 as rq, h.%2_note as dnote, h.a_name, c.ck_name, u.u_name").arg(k.date, k.col);
}

} // namespace

SqlText TransferDocumentsSql(const TransferQuery& q)
{
    SqlText h = TransferHeaders(q);
    return {QStringLiteral("select %1 ").arg(QString::fromUtf8(kTransferHeaderColumns)) + h.sql +
                QStringLiteral(" order by h.id desc"),
            h.params};
}

SqlText TransferLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.db_sl, g.g_name, g.dw_name, g.gg_name, g.color_name "
                           "from kzm_dbsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

SqlText TransferPrintLinesSql(const QString& docNo)
{
    // zje is worked out from the goods' present sale price, not from a price kept with the line: 3
    // pieces at 12.50 give 37.50, and printing again after a price change gives another amount.
    // Without a goods row it is null.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.db_sl, l.a_name, l.g_xlh, g.g_name, g.g_jm, g.dw_name, "
                           "g.gg_name, g.color_name, g.g_sj, l.db_sl*g.g_sj as zje from kzm_dbsp l "
                           "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {docNo}};
}

SqlText TransferSummarySql(const TransferQuery& q)
{
    SqlText h = TransferHeaders(q);
    // The header text serves only to pick document numbers, so its joins cannot multiply the
    // quantities. Lines of 2 and 3 pieces in two documents become one row with sl 5. The goods are
    // joined after grouping, which keeps their columns out of the group by.
    return {QStringLiteral("select s.g_sn, s.sl, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                           "from (select l.g_sn, sum(l.db_sl) as sl from kzm_dbsp l "
                           "where l.gl_djh in (select h.gl_djh ") +
                h.sql + QStringLiteral(") group by l.g_sn) s left join kzm_goods g on g.g_sn=s.g_sn order by s.g_sn"),
            h.params};
}

SqlText TransferGoodsDocumentsSql(const TransferQuery& q, const QString& goods)
{
    SqlText h = TransferHeaders(q);
    SqlParams params = h.params;
    // Goes last, because "l.g_sn=?" is appended behind the header conditions.
    params << goods;
    // One row comes out per matching line, so a transfer holding the goods on two lines appears
    // twice, in line order.
    return {QStringLiteral("select %1, l.db_sl, l.g_sn ").arg(QString::fromUtf8(kTransferHeaderColumns)) + h.sql.replace(
                QStringLiteral("from kzm_kcdbd h "), QStringLiteral("from kzm_kcdbd h join kzm_dbsp l on l.gl_djh=h.gl_djh ")) +
                QStringLiteral(" and l.g_sn=? order by h.id desc, l.id"),
            params};
}

SqlText TransferDetailSql(const TransferQuery& q)
{
    SqlText h = TransferHeaders(q);
    return {QStringLiteral("select %1, l.db_sl, l.g_sn, g.g_name ").arg(QString::fromUtf8(kTransferHeaderColumns)) +
                h.sql.replace(QStringLiteral("from kzm_kcdbd h "),
                              QStringLiteral("from kzm_kcdbd h join kzm_dbsp l on l.gl_djh=h.gl_djh "
                                             "left join kzm_goods g on g.g_sn=l.g_sn ")) +
                QStringLiteral(" order by h.id desc, l.id"),
            h.params};
}

QString StocktakeNote(LossKind kind)
{
    // LossHeaders compares the whole note with this text. Changing it would move documents already
    // stored with the old wording to the other side of the stocktake filter.
    return kind == LossKind::Overflow ? QStringLiteral("盘点库存报溢") : QStringLiteral("盘点库存报损");
}

SqlText LossDocumentsSql(const LossQuery& q)
{
    const LossTables k = TablesOf(q.kind);
    SqlText h = LossHeaders(q);
    return {QStringLiteral("select h.id, ") + LossHeaderColumns(k) + QStringLiteral(" ") + h.sql +
                QStringLiteral(" order by h.gl_djh desc"),
            h.params};
}

SqlText LossLinesSql(LossKind kind, const QString& docNo)
{
    const LossTables k = TablesOf(kind);
    // arg() fills by number, not by position: %1 is the lines table and %2 the column prefix. With
    // the prefix "bs", "l.%2_sl as sl" becomes "l.bs_sl as sl", so readers use the same names for
    // both kinds.
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.%2_sl as sl, l.%2_dj as dj, l.%2_zje as zje, "
                           "l.%2_note as dnote, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name "
                           "from %1 l left join kzm_goods g on g.g_sn=l.g_sn "
                           "left join kzm_goodsclass gc on gc.gc_sn=g.gc_sn where l.gl_djh=? order by l.id")
                .arg(k.lines, k.col),
            {docNo}};
}

SqlText LossSummarySql(const LossQuery& q)
{
    const LossTables k = TablesOf(q.kind);
    SqlText h = LossHeaders(q);
    return {QStringLiteral("select s.g_sn, s.sl, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                           "from (select l.g_sn, sum(l.%1_sl) as sl from %2 l where l.gl_djh in (select h.gl_djh ")
                    .arg(k.col, k.lines) +
                h.sql + QStringLiteral(") group by l.g_sn) s left join kzm_goods g on g.g_sn=s.g_sn order by s.g_sn"),
            h.params};
}

SqlText LossGoodsLinesSql(const LossQuery& q, const QString& goods)
{
    const LossTables k = TablesOf(q.kind);
    SqlText h = LossHeaders(q);
    SqlParams params = h.params;
    params << goods;
    return {QStringLiteral("select l.id, %1, l.g_sn, l.%2_sl as sl, l.%2_dj as dj, l.%2_zje as zje ")
                    .arg(LossHeaderColumns(k), k.col) +
                h.sql.replace(QStringLiteral("from %1 h ").arg(k.header),
                              QStringLiteral("from %1 h join %2 l on l.gl_djh=h.gl_djh ").arg(k.header, k.lines)) +
                QStringLiteral(" and l.g_sn=? order by h.%1 desc, h.id desc, l.id").arg(k.date),
            params};
}

SqlText LossDetailSql(const LossQuery& q)
{
    const LossTables k = TablesOf(q.kind);
    SqlText h = LossHeaders(q);
    // The goods are left joined, so a line whose goods row is gone still shows, with an empty
    // name.
    return {QStringLiteral("select l.id, %1, l.g_sn, l.%2_sl as sl, g.g_name ").arg(LossHeaderColumns(k), k.col) +
                h.sql.replace(QStringLiteral("from %1 h ").arg(k.header),
                              QStringLiteral("from %1 h join %2 l on l.gl_djh=h.gl_djh left join kzm_goods g on g.g_sn=l.g_sn ")
                                  .arg(k.header, k.lines)) +
                QStringLiteral(" order by h.gl_djh desc, l.id"),
            h.params};
}

QString LossCaption(LossKind kind, const QString& word)
{
    return (kind == LossKind::Overflow ? QStringLiteral("报溢") : QStringLiteral("报损")) + word;
}

} // namespace inventory
