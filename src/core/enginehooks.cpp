/*
 * Keeps one totals callback per ledger side in a process-wide table and builds the single SQL
 * statement such a callback can use to read a partner's totals.
 */
#include "core/enginehooks.h"

#include "core/query.h"

#include <QHash>

namespace {

QHash<QString, PartnerBalanceProvider>& Providers()
{
    // Built on first use, so it exists whenever a registration runs, whatever the order of static
    // initialisation.
    static QHash<QString, PartnerBalanceProvider> providers;
    return providers;
}

} // namespace

void RegisterPartnerBalanceProvider(const QString& partnerKind, PartnerBalanceProvider provider)
{
    Providers().insert(partnerKind, std::move(provider));
}

std::optional<PartnerBalance> PartnerBalanceOf(const QString& partnerKind, const QString& partnerCode)
{
    const auto it = Providers().constFind(partnerKind);
    // An empty function counts as unregistered, since calling one would throw.
    if (it == Providers().constEnd() || !*it) return std::nullopt;
    return (*it)(partnerCode);
}

std::optional<PartnerBalance> ReadPartnerBalance(const PartnerTotalsSource& s, const QString& partnerCode)
{
    const auto sum = [&s](const QString& column, const QString& table) {
        return QStringLiteral("(select sum(%1) from %2 where %3=?)").arg(column, table, s.code);
    };
    Query q(QStringLiteral("PartnerBalance"));
    // Values bind by position: four document and return sums, the payments' code, the opening
    // method, then the partner. A zero-amount payment whose method is null is left out, as null<>?
    // is not true.
    q.setSql(QStringLiteral("select %1 as due1, %2 as paid1, %3 as due2, %4 as paid2, "
                            "(select sum(%5) from %6 where %7=? and (%8<>0 or %9<>?)) as paid3, "
                            "%10 as balance from %11 where %7=? order by id limit 1")
                 .arg(sum(s.documentDue, s.documents), sum(s.documentPaid, s.documents), sum(s.returnDue, s.returns),
                      sum(s.returnPaid, s.returns), s.paymentPaid, s.payments, s.code, s.paymentSum, s.paymentMethod)
                 .arg(s.balance, s.partners),
             {partnerCode, partnerCode, partnerCode, partnerCode, partnerCode, s.openingMethod, partnerCode});
    q.open();
    if (q.isEmpty()) return std::nullopt;
    q.first();
    // Rounded to cents, an exact half up: the sums are exact, so no correction
    // for binary fractions is needed.
    PartnerBalance b;
    // Rounds after adding: 10.0025 + 10.0025 gives 20.01, while rounding each first would give
    // 20.00.
    b.payable = (q.money(QStringLiteral("due1")) + q.money(QStringLiteral("due2"))).roundedHalfUp(2);
    b.paid = (q.money(QStringLiteral("paid1")) + q.money(QStringLiteral("paid2")) + q.money(QStringLiteral("paid3")))
                 .roundedHalfUp(2);
    // Read as stored, so it need not equal payable minus paid.
    b.unpaid = q.money(QStringLiteral("balance"));
    return b;
}
