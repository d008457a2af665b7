#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "core/document.h"
#include "purchasing/engine/documentkinds.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

Outcome<SettlementPosted> PostSupplierPayment(const PostingContext& ctx, const Settlement& payment)
{
    return PostSettlement(ctx, SupplierSettlementSide(), SupplierPaymentKind(), payment);
}

QString NextSupplierPaymentNo(const QString& date)
{
    return NextDocNo(SupplierPaymentKind(), date);
}

} // namespace purchasing
