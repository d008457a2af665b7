#pragma once
// Rules of the first-use guide: the firm's contact data and the clearing it offers.
#include "admin/engine/admin_rules.h"
#include "admin/engine/maintenance.h"

#include "admin/engine/namespace.h"

namespace admin {

// Writes the four trimmed texts into the company row; false (and nothing
// written) when the full name is empty.
bool SaveGuideCompany(const CompanyData& c);

enum class GuideClearing {
    Everything,   // every table from its seed rows, "admin" without password
    KeepGoods,    // goods (stock 0) and operators kept
    KeepPartners, // suppliers, customers, operators, staff, warehouses and members kept
    Nothing,
};
// The clearing of the choice (one transaction; Nothing changes nothing).
void RunGuideClearing(GuideClearing choice, const Progress& progress = {});

} // namespace admin
