#pragma once
// Goods looked up by the document windows.
#include <QString>

// The discount goods that balances a document total; never picked, scanned or stocked.
inline const QString kDiscountGoodsSn = QStringLiteral("00000000");

// The goods that a scanned barcode adds to a document: the trimmed code must
// be non-empty and match g_sptm of goods that is neither forbidden nor the
// discount goods (the first by id). Empty when none.
QString GoodsByBarcode(const QString& barcode);
