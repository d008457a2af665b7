#pragma once
// Rules of the daily tip: which tip is shown, the rotation through kzm_mryt
// and the switch that shows the tip after login (kzm_txdisp.t_mryt).
#include <QDate>
#include <QString>
#include <optional>

#include "admin/engine/namespace.h"

namespace admin {

struct DailyTip {
    qint64 id = 0;
    QString text;
};

bool DailyTipOn();
void SetDailyTipOn(bool on);

// The tip of an opening: of the two tips first in the order "not shown last,
// then by id", the first when it was never shown or shown today, else the
// second (or the lowest id when there is only one). The tip is marked as shown
// last, today. Nothing when the table is empty.
std::optional<DailyTip> OpeningTip(const QDate& today);
// The tip after (before) the current one by id, wrapping round; marked as
// shown last, today.
std::optional<DailyTip> NextTip(qint64 current, const QDate& today);
std::optional<DailyTip> PreviousTip(qint64 current, const QDate& today);

} // namespace admin
