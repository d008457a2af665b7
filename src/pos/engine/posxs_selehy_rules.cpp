/*
 * Finds a member by card or by code and prices the lines of an open bill again. The three lookups
 * share kMemberColumns and turn a row into a PosMember through MemberOfRow. RepriceBillForMember
 * uses only the class code and class rate of that member. It first settles one price and rate per
 * goods, then writes the lines one by one, all within one transaction.
 */
#include "pos/engine/posxs_selehy_rules.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/exactproduct.h"
#include "core/passwords.h"
#include "core/query.h"
#include "sales/engine/documentkinds.h"

#include "pos/engine/namespace.h"

namespace pos {

namespace {

// A flag column: off when null, empty, "0" or "False".
bool MemberFlag(const QVariant& v)
{
    // Any other text counts as on, whatever it says.
    const QString t = v.toString().trimmed();
    return !(v.isNull() || t.isEmpty() || t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// The columns are read by position: MemberOfRow takes 0 to 7, FindPosMember also takes 8
// (password), 9 (status) and 10 (row id). A new column belongs at the end. The trailing blank is
// needed because the callers append their where clause.
const QString kMemberColumns = QStringLiteral(
    "select m.hy_sn, m.hy_bh, m.hy_name, m.hy_jf, m.hy_zhje, m.hl_sn, c.hl_name, c.hl_zk, m.hy_mm, m.hy_status, m.id "
    "from kzm_hyxx m left join kzm_hyfl c on c.hl_sn=m.hl_sn ");

PosMember MemberOfRow(const Query& q, int i)
{
    PosMember m;
    m.code = q.text(i, 0);
    m.card = q.text(i, 1);
    m.name = q.text(i, 2);
    m.points = Money::fromVariant(q.value(i, 3));
    m.balance = Money::fromVariant(q.value(i, 4));
    m.classCode = q.text(i, 5);
    m.className = q.text(i, 6);
    // A class row that is missing, or without a rate, discounts nothing.
    m.classRate = q.value(i, 7).isNull() ? Money(1) : Money::fromVariant(q.value(i, 7));
    return m;
}

} // namespace

Outcome<PosMember> FindPosMember(const QString& card, const QString& password)
{
    const QString refused = QStringLiteral("会员不存在，请重新输入！");
    const QString c = card.trimmed();
    if (c.isEmpty()) return Outcome<PosMember>::Refused(refused);
    Query q(QStringLiteral("PosMemberByCard"));
    q.setSql(kMemberColumns + QStringLiteral("where m.hy_bh=? order by m.id"), {c});
    q.open();
    // Several rows may share a card number. An inactive row or a wrong password only moves on to
    // the next, so the first row by id that passes both tests wins.
    for (int i = 0; i < q.recordCount(); ++i) {
        if (!MemberFlag(q.value(i, 9))) continue;
        const PasswordMatch match = MatchStoredPassword(q.text(i, 8), password);
        if (match == PasswordMatch::Refused) continue;
        // The password was right but its stored form is to be replaced. The update goes by row id,
        // so other rows with the same card keep their passwords.
        if (match == PasswordMatch::AcceptedRestore)
            ExecSql(QStringLiteral("update kzm_hyxx set hy_mm=? where id=?"),
                    {HashPassword(NormalisePassword(password)), q.value(i, 10)});
        return MemberOfRow(q, i);
    }
    return Outcome<PosMember>::Refused(refused);
}

Outcome<PosMember> FindMemberByCard(const QString& card)
{
    Query q(QStringLiteral("PosMemberOfCard"));
    // Neither password nor hy_status is looked at; the lowest id wins when rows share the card.
    q.setSql(kMemberColumns + QStringLiteral("where m.hy_bh=? order by m.id limit 1"), {card.trimmed()});
    q.open();
    if (card.trimmed().isEmpty() || q.isEmpty()) return Outcome<PosMember>::Refused(QStringLiteral("该会员编号不存在！"));
    return MemberOfRow(q, 0);
}

std::optional<PosMember> FindMemberByCode(const QString& code)
{
    // A bill without a member has no code, so the table is not asked.
    if (code.isEmpty()) return std::nullopt;
    Query q(QStringLiteral("PosMemberOfCode"));
    q.setSql(kMemberColumns + QStringLiteral("where m.hy_sn=? order by m.id limit 1"), {code});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return MemberOfRow(q, 0);
}

Outcome<Money> RepriceBillForMember(const PostingContext& ctx, const QString& docNo,
                                    const std::optional<PosMember>& member)
{
    return RunInTransaction([&]() -> Outcome<Money> {
        // Read once and used by both loops below. Column 4 is null when the goods row is gone,
        // column 14 when the goods has no rate for the class.
        Query q(QStringLiteral("PosRepriceLines"));
        q.setSql(QStringLiteral("select l.id, l.g_sn, l.ls_sl, l.ls_dj, g.g_sn, g.g_sj, g.g_dzll, g.g_tjsp, g.g_tjqx, "
                                "g.g_ks, g.g_js, g.g_tj, g.g_hyj, g.g_dxdz, "
                                "(select x.hl_dxzk from kzm_dxdz x where x.g_sn=l.g_sn and x.hl_sn=? order by x.id "
                                "limit 1) from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                                "where l.gl_djh=? order by l.id"),
                 {member ? member->classCode : QString(), docNo});
        q.open();
        const Money classRate = member ? member->classRate : Money(1);
        const QString today = ctx.time.left(10);
        // Per goods: the price and rate its lines take, when a rate applies.
        struct Priced {
            Money price, rate;
        };
        QHash<QString, std::optional<Priced>> byGoods;
        for (int i = 0; i < q.recordCount(); ++i) {
            const QString goods = q.text(i, 1);
            // Goods standing on several lines are settled once. Goods without a row get no entry,
            // so their lines keep their own price.
            if (byGoods.contains(goods) || q.value(i, 4).isNull()) continue;
            Money price = Money::fromVariant(q.value(i, 5));
            // Stays empty when the goods has no rate of its own and there is no member.
            std::optional<Money> rate;
            if (!q.value(i, 6).isNull()) rate = Money::fromVariant(q.value(i, 6));
            if (member) rate = classRate;
            bool special = false;
            Money specialPrice, memberPrice;
            if (MemberFlag(q.value(i, 7))) {
                const QString from = q.text(i, 9).left(10), to = q.text(i, 10).left(10);
                // Without the period flag the special price holds at any time. With it, both days
                // must be filled, since an empty last day sorts before today. A period from
                // 2024-05-01 to 2024-05-03 still holds late on the 3rd, because only the days are
                // compared.
                special = !MemberFlag(q.value(i, 8)) || (!from.isEmpty() && from <= today && today <= to);
                specialPrice = Money::fromVariant(q.value(i, 11));
                memberPrice = Money::fromVariant(q.value(i, 12));
            }
            // The per-class rate replaces the class rate. If the class has no rate for these
            // goods, the rate is left empty, not 1.
            if (MemberFlag(q.value(i, 13))) {
                rate.reset();
                if (!q.value(i, 14).isNull()) rate = Money::fromVariant(q.value(i, 14));
            }
            // A special price takes no further discount: at member price 8 and class rate 0.9 the
            // line costs 8, not 7.20. A zero price means none is set, and the ordinary price and
            // rate stay.
            if (special && member && !memberPrice.isZero()) {
                price = memberPrice;
                rate = Money(1);
            } else if (special && !member && !specialPrice.isZero()) {
                price = specialPrice;
                rate = Money(1);
            }
            byGoods.insert(goods, rate ? std::optional<Priced>(Priced{price, *rate}) : std::nullopt);
        }
        Money total;
        for (int i = 0; i < q.recordCount(); ++i) {
            const Money qty = Money::fromVariant(q.value(i, 2));
            Money price = Money::fromVariant(q.value(i, 3));
            Money rate = classRate;
            // Goods without an entry and goods with an empty one both end here as no value, so the
            // line keeps its stored price at the class rate.
            if (const std::optional<Priced> p = byGoods.value(q.text(i, 1))) {
                price = p->price;
                rate = p->rate;
            }
            // The line's amount as every line's: the exact product, rounded once.
            const Money amount = ExactProduct({price, rate, qty});
            total += amount;
            // Price 10, rate 0.9 and quantity 3 give an amount of 27 and a unit price of 9. The
            // amount does not come from the unit price, whose rounding would otherwise be
            // multiplied by the quantity.
            ChangeSaleLineRow(docNo, q.value(i, 0).toLongLong(),
                              {.price = price, .amount = amount, .rate = rate, .discounted = amount, .unitPrice = price * rate});
        }
        return total;
    });
}

} // namespace pos
