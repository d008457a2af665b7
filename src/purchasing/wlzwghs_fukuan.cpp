/*
 * Ties the general settlement procedure to the supplier side, with one set of windows kept between
 * payments.
 */
#include "purchasing/wlzwghs_fukuan.h"

#include "purchasing/engine/documentkinds.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

masterdata::SettlementWindows SupplierPaymentWindows;

std::optional<SettlementPosted> RunSupplierPayment(const QString& supplierCode, const QString& documentNo,
                                                   const QString& warehouseCode)
{
    // The specification is put together anew for each call, while the windows are reused. An empty
    // document number is passed on as it is, and the caller learns from an empty result that
    // nothing was posted.
    return masterdata::RunSettlement(SupplierPaymentWindows,
                                     masterdata::SettlementSpecOf(masterdata::PartnerSide::Supplier,
                                                                  SupplierSettlementSide(), PostSupplierPayment,
                                                                  SupplierPaymentKind()),
                                     supplierCode, documentNo, warehouseCode);
}

} // namespace purchasing
