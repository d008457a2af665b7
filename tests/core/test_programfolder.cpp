// The program will not keep the firm's books inside a build tree or in a
// folder it cannot write, and says which folder and what to do.
#include "core/programfolder.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
        QTest::newRow("no build tree") << "" << "zelvo/data" << "";
    }

    void buildTree()
    {
        QFETCH(QString, cache);
        QFETCH(QString, data);
        QFETCH(QString, tree);
        QTemporaryDir root;
        if (!cache.isEmpty()) Touch(QDir(root.path()).filePath(cache));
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
        QVERIFY2(refusal->contains("构建目录以外"), qPrintable(*refusal));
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
        // What to do: hand the folder to the user, or install elsewhere.
        QVERIFY2(refusal->contains(QString("sudo chown -R ")), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QString("\"%1\"").arg(dataDir)), qPrintable(*refusal));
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
