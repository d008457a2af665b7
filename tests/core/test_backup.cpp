// Whole-database copies on either engine: a backup restored holds exactly the
// rows backed up; a damaged backup replaces nothing; an account set is a
// database of its own that can be made and dropped.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"
#include "testmain.h"

#include <QFile>
#include <QMap>
#include <QtTest>

namespace test_backup {

namespace {

QMap<QString, QStringList> Dump()
{
    QMap<QString, QStringList> all;
    for (const QString& t : SchemaTables()) {
        Query q(QStringLiteral("Dump"));
        q.setSql(QStringLiteral("select * from %1 order by id").arg(t));
        q.open();
        QStringList rows;
        for (int i = 0; i < q.recordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < q.fieldCount(); ++c) cells << q.text(i, c);
            rows << cells.join(QLatin1Char('|'));
        }
        all.insert(t, rows);
    }
    return all;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void restoredDatabaseHoldsExactlyTheBackedUpRows()
    {
        TestDatabase db;
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_lwje, ghs_forbid) values ('100002', 'Ｂ厂', 12.5, 1)");
        ExecSql("insert into kzm_log (log_note, a_name) values (?, 'admin')", {QStringLiteral("备份前")});
        const QMap<QString, QStringList> before = Dump();
        const QString file = db.path() + "/kzm26_03_02_10_00_00.DAT";
        engine::BackupTo(kMainConnection, file);
        QVERIFY(QFileInfo(file).size() > 0);

        // Changes after the backup disappear with the restore; ids go on from the backup.
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份后', 'admin')");
        ExecSql("delete from kzm_ghsxx where ghs_sn='100002'");
        DisconnectDatabase();
        engine::RestoreInto(file, "kzm.mdb");
        ConnectDatabase("kzm.mdb");
        QCOMPARE(Dump(), before);
        // Ids go on after the restored rows.
        ExecSql("insert into kzm_log (log_note, a_name) values ('恢复后', 'admin')");
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='恢复后' and id > "
                             "(select max(id) from kzm_log where log_note='备份前')"),
                 QString("1"));
    }

    // The books' write-ahead file of a copy that ended without closing them is
    // left beside the file; the restored book must be the backup, not the
    // backup with those old changes replayed over it.
    void restoreOverALeftWriteAheadFile()
    {
        if (TestOnServer()) QSKIP("the server keeps no write-ahead file beside the books");
        TestDatabase db;
        ExecSql("insert into kzm_log (log_note, a_name) values ('备份前', 'admin')");
        const QString file = db.path() + "/kzm26_03_02_11_00_00.DAT";
        engine::BackupTo(kMainConnection, file);
        const QMap<QString, QStringList> backedUp = Dump();

        // Changes after the backup, still in the write-ahead file when it is saved aside.
        ExecSql("insert into kzm_log (log_note, a_name) values ('崩溃前', 'admin')");
        ExecSql("update kzm_log set log_note='改过' where log_note='备份前'");
        const QString wal = db.dataPath("kzm.mdb-wal");
        QVERIFY(QFileInfo(wal).size() > 0);
        QVERIFY(QFile::copy(wal, wal + ".saved"));
        DisconnectDatabase();
        QFile::remove(wal);
        QVERIFY(QFile::rename(wal + ".saved", wal));

        engine::RestoreInto(file, "kzm.mdb");
        ConnectDatabase("kzm.mdb");
        QCOMPARE(Dump(), backedUp);
        QCOMPARE(QueryScalar("pragma integrity_check"), QString("ok"));
    }

    void damagedBackupReplacesNothing()
    {
        TestDatabase db;
        ExecSql("insert into kzm_log (log_note, a_name) values ('留下', 'admin')");
        const QMap<QString, QStringList> before = Dump();
        const QString file = db.path() + "/bad.DAT";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("PGDMP") + QByteArray(300, '\x01'));
        }
        DisconnectDatabase();
        QVERIFY_THROWS_EXCEPTION(DbError, engine::RestoreInto(file, "kzm.mdb"));
        QVERIFY_THROWS_EXCEPTION(DbError, engine::RestoreInto(db.path() + "/missing.DAT", "kzm.mdb"));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(Dump(), before);
    }

    void accountSetIsADatabaseOfItsOwn()
    {
        TestDatabase db;
        ExecSql("insert into kzm_log (log_note, a_name) values ('内置帐套', 'admin')");
        QVERIFY(!engine::DatabaseExists("kzm9.mdb"));
        bool created = false;
        if (engine::IsServer()) {
            // A workstation never makes a database on the server: a missing
            // one is refused, and the account-set functions make a set's as a
            // copy of the built-in set.
            QVERIFY_THROWS_EXCEPTION(DbError, ConnectDatabase("kzm9.mdb"));
            QVERIFY(!engine::DatabaseExists("kzm9.mdb"));
            engine::CopyDatabase("kzm.mdb", "kzm9.mdb");
            ConnectDatabase("kzm9.mdb");
            ExecSql("delete from kzm_log");
        } else {
            ConnectDatabase("kzm9.mdb", &created);
            QVERIFY(created);
            CreateAllTables();
        }
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='内置帐套'"), QString("0"));
        DisconnectDatabase();
        QVERIFY(engine::DatabaseExists("kzm9.mdb"));
        ConnectDatabase("kzm9.mdb", &created);
        QVERIFY(!created);
        DisconnectDatabase();
        engine::DropDatabase("kzm9.mdb");
        QVERIFY(!engine::DatabaseExists("kzm9.mdb"));
        ConnectDatabase("kzm.mdb");
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='内置帐套'"), QString("1"));
        // On the server, names that cannot be a database are refused before anything is made.
        if (engine::IsServer()) {
            QVERIFY_THROWS_EXCEPTION(DbError, ConnectDatabase("帐套 1;drop.mdb"));
            ConnectDatabase("kzm.mdb"); // the books are read again at the end
        }
    }
};

KZM_TEST_GUILESS(TestBackup)

} // namespace test_backup

#include "test_backup.moc"
