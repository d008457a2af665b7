#pragma once
// Rules of the two partner registers (customers kzm_khxx, suppliers
// kzm_ghsxx), of their dictionaries (customer and supplier types, regions,
// settlement methods), of the copy from one register to the other and of the
// partner info box. Plain functions on plain values; the windows only call them.
#include "core/ledger.h"
#include "core/money.h"
#include "masterdata/engine/mdinput.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

enum class PartnerSide { Customer, Supplier };
inline bool IsCustomer(PartnerSide side) { return side == PartnerSide::Customer; }
// One side's text of a pair written the customers' first, for tables that
// set the two sides side by side: `const BySide n{side}; n("客户名称", "供货商名称")`.
struct BySide {
    PartnerSide side;
    QString operator()(const char* forCustomers, const char* forSuppliers) const
    {
        return QString::fromUtf8(IsCustomer(side) ? forCustomers : forSuppliers);
    }
};

// A partner as typed in its dialog (texts untrimmed; the rules trim them).
struct PartnerInput {
    QString name;
    QString contact;
    QString phone;
    QString address;
    QString note;
    QString type;       // the type's name (kt_name / gt_name), empty for none
    QString zone;       // the region's name
    QString settlement; // suppliers only: the settlement method's name
    bool isDefault = false;
    bool forbidden = false;
};

// Most characters the dialogs take (the note of a supplier is cut to 64 when stored).
inline constexpr int kPartnerNameMax = 64;
inline constexpr int kPartnerContactMax = 16;
inline constexpr int kPartnerPhoneMax = 32;
inline constexpr int kPartnerAddressMax = 64;
inline constexpr int kPartnerNoteMax = 255;
inline constexpr int kSupplierNoteStored = 64;

// The partner's texts as the windows and messages use them.
struct PartnerTexts {
    QString table, sn, name, jm, lxr, tele, address, note, lwje, isDefault, forbid, pl, type, zone;
    QString nameCaption;     // "客户名称"
    QString emptyName;       // "客户名称必须填写！"
    QString exists;          // "客户已经存在！"
    QString hasBusiness;     // "该客户已发生过业务，不能删除！"
    QString builtIn;         // "该客户为系统内置客户，不能删除！"
    QString confirmDelete;   // "您确定要删除当前客户吗？"
    QString ledgerKind;      // "kh" / "ghs"
};
const PartnerTexts& PartnerOf(PartnerSide side);

// Add: trimmed name required and not yet used (as typed or as it would be
// stored), texts within their limits; marking the partner default clears the
// flag on every other one. The new code is NextMasterCode of the table; the
// balance, the counter and the display balance start at 0. One transaction.
// Gives the new code.
Outcome<QString> AddPartner(PartnerSide side, const PartnerInput& in);
// Modify the partner with the code: the same checks (the name may not be
// another partner's); the balance columns are never touched.
Outcome<> ModifyPartner(PartnerSide side, const QString& code, const PartnerInput& in);
// Whether the modify dialog keeps the name locked: customers with sales,
// customer returns, receipts or ledger rows other than an opening row;
// suppliers with purchase receipts, purchase returns or payments.
bool PartnerHasBusiness(PartnerSide side, const QString& code);
// Refused when the partner cannot be deleted: the built-in partner
// "100001" never goes (the seed goods name the built-in supplier); any row of any table
// that holds its code (documents, returns, pending documents, payments,
// contracts, quotations, contact logs, goods, scratch lines …), a ledger row
// of its kind, or a balance other than 0 give the "has business" message.
Outcome<> CheckPartnerDelete(PartnerSide side, const QString& code);
// Checks again and deletes in one transaction.
Outcome<> DeletePartner(PartnerSide side, const QString& code);
void SetPartnerForbidden(PartnerSide side, const QString& code, bool forbidden);
// Sets every supplier's display column ghs_lwje2 to what the firm owes it now
// (PartnerBalanceOf, PartnerOwedColumn).
void RefreshSupplierDisplayBalances();

// Makes a partner of `target` from the partner of the other side with the
// code: name, contact, phone, address, note, type name and region carried
// over, a new code, short code from the name, flags and balances 0 (a new
// supplier has no settlement method). Gives the new code. Refused when the
// target register already has a partner of that name; a code that names no
// partner gives an empty code (nothing made, nothing to tell).
Outcome<QString> CopyPartner(PartnerSide target, const QString& sourceCode);

// The dictionaries of the partner dialogs.
enum class PartnerDict { CustomerType, SupplierType, Zone, Settlement };
struct PartnerDictTexts {
    QString table, sn, name, isDefault; // isDefault empty: no default flag
    QString gridCaption;  // "客户类型"
    QString panelCaption; // "客户类型："
    QString windowTab;    // "客户类型设置"
    QString emptyName, exists, inUse, confirmDelete;
    int maxLength;
};
const PartnerDictTexts& DictOf(PartnerDict dict);
// Add or rename a row: trimmed name required, within the limit and not yet in
// the dictionary; marking it default clears the flag on the others. Stored
// through SanitizeName. An add gives the new code.
Outcome<QString> AddDictEntry(PartnerDict dict, const QString& name, bool isDefault);
Outcome<> ModifyDictEntry(PartnerDict dict, const QString& code, const QString& name, bool isDefault);
// Refused while a partner stores the row's name.
Outcome<> CheckDictDelete(PartnerDict dict, const QString& code);
Outcome<> DeleteDictEntry(PartnerDict dict, const QString& code);

// What the partner info box shows.
struct PartnerInfo {
    bool found = false;
    QString name, contact, phone, address, note;
    std::optional<PartnerBalance> balance; // none when no partner has the code
};
// kind "ghs" or "kh"; the contact data and totals of the partner with the code.
PartnerInfo LoadPartnerInfo(const QString& kind, const QString& code);

} // namespace masterdata
