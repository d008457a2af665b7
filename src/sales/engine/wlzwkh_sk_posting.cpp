#include "sales/engine/wlzwkh_sk_posting.h"

#include "core/document.h"
#include "sales/engine/documentkinds.h"

#include "sales/engine/namespace.h"

namespace sales {

Outcome<SettlementPosted> PostCustomerReceipt(const PostingContext& ctx, const Settlement& receipt)
{
    return PostSettlement(ctx, CustomerSettlementSide(), CustomerReceiptKind(), receipt);
}

QString NextCustomerReceiptNo(const QString& date)
{
    return NextDocNo(CustomerReceiptKind(), date);
}

} // namespace sales
