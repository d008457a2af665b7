// The shared staged goods picker: its lists follow the tab, the class and the
// keyword; a goods passes the picker's admission before it is staged; the
// staged lines are the operator's only; leaving asks whether to keep them and
// "确定" runs the copy step once.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "fixture.h"
#include "masterdata/stagedpicker.h"
#include "messages.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_stagedpicker {

using namespace masterdata;

namespace {

// A picker with a third tab listing one goods, refusing goods "10010003",
// staging quantity 1 and "copying" by counting the staged lines.
class TestPicker : public TStagedGoodsPicker {
public:
    // Gives the three list grids the same columns and keyword fields and gives each its own named
    // query, so filtering or moving in one list does not disturb another.
    TestPicker() : TStagedGoodsPicker(QStringLiteral("F_Test_Add"), QStringLiteral("增加商品"), {})
    {
        // The key ends up in yl_djh, and the staged list, the copy step and the clean-up filter on
        // it. It is what separates this window's lines from those under K2.
        setStagingKey(QStringLiteral("K1"));
        for (DataGrid* g : {goodsGrid, classGrid, thirdGrid}) {
            g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
            g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
            g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
        }
        goodsGrid->setQuery(F_DataModule->query(QStringLiteral("Q_TestGoods")));
        classGrid->setQuery(F_DataModule->query(QStringLiteral("Q_TestClassGoods")));
        thirdGrid->setQuery(F_DataModule->query(QStringLiteral("Q_TestThird")));
        stagedGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
        stagedGrid->setQuery(F_DataModule->query(QStringLiteral("Q_TestStaged")));
        // listQuery compares with the literal 2, so this tab has to come directly after the two
        // the base class provides.
        thirdTab = addListTab(thirdGrid, thirdGrid, QStringLiteral("最近"));
    }

    // Member initialisers run after the base constructor and before the constructor body, so the
    // grid already exists when the body sets it up.
    DataGrid* thirdGrid = new DataGrid(this, QStringLiteral("cxGridRecent"));
    int thirdTab = -1;
    int copies = 0;
    QStringList copied;

    using TStagedGoodsPicker::FormCloseQuery;

protected:
    // Picks the statement by tab index: 1 is the class list, 2 the extra tab, anything else the
    // full list. The class code is read at the time of the call, so a new class takes effect only
    // when the query is built again.
    SqlText listQuery(int tab) const override
    {
        if (tab == 1) return {"select * from kzm_goods where gc_sn=? order by g_sn", {currentClassCode()}};
        if (tab == 2) return {"select * from kzm_goods where g_sn='10010002'", {}};
        return {"select * from kzm_goods where g_sn<>'00000000' order by g_sn", {}};
    }
    SqlText stagedQuery() const override
    {
        return {"select id, g_sn from kzm_tempspxf where yl_djh=? order by id", {stagingKey()}};
    }
    // Runs before stageLine; the refusal text is what the operator sees as a message, and a
    // refused goods leaves no staged row.
    Outcome<> admitLine(Query* goods) override
    {
        if (goods->str("g_sn") == "10010003") return Outcome<>::Refused("该商品不能加入！");
        return Outcome<>::Ok();
    }
    // Inserts the line under this window's key, then reopens the staged query. Without
    // openStaged() the grid would go on showing the rows it loaded before.
    void stageLine(Query* goods) override
    {
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values (?, 1, ?, ?)",
                {goods->str("g_sn"), CurrentOperatorName, stagingKey()});
        openStaged();
    }
    void modifyLine(Query*) override {}
    // The codes are read before ClearScratch, which would leave nothing to read. The counter shows
    // whether one confirmation ran the step more than once.
    void confirmLines() override
    {
        ++copies;
        copied = Rows("select g_sn from kzm_tempspxf where yl_djh=? order by id", {stagingKey()});
        ClearScratch(stagingKey());
    }
};

// Class 1000 gets two goods and class 1001 one, so changing the class changes both the number and
// the content of the list.
void Seed()
{
    ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 10, '五金', '1000', 'WJ')");
    ExecSql("insert into kzm_goodsclass (gc_pid, gc_cid, gc_name, gc_sn, gc_jm) values (1, 11, '电料', '1001', 'DL')");
    const char* goods[][4] = {{"10010001", "螺丝", "LS", "1000"}, {"10010002", "垫圈", "DQ", "1000"},
                              {"10010003", "电线", "DX", "1001"}};
    for (const auto& g : goods)
        ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_jy, dw_name, gc_sn) "
                "values (?, ?, ?, 1, 2, 0, 0, '个', ?)",
                {g[0], g[1], g[2], g[3]});
}

// Goes through queryRow() to turn a visible grid row into a query row, so a keyword filter is
// reflected in the result.
QStringList Codes(DataGrid* g)
{
    QStringList codes;
    for (int r = 0; r < g->rowCount(); ++r) codes << g->query()->text(g->queryRow(r), g->query()->fieldIndex("g_sn"));
    return codes;
}

// Makes the row of the goods current in the active list.
void Select(TestPicker& w, const QString& code)
{
    // QVERIFY returns from this helper only. On a miss the test is marked as failed but the
    // calling function carries on.
    QVERIFY(w.activeGrid()->query()->locate("g_sn", code));
}

} // namespace

// The database is created first and the picker after it, so the picker is destroyed while its
// tables still exist.
class TestStagedPicker : public QObject {
    Q_OBJECT
private slots:
    void listsFollowTabClassAndKeyword()
    {
        TestDatabase db;
        Seed();
        TestPicker w;
        w.show();
        QCOMPARE(w.cxPage->count(), 3);
        QCOMPARE(Codes(w.goodsGrid), (QStringList{"10010001", "10010002", "10010003"}));
        // Setting the text filters at once, with no button. "DQ" occurs only in the initials of
        // 10010002, which shows that g_jm is searched besides name and code.
        w.tkey->setText("DQ");
        QCOMPARE(Codes(w.goodsGrid), QStringList{"10010002"});

        // The class tab lists the first class below the root, the filter kept.
        w.cxPage->setCurrentIndex(1);
        QCOMPARE(w.currentClassCode(), QString("1000"));
        QCOMPARE(Codes(w.classGrid), QStringList{"10010002"});
        w.tkey->clear();
        QCOMPARE(Codes(w.classGrid), (QStringList{"10010001", "10010002"}));
        auto* tree = w.findChild<QTreeWidget*>("DBTreeView");
        QVERIFY(tree);
        // The second top-level class is 1001, whose only goods is 10010003. Selecting it must
        // rebuild the class query and not merely refilter the loaded rows.
        tree->setCurrentItem(tree->topLevelItem(1));
        QCOMPARE(Codes(w.classGrid), QStringList{"10010003"});

        w.cxPage->setCurrentIndex(w.thirdTab);
        QCOMPARE(w.activeGrid(), w.thirdGrid);
        QCOMPARE(Codes(w.thirdGrid), QStringList{"10010002"});

        // Showing again starts on the first tab with an empty search box.
        w.tkey->setText("LS");
        // The picker is hidden on the third tab with "LS" in the box, so both the tab and the
        // filter have something to reset.
        w.hide();
        w.show();
        QCOMPARE(w.cxPage->currentIndex(), 0);
        QVERIFY(w.tkey->text().isEmpty());
        QCOMPARE(Codes(w.goodsGrid).size(), 3);
    }

    // Another window's lines, of the same operator, are neither listed nor
    // deleted.
    void stagingPassesAdmissionAndTouchesOnlyTheWindowsLines()
    {
        TestDatabase db;
        Seed();
        // Only the key differs from the lines staged below: the operator is the same, and so is
        // the goods code 10010001.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values ('10010001', 5, ?, 'K2')", {CurrentOperatorName});
        MessageRecorder messages;
        TestPicker w;
        w.show();
        QCOMPARE(w.stagedGrid->rowCount(), 0);

        Select(w, "10010003");
        w.btnSele->click();
        QCOMPARE(messages.texts(), QStringList{"该商品不能加入！"});
        QCOMPARE(w.stagedGrid->rowCount(), 0);

        Select(w, "10010001");
        w.btnSele->click();
        Select(w, "10010002");
        w.btnSele->click();
        QCOMPARE(Codes(w.stagedGrid), (QStringList{"10010001", "10010002"}));

        // Deleting asks; "No" keeps the line.
        messages.answer(MsgAnswer::No);
        w.btnDel->click();
        QCOMPARE(w.stagedGrid->rowCount(), 2);
        // Moves to the goods that is also staged under K2, so a deletion by goods code alone would
        // take the other window's row too.
        w.stagedGrid->query()->locate("g_sn", "10010001");
        w.btnDel->click();
        QCOMPARE(Codes(w.stagedGrid), QStringList{"10010002"});
        // The K2 row survives and only 10010002 remains under K1. Rows() joins the columns of a
        // record with "|".
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf order by id"), (QStringList{"10010001|K2", "10010002|K1"}));
    }

    void leavingAsksAndConfirmingCopiesOnce()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TestPicker w;

        // Nothing staged: no question.
        w.show();
        // Called directly to get the decision without closing the window; true means that it may
        // close.
        QVERIFY(w.FormCloseQuery());
        QVERIFY(messages.texts().isEmpty());

        // Cancel keeps the window and the line, No closes and discards the line, and Yes copies
        // once, after which confirmLines has cleared it.
        struct Case {
            MsgAnswer answer;
            bool closes;
            int copies;
            int left;
        } cases[] = {{MsgAnswer::Cancel, false, 0, 1}, {MsgAnswer::No, true, 0, 0}, {MsgAnswer::Yes, true, 1, 0}};
        for (const Case& c : cases) {
            // Every round needs exactly one staged line, whatever the last answer did: Cancel
            // leaves its line behind, the other two do not.
            ExecSql("delete from kzm_tempspxf");
            // Inserted past the picker, which was shown with nothing staged, so the question has
            // to depend on the table's current rows and not on those loaded at show().
            ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values ('10010001', 1, ?, 'K1')",
                    {CurrentOperatorName});
            w.copies = 0;
            messages.clear();
            messages.answer(c.answer);
            QCOMPARE(w.FormCloseQuery(), c.closes);
            QCOMPARE(messages.texts(), QStringList{"所选商品还未保存，是否保存？"});
            QCOMPARE(w.copies, c.copies);
            QCOMPARE(QueryInt("select count(*) from kzm_tempspxf"), qint64(c.left));
        }

        // "确定" copies and closes without a question.
        w.show();
        Select(w, "10010002");
        w.btnSele->click();
        // The Yes round above left the counter at 1.
        w.copies = 0;
        messages.clear();
        w.btnOK->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.copies, 1);
        QCOMPARE(w.copied, QStringList{"10010002"});
        // The copy step empties the staged lines, so closing afterwards must neither ask nor copy
        // again.
        QVERIFY(messages.texts().isEmpty());
    }
};

KZM_TEST(TestStagedPicker)

} // namespace test_stagedpicker

#include "test_stagedpicker.moc"
