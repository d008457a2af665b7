/*
 * Backs up, checks and restores the database, handles damage found in it, reads and clears the
 * operation log, closes years and clears data. A backup, and a restore outside server mode, is
 * first written under a temporary name, checked, and then renamed over its target. Damage is
 * passed to SetBooksDamaged, whose text stops saving until a restore or an index rebuild has
 * succeeded. Year-end closing and date-range clearing share the table-driven DeleteDated inside
 * their own transaction. The four document deletions it calls must be handed over through the
 * setters before either of them runs.
 */
#include "admin/engine/maintenance.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "core/engine.h"
#include "core/programfolder.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "core/period.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/rights.h"
#include "core/schema.h"
#include "core/search.h"
#include "core/settlement.h"
#include "core/settings.h"
#include "core/stockbook.h"
#include "core/waitingdocs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDebug>
#include <QUuid>

#include <cstdio>

#include "admin/engine/namespace.h"

namespace admin {

namespace {

// How many of the tables that every database of this system holds since its
// first version a file has (one statement: this file names no family's table
// alone).
const char* const kMasterTablesFound =
    "select count(*) from sqlite_master where type='table' and name in "
    "('kzm_admin', 'kzm_role', 'kzm_xtcs', 'kzm_company', 'kzm_goods', 'kzm_ckxx', 'kzm_jhd', 'kzm_log')";
// Must equal the number of names in the query above. CheckSqliteFile compares for equality, so
// changing one without the other would refuse sound databases.
const int kMasterTableCount = 8;

// Opens a SQLite file on a private read-only connection and checks it: the
// refusal text, or empty when it is a sound database of this system.
QString CheckSqliteFile(const QString& file, bool requireSystemTables)
{
    {
        // A SQLite 3 file starts with these 16 bytes, the closing zero included, hence the
        // explicit length. An empty file fails here too, although SQLite itself would open it as
        // an empty database.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("无法打开文件：") + QDir::toNativeSeparators(file);
        if (f.read(16) != QByteArray("SQLite format 3\0", 16)) return QStringLiteral("所选文件不是本系统的数据库文件！");
    }
    // addDatabase replaces a connection of the same name, so a fresh name per check keeps this one
    // apart from the main connection and from other checks.
    const QString conn = QStringLiteral("kzm_check_") + QUuid::createUuid().toString(QUuid::Id128);
    QString refusal;
    {
        // The inner block ends the life of db and its queries before removeDatabase runs; Qt
        // requires that no handle to a connection is left when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(file);
        // Besides preventing writes, this mode keeps SQLite from creating the file when it is
        // missing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            refusal = QStringLiteral("所选文件不是本系统的数据库文件！");
        } else {
            QSqlQuery q(db);
            // A sound file gives the single row "ok", a damaged one gives rows of findings, so the
            // first row decides. A successful open proves little, because SQLite reads the content
            // only when a statement needs it.
            if (!q.exec(QStringLiteral("pragma integrity_check")) || !q.next() ||
                q.value(0).toString() != QLatin1String("ok")) {
                refusal = QStringLiteral("数据库文件已损坏：") + QDir::toNativeSeparators(file);
            } else if (requireSystemTables) {
                QSqlQuery e(db);
                if (!e.exec(QLatin1String(kMasterTablesFound)) || !e.next() || e.value(0).toInt() != kMasterTableCount)
                    refusal = QStringLiteral("所选文件不是本系统的数据库文件！");
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conn);
    return refusal;
}

// Local time to the second, joined by underscores because colons are not allowed in Windows file
// names: 14:07:09 ends the stamp as "14_07_09".
QString Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yy_MM_dd_HH_mm_ss"));
}

// An empty Progress is allowed and is skipped here, so the callers need no test of their own.
void Step(const Progress& progress, int done, int steps)
{
    if (progress) progress(done, steps);
}

} // namespace

// ---- Backup and restore ----

std::optional<BackupSettings> LoadBackupSettings()
{
    Query q(QStringLiteral("BackupSettings"));
    q.setSql(QStringLiteral("select back_auto, back_sj, back_path, back_exit from kzm_backup order by id limit 1"));
    q.open();
    if (q.eof()) return std::nullopt;
    // Empty text, "0" and "False" mean off and other text means on, so "1", "True" and "-1" all
    // switch the setting on.
    auto flag = [](const QString& t) { return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("False")); };
    BackupSettings s;
    s.autoBackup = flag(q.str(QStringLiteral("back_auto")));
    // Text that is not a number gives 0 and so becomes 1 hour; 48 becomes 24.
    s.hours = qBound(1, q.str(QStringLiteral("back_sj")).toInt(), 24);
    s.path = q.str(QStringLiteral("back_path"));
    s.onExit = flag(q.str(QStringLiteral("back_exit")));
    return s;
}

Outcome<> SaveBackupSettings(const BackupSettings& s)
{
    const QString path = s.path.trimmed();
    if (path.isEmpty()) return Outcome<>::Refused(QStringLiteral("备份路径必须填写！"));
    if (path.size() > kBackupPathMax)
        return Outcome<>::Refused(QStringLiteral("备份路径不能超过%1个字符！").arg(kBackupPathMax));
    // Deleting and inserting leaves exactly one row whatever the table held before. The
    // transaction keeps the old settings if the insert fails.
    return RunInTransaction([&]() -> Outcome<> {
        ExecSql(QStringLiteral("delete from kzm_backup"));
        ExecSql(QStringLiteral("insert into kzm_backup (back_auto, back_sj, back_path, back_exit) values (?, ?, ?, ?)"),
                {s.autoBackup, qBound(1, s.hours, 24), path, s.onExit});
        return Outcome<>::Ok();
    });
}

// Makes one file name part out of an account set name, so that the name cannot lead into another
// folder. For example "../a:b" first becomes ".._a_b" and then "__a_b".
QString FileNameOfSet(const QString& accountSetName)
{
    QString n;
    for (const QChar c : accountSetName) {
        // Control characters, invisible format characters and the characters Windows forbids in
        // file names, both path separators among them, each become an underscore.
        const bool refused = c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
                             c.category() == QChar::Other_Format || QStringLiteral("/\\:*?\"<>|").contains(c);
        n += refused ? QChar(u'_') : c;
    }
    // Pairs of dots go first, then leading dots and blanks, since a leading dot hides a file on
    // Unix: " .a" becomes "a".
    n.replace(QStringLiteral(".."), QStringLiteral("_"));
    while (!n.isEmpty() && (n.front() == QLatin1Char('.') || n.front().isSpace())) n.remove(0, 1);
    // A name such as "." leaves nothing after the trimming, so a fixed text stands in and the file
    // name does not begin with the bare stamp.
    return n.isEmpty() ? QStringLiteral("帐套") : n;
}

// Both separators are accepted at the folder's end, as a path may come in Windows form. "D:/bak"
// and the set "shop" give "D:/bak/shop", the stamp and ".DAT".
QString BackupFileName(const QString& folder, const QString& accountSetName, const QDateTime& at)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + FileNameOfSet(accountSetName) + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

// An empty setFile copies the database of the main connection, otherwise the named one is copied.
// Once the engine has begun, each refusal removes the temporary file and leaves an existing target
// untouched. Outside server mode the copy must pass CheckSqliteFile; in server mode it only has to
// be non-empty, because that check reads SQLite files alone.
Outcome<> BackupDatabaseTo(const QString& target, const QString& setFile)
{
    const QString failed = QStringLiteral("备份失败：");
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        return Outcome<>::Refused(failed + QStringLiteral("备份目录不存在 ") + QDir::toNativeSeparators(info.absolutePath()));
    // The copy is written under a temporary name beside the target and takes
    // the target's name only once it has been checked.
    const QString part = info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".part"));
    // Clears what an interrupted run left under this name, so that its old permissions do not
    // carry over to the new copy.
    QFile::remove(part);
    try {
        if (!engine::IsServer()) {
            // Created empty and private first (its owner's, or a shared
            // folder's group's), so the copy is never readable by others.
            QFile f(part);
            if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(FilePermissionsIn(info.absolutePath())))
                return Outcome<>::Refused(failed + QStringLiteral("无法写入 ") + QDir::toNativeSeparators(target));
            f.close();
        }
        if (setFile.isEmpty()) engine::BackupTo(kMainConnection, part);
        else engine::BackupDatabaseFile(setFile, part);
        // In server mode no file was prepared above, so its permissions are set here. For a SQLite
        // copy this sets them again in case the engine has recreated the file.
        QFile::setPermissions(part, FilePermissionsIn(info.absolutePath()));
        if (!engine::IsServer()) {
            const QString bad = CheckSqliteFile(part, true);
            if (!bad.isEmpty()) {
                QFile::remove(part);
                return Outcome<>::Refused(failed + QStringLiteral("备份文件检查未通过"));
            }
        } else if (QFileInfo(part).size() == 0) {
            QFile::remove(part);
            return Outcome<>::Refused(failed + QStringLiteral("备份文件为空"));
        }
        // std::rename replaces an existing target in one step on POSIX systems, whereas
        // QFile::rename refuses when the target exists. The temporary file lies in the target's
        // folder because a rename cannot cross file systems.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(part);
            return Outcome<>::Refused(failed + QStringLiteral("无法写入 ") + QDir::toNativeSeparators(target));
        }
    } catch (const DbError& e) {
        QFile::remove(part);
        return Outcome<>::Refused(failed + QString::fromUtf8(e.what()));
    }
    return Outcome<>::Ok();
}

Outcome<QString> BackupDatabase(const QString& folder)
{
    const QString target = BackupFileName(folder.trimmed(), AccountSetName, QDateTime::currentDateTime());
    // Outcome<> and Outcome<QString> are different types, so the refusal text is carried over by
    // hand.
    if (const auto ok = BackupDatabaseTo(target); !ok) return Outcome<QString>::Refused(ok.refusal());
    return target;
}

Outcome<> CheckRestoreFile(const QString& file)
{
    if (file.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("恢复路径必须填写！"));
    if (!QFileInfo(file).isFile())
        return Outcome<>::Refused(QStringLiteral("恢复文件不存在：") + QDir::toNativeSeparators(file));
    if (engine::IsServer()) return Outcome<>::Ok(); // the server's restore checks its own dump
    // RefusedIf takes an empty text as no refusal, the same convention CheckSqliteFile follows for
    // its result.
    return Outcome<>::RefusedIf(CheckSqliteFile(file, true));
}

// After DisconnectDatabase a failure is collected in refusal and not returned at once, because the
// program must be connected again on each of these paths: to the restored database after success,
// to the one still in place after a failed check or rename.
Outcome<> RestoreDatabase(const QString& file)
{
    // Checked while the current database is still connected, so an unsuitable file is refused
    // without interrupting anything.
    if (const auto ok = CheckRestoreFile(file); !ok) return ok;
    const QString setFile = AccountSetFile.isEmpty() ? QStringLiteral("kzm.mdb") : AccountSetFile;
    QString refusal;
    DisconnectDatabase();
    try {
        if (engine::IsServer()) {
            engine::RestoreInto(file, setFile);
        } else {
            // A private copy in the data folder, checked again, then renamed over
            // the database in one step: the database is either the old or the new.
            const QString target = DataFilePath(setFile);
            // Staged in the data folder itself, because the final rename works only within one
            // file system.
            const QString staged = DataFilePath(QStringLiteral(".") + setFile + QStringLiteral(".restore"));
            // QFile::copy refuses an existing destination, so a leftover staged file would block
            // each later restore.
            QFile::remove(staged);
            // QFile::copy takes over the permissions of the source, for example those of a
            // read-only medium, so the ones fitting the data folder are set explicitly.
            if (!QFile::copy(file, staged) || !QFile::setPermissions(staged, FilePermissionsIn(DataDir()))) {
                QFile::remove(staged);
                refusal = QStringLiteral("恢复失败：无法复制到数据目录");
            } else if (const QString bad = CheckSqliteFile(staged, true); !bad.isEmpty()) {
                QFile::remove(staged);
                refusal = bad;
            } else {
                // The journal of the old file must not be applied to the new one.
                QFile::remove(target + QStringLiteral("-wal"));
                // The -shm file is the index of the write-ahead log and means nothing without it;
                // SQLite builds a new one when needed.
                QFile::remove(target + QStringLiteral("-shm"));
                if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
                    QFile::remove(staged);
                    refusal = QStringLiteral("恢复失败：无法替换数据库文件");
                }
            }
        }
    } catch (const DbError& e) {
        refusal = QStringLiteral("恢复失败：") + QString::fromUtf8(e.what());
    }
    // Stands after the try block so that it also runs when a DbError was caught.
    ConnectDatabase(setFile);
    // The books are those of the backup now, checked in full above.
    if (refusal.isEmpty()) SetBooksDamaged({});
    return Outcome<>::RefusedIf(refusal);
}

// The configured folder counts only if it exists at this moment. With a removable drive unplugged
// the data folder is used, so a safety copy can still be made.
QString SafetyBackupFolder()
{
    if (const auto s = LoadBackupSettings(); s && !s->path.trimmed().isEmpty() && QDir(s->path.trimmed()).exists())
        return s->path.trimmed();
    return DataDir();
}

Outcome<QString> SafetyBackup()
{
    const QString folder = SafetyBackupFolder();
    // Matters for the data folder, since a configured folder has just been found to exist; mkpath
    // also succeeds when nothing has to be created.
    if (!QDir().mkpath(folder)) return Outcome<QString>::Refused(QStringLiteral("备份失败：无法建立备份目录"));
    const QString target = QDir(folder).filePath(QStringLiteral("系统数据库") + Stamp() + QStringLiteral(".Dat"));
    if (const auto ok = BackupDatabaseTo(target); !ok) return Outcome<QString>::Refused(ok.refusal());
    return target;
}

// ---- Damaged books ----

namespace {

// Used where the tables themselves are damaged or a rebuild has failed, when only a backup helps.
// The path is named so that the user can also put the file in place by hand.
QString RestoreWay(const QString& path)
{
    return QStringLiteral("恢复方法：在“系统设置 → 系统维护 → 备份/恢复数据”的“恢复数据”页选择最近一次的备份文件"
                          "（扩展名 .DAT）恢复；或者退出系统，把备份文件复制为 %1 后重新启动系统。")
        .arg(QDir::toNativeSeparators(path));
}

// What every posting and save says while the books are damaged.
QString DamagedRefusal(BookDamage damage, const QString& path)
{
    const QString stop = QStringLiteral("为免损坏扩大，系统暂停保存，本次操作没有保存任何内容。\n");
    // Indexes can be derived again from intact tables, so this text advises the rebuild first and
    // a restore second. Other damage gets the restore advice alone.
    if (damage == BookDamage::Indexes)
        return QStringLiteral("数据库文件的索引已损坏：%1\n").arg(QDir::toNativeSeparators(path)) + stop +
               QStringLiteral("请重新启动系统，按提示备份数据库并重建索引；或者从备份恢复数据库。");
    return QStringLiteral("数据库文件已损坏：%1\n").arg(QDir::toNativeSeparators(path)) + stop + RestoreWay(path);
}

// The engine's findings for the program's error output.
void LogFindings(const QString& what, const FullCheckResult& r)
{
    // Without noquote, each QString would be printed in quotes and with the backslashes of a
    // Windows path doubled.
    qWarning().noquote() << what;
    for (const QString& f : r.findings) qWarning().noquote() << "  " << f;
}

} // namespace

// Turns a check's result into log lines, a stop on saving and the text to show now. Empty text
// means there is nothing to show, which covers both a check without findings and one that did not
// run. In neither case is a stop set earlier lifted.
QString NoteFullCheck(const FullCheckResult& r, const QString& path)
{
    if (r.damage == BookDamage::None) {
        // A check that could not run leaves the books as they are; the next
        // start checks again.
        if (!r.failure.isEmpty()) qWarning().noquote() << "full check of" << path << "did not run:" << r.failure;
        return {};
    }
    LogFindings(QStringLiteral("full check of %1 found damage:").arg(path), r);
    SetBooksDamaged(DamagedRefusal(r.damage, path));
    const QString file = QDir::toNativeSeparators(path);
    if (r.damage == BookDamage::Indexes)
        return QStringLiteral("检查发现数据库文件的索引已损坏：%1\n"
                              "数据表本身可以完整读出，重建索引即可修复。在修复之前，为免损坏扩大，系统暂停保存单据和资料。")
            .arg(file);
    return QStringLiteral("检查发现数据库文件已损坏：%1\n"
                          "损坏的是数据表本身，无法自动修复。为免损坏扩大，系统暂停保存单据和资料。\n")
               .arg(file) +
           RestoreWay(path);
}

// Copies the database, rebuilds its indexes, checks the file in full and lifts the stop only if
// that check ran and found nothing. The result is the path of the copy. Each refusal after copying
// names that copy and the way to restore, since the rebuild may already have changed the file.
Outcome<QString> RebuildDamagedIndexes()
{
    const QString path = DatabaseFilePath();
    const QString folder = SafetyBackupFolder();
    // The copy is the only way back to the state before the rebuild, so without a folder for it
    // the database is not touched.
    if (!QDir().mkpath(folder))
        return Outcome<QString>::Refused(QStringLiteral("备份失败：无法建立备份目录，没有重建索引。"));
    const QString copy = QDir(folder).filePath(QStringLiteral("重建索引前") + Stamp() + QStringLiteral(".Dat"));
    try {
        // BackupDatabaseTo would not do here: it puts its copy through an integrity check and
        // refuses one that still carries the damage.
        CopyDatabaseAsIs(copy);
    } catch (const DbError& e) {
        return Outcome<QString>::Refused(e.message() + QStringLiteral("\n没有重建索引。"));
    }
    const QString kept = QStringLiteral("重建之前的数据库已保存为 %1。\n").arg(QDir::toNativeSeparators(copy));
    try {
        RebuildIndexes();
    } catch (const DbError& e) {
        // Raises the damage from Indexes to Tables, so later saves point to a restore and no
        // longer to another rebuild.
        SetBooksDamaged(DamagedRefusal(BookDamage::Tables, path));
        return Outcome<QString>::Refused(QStringLiteral("重建索引失败：%1\n").arg(e.message()) + kept + RestoreWay(path));
    }
    const FullCheckResult again = CheckDatabaseFileFully(path);
    // A check that could not run counts as failure here, unlike in NoteFullCheck: the books were
    // known to be damaged, and only a completed check without findings may release them.
    if (!again.failure.isEmpty() || again.damage != BookDamage::None) {
        LogFindings(QStringLiteral("damage of %1 remains after rebuilding the indexes:").arg(path), again);
        SetBooksDamaged(DamagedRefusal(BookDamage::Tables, path));
        return Outcome<QString>::Refused(QStringLiteral("重建索引之后，数据库文件仍有损坏，无法自动修复。\n") + kept +
                                         RestoreWay(path));
    }
    SetBooksDamaged({});
    WriteLog(QStringLiteral("重建数据库索引"));
    return copy;
}

// ---- Operation log ----

SqlText LogQuery(const LogFilter& f)
{
    // The condition's text is placed after an "and", so it must be a complete condition even for
    // an empty keyword.
    const SqlText kw = KeywordCondition({QStringLiteral("log_note"), QStringLiteral("a_name")}, f.keyword.trimmed());
    SqlText s;
    s.sql = QStringLiteral("select id, log_time, a_name, log_note from kzm_log where log_time>=? and log_time<=? and ") +
            kw.sql + QStringLiteral(" order by id desc");
    // Values bind by position: the two times come first in the statement, then those of the
    // keyword. endOfDay moves the upper bound to the end of the last day, so entries made during
    // that day are found.
    s.params = {f.from, Period::endOfDay(f.to)};
    s.params += kw.params;
    return s;
}

Outcome<> ClearLog()
{
    // The right is checked here, so no caller can skip it. The deletion takes the whole log and
    // ignores the filter of LogQuery.
    if (!HasRight(RightGroup::Settings, 11)) return Outcome<>::Refused(QStringLiteral("您没有权限进行清除日志！"));
    ExecSql(QStringLiteral("delete from kzm_log"));
    return Outcome<>::Ok();
}

// ---- Year-end closing and data clearing ----

namespace {

// The owners' deletions of their dated documents, handed over at start-up.
DatedDeletion saleDeletion = nullptr;
DatedDeletion receiptDeletion = nullptr;
DatedDeletion customerReturnDeletion = nullptr;
DatedDeletion purchaseReturnDeletion = nullptr;

// This and the next three functions give the static table lists a fixed address, while the pointer
// behind it is read at each call. Putting the pointers into the lists would freeze the values they
// had when a list was first built, possibly null. Null is not tested here because DeleteDated does
// so beforehand.
void DeleteDatedSales(const DatedRows& rows)
{
    saleDeletion(rows);
}

void DeleteDatedReceipts(const DatedRows& rows)
{
    receiptDeletion(rows);
}

void DeleteDatedCustomerReturns(const DatedRows& rows)
{
    customerReturnDeletion(rows);
}

void DeleteDatedPurchaseReturns(const DatedRows& rows)
{
    purchaseReturnDeletion(rows);
}

// A document header with its line tables, a table of single rows, or a
// family its owner deletes (`owner`, the table and date then unused).
struct DatedTable {
    // Table and column names go into the SQL text unescaped, so they must be literals and never
    // input.
    const char* table = nullptr;
    const char* date = nullptr;
    // Line tables are emptied before the header, because their rows are found through the header's
    // date.
    QList<const char*> lines{};
    // The column that ties lines to their header and must exist in both tables: gl_djh unless an
    // entry names another, as the contracts do with ht_path.
    const char* key = "gl_djh";
    DatedDeletion owner = nullptr;
};

// What year-end closing deletes, in order.
const QList<DatedTable>& YearEndTables()
{
    // Built once on first use. CloseYear takes its step count from the size, so a new entry needs
    // no change there.
    static const QList<DatedTable> t = {
        {.owner = DeleteDatedReceipts},
        {.owner = DeleteDatedPurchaseReturns},
        {.owner = DeleteDatedSales},
        {.owner = DeleteDatedCustomerReturns},
        {"kzm_kcdbd", "db_dbrq", {"kzm_dbsp"}},
        {"kzm_bsd", "bs_bsrq", {"kzm_bssp"}},
        {"kzm_byd", "by_byrq", {"kzm_bysp"}},
        {"kzm_cfd", "cf_cfrq", {"kzm_cfsp"}},
        {"kzm_kbd", "kb_kbrq", {"kzm_kbsp"}},
        {"kzm_jhgl", "jh_rq", {}},
        {"kzm_kcpd", "pd_rq", {}},
        {.owner = DeleteDatedMonthFigures},
        {"kzm_posxsd", "pos_xsrq", {"kzm_posxssp"}},
        {.owner = DeleteDatedWaitingDocuments},
        {"kzm_tempspbd", "t_rq", {}},
        {"kzm_tempyyfx", "yy_rq", {}},
        {.owner = DeleteDatedMovementRows},
        {"kzm_wxd", "wx_xsrq", {"kzm_wxsp"}},
        {"kzm_bmlyd", "ly_rq", {"kzm_bmlysp"}},
        {"kzm_fcwxd", "wx_rq", {}},
        {"kzm_scjgd", "jg_scrq", {"kzm_scjgdlb", "kzm_scjgdpl"}},
        {"kzm_scjgdwsh", "jg_scrq", {"kzm_scjgdwshlb", "kzm_scjgdwshpl"}},
        {"kzm_scrkd", "sc_rq", {"kzm_scrksp"}},
        {"kzm_scrkdwsh", "sc_rq", {"kzm_scrkspwsh"}},
        {"kzm_wfjgd", "wf_fdrq", {"kzm_wfjgdpl"}},
        {"kzm_wftzd", "wt_rq", {"kzm_wftzdpl"}},
        {"kzm_wfshd", "ws_shrq", {}},
    };
    return t;
}

// What clearing a date range deletes, in order.
const QList<DatedTable>& RangeTables()
{
    // The scope differs from YearEndTables, so a new dated table has to be considered for each
    // list. This one holds kzm_nj: clearing a range also removes the closings made in it, after
    // which CheckCloseYear no longer counts those years as closed.
    static const QList<DatedTable> t = {
        {.owner = DeleteDatedReceipts},
        {.owner = DeleteDatedPurchaseReturns},
        {.owner = DeleteDatedSales},
        {.owner = DeleteDatedCustomerReturns},
        {"kzm_posxsd", "pos_xsrq", {"kzm_posxssp"}},
        {"kzm_posthd", "pos_xsrq", {"kzm_posthsp"}},
        {"kzm_bsd", "bs_bsrq", {"kzm_bssp"}},
        {"kzm_byd", "by_byrq", {"kzm_bysp"}},
        {"kzm_cfd", "cf_cfrq", {"kzm_cfsp"}},
        {"kzm_ckjth", "jt_rq", {}},
        {"kzm_kcdbd", "db_dbrq", {"kzm_dbsp"}},
        {"kzm_ghsfk", "gf_fkrq", {}},
        {.owner = DeleteDatedMovementRows},
        {"kzm_jfdh", "jf_rq", {}},
        {"kzm_kbd", "kb_kbrq", {"kzm_kbsp"}},
        {.owner = DeleteDatedMonthFigures},
        {.owner = DeleteDatedCustomerReceipts},
        // A contract's file kept in the books goes with it.
        {"kzm_htgl", "ht_rq", {"kzm_htwj"}, "ht_path"},
        {"kzm_khhtgl", "ht_rq", {"kzm_htwj"}, "ht_path"},
        {"kzm_jhgl", "jh_rq", {}},
        {"kzm_ghsbj", "gb_bjrq", {}},
        {"kzm_khbj", "kb_bjrq", {}},
        {"kzm_log", "log_time", {}},
        {"kzm_nj", "nj_jsrq", {}},
        {.owner = DeleteDatedWaitingDocuments},
        {"kzm_tempspbd", "t_rq", {}},
        {"kzm_tempyyfx", "yy_rq", {}},
        {"kzm_xjyh", "xj_rq", {}},
        {"kzm_ywyrz", "rz_rq", {}},
        {"kzm_yyfy", "fy_rq", {}},
        {"kzm_zcmx", "zc_rq", {}},
    };
    return t;
}

// Deletes, table by table, the lines and then the headers dated as asked; a
// family with an owner through the owner. Refuses before deleting anything
// while an owner's deletion has not been handed over (the caller's
// transaction takes back what it wrote before).
void DeleteDated(const QList<DatedTable>& tables, const DatedRows& rows, const Progress& progress, int& done, int steps)
{
    // Only the four pointers set from outside can be null; the lists' other owners are ordinary
    // functions. The test precedes the loop so that no table is emptied when a later one could not
    // be.
    const struct {
        DatedDeletion handed;
        const char* what;
    } owners[] = {{saleDeletion, "销售单"},
                  {receiptDeletion, "进货单"},
                  {customerReturnDeletion, "顾客退货单"},
                  {purchaseReturnDeletion, "采购退货单"}};
    for (const auto& o : owners)
        if (!o.handed)
            throw DbError(QString::fromUtf8(o.what) +
                              QStringLiteral("的删除没有登记，不能删除这段时间的数据：没有删除任何数据。"),
                          {});
    for (const DatedTable& t : tables) {
        if (t.owner) {
            t.owner(rows);
        } else {
            // rows supplies the condition for this date column with its values, which lets "up to
            // a year" and "between two dates" share the code.
            const SqlText where = rows.on(t.date);
            // For kzm_bsd this deletes from kzm_bssp where gl_djh is in the gl_djh values of the
            // kzm_bsd rows dated as asked. With the headers deleted first, the inner select would
            // find nothing and the lines would stay behind.
            for (const char* lines : t.lines)
                ExecSql(QStringLiteral("delete from %1 where %2 in (select %2 from %3 where %4)")
                            .arg(QLatin1String(lines), QLatin1String(t.key), QLatin1String(t.table), where.sql),
                        where.params);
            ExecSql(QStringLiteral("delete from %1 where %2").arg(QLatin1String(t.table), where.sql), where.params);
        }
        // done belongs to the caller, so the count continues from the steps already reported.
        Step(progress, ++done, steps);
    }
}

// Compares the first four characters of the date as text: for "2023", dates beginning with 2022 or
// 2023 count and those with 2024 do not. The question mark is left for the year.
QString Count(const QString& header, const QString& date)
{
    return QStringLiteral("select count(*) from %1 where substr(%2,1,4)<=?").arg(header, date);
}

// Sums expr over the lines whose header falls in or before the year. coalesce is needed because a
// sum over no rows is null, and a year without such documents should be stored as 0.
QString LineSum(const QString& expr, const QString& lines, const QString& header, const QString& key, const QString& date)
{
    return QStringLiteral("select coalesce(sum(%1),0) from %2 where %4 in (select %4 from %3 where substr(%5,1,4)<=?)")
        .arg(expr, lines, header, key, date);
}

} // namespace

// All four setters must have run before CloseYear or a DateRange clearing; otherwise DeleteDated
// throws and the transaction is taken back.
void SetSaleDeletion(DatedDeletion deleteDated)
{
    saleDeletion = deleteDated;
}

void SetReceiptDeletion(DatedDeletion deleteDated)
{
    receiptDeletion = deleteDated;
}

void SetCustomerReturnDeletion(DatedDeletion deleteDated)
{
    customerReturnDeletion = deleteDated;
}

void SetPurchaseReturnDeletion(DatedDeletion deleteDated)
{
    purchaseReturnDeletion = deleteDated;
}

Outcome<> CheckCloseYear(const QString& year)
{
    const QString y = year.trimmed();
    bool numeric = false;
    y.toInt(&numeric);
    // Both tests are needed: "23" is a number but too short, "20x3" has four characters but is no
    // number. The text is later compared with the first four characters of stored dates.
    if (y.size() != 4 || !numeric) return Outcome<>::Refused(QStringLiteral("结算年份不正确！"));
    if (!IsAdministrator()) return Outcome<>::Refused(QStringLiteral("只有系统管理员才能使用此功能！"));
    // A second closing would store figures that lack the documents deleted by the first.
    if (RowExists(QStringLiteral("select 1 from kzm_nj where nj_year=?"), {y}))
        return Outcome<>::Refused(y + QStringLiteral("年已经结算过了，不能重复结算！"));
    return Outcome<>::Ok();
}

// One transaction reads the figures, stores them, deletes the documents and carries the ledger
// forward. The figures must come first, because the deletion removes the rows they are read from.
// A DbError is not caught here.
Outcome<> CloseYear(const QString& year, const Progress& progress)
{
    if (const auto ok = CheckCloseYear(year); !ok) return ok;
    const QString y = year.trimmed();

    // One step for reading the figures, one for storing them, one for each list entry and one for
    // the ledger.
    const int steps = 2 + YearEndTables().size() + 1;
    int done = 0;
    Step(progress, done, steps);
    RunInTransaction([&] {
        // The summary of everything up to and including the year.
        auto n = [&](const QString& sql) { return QueryScalar(sql, {y}); };
        const QString D = QStringLiteral("kzm_kcdbd"), B = QStringLiteral("kzm_bsd"), O = QStringLiteral("kzm_byd"),
                      G = QStringLiteral("gl_djh");
        const QString dr = QStringLiteral("db_dbrq"), br = QStringLiteral("bs_bsrq"), orr = QStringLiteral("by_byrq");
        // Twenty values in the column order from nj_cgds to nj_byje. With the year and today's
        // date in front they fill the insert's 22 placeholders, so a new figure needs its column
        // and placeholder at the same position. Return amounts change sign: a stored -50 becomes
        // 50, which ClosedYearsQuery then subtracts.
        const SqlParams figures = {
            // The receipts, the purchase returns, the sales and the customer
            // returns are read in whole statements: this file builds
            // deletions on table names and names no family it does not own.
            n(QStringLiteral("select count(*) from kzm_jhd where substr(j_jhrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(j_yfje),0) from kzm_jhd where substr(j_jhrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(jh_sl),0) from kzm_jhsp where j_sn in "
                             "(select j_sn from kzm_jhd where substr(j_jhrq,1,4)<=?)")),
            n(QStringLiteral("select count(*) from kzm_thd where substr(th_thrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(-1*th_yfje),0) from kzm_thd where substr(th_thrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(th_sl),0) from kzm_thsp where gl_djh in "
                             "(select gl_djh from kzm_thd where substr(th_thrq,1,4)<=?)")),
            n(QStringLiteral("select count(*) from kzm_lsxsd where substr(ls_xsrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(ls_yfje),0) from kzm_lsxsd where substr(ls_xsrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(ls_sl),0) from kzm_lsxssp where gl_djh in "
                             "(select gl_djh from kzm_lsxsd where substr(ls_xsrq,1,4)<=?)")),
            n(QStringLiteral("select count(*) from kzm_xsthd where substr(th_xsrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(-1*th_yfje),0) from kzm_xsthd where substr(th_xsrq,1,4)<=?")),
            n(QStringLiteral("select coalesce(sum(th_sl),0) from kzm_xsthsp where gl_djh in "
                             "(select gl_djh from kzm_xsthd where substr(th_xsrq,1,4)<=?)")),
            n(Count(D, dr)),
            n(LineSum(QStringLiteral("db_sl"), QStringLiteral("kzm_dbsp"), D, G, dr)),
            n(Count(B, br)),
            n(LineSum(QStringLiteral("bs_sl"), QStringLiteral("kzm_bssp"), B, G, br)),
            n(LineSum(QStringLiteral("bs_zje"), QStringLiteral("kzm_bssp"), B, G, br)),
            n(Count(O, orr)),
            n(LineSum(QStringLiteral("by_sl"), QStringLiteral("kzm_bysp"), O, G, orr)),
            n(LineSum(QStringLiteral("by_zje"), QStringLiteral("kzm_bysp"), O, G, orr)),
        };
        Step(progress, ++done, steps);
        // nj_jsrq gets the day of closing, not a day of the closed year, and RangeTables later
        // finds the row by that day.
        ExecSql(QStringLiteral("insert into kzm_nj (nj_year, nj_jsrq, nj_cgds, nj_cgje, nj_cgsl, nj_cgthds, nj_cgthje, "
                               "nj_cgthsl, nj_xsds, nj_xsje, nj_xssl, nj_xsthds, nj_xsthje, nj_xsthsl, nj_dbds, nj_dbsl, "
                               "nj_bsds, nj_bssl, nj_bsje, nj_byds, nj_bysl, nj_byje) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                SqlParams{y, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))} + figures);
        Step(progress, ++done, steps);
        // Earlier years that were not closed go as well; the figures cover them through the same
        // "up to" comparison.
        DeleteDated(YearEndTables(), DatedRows::UpToYear(y), progress, done, steps);
        // The name handed over is that of the operator with the lowest id, not of the one logged
        // in.
        CarryLedgerForward(QueryScalar(QStringLiteral("select a_name from kzm_admin order by id limit 1")));
    });
    // Reported after the transaction, so the last step shows only once everything is stored.
    Step(progress, steps, steps);
    return Outcome<>::Ok();
}

SqlText ClosedYearsQuery()
{
    // The net values are computed on reading and not stored: nj_cgsl 100 and nj_cgthsl 8 give cgsl
    // 92.
    return {QStringLiteral("select kzm_nj.*, nj_cgsl-nj_cgthsl as cgsl, nj_cgje-nj_cgthje as cgje, "
                           "nj_xssl-nj_xsthsl as xssl, nj_xsje-nj_xsthje as xsje from kzm_nj order by id desc"),
            {}};
}

// Runs the chosen mode as one transaction. from and to matter only to DateRange, which deletes
// dated rows and needs the handed-over deletions; the other modes recreate or reset tables and
// ignore both.
void ClearData(ClearMode mode, const QString& from, const QString& to, const Progress& progress)
{
    RunInTransaction([&] {
        switch (mode) {
        case ClearMode::KeepMasterData:
            Step(progress, 0, 1);
            RecreateBusinessTables();
            break;
        // Does the same as KeepMasterData and then brings the goods totals in line, within one
        // transaction, so the state between the two is never committed.
        case ClearMode::KeepMasterDataAndStock:
            Step(progress, 0, 2);
            RecreateBusinessTables();
            Step(progress, 1, 2);
            SyncGoodsTotals(GoodsWithoutStockRows::Kept);
            break;
        case ClearMode::Everything:
            Step(progress, 0, 1);
            CreateAllTables();
            break;
        case ClearMode::KeepGoods:
            Step(progress, 0, 1);
            ResetKeepGoods();
            break;
        case ClearMode::DateRange: {
            int done = 0;
            const int steps = RangeTables().size();
            DeleteDated(RangeTables(), DatedRows::Between(from, to), progress, done, steps);
            break;
        }
        }
    });
    // Sent for each mode after the transaction; 1 of 1 reads as complete whatever step count was
    // used before.
    Step(progress, 1, 1);
}

} // namespace admin
