/*
 * Reads a customer's totals by describing the sales, return and receipt tables to the shared
 * ledger reader, which does the reading. RegisterCustomerBalance hands the same function to the
 * hooks under "kh", so lower layers reach it without depending on sales.
 */
#include "sales/engine/customerbalance.h"

#include "core/enginehooks.h"

#include "sales/engine/namespace.h"

namespace sales {

std::optional<PartnerBalance> CustomerBalance(const QString& customerCode)
{
    // Built once, on the first call, and holds names alone, so one description serves every
    // customer code. Receipts name two amount columns, kf_fkje as paid and kf_je as sum;
    // openingMethod is the kf_fkfs text that marks the opening row.
    static const PartnerTotalsSource source{.code = QStringLiteral("kh_sn"),
                                            .documents = QStringLiteral("kzm_lsxsd"),
                                            .documentDue = QStringLiteral("ls_yfje"),
                                            .documentPaid = QStringLiteral("ls_sfje"),
                                            .returns = QStringLiteral("kzm_xsthd"),
                                            .returnDue = QStringLiteral("th_yfje"),
                                            .returnPaid = QStringLiteral("th_sfje"),
                                            .payments = QStringLiteral("kzm_khfk"),
                                            .paymentPaid = QStringLiteral("kf_fkje"),
                                            .paymentSum = QStringLiteral("kf_je"),
                                            .paymentMethod = QStringLiteral("kf_fkfs"),
                                            .openingMethod = QStringLiteral("期初应收"),
                                            .partners = QStringLiteral("kzm_khxx"),
                                            .balance = QStringLiteral("kh_lwje")};
    return ReadPartnerBalance(source, customerCode);
}

void RegisterCustomerBalance()
{
    RegisterPartnerBalanceProvider(QStringLiteral("kh"), CustomerBalance);
}

} // namespace sales
