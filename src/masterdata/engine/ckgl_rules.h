#pragma once
// Rules of the warehouse register kzm_ckxx.
#include "core/dcomm.h"
#include "masterdata/engine/mdinput.h"

#include <QString>

#include "masterdata/engine/namespace.h"

namespace masterdata {

struct WarehouseInput {
    QString name;
    QString keeper;
    QString phone;
    QString address;
    QString note;
    bool isDefault = false; // ck_default "默认仓库"
    bool isPos = false;     // ck_pos "默认POS仓库"
};

inline constexpr int kWarehouseNameMax = 32;
inline constexpr int kWarehouseKeeperMax = 16;
inline constexpr int kWarehousePhoneMax = 32;
inline constexpr int kWarehouseAddressMax = 32;
inline constexpr int kWarehouseNoteMax = 64;

// Add: the trimmed name is required ("仓库名称必须填写！"; names may repeat);
// a ticked flag is first cleared on every warehouse. The new warehouse gets
// its row of the current month in the stock summary (the month's rows of the
// other warehouses are made first when the month has none yet). One transaction.
// Gives the new code.
Outcome<QString> AddWarehouse(const WarehouseInput& in);
// Modify the warehouse with the code; its code never changes.
Outcome<> ModifyWarehouse(const QString& code, const WarehouseInput& in);
// Refused when the warehouse cannot be deleted: stock rows first
// ("该仓库中有商品，不能删除！"), then the built-in warehouses "100001" and
// "100002", then any other table naming it (documents, pending documents,
// transfers, stocktakes …; the month rows of the stock summary do not count).
Outcome<> CheckWarehouseDelete(const QString& code);
// Checks again and deletes in one transaction (its month rows stay).
Outcome<> DeleteWarehouse(const QString& code);

// The statement of the warehouse list, newest first. A keyword keeps the
// warehouses whose name, short code, keeper, phone or address contain it
// (KeywordCondition).
SqlText WarehouseListSql(const QString& keyword);
// The search dialog's conditions, all to be met: the name (in the name or the
// short code), the keeper, the phone and the address; empty fields are left out.
SqlText WarehouseSearchSql(const QString& name, const QString& keeper, const QString& phone, const QString& address);

} // namespace masterdata
