/*
 * Applies the configured number of decimal places to edit fields, grid columns and column footers.
 * Settings of three to five places build their own patterns; for others the edit fields and
 * quantity footers keep the format they have. ApplyDecimalFormats goes through a whole grid and
 * hands each summed column to the amount or the quantity function.
 */
#include "platform/decimals.h"

#include "core/comm.h"
#include "platform/forms.h"
#include "platform/grid.h"

namespace {

bool Applies(int places)
{
    return places >= 3 && places <= 5;
}

// A quantity typed keeps its eight characters besides the places; an amount
// takes whatever the books hold.
void ApplyDecimals(CurrencyEdit* edit, int places, const QString& format, bool quantity)
{
    if (!edit || !Applies(places)) return;
    edit->setDecimalPlaces(places);
    // Three places allow 3 + 8 = 11 characters.
    if (quantity) edit->setTypedLength(places + 8);
    edit->setDisplayFormat(format);
}

} // namespace

QString AmountDisplayFormat(int places)
{
    if (!Applies(places)) return {};
    // Three places give ",0.000;-,0.000"; the part after the semicolon is for negative values.
    const QString digits = QStringLiteral(",0.") + QString(places, u'0');
    return digits + QStringLiteral(";-") + digits;
}

QString DecimalsSummaryFormat(int places)
{
    if (!Applies(places)) return {};
    // Four places give "#.0000;-#.0000", without the comma of the amount pattern.
    const QString digits = QStringLiteral("#.") + QString(places, u'0');
    return digits + QStringLiteral(";-") + digits;
}

void ApplyAmountDecimals(CurrencyEdit* edit)
{
    ApplyDecimals(edit, AmountDecimals, AmountDisplayFormat(AmountDecimals), false);
}

void ApplyQtyDecimals(CurrencyEdit* edit)
{
    ApplyDecimals(edit, QuantityDecimals, DecimalsSummaryFormat(QuantityDecimals), true);
}

void ApplyAmountColumnFormat(GridColumn* column)
{
    if (!column) return;
    const GridColumn::Format kind = column->formatKind();
    if (kind == GridColumn::Format::Money) return;
    // A column declared with its own pattern becomes an amount column.
    column->money();
}

void ApplyAmountSummaryFormat(GridColumn* column)
{
    if (!column) return;
    // An amount column's footer is written as its cells are.
    if (column->isAmount()) column->setFooterFormat(QString());
    else column->setFooterFormat(AmountPattern());
}

void ApplyQtySummaryFormat(GridColumn* column)
{
    if (column && Applies(QuantityDecimals)) column->setFooterFormat(DecimalsSummaryFormat(QuantityDecimals));
}

void ApplyDecimalFormats(DataGrid* g)
{
    for (int i = 0; i < g->columnCount(); ++i) {
        GridColumn& c = g->columnAt(i);
        // Footers that are not sums, such as a count, keep their own format.
        if (c.footerKind() != GridFooterKind::Sum) continue;
        // Every summed column that is not an amount is treated as a quantity.
        if (c.isAmount()) ApplyAmountSummaryFormat(&c);
        else ApplyQtySummaryFormat(&c);
    }
}
