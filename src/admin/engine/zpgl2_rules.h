#pragma once
// Rules of the gift window: the checks of a gift entry. Gifts are not stored
// by this system; the gift table is only read.
#include "core/money.h"
#include "core/outcome.h"

#include <QString>

#include "admin/engine/namespace.h"

namespace admin {

inline constexpr int kGiftCodeMax = 8;
inline constexpr int kGiftNameMax = 32;

struct GiftEntry {
    QString code, name;
    Money quantity;
    qint64 points = 0;
};
// In this order: code, name, quantity, points, a code already in kzm_zpxx.
Outcome<> CheckGiftEntry(const GiftEntry& e);

} // namespace admin
