#include "core/programfolder.h"

#include "core/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QVarLengthArray>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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

QString GroupName(gid_t gid)
{
    if (const group* g = getgrgid(gid)) return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

bool InGroup(gid_t gid)
{
    if (getegid() == gid) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    QVarLengthArray<gid_t, 64> groups(n);
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[i] == gid) return true;
    return false;
}

// The group a folder is shared by (its setgid bit); none for another folder.
std::optional<gid_t> SharingGroup(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !(st.st_mode & S_ISGID))
        return std::nullopt;
    return st.st_gid;
}

// What the administrator runs: the commands with sudo where the computer has
// it, else as they are, run as root (a Debian installed with a root password
// has no sudo).
QString AdministratorRuns(const QString& who, const QStringList& commands)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("sudo")).isEmpty()) {
        QStringList withSudo;
        for (const QString& c : commands) withSudo << QStringLiteral("sudo ") + c;
        return QString::fromUtf8("请让管理员%1：\n").arg(who) + withSudo.join(QStringLiteral(" && "));
    }
    return QString::fromUtf8("请让管理员以 root 身份（本机没有 sudo 命令：先用 su - 切换到 root）%1：\n").arg(who) +
           commands.join(QStringLiteral(" && "));
}

// `what` ("账套数据文件夹", "账套数据文件") at `path` in the data folder
// `folder` cannot be written: what the user can do about it.
QString Unwritable(const QString& what, const QString& path, const QString& folder)
{
    const QString user = CurrentUser();
    const QString head = QString::fromUtf8("%1“%2”不能写入（当前用户：%3），程序无法保存账套数据，因此不能运行。\n")
                             .arg(what, Shown(path), user);
    if (const auto gid = SharingGroup(folder)) {
        const QString group = GroupName(*gid);
        if (!InGroup(*gid))
            return head + QString::fromUtf8("账套数据由用户组“%1”的成员共用，当前用户不在这个组里。").arg(group) +
                   AdministratorRuns(QString::fromUtf8("把当前用户加入用户组“%1”").arg(group),
                                     {QStringLiteral("adduser %1 %2").arg(user, group)}) +
                   QString::fromUtf8("\n然后注销并重新登录，再启动本系统。");
        // Made as one user's own (by an earlier version, or copied in).
        return head + QString::fromUtf8("账套数据由用户组“%1”的成员共用，但这个%2只允许它的所有者写入。").arg(group, what.mid(4)) +
               AdministratorRuns(QString::fromUtf8("把它交给用户组“%1”共用").arg(group),
                                 {QStringLiteral("chgrp %1 \"%2\"").arg(group, Shown(path)),
                                  QStringLiteral("chmod %1 \"%2\"")
                                      .arg(QFileInfo(path).isDir() ? QStringLiteral("2770") : QStringLiteral("660"),
                                           Shown(path))});
    }
    return head + QString::fromUtf8("请把程序安装到当前用户可以写入的程序文件夹（例如 ~/.local/share/zelvo），"
                                    "或者让管理员把账套数据文件夹“%1”交给使用本系统的用户组共用"
                                    "（安装包已为它的 /opt/zelvo/data 这样做：其用户组为“zelvo”）。")
                      .arg(Shown(folder));
}

// Walks up from path to the first folder for which `holds` is true.
template <class Holds>
QString Enclosing(const QString& path, Holds holds)
{
    const QFileInfo fi(path);
    QString dir = fi.canonicalFilePath();
    if (dir.isEmpty()) dir = QDir::cleanPath(fi.absoluteFilePath());
    for (;;) {
        if (holds(QDir(dir))) return dir;
        const QString parent = QFileInfo(dir).path();
        if (parent == dir) return QString();
        dir = parent;
    }
}

// The files of the books SQLite uses in the data folder: the account sets,
// the catalogue and their journal files.
bool IsBooksFile(const QString& name)
{
    static const QStringList books{QStringLiteral("*.mdb"), QStringLiteral("codeinfo.dll")};
    static const QStringList journals{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    for (const QString& journal : journals)
        for (const QString& book : books)
            if (QDir::match(book + journal, name)) return true;
    return false;
}
} // namespace

QString EnclosingBuildTree(const QString& path)
{
    return Enclosing(path, [](const QDir& d) { return QFileInfo(d.filePath(QStringLiteral("CMakeCache.txt"))).isFile(); });
}

QString EnclosingSourceCheckout(const QString& path)
{
    return Enclosing(path, [](const QDir& d) {
        return QFileInfo::exists(d.filePath(QStringLiteral(".git"))) &&
               QFileInfo(d.filePath(QStringLiteral("CMakeLists.txt"))).isFile();
    });
}

std::optional<QString> DataFolderRefusal(const QString& dataDir)
{
    const QString tree = EnclosingBuildTree(dataDir);
    if (!tree.isEmpty())
        return QString::fromUtf8("账套数据文件夹“%1”位于构建目录“%2”之内：重新构建、清理或删除构建目录时，"
                                 "其中的账套数据会一并丢失，因此程序不能在这里运行。\n"
                                 "请把程序安装到构建目录以外的程序文件夹（scripts/run 会这样做），再从那里启动。")
            .arg(Shown(dataDir), QDir::toNativeSeparators(tree));
    const QString checkout = EnclosingSourceCheckout(dataDir);
    if (!checkout.isEmpty())
        return QString::fromUtf8("账套数据文件夹“%1”位于源代码目录“%2”之内：清理（git clean）或删除源代码目录时，"
                                 "其中的账套数据会一并丢失，因此程序不能在这里运行。\n"
                                 "请把程序安装到源代码目录以外的程序文件夹（scripts/run 会这样做），再从那里启动。")
            .arg(Shown(dataDir), QDir::toNativeSeparators(checkout));

    // The server keeps the books: nothing in the folder is the engine's.
    if (engine::ServerChosen()) return std::nullopt;

    if (!QDir().mkpath(dataDir) || !QFileInfo(dataDir).isDir())
        return Unwritable(QString::fromUtf8("账套数据文件夹"), dataDir, dataDir);
    QTemporaryFile probe(QDir(dataDir).filePath(QStringLiteral(".kzm-write-XXXXXX")));
    if (!probe.open()) return Unwritable(QString::fromUtf8("账套数据文件夹"), dataDir, dataDir);
    probe.close();

    // The books already there must open for writing too (other files are not
    // the engine's). This runs before any database is open: closing a
    // descriptor drops the process's locks on the file.
    const QFileInfoList files = QDir(dataDir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!IsBooksFile(f.fileName())) continue;
        QFile file(f.absoluteFilePath());
        if (!file.open(QIODevice::ReadWrite)) return Unwritable(QString::fromUtf8("账套数据文件"), f.absoluteFilePath(), dataDir);
    }
    return std::nullopt;
}

QFileDevice::Permissions FilePermissionsIn(const QString& folder)
{
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (SharingGroup(folder)) p |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    return p;
}

bool SetFolderPermissions(const QString& folder)
{
    const QString above = QFileInfo(QDir::cleanPath(folder)).path();
    const mode_t mode = SharingGroup(above) ? (S_IRWXU | S_IRWXG | S_ISGID) : S_IRWXU;
    return ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
}
