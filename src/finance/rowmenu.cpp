/*
 * Gives a grid a right-click menu and adds guarded items to it.
 */
#include "finance/rowmenu.h"

#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QMenu>
#include <QTableView>

#include "finance/engine/namespace.h"

namespace finance {

QMenu* RowMenu(DataGrid* grid)
{
    auto* menu = new QMenu(grid);
    QTableView* view = grid->view();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view reports the point in viewport coordinates, hence the mapping; with the menu as
    // context, the connection ends when the menu is destroyed.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint& p) { menu->exec(view->viewport()->mapToGlobal(p)); });
    return menu;
}

QAction* AddMenuItem(QMenu* menu, const QString& text, std::function<void()> action)
{
    QAction* a = menu->addAction(text);
    QObject::connect(a, &QAction::triggered, menu, [action] { Guarded(action); });
    return a;
}

} // namespace finance
