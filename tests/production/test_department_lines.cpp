// The department picker's lines: only goods the warehouse holds a row of are
// offered, with the stock there; a requisition is capped by the stock shown,
// a return is not; "确定" copies only the operator's own staged lines, as
// requisition or return lines, and leaves nothing staged.
#include "core/dcomm.h"
#include "production/engine/bmly_rules.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_department_lines {

using namespace production;
using namespace production_test;

class TestDepartmentLines : public QObject {
    Q_OBJECT
private slots:
    void pickerListsTheWarehousesGoods()
    {
        TestDatabase db;
        SeedGoods();
        StockRow("R1", kMain, "12", "3");
        StockRow("R1", kParts, "40", "3");
        StockRow("P2", kParts, "5", "1");
        StockRow("R2", kMain, "0", "4.4");
        ExecSql("update kzm_goods set g_cgpl=5 where g_sn='R2'");
        const auto list = [](const QString& w, const QString& cls = {}) {
            const SqlText s = DepartmentPickerSql(w, cls);
            QStringList out; // g_sn|kc_sl
            for (const QString& row : Rows(s.sql, s.params)) out << row.section('|', 0, 0) + '|' + row.section('|', 6, 6);
            return out;
        };
        // A row with nothing in it still counts; most purchased first.
        QCOMPARE(list(kMain), (QStringList{"R2|0", "R1|12"}));
        QCOMPARE(list(kParts), (QStringList{"P2|5", "R1|40"}));
        QCOMPARE(list(kParts, "C1"), QStringList{"P2|5"});
    }

    void stagingChecksAndCopies_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("lines"); // g_sn|ly_dj|ly_sl|ly_zje|ly_flag|a_name
        QTest::newRow("requisition within the stock") << false << "3" << "" << "R1|3|3|9|1|甲";
        QTest::newRow("requisition above the stock") << false << "3.01" << "领用数量不能大于库存数量，重新输入！" << "";
        QTest::newRow("return above the stock") << true << "8" << "" << "R1|3|8|24|-1|甲";
        QTest::newRow("negative return") << true << "-1" << "数量不能为0，重新输入！" << "";
    }

    void stagingChecksAndCopies()
    {
        QFETCH(bool, isReturn);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        QFETCH(QString, lines);
        TestDatabase db;
        SeedGoods();
        // Another window's staged line (of the same operator) stays its own.
        QVERIFY(StageDepartmentLine(As("甲"), "K-other", false, M("10"), "P1", M("1")));
        const auto staged = StageDepartmentLine(As("甲"), "LY24031501", isReturn, M("3"), "R1", M(qty));
        QCOMPARE(staged ? QString() : staged.refusal(), refusal);
        ConfirmStagedDepartmentLines("LY24031501", isReturn, "LY24031501");
        QCOMPARE(Dump("select g_sn, ly_dj, ly_sl, ly_zje, ly_flag, a_name from kzm_bmlysp where gl_djh='LY24031501'"), lines);
        QCOMPARE(Dump("select g_sn, yl_djh from kzm_tempspxf order by id"), QString("P1|K-other"));
    }

    void changeReprices()
    {
        TestDatabase db;
        SeedGoods();
        const auto id = StageDepartmentLine(As("甲"), "K-LY", false, M("10"), "R1", M("2"));
        QVERIFY(id);
        ExecSql("update kzm_goods set g_jj=? where g_sn='R1'", {M("3.5")});
        QCOMPARE(ChangeStagedDepartmentLine("K-LY", false, M("10"), *id, M("11")).refusal(),
                 QString("领用数量不能大于库存数量，重新输入！"));
        QVERIFY(ChangeStagedDepartmentLine("K-LY", false, M("10"), *id, M("4")));
        QCOMPARE(Dump("select ts_dj, ts_sl, ts_zje, ts_dzl from kzm_tempspxf"), QString("3.5|4|14|0"));
    }
};

KZM_TEST_GUILESS(TestDepartmentLines)

} // namespace test_department_lines

#include "test_department_lines.moc"
