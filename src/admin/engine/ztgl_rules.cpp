/*
 * Keeps the catalogue rows of the account sets and their databases in step. Creating copies the
 * database before the row is inserted, deleting drops the database before the row goes, and
 * restoring replaces the database alone. Backup, delete and restore fetch the set through
 * Existing, which vets the recorded file name before it reaches the engine. Modifying and deleting
 * end with RepairDefaultAccountSet inside their own transaction, so the catalogue is not committed
 * without that check.
 */
#include "admin/engine/ztgl_rules.h"

#include "admin/engine/maintenance.h"
#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/programfolder.h"
#include "core/passwords.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/textutil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>

#include "admin/engine/namespace.h"

namespace admin {

namespace {

// The source copied for a new set, and the file meant when AccountSetFile is empty.
const QString kBuiltInFile = QStringLiteral("kzm.mdb");

// Only the names this program gives to sets' databases are ever opened,
// copied or removed, whatever the catalogue holds.
bool IsSetDatabaseName(const QString& name)
{
    // Passes "kzm.mdb" and "kzm_" with one to eight digits, such as "kzm_100002.mdb"; a folder
    // part, a ninth digit or capitals fail.
    static const QRegularExpression re(QStringLiteral("^kzm(_[0-9]{1,8})?\\.mdb$"));
    return re.match(name).hasMatch();
}

// Loads the row and checks its file name, so callers that go on to drop, copy or overwrite a
// database never act on a name of another shape.
Outcome<AccountSetRow> Existing(const QString& code)
{
    const auto row = LoadAccountSet(code);
    if (!row) return Outcome<AccountSetRow>::Refused(QStringLiteral("帐套不存在！"));
    if (!IsSetDatabaseName(row->dbName))
        return Outcome<AccountSetRow>::Refused(QStringLiteral("帐套的数据库文件名无效：") + row->dbName);
    return *row;
}

} // namespace

QString CurrentSetFile()
{
    return AccountSetFile.isEmpty() ? kBuiltInFile : AccountSetFile;
}

QString BuiltInSetCode()
{
    return QStringLiteral("100001");
}

std::optional<AccountSetRow> LoadAccountSet(const QString& code)
{
    // Runs on the catalogue connection, not the main one; if rows share a code, the lowest id is
    // taken.
    Query q(QStringLiteral("AccountSet"), {}, kCatalogConnection);
    q.setSql(QStringLiteral("select zt_sn, zt_name, zt_note, zt_dbname, zt_default, zt_forbid from kzm_xtzt "
                            "where zt_sn=? order by id"),
             {code});
    q.open();
    if (q.eof()) return std::nullopt;
    return AccountSetRow{q.str(QStringLiteral("zt_sn")),
                         q.str(QStringLiteral("zt_name")),
                         q.str(QStringLiteral("zt_note")),
                         q.str(QStringLiteral("zt_dbname")),
                         FlagOn(q.str(QStringLiteral("zt_default"))),
                         FlagOn(q.str(QStringLiteral("zt_forbid")))};
}

QString AccountSetListSql()
{
    return QStringLiteral("select id, zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname from kzm_xtzt order by id");
}

Outcome<QString> CreateAccountSet(const AccountSetEntry& e)
{
    const QString name = SanitizeName(e.name.trimmed());
    // Tested after trimming and SanitizeName, so a name of which nothing is left is refused like
    // an empty one.
    if (name.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("帐套名称必须填写！"));
    const QString note = SanitizeName(e.note.trimmed());
    if (name.size() > kAccountSetNameMax || note.size() > kAccountSetNoteMax)
        return Outcome<QString>::Refused(QStringLiteral("帐套名称和备注不能超过%1个字符！").arg(kAccountSetNameMax));
    const QString code = NextCatalogCode(QStringLiteral("kzm_xtzt"), QStringLiteral("zt_sn"));
    const QString file = QStringLiteral("kzm_") + code + QStringLiteral(".mdb");
    // Code 100002 gives "kzm_100002.mdb"; a code of nine digits no longer fits the pattern, which
    // is how running out of codes is noticed.
    if (!IsSetDatabaseName(file)) return Outcome<QString>::Refused(QStringLiteral("帐套编号已用完！"));
    // Computed before the copy, so a failure here leaves no database behind.
    const QString recorded = CompactSecretHash(AccountSetPassword());
    // The database first: a set is listed only once its database is complete.
    try {
        engine::CopyDatabase(kBuiltInFile, file);
    } catch (const DbError& err) {
        return Outcome<QString>::Refused(QStringLiteral("建立帐套失败：") + err.message());
    }
    try {
        // Clearing the other defaults and inserting the row succeed or fail together. A set ticked
        // both default and forbidden is stored as default and enabled.
        RunInTransactionOn(kCatalogConnection, [&] {
            if (e.isDefault) ExecSqlOn(kCatalogConnection, QStringLiteral("update kzm_xtzt set zt_default=0"));
            ExecSqlOn(kCatalogConnection,
                      QStringLiteral("insert into kzm_xtzt (zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname, zt_dbpwd) "
                                     "values (?, ?, ?, ?, ?, ?, ?)"),
                      {code, name, e.isDefault, e.forbidden && !e.isDefault, note, file, recorded});
        });
    } catch (...) {
        // Without its row the copied database would belong to no set, so it is dropped. A failure
        // to drop is swallowed so that the first error is the one thrown on.
        try {
            engine::DropDatabase(file);
        } catch (const DbError&) {}
        throw;
    }
    return code;
}

Outcome<> ModifyAccountSet(const QString& code, const AccountSetEntry& e)
{
    const auto row = LoadAccountSet(code);
    if (!row) return Outcome<>::Refused(QStringLiteral("帐套不存在！"));
    const bool builtIn = code == BuiltInSetCode();
    // The built-in set keeps its name, note and enabled state.
    const QString name = builtIn ? row->name : SanitizeName(e.name.trimmed());
    const QString note = builtIn ? row->note : SanitizeName(e.note.trimmed());
    // The condition reads as built-in or not first: for other sets the default flag wins over
    // forbidden.
    const bool forbidden = builtIn ? row->forbidden : e.forbidden && !e.isDefault;
    if (name.isEmpty()) return Outcome<>::Refused(QStringLiteral("帐套名称必须填写！"));
    if (name.size() > kAccountSetNameMax || note.size() > kAccountSetNoteMax)
        return Outcome<>::Refused(QStringLiteral("帐套名称和备注不能超过%1个字符！").arg(kAccountSetNameMax));
    RunInTransactionOn(kCatalogConnection, [&] {
        // Clears every row first, this one included; the update below then sets the flag here
        // again.
        if (e.isDefault) ExecSqlOn(kCatalogConnection, QStringLiteral("update kzm_xtzt set zt_default=0"));
        ExecSqlOn(kCatalogConnection,
                  QStringLiteral("update kzm_xtzt set zt_name=?, zt_note=?, zt_default=?, zt_forbid=? where zt_sn=?"),
                  {name, note, e.isDefault, forbidden, code});
        // Covers unticking the only default: if 100002 was it and is saved without the flag, no
        // default is left and 100001 takes it over.
        RepairDefaultAccountSet();
    });
    return Outcome<>::Ok();
}

void RepairDefaultAccountSet()
{
    // Any nonzero flag counts as a default, and then nothing is written.
    if (!QueryScalarCatalog(QStringLiteral("select zt_sn from kzm_xtzt where zt_default<>0")).isEmpty()) return;
    ExecSqlOn(kCatalogConnection, QStringLiteral("update kzm_xtzt set zt_default=1 where zt_sn=?"), {BuiltInSetCode()});
}

Outcome<> CheckDeleteAccountSet(const QString& code)
{
    const auto row = LoadAccountSet(code);
    if (!row) return Outcome<>::Refused(QStringLiteral("帐套不存在！"));
    if (row->isDefault) return Outcome<>::Refused(QStringLiteral("默认帐套不能删除！"));
    if (code == BuiltInSetCode()) return Outcome<>::Refused(QStringLiteral("系统内置帐套不能删除！"));
    // The set in use is recognised by its database file rather than its code, without regard to
    // case.
    if (row->dbName.compare(CurrentSetFile(), Qt::CaseInsensitive) == 0)
        return Outcome<>::Refused(QStringLiteral("该帐套为当前正在使用帐套，不能删除！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteAccountSet(const QString& code)
{
    if (const auto ok = CheckDeleteAccountSet(code); !ok) return ok;
    const auto row = Existing(code);
    if (!row) return Outcome<>::Refused(row.refusal());
    try {
        // Dropped before the row, so that after a failure the set is still listed and the delete
        // can be tried again.
        engine::DropDatabase(row->dbName);
    } catch (const DbError& e) {
        return Outcome<>::Refused(QStringLiteral("删除帐套失败：") + e.message());
    }
    RunInTransactionOn(kCatalogConnection, [&] {
        ExecSqlOn(kCatalogConnection, QStringLiteral("delete from kzm_xtzt where zt_sn=?"), {code});
        // The default set was refused above, so this changes something only if the catalogue had
        // no default already.
        RepairDefaultAccountSet();
    });
    return Outcome<>::Ok();
}

QString AccountSetBackupFile(const QString& folder, const AccountSetRow& set, const QDateTime& at)
{
    return BackupFileName(folder, set.name, at);
}

Outcome<QString> BackupAccountSet(const QString& code, const QString& folder)
{
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) return Outcome<QString>::Refused(QStringLiteral("备份路径必须填写！"));
    const auto row = Existing(code);
    if (!row) return Outcome<QString>::Refused(row.refusal());
    // Asked first so that the refusal can name the missing database.
    if (!engine::DatabaseExists(row->dbName))
        return Outcome<QString>::Refused(QStringLiteral("备份失败：帐套数据库不存在 ") + row->dbName);
    const QString target = AccountSetBackupFile(dir, *row, QDateTime::currentDateTime());
    const bool inUse = row->dbName.compare(CurrentSetFile(), Qt::CaseInsensitive) == 0;
    // The set in use is backed up through its connection when it is open.
    const bool open = inUse && QSqlDatabase::database(QString::fromLatin1(kMainConnection), false).isOpen();
    if (const auto ok = BackupDatabaseTo(target, open ? QString() : row->dbName); !ok)
        return Outcome<QString>::Refused(ok.refusal());
    return target;
}

QString SetInUseRefusal()
{
    return QStringLiteral("该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n打开“备份恢复数据”窗口进行恢复操作！");
}

Outcome<> RestoreAccountSet(const QString& code, const QString& file)
{
    const auto row = Existing(code);
    if (!row) return Outcome<>::Refused(row.refusal());
    // Refused before the file is looked at; the open database is restored by RestoreDatabase,
    // which closes and reopens the connections.
    if (row->dbName.compare(CurrentSetFile(), Qt::CaseInsensitive) == 0) return Outcome<>::Refused(SetInUseRefusal());
    // The set's database is not touched until the file has passed.
    if (const auto ok = CheckRestoreFile(file.trimmed()); !ok) return ok;
    try {
        engine::RestoreInto(file.trimmed(), row->dbName);
    } catch (const DbError& e) {
        return Outcome<>::Refused(QStringLiteral("恢复失败：") + e.message());
    }
    // Without a server the set is a file in the data folder, and the restored file is given the
    // permissions meant for that folder.
    if (!engine::IsServer())
        QFile::setPermissions(DataFilePath(row->dbName), FilePermissionsIn(DataDir()));
    return Outcome<>::Ok();
}

} // namespace admin
