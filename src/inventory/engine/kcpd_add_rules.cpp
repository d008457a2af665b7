/*
 * Lets the changes of an entry session on a stocktake document be undone. A snapshot holds the
 * document's lines of pd_status 0 in id order; it can later be compared with a fresh one and, if
 * needed, written back in place of the current open lines.
 */
#include "inventory/engine/kcpd_add_rules.h"

#include "core/dcomm.h"
#include "core/query.h"

#include "inventory/engine/namespace.h"

namespace inventory {

StocktakeEntrySnapshot TakeStocktakeSnapshot(const QString& docNo)
{
    StocktakeEntrySnapshot s;
    s.docNo = docNo;
    Query q(QStringLiteral("StocktakeSnapshot"));
    q.setSql(QStringLiteral("select id, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_note, a_name from kzm_kcpd "
                            "where gl_djh=? and pd_status=0 order by id"),
             {docNo});
    q.open();
    for (q.first(); !q.eof(); q.next())
        s.lines.append({q.field(QStringLiteral("id")).asInt64(), q.str(QStringLiteral("g_sn")),
                        q.money(QStringLiteral("pd_sl")), q.str(QStringLiteral("ck_sn")), q.str(QStringLiteral("pd_rq")),
                        q.money(QStringLiteral("kc_sl")), q.str(QStringLiteral("pd_note")),
                        q.str(QStringLiteral("a_name"))});
    return s;
}

bool StocktakeChangedSince(const StocktakeEntrySnapshot& before)
{
    // Ids are part of the comparison, so a line deleted and entered again under a new id counts as
    // a change even with equal values.
    return TakeStocktakeSnapshot(before.docNo).lines != before.lines;
}

void RestoreStocktake(const StocktakeEntrySnapshot& before)
{
    RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from kzm_kcpd where gl_djh=? and pd_status=0"), {before.docNo});
        // The old id is not written back, so restored lines are numbered by the database; take a
        // new snapshot before comparing again.
        for (const StocktakeEntryLine& l : before.lines)
            ExecSql(QStringLiteral("insert into kzm_kcpd (gl_djh, g_sn, pd_sl, ck_sn, pd_rq, kc_sl, pd_status, pd_note, "
                                   "a_name) values (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                    {before.docNo, l.goods, l.count, l.warehouseCode, l.date, l.bookQty, l.note, l.operatorName});
    });
}

} // namespace inventory
