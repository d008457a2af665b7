// The program will not keep the firm's books inside a build tree, a source
// checkout or a folder it cannot write, and says which folder and what to do;
// in a folder shared by a group (the package's) it names the group to join.
// What it makes in a shared folder is the group's.
#include "core/programfolder.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVarLengthArray>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_programfolder {

namespace {
void Touch(const QString& path, const QByteArray& bytes = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What DataFolderRefusal says when the user "nobody" (with the extra groups
// given) starts the program: checked in a child process that becomes that
// user, since the test runs as root. The text, or "fit".
QString RefusalForNobody(const QString& dataDir, const QList<gid_t>& groups, const QByteArray& engine = "sqlite",
                         const QByteArray& path = {})
{
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return QStringLiteral("no user nobody");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        QVarLengthArray<gid_t, 8> extra(groups.begin(), groups.end());
        if (setgroups(size_t(extra.size()), extra.data()) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(2);
        qputenv("KZM_DATABASE_ENGINE", engine);
        if (!path.isNull()) qputenv("PATH", path);
        const auto refusal = DataFolderRefusal(dataDir);
        const QByteArray out = refusal ? refusal->toUtf8() : QByteArray("fit");
        if (::write(pipeFds[1], out.constData(), size_t(out.size())) != out.size()) _exit(3);
        _exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("the child failed");
    return QString::fromUtf8(out);
}

void Own(const QString& path, gid_t gid, mode_t mode)
{
    QVERIFY(::chown(QFile::encodeName(path).constData(), 0, gid) == 0);
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}
} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void buildTree_data()
    {
        QTest::addColumn<QString>("cache");   // where CMakeCache.txt lies, relative to the root
        QTest::addColumn<QString>("data");    // the data folder, relative to the root
        QTest::addColumn<QString>("tree");    // the build tree reported, empty when none
        QTest::newRow("build/bin/data") << "build/CMakeCache.txt" << "build/bin/data" << "build";
        QTest::newRow("in-source build") << "CMakeCache.txt" << "bin/data" << ".";
        QTest::newRow("deep below, not yet created") << "b/CMakeCache.txt" << "b/x/y/data" << "b";
        QTest::newRow("beside a build tree") << "build/CMakeCache.txt" << "opt/zelvo/data" << "";
        // A source checkout: what git clean removes.
        QTest::newRow("in a source checkout") << "src/.git" << "src/myprog/data" << "src";
        QTest::newRow("in a folder without its sources") << ".git" << "zelvo/data" << "";
        QTest::newRow("no build tree") << "" << "zelvo/data" << "";
    }

    void buildTree()
    {
        QFETCH(QString, cache);
        QFETCH(QString, data);
        QFETCH(QString, tree);
        QTemporaryDir root;
        if (!cache.isEmpty()) Touch(QDir(root.path()).filePath(cache));
        if (cache == "src/.git") Touch(root.filePath("src/CMakeLists.txt"));
        const QString dataDir = QDir(root.path()).filePath(data);
        const bool existed = QFileInfo::exists(dataDir);

        const auto refusal = DataFolderRefusal(dataDir);
        if (tree.isEmpty()) {
            QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
            QVERIFY(QFileInfo(dataDir).isDir()); // a missing data folder is made
            // The write probe leaves nothing behind.
            QCOMPARE(QDir(dataDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        QVERIFY(refusal);
        const QString treePath = QDir::cleanPath(QDir(QFileInfo(root.path()).canonicalFilePath()).filePath(tree));
        QVERIFY2(refusal->contains(QDir::cleanPath(dataDir)), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QString::fromUtf8("“%1”").arg(treePath)), qPrintable(*refusal));
        QVERIFY2(refusal->contains(cache.endsWith(".git") ? "源代码目录以外" : "构建目录以外"), qPrintable(*refusal));
        QCOMPARE(QFileInfo::exists(dataDir), existed); // nothing made inside the build tree
    }

    void buildTreeReachedThroughALink()
    {
        QTemporaryDir root;
        Touch(root.filePath("build/CMakeCache.txt"));
        QVERIFY(QDir().mkpath(root.filePath("build/bin/data")));
        QVERIFY(QFile::link(root.filePath("build/bin"), root.filePath("zelvo")));
        const auto refusal = DataFolderRefusal(root.filePath("zelvo/data"));
        QVERIFY(refusal);
        QVERIFY2(refusal->contains("/build”"), qPrintable(*refusal));
    }

    void unwritable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("data is a file") << "file";
        // A folder where nobody, root included, may create a file.
        QTest::newRow("folder refusing new files") << "proc";
        QTest::newRow("read-only folder") << "readonly folder";
        QTest::newRow("read-only books") << "readonly books";
    }

    void unwritable()
    {
        QFETCH(QString, kind);
        QTemporaryDir root;
        QString dataDir = root.filePath("data");
        QString named = dataDir;
        if (kind == "file") {
            Touch(dataDir, "not a folder");
        } else if (kind == "proc") {
            dataDir = named = "/proc";
        } else {
            if (geteuid() == 0) QSKIP("permissions do not hold root back");
            Touch(root.filePath("data/kzm.mdb"), "books");
            if (kind == "readonly folder") {
                QVERIFY(QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            } else {
                named = root.filePath("data/kzm.mdb");
                QVERIFY(QFile::setPermissions(named, QFileDevice::ReadOwner));
            }
        }
        const auto refusal = DataFolderRefusal(dataDir);
        QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(QString::fromUtf8("“%1”不能写入").arg(named)), qPrintable(*refusal));
        // What to do: install elsewhere, or share the folder; never hand it to
        // one user, which would lock the others out.
        QVERIFY2(refusal->contains(QString("可以写入的程序文件夹")), qPrintable(*refusal));
        QVERIFY2(!refusal->contains(QString("chown")), qPrintable(*refusal));
    }

    // The package's folder is the group's: the program names the group a
    // user must join, and which book a member cannot write; it looks only
    // at the books of the engine it uses.
    void sharedByAGroup_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("told"); // empty: the folder is fit
        QTest::addColumn<bool>("sudo");         // whether the computer has sudo
        QTest::newRow("not a member") << "books" << false << "sqlite"
                                      << QStringList{"用户组“%g”", "sudo adduser nobody %g", "重新登录"} << true;
        // Without sudo the administrator runs the command as root.
        QTest::newRow("not a member, no sudo") << "books" << false << "sqlite"
                                               << QStringList{"以 root 身份", "su -", "：\nadduser nobody %g\n", "重新登录"} << false;
        QTest::newRow("a member") << "books" << true << "sqlite" << QStringList() << true;
        QTest::newRow("a book of one user's own") << "own book" << true << "sqlite"
                                                  << QStringList{"%d/kzm.mdb”不能写入", "用户组“%g”", "sudo chmod 660"} << true;
        QTest::newRow("a book of one user's own, no sudo")
            << "own book" << true << "sqlite" << QStringList{"以 root 身份", "\nchgrp %g \"%d/kzm.mdb\" && chmod 660"} << false;
        QTest::newRow("other files are not the books") << "other files" << true << "sqlite" << QStringList() << true;
        QTest::newRow("the server keeps the books") << "own book" << false << "postgres" << QStringList() << true;
        QTest::newRow("not shared") << "not shared" << false << "sqlite"
                                    << QStringList{"“%d”不能写入", "可以写入的程序文件夹"} << true;
    }
    void sharedByAGroup()
    {
        QFETCH(QString, state);
        QFETCH(bool, member);
        QFETCH(QString, engine);
        QFETCH(QStringList, told);
        QFETCH(bool, sudo);
        if (geteuid() != 0) QSKIP("needs root to be another user of a group");
        // The tools the child finds: a stand-in sudo, or none.
        QTemporaryDir tools;
        QVERIFY(::chmod(QFile::encodeName(tools.path()).constData(), 0755) == 0);
        if (sudo) {
            Touch(tools.filePath("sudo"));
            QVERIFY(::chmod(QFile::encodeName(tools.filePath("sudo")).constData(), 0755) == 0);
        }
        const group* users = getgrnam("users");
        const gid_t gid = users ? users->gr_gid : 4242;
        const QString groupName = users ? QString::fromLocal8Bit(users->gr_name) : QStringLiteral("4242");
        QTemporaryDir root;
        QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);
        const QString data = root.filePath("data");
        QVERIFY(QDir().mkpath(data));
        if (state == "not shared") {
            Own(data, 0, 0755);
        } else {
            Own(data, gid, 02770);
            Touch(data + "/kzm.mdb", "books");
            Touch(data + "/kzm.mdb-wal");
            Own(data + "/kzm.mdb", gid, state == "own book" ? 0600 : 0660);
            Own(data + "/kzm.mdb-wal", gid, 0660);
            if (state == "other files") {
                Touch(data + "/notes.txt");
                Own(data + "/notes.txt", 0, 0600);
                QVERIFY(QDir().mkpath(data + "/ghsht"));
                Own(data + "/ghsht", 0, 0700);
                Touch(data + "/系统默认帐套26_12_14_10_00_00.DAT");
                Own(data + "/系统默认帐套26_12_14_10_00_00.DAT", 0, 0600);
            }
        }
        const QString text = RefusalForNobody(data, member ? QList<gid_t>{gid} : QList<gid_t>{}, engine.toLatin1(),
                                              QFile::encodeName(tools.path()));
        if (told.isEmpty()) {
            QCOMPARE(text, QString("fit"));
            return;
        }
        for (QString t : told) {
            t.replace("%g", groupName).replace("%d", data);
            QVERIFY2(text.contains(t), qPrintable(t + " in: " + text));
        }
        QVERIFY2(!text.contains("chown"), qPrintable(text));
    }

    // What the program makes in a folder shared by a group is the group's
    // to read and write; elsewhere its owner's alone.
    void permissionsOfWhatIsMade()
    {
        QTemporaryDir root;
        const QString shared = root.filePath("shared"), own = root.filePath("own");
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(own));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 02770) == 0);
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
        const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QCOMPARE(FilePermissionsIn(shared), rw | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        QCOMPARE(FilePermissionsIn(own), rw);
        for (const QString& parent : {shared, own}) {
            const QString sub = parent + "/ghsht";
            QVERIFY(QDir().mkpath(sub));
            QVERIFY(SetFolderPermissions(sub));
            struct stat st {};
            QVERIFY(::stat(QFile::encodeName(sub).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 07777, parent == shared ? mode_t(02770) : mode_t(0700));
        }
    }

    void booksAreLeftAsTheyWere()
    {
        QTemporaryDir root;
        const QByteArray books("SQLite format 3\0 books", 22);
        Touch(root.filePath("data/kzm.mdb"), books);
        Touch(root.filePath("data/codeinfo.dll"), "catalog");
        QVERIFY(!DataFolderRefusal(root.filePath("data")));
        QFile f(root.filePath("data/kzm.mdb"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), books);
        QCOMPARE(QDir(root.filePath("data")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"codeinfo.dll", "kzm.mdb"}));
    }
};

KZM_TEST_GUILESS(TestProgramFolder)

} // namespace test_programfolder

#include "test_programfolder.moc"
