/*
 * Finds gift goods for the window and posts their redemption. FindGift answers for one typed key,
 * while RedeemGifts takes the whole request and reads the gifts again, so nothing found earlier is
 * relied on. Checks that need no database come first; RunPosting then gets two callbacks, one
 * naming the document and one doing the posting. The number chosen in the first reaches the second
 * through the shared local `no`, so the first has to run before it. In the second, the refusals
 * all stand ahead of the first write.
 */
#include "pos/engine/dhzp_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "core/stockbook.h"

#include "pos/engine/documentkinds.h"

#include <QHash>

#include "pos/engine/namespace.h"

namespace pos {

namespace {

const QString kNoGift = QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！");

} // namespace

// The inner join makes a stock row in the warehouse a condition, so a gift without one gets the
// same refusal as an unknown code. The quantity in that row is returned but not tested here: a
// gift with stock 0 is still found.
Outcome<GiftGoods> FindGift(const QString& warehouseCode, const QString& key)
{
    const QString k = key.trimmed();
    Query q(QStringLiteral("PosGiftGoods"));
    // The key is bound twice, once for the code and once for the barcode. When several goods
    // match, the lowest id wins, so the same key gives the same gift each time.
    q.setSql(QStringLiteral("select g.g_sn, g.g_name, g.g_zpjf, s.kc_sl from kzm_goods g join kzm_kcsp s on "
                            "s.g_sn=g.g_sn and s.ck_sn=? where coalesce(g.g_iszp, 0)<>0 and (g.g_sn=? or g.g_sptm=?) "
                            "order by g.id, s.id limit 1"),
             {warehouseCode, k, k});
    q.open();
    // The empty key is tested on its own because it could match goods stored with an empty
    // barcode.
    if (k.isEmpty() || q.isEmpty()) return Outcome<GiftGoods>::Refused(kNoGift);
    return GiftGoods{q.text(0, 0), q.text(0, 1), Money::fromVariant(q.value(0, 2)), Money::fromVariant(q.value(0, 3))};
}

Outcome<GiftResult> RedeemGifts(const PostingContext& ctx, const GiftRedemption& r)
{
    using Result = Outcome<GiftResult>;
    if (r.lines.isEmpty()) return Result::Refused(QStringLiteral("单据中没有发生业务，不能保存！"));
    // A negative quantity would lower the total that is later compared with the member's points,
    // so each line is tested and not just the sum.
    for (const GiftLine& l : r.lines)
        if (l.qty <= Money()) return Result::Refused(QStringLiteral("数量必须大于0！"));
    if (!r.ordinaryCustomer && r.memberCard.trimmed().isEmpty()) return Result::Refused(QStringLiteral("请选择会员！"));

    // The number is read under the books' lock; the frame refuses an unknown
    // warehouse ("仓库不存在，请重新选择仓库！") and a number another copy holds
    // or already saved.
    QString no;
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        // A reserved number is kept. Otherwise the next one is drawn for the day, which is the
        // first ten characters of the posting time.
        no = r.docNo.isEmpty() ? NextDocNo(GiftRedemptionKind(), ctx.time.left(10)) : r.docNo;
        DocumentToCheck d;
        d.docNo = no;
        d.date = ctx.time.left(10);
        d.warehouseCode = r.warehouseCode;
        return d;
    };
    return RunPosting<GiftResult>(GiftRedemptionKind(), read, [&](const DocumentParties&) -> Result {
        // The gifts and their points as the goods hold them now.
        QHash<QString, std::pair<Money, Money>> gifts; // points, average cost
        Query g(QStringLiteral("PosGiftPoints"));
        QStringList marks;
        SqlParams codes;
        // One placeholder is made per line. The request has at least one line by now, so the list
        // in the brackets cannot be empty, and a goods named twice merely repeats its mark.
        for (const GiftLine& l : r.lines) {
            marks << QStringLiteral("?");
            codes << l.goods;
        }
        g.setSql(QStringLiteral("select g_sn, g_zpjf, g_pjjj from kzm_goods where coalesce(g_iszp, 0)<>0 and g_sn in (") +
                     marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                 codes);
        g.open();
        for (int i = 0; i < g.recordCount(); ++i)
            gifts.insert(g.text(i, 0), {Money::fromVariant(g.value(i, 1)), Money::fromVariant(g.value(i, 2))});

        GiftResult res;
        QList<StockLine> stock;
        for (const GiftLine& l : r.lines) {
            // A goods is missing from the hash when its code is unknown or its gift flag is off at
            // this moment.
            const auto it = gifts.constFind(l.goods);
            if (it == gifts.constEnd()) return Result::Refused(kNoGift);
            // Two pieces at 30 points and one at 50 give 110 points and a quantity of 3.
            res.points += it->first * l.qty;
            res.quantity += l.qty;
            stock.append({l.goods, l.qty, it->second, it->second * l.qty});
        }
        if (r.ordinaryCustomer && !res.points.isZero())
            return Result::Refused(QStringLiteral("您只能兑换积分为0的商品！"));

        // Stays empty for an ordinary customer; the points update further down depends on that.
        QString member;
        if (!r.ordinaryCustomer) {
            Query m(QStringLiteral("PosGiftMember"));
            m.setSql(QStringLiteral("select hy_sn, coalesce(hy_jf, 0) from kzm_hyxx where hy_bh=? order by id limit 1"),
                     {r.memberCard.trimmed()});
            m.open();
            if (m.isEmpty()) return Result::Refused(QStringLiteral("该会员编号不存在！"));
            member = m.text(0, 0);
            // The member's points count in whole points.
            const Money points = Money::fromVariant(m.value(0, 1));
            // Dividing the raw value by the scale and multiplying it back drops the fraction. A
            // member with 120.75 points can redeem 120, but 120.5 is refused.
            if (Money::fromRaw(points.raw() / Money::Scale * Money::Scale) < res.points)
                return Result::Refused(QStringLiteral("积分不足，不能兑换！"));
        }

        res.docNo = no;
        ExecSql(QStringLiteral("insert into kzm_dhd (gl_djh, hy_sn, dh_dhrq, dh_sl, dh_jf, dh_note, a_name, ck_sn) "
                               "values (?, ?, ?, ?, ?, '', ?, ?)"),
                {res.docNo, member, ctx.time.left(10), res.quantity, res.points, ctx.operatorName, r.warehouseCode});
        // Each request line gets its own row, with the points per piece that the total above was
        // built from, so the rows add up to the header.
        for (const GiftLine& l : r.lines) {
            const Money points = gifts.value(l.goods).first;
            ExecSql(QStringLiteral("insert into kzm_dhzp (gl_djh, g_sn, dh_zpjf, dh_sl, dh_jf, a_name) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {res.docNo, l.goods, points, l.qty, points * l.qty, ctx.operatorName});
        }
        MoveStock(StockKind::StockOut, r.warehouseCode, stock);
        // The points are subtracted from the stored value inside the statement, so the fraction
        // ignored by the check survives: 120.75 less 120 leaves 0.75.
        if (!member.isEmpty())
            ExecSql(QStringLiteral("update kzm_hyxx set hy_jf=coalesce(hy_jf, 0)-? where hy_sn=?"), {res.points, member});
        LogPosting(ctx, QStringLiteral("增加赠品兑换单") + res.docNo);
        return res;
    });
}

} // namespace pos
