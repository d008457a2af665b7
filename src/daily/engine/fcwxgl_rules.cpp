/*
 * Keeps the repair register in kzm_fcwxd, where a row's wx_zt only moves from 0 to 1: adding
 * inserts a 0 row, and taking back turns it, or a part split off it, into a 1 row. Changes and
 * deletions test wx_zt=0, in the statement itself or in a read just before it in the same
 * transaction, so a row already taken back is left alone. The two list functions run nothing; they
 * return SQL text with its values for the caller to open.
 */
#include "daily/engine/fcwxgl_rules.h"

#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/period.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// One text for both cases, because a lookup with wx_zt=0 finds nothing either way and cannot tell
// a taken-back row from a deleted one.
const QString kNotAtFactory = QStringLiteral("该返厂记录已取回或已删除！");

// Shared by add and modify; an empty result means no objection. The goods are not tested here
// because a modify never writes them.
QString RepairRefusal(const RepairInput& in)
{
    if (in.qty <= Money()) return QStringLiteral("数量必须大于0！");
    if (in.customer.trimmed().isEmpty() ||
        !RowExists(QStringLiteral("select 1 from kzm_khxx where kh_sn=?"), {in.customer}))
        return QStringLiteral("请选择客户！");
    return {};
}

// The cut comes last, so at most 50 UTF-16 units are stored whatever the cleaning does to the
// length.
QString RepairNote(const QString& note)
{
    return SanitizeText(note.trimmed()).left(50);
}

// The quantity of a row still at the factory; nullopt for none.
std::optional<Money> QuantityAtFactory(qint64 id)
{
    Query q(QStringLiteral("RepairRow"));
    q.setSql(QStringLiteral("select wx_sl from kzm_fcwxd where id=? and wx_zt=0"), {id});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return Money::fromVariant(q.value(0, 0));
}

} // namespace

SqlText RepairListSql(const RepairFilter& f)
{
    SqlText s{QStringLiteral("select r.id, r.wx_rq, r.wx_backrq, r.kh_sn, c.kh_name, r.g_sn, g.g_name, g.dw_name, "
                             "g.gg_name, g.color_name, r.wx_sl, r.wx_zt, r.a_name, r.wx_note from kzm_fcwxd r "
                             "left join kzm_goods g on g.g_sn=r.g_sn left join kzm_khxx c on c.kh_sn=r.kh_sn "
                             "where r.wx_zt=? and r.wx_rq>=? and r.wx_rq<=?"),
              {f.takenBack ? 1 : 0, f.from, Period::endOfDay(f.to)}};
    // Must be added before the order by below, since it extends the where clause. A customer that
    // is gone gives null from the left join; coalesce makes that an empty text to compare.
    AddKeywordCondition(s,
                        {QStringLiteral("r.kh_sn"), QStringLiteral("coalesce(c.kh_name,'')"),
                         QStringLiteral("coalesce(c.kh_jm,'')")},
                        f.keyword);
    s.sql += QStringLiteral(" order by r.id desc");
    return s;
}

SqlText RepairGoodsSql()
{
    return {QStringLiteral("select g_sn, g_name, g_jm, dw_name, gg_name, g_sccs, g_bz from kzm_goods "
                           "where g_sn<>? and g_jy=0 order by id"),
            {kDiscountGoodsSn}};
}

Outcome<qint64> AddRepair(const PostingContext& ctx, const RepairInput& in)
{
    return RunInTransaction([&]() -> Outcome<qint64> {
        if (const QString r = RepairRefusal(in); !r.isEmpty()) return Outcome<qint64>::Refused(r);
        if (in.goods.isEmpty() || !RowExists(QStringLiteral("select 1 from kzm_goods where g_sn=?"), {in.goods}))
            return Outcome<qint64>::Refused(QStringLiteral("请选择商品！"));
        // wx_backrq starts as an empty text, not null; TakeBackRepair fills it.
        ExecSql(QStringLiteral("insert into kzm_fcwxd (g_sn, wx_rq, kh_sn, wx_sl, wx_note, a_name, wx_zt, wx_backrq) "
                               "values (?, ?, ?, ?, ?, ?, 0, '')"),
                {in.goods, TodayText(), in.customer, in.qty, RepairNote(in.note), ctx.operatorName});
        return LastInsertId();
    });
}

Outcome<> ModifyRepair(qint64 id, const RepairInput& in)
{
    return RunInTransaction([&]() -> Outcome<> {
        if (const QString r = RepairRefusal(in); !r.isEmpty()) return Outcome<>::Refused(r);
        // The where clause doubles as the check that the row is still at the factory, so no read
        // is needed first: zero rows changed means refusal. Goods, sending day and operator stay
        // as they were added.
        const int n = ExecSql(QStringLiteral("update kzm_fcwxd set kh_sn=?, wx_sl=?, wx_note=? where id=? and wx_zt=0"),
                              {in.customer, in.qty, RepairNote(in.note), id});
        if (n == 0) return Outcome<>::Refused(kNotAtFactory);
        return Outcome<>::Ok();
    });
}

Outcome<> TakeBackRepair(const PostingContext& ctx, qint64 id, Money qty)
{
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("数量必须大于0！"));
    return RunInTransaction([&]() -> Outcome<> {
        const std::optional<Money> atFactory = QuantityAtFactory(id);
        if (!atFactory) return Outcome<>::Refused(kNotAtFactory);
        if (qty > *atFactory) return Outcome<>::Refused(QStringLiteral("取回数量不能大于返厂数量！"));
        const QString today = TodayText();
        if (qty == *atFactory) {
            ExecSql(QStringLiteral("update kzm_fcwxd set wx_zt=1, wx_backrq=? where id=?"), {today, id});
            return Outcome<>::Ok();
        }
        // A partial return splits the row: with 5 at the factory and 2 taken back, this row drops
        // to 3 and the insert adds a row of 2 with wx_zt 1. Both run in one transaction, so the
        // total stays 5.
        ExecSql(QStringLiteral("update kzm_fcwxd set wx_sl=? where id=?"), {*atFactory - qty, id});
        ExecSql(QStringLiteral("insert into kzm_fcwxd (g_sn, wx_rq, kh_sn, wx_note, wx_backrq, wx_sl, a_name, wx_zt) "
                               "select g_sn, wx_rq, kh_sn, wx_note, ?, ?, ?, 1 from kzm_fcwxd where id=?"),
                {today, qty, ctx.operatorName, id});
        return Outcome<>::Ok();
    });
}

bool DeleteRepair(qint64 id)
{
    // The transaction yields the number of rows deleted; a missing or taken-back row gives 0 and
    // so false.
    return RunInTransaction([&] { return ExecSql(QStringLiteral("delete from kzm_fcwxd where id=? and wx_zt=0"), {id}); }) > 0;
}

} // namespace daily
