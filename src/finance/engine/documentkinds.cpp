/*
 * Runs the ledger's four entry-kind functions once each, so that start-up registers the kinds.
 */
#include "finance/engine/documentkinds.h"

#include "core/ledger.h"

#include "finance/engine/namespace.h"

namespace finance {

void RegisterDocumentKinds()
{
    ReceivableEntryKind();
    ReceiptEntryKind();
    PayableEntryKind();
    PaymentEntryKind();
}

} // namespace finance
