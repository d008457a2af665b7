#include "production/gridcolumns.h"

#include "platform/grid.h"

#include "production/engine/namespace.h"

namespace production {

void AddGridColumns(DataGrid* g, const std::vector<GridColumnRow>& rows)
{
    for (const GridColumnRow& c : rows) {
        GridColumn& col = g->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        switch (c.kind) {
        case 'c': col.count(QStringLiteral("记录数：")); break;
        case 'q': col.quantity().sum(); break;
        case 'Q': col.quantity(); break;
        case 'm': col.money().sum(); break;
        case 'M': col.money(); break;
        default: break;
        }
    }
}

} // namespace production
