/*
 * Reads and replaces the stored skin name; an update that changes no row means none is stored yet,
 * so it is inserted.
 */
#include "admin/engine/skin_rules.h"

#include "core/dcomm.h"

namespace admin {

QString StoredSkinName()
{
    return QueryScalar(QStringLiteral("select skin_name from kzm_skin "));
}

void StoreSkinName(const QString& name)
{
    RunInTransaction([&] {
        if (ExecSql(QStringLiteral("update kzm_skin set skin_name=?"), {name}) == 0)
            ExecSql(QStringLiteral("insert into kzm_skin (skin_name) values (?)"), {name});
    });
}

} // namespace admin
