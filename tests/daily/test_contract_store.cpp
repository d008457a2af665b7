// The contract store: codes per kind, copies kept apart by the contract's
// code, a failed copy writing nothing, a modify into a missing folder, a
// delete removing only its own copy, and stored paths outside the store
// neither opened nor deleted; a failure at any statement of a save leaves
// the books and the store as they were. With the books on a server (the
// _pg runs) the copies are kept in the books: the same cases hold there, and
// another workstation opens the very bytes.
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/settings.h"
#include "daily/engine/contractstore.h"
#include "fixture.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "daily/engine/namespace.h"

namespace test_contract_store {

using namespace daily;

namespace {

// A file outside the program folder with the given contents.
QString MakeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents)
{
    QDir(dir.path()).mkpath(QFileInfo(name).path());
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(contents);
    return path;
}

// The rule's value; a refusal fails the test by throwing (also inside
// CheckFailureAtEveryStatement).
template <class T>
T Done(const Outcome<T>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
    return *o;
}
void Done(const Outcome<>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A stored path as the books hold it: "data/ghsht/..." with SQLite books,
// "db:ghsht/..." with the books on a server.
QString Kept(const QString& path)
{
    return TestOnServer() ? "db:" + path.mid(int(qstrlen("data/"))) : path;
}

ContractInput Input(const QString& name, const QString& source)
{
    return ContractInput{name, "100002", "2024-05-06", source};
}

QStringList FilesUnder(const QString& dir)
{
    QStringList names;
    QDir d(dir);
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isDir())
            for (const QString& n : FilesUnder(fi.filePath())) names << fi.fileName() + "/" + n;
        else
            names << fi.fileName();
    }
    return names;
}

// The copies of a kind ("ghsht", "khht"), "<partner>/<name>" each: the files
// of the store in the data folder, and the files the books keep.
QStringList StoredCopies(const QString& programDir, const QString& kind)
{
    QStringList copies = FilesUnder(programDir + "/data/" + kind);
    for (const QString& path : Rows("select distinct ht_path from kzm_htwj where ht_path like ? order by ht_path",
                                    {"db:" + kind + "/%"}))
        copies << path.mid(int(qstrlen("db:/")) + kind.size());
    return copies;
}

// The permissions beyond the user's own (Qt's "user" bits left out).
QFileDevice::Permissions Permissions(const QString& path)
{
    return QFile::permissions(path) & ~QFileDevice::Permissions(0x0700);
}

} // namespace

class TestContractStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<QTemporaryDir> outside;

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        outside = std::make_unique<QTemporaryDir>();
        ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100002', '张三', 0, 0, 0, 0, 0, 0)");
    }
    void cleanup()
    {
        db.reset();
        outside.reset();
    }

    void codesAndCopiesOfBothKinds()
    {
        const QString a = MakeFile(*outside, "a/合同.doc", "first");
        const QString b = MakeFile(*outside, "b/合同.doc", "second");
        const auto ctx = PostingContext::Current();
        QCOMPARE(Done(AddContract(ctx, ContractSide::Supplier, "100001", Input(" 供货(合同) ", a))), QString("100001"));
        QCOMPARE(Done(AddContract(ctx, ContractSide::Supplier, "100001", Input("第二份", b))), QString("100002"));
        QCOMPARE(Done(AddContract(ctx, ContractSide::Customer, "100001", Input("客户合同", a))), QString("100001"));

        // Two files of one name stay apart, each under its contract's code.
        QCOMPARE(Rows("select ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, ghs_sn, ht_file from kzm_htgl order by id"),
                 QStringList({"100001|2024-05-06|供货(合同)|" + Kept("data/ghsht/100001/100001_1.doc") +
                                  "|100002|GHHT|100001|合同.doc",
                              "100002|2024-05-06|第二份|" + Kept("data/ghsht/100001/100002_1.doc") +
                                  "|100002|DEF|100001|合同.doc"}));
        QCOMPARE(Rows("select ht_sn, ht_path, kh_sn from kzm_khhtgl"),
                 QStringList({"100001|" + Kept("data/khht/100001/100001_1.doc") + "|100001"}));
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100001")), QByteArray("first"));
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100002")), QByteArray("second"));
        QCOMPARE(Contents(ContractFile(ContractSide::Customer, "100001")), QByteArray("first"));
        if (!TestOnServer())
            QCOMPARE(ContractFile(ContractSide::Supplier, "100001"),
                     QDir(db->path()).filePath("data/ghsht/100001/100001_1.doc"));

        // Deleting one removes its own copy only.
        Done(DeleteContract(ctx, ContractSide::Supplier, "100001"));
        QCOMPARE(StoredCopies(db->path(), "ghsht"), QStringList({"100001/100002_1.doc"}));
        QCOMPARE(ContractFile(ContractSide::Supplier, "100001"), QString());
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100002")), QByteArray("second"));
        QCOMPARE(StoredCopies(db->path(), "khht"), QStringList({"100001/100001_1.doc"}));
        QCOMPARE(Contents(a), QByteArray("first")); // the chosen file is never touched
    }

    // With the books on a server a contract's file is in the books: another
    // workstation (another program folder, a connection of its own) opens
    // the same bytes, none of them lie in a program folder, the server's
    // backup holds them, and deleting the contract takes the file out of
    // the books.
    void serverBooksKeepTheFileForEveryWorkstation()
    {
        if (!TestOnServer()) QSKIP("the books on a server only (the _pg run)");
        const auto ctx = PostingContext::Current();
        // Over two pieces, every byte value, zeros included.
        QByteArray bytes(int(2.5 * (1 << 20)), '\0');
        for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 131 + i / 256) & 0xff);
        Done(AddContract(ctx, ContractSide::Supplier, "100001", Input("年度", MakeFile(*outside, "报价.pdf", bytes))));
        QCOMPARE(Rows("select ht_path, ht_file from kzm_htgl"), QStringList({"db:ghsht/100001/100001_1.pdf|报价.pdf"}));
        QCOMPARE(Rows("select ht_path, hw_part from kzm_htwj order by hw_part"),
                 QStringList({"db:ghsht/100001/100001_1.pdf|0", "db:ghsht/100001/100001_1.pdf|1",
                              "db:ghsht/100001/100001_1.pdf|2"}));
        QVERIFY(!QDir(db->path() + "/data/ghsht").exists());

        // Another workstation, back to this one's books when the case ends.
        QTemporaryDir other;
        QVERIFY(QDir(other.path()).mkpath("data"));
        struct BackHere {
            QString dir;
            ~BackHere()
            {
                SetProgramDir(dir);
                try {
                    ConnectDatabase("kzm.mdb");
                } catch (const DbError& e) {
                    qWarning("%s", qPrintable(e.message()));
                }
            }
        } backHere{db->path()};
        SetProgramDir(other.path());
        ConnectDatabase("kzm.mdb");
        const QString opened = ContractFile(ContractSide::Supplier, "100001");
        QVERIFY(!opened.isEmpty());
        QVERIFY2(!opened.startsWith(other.path()) && !opened.startsWith(db->path()), qPrintable(opened));
        QCOMPARE(QFileInfo(opened).fileName(), QString("100001_1.pdf"));
        QCOMPARE(Contents(opened), bytes);
        QCOMPARE(Permissions(opened), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(FilesUnder(other.path() + "/data"), QStringList());

        // Saved unchanged on that workstation, the contract keeps its file.
        Done(ModifyContract(ctx, ContractSide::Supplier, "100001",
                            Input("年度合同", ContractPathShown(ContractSide::Supplier,
                                                            ReadContract(ContractSide::Supplier, "100001")->path))));
        QCOMPARE(Rows("select ht_name, ht_path from kzm_htgl"), QStringList({"年度合同|db:ghsht/100001/100001_1.pdf"}));
        QCOMPARE(Rows("select count(*) from kzm_htwj"), QStringList({"3"}));

        // The server's backup holds the file.
        const QString backup = outside->filePath("kzm.DAT");
        engine::BackupTo(kMainConnection, backup);

        Done(DeleteContract(ctx, ContractSide::Supplier, "100001"));
        QCOMPARE(Rows("select count(*) from kzm_htwj"), QStringList({"0"}));
        QCOMPARE(ContractFile(ContractSide::Supplier, "100001"), QString());

        DisconnectDatabase();
        engine::RestoreInto(backup, "kzm.mdb");
        ConnectDatabase("kzm.mdb");
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100001")), bytes);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("source"); // "ok": an existing file
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty name") << "100001" << "  " << "100002" << "ok" << "合同名称必须填写！";
        QTest::newRow("empty path") << "100001" << "名称" << "100002" << " " << "合同位置不能为空！";
        QTest::newRow("no handler") << "100001" << "名称" << "" << "ok" << "请选择经办人！";
        QTest::newRow("handler gone") << "100001" << "名称" << "109999" << "ok" << "请选择经办人！";
        QTest::newRow("file missing") << "100001" << "名称" << "100002" << "/nonexistent/x.doc"
                                      << "找不到合同文件“/nonexistent/x.doc”，不能保存！";
        QTest::newRow("a folder, no file") << "100001" << "名称" << "100002" << "/tmp" << "“/tmp”不是文件，不能保存！";
        QTest::newRow("partner 'all'") << "all" << "名称" << "100002" << "ok" << "供货商不存在，请重新选择供货商！";
        QTest::newRow("code climbing out") << "../x" << "名称" << "100002" << "ok" << "供货商不存在，请重新选择供货商！";
        QTest::newRow("unknown partner") << "100999" << "名称" << "100002" << "ok" << "供货商不存在，请重新选择供货商！";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(QString, handler);
        QFETCH(QString, source);
        QFETCH(QString, refusal);
        if (source == "ok") source = MakeFile(*outside, "f.txt", "x");
        const auto before = FullDump();
        const auto r = AddContract(PostingContext::Current(), ContractSide::Supplier, partner,
                                   ContractInput{name, handler, "2024-05-06", source});
        QVERIFY(!r);
        QCOMPARE(r.refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        QCOMPARE(StoredCopies(db->path(), "ghsht"), QStringList());
    }

    void modifyKeepsOrReplacesItsCopy()
    {
        const auto ctx = PostingContext::Current();
        const bool books = TestOnServer();
        const QString a = MakeFile(*outside, "a.pdf", "A");
        Done(AddContract(ctx, ContractSide::Customer, "100001", Input("合同", a)));
        // What the modify dialog offers: the copy's full path, or the path the books keep it under.
        const QString stored =
            ContractPathShown(ContractSide::Customer, ReadContract(ContractSide::Customer, "100001")->path);
        QCOMPARE(stored, books ? QString("db:khht/100001/100001_1.pdf") : ContractFile(ContractSide::Customer, "100001"));

        // The stored copy chosen again: the name changes, the path stays.
        Done(ModifyContract(ctx, ContractSide::Customer, "100001", Input("新名", stored)));
        QCOMPARE(Rows("select ht_name, ht_path, ht_file from kzm_khhtgl"),
                 QStringList({"新名|" + Kept("data/khht/100001/100001_1.pdf") + "|a.pdf"}));
        QCOMPARE(StoredCopies(db->path(), "khht"), QStringList({"100001/100001_1.pdf"}));

        // The partner's folder gone: the modify makes it again. The books
        // keep no file that no contract names: the one replaced goes.
        QVERIFY(QDir(db->path() + "/data/khht").removeRecursively());
        const QString b = MakeFile(*outside, "b.pdf", "B");
        Done(ModifyContract(ctx, ContractSide::Customer, "100001", Input("新名", b)));
        const QString one = "data/khht/100001/100001_1.pdf", two = "data/khht/100001/100001_2.pdf";
        QCOMPARE(Rows("select ht_path, ht_file from kzm_khhtgl"), QStringList({Kept(books ? two : one) + "|b.pdf"}));
        QCOMPARE(StoredCopies(db->path(), "khht"), QStringList({books ? "100001/100001_2.pdf" : "100001/100001_1.pdf"}));
        QCOMPARE(Contents(ContractFile(ContractSide::Customer, "100001")), QByteArray("B"));

        // Another file of the same name takes a counter no copy has; a failed copy keeps the old one and the row.
        const QString b2 = MakeFile(*outside, "x/b.pdf", "B2");
        Done(ModifyContract(ctx, ContractSide::Customer, "100001", Input("新名", b2)));
        QCOMPARE(Rows("select ht_path from kzm_khhtgl"), QStringList({Kept(books ? one : two)}));
        if (books) QCOMPARE(StoredCopies(db->path(), "khht"), QStringList({"100001/100001_1.pdf"}));
        QCOMPARE(Contents(ContractFile(ContractSide::Customer, "100001")), QByteArray("B2"));
        const auto before = FullDump();
        const auto r = ModifyContract(ctx, ContractSide::Customer, "100001", Input("别名", outside->path() + "/none.pdf"));
        QCOMPARE(r.refusal(), QString("找不到合同文件“%1/none.pdf”，不能保存！").arg(outside->path()));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        QCOMPARE(Contents(ContractFile(ContractSide::Customer, "100001")), QByteArray("B2"));
    }

    // Rows written by older copies of the program, or by hand: a path leading
    // out of the store is neither opened nor deleted.
    void storedPathsOutsideTheStore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("inside");
        QTest::newRow("relative inside") << "ghsht/100001/f.txt" << true;
        QTest::newRow("backslashes inside") << "ghsht\\100001\\f.txt" << true;
        QTest::newRow("full path inside") << "<program>/ghsht/100001/f.txt" << true;
        QTest::newRow("other kind's store") << "khht/100001/f.txt" << false;
        QTest::newRow("climbing out") << "ghsht/100001/../../data/victim.txt" << false;
        QTest::newRow("program folder") << "data/victim.txt" << false;
        QTest::newRow("full path outside") << "<outside>/victim.txt" << false;
        QTest::newRow("link out of the store") << "ghsht/100001/link.txt" << false;
    }
    void storedPathsOutsideTheStore()
    {
        QFETCH(QString, stored);
        QFETCH(bool, inside);
        const QString program = db->path();
        stored.replace("<program>", program).replace("<outside>", outside->path());
        QDir(program).mkpath("ghsht/100001");
        QDir(program).mkpath("khht/100001");
        for (const QString& f : {program + "/ghsht/100001/f.txt", program + "/khht/100001/f.txt",
                                 program + "/data/victim.txt", outside->path() + "/victim.txt"}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        QVERIFY(QFile::link(outside->path() + "/victim.txt", program + "/ghsht/100001/link.txt"));
        ExecSql("insert into kzm_htgl (ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, ghs_sn) "
                "values ('100001', '2024-05-06', 'x', ?, '100002', 'X', '100001')",
                {stored});
        QCOMPARE(!ContractFile(ContractSide::Supplier, "100001").isEmpty(), inside);
        Done(DeleteContract(PostingContext::Current(), ContractSide::Supplier, "100001"));
        QCOMPARE(Rows("select count(*) from kzm_htgl"), QStringList({"0"}));
        QCOMPARE(QFile::exists(program + "/ghsht/100001/f.txt"), !inside);
        QVERIFY(QFile::exists(program + "/khht/100001/f.txt"));
        QVERIFY(QFile::exists(program + "/data/victim.txt"));
        QVERIFY(QFile::exists(outside->path() + "/victim.txt"));
    }

    // A copy named by another row (as older copies of the program stored
    // them) stays when one of the two contracts goes.
    void sharedCopyStays()
    {
        const QString program = db->path();
        QDir(program).mkpath("ghsht/100001");
        QFile f(program + "/ghsht/100001/合同.doc");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        for (const char* code : {"100001", "100002"})
            ExecSql("insert into kzm_htgl (ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, ghs_sn) "
                    "values (?, '2024-05-06', 'x', 'ghsht/100001/合同.doc', '100002', 'X', '100001')",
                    {QString(code)});
        Done(DeleteContract(PostingContext::Current(), ContractSide::Supplier, "100001"));
        QVERIFY(QFile::exists(f.fileName()));
        Done(DeleteContract(PostingContext::Current(), ContractSide::Supplier, "100002"));
        QVERIFY(!QFile::exists(f.fileName()));
    }

    void longNamesFitTheColumn()
    {
        const QString longName = QString(200, QChar('a')) + ".docx";
        const QString src = MakeFile(*outside, longName, "L");
        Done(AddContract(PostingContext::Current(), ContractSide::Customer, "100001", Input("长", src)));
        QCOMPARE(Rows("select ht_path from kzm_khhtgl"), QStringList({Kept("data/khht/100001/100001_1.docx")}));
        QCOMPARE(Rows("select ht_file from kzm_khhtgl"), QStringList({longName.left(kContractPathMax)}));
        QCOMPARE(Contents(ContractFile(ContractSide::Customer, "100001")), QByteArray("L"));
    }

    void failureAtEveryStatementOfTheSave()
    {
        const QString a = MakeFile(*outside, "a.doc", "A");
        const QString b = MakeFile(*outside, "b.doc", "B");
        Done(AddContract(PostingContext::Current(), ContractSide::Supplier, "100001", Input("旧", a)));
        // Each failing run leaves the store as it found it.
        QStringList problems;
        const auto storeKept = [&](const std::function<void()>& save) {
            return [&, save] {
                const QStringList before = StoredCopies(db->path(), "ghsht");
                const QByteArray copy = Contents(ContractFile(ContractSide::Supplier, "100001"));
                try {
                    save();
                } catch (...) {
                    const QStringList after = StoredCopies(db->path(), "ghsht");
                    if (after != before) problems << "files: " + after.join(",");
                    if (Contents(ContractFile(ContractSide::Supplier, "100001")) != copy) problems << "copy changed";
                    throw;
                }
            };
        };
        int statements = 0;
        QCOMPARE(CheckFailureAtEveryStatement(storeKept([&] {
                     Done(AddContract(PostingContext::Current(), ContractSide::Supplier, "100001", Input("新", b)));
                 }),
                                              &statements),
                 QString());
        QVERIFY(statements >= 2);
        QCOMPARE(CheckFailureAtEveryStatement(storeKept([&] {
                     Done(ModifyContract(PostingContext::Current(), ContractSide::Supplier, "100001", Input("改", b)));
                 })),
                 QString());
        // A file of the copy's chosen name again: a failure leaves no second copy.
        QCOMPARE(CheckFailureAtEveryStatement(storeKept([&] {
                     Done(ModifyContract(PostingContext::Current(), ContractSide::Supplier, "100001",
                                         Input("改", MakeFile(*outside, "c/a.doc", "C"))));
                 })),
                 QString());
        QCOMPARE(problems, QStringList());
    }

    // A chosen name built to climb to another contract's copy stays a name:
    // the copy is the program's, the other contract's file is never reached.
    void chosenNamesNeverBecomePaths()
    {
        const auto ctx = PostingContext::Current();
        Done(AddContract(ctx, ContractSide::Supplier, "100001", Input("甲", MakeFile(*outside, "报价单.doc", "A"))));
        const QString hostile = MakeFile(*outside, "..\\..\\100001_1.doc", "B");
        QVERIFY(QFileInfo(hostile).isFile());
        Done(AddContract(ctx, ContractSide::Supplier, "100001", Input("乙", hostile)));
        QCOMPARE(Rows("select ht_sn, ht_path, ht_file from kzm_htgl order by id"),
                 QStringList({"100001|" + Kept("data/ghsht/100001/100001_1.doc") + "|报价单.doc",
                              "100002|" + Kept("data/ghsht/100001/100002_1.doc") + "|..\\..\\100001_1.doc"}));
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100002")), QByteArray("B"));
        QCOMPARE(PartnerContracts(ContractSide::Supplier, "100001").value(1).fileName, QString("..\\..\\100001_1.doc"));
        Done(DeleteContract(ctx, ContractSide::Supplier, "100002"));
        QCOMPARE(StoredCopies(db->path(), "ghsht"), QStringList({"100001/100001_1.doc"}));
        QCOMPARE(Contents(ContractFile(ContractSide::Supplier, "100001")), QByteArray("A"));

        // Copies and their folders are their owner's alone, as the books
        // are; so is the file a copy kept in the books is opened from.
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QString opened = ContractFile(ContractSide::Supplier, "100001");
        QCOMPARE(Permissions(opened), owner);
        const QString folder = QFileInfo(opened).path();
        for (const QString& f : {folder, QFileInfo(folder).path()}) QCOMPARE(Permissions(f), owner | QFileDevice::ExeOwner);

        // A row saved before the chosen name was kept lists its copy's name.
        ExecSql("insert into kzm_htgl (ht_sn, ht_rq, ht_name, ht_path, u_sn, ht_jm, ghs_sn) "
                "values ('100003', '2024-05-06', '旧', 'ghsht/100001/旧合同.doc', '100002', 'J', '100001')");
        QCOMPARE(PartnerContracts(ContractSide::Supplier, "100001").value(1).fileName, QString("旧合同.doc"));
    }

    // A file that cannot be read, one over the size a contract takes and a
    // disk that fills during the copy: refused in words, nothing written,
    // no half copy left in the store.
    void failingFilesWriteNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unreadable") << "unreadable" << "合同文件“<file>”无法读取，不能保存！";
        QTest::newRow("too large") << "large" << "合同文件超过50MB，不能保存！";
        QTest::newRow("disk full") << "full" << "合同文件没有存好（磁盘已满或数据文件夹不能写入），不能保存！";
    }
    void failingFilesWriteNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        const QString file = MakeFile(*outside, "f.doc", QByteArray(2 << 20, 'x'));
        if (kind == "unreadable") {
            QFile::setPermissions(file, QFileDevice::Permissions());
            QFile probe(file);
            if (probe.open(QIODevice::ReadOnly)) QSKIP("run by a user who reads every file");
        }
        if (kind == "large") QVERIFY(QFile::resize(file, kContractFileMaxBytes + 1));
        if (kind == "full" && TestOnServer()) QSKIP("the books on a server take the file, no disk here fills");
        Done(AddContract(PostingContext::Current(), ContractSide::Supplier, "100001", Input("旧", MakeFile(*outside, "a.doc", "A"))));
        const auto before = FullDump();
        const QStringList files = StoredCopies(db->path(), "ghsht");
        // A disk that takes no more than 1 MB more of any file.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        if (kind == "full") {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit small = old;
            small.rlim_cur = 1 << 20;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const auto r = AddContract(PostingContext::Current(), ContractSide::Supplier, "100001", Input("新", file));
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!r);
        QCOMPARE(r.refusal(), QString(refusal).replace("<file>", file));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        QCOMPARE(StoredCopies(db->path(), "ghsht"), files);
        QCOMPARE(StoredCopies(db->path(), "ghsht"), QStringList({"100001/100001_1.doc"}));
    }

    void registerListsAndPartnerDeletion()
    {
        const auto ctx = PostingContext::Current();
        const QString a = MakeFile(*outside, "a.doc", "A");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_lwje2, ghs_pl, ghs_default, ghs_forbid) "
                "values ('100002', '乙厂', 'YC', 0, 0, 0, 0, 1)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_lwje2, ghs_pl, ghs_default, ghs_forbid) "
                "values ('100003', '丙厂', 'BC', 0, 0, 0, 0, 0)");
        Done(AddContract(ctx, ContractSide::Supplier, "100002", Input("钢材采购", a)));
        Done(AddContract(ctx, ContractSide::Supplier, "100002", Input("运输协议", a)));
        QCOMPARE(CountPartners(ContractSide::Supplier), 3);
        QStringList counts;
        for (const auto& p : PartnersWithContractCounts(ContractSide::Supplier))
            counts << p.code + "|" + QString::number(p.contracts);
        counts.sort();
        QCOMPARE(counts, QStringList({"100001|0", "100002|2", "100003|0"}));

        const auto names = [](const QList<ContractRow>& rows) {
            QStringList n;
            for (const auto& r : rows) n << r.name;
            return n;
        };
        QCOMPARE(names(SearchContracts(ContractSide::Supplier, " 钢 ")), QStringList({"钢材采购"}));
        QCOMPARE(names(SearchContracts(ContractSide::Supplier, "%")), QStringList());
        QCOMPARE(names(SearchContracts(ContractSide::Supplier, "YSXY")), QStringList({"运输协议"}));
        QCOMPARE(names(SearchContracts(ContractSide::Supplier, "")), QStringList({"钢材采购", "运输协议"}));
        QCOMPARE(names(SearchContracts(ContractSide::Customer, "")), QStringList());
        QCOMPARE(names(PartnerContracts(ContractSide::Supplier, "100002")), QStringList({"钢材采购", "运输协议"}));
        // A contract whose handler is gone is not listed.
        ExecSql("update kzm_htgl set u_sn='109999' where ht_name='运输协议'");
        QCOMPARE(names(PartnerContracts(ContractSide::Supplier, "100002")), QStringList({"钢材采购"}));

        QCOMPARE(DeletePartnerWithContracts(ContractSide::Supplier, "100001").refusal(),
                 QString("该供货商为系统内置供货商，不能删除！"));
        QCOMPARE(DeletePartnerWithContracts(ContractSide::Supplier, "100002").refusal(),
                 QString("该供货商已存在合同，不能删除！"));
        Done(DeletePartnerWithContracts(ContractSide::Supplier, "100003"));
        QCOMPARE(Rows("select ghs_sn from kzm_ghsxx order by ghs_sn"), QStringList({"100001", "100002"}));
    }
};

KZM_TEST_GUILESS(TestContractStore)

} // namespace test_contract_store

#include "test_contract_store.moc"
