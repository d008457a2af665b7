#pragma once
// The namespace of daily management's types, which sees the names of the subsystems it builds on.
#include "masterdata/engine/namespace.h"
#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"
#include "purchasing/engine/namespace.h"
#include "sales/engine/namespace.h"

namespace daily {
using namespace masterdata;
using namespace admin;
using namespace inventory;
using namespace purchasing;
using namespace sales;
}
