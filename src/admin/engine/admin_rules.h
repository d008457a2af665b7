#pragma once
// Rules of the administration windows: operators, roles and their rights,
// company data and system parameters. Plain functions on the main connection;
// refusals come back as Outcome texts, database failures are thrown.
#include "core/money.h"
#include "core/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "admin/engine/namespace.h"

namespace admin {

// ---- Operators (kzm_admin) ----

inline constexpr int kOperatorNameMax = 16;
inline constexpr int kOperatorPasswordMax = 16;

struct OperatorInput {
    QString name;
    QString role;     // r_sn
    QString password; // as typed; empty on modify keeps the stored one
    QString confirm;
    Money roundOff;   // a_zreoje
};

// "只有系统管理员才能设置系统管理员！": the administrator role "100001" is given,
// and an operator holding it is changed or removed, by the administrator alone.
QString AdministratorRoleRefusal();

// Add: name required and unique, both passwords equal; the password is stored
// as its Argon2id hash. Gives the new code.
Outcome<QString> AddOperator(const OperatorInput& in);
// Modify the operator row `id` (never "admin"); a new password only when typed.
Outcome<> ModifyOperator(qint64 id, const OperatorInput& in);
// "系统管理员不能修改！" for the built-in operator "admin".
Outcome<> CheckOperatorModify(const QString& name);
// Business first ("该操作员已发生过业务，不能删除！"), then "admin".
Outcome<> CheckOperatorDelete(const QString& code);
Outcome<> DeleteOperator(const QString& code);

// The copy that "复制操作员" holds for "粘贴操作员".
struct CopiedOperator {
    QString name; // "复制 " + the copied name
    QString role;
    QString storedPassword;
    Money roundOff;
};
CopiedOperator CopyOperator(const QString& code);
// A new operator from the copy: its name is the copy's name followed by the
// new code. Gives the new code.
Outcome<QString> PasteOperator(const CopiedOperator& copy);

// ---- Roles (kzm_role) ----

struct RightGroupInfo {
    const char* column; // cggl …
    QString caption;    // 采购管理 …
    QStringList rights; // captions by position
};
// The eight groups in the order of the rights tree.
const QList<RightGroupInfo>& RightGroups();

// Ticks per group, in the order of RightGroups(); a missing tick is clear.
using RightTicks = QList<QList<bool>>;
// The eight rights texts, each exactly as long as its group.
QStringList RightsTexts(const RightTicks& ticks);
// Ticks from stored texts (a short or missing text leaves the rest clear).
RightTicks TicksFromTexts(const QStringList& texts);
RightTicks AllTicks(bool on);

Outcome<QString> AddRole(const QString& name, const RightTicks& ticks);
// "系统管理员不能修改！" for the built-in role.
Outcome<> ModifyRole(const QString& code, const QString& name, const RightTicks& ticks);
Outcome<> CheckRoleModify(const QString& code);
// In use first ("该角色已在使用，不能删除！"), then the built-in role.
Outcome<> CheckRoleDelete(const QString& code);
Outcome<> DeleteRole(const QString& code);
// The stored texts of a role, in the order of RightGroups().
QStringList RoleRightsTexts(const QString& code);

// ---- Company data and system parameters ----

struct CompanyData {
    QString name, shortName, phone, address;
};
struct SystemParameters {
    int purchasePrice = 0; // cs_cgdj 0 average, 1 latest, 2 preset
    bool editSalesPrice = true, saleWithoutStock = true, originalDocNo = false, autoGoodsCode = true,
         returnSupplierGoodsOnly = true, returnSoldGoodsOnly = true, specialPricePoints = false,
         posEditPrice = false, cashBank = false, posHeldTodayOnly = true;
    int posDecimals = 0, amountDecimals = 2, quantityDecimals = 0;
};
CompanyData LoadCompanyData();
SystemParameters LoadParameters();
// Both names are required ("公司信息必须填写！"). Updates the rows in place, so
// every column the window does not show keeps its value; one transaction.
Outcome<> SaveSystemSettings(const CompanyData& company, const SystemParameters& params);

} // namespace admin
