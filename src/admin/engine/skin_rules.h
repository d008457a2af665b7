#pragma once
// The skin the program starts with, stored in the books (kzm_skin, one row).
#include <QString>

#include "admin/engine/namespace.h"

namespace admin {

// The stored skin name ("" when none is stored).
QString StoredSkinName();
// Stores the name in place of the one stored (one transaction).
void StoreSkinName(const QString& name);

} // namespace admin
