#pragma once
// Requests of the stock query, the stock alarm and the sales goods picker
// for the split and bundle window (OpenSplitBundle, inventory/cfkb.h) and the
// quantity entry of the purchase and return reference lists
// (EnterReferenceQuantity, inventory/kccx_sele.h).
#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

struct SplitBundleRequest {
    enum class Mode { Split, Bundle }; // "cf", "kb"
    Mode mode = Mode::Split;
    QString goods;
    QString warehouseName; // the warehouse shown, or the default warehouse's name for all
};

// Adding a goods item to the purchase ("j") or return ("t") reference list:
// the quantity dialog, for a new row or (modify) for the row already there.
struct ReferenceEntryRequest {
    QString kind; // "j" or "t"
    QString goods;
    bool modify = false;
};

} // namespace inventory
