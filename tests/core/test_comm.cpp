// System parameters as the rest of the program reads them.
#include "core/comm.h"
#include "core/posting.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_comm {

// Checks that LoadSystemParameters copies database rows into program-wide variables. Each test
// builds a TestDatabase, changes rows if needed, loads, then compares. The variables outlive a
// single test, so a check means something only after a fresh load.
class TestComm : public QObject {
    Q_OBJECT
private slots:
    void seededParameters()
    {
        TestDatabase db;
        LoadSystemParameters();
        QCOMPARE(AllowEditSalesPrice, QString("True"));
        QCOMPARE(AutoGoodsCode, QString("True"));
        QVERIFY(!CashBankKept());
        QCOMPARE(AmountDecimals, 2);
        QCOMPARE(QuantityDecimals, 0);
        // No backup row: neither timed nor exit backups, zero hours.
        QCOMPARE(QueryScalar("select count(*) from kzm_backup"), QString("0"));
        // An empty string here differs from the "False" that a stored 0 gives, so a missing row
        // and a switched-off flag stay distinguishable.
        QCOMPARE(AutoBackupFlag, QString());
        QCOMPARE(BackupOnExitFlag, QString());
        QCOMPARE(BackupHours, 0);
    }

    void backupFlags_data()
    {
        QTest::addColumn<int>("autoFlag");
        QTest::addColumn<int>("exitFlag");
        QTest::addColumn<QString>("autoText");
        QTest::addColumn<QString>("exitText");
        // The texts are asymmetric: a stored 1 reads back as "1", but 0 as "False", not "0".
        QTest::newRow("both on") << 1 << 1 << "1" << "1";
        QTest::newRow("both off") << 0 << 0 << "False" << "False";
        QTest::newRow("timed only") << 1 << 0 << "1" << "False";
    }
    void backupFlags()
    {
        QFETCH(int, autoFlag);
        QFETCH(int, exitFlag);
        QFETCH(QString, autoText);
        QFETCH(QString, exitText);
        TestDatabase db;
        ExecSql("insert into kzm_backup (back_path, back_auto, back_exit, back_sj) values ('/tmp', ?, ?, 4)",
                {autoFlag, exitFlag});
        // The load must follow the insert, since the variables hold what the tables contained at
        // load time.
        LoadSystemParameters();
        QCOMPARE(AutoBackupFlag, autoText);
        QCOMPARE(BackupOnExitFlag, exitText);
        QCOMPARE(BackupHours, 4);
    }

    void emptyTables()
    {
        TestDatabase db;
        ExecSql("delete from kzm_company");
        ExecSql("delete from kzm_xtcs");
        // A leftover value proves that loading from an empty table clears the name instead of
        // keeping the old one.
        CompanyName = "旧公司";
        LoadSystemParameters();
        QCOMPARE(CompanyName, QString());
        QCOMPARE(AmountDecimals, 0);
        QCOMPARE(PurchasePriceRule, QString());
    }
};

KZM_TEST_GUILESS(TestComm)

} // namespace test_comm

#include "test_comm.moc"
