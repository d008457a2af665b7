#pragma once
// The till's dialogs that the sale screen opens from its keys and menus.
#include <QString>
#include <optional>

#include "pos/engine/namespace.h"
#include "pos/engine/posxs_held.h"

class QWidget;

namespace pos {

// "解挂": the held bills; the bill brought back onto the screen (through
// the engine's RecallHeldBill, its lines already moved to the sale lines),
// or nothing.
std::optional<RecalledBill> ShowHeldBills(QWidget* parent);
// "快捷键设置(&U)": true when closed with "确定". Each key is stored as it is
// pressed, so the caller reloads its keys whatever the answer.
bool EditPosKeys(QWidget* parent);
// "打印设置(&V)"; `fromSaleScreen` enables "结账后打印销售单".
void EditPosPrinting(QWidget* parent, bool fromSaleScreen);
// "小数位设置(&Y)".
void EditPosDecimals(QWidget* parent);
// "客显设置".
void EditCustomerDisplay(QWidget* parent);

} // namespace pos
