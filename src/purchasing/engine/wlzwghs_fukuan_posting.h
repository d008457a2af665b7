#pragma once
// The supplier payment "付款单(供货商)": money paid to a supplier for one
// purchase receipt or spread over the supplier's open receipts in number
// order, under a "GF" number (core/settlement.h says what it writes).
#include "core/outcome.h"
#include "core/posting.h"
#include "core/settlement.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The supplier side of a settlement: receipts (kzm_jhd) settled by payments
// (kzm_ghsfk), purchase returns (kzm_thd) ruling out the automatic write-off.
const SettlementSide& SupplierSettlementSide();

// Refused, nothing written: a payment of 0 or less "付款金额不能为负数！", no
// handler "请选择经办人！", a shortfall without its choice, an unknown
// supplier, receipt or account.
Outcome<SettlementPosted> PostSupplierPayment(const PostingContext& ctx, const Settlement& payment);

// Records or replaces the supplier's opening payable (the kzm_ghsfk row with
// gf_fkfs "期初应付" and gf_je 0, dated today under a "GF" number); its
// payment rows stay as they are.
void SetSupplierOpeningPayable(const QString& supplierCode, Money amount, const QString& note);

} // namespace purchasing
