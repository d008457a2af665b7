#pragma once
// The customer receipt "收款单(客户)": money received from a customer for one
// sale or spread over the customer's open sales in number order, under a
// "KF" number (core/settlement.h says what it writes).
#include "core/outcome.h"
#include "core/posting.h"
#include "core/settlement.h"

#include "sales/engine/namespace.h"

namespace sales {

// The customer side of a settlement: sales (kzm_lsxsd) settled by receipts
// (kzm_khfk), customer returns (kzm_xsthd) ruling out the automatic write-off.
const SettlementSide& CustomerSettlementSide();

// Refused, nothing written: a receipt of 0 or less "收款金额不能为负数！", no
// handler "请选择经办人！", a shortfall without its choice, an unknown
// customer, sale or account.
Outcome<SettlementPosted> PostCustomerReceipt(const PostingContext& ctx, const Settlement& receipt);

} // namespace sales
