#pragma once
// What is particular to the database engine behind a business database: the
// stored schema version, the integrity check when a file is opened, the
// user's text for a failed statement, and the refusal of a data folder on a
// network file system. The rest of the program reaches these only through
// here, so another engine gives each of them its own form in this one place.
#include "core/dcomm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class QSqlError;
class QThread;

// The schema version stored in the database; 0 for a database from before
// versions were kept.
int ReadSchemaVersion(const char* connection = kMainConnection);
// Stores the version. Inside a transaction it is undone with the transaction.
void WriteSchemaVersion(int version, const char* connection = kMainConnection);

// Checks the structure of the open database file before anything writes to
// it; throws a DbError naming the file and pointing to a backup when it is
// damaged. The engine's findings are the error's detail. With a budget (in
// milliseconds) the check stays within it on a large file: the schema, then
// every table with its indexes, the smallest first (the settings and master
// data the start reads), as long as the budget lasts; what is left is read by
// the full check after the login. A file small beside the budget, and one
// checked without a budget, are checked whole.
void CheckDatabaseIntegrity(const QString& connection, const QString& path, qint64 budgetMs = -1);
// The budget of the check when the program opens a database file: the start
// opens the books within its splash. A test may set another; a negative one
// lifts it.
qint64 StartCheckBudgetMs();
void SetStartCheckBudgetMs(qint64 ms);

// ---- The full check of a database file ----
//
// The check when a file is opened reads the structure of every page but not
// whether each index still holds exactly the rows of its table; the full
// check does, and reads the whole file to do it. It runs after the login, in
// the background, on a read-only connection of its own: a reader never holds
// up a writer of this engine, so the start and the postings go on meanwhile.

enum class BookDamage {
    None,    // sound (or not checked: see CheckDatabaseFileFully)
    Indexes, // every table reads in full; the damage lies in the indexes
    Tables,  // a table itself is damaged
};
struct FullCheckResult {
    BookDamage damage = BookDamage::None;
    QStringList findings; // the engine's own findings, for the log
    QString failure;      // why the check itself could not run; empty when it ran
    qint64 elapsedMs = 0;
    QString fileId;       // which file was checked (see IsFileChecked)
};
// Runs the engine's full integrity check on the database file, then tells
// index damage from table damage by reading every table in full without its
// indexes. Any thread may call it; it touches no connection of the program.
FullCheckResult CheckDatabaseFileFully(const QString& path);
// True when the file at `path` is still the one the result is about, not
// one put in its place since (a restore).
bool IsFileChecked(const FullCheckResult& r, const QString& path);

// Runs CheckDatabaseFileFully on a thread of its own and hands the result to
// `done` on the thread of `receiver` (not at all once the receiver is gone).
// Destroying the runner stops a check still running and waits for it.
class BackgroundFullCheck {
public:
    BackgroundFullCheck();
    ~BackgroundFullCheck();
    BackgroundFullCheck(const BackgroundFullCheck&) = delete;
    BackgroundFullCheck& operator=(const BackgroundFullCheck&) = delete;
    void start(const QString& path, QObject* receiver, std::function<void(const FullCheckResult&)> done);
    bool running() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    QThread* thread_ = nullptr;
    void stop();
};

// The file of the database open on the connection.
QString DatabaseFilePath(const char* connection = kMainConnection);
// Writes the database of the connection to `target` page by page as it
// stands, damaged pages included, without reading its tables: the copy kept
// before a repair. Throws a DbError when the copy cannot be written.
void CopyDatabaseAsIs(const QString& target, const char* connection = kMainConnection);
// Rebuilds every index of the database on the connection from its tables.
void RebuildIndexes(const char* connection = kMainConnection);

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
