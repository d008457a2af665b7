/*
 * Saves members, member classes and the member pricing of goods, and builds the queries that list
 * them. Each save turns away anyone but the administrator, then does all its work in one
 * transaction callback. Rows are checked and written one after another, so when a later row is
 * refused the transaction has to undo the earlier ones. Inside the callback the result is an
 * Outcome<bool>; the caller gets just success or the refusal text.
 */
#include "pos/engine/hyzl_rules.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/passwords.h"
#include "core/rights.h"

#include <QDate>
#include <QSet>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

const QString kOnlyAdministrator = QStringLiteral("只有系统管理员才能使用此功能！");

// Both ends count as rates: 0 and 1 pass, 1.2 and -0.1 do not.
bool IsRate(Money r)
{
    return r >= Money() && r <= Money(1);
}

// Requires a real calendar date, so 2023-02-30 fails. The fixed form with padded zeros is also
// what lets two such texts be compared as dates.
bool IsDayText(const QString& t)
{
    return QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
}

// Gives the first refusal that applies, or an empty text when the row may be written. Whether the
// card is unique is left to SaveMembers, which sees the other rows.
QString MemberRowRefusal(const MemberRecord& m)
{
    if (m.card.trimmed().isEmpty()) return QStringLiteral("会员编号不能为空！");
    if (m.name.trimmed().isEmpty()) return QStringLiteral("会员姓名不能为空！");
    if (m.points < Money() || m.balance < Money()) return QStringLiteral("会员积分和卡内金额不能为负数！");
    if (!RowExists(QStringLiteral("select 1 from kzm_hyfl where hl_sn=?"), {m.classCode}))
        return QStringLiteral("请选择会员级别！");
    return {};
}

// Gives the first refusal for one goods, or an empty text. The lookup of the goods comes first,
// which is why the later update does not test how many rows it changed.
QString PricingRowRefusal(const GoodsMemberPricing& g)
{
    if (!RowExists(QStringLiteral("select 1 from kzm_goods where g_sn=?"), {g.goodsCode}))
        return QStringLiteral("商品") + g.goodsCode + QStringLiteral("不存在！");
    if (g.memberPrice < Money() || g.specialPrice < Money() || g.giftPoints < Money())
        return QStringLiteral("价格和积分不能为负数！");
    // The verdict on the rates is collected and reported after the loop, so an unknown class is
    // named ahead of a rate out of range. A goods without its own rate passes this part.
    bool ratesOk = !g.ownRate || IsRate(*g.ownRate);
    for (const auto& [cls, rate] : g.classRates) {
        ratesOk = ratesOk && IsRate(rate);
        if (!RowExists(QStringLiteral("select 1 from kzm_hyfl where hl_sn=?"), {cls}))
            return QStringLiteral("会员级别") + cls + QStringLiteral("不存在！");
    }
    if (!ratesOk) return QStringLiteral("折扣率必须在0到1之间！");
    // The period matters just for a special price that is limited; in other cases the dates may
    // hold anything, as the save blanks them.
    if (g.special && g.limited) {
        if (!IsDayText(g.start) || !IsDayText(g.end)) return QStringLiteral("请输入特价的起止日期！");
        // Plain text comparison orders yyyy-MM-dd correctly. A period of one day, with start equal
        // to end, is accepted.
        if (g.end < g.start) return QStringLiteral("特价结束日期不能早于开始日期！");
    }
    return {};
}

} // namespace

Outcome<> SaveMembers(const PostingContext& ctx, const QList<MemberRecord>& rows, const QStringList& deleted)
{
    if (!IsAdministrator()) return Outcome<>::Refused(kOnlyAdministrator);
    const Outcome<bool> r = RunInTransaction([&]() -> Outcome<bool> {
        // Deletions go first, so a card given up by a deleted member can be taken by one of the
        // rows in the same save.
        for (const QString& code : deleted) ExecSql(QStringLiteral("delete from kzm_hyxx where hy_sn=?"), {code});
        QSet<QString> cards;
        for (const MemberRecord& m : rows) {
            const QString refusal = MemberRowRefusal(m);
            if (!refusal.isEmpty()) return Outcome<bool>::Refused(refusal);
            const QString card = m.card.trimmed();
            // Compared after trimming, so "A1" and " A1 " count as the same card.
            if (cards.contains(card)) return Outcome<bool>::Refused(QStringLiteral("会员编号") + card + QStringLiteral("重复！"));
            cards.insert(card);
            // No code means a new member. The next code is asked for row by row, after the earlier
            // new members have been inserted.
            if (m.code.isEmpty()) {
                ExecSql(QStringLiteral("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_status, hy_jf, hy_zhje, hy_mm, "
                                       "hy_ye, hy_zje, hy_sj, hy_qx, hy_cg, hy_jrrq) values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?)"),
                        {NextMasterCode(QStringLiteral("kzm_hyxx"), QStringLiteral("hy_sn")), card, m.name.trimmed(),
                         m.classCode, m.active, m.points, m.balance,
                         HashPassword(NormalisePassword(m.password.value_or(QString()))), ctx.time.left(10)});
                continue;
            }
            const int changed = ExecSql(QStringLiteral("update kzm_hyxx set hy_bh=?, hy_name=?, hl_sn=?, hy_status=?, hy_jf=?, "
                                                       "hy_zhje=? where hy_sn=?"),
                                        {card, m.name.trimmed(), m.classCode, m.active, m.points, m.balance, m.code});
            // No row changed means the code is no longer in the table, for instance because it
            // also stands in `deleted`.
            if (changed == 0) return Outcome<bool>::Refused(QStringLiteral("该会员已被删除！"));
            // The password has a statement of its own so that a row without one leaves the stored
            // hash alone. An empty but present password does replace it.
            if (m.password)
                ExecSql(QStringLiteral("update kzm_hyxx set hy_mm=? where hy_sn=?"),
                        {HashPassword(NormalisePassword(*m.password)), m.code});
        }
        // A card the rows did not name may still be held by a member kept as it was.
        for (const QString& card : cards)
            if (QueryInt(QStringLiteral("select count(*) from kzm_hyxx where hy_bh=?"), {card}) > 1)
                return Outcome<bool>::Refused(QStringLiteral("会员编号") + card + QStringLiteral("已存在！"));
        return true;
    });
    return r ? Outcome<>::Ok() : Outcome<>::Refused(r.refusal());
}

Outcome<> SaveMemberClasses(const PostingContext&, const QList<MemberClassRecord>& rows, const QStringList& deleted)
{
    if (!IsAdministrator()) return Outcome<>::Refused(kOnlyAdministrator);
    const Outcome<bool> r = RunInTransaction([&]() -> Outcome<bool> {
        for (const QString& code : deleted) {
            // Tested before anything of this class is removed, since its members would otherwise
            // point to a class that is gone.
            if (RowExists(QStringLiteral("select 1 from kzm_hyxx where hl_sn=?"), {code}))
                return Outcome<bool>::Refused(QStringLiteral("该会员级别下还有会员，不能删除！"));
            // The per-goods rates go together with their class, so none is left behind under a
            // code that no longer exists.
            ExecSql(QStringLiteral("delete from kzm_dxdz where hl_sn=?"), {code});
            ExecSql(QStringLiteral("delete from kzm_hyfl where hl_sn=?"), {code});
        }
        for (const MemberClassRecord& c : rows) {
            if (c.name.trimmed().isEmpty()) return Outcome<bool>::Refused(QStringLiteral("级别名称不能为空！"));
            if (!IsRate(c.rate)) return Outcome<bool>::Refused(QStringLiteral("折扣率必须在0到1之间！"));
            // An empty code inserts the class with a fresh code; any other code must match a
            // stored row, and an update that changes nothing is refused.
            if (c.code.isEmpty()) {
                ExecSql(QStringLiteral("insert into kzm_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                                       "values (?, ?, ?, 0, 0, 0)"),
                        {NextMasterCode(QStringLiteral("kzm_hyfl"), QStringLiteral("hl_sn")), c.name.trimmed(), c.rate});
            } else if (ExecSql(QStringLiteral("update kzm_hyfl set hl_name=?, hl_zk=? where hl_sn=?"),
                               {c.name.trimmed(), c.rate, c.code}) == 0) {
                return Outcome<bool>::Refused(QStringLiteral("该会员级别已被删除！"));
            }
        }
        return true;
    });
    return r ? Outcome<>::Ok() : Outcome<>::Refused(r.refusal());
}

Outcome<> SaveGoodsMemberPricing(const PostingContext&, const QList<GoodsMemberPricing>& rows)
{
    if (!IsAdministrator()) return Outcome<>::Refused(kOnlyAdministrator);
    const Outcome<bool> r = RunInTransaction([&]() -> Outcome<bool> {
        for (const GoodsMemberPricing& g : rows) {
            const QString refusal = PricingRowRefusal(g);
            if (!refusal.isEmpty()) return Outcome<bool>::Refused(refusal);
            // Without both flags the limit is stored as off and the dates as empty, even if the
            // request carries dates.
            const bool dated = g.special && g.limited;
            // A missing own rate is stored as null, which keeps it apart from a rate of 0.
            ExecSql(QStringLiteral("update kzm_goods set g_hyj=?, g_dzll=?, g_tjsp=?, g_tj=?, g_tjqx=?, g_ks=?, g_js=?, "
                                   "g_dxdz=?, g_iszp=?, g_zpjf=? where g_sn=?"),
                    {g.memberPrice, g.ownRate ? SqlValue(*g.ownRate) : SqlValue::null(), g.special, g.specialPrice,
                     dated, dated ? g.start : QString(), dated ? g.end : QString(), !g.classRates.isEmpty(), g.gift,
                     g.giftPoints, g.goodsCode});
            // The class rates are replaced as a whole: a class left out of the request loses its
            // rate for this goods.
            ExecSql(QStringLiteral("delete from kzm_dxdz where g_sn=?"), {g.goodsCode});
            for (const auto& [cls, rate] : g.classRates)
                ExecSql(QStringLiteral("insert into kzm_dxdz (g_sn, hl_sn, hl_dxzk) values (?, ?, ?)"), {g.goodsCode, cls, rate});
        }
        return true;
    });
    return r ? Outcome<>::Ok() : Outcome<>::Refused(r.refusal());
}

SqlText MembersSql()
{
    // The left join keeps members whose class has no row; their class name comes out empty.
    return {QStringLiteral("select m.hy_sn, m.hy_bh, m.hy_name, m.hl_sn, coalesce(c.hl_name, '') as hl_name, m.hy_status, "
                           "m.hy_jf, m.hy_zhje from kzm_hyxx m left join kzm_hyfl c on c.hl_sn=m.hl_sn "
                           "order by m.hy_bh, m.id"),
            {}};
}

SqlText MemberClassesSql()
{
    return {QStringLiteral("select hl_sn, hl_name, hl_zk from kzm_hyfl order by hl_sn, id"), {}};
}

// With an empty keyword the list holds the goods other than the one coded kDiscountGoodsSn.
SqlText GoodsMemberPricingSql(const QString& keyword)
{
    SqlText s{QStringLiteral("select g_sn, g_name, g_sj, g_hyj, g_dzll, g_tjsp, g_tj, g_tjqx, g_ks, g_js, g_iszp, g_zpjf "
                             "from kzm_goods where g_sn<>?"),
              {kDiscountGoodsSn}};
    if (!keyword.isEmpty()) {
        const QString like = QLatin1Char('%') + keyword + QLatin1Char('%');
        s.sql += QStringLiteral(" and (g_sn like ? or g_name like ? or g_jm like ? or g_sptm like ?)");
        s.params = {like, like, like, like};
    }
    s.sql += QStringLiteral(" order by g_sn");
    return s;
}

// Starts from the classes, so a class without a rate for the goods still gets its line. Should
// several rates be stored for one pair, the row with the lowest id is taken.
SqlText GoodsClassRatesSql(const QString& goodsCode)
{
    return {QStringLiteral("select c.hl_sn, c.hl_name, (select x.hl_dxzk from kzm_dxdz x where x.g_sn=? and x.hl_sn=c.hl_sn "
                           "order by x.id limit 1) as hl_dxzk from kzm_hyfl c order by c.hl_sn, c.id"),
            {goodsCode}};
}

} // namespace pos
