#pragma once
// What the supplier and customer views write: the partner's note and the rows
// of its contact log (kzm_ghslx / kzm_khlx). Each write is one transaction and
// names the partner by its code, so it goes to the partner the view shows
// whatever other windows have picked meanwhile.
#include "core/outcome.h"
#include "core/posting.h"
#include "daily/engine/partnerview_query.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// Stores the note without leading and trailing blanks; refused without a partner.
Outcome<> SavePartnerNote(const PostingContext& ctx, PartnerSide side, const QString& partnerCode, const QString& note);

// A contact as its dialog gives it.
struct ContactInput {
    QString date;        // as the date edit shows it, "yyyy-MM-dd"
    QString note;        // as typed: trimmed and passed through SanitizeName when stored
    QString handlerCode; // u_sn of a named staff member
};

// Refused with "联系内容必须填写！" for an empty text, "请选择经办人！" when the
// handler is not a named staff member, the side's "请选择…！" without a partner.
// Gives the new row's id.
Outcome<qint64> AddContact(const PostingContext& ctx, PartnerSide side, const QString& partnerCode,
                           const ContactInput& in);
// Changes the partner's row with the id (date, text, handler), checked alike;
// a row of another partner is not touched.
Outcome<> ModifyContact(const PostingContext& ctx, PartnerSide side, const QString& partnerCode, qint64 id,
                        const ContactInput& in);
// Deletes the partner's row with the id.
void DeleteContact(const PostingContext& ctx, PartnerSide side, const QString& partnerCode, qint64 id);

} // namespace daily
