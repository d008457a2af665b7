#pragma once
// What the salesperson view writes: the staff member's note (u_note) and his
// diary (kzm_ywyrz). Each write is one transaction; none is logged. The staff
// member is always named by the caller (the view keeps the code of the person
// it shows), never taken from a program-wide value.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// Stores the note trimmed (not sanitised) on the staff member's row.
void SaveStaffNote(const QString& staffSn, const QString& note);

struct DiaryEntry {
    QString date; // the date edit's text, "yyyy-MM-dd"
    QString text; // trimmed and passed through SanitizeName when stored
};

// A new entry of the staff member: its id. Refused, nothing written: an empty
// text "日志内容必须填写！"; no staff member "请选择业务员！".
Outcome<qint64> AddDiaryEntry(const QString& staffSn, const DiaryEntry& entry);
// Changes date and text of the entry; refused as the add for an empty text,
// and "该日志已不存在！" when the entry is gone.
Outcome<> ModifyDiaryEntry(qint64 id, const DiaryEntry& entry);
void DeleteDiaryEntry(qint64 id);

} // namespace daily
