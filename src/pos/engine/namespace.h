#pragma once
// The namespace of the counter's types, which sees the names of the subsystems it builds on.
#include "sales/engine/namespace.h"

namespace pos {
using namespace sales;
}
