#pragma once
// The request that opens the accounts window of a partner (the window of a
// subsystem above the purchase and sales windows, which open it through
// platform/openers.h).
#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// The accounts window of a partner, opened on the partner's documents.
struct PartnerAccountsRequest {
    enum class Side { Supplier, Customer };
    Side side = Side::Supplier;
    QString keyword;       // the partner's name as typed in the opener, trimmed
    bool fromReturnWindow = false; // a whole return started there goes into the open return window
    // The window opens on the partner's documents, or on what was received
    // from or paid to the partner.
    enum class Tab { Documents, Payments };
    Tab tab = Tab::Documents;
};

} // namespace masterdata
