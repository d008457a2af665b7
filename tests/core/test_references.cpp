// Whether a code is still used: every table holding the code column is searched.
#include "core/dcomm.h"
#include "core/references.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_references {

class TestReferences : public QObject {
    Q_OBJECT
private slots:
    void codeUse()
    {
        TestDatabase db;
        QVERIFY(TablesWithColumn("g_sn").contains("kzm_jhsp"));
        QVERIFY(TablesWithColumn("g_sn").contains("kzm_plxx") || TablesWithColumn("g_sn").size() > 10);
        QCOMPARE(FirstTableUsingCode("g_sn", "10000001"), QString());
        ExecSql("insert into kzm_thsp (g_sn) values ('10000001')");
        QCOMPARE(FirstTableUsingCode("g_sn", "10000001"), QString("kzm_thsp"));
        QCOMPARE(FirstTableUsingCode("g_sn", "10000001", {"kzm_thsp"}), QString());
        // The seed customer is used by the customer table itself only.
        QCOMPARE(FirstTableUsingCode("kh_sn", "100001", {"kzm_khxx"}), QString());
        QVERIFY_THROWS_EXCEPTION(DbError, TablesWithColumn("g_sn; drop table x"));
    }
};

KZM_TEST_GUILESS(TestReferences)

} // namespace test_references

#include "test_references.moc"
