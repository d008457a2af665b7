/*
 * Opens the purchase or sales statistics for one member of staff and builds the parts a
 * salesperson window needs: the staff list, the grid of document lines and the right-click export
 * menu. Each opener checks its own right, takes the kept window, hands it the request and then
 * runs it. The helpers hold no state, so the caller binds the query and supplies the export.
 */
#include "statistics/salespersonstats.h"

#include "core/rights.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "statistics/ywycgtj.h"
#include "statistics/ywyxstj.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "statistics/engine/namespace.h"

namespace statistics {

void OpenSalespersonPurchaseStats(QWidget*, const SalespersonStatsRequest& request)
{
    // Without the right the user gets a message and no window is fetched. Otherwise the request
    // must be set before exec(), so that the window starts on that person.
    if (!HasRight(RightGroup::Statistics, 3)) {
        ShowInfo(QStringLiteral("您没有权限进行业务员采购统计！"));
        return;
    }
    TF_Ywycgtj* w = Kept(F_Ywycgtj);
    w->setRequest(request);
    w->exec();
}

void OpenSalespersonSalesStats(QWidget*, const SalespersonStatsRequest& request)
{
    if (!HasRight(RightGroup::Statistics, 6)) {
        ShowInfo(QStringLiteral("您没有权限进行业务员销售统计！"));
        return;
    }
    TF_Ywyxstj* w = Kept(F_Ywyxstj);
    w->setRequest(request);
    w->exec();
}

QString FillSalespersonCombo(QComboBox* combo, const QString& allItem, const QString& wanted)
{
    // The coalesce turns a null name into an empty one, so staff with a null or an empty name are
    // both left out.
    FillCodeComboHeader(combo, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                        QStringLiteral("where coalesce(u_name, '')<>''"), allItem);
    if (wanted.isEmpty()) {
        combo->setCurrentIndex(0);
        return {};
    }
    // findText() gives -1 for a name that is not in the list, and setting -1 clears the choice.
    // The next line uses that negative index to tell that the name must go back to the caller.
    combo->setCurrentIndex(combo->findText(wanted, Qt::MatchExactly));
    return combo->currentIndex() < 0 ? wanted : QString();
}

DataGrid* SalespersonDocumentLinesGrid(QWidget* parent)
{
    auto* g = new DataGrid(parent, QStringLiteral("cxGrid11View"));
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80).money();
    g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    return g;
}

QMenu* SalespersonGridMenu(QWidget* owner, const QList<DataGrid*>& grids, std::function<void()> exportGrid)
{
    auto* m = new QMenu(owner);
    m->setObjectName(QStringLiteral("barPopupMenu"));
    // The callback is copied into the action, so it outlives this call. The menu itself belongs to
    // `owner`.
    QAction* excel = m->addAction(QStringLiteral("导出为Excel(&E)"), owner, [exportGrid] { Guarded(exportGrid); });
    excel->setObjectName(QStringLiteral("btnRExcel"));
    for (DataGrid* g : grids) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // popup() takes screen coordinates, hence mapToGlobal(). The menu is the context object,
        // so the connection ends with it.
        QObject::connect(g, &QWidget::customContextMenuRequested, m, [g, m](const QPoint& p) { m->popup(g->mapToGlobal(p)); });
    }
    return m;
}

} // namespace statistics
