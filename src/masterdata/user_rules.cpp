/*
 * Decides whether a staff member may be written to or deleted from kzm_user, and does it. Adding
 * and modifying share one path: the input is cleaned, checked, and turned into the statement's
 * values. A refusal is a message for the user, and an empty text means there is no objection.
 */
#include "masterdata/user_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/textutil.h"

namespace {

// typed is the trimmed name before sanitizing. It is kept beside name because the checks need what
// the user really entered.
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

// The database is asked last, after the checks that need only the input. For a new member
// exceptCode is empty; when modifying, it leaves the member himself out, so saving an unchanged
// name is not taken for a duplicate.
QString Check(const StaffInput& in, const CleanStaff& c, const QString& exceptCode)
{
    if (c.typed.isEmpty()) return QStringLiteral("员工姓名必须填写！");
    const QString tooLong = TooLongMessage({
        {QStringLiteral("员工姓名"), c.typed, kStaffNameMax},
        {QStringLiteral("所任职务"), in.duty.trimmed(), kStaffDutyMax},
        {QStringLiteral("联系电话"), in.phone.trimmed(), kStaffPhoneMax},
        {QStringLiteral("联系地址"), in.address.trimmed(), kStaffAddressMax},
        {QStringLiteral("备注"), in.note.trimmed(), kStaffNoteMax},
    });
    if (!tooLong.isEmpty()) return tooLong;
    // The sign is ignored: 999.99 passes, 1000 and -1000 are refused.
    if (in.commission.abs() >= Money(1000)) return QStringLiteral("提成比例不正确！");
    if (!QueryScalar(QStringLiteral("select 1 from kzm_user where (u_name=? or u_name=?) and u_sn<>? limit 1"),
                     {c.typed, c.name, exceptCode})
             .isEmpty())
        return QStringLiteral("员工姓名不能重复！");
    return QString();
}

// The order must match the placeholders of both statements. AddStaff puts the code in front,
// ModifyStaff appends it for the where clause.
SqlParams Values(const StaffInput& in, const CleanStaff& c)
{
    return {c.name, c.jm, c.duty, in.commission.rounded(2), c.tele, c.address, c.note, in.purchase, in.sales, in.stock};
}

} // namespace

MdResult AddStaff(const StaffInput& in)
{
    const CleanStaff c = Clean(in);
    const QString refusal = Check(in, c, QString());
    if (!refusal.isEmpty()) return MdResult::refused(refusal);
    // Taking the next code and inserting the row that uses it belong to one transaction.
    Transaction t;
    const QString code = NextMasterCode(QStringLiteral("kzm_user"), QStringLiteral("u_sn"));
    ExecSql(QStringLiteral("insert into kzm_user (u_sn, u_name, u_jm, u_duty, u_tc, u_tele, u_address, u_note, "
                           "u_cg, u_xs, u_kc, u_cgpl, u_xspl) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            SqlParams{code} + Values(in, c));
    t.commit();
    return {code, {}};
}

QString ModifyStaff(const QString& code, const StaffInput& in)
{
    const CleanStaff c = Clean(in);
    const QString refusal = Check(in, c, code);
    if (!refusal.isEmpty()) return refusal;
    ExecSql(QStringLiteral("update kzm_user set u_name=?, u_jm=?, u_duty=?, u_tc=?, u_tele=?, u_address=?, u_note=?, "
                           "u_cg=?, u_xs=?, u_kc=? where u_sn=?"),
            Values(in, c) << SqlValue(code));
    return QString();
}

// Other tables may refer to a member by code or by name, so both are searched. kzm_user itself is
// left out, or his own row would count as use.
QString StaffDeleteRefusal(const QString& code)
{
    const QString business = QStringLiteral("该员工已发生过业务，不能删除！");
    if (!TableUsing(QStringLiteral("u_sn"), code, {QStringLiteral("kzm_user")}).isEmpty()) return business;
    const QString name =
        QueryScalar(QStringLiteral("select u_name from kzm_user where u_sn=? order by id limit 1"), {code});
    if (!TableUsing(QStringLiteral("u_name"), name, {QStringLiteral("kzm_user")}).isEmpty()) return business;
    return QString();
}

QString DeleteStaff(const QString& code)
{
    return DeleteUnlessRefused(QStringLiteral("kzm_user"), QStringLiteral("u_sn"), code,
                               [&] { return StaffDeleteRefusal(code); });
}
