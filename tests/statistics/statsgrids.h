#pragma once
// What a statistics grid shows in one column, row by row, as its query holds it.
#include "core/query.h"
#include "platform/grid.h"

#include <QStringList>

namespace stats_test {

inline QStringList Column(DataGrid* g, const QString& field)
{
    QStringList out;
    Query* q = g->query();
    const int f = q->fieldIndex(field);
    for (int r = 0; r < q->recordCount(); ++r) out << Query::textOf(q->value(r, f), q->columnKind(f));
    return out;
}

} // namespace stats_test
