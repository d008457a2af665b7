#pragma once
// Members at the till: the member a card and password name, and the bill's
// lines priced again for a member or without one.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QDate>
#include <QString>
#include <optional>

#include "pos/engine/namespace.h"

namespace pos {

// An active member with its class, as the screen shows it.
struct PosMember {
    QString code;      // hy_sn
    QString card;      // hy_bh
    QString name;      // hy_name
    Money points;      // hy_jf
    Money balance;     // hy_zhje: what the card holds
    QString classCode; // hl_sn
    QString className; // hl_name, empty when the class row is missing
    Money classRate = Money(1); // hl_zk; 1 when the class row is missing
};

// The active member of the card whose password matches (a password still in
// clear is replaced by its hash). Refused "会员不存在，请重新输入！" for an
// unknown card, an inactive member or a wrong password.
Outcome<PosMember> FindPosMember(const QString& card, const QString& password);

// The member of a card whatever its password (gifts are handed out by card);
// refused "该会员编号不存在！".
Outcome<PosMember> FindMemberByCard(const QString& card);

// The member of a member code (a held bill's member brought back); nothing
// when the member is gone.
std::optional<PosMember> FindMemberByCode(const QString& code);

// Prices every line of the open bill (kzm_lsxssp of the number) for the
// member, or without member when there is none: the class rate on every line,
// then per goods its sale price with its own rate, the member's class rate or
// its per-class rate, a special price within its period (from its first to
// its last day, both whole) at the member price with a member and at the
// special price without one. One transaction; gives the new total of the
// lines.
Outcome<Money> RepriceBillForMember(const PostingContext& ctx, const QString& docNo,
                                    const std::optional<PosMember>& member);

} // namespace pos
