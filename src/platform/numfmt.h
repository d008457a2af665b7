#pragma once
// Number display formats written the way the windows declare them:
// "￥,0.00;-￥,0.00", "#.000", "#,##0.00". A format has up to three sections
// (positive; negative; zero) separated by ";". In a section "0" is a digit
// always shown, "#" a digit shown only when significant, "." the decimal
// point, "," anywhere before the point turns on thousands separators, and
// every other character is shown as it stands. Values round half away from
// zero at the number of decimal places the section asks for.
#include "core/money.h"

#include <QString>

QString FormatFloat(const QString& format, Money value);

// A discount rate as it was entered, with two places at least: 0.85, 0.90,
// 1.00 (and 0.875 when a rate has more). RatePattern() = "0.00##".
QString RatePattern();
QString FormatRate(Money rate);

// The configured number of decimals when it is one the settings allow (3 to 5),
// otherwise the fallback.
int ConfiguredPlaces(int configured, int fallback);
