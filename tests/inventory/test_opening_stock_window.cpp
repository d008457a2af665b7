// The opening-stock window driven by its controls: an entry through the
// dialog moves the goods from one list to the other, goods with business are
// green and refuse a change, the dialog refuses what is not a number, and
// without a warehouse the window gives way to the warehouse window.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/qcjz.h"
#include "inventoryfixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_opening_stock_window {

using namespace inventory;

using namespace inventory_test;

namespace {

bool Select(DataGrid* g, const QString& goods)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->query()->text(g->queryRow(r), g->query()->fieldIndex("g_sn")) == goods) {
            g->setCurrentRow(r);
            return true;
        }
    return false;
}

QStringList Codes(DataGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->query()->text(g->queryRow(r), g->query()->fieldIndex("g_sn"));
    return out;
}

} // namespace

class TestOpeningStockWindow : public QObject {
    Q_OBJECT
private slots:
    void entryChangeAndBusiness()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Qcjz* w = Kept(F_Qcjz);
        w->show();
        QCOMPARE(w->comCkxx->currentText(), QString("主仓库"));
        QCOMPARE(Codes(w->cxGrid1View), QStringList({kBolt, kNut, kFree}));
        QVERIFY(Select(w->cxGrid1View, kBolt));

        // Not a number: refused in the dialog, which stays open; then saved.
        AnswerNextDialog<TF_Qcjz_Add>([&](TF_Qcjz_Add* d) {
            QCOMPARE(d->gsn->text(), kBolt);
            QCOMPARE(d->ckname->text(), QString("主仓库"));
            QCOMPARE(d->tcbj->value(), Money(5)); // the preset purchase price
            d->tsl->setText("-");
            d->btnOK->click();
            QCOMPARE(messages.lastText(), QString("期初数量必须是数字！"));
            QVERIFY(d->isVisible());
            d->tsl->setValue(Money(10));
            d->tcbj->setValue(Money(2));
            d->btnOK->click();
        });
        w->btnAdd->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Codes(w->cxGrid1View), QStringList({kNut, kFree}));
        QCOMPARE(Codes(w->cxGridView), QStringList{kBolt});
        QCOMPARE(Rows("select kc_sl, kc_cbj from kzm_kcsp where g_sn=?", {kBolt}), QStringList{"10|2"});

        // A change through the dialog, the entry's values preset.
        QVERIFY(Select(w->cxGridView, kBolt));
        AnswerNextDialog<TF_Qcjz_Add>([](TF_Qcjz_Add* d) {
            QCOMPARE(d->tsl->value(), Money(10));
            QCOMPARE(d->tcbj->value(), Money(2));
            d->tsl->setValue(Money(12));
            d->btnOK->click();
        });
        w->btnModi->click();
        QCOMPARE(Rows("select kc_sl, kc_cbj from kzm_kcsp where g_sn=?", {kBolt}), QStringList{"12|2"});

        // Business of another kind (a posted loss) turns the row green and stops changes.
        ExecSql("insert into kzm_bsd (gl_djh, ck_sn, bs_bsrq, u_sn) values ('BS1', ?, '2024-03-01', ?)", {kMain, kHandler});
        ExecSql("insert into kzm_bssp (gl_djh, g_sn, bs_sl) values ('BS1', ?, 1)", {kBolt});
        w->loadStock();
        QVERIFY(Select(w->cxGridView, kBolt));
        QCOMPARE(w->cxGridView->cellTone(0, 1), GridTone::Green);
        messages.clear();
        w->btnModi->click();
        QCOMPARE(messages.texts(), QStringList{"该商品发生过业务，不能修改建账信息！"});

        // Deleting stays possible after the warning.
        messages.answer(MsgAnswer::Yes);
        w->btnDeleClick();
        QCOMPARE(Codes(w->cxGridView), QStringList{});
        QCOMPARE(Codes(w->cxGrid1View), QStringList({kBolt, kNut, kFree}));
        delete F_Qcjz;
        delete F_Qcjz_Add;
    }

    void noWarehouse()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("delete from kzm_ckxx");
        MessageRecorder messages;
        AnswerNextDialog("F_Ckgl", [](QDialog* d) { d->close(); });
        TF_Qcjz* w = Kept(F_Qcjz);
        w->show();
        QCOMPARE(messages.texts(), QStringList{"没有仓库信息，需要先添加仓库信息！"});
        QTRY_COMPARE(PendingDialogAnswers(), 0);
        QVERIFY(!w->isVisible());
        delete F_Qcjz;
    }
};

KZM_TEST(TestOpeningStockWindow)

} // namespace test_opening_stock_window

#include "test_opening_stock_window.moc"
