#pragma once
// The namespace of the purchasing subsystem's types, which sees the names of the subsystems it builds on.
#include "masterdata/engine/namespace.h"

namespace purchasing {
using namespace masterdata;
}
