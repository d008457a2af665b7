#include "daily/engine/namespace.h"

namespace daily {
} // namespace daily
