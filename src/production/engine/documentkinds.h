#pragma once
// The kinds of the production documents: where their numbers and lines are
// kept. A processing order keeps two sets of lines under its number (products
// and the materials their formulas call for); both move with the number when
// its date changes and both go when the number is given up.
#include "core/document.h"

#include "production/engine/namespace.h"

namespace production {

const DocumentKind& ProcessingOrderKind();  // "JG": kzm_scjgd, lines kzm_scjgdlb and kzm_scjgdpl, waiting kzm_scjgdwsh
const DocumentKind& ProductionInKind();     // "SC": kzm_scrkd, lines kzm_scrksp, waiting kzm_scrkdwsh
const DocumentKind& ProductionReturnKind(); // "ST": kzm_scrkd, lines kzm_scrksp
const DocumentKind& RequisitionKind();      // "LY": kzm_bmlyd, lines kzm_bmlysp
const DocumentKind& DepartmentReturnKind(); // "LT": kzm_bmlyd, lines kzm_bmlysp
// Outsourcing documents take their number inside the posting that saves
// them and never reserve one: their lines are staged per operator while they
// are entered (wfjg_rules), so no lines stand under an unsaved number.
const DocumentKind& OutsourcedOrderKind();    // "WF": kzm_wfjgd
const DocumentKind& OutsourcingReceiptKind(); // "WS": kzm_wfshd
const DocumentKind& MaterialAdjustmentKind(); // "WT": kzm_wftzd
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

} // namespace production
