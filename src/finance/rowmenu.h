#pragma once
// The right-click menu of a grid's rows in the finance windows, and its items,
// each run guarded (a failure ends it with the error box).
#include <QString>
#include <functional>

#include "finance/engine/namespace.h"

class DataGrid;
class QAction;
class QMenu;

namespace finance {

// A menu that drops at the pointer on a right click in the grid's rows.
QMenu* RowMenu(DataGrid* grid);
QAction* AddMenuItem(QMenu* menu, const QString& text, std::function<void()> action);

} // namespace finance
