/*
 * Picks the daily tip from kzm_mryt, records the pick, and keeps the switch for showing it in
 * kzm_txdisp. The choosers read a candidate first and pass it through Mark, which moves the '1' in
 * mr_state to that row and dates it. The next opening sorts by that state, so the tip marked last
 * comes at the end.
 */
#include "admin/engine/mryt_rules.h"

#include "core/dcomm.h"
#include "core/query.h"

#include "admin/engine/namespace.h"

namespace admin {

namespace {

std::optional<DailyTip> TipOf(const QString& sql, const SqlParams& params = {})
{
    Query q(QStringLiteral("DailyTip"));
    q.setSql(sql, params);
    q.open();
    if (q.eof()) return std::nullopt;
    return DailyTip{q.field(QStringLiteral("id")).asInt64(), q.str(QStringLiteral("mr_ts"))};
}

// Clears the mark on all rows before setting the new one; the other order would wipe it again. An
// empty tip passes through without a write.
std::optional<DailyTip> Mark(std::optional<DailyTip> tip, const QDate& today)
{
    if (!tip) return tip;
    return RunInTransaction([&] {
        ExecSql(QStringLiteral("update kzm_mryt set mr_state='0'"));
        ExecSql(QStringLiteral("update kzm_mryt set mr_state='1', mr_rq=? where id=?"),
                {today.toString(QStringLiteral("yyyy-MM-dd")), tip->id});
        return tip;
    });
}

} // namespace

bool DailyTipOn()
{
    return QueryScalar(QStringLiteral("select t_mryt from kzm_txdisp order by id limit 1")) == QLatin1String("1");
}

void SetDailyTipOn(bool on)
{
    const QString v = on ? QStringLiteral("1") : QStringLiteral("0");
    RunInTransaction([&] {
        // The update has no condition, so zero rows changed means an empty table, and a row is
        // inserted.
        if (ExecSql(QStringLiteral("update kzm_txdisp set t_mryt=?"), {v}) == 0)
            ExecSql(QStringLiteral("insert into kzm_txdisp (t_mryt, t_sjtx) values (?, '0')"), {v});
    });
}

std::optional<DailyTip> OpeningTip(const QDate& today)
{
    Query q(QStringLiteral("DailyTipOpening"));
    q.setSql(QStringLiteral("select id, mr_ts, mr_rq from kzm_mryt order by mr_state, id limit 2"));
    q.open();
    if (q.eof()) return std::nullopt;
    const QString shown = q.str(QStringLiteral("mr_rq"));
    if (shown.isEmpty() || shown == today.toString(QStringLiteral("yyyy-MM-dd")))
        return Mark(DailyTip{q.field(QStringLiteral("id")).asInt64(), q.str(QStringLiteral("mr_ts"))}, today);
    // With tips 1, 2, 3 and 2 marked, the order is 1, 3, 2; if 1 bears an earlier date, 3 is
    // taken.
    q.next();
    if (!q.eof()) return Mark(DailyTip{q.field(QStringLiteral("id")).asInt64(), q.str(QStringLiteral("mr_ts"))}, today);
    return Mark(TipOf(QStringLiteral("select id, mr_ts from kzm_mryt order by id limit 1")), today);
}

std::optional<DailyTip> NextTip(qint64 current, const QDate& today)
{
    auto tip = TipOf(QStringLiteral("select id, mr_ts from kzm_mryt where id>? order by id limit 1"), {current});
    // With ids 1, 4 and 7, 4 leads to 7, while 7 finds none above it and wraps to 1.
    if (!tip) tip = TipOf(QStringLiteral("select id, mr_ts from kzm_mryt order by id limit 1"));
    return Mark(tip, today);
}

std::optional<DailyTip> PreviousTip(qint64 current, const QDate& today)
{
    auto tip = TipOf(QStringLiteral("select id, mr_ts from kzm_mryt where id<? order by id desc limit 1"), {current});
    if (!tip) tip = TipOf(QStringLiteral("select id, mr_ts from kzm_mryt order by id desc limit 1"));
    return Mark(tip, today);
}

} // namespace admin
