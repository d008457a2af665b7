#include "statistics/salespersonstats.h"

namespace statistics {

void OpenSalespersonPurchaseStats(QWidget*, const SalespersonStatsRequest&) {}
void OpenSalespersonSalesStats(QWidget*, const SalespersonStatsRequest&) {}

} // namespace statistics
