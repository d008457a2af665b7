/*
 * Removes a staged line only when both its id and window key match.
 */
#include "masterdata/engine/stagedlines.h"

#include "core/dcomm.h"

namespace masterdata {

void DeleteStagedLine(const QString& key, qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_tempspxf where id=? and yl_djh=?"), {id, key});
}

} // namespace masterdata
