/*
 * Adds, renames and deletes departments in kzm_dept. A name is trimmed once by the caller of
 * Check, tested, and the same text then stored through SanitizeText. Deleting depends on no other
 * table holding the code.
 */
#include "masterdata/engine/dept_rules.h"

#include "core/codes.h"
#include "core/dcomm.h"
#include "core/textutil.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Expects text that is already trimmed; a name of spaces is refused because both callers trim
// first.
Outcome<> Check(const QString& typed)
{
    if (typed.isEmpty()) return Outcome<>::Refused(QStringLiteral("部门名称必须填写！"));
    return CheckTextLimits({{QStringLiteral("部门名称"), typed, kDeptNameMax}});
}

} // namespace

Outcome<QString> AddDept(const QString& name)
{
    const QString typed = name.trimmed();
    if (const auto c = Check(typed); !c) return Outcome<QString>::Refused(c.refusal());
    return RunInTransaction([&]() -> Outcome<QString> {
        const QString code = NextMasterCode(QStringLiteral("kzm_dept"), QStringLiteral("de_sn"));
        ExecSql(QStringLiteral("insert into kzm_dept (de_sn, de_name) values (?, ?)"), {code, SanitizeText(typed)});
        return code;
    });
}

Outcome<> RenameDept(const QString& code, const QString& name)
{
    const QString typed = name.trimmed();
    if (const auto c = Check(typed); !c) return c;
    // A single statement, so it opens no transaction, unlike AddDept, where finding the code and
    // inserting belong together.
    ExecSql(QStringLiteral("update kzm_dept set de_name=? where de_sn=?"), {SanitizeText(typed), code});
    return Outcome<>::Ok();
}

Outcome<> CheckDeptDelete(const QString& code)
{
    // The dictionary itself is left out, as the department's own row would count as a use.
    if (!TableUsing(QStringLiteral("de_sn"), code, {QStringLiteral("kzm_dept")}).isEmpty())
        return Outcome<>::Refused(QStringLiteral("该部门已经在使用，不能删除！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteDept(const QString& code)
{
    return DeleteUnlessRefused(QStringLiteral("kzm_dept"), QStringLiteral("de_sn"), code,
                               [&] { return CheckDeptDelete(code); });
}

} // namespace masterdata
