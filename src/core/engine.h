#pragma once
// The two database engines: embedded SQLite (a file per account set in the
// folder "data", the default) and a PostgreSQL server that several
// workstations share (a database per account set). Statements elsewhere are
// the same for both; this unit holds the few places where the engines differ:
// opening a connection, the column types and key of the schema, reading the
// catalogue of tables, the start of a transaction, the kind of a result column,
// and copying a whole database for backup and restore.
#include "core/query.h"

#include <QSqlError>
#include <QString>
#include <QStringList>

class QSqlQuery;
class QSqlRecord;

namespace engine {

// True when the settings choose the server engine (read again each time a
// connection is opened).
bool IsServer();
// The same read from the settings now.
bool ServerChosen();

// Opens the connection `conn` on the database of the file name ("kzm.mdb",
// "codeinfo.dll", an account set's file): the file in the folder "data",
// created when missing, or on the server the database of that name, which
// must be there unless `createOnServer` (the account-set catalogue) lets it
// be created; `created` tells whether it was. Throws a DbError in Chinese
// when it cannot be opened, saying what failed and which setting to check.
void Open(const QString& conn, const QString& fileName, bool* created, bool createOnServer = false);
// What a failed connection to the server means for the user, in Chinese,
// from the client library's text: what failed (password, server not running
// or not listening, no route, database missing ...) and which setting to
// check; `database` is the database asked for.
QString ConnectRefusal(const QString& engineText, const QString& database);
// The server's database that stands for a file name ("kzm.mdb" is the
// configured database, others add their stem); empty for a name that cannot be one.
QString ServerDatabaseOf(const QString& fileName);

// Schema: the key column, a flag column, a text column (case-insensitive
// compare), a date-time column, a column of bytes.
QString IdColumnDdl();
QString FlagTypeDdl();
QString TextTypeDdl();
QString DateTimeTypeDdl();
QString BytesTypeDdl();

// Keys of the server's indexes for reads that seek once per partner. The
// server compares its caseless text by lowering both sides under the books'
// collation at every step down an index, some 50 µs a seek on a big table;
// these keys are lowered or kept once, when a row is written, and compared
// as bytes. A caseless key matches the same rows as the column's own
// compare; a text key (dates) orders as the text stands, which for the
// program's dates is their order in time. SQLite's caseless compare is cheap:
// there each key is the column itself.
QString CaselessKeySql(const QString& expr);
QString TextKeySql(const QString& expr);

// Lets a text column of a table hold up to `width` characters (the width is
// a check on its length), keeping every row, id and index: the server
// replaces the check; SQLite, which cannot change a check, builds the table
// anew from its stored definition with the wider check. Runs inside the
// caller's transaction.
void WidenTextColumn(const QString& table, const QString& column, int width);

// Statements over the catalogue of the database.
QString CountTablesSql();         // number of tables
QString TableExistsSql();         // ? = table name; a row when it exists
QString ColumnExistsSql();        // ? = table, ? = column; a row when it exists
QString TablesWithColumnSql();    // ? = column; one row per table name
QString LastInsertIdSql();        // the id of the row the last insert made

// How many rows one statement that writes many rows of a table carries. On
// SQLite a statement runs in the program, so a row a statement, prepared once
// and run again, costs least; each statement to the server is a round trip,
// so it takes many rows at once.
int RowsPerStatement();

// Opens the outermost transaction on the connection. SQLite takes the write
// lock of the file; the server takes one lock on the books. Either way writing
// units run one after the other, as if alone, and a unit waits for another
// (the wait notice of dcomm.h is told) up to ten seconds before it fails with
// a Chinese message, having changed nothing.
void Begin(const char* conn);
// Chinese text for an engine error that the user should read as such
// (another workstation holding the books too long); empty for others.
QString FriendlyError(const QSqlError& e);
// What the user reads when the server dropped the connection under a
// statement: nothing was saved, and the next operation connects again.
QString LostConnectionText();
// What the status bar says while a save waits for another workstation's.
QString WaitingText();

// The kind of a column of a statement's result.
ColumnKind KindOfColumn(const QSqlQuery& q, int col);
// The same with the result's record already at hand (one call per column).
ColumnKind KindOfColumn(const QSqlQuery& q, const QSqlRecord& rec, int col);
// The kind of a server result column of the type (its oid).
ColumnKind KindOfServerColumn(int type);

// Whole-database copies for backup and restore. The server form uses
// pg_dump's custom format; SQLite copies the open file consistently.
// BackupTo writes the database of `conn` to `target`.
void BackupTo(const char* conn, const QString& target);
// RestoreInto checks the backup and loads it as the database of `fileName`:
// into a new database first, which replaces the old one only when the load
// succeeded. The connection to that database must be closed.
void RestoreInto(const QString& backup, const QString& fileName);
// Drops the database of the file name (an account set being deleted). The
// connections to it must be closed.
void DropDatabase(const QString& fileName);
// True when the database of the file name exists.
bool DatabaseExists(const QString& fileName);
// Writes a consistent copy of the database of the file name (an account set
// that no connection of this program holds open) to `target`, in the form
// BackupTo writes. Throws a DbError when the database is missing or damaged.
void BackupDatabaseFile(const QString& fileName, const QString& target);
// Makes the database of `toFile` a copy of the database of `fromFile`: a
// backup of the source loaded through RestoreInto, so the target is replaced
// only by a complete, checked copy.
void CopyDatabase(const QString& fromFile, const QString& toFile);

} // namespace engine
