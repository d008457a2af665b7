#pragma once
// Gifts handed out at the till against a member's points (or gifts worth no
// points to an ordinary customer): the redemption (kzm_dhd, numbered "DH"
// per day) with its lines (kzm_dhzp), the gifts out of the warehouse's stock
// and the member's points lowered. One transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// A gift goods with a stock row in the warehouse, as the window adds it.
struct GiftGoods {
    QString goods;
    QString name;
    Money points; // g_zpjf per piece
    Money stock;  // kc_sl of the warehouse
};
// The gift whose code or barcode is `key` in the warehouse; refused
// "没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！".
Outcome<GiftGoods> FindGift(const QString& warehouseCode, const QString& key);

struct GiftLine {
    QString goods;
    Money qty;
};
struct GiftRedemption {
    QString memberCard;     // hy_bh; empty for an ordinary customer
    bool ordinaryCustomer = false;
    QString warehouseCode;
    QList<GiftLine> lines;
    // The number the window reserved (empty: the next number of the day,
    // taken under the lock).
    QString docNo = {};
};
struct GiftResult {
    QString docNo;
    Money points;   // taken off the member
    Money quantity;
};
// Redeems the gifts under the request's number. Refused, nothing written: a
// number another copy holds or one already saved; no lines; a quantity not above
// 0 ("数量必须大于0！"); a goods that is no gift; an unknown warehouse; an
// ordinary customer taking gifts worth points ("您只能兑换积分为0的商品！");
// no member ("请选择会员！") or an unknown card ("该会员编号不存在！"); more
// points than the member has ("积分不足，不能兑换！").
Outcome<GiftResult> RedeemGifts(const PostingContext& ctx, const GiftRedemption& r);

} // namespace pos
