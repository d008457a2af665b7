/*
 * Describes the suppliers' tables and columns to core's balance reader and offers the result as a
 * provider. SupplierBalance hands ReadPartnerBalance one fixed description plus the code asked
 * for; RegisterSupplierBalance ties that function to the side "ghs", so layers below can reach it
 * without including purchasing.
 */
#include "purchasing/engine/supplierbalance.h"

#include "core/enginehooks.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

std::optional<PartnerBalance> SupplierBalance(const QString& supplierCode)
{
    // Built at the first call and shared by later ones. The opening method must stay the text that
    // SetSupplierOpeningPayable stores in gf_fkfs, or the opening row could no longer be told from
    // a payment.
    static const PartnerTotalsSource source{.code = QStringLiteral("ghs_sn"),
                                            .documents = QStringLiteral("kzm_jhd"),
                                            .documentDue = QStringLiteral("j_yfje"),
                                            .documentPaid = QStringLiteral("j_sfje"),
                                            .returns = QStringLiteral("kzm_thd"),
                                            .returnDue = QStringLiteral("th_yfje"),
                                            .returnPaid = QStringLiteral("th_sfje"),
                                            .payments = QStringLiteral("kzm_ghsfk"),
                                            .paymentPaid = QStringLiteral("gf_fkje"),
                                            .paymentSum = QStringLiteral("gf_je"),
                                            .paymentMethod = QStringLiteral("gf_fkfs"),
                                            .openingMethod = QStringLiteral("期初应付"),
                                            .partners = QStringLiteral("kzm_ghsxx"),
                                            .balance = QStringLiteral("ghs_lwje")};
    return ReadPartnerBalance(source, supplierCode);
}

void RegisterSupplierBalance()
{
    RegisterPartnerBalanceProvider(QStringLiteral("ghs"), SupplierBalance);
}

} // namespace purchasing
