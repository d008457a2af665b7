#pragma once
// Where the program lives and the few settings kept outside the database.
#include <QString>

// The program folder: the executable's folder, unless a test set another.
QString ProgramDir();
void SetProgramDir(const QString& dir);
// "data" beside the program.
QString DataDir();
// Settings: an environment variable KZM_<NAME> wins, then the user's settings
// file (<config folder>/Zelvo/kzm.ini), then the default.
QString ConfigValue(const QString& key, const QString& defaultValue);
// A settings file holding the server's password (DatabasePassword) that
// other users of the computer can read (its group or everyone) is not used,
// as the server's own client treats its password file: the refusal in
// Chinese, naming the file and the command that mends it; empty when the
// file is fit or absent. ConfigValue then reads the environment and the
// defaults only, and connecting to the books is refused with this text.
QString SettingsFileRefusal();
// Where the user changes a setting, in Chinese, for messages that name it:
// the environment variable when it is set (it wins), else the key in the
// settings file with the file's path.
QString SettingPlace(const QString& key);
// Password of the database: on the server the password of the program's role;
// SQLite files carry none, the value is kept for the account-set rows that record it.
QString DatabasePassword();
// Where the books live: "sqlite" (the default: files in the folder "data") or
// "postgres" (a server several workstations share), with the server's host
// (a name, an address or the folder of its Unix socket), port, database of the
// built-in account set and the program's role.
QString DatabaseEngine();
QString DatabaseHost();
int DatabasePort();
QString DatabaseName();
QString DatabaseUser();
// The product's home page opened from the main window's links.
QString HomePageUrl();
// The password recorded in new account-set rows.
QString AccountSetPassword();
