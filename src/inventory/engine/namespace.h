#pragma once
// The namespace of the inventory subsystem's types, which sees the names of the subsystems it builds on.
#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"

namespace inventory {
using namespace masterdata;
using namespace admin;
}
