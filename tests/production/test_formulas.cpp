// Formulas and the processing order's lines: which goods may be materials of
// which product (so formulas cannot loop), what a formula line needs, the
// unit production cost, the availability check at its edges, the picker's
// products and the staged lines.
#include "core/comm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "production/engine/cppl_rules.h"
#include "production/engine/cpjg_rules.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>
#include <algorithm>

#include "production/engine/namespace.h"

namespace test_formulas {

using namespace production;
using namespace production_test;

namespace {

QString Codes(const SqlText& s, int column = 0)
{
    QStringList out;
    for (const QString& row : Rows(s.sql, s.params)) out << row.section('|', column, column);
    return out.join(' ');
}

} // namespace

class TestFormulas : public QObject {
    Q_OBJECT
private slots:
    void candidates_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("expected");
        // P1 has R1 and R2 already; P2 has R1 and S1.
        QTest::newRow("finished: raw and semi-finished, not those in it, never a finished product") << "P1" << "S1";
        QTest::newRow("finished with a semi-finished material in it") << "P2" << "R2";
        QTest::newRow("semi-finished: raw materials only") << "S1" << "R1 R2";
        QTest::newRow("raw material: none") << "R1" << "";
    }

    void candidates()
    {
        QFETCH(QString, product);
        QFETCH(QString, expected);
        TestDatabase db;
        SeedProcessing();
        QCOMPARE(Codes(FormulaCandidatesSql(product)), expected);
        // Of a class: those with g_jy 0, code descending.
        QStringList byClass = expected.split(' ', Qt::SkipEmptyParts);
        std::reverse(byClass.begin(), byClass.end());
        QCOMPARE(Codes(FormulaCandidatesSql(product, "C3")), byClass.join(' '));
    }

    void formulaLines_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fraction kept") << "S1" << "R1" << kParts << "0.25" << "";
        QTest::newRow("zero") << "S1" << "R1" << kParts << "0" << "配料数量必须大于0，重新输入！";
        QTest::newRow("negative") << "S1" << "R1" << kParts << "-1" << "配料数量必须大于0，重新输入！";
        QTest::newRow("no warehouse") << "S1" << "R1" << "" << "1" << "请选择配料所在仓库！";
        QTest::newRow("warehouse not there") << "S1" << "R1" << "999" << "1" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("a raw material has no formula") << "R1" << "R2" << kParts << "1" << "只有成品和半成品才能设置配料！";
        QTest::newRow("a finished product is no material") << "P1" << "P2" << kParts << "1" << "该商品不能作为此产品的配料！";
        QTest::newRow("semi-finished into semi-finished") << "S1" << "S1" << kParts << "1" << "该商品不能作为此产品的配料！";
        QTest::newRow("already in the formula") << "P1" << "R1" << kParts << "1" << "该配料已经在此产品的配料中了！";
    }

    void formulaLines()
    {
        QFETCH(QString, product);
        QFETCH(QString, material);
        QFETCH(QString, warehouse);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedProcessing();
        const QStringList before = Rows("select * from kzm_plxx order by id");
        const Outcome<qint64> id = AddFormulaLine(product, material, warehouse, M(qty));
        QCOMPARE(id.refusal(), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(Rows("select * from kzm_plxx order by id"), before);
            return;
        }
        QCOMPARE(Dump("select g_sn, pl_gsn, ck_sn, pl_sl from kzm_plxx where id=?", {*id}),
                 QString("%1|%2|%3|%4").arg(product, material, warehouse, qty));
        QCOMPARE(Codes(FormulaCandidatesSql(product)), QString("R2"));
        QCOMPARE(ChangeFormulaLine(*id, kMain, M("0")).refusal(), QString("配料数量必须大于0，重新输入！"));
        QVERIFY(ChangeFormulaLine(*id, kMain, M("1.5")));
        QCOMPARE(Dump("select ck_sn, pl_sl from kzm_plxx where id=?", {*id}), QString("100001|1.5"));
        QCOMPARE(Codes(FormulaLinesSql(product), 1), material);
        DeleteFormulaLine(*id);
        QCOMPARE(Codes(FormulaLinesSql(product)), QString());
    }

    // Availability of one product line at its edges: exactly enough, one unit
    // short, no stock row; quantities not above 0.
    void availability_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal");
        const QString shortage = "此产品配料库存不足，不能添加生产！";
        // P1 needs R1 × 2 (100 in stock) and R2 × 0.5 (10 in stock).
        QTest::newRow("exactly enough") << "P1" << "20" << "" << "";
        QTest::newRow("one unit short") << "P1" << "21" << "" << shortage;
        QTest::newRow("first material short") << "P1" << "50.5" << "R2 plenty" << shortage;
        QTest::newRow("no stock row") << "P1" << "1" << "no R2 row" << shortage;
        QTest::newRow("an empty formula passes") << "P3" << "5" << "" << "";
        QTest::newRow("zero") << "P1" << "0" << "" << "数量必须大于0，重新输入！";
        QTest::newRow("negative") << "P1" << "-2" << "" << "数量必须大于0，重新输入！";
    }

    void availability()
    {
        QFETCH(QString, product);
        QFETCH(QString, qty);
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedProcessing();
        if (setup == "R2 plenty") ExecSql("update kzm_kcsp set kc_sl=1000 where g_sn='R2'");
        if (setup == "no R2 row") ExecSql("delete from kzm_kcsp where g_sn='R2'");
        QCOMPARE(CheckProcessingQuantity(product, M(qty)).refusal(), refusal);
        const Outcome<qint64> id = AddProcessingProduct(PostingContext::Current(), "JG1", product, M(qty));
        QCOMPARE(id.refusal(), refusal);
        QCOMPARE(Rows("select * from kzm_scjgdlb").size(), refusal.isEmpty() ? 1 : 0);
    }

    // The unit cost is fixed when the product is picked; a quantity change
    // rebuilds the material lines at the materials' current prices and keeps it.
    void costAndMaterialLines()
    {
        TestDatabase db;
        SeedProcessing();
        QCOMPARE(UnitProductionCost("P1"), M("8.2"));
        QCOMPARE(UnitProductionCost("P3"), Money());
        QVERIFY(AddProcessingProduct(PostingContext::Current(), "JG1", "P1", M("3")));
        QCOMPARE(Dump("select jg_sl, jg_bfsl, jg_cb, jg_zcb from kzm_scjgdlb"), QString("3|0|8.2|24.6"));
        QCOMPARE(Dump("select g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn from kzm_scjgdpl order by id"),
                 QString("P1|R1|2|3|6|6|18||100002 / P1|R2|0.5|4.4|2.2|1.5|6.6||100001"));
        ExecSql("update kzm_goods set g_jj=5 where g_sn='R1'");
        QVERIFY(ChangeProcessingQuantity(PostingContext::Current(), ProcessingTarget::Entry, "JG1", "P1", M("2")));
        QCOMPARE(Dump("select jg_sl, jg_cb, jg_zcb from kzm_scjgdlb"), QString("2|8.2|16.4"));
        QCOMPARE(Dump("select pl_gsn, pl_dj, pl_cb, pl_zsl, pl_zcb from kzm_scjgdpl order by id"),
                 QString("R1|5|10|4|20 / R2|4.4|2.2|1|4.4"));
        // A formula emptied after the pick: the change drops the material lines.
        ExecSql("delete from kzm_plxx where g_sn='P1'");
        QVERIFY(ChangeProcessingQuantity(PostingContext::Current(), ProcessingTarget::Entry, "JG1", "P1", M("1")));
        QCOMPARE(Rows("select * from kzm_scjgdpl").size(), 0);
        QVERIFY(DeleteProcessingProduct(ProcessingTarget::Entry, "JG1",
                                        QueryInt("select id from kzm_scjgdlb")));
        QCOMPARE(Rows("select * from kzm_scjgdlb").size(), 0);
    }

    // The picker offers products with a formula, neither staged by its
    // window nor on the order, most often processed first; confirming copies
    // the window's staged lines with their materials and clears its staging.
    // Two windows of one operator (the order JG1's and JG9's) stage apart.
    void pickerAndStaging()
    {
        TestDatabase db;
        SeedProcessing();
        Formula("S1", "R1", kParts, "3");
        ExecSql("update kzm_goods set g_jgpl=5 where g_sn='P2'");
        const PostingContext me = As("甲");
        QCOMPARE(Codes(ProcessingPickerSql("JG1", ProcessingTarget::Entry, "JG1")), QString("P2 P1 S1"));
        QCOMPARE(Codes(ProcessingPickerSql("JG1", ProcessingTarget::Entry, "JG1", "C1")), QString("P2 P1"));

        QVERIFY(AddProcessingProduct(me, "JG1", "S1", M("1")));
        QVERIFY(StageProcessingProduct(me, "JG1", "P1", M("2")));
        // A product once per order, once among the staged lines.
        QCOMPARE(AddProcessingProduct(me, "JG1", "S1", M("1")).refusal(), QString("该产品已经在单据中了！"));
        QCOMPARE(StageProcessingProduct(me, "JG1", "P1", M("1")).refusal(), QString("该产品已经在单据中了！"));
        QVERIFY(StageProcessingProduct(me, "JG9", "P2", M("1")));
        QCOMPARE(Codes(ProcessingPickerSql("JG1", ProcessingTarget::Entry, "JG1")), QString("P2"));
        QCOMPARE(Codes(ProcessingPickerSql("JG9", ProcessingTarget::Entry, "JG9")), QString("P1 S1"));

        QVERIFY(ChangeProcessingQuantity(me, ProcessingTarget::Staged, "JG1", "P1", M("3")));
        QCOMPARE(Dump("select g_sn, ts_dj, ts_sl, ts_zje from kzm_tempspxf where yl_djh='JG1'"), QString("P1|8.2|3|24.6"));
        QCOMPARE(Dump("select pl_gsn, pl_zsl from kzm_scjgdpltmp where yl_djh='JG1' order by id"), QString("R1|6 / R2|1.5"));

        QCOMPARE(*ConfirmStagedProducts("JG1", ProcessingTarget::Entry, "JG1"), 1);
        QCOMPARE(Dump("select g_sn, jg_sl, jg_cb, jg_zcb, a_name from kzm_scjgdlb order by id"),
                 QString("S1|1|9|9|甲 / P1|3|8.2|24.6|甲"));
        QCOMPARE(Dump("select g_sn, pl_gsn, pl_zsl from kzm_scjgdpl where g_sn='P1' order by id"),
                 QString("P1|R1|6 / P1|R2|1.5"));
        // The other window's staging stays.
        QCOMPARE(Dump("select g_sn, yl_djh from kzm_tempspxf"), QString("P2|JG9"));
        QCOMPARE(Dump("select distinct yl_djh from kzm_scjgdpltmp"), QString("JG9"));
        const qint64 staged = QueryInt("select id from kzm_tempspxf");
        QVERIFY(DeleteProcessingProduct(ProcessingTarget::Staged, "JG9", staged));
        QCOMPARE(Rows("select * from kzm_tempspxf").size() + Rows("select * from kzm_scjgdpltmp").size(), 0);
    }

    // A window's staged material lines go with every clearing of its staged
    // lines (the picker opening or closed with No); another window's stay,
    // the same operator's as they are.
    void stagedMaterialsClearedWithTheStagedLines()
    {
        TestDatabase db;
        SeedProcessing();
        QVERIFY(StageProcessingProduct(As("甲"), "JG1", "P1", M("2")));
        QVERIFY(StageProcessingProduct(As("甲"), "JG9", "P1", M("1")));
        ClearScratch("JG1");
        QCOMPARE(Dump("select distinct yl_djh from kzm_tempspxf"), QString("JG9"));
        QCOMPARE(Dump("select distinct yl_djh from kzm_scjgdpltmp"), QString("JG9"));
    }

    void productGridAndDeletion()
    {
        TestDatabase db;
        SeedProcessing();
        QCOMPARE(Codes(FormulaProductsSql(ProductFilter::All, "")), QString("P1 P2 P3 S1"));
        QCOMPARE(Codes(FormulaProductsSql(ProductFilter::Finished, "产品")), QString("P1 P2 P3"));
        QCOMPARE(Codes(FormulaProductsSql(ProductFilter::SemiFinished, "")), QString("S1"));
        // In stock: refused; otherwise the goods row goes and its formula stays.
        QCOMPARE(DeleteFormulaProduct("S1").refusal(), QString("该商品已发生过业务，不能删除！"));
        QVERIFY(DeleteFormulaProduct("P1"));
        QCOMPARE(Rows("select * from kzm_goods where g_sn='P1'").size(), 0);
        QCOMPARE(Rows("select * from kzm_plxx where g_sn='P1'").size(), 2);
    }
};

KZM_TEST_GUILESS(TestFormulas)

} // namespace test_formulas

#include "test_formulas.moc"
