/*
 * Staff input takes the same path into kzm_user whether a member is added or changed: Clean trims
 * and normalises the texts, Check judges them, and Values lays them out in the column order both
 * statements share. Deletion instead looks for uses of the code and then of the stored name in the
 * other tables.
 */
#include "masterdata/engine/user_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/textutil.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// typed holds the trimmed name before normalisation, for the checks and the initials; the other
// fields are the forms that get stored.
struct CleanStaff {
    QString typed, name, jm, duty, tele, address, note;
};

CleanStaff Clean(const StaffInput& in)
{
    CleanStaff c;
    c.typed = in.name.trimmed();
    c.name = SanitizeName(c.typed);
    c.jm = SanitizeName(PinyinInitials(c.typed));
    c.duty = SanitizeName(in.duty.trimmed());
    c.tele = SanitizeName(in.phone.trimmed());
    c.address = SanitizeName(in.address.trimmed());
    c.note = SanitizeName(in.note.trimmed());
    return c;
}

// The limits are measured on the trimmed input, not on the normalised forms. exceptCode keeps a
// member being modified from clashing with their own row.
Outcome<> Check(const StaffInput& in, const CleanStaff& c, const QString& exceptCode)
{
    if (c.typed.isEmpty()) return Outcome<>::Refused(QStringLiteral("员工姓名必须填写！"));
    const auto tooLong = CheckTextLimits({
        {QStringLiteral("员工姓名"), c.typed, kStaffNameMax},
        {QStringLiteral("所任职务"), in.duty.trimmed(), kStaffDutyMax},
        {QStringLiteral("联系电话"), in.phone.trimmed(), kStaffPhoneMax},
        {QStringLiteral("联系地址"), in.address.trimmed(), kStaffAddressMax},
        {QStringLiteral("备注"), in.note.trimmed(), kStaffNoteMax},
    });
    if (!tooLong) return tooLong;
    // The bound covers both signs: 999.99 and -999.99 pass, while 1000 and -1000 are refused.
    if (in.commission.abs() >= Money(1000)) return Outcome<>::Refused(QStringLiteral("提成比例不正确！"));
    // Stored names are normalised, so the typed form alone could miss a clash that appears only
    // after SanitizeName.
    if (RowExists(QStringLiteral("select 1 from kzm_user where (u_name=? or u_name=?) and u_sn<>? limit 1"),
                  {c.typed, c.name, exceptCode}))
        return Outcome<>::Refused(QStringLiteral("员工姓名不能重复！"));
    return Outcome<>::Ok();
}

// The order is a contract with the insert and the update, which bind by position from u_name to
// u_kc. A new column must take the same place in all three.
SqlParams Values(const StaffInput& in, const CleanStaff& c)
{
    return {c.name, c.jm, c.duty, in.commission.rounded(2), c.tele, c.address, c.note, in.purchase, in.sales, in.stock};
}

} // namespace

Outcome<QString> AddStaff(const StaffInput& in)
{
    const CleanStaff c = Clean(in);
    if (const auto ok = Check(in, c, QString()); !ok) return Outcome<QString>::Refused(ok.refusal());
    // The code is drawn and used in one transaction, so the number and its row belong to the same
    // unit of work.
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_user"), QStringLiteral("u_sn"));
        ExecSql(QStringLiteral("insert into kzm_user (u_sn, u_name, u_jm, u_duty, u_tc, u_tele, u_address, u_note, "
                               "u_cg, u_xs, u_kc, u_cgpl, u_xspl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                SqlParams{code} + Values(in, c));
        return code;
    });
}

Outcome<> ModifyStaff(const QString& code, const StaffInput& in)
{
    const CleanStaff c = Clean(in);
    if (const auto ok = Check(in, c, code); !ok) return ok;
    // The code is appended last because its placeholder stands in the where clause, after the ten
    // column values.
    ExecSql(QStringLiteral("update kzm_user set u_name=?, u_jm=?, u_duty=?, u_tc=?, u_tele=?, u_address=?, u_note=?, "
                           "u_cg=?, u_xs=?, u_kc=? where u_sn=?"),
            Values(in, c) << SqlValue(code));
    return Outcome<>::Ok();
}

Outcome<> CheckStaffDelete(const QString& code)
{
    const auto business = Outcome<>::Refused(QStringLiteral("该员工已发生过业务，不能删除！"));
    if (!TableUsing(QStringLiteral("u_sn"), code, {QStringLiteral("kzm_user")}).isEmpty()) return business;
    // Some tables record a member by name only, so a search for the code alone would miss those
    // uses.
    const QString name =
        QueryScalar(QStringLiteral("select u_name from kzm_user where u_sn=? order by id limit 1"), {code});
    if (!TableUsing(QStringLiteral("u_name"), name, {QStringLiteral("kzm_user")}).isEmpty()) return business;
    return Outcome<>::Ok();
}

Outcome<> DeleteStaff(const QString& code)
{
    // The check travels as a callback, so the deleting helper applies the rule itself and callers
    // need not call CheckStaffDelete first.
    return DeleteUnlessRefused(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), code,
                               [&] { return CheckStaffDelete(code); });
}

} // namespace masterdata
