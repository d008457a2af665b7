// Until the till's dialogs are built the screen's keys for them do nothing.
#include "pos/posdialogs.h"

namespace pos {

std::optional<RecalledBill> ShowHeldBills(QWidget*) { return std::nullopt; }
bool EditPosKeys(QWidget*) { return false; }
void EditPosPrinting(QWidget*, bool) {}
void EditPosDecimals(QWidget*) {}
void EditCustomerDisplay(QWidget*) {}

} // namespace pos
