#pragma once
// The till's member data (the window "会员资料"): members with their card,
// class, points, card balance and password; member classes with their
// discount rate; and per goods what member pricing and gifts read: the member
// price, the goods' own rate, the special price and its period, the rates of
// the classes and the gift points. Each save is one transaction of the
// administrator: a refusal leaves every row as it was.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "pos/engine/namespace.h"

namespace pos {

struct MemberRecord {
    QString code;      // hy_sn; empty for a new member (its code is given by the save)
    QString card;      // hy_bh, unique
    QString name;      // hy_name
    QString classCode; // hl_sn
    bool active = true;
    Money points;
    Money balance;     // hy_zhje
    // A password typed anew, stored hashed; none keeps the stored one (a new
    // member without one gets the empty password).
    std::optional<QString> password;
};

struct MemberClassRecord {
    QString code; // hl_sn; empty for a new class
    QString name;
    Money rate;   // hl_zk, 0 to 1
};

struct GoodsMemberPricing {
    QString goodsCode;
    Money memberPrice;            // g_hyj, 0: none
    std::optional<Money> ownRate; // g_dzll, none: the goods has no rate of its own
    bool special = false;         // g_tjsp
    Money specialPrice;           // g_tj, 0: none
    bool limited = false;         // g_tjqx: the special price holds from `start` to `end`
    QString start, end;           // "yyyy-MM-dd"
    bool gift = false;            // g_iszp
    Money giftPoints;             // g_zpjf
    // The classes' own rates for this goods (kzm_dxdz; class code and rate);
    // the goods' per-class flag is set when there is any.
    QList<QPair<QString, Money>> classRates;
};

// Writes the members (new ones inserted) and deletes those of `deleted`
// (codes). Refused: a card or name left empty, a card another member holds
// (also two of the rows), a class that does not exist, negative points or
// balance, and an operator other than the administrator.
Outcome<> SaveMembers(const PostingContext& ctx, const QList<MemberRecord>& rows, const QStringList& deleted = {});

// Writes the classes and deletes those of `deleted` with their per-goods
// rates. Refused: an empty name, a rate outside 0 to 1, deleting a class
// that members still belong to.
Outcome<> SaveMemberClasses(const PostingContext& ctx, const QList<MemberClassRecord>& rows,
                            const QStringList& deleted = {});

// Writes each goods' member figures and replaces its class rates. Refused:
// an unknown goods or class, a rate outside 0 to 1, a negative price or
// points, a limited special price without its period or ending before it starts.
Outcome<> SaveGoodsMemberPricing(const PostingContext& ctx, const QList<GoodsMemberPricing>& rows);

// The members with their class name (hl_name), card order.
SqlText MembersSql();
// The classes, code order.
SqlText MemberClassesSql();
// The goods whose code, name, short code or barcode contains the keyword
// (all for an empty one), with their member figures, code order.
SqlText GoodsMemberPricingSql(const QString& keyword);
// Per class (code order) the goods' own rate of the class (hl_dxzk), null
// when it has none.
SqlText GoodsClassRatesSql(const QString& goodsCode);

} // namespace pos
