#pragma once
// The kinds of the sales documents: where their numbers and lines are kept.
#include "core/document.h"

#include "sales/engine/namespace.h"

namespace sales {

// "XS": sales and transfer sales (kzm_lsxsd), their lines while entered
// (kzm_lsxssp); waiting, counter and parked sales hold numbers of the prefix
// too (kzm_shdj, kzm_posxsd, kzm_lsxssptemp).
const DocumentKind& SaleKind();
// "XT": customer returns (kzm_xsthd) and their lines (kzm_xsthsp).
const DocumentKind& CustomerReturnKind();
// "KF": receipts from customers (kzm_khfk).
const DocumentKind& CustomerReceiptKind();
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

} // namespace sales
