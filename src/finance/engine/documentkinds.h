#pragma once
// The kinds of the finance entries that carry a number: the register entries
// of the partner ledger (kzm_ysyfk), numbered by kind and day ("YS", "SK",
// "YF", "FK": core/ledger.h, beside the ledger they number). They have no
// lines and no reservations: a posting takes its number inside its own
// transaction.
#include "core/document.h"

#include "finance/engine/namespace.h"

namespace finance {

// Registers the register entries' kinds (at start-up).
void RegisterDocumentKinds();

} // namespace finance
