#pragma once
// The descriptions of the tables, one file per group of tables. Only
// core/schema.cpp reads them; everything else goes through core/schema.h.
#include <vector>

namespace schema {

// One table: whether a rebuild of the business tables keeps it (master data,
// settings, members); its columns after `id`, one "name declared-type" per
// line in table order (types as the table definitions declare them: "money",
// "varchar (16)", "bit not null" ...), given in one or more pieces so that
// twin tables share theirs; the columns of each index ("ck_sn, g_sn"); and
// the seed rows as insert statements of constant values, in insert order.
// Tables are created in the order of the lists below, each list in its order.
// A scratch table holds rows a window keeps while it is open (staged lines,
// computed lines, a preview): each row carries the key of the window that
// owns it in yl_djh (kScratchKeyColumn, indexed), and goes when that key's
// reservation is given up.
struct TableDef {
    const char* name = nullptr;
    bool kept = false;
    std::vector<const char*> columns;
    std::vector<const char*> indexes;
    std::vector<const char*> seeds;
    bool scratch = false;
};
using TableDefs = std::vector<TableDef>;

// The column of a scratch table that holds its owner's key.
inline constexpr const char* kScratchKeyColumn = "yl_djh varchar (16)";

const TableDefs& GoodsTables();
const TableDefs& PartnerTables();
const TableDefs& StockTables();
const TableDefs& DocumentTables();
const TableDefs& InventoryTables();
const TableDefs& FinanceTables();
const TableDefs& ProductionTables();
const TableDefs& PosTables();
const TableDefs& AdminTables();
const TableDefs& MemberTables();
// The account-set catalogue kzm_xtzt, which lives in its own file.
const TableDef& CatalogTable();

} // namespace schema
