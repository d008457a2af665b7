#pragma once
// Rules of the department dictionary kzm_dept (production documents name
// their department by its code).
#include "masterdata/engine/mdinput.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

inline constexpr int kDeptNameMax = 16;

// Add: the trimmed name is required ("部门名称必须填写！"), stored through
// SanitizeText; names may repeat (documents keep the code). Gives the new code.
Outcome<QString> AddDept(const QString& name);
Outcome<> RenameDept(const QString& code, const QString& name);
// "该部门已经在使用，不能删除！" while any table holds the code.
Outcome<> CheckDeptDelete(const QString& code);
Outcome<> DeleteDept(const QString& code);

} // namespace masterdata
