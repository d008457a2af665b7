#pragma once
// The kinds of the lending documents: where their numbers and lines are kept.
#include "core/document.h"

#include "daily/engine/namespace.h"

namespace daily {

// "JH": goods lent to a customer. The lines are kzm_jhgl rows with jh_flag
// "j" under the number; while the document is entered they carry no
// customer, warehouse or handler, and saving completes them.
const DocumentKind& LendingKind();
// "HH": goods given back, and the return row a conversion into a sale writes
// (kzm_jhgl rows with jh_flag "h"); the number is taken inside the posting.
const DocumentKind& LentReturnKind();
// Registers the kinds above.
void RegisterDocumentKinds();

} // namespace daily
