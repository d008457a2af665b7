#pragma once
// The salesperson statistics opened for one person (the salesperson view's
// "采购业绩" and "销售业绩"): the staff member's name preselected.
#include <QList>
#include <QString>
#include <functional>

#include "statistics/engine/namespace.h"

class DataGrid;
class QComboBox;
class QMenu;
class QWidget;

namespace statistics {

struct SalespersonStatsRequest {
    QString staffName; // u_name; empty for no preselection
};

// The salesperson purchase statistics (right tjgl 3) on the request.
void OpenSalespersonPurchaseStats(QWidget* parent, const SalespersonStatsRequest& request);
// The salesperson sales statistics (right tjgl 6) on the request.
void OpenSalespersonSalesStats(QWidget* parent, const SalespersonStatsRequest& request);

// The named staff of a salesperson window's list, `allItem` first, with
// `wanted` chosen (the all-item when empty). A wanted name no member of staff
// has leaves nothing chosen and is given back: the window then restricts its
// lists to that name.
QString FillSalespersonCombo(QComboBox* combo, const QString& allItem, const QString& wanted);

// The lines of the current document under a salesperson window's document
// list ("cxGrid11View": g_sn … color_name with their footers).
DataGrid* SalespersonDocumentLinesGrid(QWidget* parent);

// The right-click menu of a salesperson window's grids ("barPopupMenu"):
// "导出为Excel(&E)" runs the window's export.
QMenu* SalespersonGridMenu(QWidget* owner, const QList<DataGrid*>& grids, std::function<void()> exportGrid);

} // namespace statistics
