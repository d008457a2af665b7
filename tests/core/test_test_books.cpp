// The books every test starts from: whatever the fixture before wrote (rows
// added, changed and deleted, ids drawn, a row written by another session
// left open, a transaction left open), the next fixture's books are the
// template's again, row for row and with the same next ids. On the server
// the books are brought back in place and the program's session is kept for
// the next fixture, cleared; a fixture that changed a table's definition
// leaves new books to the next.
#include "core/dcomm.h"
#include "core/settings.h"
#include "fixture.h"
#include "testmain.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace test_test_books {

namespace {

// The id the next unit gets, and the whole books after it was added.
struct Start {
    QString id;
    QMap<QString, QStringList> books;
    QString database; // the server's identity of the books (empty on SQLite)
};

Start AddUnit()
{
    ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100099', '箱')");
    Start s;
    s.id = QueryScalar("select id from kzm_dw where dw_sn='100099'");
    s.books = FullDump();
    if (TestOnServer()) s.database = QueryScalar("select cast(oid as text) from pg_database where datname=current_database()");
    return s;
}

// Writes to tables with and without rows in the template, changes and
// deletes rows of the template, and draws ids that are never used.
void WriteEverywhere()
{
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_zje) "
            "values ('JH', 'JH0001', '2024-03-01', 'G1', '100001', 1, 0)");
    ExecSql("update kzm_zone set z_name='华北' where z_sn='100001'");
    ExecSql("delete from kzm_dw where dw_sn='100002'");
    ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100100', '桶')");
    try {
        RunInTransaction([] {
            ExecSql("insert into kzm_color (color_sn, color_name) values ('100100', '靛青')");
            throw DbError(QStringLiteral("taken back"), {});
            return 0;
        });
    } catch (const DbError&) {
    }
}

} // namespace

class TestTestBooks : public QObject {
    Q_OBJECT
private slots:
    void everyFixtureStartsFromTheTemplate_data()
    {
        QTest::addColumn<bool>("otherSession");
        QTest::addColumn<bool>("openTransaction");
        QTest::newRow("rows written and taken back") << false << false;
        QTest::newRow("a row of another session left open") << true << false;
        QTest::newRow("a transaction left open") << false << true;
    }
    void everyFixtureStartsFromTheTemplate()
    {
        QFETCH(bool, otherSession);
        QFETCH(bool, openTransaction);
        Start first;
        {
            TestDatabase db;
            first = AddUnit();
            WriteEverywhere();
            if (otherSession && TestOnServer()) {
                // A second workstation's connection, still open when the test ends.
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("other_copy"));
                other.setHostName(DatabaseHost());
                other.setPort(DatabasePort());
                other.setUserName(DatabaseUser());
                other.setPassword(DatabasePassword());
                other.setDatabaseName(DatabaseName());
                QVERIFY2(other.open(), qPrintable(other.lastError().text()));
                QSqlQuery q(other);
                QVERIFY2(q.exec("insert into kzm.kzm_ckxx (ck_sn, ck_name) values ('100100', '二号库')"),
                         qPrintable(q.lastError().text()));
            }
            if (openTransaction) {
                NoBooksCheck("the test ends inside a transaction of its own");
                ExecSql("begin");
                ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name) values ('100100', '未提交供货商')");
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_copy"));
        TestDatabase db;
        const Start second = AddUnit();
        QCOMPARE(second.id, first.id);
        QCOMPARE(ChangedTables(first.books, second.books), QStringList());
        // On the server the same books were brought back, not made anew.
        QCOMPARE(second.database, first.database);
    }

    // On the server the next fixture's program opens the session the fixture
    // before closed, as a new session starts: nothing it set, held or
    // prepared is left.
    void aKeptSessionStartsClean()
    {
        if (!TestOnServer()) QSKIP("SQLite opens its file anew for each fixture");
        QString session;
        QString memory;
        {
            TestDatabase db;
            NoBooksCheck("the test leaves the session without the books' tables in its path");
            session = QueryScalar("select cast(pg_backend_pid() as text)");
            memory = QueryScalar("select current_setting('work_mem')");
            ExecSql("set work_mem = '1234kB'");
            ExecSql("set search_path to pg_catalog");
            ExecSql("select pg_advisory_lock(7305999)");
            ExecSql("prepare kept_statement as select 1");
        }
        TestDatabase db;
        QCOMPARE(QueryScalar("select cast(pg_backend_pid() as text)"), session);
        QCOMPARE(QueryScalar("select current_setting('work_mem')"), memory);
        QCOMPARE(QueryScalar("select count(*) from kzm_dw"), QString("2")); // the program's own settings again
        QCOMPARE(QueryScalar("select count(*) from pg_prepared_statements where name='kept_statement'"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from pg_locks where locktype='advisory' and objid=7305999"), QString("0"));
    }

    void aChangedDefinitionLeavesNewBooks()
    {
        Start first;
        {
            TestDatabase db;
            first = AddUnit();
            ExecSql("alter table kzm_dw add column dw_extra integer");
        }
        TestDatabase db;
        QVERIFY_THROWS_EXCEPTION(DbError, QueryScalar("select dw_extra from kzm_dw"));
        const Start second = AddUnit();
        QCOMPARE(second.id, first.id);
        QCOMPARE(ChangedTables(first.books, second.books), QStringList());
        if (TestOnServer()) QVERIFY(second.database != first.database);
    }
};

KZM_TEST_GUILESS(TestTestBooks)

} // namespace test_test_books

#include "test_test_books.moc"
