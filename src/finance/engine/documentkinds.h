#pragma once
// The kinds of the finance entries that carry a number: the register entries
// of the partner ledger (kzm_ysyfk), numbered by kind and day. They have no
// lines and no reservations: a posting takes its number inside its own
// transaction.
#include "core/document.h"

#include "finance/engine/namespace.h"

namespace finance {

// "YS" amounts customers owe, "SK" money received from customers, "YF"
// amounts owed to suppliers, "FK" money paid to suppliers.
const DocumentKind& ReceivableEntryKind();
const DocumentKind& ReceiptEntryKind();
const DocumentKind& PayableEntryKind();
const DocumentKind& PaymentEntryKind();
// Registers the kinds above (at start-up).
void RegisterDocumentKinds();

} // namespace finance
