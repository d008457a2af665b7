#pragma once
// The cash drawer: a program (with its arguments, run without a shell) that
// receives the pulse bytes on its standard input, e.g. a small tool writing
// them to the receipt printer the drawer hangs on. Both are settings kept
// outside the database (ConfigValue): CashDrawerCommand (empty: no drawer)
// and CashDrawerPulse (hex bytes, by default ESC p 0 with a 50 ms pulse).
#include "core/outcome.h"

#include <QByteArray>
#include <QString>
#include <optional>

#include "pos/engine/namespace.h"

namespace pos {

QString CashDrawerCommand();
QString CashDrawerPulse();

// The bytes of a hex text ("1B 70 00 19 FA"; blanks allowed); nothing when it
// is not whole bytes of hex digits.
std::optional<QByteArray> PulseBytes(const QString& hex);

// Runs the command with the pulse on its standard input and waits for it.
// Gives false, running nothing, for an empty command; true when the command
// took the pulse and ended well; refused with the reason otherwise (bad pulse,
// a program that does not start, fails or hangs). A refusal is only shown:
// the sale stands.
Outcome<bool> OpenCashDrawer(const QString& command, const QString& pulseHex);
// The same with the settings.
Outcome<bool> OpenCashDrawer();

} // namespace pos
