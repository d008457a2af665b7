#pragma once
// The production queries' grids, set up from tables of columns.
#include <vector>

#include "production/engine/namespace.h"

class DataGrid;

namespace production {

// A row of a grid's table of columns: field, caption, width and what it
// shows ('c' the row count "记录数：" in the footer, 'q' a summed quantity,
// 'Q' a quantity, 'm' a summed amount, 'M' an amount, ' ' text).
struct GridColumnRow {
    const char* field;
    const char* caption;
    int width;
    char kind = ' ';
};
void AddGridColumns(DataGrid* g, const std::vector<GridColumnRow>& rows);

// The outsourced orders as their lists show them, and the material list of
// an order: its own lines, then its adjustments' lines.
const std::vector<GridColumnRow>& OutsourcedOrderColumns();
const std::vector<GridColumnRow>& OrderMaterialColumns();

} // namespace production
