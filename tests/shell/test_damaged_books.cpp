// Books damaged in a way the check at opening does not see: the full check
// after the login finds it, says so, and every posting refuses until the
// indexes are rebuilt (after a copy of the file as it stood) or a backup is
// restored; a damaged table is refused with the way to restore a backup.
#include "admin/engine/maintenance.h"
#include "testmain.h"
#include "core/comm.h"
#include "core/dbengine.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "inventory/engine/bsby_posting.h"
#include "messages.h"
#include "shell/mainform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include "admin/engine/namespace.h"
#include "inventory/engine/namespace.h"

namespace test_damaged_books {

using namespace admin;
using namespace inventory;

namespace {

const QString kHandler = QStringLiteral("100002");
const QString kWarehouse = QStringLiteral("100001");

// Goods "2001" + four digits, and a handler.
void SeedGoods(int count)
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '张三', 0, 0, 1, 1, 1)",
            {kHandler});
    RunInTransaction([count] {
        for (int i = 0; i < count; ++i)
            ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy, dw_name, gg_name, "
                    "color_name, gc_sn) values (?, ?, '', 5, 0, 0, 0, 0, 0, '个', '', '', '1000')",
                    {QStringLiteral("2001%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i)});
    });
}

// A loss of one goods item, its line staged and copied under a fresh number.
LossOverflow LossOf(const QString& goods)
{
    LossOverflow d;
    d.kind = LossKind::Loss;
    d.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    d.docNo = ReserveLossNo(d.kind, d.date);
    if (!StageLossLine(PostingContext::Current(), d.docNo, goods, Money(1), QString())) qFatal("staging refused");
    CopyStagedLossLines(d.docNo, d.kind, d.docNo);
    d.warehouseCode = kWarehouse;
    d.handlerCode = kHandler;
    return d;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// The page of the table or index and the page size, from the open database.
QPair<int, int> PageOf(const QString& name)
{
    return {QueryScalar("select rootpage from sqlite_master where name=?", {name}).toInt(),
            QueryScalar("pragma page_size").toInt()};
}

// The goods code index: its leaf root page holds "2001xxxx" keys; a digit of
// four of them changes, as 16 flipped bytes of a disk might. The
// structure of the page stays sound. Gives the codes whose entries changed.
QStringList DamageCodeIndex(const QString& path, const QString& index)
{
    const auto [page, size] = PageOf(index);
    DisconnectDatabase();
    QByteArray bytes = Bytes(path);
    const qsizetype start = qsizetype(page - 1) * size;
    if (page < 2 || bytes.size() < start + size || bytes[start] != char(0x0A)) qFatal("no leaf index page");
    QStringList codes;
    qsizetype at = start;
    while (codes.size() < 4) {
        at = bytes.indexOf("2001", at + 8);
        if (at < 0 || at + 8 > start + size) qFatal("too few keys in the page");
        codes << QString::fromLatin1(bytes.mid(at, 8));
        bytes[at + 3] = '9'; // a code no goods item has
    }
    Write(path, bytes);
    ConnectDatabase(QStringLiteral("kzm.mdb"));
    return codes;
}

QString IndexOnCodes()
{
    return QueryScalar("select name from sqlite_master where type='index' and tbl_name='kzm_goods' "
                       "and sql like '%(g_sn,%'");
}

} // namespace

class TestDamagedBooks : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetBooksDamaged({}); }

    void damagedIndexFoundAndRebuilt()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestDatabase db;
        SeedGoods(60);
        const LossOverflow loss = LossOf("20010007");
        const QString path = DatabaseFilePath();
        const QString index = IndexOnCodes();
        QVERIFY(!index.isEmpty());
        const QStringList codes = DamageCodeIndex(path, index);

        // The database opens (the check at opening does not read index
        // contents), but a goods item can no longer be found by its code.
        const QString byIndex = QStringLiteral("select count(*) from kzm_goods indexed by %1 where g_sn=?").arg(index);
        QCOMPARE(QueryInt(byIndex, {codes[0]}), 0);
        QCOMPARE(QueryInt("select count(*) from kzm_goods not indexed where g_sn=?", {codes[0]}), 1);

        // The check runs in the background after the login and says what it found.
        TF_MainForm form;
        MessageRecorder msgs;
        msgs.answer(MsgAnswer::No);
        form.startFullCheck();
        QTRY_COMPARE_WITH_TIMEOUT(msgs.messages().size(), 1, 20000);
        const MsgRecord asked = msgs.messages()[0];
        QCOMPARE(asked.kind, MsgKind::YesNo);
        QVERIFY2(asked.text.contains("索引已损坏") && asked.text.contains(QDir::toNativeSeparators(path)) &&
                     asked.text.contains("重建索引"),
                 qPrintable(asked.text));
        QVERIFY(!form.RzStatusPane_Notice->isHidden());

        // Declined: every posting and save refuses and writes nothing.
        const auto before = FullDump();
        for (const auto& write : QList<std::function<void()>>{
                 [&] { (void)PostLossOverflow(PostingContext::Current(), loss); },
                 [] { RunInTransaction([] { ExecSql("update kzm_goods set g_kc=1"); }); }}) {
            try {
                write();
                QFAIL("a write to damaged books went through");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains("索引已损坏") && e.message().contains("没有保存任何内容"),
                         qPrintable(e.message()));
            }
        }
        QCOMPARE(FullDump(), before);
        // Connecting the same file again (the account-set window does) keeps it so.
        DisconnectDatabase();
        ConnectDatabase("kzm.mdb");
        QVERIFY(BooksDamagedRefusal().contains("索引已损坏"));

        // Accepted: a copy of the file as it stands in the data folder (no
        // backup folder is set), the indexes rebuilt, the file sound again.
        msgs.clear();
        msgs.answer(MsgAnswer::Yes);
        form.fullCheckDone(CheckDatabaseFileFully(path));
        QCOMPARE(msgs.messages().size(), 2);
        QVERIFY2(msgs.messages()[1].text.startsWith("索引已重建"), qPrintable(msgs.messages()[1].text));
        const QStringList copies = QDir(QFileInfo(path).absolutePath()).entryList({"重建索引前*.Dat"});
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(path).absoluteDir().filePath(copies[0]);
        QVERIFY(msgs.messages()[1].text.contains(QDir::toNativeSeparators(copy)));
        QCOMPARE(CheckDatabaseFileFully(copy).damage, BookDamage::Indexes);
        QCOMPARE(QFileInfo(copy).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        const FullCheckResult now = CheckDatabaseFileFully(path);
        QCOMPARE(now.damage, BookDamage::None);
        QVERIFY(now.failure.isEmpty());
        QVERIFY(form.RzStatusPane_Notice->isHidden());
        for (const QString& code : codes) QCOMPARE(QueryInt(byIndex, {code}), 1);
        const auto posted = PostLossOverflow(PostingContext::Current(), loss);
        QVERIFY2(posted, qPrintable(posted ? QString() : posted.refusal()));
        QCOMPARE(QueryScalar("select log_note from kzm_log where log_note='重建数据库索引'"), QString("重建数据库索引"));
    }

    // Damage that reaches a table while the program runs: no rebuild is
    // offered; the message names the file and the way to restore a backup,
    // postings refuse until one is restored. A finding about a file that was
    // replaced meanwhile is not said.
    void damagedTableRefusedUntilRestored()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestDatabase db;
        SeedGoods(400);
        const LossOverflow loss = LossOf("20010007");
        QTemporaryDir backups;
        const auto backup = BackupDatabase(backups.path());
        QVERIFY(backup);
        const QString path = DatabaseFilePath();
        QueryScalar("pragma wal_checkpoint(truncate)");
        const auto [page, size] = PageOf("kzm_goods");
        QByteArray bytes = Bytes(path);
        QCOMPARE(bytes[qsizetype(page - 1) * size], char(0x05)); // the table's interior root page
        for (int i = 0; i < 16; ++i) bytes[qsizetype(page - 1) * size + i] = char(0xFF);
        Write(path, bytes);
        const FullCheckResult found = CheckDatabaseFileFully(path);
        QVERIFY2(found.failure.isEmpty(), qPrintable(found.failure));
        QCOMPARE(found.damage, BookDamage::Tables);
        QVERIFY(!found.findings.isEmpty());

        TF_MainForm form;
        MessageRecorder msgs;
        ExpectErrorBox(QStringLiteral("检查发现数据库文件已损坏"));
        form.fullCheckDone(found);
        QCOMPARE(msgs.messages().size(), 1);
        const MsgRecord said = msgs.messages()[0];
        QCOMPARE(said.kind, MsgKind::Error);
        for (const QString& part : {QString("已损坏"), QDir::toNativeSeparators(path), QString("恢复数据"), QString(".DAT")})
            QVERIFY2(said.text.contains(part), qPrintable(said.text));
        QVERIFY(!said.text.contains("重建索引"));
        try {
            (void)PostLossOverflow(PostingContext::Current(), loss);
            QFAIL("a posting to damaged books went through");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("恢复数据") && e.message().contains("没有保存任何内容"), qPrintable(e.message()));
        }

        // The restore of the backup puts sound books in place.
        const auto restored = RestoreDatabase(*backup);
        QVERIFY2(restored, qPrintable(restored.refusal()));
        QVERIFY(BooksDamagedRefusal().isEmpty());
        QCOMPARE(CheckDatabaseFileFully(path).damage, BookDamage::None);
        QVERIFY(PostLossOverflow(PostingContext::Current(), loss));
        msgs.clear();
        form.fullCheckDone(found);
        QVERIFY(msgs.messages().isEmpty());
        QVERIFY(BooksDamagedRefusal().isEmpty());
    }

    // The server keeps its books in files of its own: nothing is checked.
    void noFileCheckOnTheServer()
    {
        if (!engine::IsServer()) QSKIP("the server engine");
        TestDatabase db;
        TF_MainForm form;
        MessageRecorder msgs;
        form.startFullCheck();
        QVERIFY(!form.fullCheckRunning());
        QTest::qWait(100);
        QVERIFY(msgs.messages().isEmpty());
        QVERIFY(BooksDamagedRefusal().isEmpty());
    }
};

KZM_TEST(TestDamagedBooks)

} // namespace test_damaged_books

#include "test_damaged_books.moc"
