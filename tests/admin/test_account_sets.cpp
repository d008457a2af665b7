// Account sets: the catalogue, a new set's database, the default, delete,
// and the backup and restore of one set.
#include "admin/engine/maintenance.h"
#include "admin/ztgl.h"
#include "admin/engine/ztgl_rules.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/rights.h"
#include "fixture.h"
#include "messages.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "admin/engine/namespace.h"

namespace test_account_sets {

using namespace admin;

namespace {

// Fills the session globals directly, so no login window or password check runs. The set name and
// file are those of the built-in set, which the catalogue lists as 100001 with kzm.mdb.
void LogInAsAdministrator()
{
    CurrentOperatorName = "admin";
    CurrentOperatorRole = AdministratorRole;
    AccountSetName = "系统默认帐套";
    AccountSetFile = "kzm.mdb";
}

// Joins the six columns of each row with '|', so one comparison covers a whole set, flags
// included. Ordering by id puts the built-in set first and the newest set last, which the callers
// of first() and last() rely on. It reads over the catalogue connection, so ConnectCatalog has to
// come before it.
QStringList Catalogue()
{
    QStringList rows;
    Query q("CatalogueRows", {}, kCatalogConnection);
    q.setSql("select zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname from kzm_xtzt order by id");
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList r;
        for (int c = 0; c < q.fieldCount(); ++c) r << q.text(q.recNo(), c);
        rows << r.join('|');
    }
    return rows;
}

// Returns the codes of all sets flagged as default, joined with commas. Comparing the result with
// a single code therefore also proves there is only one default: two flagged sets would give
// "100002,100003".
QString DefaultSets()
{
    QStringList codes;
    Query q("DefaultSets", {}, kCatalogConnection);
    q.setSql("select zt_sn from kzm_xtzt where zt_default<>0 order by zt_sn");
    q.open();
    for (; !q.eof(); q.next()) codes << q.str("zt_sn");
    return codes.join(',');
}

// A value read from another set's database (the main connection comes back to the built-in set).
QString InSet(const QString& file, const QString& sql)
{
    // QueryScalar reads from the main connection, so that connection is moved to the other set for
    // one query. Afterwards it is on kzm.mdb whatever it was on before, so a caller working in
    // another set must reconnect.
    ConnectDatabase(file);
    const QString v = QueryScalar(sql);
    ConnectDatabase("kzm.mdb");
    return v;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The tests that create sets each
// build their own TestDatabase, so new codes start again at 100002 in each of them.
class TestAccountSets : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, and before every row of a data-driven one.
    void init() { ClearProgramState(); }

    void aNewSetIsACompleteCopyOfTheBuiltInSet()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ConnectCatalog();
        // This marker row goes into the built-in set before the copy is made. Finding it in the
        // new database later shows that rows are copied, not just the tables.
        ExecSql("insert into kzm_log (log_note, a_name) values ('建帐前', 'admin')");

        // The name carries outer spaces and a parent-folder step. The catalogue row below shows
        // the spaces trimmed and the two dots turned into full-width stops, while the slashes
        // stay.
        const auto code = CreateAccountSet({"  分公司/../甲  ", "备注", false, false});
        QVERIFY2(code, qPrintable(code.refusal()));
        QCOMPARE(*code, QString("100002"));
        QCOMPARE(Catalogue().last(), QString("100002|分公司/。。/甲|False|False|备注|kzm_100002.mdb"));
        // The password setting is recorded only as its hash.
        const QString recorded = QueryScalarCatalog("select zt_dbpwd from kzm_xtzt where zt_sn='100002'");
        QVERIFY(recorded.startsWith("$a2$"));
        QVERIFY(!recorded.contains(AccountSetPassword()));
        QVERIFY(recorded.size() <= 64);

        QVERIFY(engine::DatabaseExists("kzm_100002.mdb"));
        QCOMPARE(InSet("kzm_100002.mdb", "select count(*) from kzm_log where log_note='建帐前'"), QString("1"));
        QCOMPARE(InSet("kzm_100002.mdb", "select count(*) from kzm_admin"), QueryScalar("select count(*) from kzm_admin"));
        // Only a file database has permissions to look at. Neither the group nor others may have
        // read access to the new file.
        if (!TestOnServer())
            QCOMPARE(QFile::permissions(db.dataPath("kzm_100002.mdb")) & (QFile::ReadGroup | QFile::ReadOther),
                     QFile::Permissions());

        // A second set as the default takes the flag from the built-in one.
        const auto second = CreateAccountSet({"乙", "", true, false});
        QVERIFY(second);
        QCOMPARE(DefaultSets(), QString("100003"));

        // A name of spaces only counts as empty. The refusal must leave no row behind, so the
        // catalogue stays at three: the built-in set and the two created above.
        const auto empty = CreateAccountSet({"   ", "", false, false});
        QVERIFY(!empty);
        QCOMPARE(empty.refusal(), QString("帐套名称必须填写！"));
        QCOMPARE(Catalogue().size(), 3);
    }

    void modifyKeepsOneDefaultAndTheBuiltInSetsFields()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ConnectCatalog();
        QVERIFY(CreateAccountSet({"甲", "", false, false}));
        QVERIFY(CreateAccountSet({"乙", "", false, false}));

        QVERIFY(ModifyAccountSet("100003", {"乙店", "新备注", true, false}));
        QCOMPARE(DefaultSets(), QString("100003"));
        // No set left as the default: the built-in one becomes it again.
        QVERIFY(ModifyAccountSet("100003", {"乙店", "新备注", false, true}));
        QCOMPARE(DefaultSets(), QString("100001"));
        QCOMPARE(Catalogue().last(), QString("100003|乙店|False|True|新备注|kzm_100003.mdb"));

        // Of the built-in set only the default flag changes.
        QVERIFY(ModifyAccountSet("100002", {"甲", "", true, false}));
        // The new name, the note and the forbid flag are all passed for the built-in set, yet the
        // call succeeds and the row below shows none of them stored.
        QVERIFY(ModifyAccountSet("100001", {"改名", "改备注", false, true}));
        QCOMPARE(Catalogue().first(), QString("100001|系统默认帐套|False|False||kzm.mdb"));
        QCOMPARE(DefaultSets(), QString("100002"));

        const auto r = ModifyAccountSet("100002", {"", "", false, false});
        QCOMPARE(r.refusal(), QString("帐套名称必须填写！"));
    }

    void deleteRefusalsInTheirOrderAndTheDatabaseGoes()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ConnectCatalog();
        QVERIFY(CreateAccountSet({"甲", "", true, false}));
        QVERIFY(CreateAccountSet({"乙", "", false, false}));

        // The order of the cases matters. 100002 starts as the default, so 100001 first meets the
        // built-in refusal. Once 100001 is made the default, the same call gives the default
        // refusal, which shows that the default check comes before the built-in one.
        const struct {
            const char* code;
            bool makeBuiltInDefault;
            const char* refusal;
        } cases[] = {
            {"100002", false, "默认帐套不能删除！"},
            {"100001", false, "系统内置帐套不能删除！"},
            {"100001", true, "默认帐套不能删除！"},
        };
        for (const auto& c : cases) {
            // The blank name is accepted here because the built-in set keeps its own name; for
            // another set it would be refused. The call also takes the default flag away from
            // 100002.
            if (c.makeBuiltInDefault) QVERIFY(ModifyAccountSet("100001", {"", "", true, false}));
            const auto r = DeleteAccountSet(c.code);
            QVERIFY(!r);
            QCOMPARE(r.refusal(), QString::fromUtf8(c.refusal));
        }
        QCOMPARE(Catalogue().size(), 3);

        // The default moves to 100002; deleting it is refused, deleting 100003 works.
        QVERIFY(ModifyAccountSet("100002", {"甲", "", true, false}));
        const auto ok = DeleteAccountSet("100003");
        QVERIFY2(ok, qPrintable(ok.refusal()));
        QCOMPARE(Catalogue().size(), 2);
        QVERIFY(!engine::DatabaseExists("kzm_100003.mdb"));
        QVERIFY(engine::DatabaseExists("kzm.mdb"));

        // Deleting the default after it was made non-default leaves the built-in set as default.
        QVERIFY(ModifyAccountSet("100002", {"甲", "", false, false}));
        QCOMPARE(DefaultSets(), QString("100001"));
        QVERIFY(DeleteAccountSet("100002"));
        QCOMPARE(DefaultSets(), QString("100001"));
    }

    void aSetsNameNeverLeadsOutOfTheBackupFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "系统默认帐套" << "系统默认帐套";
        QTest::newRow("separators") << "a/b\\c" << "a_b_c";
        // Each ".." and each "/" becomes one underscore, so "../../" gives four, and the slash
        // after etc gives the fifth.
        QTest::newRow("parent") << "../../etc/x" << "____etc_x";
        QTest::newRow("dots only") << ".." << "_";
        QTest::newRow("control") << QString("a\nb\tc") << "a_b_c";
        QTest::newRow("reserved") << "a:b*c?d\"e<f>g|h" << "a_b_c_d_e_f_g_h";
        // A single leading dot is dropped rather than replaced, unlike the pair of dots above.
        QTest::newRow("hidden") << ".secret" << "secret";
        QTest::newRow("empty") << "" << "帐套";
    }
    void aSetsNameNeverLeadsOutOfTheBackupFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QCOMPARE(FileNameOfSet(name), stem);
        const QDateTime at(QDate(2026, 3, 3), QTime(14, 5, 9));
        const QString file = BackupFileName("/bak", name, at);
        // The time stamp follows the stem with no separator, as two-digit year, month, day, hour,
        // minute and second. A folder given with a trailing slash must yield the same path.
        QCOMPARE(file, "/bak/" + stem + "26_03_03_14_05_09.DAT");
        QCOMPARE(QFileInfo(file).absolutePath(), QString("/bak"));
        QCOMPARE(BackupFileName("/bak/", name, at), file);
    }

    void backupAndRestoreOfOneSet()
    {
        TestDatabase db;
        LogInAsAdministrator();
        ConnectCatalog();
        QVERIFY(CreateAccountSet({"../分店", "", false, false}));
        ConnectDatabase("kzm_100002.mdb");
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份前', 'admin')");
        ConnectDatabase("kzm.mdb");

        const QString folder = db.path() + "/bak";
        QDir().mkpath(folder);
        QCOMPARE(BackupAccountSet("100002", "  ").refusal(), QString("备份路径必须填写！"));
        const auto file = BackupAccountSet("100002", folder);
        QVERIFY2(file, qPrintable(file.refusal()));
        QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(QFileInfo(*file).fileName().startsWith("。。_分店"));

        ConnectDatabase("kzm_100002.mdb");
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份后', 'admin')");
        ConnectDatabase("kzm.mdb");

        // A damaged file and a database of another program are refused; the set stays.
        const QString text = folder + "/text.DAT";
        {
            QFile f(text);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        }
        const QString foreign = folder + "/foreign.db";
        {
            // The connection handle and the query live in this inner block because Qt wants no
            // object still using a connection when removeDatabase is called on it.
            QSqlDatabase o = QSqlDatabase::addDatabase("QSQLITE", "foreign");
            o.setDatabaseName(foreign);
            QVERIFY(o.open());
            QSqlQuery q(o);
            QVERIFY(q.exec("create table notes (id integer primary key, body text)"));
            o.close();
        }
        QSqlDatabase::removeDatabase("foreign");
        for (const QString& bad : {text, foreign, folder + "/missing.DAT"}) {
            const auto r = RestoreAccountSet("100002", bad);
            QVERIFY2(!r, qPrintable(bad));
            // The row added after the backup is still there, so a refused restore has not replaced
            // the set's data.
            QCOMPARE(InSet("kzm_100002.mdb", "select count(*) from kzm_log where log_note='备份后'"), QString("1"));
        }

        // The set in use is restored only through the maintenance window.
        const auto inUse = RestoreAccountSet("100001", *file);
        QCOMPARE(inUse.refusal(), SetInUseRefusal());

        const auto r = RestoreAccountSet("100002", *file);
        QVERIFY2(r, qPrintable(r.refusal()));
        // The row written after the backup disappears and the earlier one remains, so a restore
        // replaces the data instead of merging into it.
        QCOMPARE(InSet("kzm_100002.mdb", "select count(*) from kzm_log where log_note='备份后'"), QString("0"));
        QCOMPARE(InSet("kzm_100002.mdb", "select count(*) from kzm_log where log_note='备份前'"), QString("1"));
    }

    void theWindowClosesTheBooksWhileItIsOpen()
    {
        TestDatabase db;
        LogInAsAdministrator();
        MessageRecorder messages;
        TF_Ztgl* w = Kept(F_Ztgl);
        w->show();
        // Passing false keeps Qt from opening the connection during the lookup, which would defeat
        // the check.
        QVERIFY(!QSqlDatabase::database(kMainConnection, false).isOpen());
        QVERIFY(IsCatalogConnected());
        QCOMPARE(w->currentCode(), QString("100001"));
        // Restoring the set in use is refused before any dialog.
        w->btnRestoreClick();
        QCOMPARE(messages.lastText(), SetInUseRefusal());
        w->close();
        QVERIFY(!IsCatalogConnected());
        // This query runs on the main connection, so it succeeds only if closing the window has
        // opened the books again.
        QCOMPARE(QueryScalar("select count(*) from kzm_admin"), QString("1"));
        delete w;
    }
};

KZM_TEST(TestAccountSets)

} // namespace test_account_sets

#include "test_account_sets.moc"
