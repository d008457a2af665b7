// The stock query and transfer windows driven by their controls: the
// transfer's save refusals in order and its close question, the line
// dialog's limits, the import left without importing, the batch window, and
// the stock list's colours and cost correction refusal.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/kccx.h"
#include "inventory/kccx_pc.h"
#include "inventory/kccx_sele.h"
#include "inventory/kcdb.h"
#include "inventory/kcdb_add.h"
#include "masterdata/goodsclass.h"
#include "inventory/kcdb_import.h"
#include "inventory/engine/kcdb_rules.h"
#include "inventory/kcdb_sele.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "core/xlswrite.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_inventory_windows {

using namespace inventory;

namespace {

const QString kBolt = QStringLiteral("10000001");

// Gives two goods on opposite sides of their minimum: the bolt has 10 against 20, the nut 5
// against 1. The goods totals agree with the rows of warehouse 100001, the only one that gets
// stock.
void Seed()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, gg_name, gc_sn, g_kc, g_zdkc, g_jy) "
            "values (?, '螺栓', '个', 'M6', '1000', 10, 20, 0)",
            {kBolt});
    ExecSql("insert into kzm_goods (g_sn, g_name, dw_name, gg_name, gc_sn, g_kc, g_zdkc, g_jy) "
            "values ('10000002', '螺母', '个', 'M8', '1000', 5, 1, 0)");
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', ?, 10, 3.2, 0)", {kBolt});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', '10000002', 5, 1, 0)");
    ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100002', '张三', 1, 1, 1)");
}

} // namespace

class TestInventoryWindows : public QObject {
    Q_OBJECT
private slots:
    // Removes one reason for refusal at a time, so each save gets as far as the next check: no
    // lines, no handler, equal warehouses, and last the confirmation.
    void transferSaveRefusalsInOrder()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TF_Kcdb* w = Kept(F_Kcdb);
        w->show();
        QVERIFY(w->docNo().startsWith("DB"));
        QVERIFY(!w->btnModi->isVisible());
        w->btnOK->click();
        QCOMPARE(messages.lastText(), QString("没有调拨商品，不能保存！"));
        // The line goes straight into the table under the window's number, without the picker. The
        // window doesn't know of it until reloadLines reads it.
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name) values (?, ?, 4, 'admin')", {w->docNo(), kBolt});
        w->reloadLines();
        QVERIFY(w->btnModi->isVisible());
        // The sending warehouse is locked once there is a line, because the quantity of a line is
        // bounded by the stock of that warehouse.
        QVERIFY(!w->comCk->isEnabled());
        // The line's quantity changed through its dialog, which starts at it.
        AnswerNextDialog<TF_Kcdb_Sele>([](TF_Kcdb_Sele* d) {
            // A failed QCOMPARE returns from the lambda at once. The guard still clicks OK then,
            // so the dialog isn't left open with the test waiting on it.
            const auto confirm = qScopeGuard([d] { d->btnOK->click(); });
            QCOMPARE(d->tsl->value(), Money(4));
            d->tsl->setValue(Money(3));
        });
        w->btnModiClick();
        QCOMPARE(Rows("select db_sl from kzm_dbsp where gl_djh=?", {w->docNo()}), QStringList{"3"});
        w->comUser->setCurrentIndex(-1);
        w->btnOK->click();
        QCOMPARE(messages.lastText(), QString("请选择经办人！"));
        QVERIFY(SelectComboCode(w->comUser, "100002"));
        w->comCk2->setCurrentIndex(0);
        w->btnOK->click();
        QCOMPARE(messages.lastText(), QString("调出仓库与调入仓库不能相同！"));
        // The close question: Yes with a refused save keeps the window and its lines.
        messages.answer(MsgAnswer::Yes);
        // Yes asks for a save, and both warehouses are still the same, so the save is refused.
        // close() then returns false and the unsaved line stays in the table.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(TransferLineCount(w->docNo()), 1);
        // The confirmation answered no saves nothing.
        w->comCk2->setCurrentIndex(1);
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        messages.answer(MsgAnswer::No);
        w->btnOK->click();
        QCOMPARE(messages.lastText(), QString("单据保存后不能再修改，是否确认保存？"));
        QCOMPARE(QueryScalar("select count(*) from kzm_kcdbd"), QString("0"));
        // The number is kept before saving, since the window moves on to a new document once the
        // save succeeds.
        const QString posted = w->docNo();
        // No answer is queued this time and the save goes through, so the recorder's own reply
        // lets the confirmation pass.
        w->btnOK->click();
        QCOMPARE(QueryScalar("select gl_djh from kzm_kcdbd"), posted);
        // Warehouse 100002 had no row for the bolt, so the posting has to create one. Its 3 is the
        // quantity set in the line dialog, not the 4 first inserted.
        QCOMPARE(Rows("select kc_sl from kzm_kcsp where ck_sn='100002' and g_sn=?", {kBolt}), QStringList{"3"});
        QVERIFY(w->docNo() != posted);
        QVERIFY(!w->btnModi->isVisible());
        delete w;
    }

    // The goods picker's class tab lists the goods of the chosen class that
    // the sending warehouse holds.
    void pickerClassTab()
    {
        TestDatabase db;
        Seed();
        ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_pid, gc_cid) values ('1000', '紧固件', 1, 2)");
        // Both goods are held by warehouse 100001, so after this move only the class can keep the
        // nut off the list.
        ExecSql("update kzm_goods set gc_sn='2000' where g_sn='10000002'");
        MessageRecorder messages;
        QStringList listed;
        AnswerNextDialog<TF_Kcdb_Add>([&listed](TF_Kcdb_Add* p) {
            const auto leave = qScopeGuard([p] { p->close(); });
            p->cxPage->setCurrentIndex(1);
            QCOMPARE(p->DBTreeView->currentName(), QString("紧固件"));
            // The rows are copied out while the picker is open and compared after it has closed,
            // outside the lambda, where a failed check ends the test itself.
            for (int r = 0; r < p->cxGrid2View->rowCount(); ++r) listed << p->cxGrid2View->cellText(r, 0);
        });
        // The picker is closed without a choice, which the caller sees as false.
        QVERIFY(!PickTransferLines({QStringLiteral("DB1"), QStringLiteral("100001"), QStringLiteral("DB1")}));
        QCOMPARE(listed, QStringList{kBolt});
        QCOMPARE(messages.texts(), QStringList());
        delete F_Kcdb_Add.data();
    }

    // The line dialog: the stock of the sending warehouse bounds the quantity.
    void lineDialogLimits()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TF_Kcdb_Sele* d = Kept(F_Kcdb_Sele);
        TransferLineRequest r;
        r.goods = kBolt;
        r.warehouse = "100001";
        d->show();
        d->load(r);
        // The label is parsed back to a number, so the check doesn't depend on how many decimals
        // it shows.
        QCOMPARE(Money::fromString(d->gkc->text()), Money(10));
        QCOMPARE(d->gname->text(), QString("螺栓"));
        // One hundredth above the stock of 10 is refused, while exactly 10 is accepted at the end:
        // the upper bound is inclusive.
        d->tsl->setValue(Money::fromString("10.01"));
        d->btnOK->click();
        QCOMPARE(messages.lastText(), QString("调拨数量不能大于库存数量，重新输入！"));
        QVERIFY(d->isVisible());
        // A default Money is zero, and the lower bound is exclusive. After a refusal the dialog
        // stays open, so the next value can be tried in the same one.
        d->tsl->setValue(Money());
        d->btnOK->click();
        QCOMPARE(messages.lastText(), QString("数量必须大于0，重新输入！"));
        QVERIFY(d->isVisible());
        d->tsl->setValue(Money(10));
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        delete d;
    }

    // Rows read and then left (the wizard closed without importing) are not
    // left staged for the goods picker.
    void importLeftWithoutImportingDiscards()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("调拨.xls");
        xls::WorkbookWriter wb;
        const int s = wb.addSheet("调拨");
        wb.appendRow(s, {"商品编号", "名称", "单位", "规格型号", "颜色", "数量"});
        wb.appendRow(s, {kBolt, "螺栓", "个", "M6", "", 3});
        // No goods has this number. The row is still staged when the file is read and fails only
        // at the import, which makes it the one failure in the summary.
        wb.appendRow(s, {"99999999", "无", "", "", "", 3});
        wb.save(path);
        TF_Kcdb_Import* w = Kept(F_Kcdb_Import);
        // The document number has to be given before a file is read, as the rows are staged under
        // it.
        w->prepare("DB240315010001");
        w->show();
        QVERIFY(!w->btnNext3->isEnabled());
        w->readFile(path);
        QVERIFY(w->btnNext3->isEnabled());
        QCOMPARE(StagedLineCount("DB240315010001"), 2);
        w->btnNext3->click();
        QCOMPARE(w->cxGrid1View->rowCount(), 2);
        w->btnPrev4->click();
        w->close();
        // Closing clears the staged rows, and no transfer line was written, since staging and
        // importing are separate steps.
        QCOMPARE(StagedLineCount("DB240315010001"), 0);
        QCOMPARE(TransferLineCount("DB240315010001"), 0);
        // Importing: the good row, the summary.
        w->prepare("DB240315010001");
        w->show();
        w->readFile(path);
        // The same file is read again under the same number. The summary speaks of 2 records and
        // not 4, so nothing was left from the first round.
        w->btnImport->click();
        QCOMPARE(messages.lastText(), QString("导入完毕\n\n共2条记录\n\n成功导入1条\n\n失败1条"));
        QCOMPARE(TransferLineCount("DB240315010001"), 1);
        QCOMPARE(StagedLineCount("DB240315010001"), 0);
        delete w;
    }

    void batchWindow()
    {
        TestDatabase db;
        Seed();
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values (?, '2024-01-01', 3, '100001')", {kBolt});
        TF_Kccx_Pc* w = Kept(F_Kccx_Pc);
        // The warehouse is passed by name, while the batch row holds the code 100001. The one row
        // found shows that the two are matched.
        w->load({kBolt, "主仓库"});
        QCOMPARE(w->gname->text(), QString("螺栓"));
        QCOMPARE(w->ckname->text(), QString("主仓库"));
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
        delete w;
    }

    // Over all warehouses goods below their minimum stock are red; one
    // warehouse draws nothing red; the cost correction needs a warehouse.
    void stockListColoursAndCostRefusal()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TF_Kccx* w = Kept(F_Kccx);
        w->show();
        DataGrid* g = w->cxGrid1View;
        QCOMPARE(g->rowCount(), 2);
        // The bolt's 10 is below its minimum of 20 and turns red; the nut's 5 is above its minimum
        // of 1 and stays plain.
        QCOMPARE(g->cellTone(0, 0), GridTone::Red);
        QCOMPARE(g->cellTone(1, 0), GridTone::None);
        w->btn_Xgjj->click();
        QCOMPARE(messages.lastText(), QString("请选择仓库后在进行均价的维护操作！"));
        // Entry 1 is a single warehouse that holds both goods. The two rows stay the same, so the
        // missing red comes from the choice of warehouse and not from other quantities.
        w->comCk->setCurrentIndex(1);
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->cellTone(0, 0), GridTone::None);
        // The goods below its minimum stock goes to the purchase reference.
        AnswerNextDialog<TF_Kccx_Sele>([](TF_Kccx_Sele* d) {
            const auto confirm = qScopeGuard([d] { d->btnOK->click(); });
            d->tsl->setValue(Money(10));
        });
        w->addAlarmReference();
        // Only the bolt gets a row, with the 10 typed in the dialog. The nut is above its minimum,
        // so it needs no answer and leaves no entry.
        QCOMPARE(Rows("select g_sn, jt_sl from kzm_ckjth where jt_flag='j'"), QStringList{kBolt + "|10"});
        delete w;
    }
};

KZM_TEST(TestInventoryWindows)

} // namespace test_inventory_windows

#include "test_inventory_windows.moc"
