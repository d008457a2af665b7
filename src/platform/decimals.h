#pragma once
// The decimal formats that the system parameters "系统金额小数位数"
// (AmountDecimals) and "系统数量小数位数" (QuantityDecimals) give to amount and
// quantity controls and grid columns. The one written form of an amount
// (FormatAmount) is core's, included here for the windows.
#include "core/money.h"
#include "core/numfmt.h"

#include <QString>

class CurrencyEdit;
class DataGrid;
class GridColumn;

// The display formats of n decimal places; empty for any n but 3, 4 and 5,
// for which the controls keep the format they were built with.
// AmountDisplayFormat(3) = ",0.000;-,0.000", DecimalsSummaryFormat(3) = "#.000;-#.000".
QString AmountDisplayFormat(int places);
QString DecimalsSummaryFormat(int places);

// When AmountDecimals (resp. QuantityDecimals) is 3, 4 or 5: the edit gets that
// many decimal places (amounts are held to four places, so a fifth shows as 0),
// a maximum length of places + 8 characters and the amount (resp. "#") format.
// Any other value leaves the edit as built. Windows call these in FormActivate.
void ApplyAmountDecimals(CurrencyEdit* edit);
void ApplyQtyDecimals(CurrencyEdit* edit);

// Grid columns (platform/grid.h), under the same condition: an amount column
// shows the amount format of AmountDecimals places; an amount or quantity
// column's footer shows the "#" format of AmountDecimals / QuantityDecimals
// places. Any other value leaves the column as declared. A null column is ignored.
void ApplyAmountColumnFormat(GridColumn* column);
void ApplyAmountSummaryFormat(GridColumn* column);
void ApplyQtySummaryFormat(GridColumn* column);
// All of the above on a declared grid: amount columns get the amount format,
// footer sums the amount or quantity summary format. The grid does this itself
// when it is shown (DataGrid::applyConfiguredDecimals).
void ApplyDecimalFormats(DataGrid* grid);
