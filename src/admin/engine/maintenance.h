#pragma once
// Rules of the maintenance windows: backup and restore of the current
// database, the operation log, year-end closing and data clearing. Plain
// functions on the main connection; refusals come back as Outcome texts.
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/outcome.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "admin/engine/namespace.h"

class DatedRows;

namespace admin {

// ---- Backup and restore ----

inline constexpr int kBackupPathMax = 200; // kzm_backup.back_path

struct BackupSettings {
    bool autoBackup = false;
    int hours = 1; // 1 to 24
    QString path;
    bool onExit = false;
};
std::optional<BackupSettings> LoadBackupSettings();
// Replaces the settings row. "备份路径必须填写！" for an empty path; a path
// longer than its column is refused rather than silently dropped.
Outcome<> SaveBackupSettings(const BackupSettings& s);

// An account set's name as the start of a file name in a chosen folder: path
// separators, characters file systems refuse, control characters and ".."
// become "_", leading dots and blanks are dropped, so the name can never lead
// the file elsewhere; "帐套" when nothing is left.
QString FileNameOfSet(const QString& accountSetName);
// The account set's name (as FileNameOfSet makes it), the time
// "yy_MM_dd_HH_mm_ss" and ".DAT" in the folder; a separator is added unless
// the folder ends with one.
QString BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at);

// Writes a consistent copy of the open database to `target` (a file the owner
// alone may read), then checks that the copy opens and passes the engine's
// integrity check. Refused with the reason when anything fails; no partial
// file is left under the target's name.
// `setFile` names another account set's database ("kzm_100002.mdb"), which
// no connection holds open; empty for the open database.
Outcome<> BackupDatabaseTo(const QString& target, const QString& setFile = {});
// A backup under BackupFileName in the folder; gives the file written.
Outcome<QString> BackupDatabase(const QString& folder);

// Checks that the file is a database of this system: it opens as SQLite,
// passes the integrity check and holds the system's master tables.
Outcome<> CheckRestoreFile(const QString& file);
// Checks the file, closes the connections, puts the file in place of the
// current database (atomically: a copy under a temporary name in the data
// folder, then a rename) and reconnects; books known damaged are sound again
// (SetBooksDamaged). On any refusal or failure the current database stays as
// it was and is connected again.
Outcome<> RestoreDatabase(const QString& file);

// The folder of the safety backups: the configured backup folder when it
// exists, else the data folder (never the program's folder, which is not
// writable once the program is installed).
QString SafetyBackupFolder();
// The safety backup before year-end closing, data clearing and the stock
// sync: "系统数据库" + time stamp + ".Dat" in SafetyBackupFolder(). Gives the
// file written.
Outcome<QString> SafetyBackup();

// ---- Damaged books ----

// Takes what the full check of the open database found: for damage, the
// books are set damaged (SetBooksDamaged: every posting and save refuses
// until they are repaired or restored) and the text to show is given, naming
// the file, what is damaged and the way back; empty when they are sound.
QString NoteFullCheck(const FullCheckResult& r, const QString& path);
// The repair of damaged indexes: a copy of the database as it stands
// ("重建索引前" + time stamp + ".Dat" in SafetyBackupFolder()), every index
// rebuilt from its table, the whole file checked again. Gives the copy and
// lets the books be written again; refused with the way to restore a backup
// (the books stay damaged) when the copy cannot be written, the rebuild fails
// or damage remains.
Outcome<QString> RebuildDamagedIndexes();

// ---- Operation log ----

struct LogFilter {
    QString from, to; // "yyyy-MM-dd"
    QString keyword;
};
SqlText LogQuery(const LogFilter& f);
// Empties the whole log; needs right qtcz 11.
Outcome<> ClearLog();

// ---- Year-end closing ----

// The deletion of the dated sales, customer returns, receipts and purchase
// returns, each with its lines, belongs to their owners, the sales and the
// purchasing engine;
// the sales engine, above this one and the purchasing engine, hands them over
// at start-up with its kinds of documents. Closing a year and clearing a span
// of days throw inside their transaction, deleting nothing, while one is
// missing.
using DatedDeletion = void (*)(const DatedRows& rows);
void SetSaleDeletion(DatedDeletion deleteDated);
void SetCustomerReturnDeletion(DatedDeletion deleteDated);
void SetReceiptDeletion(DatedDeletion deleteDated);
void SetPurchaseReturnDeletion(DatedDeletion deleteDated);

// Progress: step done of steps.
using Progress = std::function<void(int done, int steps)>;
// Closes the year in one transaction: the summary row of kzm_nj, every
// document and running figure dated in or before the year deleted (the
// sales, the movement journal and the month rows by their owners), the
// partner ledger replaced by one opening row per partner with a balance.
// "2025年已经结算过了，不能重复结算！" for a year closed before.
Outcome<> CheckCloseYear(const QString& year);
Outcome<> CloseYear(const QString& year, const Progress& progress = {});
// The closed years, newest first, with the derived totals.
SqlText ClosedYearsQuery();

// ---- Data clearing ----

enum class ClearMode {
    KeepMasterData,         // 保留基本信息
    KeepMasterDataAndStock, // 保留基本信息，并将库存信息转为期初建账
    Everything,             // 删除所有数据
    KeepGoods,              // goods and operators kept (stock totals 0), the rest cleared
    DateRange,              // 删除指定时间的营业信息
};
// One transaction. The date range applies to DateRange only ("yyyy-MM-dd").
void ClearData(ClearMode mode, const QString& from = {}, const QString& to = {}, const Progress& progress = {});

} // namespace admin
