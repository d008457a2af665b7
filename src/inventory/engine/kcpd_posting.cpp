/*
 * Carries a stocktake from its number to the corrected stock. Counts are lines of kzm_kcpd, open
 * while pd_status is 0 and posted at 1; changing and deleting reach open lines only.
 * SearchStocktakeDocuments lists the documents found in kzm_kcpdtemp under a key,
 * TickStocktakeDocument marks them, and PostStocktake brings the stock of the marked ones to the
 * counted quantities and clears the key. RunStockSync stands apart: it synchronises the goods
 * totals, after a backup when one is asked for.
 */
#include "inventory/engine/kcpd_posting.h"

#include "admin/engine/maintenance.h"
#include "core/codes.h"
#include "core/document.h"
#include "core/stockbook.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"

#include <QHash>

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

using Refusal = Outcome<>;

// The conditions of a filter on kzm_kcpd (alias k) and their values.
QString FilterSql(const StocktakeFilter& f, SqlParams& params)
{
    // Each condition adds its placeholder and its value together, so params follows the order of
    // the question marks; a caller must add the values of earlier placeholders first. Both date
    // limits are included.
    QString sql;
    if (!f.warehouseCode.isEmpty()) {
        sql += QStringLiteral(" and k.ck_sn=?");
        params << f.warehouseCode;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and k.a_name=?");
        params << f.operatorName;
    }
    if (!f.from.isEmpty()) {
        sql += QStringLiteral(" and k.pd_rq>=?");
        params << f.from;
    }
    if (!f.to.isEmpty()) {
        sql += QStringLiteral(" and k.pd_rq<=?");
        params << f.to;
    }
    return sql;
}

} // namespace

QString ReserveStocktakeNo(const PostingContext& ctx, const QDateTime& now)
{
    QDateTime at = now;
    // The number is the time to the second, and a taken one moves on by a second, so 23:59:59
    // leads into the next day's first number. Numbers already used in kzm_kcpd are passed over
    // without trying a reservation.
    for (int attempt = 0;; ++attempt, at = at.addSecs(1)) {
        const QString no = QStringLiteral("PD") + at.toString(QStringLiteral("yyMMddhhmmss"));
        if (RowExists(QStringLiteral("select 1 from kzm_kcpd where gl_djh=?"), {no})) continue;
        // A failed insert counts as a taken number only if the reservation row is found; other
        // errors, and a clash past attempt 100, are thrown on.
        try {
            ExecSql(QStringLiteral("insert into kzm_djyl (yl_djh, yl_zj, a_name, yl_sj) values (?, ?, ?, ?)"),
                    {no, ReservationHolder(), ctx.operatorName,
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            return no;
        } catch (const DbError&) {
            // Held by another copy (the number is unique among reservations).
            if (attempt > 100 || !RowExists(QStringLiteral("select 1 from kzm_djyl where yl_djh=?"), {no})) throw;
        }
    }
}

Outcome<> CheckStocktakeCount(Money count)
{
    // Zero is a valid count: it posts the goods down to nothing.
    if (count < Money()) return Refusal::Refused(QStringLiteral("盘点数量不能小于0！"));
    return Refusal::Ok();
}

Outcome<qint64> AddStocktakeLine(const PostingContext& ctx, const StocktakeLine& l)
{
    using Result = Outcome<qint64>;
    if (const Refusal ok = CheckStocktakeCount(l.count); !ok) return Result::Refused(ok.refusal());
    return RunInTransaction([&]() -> Result {
        Query q(QStringLiteral("StocktakeLineState"));
        // Three counts in one read: the goods' stock rows in the warehouse, lines of the goods
        // already in the document, and lines with another warehouse or date. The last keeps a
        // document to one warehouse and date, so max() in the document lists just picks the shared
        // value.
        q.setSql(QStringLiteral("select (select count(*) from kzm_kcsp where g_sn=? and ck_sn=?), "
                                "(select count(*) from kzm_kcpd where gl_djh=? and g_sn=?), "
                                "(select count(*) from kzm_kcpd where gl_djh=? and (ck_sn<>? or pd_rq<>?))"),
                 {l.goods, l.warehouseCode, l.docNo, l.goods, l.docNo, l.warehouseCode, l.date});
        q.open();
        if (q.value(0, 0).toLongLong() == 0)
            return Result::Refused(QStringLiteral("该商品在所选仓库中没有库存记录！"));
        if (q.value(0, 1).toLongLong() > 0) return Result::Refused(QStringLiteral("该商品已经在盘点单中！"));
        if (q.value(0, 2).toLongLong() > 0)
            return Result::Refused(QStringLiteral("盘点中不能更换仓库和日期！"));
        // The book quantity is stored as it stands at entry. PostStocktake does not use it but
        // compares the count with the stock held at posting.
        ExecSql(QStringLiteral("insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_status, pd_note, a_name) "
                               "values (?, ?, ?, ?, ?, (select kc_sl from kzm_kcsp where g_sn=? and ck_sn=? order by id limit 1), "
                               "0, ?, ?)"),
                {l.docNo, l.goods, l.count, l.warehouseCode, l.date, l.goods, l.warehouseCode, SanitizeName(l.note.trimmed()),
                 ctx.operatorName});
        return LastInsertId();
    });
}

Outcome<> ChangeStocktakeCount(qint64 id, Money count, const std::optional<QString>& note)
{
    if (const Refusal ok = CheckStocktakeCount(count); !ok) return ok;
    // No note given leaves the stored remark; an empty one clears it.
    if (note)
        ExecSql(QStringLiteral("update kzm_kcpd set pd_sl=?, pd_note=? where id=? and pd_status=0"),
                {count, SanitizeName(note->trimmed()), id});
    else
        ExecSql(QStringLiteral("update kzm_kcpd set pd_sl=? where id=? and pd_status=0"), {count, id});
    return Refusal::Ok();
}

void DeleteStocktakeLine(qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_kcpd where id=? and pd_status=0"), {id});
}

void DeleteStocktakeDocument(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_kcpd where gl_djh=? and pd_status=0"), {docNo});
}

SqlText OpenStocktakeDocumentsSql(const StocktakeFilter& f)
{
    SqlParams params;
    const QString where = FilterSql(f, params);
    // The filter works on lines before grouping: if 2 of a document's 5 lines match the operator,
    // count and sum cover those 2. The left join keeps documents whose warehouse is not in
    // kzm_ckxx.
    return {QStringLiteral("select k.gl_djh, max(k.pd_rq) as rq, max(c.ck_name) as ckname, max(k.a_name) as aname, "
                           "count(*) as djsl, sum(k.pd_sl) as pdsl, max(k.pd_note) as dnote "
                           "from kzm_kcpd k left join kzm_ckxx c on c.ck_sn=k.ck_sn where k.pd_status=0%1 "
                           "group by k.gl_djh order by k.gl_djh")
                .arg(where),
            params};
}

int SearchStocktakeDocuments(const QString& key, const StocktakeFilter& f)
{
    // The key goes in first because its placeholder stands in the select list, ahead of those of
    // the filter.
    SqlParams params{key};
    const QString where = FilterSql(f, params);
    return RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from kzm_kcpdtemp where yl_djh=?"), {key});
        return ExecSql(
            QStringLiteral("insert into kzm_kcpdtemp (gl_djh, pd_rq, ck_name, a_name, sp_sl, pd_sl, pd_status, yl_djh) "
                           "select k.gl_djh, max(k.pd_rq), max(c.ck_name), max(k.a_name), count(*), sum(k.pd_sl), 0, ? "
                           "from kzm_kcpd k join kzm_ckxx c on c.ck_sn=k.ck_sn where k.pd_status=0%1 "
                           "group by k.gl_djh order by k.gl_djh")
                .arg(where),
            params);
    });
}

void TickStocktakeDocument(const QString& key, const QString& docNo, bool chosen)
{
    // In kzm_kcpdtemp pd_status is the tick, not the posted state it means in kzm_kcpd.
    ExecSql(QStringLiteral("update kzm_kcpdtemp set pd_status=? where gl_djh=? and yl_djh=?"), {chosen ? 1 : 0, docNo, key});
}

int ChosenStocktakeDocuments(const QString& key)
{
    return static_cast<int>(
        QueryInt(QStringLiteral("select count(*) from kzm_kcpdtemp where pd_status<>0 and yl_djh=?"), {key}));
}

SqlText ChosenStocktakeCondition(const QString& alias, const QString& key)
{
    // The alias becomes part of the statement text, so it must be a fixed alias of the caller's
    // statement; only the key is bound.
    return {QStringLiteral("%1.gl_djh in (select t.gl_djh from kzm_kcpdtemp t where t.pd_status<>0 and t.yl_djh=?)")
                .arg(alias),
            {key}};
}

Outcome<int> PostStocktake(const QString& key)
{
    using Result = Outcome<int>;
    return RunInTransaction([&]() -> Result {
        if (ChosenStocktakeDocuments(key) == 0) return Result::Refused(QStringLiteral("请选择盘点单！"));
        const SqlText chosen = ChosenStocktakeCondition(QStringLiteral("k"), key);
        // The chosen open lines that have a stock row, with that row (the first
        // of the goods in the warehouse) and the goods' preset purchase price.
        Query q(QStringLiteral("StocktakeLines"));
        // The inner join on the stock row leaves out lines without one; they are not posted and
        // stay open. Sorting by id within the goods makes the line with the highest id the last
        // one for its stock row.
        q.setSql(QStringLiteral(
            "select k.id, k.g_sn, k.ck_sn, k.pd_sl, k.pd_rq, s.id, s.kc_sl, s.kc_cbj, g.g_jj, g.g_sn "
            "from kzm_kcpd k "
            "join kzm_kcsp s on s.id=(select min(s2.id) from kzm_kcsp s2 where s2.g_sn=k.g_sn and s2.ck_sn=k.ck_sn) "
            "left join kzm_goods g on g.g_sn=k.g_sn "
            "where k.pd_status=0 and ") + chosen.sql + QStringLiteral(" order by k.g_sn, k.id"),
                 chosen.params);
        q.open();

        // Each stock row (the first of its goods in the warehouse) ends at the
        // count of its last line; it moves by the difference to what it holds.
        struct Counted {
            QString goods, warehouse;
            Money before, after;
            bool goodsExists = false;
        };
        QHash<qint64, Counted> rows;
        QList<qint64> rowOrder;
        struct MonthKey {
            QString month, warehouse;
        };
        QHash<QString, MonthFigures> months; // "month|warehouse"
        QList<MonthKey> monthOrder;
        QList<qint64> posted;
        posted.reserve(q.recordCount());
        for (int i = 0; i < q.recordCount(); ++i) {
            const qint64 rowId = q.value(i, 5).toLongLong();
            if (!rows.contains(rowId)) {
                const Money held = Money::fromVariant(q.value(i, 6));
                rows.insert(rowId, {q.text(i, 1), q.text(i, 2), held, held, !q.value(i, 9).isNull()});
                rowOrder << rowId;
            }
            Counted& row = rows[rowId];
            const Money count = Money::fromVariant(q.value(i, 3));
            // The difference is taken to the previous count of the same row, and to the held stock
            // only for the first. Held 10 with counts 12 and 9 gives +2 and -3, so the row ends at
            // 9 and the month figures sum to -1, even when the lines lie in two months.
            const Money d = count - row.after;
            row.after = count;
            // The cost of the stock row, else the goods' preset purchase price, else 0; a stored
            // cost of 0 counts as present.
            const Money cost = !q.value(i, 7).isNull() ? Money::fromVariant(q.value(i, 7))
                               : !q.value(i, 8).isNull() ? Money::fromVariant(q.value(i, 8))
                                                         : Money();
            const QString month = q.text(i, 4).left(7), warehouse = q.text(i, 2);
            const QString key = month + QLatin1Char('|') + warehouse;
            // Must come before months[key], which creates the entry. monthOrder keeps the order of
            // first appearance, since QHash has none of its own.
            if (!months.contains(key)) monthOrder.append({month, warehouse});
            MonthFigures& m = months[key];
            m.stockQty += d;
            m.stockValue += d * cost;
            posted << q.value(i, 0).toLongLong();
        }

        // The month rows open with the stock as it stands before the posting.
        for (const MonthKey& k : monthOrder) AddMonthFigures(k.month, k.warehouse, months.value(k.month + QLatin1Char('|') + k.warehouse));
        for (const qint64 id : posted) ExecSql(QStringLiteral("update kzm_kcpd set pd_status=1 where id=?"), {id});
        // Through the stock book: what was found comes in, what was missing goes
        // out, by warehouse; goods that no longer exist move no totals.
        QStringList warehouses;
        QHash<QString, QList<StockLine>> found, missing;
        for (const qint64 rowId : std::as_const(rowOrder)) {
            const Counted& r = rows.value(rowId);
            const Money d = r.after - r.before;
            // Counts that cancel out, such as 10 to 12 and back to 10, move no stock, though their
            // lines are posted.
            if (d.isZero()) continue;
            if (!warehouses.contains(r.warehouse)) warehouses << r.warehouse;
            // Quantities are passed on as positive either way: 10 held and 7 counted goes out as
            // 3.
            if (d > Money()) found[r.warehouse].append({r.goods, d, Money(), Money()});
            else missing[r.warehouse].append({r.goods, Money() - d, Money(), Money()});
        }
        for (const QString& w : std::as_const(warehouses)) {
            MoveStock(StockKind::StockIn, w, found.value(w));
            MoveStock(StockKind::StockOut, w, missing.value(w));
        }
        // Drops the whole list of the key, unticked documents included.
        ExecSql(QStringLiteral("delete from kzm_kcpdtemp where yl_djh=?"), {key});
        return static_cast<int>(posted.size());
    });
}

Outcome<QString> BackupBeforeStockSync()
{
    return SafetyBackup();
}

void SyncGoodsStock()
{
    RunInTransaction([] { SyncGoodsTotals(GoodsWithoutStockRows::Zeroed); });
}

Outcome<QString> RunStockSync(bool backupFirst)
{
    QString file;
    if (backupFirst) {
        const Outcome<QString> copy = BackupBeforeStockSync();
        // A refused backup ends the run before any total is touched, and the refusal goes back to
        // the caller. Without backupFirst the result is an empty file name.
        if (!copy) return copy;
        file = *copy;
    }
    SyncGoodsStock();
    return file;
}

} // namespace inventory
