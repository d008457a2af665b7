/*
 * Inserts one log row per call, with bound values and the time taken from the program's own clock.
 */
#include "core/oplog.h"

#include "core/comm.h"
#include "core/dcomm.h"

#include <QDateTime>

void WriteLog(const QString& text)
{
    ExecSql(QStringLiteral("insert into kzm_log (log_time, a_name, log_note) values (?, ?, ?)"),
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), CurrentOperatorName, text});
}
