#pragma once
// Rules of the staff register kzm_user (the handlers of the documents).
#include "core/money.h"
#include "masterdata/engine/mdinput.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

struct StaffInput {
    QString name;
    QString duty;
    Money commission; // percent points: 5 means 5 %
    QString phone;
    QString address;
    QString note;
    bool purchase = true; // u_cg "进货管理"
    bool sales = true;    // u_xs "销售管理"
    bool stock = true;    // u_kc "库存管理"
};

inline constexpr int kStaffNameMax = 16;
inline constexpr int kStaffDutyMax = 16;
inline constexpr int kStaffPhoneMax = 32;
inline constexpr int kStaffAddressMax = 64;
inline constexpr int kStaffNoteMax = 100;

// Add: the trimmed name is required ("员工姓名必须填写！") and unique among
// staff ("员工姓名不能重复！"); texts within their limits. The counters start at 0.
// Gives the new code.
Outcome<QString> AddStaff(const StaffInput& in);
// Modify the staff member with the code (the name may stay as it is; it may
// not become another's). The counters are left as they are.
Outcome<> ModifyStaff(const QString& code, const StaffInput& in);
// "该员工已发生过业务，不能删除！" while any table holds the code (documents,
// payments, expenses, contracts, logs …) or the name (cash journal, fixed-asset
// movements, goods movements).
Outcome<> CheckStaffDelete(const QString& code);
Outcome<> DeleteStaff(const QString& code);

} // namespace masterdata
