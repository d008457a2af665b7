// The purchase goods picker on the staged picker: what a showing drops and
// lists, the warehouse filter, F8 staging a line through the line dialog,
// and the hand-over to the opener by "确定" or by the close question.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/grid.h"
#include "purchasefixture.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/engine/cgjh_rules.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_cgjh_add {

using namespace purchasing;

using namespace purchase_test;

namespace {

// Stages a goods at the quantity given in the line dialog: the current one
// by F8, or by Enter in the search box when the search found one.
void Stage(TF_Cgjh_Add* p, int qty, bool byEnter = false)
{
    AnswerNextDialog<TF_Cgjh_Sele>([qty](TF_Cgjh_Sele* d) {
        d->tsl->setValue(Money(qty));
        d->btnOK->click();
    });
    if (byEnter) QTest::keyClick(p->tkey, Qt::Key_Return);
    else QTest::keyClick(p, Qt::Key_F8);
}

} // namespace

class TestCgjhAdd : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        DropDialogAnswers();
        delete F_Cgjh_Sele;
        delete F_Cgjh_Add;
        ClearProgramState();
    }

    void stagesLinesAndHandsThemOver()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 5, 4, 0)", {kMainWarehouse, kScrew});
        ExecSql("update kzm_goods set g_kc=5 where g_sn=?", {kScrew});
        // Two receipts into the other warehouse: the screw bought twice, the washer once.
        const QString other = QStringLiteral("100002");
        Must(PostPurchaseReceipt(PostingContext::Current(),
                                 MakeReceipt("2026-03-02", {{kScrew, "4", "10"}, {kWasher, "1", "5"}}, 0, "0", other)));
        Must(PostPurchaseReceipt(PostingContext::Current(), MakeReceipt("2026-03-03", {{kScrew, "4", "2"}}, 0, "0", other)));
        AddStagingLine(PostingContext::Current(), "CJ1", kWasher, Money(1), Money(1)); // left over from an earlier picking
        AnswerNextDialog<TF_Cgjh_Add>([](TF_Cgjh_Add* p) {
            const auto confirm = qScopeGuard([p] { p->btnOK->click(); });
            QCOMPARE(p->cxGridSel->rowCount(), 0);
            QCOMPARE(p->cxGridGoods->rowCount(), 2);
            QCOMPARE(p->btnAddSel->text(), QString("加入所选商品"));
            QCOMPARE(p->cxPage->tabText(2), QString("最近进货"));
            // The goods bought lately, the most often bought first.
            QCOMPARE(p->cxGridRecent->rowCount(), 2);
            QCOMPARE(p->cxGridRecent->query()->str("g_sn"), kScrew);
            QCOMPARE(p->cxGridRecent->query()->str("cs"), QString("2"));
            p->chkCk->click(); // the goods of the receipt's warehouse only
            QCOMPARE(p->cxGridGoods->rowCount(), 1);
            QCOMPARE(p->cxGridGoods->query()->str("g_sn"), kScrew);
            Stage(p, 3);
            QCOMPARE(p->cxGridSel->rowCount(), 1);
            QCOMPARE(p->cxGridSel->query()->money("ts_sl"), Money(3));
            p->chkCk->click();
            p->tkey->setText("DQ");
            QCOMPARE(p->cxGridGoods->rowCount(), 1);
            Stage(p, 2, true);
            QCOMPARE(p->cxGridSel->rowCount(), 2);
        });
        QVERIFY(PickPurchaseGoods({kMainWarehouse, kSupplier, "CJ1"}));
        QCOMPARE(StagingLineCount("CJ1"), 2);
        QCOMPARE(QueryMoney("select sum(ts_sl) from kzm_tempspxf where g_sn=?", {kScrew}), Money(3));
        QCOMPARE(QueryMoney("select sum(ts_sl) from kzm_tempspxf where g_sn=?", {kWasher}), Money(2));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts(), QStringList()); // no error box on the way
    }

    // A line of another goods starts at 1, not at the quantity of the line
    // staged before; the same goods again keeps the quantity typed for it.
    void quantityStaysWithItsGoods()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        QList<Money> shown;
        const auto stage = [&shown](TF_Cgjh_Add* p, const QString& goods, int qty) {
            p->tkey->setText(goods);
            QCOMPARE(p->cxGridGoods->rowCount(), 1);
            AnswerNextDialog<TF_Cgjh_Sele>([&shown, qty](TF_Cgjh_Sele* d) {
                shown << d->tsl->value();
                d->tsl->setValue(Money(qty));
                d->btnOK->click();
            });
            QTest::keyClick(p->tkey, Qt::Key_Return);
        };
        AnswerNextDialog<TF_Cgjh_Add>([&](TF_Cgjh_Add* p) {
            const auto confirm = qScopeGuard([p] { p->btnOK->click(); });
            stage(p, kScrew, 300);
            stage(p, kWasher, 5);
            stage(p, kWasher, 6);
        });
        QVERIFY(PickPurchaseGoods({kMainWarehouse, kSupplier, "CJ1"}));
        QCOMPARE(shown, QList<Money>({Money(1), Money(1), Money(5)}));
        QCOMPARE(QueryMoney("select sum(ts_sl) from kzm_tempspxf where g_sn=?", {kWasher}), Money(11));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    void closeQuestionKeepsOrDropsTheLines_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("dropped") << false;
    }

    void closeQuestionKeepsOrDropsTheLines()
    {
        QFETCH(bool, keep);
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        AnswerNextDialog<TF_Cgjh_Add>([&](TF_Cgjh_Add* p) {
            Stage(p, 4);
            msgs.answer(keep ? MsgAnswer::Yes : MsgAnswer::No);
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QCOMPARE(PickPurchaseGoods({kMainWarehouse, kSupplier, "CJ1"}).has_value(), keep);
        QCOMPARE(msgs.lastText(), QString("当前单据还未保存，是否保存？"));
        QCOMPARE(StagingLineCount("CJ1"), keep ? 1 : 0);
    }
};

KZM_TEST(TestCgjhAdd)

} // namespace test_cgjh_add

#include "test_cgjh_add.moc"
