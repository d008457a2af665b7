#pragma once
// What core, and the layers between core and the engines, ask of the engines
// above them without naming their tables: each engine fills its entry at
// start-up (shell's RegisterSubsystems, beside the document kinds), and a
// program without that engine leaves it empty.
//
//  - The partner totals of a side of the ledger ("kh" customers, "ghs"
//    suppliers) as the partner cards show them: the sales engine gives the
//    customers', the purchasing engine the suppliers'.
#include "core/ledger.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

using PartnerBalanceProvider = std::function<std::optional<PartnerBalance>(const QString& partnerCode)>;
// Registers the provider of a side, in place of one registered before.
void RegisterPartnerBalanceProvider(const QString& partnerKind, PartnerBalanceProvider provider);
// The partner's totals from its side's provider: none when no partner has the
// code, and none when no provider of the side is registered.
std::optional<PartnerBalance> PartnerBalanceOf(const QString& partnerKind, const QString& partnerCode);
// Where a side keeps what its totals sum, each table with the partner's code
// in the column `code`: its documents and returns (what each was due and
// paid), its payments or receipts (amount paid, amount against documents and
// the method, the opening row's method), and the partner's balance column.
struct PartnerTotalsSource {
    QString code;                                             // the partner's code column
    QString documents, documentDue, documentPaid;             // table, amount due, amount paid
    QString returns, returnDue, returnPaid;                   // table, amount due back, amount refunded
    QString payments, paymentPaid, paymentSum, paymentMethod; // table, amount paid, against documents, method
    QString openingMethod;                                    // the opening row's method
    QString partners, balance;                                // the partners' table, balance column
};
// The partner's totals from the side's tables, in one statement: payable the
// documents' and returns' due, paid theirs and every payment row but the
// opening one (a row of no amount paid by another method counts: a draw on a
// prepayment, the advance taken back, whose document already counts the
// money), both rounded to cents, an exact half up; unpaid the balance column.
// None when no partner has the code.
std::optional<PartnerBalance> ReadPartnerBalance(const PartnerTotalsSource& s, const QString& partnerCode);
