#include "core/rights.h"

#include "core/comm.h"
#include "core/dcomm.h"

#include <cstring>

bool IsRightColumn(const char* column)
{
    if (!column) return false;
    for (const char* c : {RightGroup::Purchase, RightGroup::Sales, RightGroup::Production, RightGroup::Inventory,
                          RightGroup::Accounts, RightGroup::Statistics, RightGroup::Daily, RightGroup::Settings})
        if (std::strcmp(column, c) == 0) return true;
    return false;
}

bool RightGranted(const QString& rights, int position)
{
    return position >= 1 && position <= rights.size() && rights.at(position - 1) == QLatin1Char('1');
}

bool HasRight(const char* column, int position)
{
    // The column name goes into the statement text, so only the eight known
    // names are ever accepted; the role code is bound.
    if (!IsRightColumn(column)) return false;
    const QString rights = QueryScalar(QStringLiteral("select %1 from kzm_role where r_sn=?").arg(QLatin1String(column)),
                                       {CurrentOperatorRole});
    return RightGranted(rights, position);
}

bool IsAdministrator()
{
    return CurrentOperatorRole == QLatin1String(AdministratorRole);
}
