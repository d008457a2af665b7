// Data access: scalars, errors, table drops, text forms, engine functions,
// transactions, and database files that are missing, damaged or foreign.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

class TestDcomm : public QObject {
    Q_OBJECT
private:
    static void makeTable()
    {
        ExecSql(QString("create table kzm_t (%1, t_name %2, t_je numeric(19,4), t_flag %3 not null default 0, t_n int)")
                    .arg(engine::IdColumnDdl(), engine::TextTypeDdl(), engine::FlagTypeDdl()));
    }

private slots:
    void scalarsAndErrors()
    {
        TestDatabase db;
        makeTable();
        QCOMPARE(QueryScalar("select t_name from kzm_t"), QString());          // no row
        ExecSql("insert into kzm_t (t_name, t_je) values (?, ?)", {SqlValue::null(), Money::fromString("1.5")});
        QCOMPARE(QueryScalar("select t_name from kzm_t"), QString());          // null
        QCOMPARE(QueryScalar("select t_je from kzm_t"), QString("1.5"));
        QVERIFY_THROWS_EXCEPTION(DbError, QueryScalar("select nothere from kzm_t"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExecSql("insert into kzm_missing values (1)"));
        // A typed value never becomes statement text.
        const QString evil = "x'; drop table kzm_t; --";
        ExecSql("insert into kzm_t (t_name) values (?)", {evil});
        QCOMPARE(QueryScalar("select t_name from kzm_t where t_name=?", {evil}), evil);
        QVERIFY(TableExists("kzm_t"));
        // An empty QString binds as empty text, not null.
        ExecSql("insert into kzm_t (t_name) values (?)", {QString()});
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name=''"), QString("1"));
    }

    void dropTable()
    {
        TestDatabase db;
        DropTableIfExists("kzm_never");           // nothing happens, nothing thrown
        DropTableIfExists("bad name; drop x");    // not a table name: ignored
        makeTable();
        DropTableIfExists("kzm_t");
        QVERIFY(!TableExists("kzm_t"));
    }

    void textForms()
    {
        TestDatabase db;
        makeTable();
        ExecSql("insert into kzm_t (t_name, t_je, t_flag, t_n) values ('a', ?, 1, 7)", {Money::fromString("12.5000")});
        ExecSql("insert into kzm_t (t_name) values ('b')");
        Query* q = db.dataModule()->query("Q_Test");
        OpenQuery(q, "select t_name, t_je, t_flag, t_n, t_je*3 as x, 0.1+0.2 as y from kzm_t order by id");
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->str("t_je"), QString("12.5"));
        QCOMPARE(q->str("t_flag"), QString("True"));
        QCOMPARE(q->str("t_n"), QString("7"));
        QCOMPARE(q->str("x"), QString("37.5"));
        QCOMPARE(q->str("y"), QString("0.3"));
        q->next();
        QCOMPARE(q->str("t_je"), QString());     // null
        QCOMPARE(q->str("t_flag"), QString("False"));
        QCOMPARE(q->money("t_je"), Money(0));
        QVERIFY(!q->field("t_flag").asBoolean());
        QVERIFY_THROWS_EXCEPTION(DbError, q->str("nosuch"));
        // Names compare without case for Latin letters.
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name='A'"), QString("1"));
    }

    void queryCursorFilterAndEdits()
    {
        TestDatabase db;
        makeTable();
        for (const char* n : {"苹果", "香蕉", "Apple pie"}) ExecSql("insert into kzm_t (t_name) values (?)", {n});
        Query* q = db.dataModule()->query("Q_Test");
        OpenQuery(q, "select * from kzm_t order by id");
        int seen = 0;
        for (q->first(); !q->eof(); q->next()) ++seen;
        QCOMPARE(seen, 3);
        QVERIFY(q->locate("t_name", "香蕉"));
        QCOMPARE(q->recNo(), 1);
        q->setKeywordFilter({"t_name"}, "apple");
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->model()->rowCount(), 1);
        q->clearFilter();
        // Edits are written back by id.
        q->locate("t_name", "苹果");
        q->edit();
        q->setValue("t_je", Money::fromString("3.25"));
        q->post();
        QCOMPARE(QueryScalar("select t_je from kzm_t where t_name='苹果'"), QString("3.25"));
        q->append();
        q->setValue("t_name", "梨");
        q->post();
        QVERIFY(q->field("id").asInteger() > 3);
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("4"));
        q->deleteRecord();
        QCOMPARE(QueryScalar("select count(*) from kzm_t where t_name='梨'"), QString("0"));
        QCOMPARE(q->recordCount(), 3);
    }

    void engineFunctions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("round half even 2.345") << "select round(2.345, 2)" << "2.34";
        QTest::newRow("round 2.355") << "select round(2.355, 2)" << "2.36";
        QTest::newRow("round to integer") << "select round(2.5)" << "2";
        QTest::newRow("round integer stays") << "select round(7, 2)" << "7";
        QTest::newRow("round null") << "select round(null, 2)" << "";
        QTest::newRow("len") << "select len('进销存abc')" << "6";
        QTest::newRow("iif") << "select iif(1>2, 'a', 'b')" << "b";
        QTest::newRow("sum no rows") << "select sum(x) from (select 1 as x where 1>2) as t" << "";
        QTest::newRow("total no rows") << "select total(x) from (select 1 as x where 1>2) as t" << "0";
        QTest::newRow("sum integers") << "select sum(x) from (select 2 as x union all select 3) as t" << "5";
    }
    void engineFunctions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestDatabase db;
        QCOMPARE(QueryScalar(sql), expected);
    }

    void exactSums()
    {
        TestDatabase db;
        makeTable();
        {
            Transaction t;
            for (int i = 0; i < 10000; ++i) ExecSql("insert into kzm_t (t_je) values (?)", {Money::fromString("0.1")});
            t.commit();
        }
        QCOMPARE(QueryScalar("select sum(t_je) from kzm_t"), QString("1000"));
        QCOMPARE(QueryScalar("select sum(t_je)=1000 from kzm_t"), QString("1"));
        QCOMPARE(QueryScalar("select sum(t_je) - sum(t_je*1) from kzm_t"), QString("0"));
        QCOMPARE(QueryScalar("select avg(t_je) from kzm_t"), QString("0.1"));
    }

    void transactions()
    {
        TestDatabase db;
        makeTable();
        // A failure in the middle rolls back everything before it.
        try {
            RunInTransaction([] {
                ExecSql("insert into kzm_t (t_name) values ('one')");
                {
                    Transaction inner;   // a nested unit becomes a savepoint
                    ExecSql("insert into kzm_t (t_name) values ('two')");
                    inner.commit();
                }
                ExecSql("insert into kzm_nowhere values (1)");
            });
            QFAIL("expected failure");
        } catch (const DbError&) {
        }
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("0"));
        // An inner unit rolled back leaves the outer one's work.
        RunInTransaction([] {
            ExecSql("insert into kzm_t (t_name) values ('kept')");
            try {
                Transaction inner;
                ExecSql("insert into kzm_t (t_name) values ('dropped')");
                throw std::runtime_error("stop");
            } catch (const std::runtime_error&) {
            }
        });
        QCOMPARE(QueryScalar("select group_concat(t_name) from kzm_t"), QString("kept"));
        // The statement hook injects a failure.
        SetStatementHook([](const QString& sql) {
            if (sql.contains("'second'")) throw DbError("磁盘已满", sql);
        });
        QVERIFY_THROWS_EXCEPTION(DbError, RunInTransaction([] {
            ExecSql("insert into kzm_t (t_name) values ('first')");
            ExecSql("insert into kzm_t (t_name) values ('second')");
        }));
        SetStatementHook(nullptr);
        QCOMPARE(QueryScalar("select count(*) from kzm_t"), QString("1"));
    }

    void newDatabaseFile()
    {
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        TestDatabase db;
        const QFileInfo fi(db.dataPath("kzm.mdb"));
        QVERIFY(fi.exists());
        QCOMPARE(fi.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(QueryScalar("pragma journal_mode"), QString("wal"));
        // Reconnecting closes first, then connects.
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select 1"), QString("1"));
        QVERIFY_THROWS_EXCEPTION(DbError, ConnectDatabase("../escape.mdb"));
    }

    void badDatabaseFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("not a database") << QByteArray("Standard Old DB\0\0\0\0 old access file", 36) << false;
        QTest::newRow("damaged header") << QByteArray("SQLite format 3\0", 16) + QByteArray(400, '\x7f') << false;
        QTest::newRow("unreadable") << QByteArray("SQLite format 3\0", 16) << true;
    }
    void badDatabaseFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        if (engine::IsServer()) QSKIP("files of the embedded engine");
        if (unreadable && geteuid() == 0) QSKIP("root reads every file");
        TestProgramFolder folder;
        const QString path = folder.dataPath("kzm.mdb");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        if (unreadable) QFile::setPermissions(path, QFileDevice::WriteOwner);
        const QByteArray before = content;
        try {
            TF_DataModule dm(true);
            QFAIL("a bad database file must not connect");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("kzm.mdb"), qPrintable(e.message()));
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before); // untouched
        QVERIFY(!QFile::exists(path + "-wal"));
    }
};

QTEST_GUILESS_MAIN(TestDcomm)
#include "test_dcomm.moc"
