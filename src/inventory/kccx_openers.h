#pragma once
// Requests of the stock query for windows of the inventory that come later:
// the split and bundle window and the purchase and return reference lists.
// Their windows register openers for them (platform/openers.h); until then the
// commands stay disabled.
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

// The purchase ("j") or return ("t") reference list.
struct ReferenceListRequest {
    QString kind;
};

} // namespace inventory
