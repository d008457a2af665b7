#pragma once
// The kinds of the counter's own documents: where their numbers are kept.
// Till bills and till returns are the sales engine's kinds ("XS", "XT").
#include "core/document.h"

#include "pos/engine/namespace.h"

namespace pos {

// "RK": money put into the till (kzm_crk rows with crk_flag "r").
const DocumentKind& DrawerDepositKind();
// "CK": money taken out of the till (kzm_crk rows with crk_flag "c").
const DocumentKind& DrawerWithdrawalKind();
// "DH": gifts redeemed against points (kzm_dhd, its lines kzm_dhzp).
const DocumentKind& GiftRedemptionKind();
// Registers the kinds above.
void RegisterDocumentKinds();

} // namespace pos
