#pragma once
// The business database of an account set: every table with its seed rows,
// the rebuilds that data clearing and the first-use guide run, and the
// numbered upgrades that bring an older database up to date when it is opened.
// Each operation runs in one transaction: when a statement fails, the database
// stays as it was and the DbError names the table.
#include <QList>
#include <QString>
#include <QStringList>

// The 151 tables of the business database, in creation order (the order of
// their descriptions).
QStringList SchemaTables();
// The master, settings and member tables that RecreateBusinessTables keeps.
QStringList SchemaKeptTables();
// The scratch tables: rows a window keeps under its key in yl_djh (its
// reserved document number or a key of its own, core/document.h), in
// creation order.
QStringList SchemaScratchTables();

// What the description of a table declares: its columns after `id` in table
// order (declared types as "money", "varchar (16)", "bit not null" ...), the
// column lists of its indexes, and the number of its seed rows.
struct SchemaColumn {
    QString name;
    QString declared;
};
QList<SchemaColumn> SchemaColumns(const QString& table);
QStringList SchemaIndexes(const QString& table);
int SchemaSeedCount(const QString& table);

// The schema version of a database this program creates: the number of the
// last upgrade.
int LatestSchemaVersion();
// Runs, in order, each upgrade whose number is above the version stored in the
// database, each in one transaction together with storing its number; a
// failing upgrade leaves the database and its version as they were. A
// database of a later version than this program knows is refused.
void UpgradeSchema();

// Drops the table when it exists, creates it empty with its indexes and
// inserts its seed rows.
void CreateTable(const QString& table);
// Every table, in creation order: afterwards the database holds exactly the
// seed rows (the only operator is "admin", without password) and is of the
// latest schema version.
void CreateAllTables();
// Every table but the kept ones starts again from its seed rows.
void RecreateBusinessTables();
// Goods stay with total stock 0; besides the business tables, stock per
// warehouse, suppliers, customers, their types and regions and the members
// start again from their seed rows.
void ResetKeepGoods();
// Adds the receivables and payables ledger with one numbered opening row per
// partner holding a balance, and the rights column of its function group.
// One of the upgrades, for a database that lacks the ledger.
void UpgradeAddLedger();

// On the catalogue connection: creates kzm_xtzt with the row of the built-in
// account set when the table is missing.
void CreateCatalogTables();
