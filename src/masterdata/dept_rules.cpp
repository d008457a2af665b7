/*
 * Holds the rules for adding, renaming and deleting departments in kzm_dept. Names are trimmed and
 * checked before a statement writes them, and a refusal comes back as message text, empty when
 * there is none.
 */
#include "masterdata/dept_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/textutil.h"

namespace {

QString Check(const QString& typed)
{
    if (typed.isEmpty()) return QStringLiteral("部门名称必须填写！");
    return TooLongMessage({{QStringLiteral("部门名称"), typed, kDeptNameMax}});
}

} // namespace

MdResult AddDept(const QString& name)
{
    const QString typed = name.trimmed();
    const QString refusal = Check(typed);
    if (!refusal.isEmpty()) return MdResult::refused(refusal);
    // Taking the next code and inserting the row share one transaction, so that both belong to the
    // same unit of work.
    Transaction t;
    const QString code = NextMasterCode(QStringLiteral("kzm_dept"), QStringLiteral("de_sn"));
    ExecSql(QStringLiteral("insert into kzm_dept (de_sn, de_name) values (?, ?)"), {code, SanitizeText(typed)});
    t.commit();
    return {code, {}};
}

QString RenameDept(const QString& code, const QString& name)
{
    const QString typed = name.trimmed();
    const QString refusal = Check(typed);
    if (!refusal.isEmpty()) return refusal;
    ExecSql(QStringLiteral("update kzm_dept set de_name=? where de_sn=?"), {SanitizeText(typed), code});
    return QString();
}

QString DeptDeleteRefusal(const QString& code)
{
    // kzm_dept is named as the table to leave out: its own row holds the code and would otherwise
    // count as a use.
    if (!TableUsing(QStringLiteral("de_sn"), code, {QStringLiteral("kzm_dept")}).isEmpty())
        return QStringLiteral("该部门已经在使用，不能删除！");
    return QString();
}

QString DeleteDept(const QString& code)
{
    return DeleteUnlessRefused(QStringLiteral("kzm_dept"), QStringLiteral("de_sn"), code,
                               [&] { return DeptDeleteRefusal(code); });
}
