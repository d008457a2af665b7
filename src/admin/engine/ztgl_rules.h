#pragma once
// Rules of the account sets: the catalogue kzm_xtzt on the catalogue
// connection (which must be open), and the sets' databases. Plain functions;
// refusals come back as Outcome texts, database failures are thrown.
#include "core/outcome.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include "admin/engine/namespace.h"

namespace admin {

inline constexpr int kAccountSetNameMax = 32;
inline constexpr int kAccountSetNoteMax = 32;

// The built-in set: code "100001", database "kzm.mdb".
QString BuiltInSetCode();
// The data file of the account set in use ("kzm.mdb" for the built-in one).
QString CurrentSetFile();

struct AccountSetEntry {
    QString name, note;
    bool isDefault = false;
    bool forbidden = false;
};

struct AccountSetRow {
    QString code;   // zt_sn
    QString name;   // zt_name
    QString note;   // zt_note
    QString dbName; // zt_dbname
    bool isDefault = false;
    bool forbidden = false;
};
std::optional<AccountSetRow> LoadAccountSet(const QString& code);

// The columns the set list shows (never the recorded password).
QString AccountSetListSql();

// A new set: the next catalogue code, its database "kzm_" + code + ".mdb"
// made as a copy of the built-in set's database, then its row (the recorded
// password is the hash of the account-set password setting). Gives the code.
// "帐套名称必须填写！" for an empty name; a failed copy leaves no row.
Outcome<QString> CreateAccountSet(const AccountSetEntry& e);

// Changes name, note and both flags; of the built-in set only the default
// flag. Ticking the default clears it on every other set. Repairs the default.
Outcome<> ModifyAccountSet(const QString& code, const AccountSetEntry& e);

// When no set is the default, the built-in set becomes it.
void RepairDefaultAccountSet();

// The refusals of a delete, in their order: the default set, the built-in set.
Outcome<> CheckDeleteAccountSet(const QString& code);
// Drops the set's database, then its row, then repairs the default. A
// database that cannot be removed is refused and the row stays.
Outcome<> DeleteAccountSet(const QString& code);

// The backup file of a set in a folder (see BackupFileName).
QString AccountSetBackupFile(const QString& folder, const AccountSetRow& set, const QDateTime& at);
// A checked copy of the set's database in the folder; gives the file written.
// "备份路径必须填写！" for an empty folder.
Outcome<QString> BackupAccountSet(const QString& code, const QString& folder);

// The refusal of restoring the set the program works on.
QString SetInUseRefusal();
// Checks the file, then loads it as the set's database, which is replaced
// only by a complete, checked copy. The set in use is refused with
// SetInUseRefusal(); a damaged or foreign file is refused and the set stays.
Outcome<> RestoreAccountSet(const QString& code, const QString& file);

} // namespace admin
