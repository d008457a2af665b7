#pragma once
// Rules of the payment methods kzm_fkfs and of the cash and bank accounts
// kzm_yhzh with their balances.
//
// The cash and bank journal (kzm_xjyh.xj_kmmc) and the pending documents
// (kzm_shdj.sh_kmmc) name an account by its name, so account names are kept
// unique and an account with business keeps its name. Balances are always
// written by the account's code.
#include "core/money.h"
#include "masterdata/engine/mdinput.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

inline constexpr int kPaymentMethodMax = 32;
// Add: the trimmed name is required ("付款方式必须填写！"), stored through
// SanitizeText; names may repeat. Gives the new code.
Outcome<QString> AddPaymentMethod(const QString& name);
void DeletePaymentMethod(const QString& code);

struct AccountInput {
    QString type;
    QString name;
    QString note;
    Money balance; // the opening balance typed in the dialog
};

inline constexpr int kAccountTypeMax = 32;
inline constexpr int kAccountNameMax = 16;
inline constexpr int kAccountNoteMax = 64;
inline const QString kCashAccountName = QStringLiteral("现金");

// Add: the name ("账户名称必须填写！") and then the type ("账户类型必须填写！")
// are required; the name may not be another account's ("账户名称不能重复！").
// Texts through SanitizeName; the balance starts at the typed amount. Gives
// the new code.
Outcome<QString> AddAccount(const AccountInput& in);
// Whether postings name the account: a journal row, or a pending document.
bool AccountHasBusiness(const QString& code);
// Whether a journal row names the account (its opening amount is then fixed).
bool AccountHasJournal(const QString& code);
// Modify: "“现金”不能修改！" for the cash account; the checks of add. An
// account with business keeps its name ("该银行账户已有业务发生，不能修改账户名称！")
// and its balance: the typed balance is written only while no posting has
// touched the account.
Outcome<> ModifyAccount(const QString& code, const AccountInput& in);
// "“现金”不能删除！", "该银行账户已有业务发生，不能删除！" (journal or pending
// documents), "该银行账户余额不为零，不能删除！".
Outcome<> CheckAccountDelete(const QString& code);
Outcome<> DeleteAccount(const QString& code);
// Replaces the balance by the opening amount; refused with
// "该银行账户已有业务发生，不能建立期初帐！" once a journal row names the account.
Outcome<> SetAccountOpeningAmount(const QString& code, Money amount);

} // namespace masterdata
