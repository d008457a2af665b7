#include "core/enginehooks.h"

namespace {

QStringList& ScratchTables()
{
    static QStringList tables;
    return tables;
}

} // namespace

void RegisterOperatorScratchTable(const QString& table)
{
    if (!ScratchTables().contains(table)) ScratchTables() << table;
}

QStringList OperatorScratchTables()
{
    return ScratchTables();
}
