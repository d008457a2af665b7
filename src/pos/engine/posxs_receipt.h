#pragma once
// What the receipt of a paid counter bill prints ("report/posxp.fr3") and the
// till's receipt settings (the one row of kzm_posprint).
#include "core/dcomm.h"

#include <QList>
#include <QPair>
#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The receipt's variables for the bill: titles and footers of the settings,
// the bill's time, customer, amounts, how it was paid, the assistant, the
// note and the member's figures (empty without a member).
QList<QPair<QString, QString>> PosReceiptVariables(const QString& docNo);
// The receipt's rows: the bill's counter lines with the goods' names, in order.
SqlText PosReceiptLinesSql(const QString& docNo);

struct PosPrintSettings {
    bool printAfterPayment = false; // pp_zjdy: "打印小票" ticked when the payment opens
    bool openDrawer = false;        // pp_dkqx: the drawer opens after a cash payment
    int printerIndex = -1;          // pp_dyj: the printer's place in the system's list
    int copies = 1;                 // pp_fs
};
PosPrintSettings ReadPosPrintSettings();

} // namespace pos
