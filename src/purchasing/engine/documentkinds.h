#pragma once
// The kinds of the purchase documents: where their numbers and lines are kept.
#include "core/document.h"
#include "core/settlement.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

// "CJ": receipts (kzm_jhd), their lines while entered (kzm_jhsp), waiting
// receipts' numbers in kzm_shdj.
const DocumentKind& ReceiptKind();
// "CT": purchase returns (kzm_thd) and their lines (kzm_thsp).
const DocumentKind& PurchaseReturnKind();
// "GF": payments to suppliers (kzm_ghsfk).
const DocumentKind& SupplierPaymentKind();
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

// What a payment to the supplier changes on a receipt it settles (the hook
// of SupplierSettlementSide).
void ChangeSettledReceipt(const QString& docNo, const SettledDocumentChange& c);
// Deletes a posted receipt or purchase return with its lines.
void DeleteReceiptDocument(const QString& docNo);
void DeletePurchaseReturnDocument(const QString& docNo);

} // namespace purchasing
