#pragma once
// The reports the stocktake windows hold: a title, a line of variables, one
// table column per field (quantities with their totals) and a footer.
#include <QHash>
#include <QList>
#include <QString>

#include "inventory/engine/namespace.h"

class Query;
class QWidget;

namespace inventory {

struct StocktakeReportColumn {
    QString field;
    QString caption;
    bool quantity = false; // right-aligned, with its total
};

// Previews the rows of `data` (nothing while it is closed). `header` is
// report markup above the table ("{{jhDate}}" …), `footer` below it.
void PreviewStocktakeReport(QWidget* parent, const QString& title, const QString& header,
                            const QList<StocktakeReportColumn>& columns, const QString& footer, Query* data,
                            const QHash<QString, QString>& variables = {});

} // namespace inventory
