#pragma once
// The business database of an account set: every table with its seed rows,
// the rebuilds that data clearing and the first-use guide run, and the
// upgrades that the main window's activation brings an older database through.
// Each operation runs in one transaction: when a statement fails, the database
// stays as it was and the DbError names the table.
#include <QString>
#include <QStringList>

// The 149 tables of the business database, in creation order.
QStringList SchemaTables();
// The master, settings and member tables that RecreateBusinessTables keeps.
QStringList SchemaKeptTables();

// Drops the table when it exists, creates it empty with its indexes and
// inserts its seed rows.
void CreateTable(const QString& table);
// Every table, in creation order: afterwards the database holds exactly the
// seed rows (the only operator is "admin", without password).
void CreateAllTables();
// Every table but the kept ones starts again from its seed rows.
void RecreateBusinessTables();
// Goods stay with total stock 0; besides the business tables, stock per
// warehouse, suppliers, customers, their types and regions and the members
// start again from their seed rows.
void ResetKeepGoods();
// Adds the receivables and payables ledger with one numbered opening row per
// partner holding a balance, and the rights column of its function group.
void UpgradeAddLedger();
// The checks of every main-window activation: adds the requisition amount
// column when it is missing, runs UpgradeAddLedger when the ledger is missing,
// creates the document number reservations when they are missing.
void RunSchemaProbes();

// On the catalogue connection: creates kzm_xtzt with the row of the built-in
// account set when the table is missing.
void CreateCatalogTables();
