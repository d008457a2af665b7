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
// Password of the database files. SQLite files carry no password; the value is
// kept for the account-set rows that record it.
QString DatabasePassword();
// The product's home page opened from the main window's links.
QString HomePageUrl();
// The password recorded in new account-set rows.
QString AccountSetPassword();
