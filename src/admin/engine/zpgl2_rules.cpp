/*
 * Checks a gift entry and gives the first refusal met, asking the database only once the plain
 * field checks have passed.
 */
#include "admin/engine/zpgl2_rules.h"

#include "core/dcomm.h"

#include "admin/engine/namespace.h"

namespace admin {

Outcome<> CheckGiftEntry(const GiftEntry& e)
{
    const QString code = e.code.trimmed();
    if (code.isEmpty()) return Outcome<>::Refused(QStringLiteral("赠品编号必须填写！"));
    if (e.name.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("赠品名称必须填写！"));
    // Zero passes here and for the points.
    if (e.quantity < Money()) return Outcome<>::Refused(QStringLiteral("赠品数量不能为负数！"));
    if (e.points < 0) return Outcome<>::Refused(QStringLiteral("兑换积分不能为负数！"));
    // The trimmed code is looked up, so blanks around it cannot hide a duplicate.
    if (RowExists(QStringLiteral("select 1 from kzm_zpxx where zp_sn=?"), {code}))
        return Outcome<>::Refused(QStringLiteral("赠品编号已经存在，请重新输入！"));
    return Outcome<>::Ok();
}

} // namespace admin
