#pragma once
// What is particular to the database engine behind a business database: the
// stored schema version, the integrity check when a file is opened, the
// user's text for a failed statement, and the refusal of a data folder on a
// network file system. The rest of the program reaches these only through
// here, so another engine gives each of them its own form in this one place.
#include "core/dcomm.h"

#include <QString>
#include <functional>

class QSqlError;

// The schema version stored in the database; 0 for a database from before
// versions were kept.
int ReadSchemaVersion(const char* connection = kMainConnection);
// Stores the version. Inside a transaction it is undone with the transaction.
void WriteSchemaVersion(int version, const char* connection = kMainConnection);

// Checks the structure of the open database file before anything writes to
// it; throws a DbError naming the file and pointing to a backup when it is
// damaged. The engine's findings are the error's detail.
void CheckDatabaseIntegrity(const QString& connection, const QString& path);

// The DbError for a failed statement: a Chinese message saying what happened
// and that nothing was saved; the engine's own text is the error's detail.
DbError EngineError(const QSqlError& error, const QString& statement);
// The same from the engine's result code and text.
DbError EngineError(int code, const QString& engineText, const QString& statement);

// The type of the file system holding a folder ("ext4", "nfs", "cifs",
// "fuse.sshfs" ...); empty when it cannot be told.
QString FileSystemType(const QString& folder);
// True for the network file systems on which the database file cannot be
// shared safely.
bool IsNetworkFileSystem(const QString& type);
// Test hook: replaces how FileSystemType finds the type. An empty function
// restores the real one.
using FileSystemProbe = std::function<QString(const QString& folder)>;
void SetFileSystemProbe(FileSystemProbe probe);
// Throws a DbError when the data folder (or, while it does not exist yet, the
// folder that will hold it) lies on a network file system.
void CheckLocalDataFolder(const QString& folder);
