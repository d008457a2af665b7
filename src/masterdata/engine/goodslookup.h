#pragma once
// Goods looked up by the document windows.
#include "core/lookups.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// The goods that a scanned barcode adds to a document: the trimmed code must
// be non-empty and match g_sptm of goods that is neither forbidden nor the
// discount goods (the first by id). Empty when none.
QString GoodsByBarcode(const QString& barcode);

} // namespace masterdata
