/*
 * Writes a staff member's note and diary entries, one transaction for each call. Adding and
 * changing an entry both go through DiaryRefusal before their transaction opens, then store the
 * text trimmed and sanitised.
 */
#include "daily/engine/ywygl_rules.h"

#include "core/dcomm.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// Gives the refusal text, or an empty string if the entry may be stored; callers test it with
// isEmpty.
QString DiaryRefusal(const DiaryEntry& entry)
{
    return entry.text.trimmed().isEmpty() ? QStringLiteral("日志内容必须填写！") : QString();
}

} // namespace

void SaveStaffNote(const QString& staffSn, const QString& note)
{
    RunInTransaction([&] { ExecSql(QStringLiteral("update kzm_user set u_note=? where u_sn=?"), {note.trimmed(), staffSn}); });
}

Outcome<qint64> AddDiaryEntry(const QString& staffSn, const DiaryEntry& entry)
{
    if (const QString r = DiaryRefusal(entry); !r.isEmpty()) return Outcome<qint64>::Refused(r);
    if (staffSn.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("请选择业务员！"));
    // The new id is read inside the transaction, directly after the insert it belongs to.
    return RunInTransaction([&]() -> Outcome<qint64> {
        ExecSql(QStringLiteral("insert into kzm_ywyrz (rz_rq, rz_note, u_sn) values (?, ?, ?)"),
                {entry.date, SanitizeName(entry.text.trimmed()), staffSn});
        return LastInsertId();
    });
}

Outcome<> ModifyDiaryEntry(qint64 id, const DiaryEntry& entry)
{
    if (const QString r = DiaryRefusal(entry); !r.isEmpty()) return Outcome<>::Refused(r);
    return RunInTransaction([&]() -> Outcome<> {
        // Zero rows reached is how a vanished entry is noticed; there is no separate lookup
        // beforehand.
        const int n = ExecSql(QStringLiteral("update kzm_ywyrz set rz_rq=?, rz_note=? where id=?"),
                              {entry.date, SanitizeName(entry.text.trimmed()), id});
        if (n == 0) return Outcome<>::Refused(QStringLiteral("该日志已不存在！"));
        return Outcome<>::Ok();
    });
}

void DeleteDiaryEntry(qint64 id)
{
    // Deleting an id that no longer exists reaches no row and is not reported.
    RunInTransaction([&] { ExecSql(QStringLiteral("delete from kzm_ywyrz where id=?"), {id}); });
}

} // namespace daily
