/*
 * Writes a partner's note and contact log for suppliers and customers with one set of functions.
 * ViewSideOf supplies the table names, column names and refusal texts of the side, and the SQL is
 * assembled from them while the user's values stay bound parameters. Adding and changing a contact
 * share CheckContact, which runs inside the write's transaction and hands back the text to store;
 * a refusal there returns before any statement writes.
 */
#include "daily/engine/partnerview_rules.h"

#include "core/dcomm.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// The checks both contact dialogs make; the text as it is stored.
Outcome<QString> CheckContact(const PartnerViewSide& v, const QString& partnerCode, const ContactInput& in)
{
    // Trimmed before the test, so a text of blanks alone counts as empty.
    const QString note = in.note.trimmed();
    if (note.isEmpty()) return Outcome<QString>::Refused(v.contactEmpty);
    // The code must belong to a kzm_user row with a name; a row whose u_name is null or empty is
    // refused like an unknown code.
    if (in.handlerCode.isEmpty() ||
        !RowExists(QStringLiteral("select 1 from kzm_user where u_sn=? and u_name is not null and u_name<>'' limit 1"),
                   {in.handlerCode}))
        return Outcome<QString>::Refused(v.noHandler);
    if (partnerCode.isEmpty()) return Outcome<QString>::Refused(v.noPartner);
    return SanitizeName(note);
}

} // namespace

Outcome<> SavePartnerNote(const PostingContext&, PartnerSide side, const QString& partnerCode, const QString& note)
{
    const PartnerViewSide& v = ViewSideOf(side);
    if (partnerCode.isEmpty()) return Outcome<>::Refused(v.noPartner);
    return RunInTransaction([&] {
        // Unlike a contact's text, the note is trimmed but not passed through SanitizeName.
        ExecSql(QStringLiteral("update %1 set %2=? where %3=?").arg(v.partnerTable, v.note, v.code),
                {note.trimmed(), partnerCode});
        return Outcome<>::Ok();
    });
}

Outcome<qint64> AddContact(const PostingContext&, PartnerSide side, const QString& partnerCode, const ContactInput& in)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return RunInTransaction([&]() -> Outcome<qint64> {
        const Outcome<QString> note = CheckContact(v, partnerCode, in);
        if (!note) return Outcome<qint64>::Refused(note.refusal());
        ExecSql(QStringLiteral("insert into %1 (lx_rq, lx_note, u_sn, %2) values (?, ?, ?, ?)").arg(v.contactTable, v.code),
                {in.date, *note, in.handlerCode, partnerCode});
        return LastInsertId();
    });
}

Outcome<> ModifyContact(const PostingContext&, PartnerSide side, const QString& partnerCode, qint64 id,
                        const ContactInput& in)
{
    const PartnerViewSide& v = ViewSideOf(side);
    return RunInTransaction([&]() -> Outcome<> {
        const Outcome<QString> note = CheckContact(v, partnerCode, in);
        if (!note) return Outcome<>::Refused(note.refusal());
        // Both id and partner code must match. With an id of another partner the update reaches no
        // row, and the result is still Ok.
        ExecSql(QStringLiteral("update %1 set lx_rq=?, lx_note=?, u_sn=? where id=? and %2=?").arg(v.contactTable, v.code),
                {in.date, *note, in.handlerCode, id, partnerCode});
        return Outcome<>::Ok();
    });
}

void DeleteContact(const PostingContext&, PartnerSide side, const QString& partnerCode, qint64 id)
{
    const PartnerViewSide& v = ViewSideOf(side);
    RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from %1 where id=? and %2=?").arg(v.contactTable, v.code), {id, partnerCode});
    });
}

} // namespace daily
