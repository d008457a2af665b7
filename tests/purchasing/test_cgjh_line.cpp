// The purchase line dialog opened through its request: what it shows for each
// mode, the line it gives back (writing nothing itself), and the receipt
// window writing the line it got; the quantity the return's line dialog
// starts at.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "purchasefixture.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/cgth_sele.h"
#include "testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_cgjh_line {

using namespace purchasing;

using namespace purchase_test;

namespace {

PurchaseLineRequest Request(PurchaseLineRequest::Mode mode, const QString& goods)
{
    PurchaseLineRequest r;
    r.mode = mode;
    r.goodsCode = goods;
    r.warehouseCode = kMainWarehouse;
    r.supplierCode = kSupplier;
    return r;
}

bool QuotationsShown(TF_Cgjh_Sele* d)
{
    return d->cxPage->isTabVisible(d->cxPage->indexOf(d->tabBj));
}

} // namespace

class TestCgjhLine : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        DropDialogAnswers();
        delete F_Cgjh_Sele;
        delete F_Cgjh;
        ClearProgramState();
    }

    void addAndModifyThroughTheRequest()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        ExecSql("insert into kzm_ghsbj (g_sn, ghs_sn, gb_bj, gb_bjrq) values (?, ?, 3.2, '2024-01-01')",
                {kScrew, kSupplier});

        // Add at a quoted price: the goods shown, quantity 1 the first time.
        auto r = Request(PurchaseLineRequest::Mode::Add, kScrew);
        r.price = Money::fromString("3.5");
        AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* d) {
            QCOMPARE(d->lSpbh->text(), kScrew);
            QCOMPARE(d->lSpmc->text(), QString("螺丝"));
            QCOMPARE(d->tdj->value(), Money::fromString("3.5"));
            QCOMPARE(d->tsl->value(), Money(1));
            QVERIFY(QuotationsShown(d)); // the request's supplier quoted the goods
            d->tsl->setValue(Money(4));
            d->btnOK->click();
        });
        auto line = EditPurchaseLine(r);
        QVERIFY(line.has_value());
        QCOMPARE(line->price, Money::fromString("3.5"));
        QCOMPARE(line->quantity, Money(4));
        // The dialog writes no line itself.
        QCOMPARE(QueryScalar("select count(*) from kzm_jhsp"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_tempspxf"), QString("0"));

        // Add without a price: the goods' purchase price, and 1, not the
        // quantity typed for the goods before; another supplier's request
        // lists no quotations. Esc gives nothing.
        r = Request(PurchaseLineRequest::Mode::Add, kWasher);
        r.supplierCode = "100001";
        AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* d) {
            QCOMPARE(d->lSpmc->text(), QString("垫圈"));
            QCOMPARE(d->tdj->value(), DefaultPurchasePrice(kWasher));
            QCOMPARE(d->tsl->value(), Money(1));
            QVERIFY(!QuotationsShown(d));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QVERIFY(!EditPurchaseLine(r).has_value());

        // Modify: the line's own price and quantity; a zero quantity is refused
        // and the dialog stays open.
        r = Request(PurchaseLineRequest::Mode::Modify, kScrew);
        r.price = Money::fromString("2.25");
        r.quantity = Money(7);
        AnswerNextDialog<TF_Cgjh_Sele>([&](TF_Cgjh_Sele* d) {
            QCOMPARE(d->tdj->value(), Money::fromString("2.25"));
            QCOMPARE(d->tsl->value(), Money(7));
            d->tsl->setValue(Money());
            d->btnOK->click();
            QCOMPARE(msgs.lastText(), QString("数量不能为0！"));
            QVERIFY(d->isVisible());
            d->tsl->setValue(Money(9));
            d->btnOK->click();
        });
        line = EditPurchaseLine(r);
        QVERIFY(line.has_value());
        QCOMPARE(line->price, Money::fromString("2.25"));
        QCOMPARE(line->quantity, Money(9));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The return's line dialog, like the receipt's: another goods starts at
    // 1, not at the quantity of the line before.
    void returnLineQuantityStaysWithItsGoods()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        const auto open = [](const QString& goods, int typed) {
            ReturnLineRequest r;
            r.goodsCode = goods;
            r.supplierCode = kSupplier;
            Money shown;
            AnswerNextDialog<TF_Cgth_Sele>([&shown, typed](TF_Cgth_Sele* d) {
                shown = d->tsl->value();
                d->tsl->setValue(Money(typed));
                d->btnOK->click();
            });
            const auto line = EditReturnLine(r);
            return line ? shown : Money(-1);
        };
        QCOMPARE(open(kScrew, 300), Money(1));
        QCOMPARE(open(kScrew, 2), Money(300));
        QCOMPARE(open(kWasher, 2), Money(1));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The receipt window opens the dialog for its current line and writes
    // the line it gets back; left with Esc, the line stays as it was.
    void receiptWritesTheLineItGot()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        AutoPrintDocument = "0";
        TF_Cgjh* w = Kept(F_Cgjh);
        w->show();
        w->tSptm->setText("6901");
        w->tSptmEnter();
        QCOMPARE(w->Q_Jhsp->recordCount(), 1);
        const QString before = QueryScalar("select jh_dj||'/'||jh_sl from kzm_jhsp");

        AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* d) { QTest::keyClick(d, Qt::Key_Escape); });
        w->btnModiClick();
        QCOMPARE(QueryScalar("select jh_dj||'/'||jh_sl from kzm_jhsp"), before);

        AnswerNextDialog<TF_Cgjh_Sele>([](TF_Cgjh_Sele* d) {
            QCOMPARE(d->lSpbh->text(), kScrew);
            d->tdj->setValue(Money::fromString("5.5"));
            d->tsl->setValue(Money(3));
            d->btnOK->click();
        });
        w->btnModiClick();
        QCOMPARE(QueryScalar("select jh_dj||'/'||jh_sl||'/'||jh_zje from kzm_jhsp"), QString("5.5/3/16.5"));
        QCOMPARE(w->Q_Jhsp->recordCount(), 1);
        QCOMPARE(w->Q_Jhsp->money("jh_sl"), Money(3)); // the window shows the line as written
        QVERIFY(msgs.messages().isEmpty());
    }
};

KZM_TEST(TestCgjhLine)

} // namespace test_cgjh_line

#include "test_cgjh_line.moc"
