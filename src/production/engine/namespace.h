#pragma once
// The namespace of the production subsystem's types, which sees the names of the subsystems it builds on.
#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"

namespace production {
using namespace masterdata;
using namespace admin;
using namespace inventory;
}
