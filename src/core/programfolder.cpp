#include "core/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <pwd.h>
#include <unistd.h>

namespace {
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString CurrentUser()
{
    if (const passwd* pw = getpwuid(geteuid())) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString Unwritable(const QString& what, const QString& path, const QString& folder)
{
    const QString user = CurrentUser();
    return QString::fromUtf8("%1“%2”不能写入（当前用户：%3），程序无法保存账套数据，因此不能运行。\n"
                             "请让管理员把账套数据文件夹及其中文件的写入权限交给当前用户，例如：\n"
                             "sudo chown -R %3 \"%4\"\n"
                             "或者把程序安装到当前用户可以写入的程序文件夹。")
        .arg(what, Shown(path), user, Shown(folder));
}
} // namespace

QString EnclosingBuildTree(const QString& path)
{
    const QFileInfo fi(path);
    QString dir = fi.canonicalFilePath();
    if (dir.isEmpty()) dir = QDir::cleanPath(fi.absoluteFilePath());
    for (;;) {
        if (QFileInfo(QDir(dir).filePath(QStringLiteral("CMakeCache.txt"))).isFile()) return dir;
        const QString parent = QFileInfo(dir).path();
        if (parent == dir) return QString();
        dir = parent;
    }
}

std::optional<QString> DataFolderRefusal(const QString& dataDir)
{
    const QString tree = EnclosingBuildTree(dataDir);
    if (!tree.isEmpty())
        return QString::fromUtf8("账套数据文件夹“%1”位于构建目录“%2”之内：重新构建、清理或删除构建目录时，"
                                 "其中的账套数据会一并丢失，因此程序不能在这里运行。\n"
                                 "请把程序安装到构建目录以外的程序文件夹（scripts/run 会这样做），再从那里启动。")
            .arg(Shown(dataDir), QDir::toNativeSeparators(tree));

    if (!QDir().mkpath(dataDir) || !QFileInfo(dataDir).isDir())
        return Unwritable(QString::fromUtf8("账套数据文件夹"), dataDir, dataDir);
    QTemporaryFile probe(QDir(dataDir).filePath(QStringLiteral(".kzm-write-XXXXXX")));
    if (!probe.open()) return Unwritable(QString::fromUtf8("账套数据文件夹"), dataDir, dataDir);
    probe.close();

    // The books already there must open for writing too. This runs before any
    // database is open: closing a descriptor drops the process's locks on the file.
    const QFileInfoList files = QDir(dataDir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        if (f.absoluteFilePath() == QFileInfo(probe.fileName()).absoluteFilePath()) continue;
        QFile file(f.absoluteFilePath());
        if (!file.open(QIODevice::ReadWrite)) return Unwritable(QString::fromUtf8("账套数据文件"), f.absoluteFilePath(), dataDir);
    }
    return std::nullopt;
}
