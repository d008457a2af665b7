#pragma once
// What the receipt of a paid counter bill prints ("report/posxp.fr3"): its
// texts come from the till's receipt settings (possettings.h).
#include "core/dcomm.h"

#include <QList>
#include <QPair>
#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The receipt's variables for the bill: titles and footers of the settings,
// the bill's time, customer, amounts, how it was paid, the cashier who took
// it (aName, the operator at the till), the shop assistant (uName), the note
// and the member's figures (empty without a member).
QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo);
// The receipt's rows: the bill's counter lines with the goods' names, in order.
SqlText PosReceiptLinesSql(const QString& docNo);

// The counter bills of one day ("yyyy-MM-dd"), held ones too, newest first:
// every header column with the member's card number (hy_bh) and name
// (hy_name), empty without a member.
SqlText DayReceiptsSql(const QString& day);

} // namespace pos
