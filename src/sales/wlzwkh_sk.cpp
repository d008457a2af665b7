/*
 * Starts the customer receipt by handing the shared settlement run the customers' side, their
 * posting function and their document kind.
 */
#include "sales/wlzwkh_sk.h"

#include "sales/engine/documentkinds.h"
#include "sales/engine/wlzwkh_sk_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

masterdata::SettlementWindows CustomerReceiptWindows;

std::optional<SettlementPosted> RunCustomerReceipt(const QString& customerCode, const QString& documentNo)
{
    // CustomerReceiptWindows is passed in on each call, and the result goes back unchanged, empty
    // when nothing was posted.
    return masterdata::RunSettlement(CustomerReceiptWindows,
                                     masterdata::SettlementSpecOf(masterdata::PartnerSide::Customer,
                                                                  CustomerSettlementSide(), PostCustomerReceipt,
                                                                  CustomerReceiptKind()),
                                     customerCode, documentNo);
}

} // namespace sales
