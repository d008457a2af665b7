/*
 * Finds the program's folders and reads its settings by name. The typed getters go through
 * ConfigValue, which tries the environment, then the user's ini file, then the default given, and
 * reads afresh at each call. The ini file is left out as a whole while SettingsFileRefusal has an
 * objection to it. The program folder is the one shared state: SetProgramDir changes what
 * ProgramDir and DataDir answer from then on.
 */
#include "core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace {
// Empty means not set: ProgramDir then asks Qt, which needs the application object to exist.
QString g_programDir;
}

QString ProgramDir()
{
    if (!g_programDir.isEmpty()) return g_programDir;
    return QCoreApplication::applicationDirPath();
}

void SetProgramDir(const QString& dir)
{
    g_programDir = dir;
}

QString DataDir()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("data"));
}

namespace {
// "DatabaseHost" -> "KZM_DATABASE_HOST".
QString EnvironmentName(const QString& key)
{
    QString envName = QStringLiteral("KZM_");
    for (QChar c : key) {
        // "KZM_" is 4 characters long, so the first capital gets no second underscore; later
        // capitals each start a new word.
        if (c.isUpper() && envName.size() > 4) envName += QLatin1Char('_');
        envName += c.toUpper();
    }
    return envName;
}
} // namespace

QString ConfigValue(const QString& key, const QString& defaultValue)
{
    const QByteArray env = qgetenv(EnvironmentName(key).toLatin1().constData());
    // A variable that is set but empty counts as absent.
    if (!env.isEmpty()) return QString::fromUtf8(env);
    if (!SettingsFileRefusal().isEmpty()) return defaultValue;
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelvo"), QStringLiteral("kzm"));
    return s.value(key, defaultValue).toString();
}

QString SettingsFileRefusal()
{
    // Opens the file itself, since ConfigValue calls this function and would recurse.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelvo"), QStringLiteral("kzm"));
    const QString file = s.fileName();
    struct stat st {};
    // A file that cannot be examined, such as an absent one, gives no refusal. Mode 640 goes on to
    // the password check, mode 600 passes here.
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !(st.st_mode & (S_IRGRP | S_IROTH))) return {};
    // Without a password in it the file may be readable by others.
    if (!s.contains(QStringLiteral("DatabasePassword"))) return {};
    return QStringLiteral("设置文件 %1 中写有数据库服务器的密码（DatabasePassword），但本机的其他用户也能读取这个文件，"
                          "因此本系统没有使用它。请只让文件的所有者读写它（在终端中运行下面的命令），再启动本系统：\n"
                          "chmod 600 %1")
        .arg(QDir::toNativeSeparators(file));
}

QString SettingPlace(const QString& key)
{
    const QString envName = EnvironmentName(key);
    if (!qgetenv(envName.toLatin1().constData()).isEmpty())
        return QStringLiteral("环境变量 %1").arg(envName);
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelvo"), QStringLiteral("kzm"));
    return QStringLiteral("设置文件 %1 中的 %2").arg(QDir::toNativeSeparators(s.fileName()), key);
}

QString DatabasePassword()
{
    return ConfigValue(QStringLiteral("DatabasePassword"), QStringLiteral("qe5173"));
}

QString DatabaseEngine()
{
    // Trimmed and lowered, so " Postgres " reads as "postgres".
    return ConfigValue(QStringLiteral("DatabaseEngine"), QStringLiteral("sqlite")).trimmed().toLower();
}

QString DatabaseHost()
{
    return ConfigValue(QStringLiteral("DatabaseHost"), QStringLiteral("localhost")).trimmed();
}

int DatabasePort()
{
    bool ok = false;
    const int port = ConfigValue(QStringLiteral("DatabasePort"), QStringLiteral("5432")).trimmed().toInt(&ok);
    // Text that is no number, 0 and 70000 all fall back to 5432.
    return ok && port > 0 && port < 65536 ? port : 5432;
}

QString DatabaseName()
{
    return ConfigValue(QStringLiteral("DatabaseName"), QStringLiteral("kzm")).trimmed();
}

QString DatabaseUser()
{
    return ConfigValue(QStringLiteral("DatabaseUser"), QStringLiteral("kzm")).trimmed();
}

QString HomePageUrl()
{
    return ConfigValue(QStringLiteral("HomePageUrl"), QStringLiteral("https://www.example.com/zelvo/"));
}

QString AccountSetPassword()
{
    return ConfigValue(QStringLiteral("AccountSetPassword"), QStringLiteral("pwt419"));
}
