// Windows opened while the books' server cannot be reached: they say so
// across their top instead of showing empty lists, and read their rows on the
// clerk's next click or key once the server is back, without being reopened.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "dialogs.h"
#include "messages.h"
#include "outage.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "purchasefixture.h"
#include "purchasing/cgjh_add.h"
#include "purchasing/cgth_zdth.h"
#include "shots.h"
#include "testmain.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_outage_windows {

using namespace purchasing;
using namespace purchase_test;

namespace {

// The notice a window shows while it waits for the server; empty when none.
QString OutageNotice(QWidget* w)
{
    auto* notice = w->findChild<QLabel*>(QStringLiteral("outageNotice"));
    return notice && !notice->isHidden() ? notice->text() : QString();
}

} // namespace

class TestOutageWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        DropDialogAnswers();
        delete F_Cgjh_Add;
        ClearProgramState();
    }

    // 采购进货's goods picker (F2) opened during the outage: the goods are
    // listed as soon as the clerk types into its search once the server is
    // back.
    void pickerListsOnceServerIsBack()
    {
        if (!engine::IsServer()) QSKIP("an outage of the books' server");
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        kzm_test::ServerOutage outage;
        ExpectErrorBox("无法连接数据库服务器");
        AnswerNextDialog<TF_Cgjh_Add>([&](TF_Cgjh_Add* p) {
            const auto leave = qScopeGuard([p] { p->closeWithoutAsking(QDialog::Rejected); });
            // Said once in a box, and across the window while it waits.
            QCOMPARE(msgs.texts().size(), 1);
            QVERIFY2(msgs.texts()[0].contains("无法连接数据库服务器"), qPrintable(msgs.texts()[0]));
            QVERIFY2(OutageNotice(p).contains("无法连接数据库服务器"), qPrintable(OutageNotice(p)));
            QVERIFY2(OutageNotice(p).contains("重新读取"), qPrintable(OutageNotice(p)));
            QCOMPARE(p->cxGridGoods->rowCount(), 0);
            ShootWindow(p, "picker-while-server-down");
            // Still down: a key tries again; the notice stays, no box more.
            QTest::keyClicks(p->tkey, "L");
            QVERIFY(p->waitingForServer());
            QCOMPARE(msgs.texts().size(), 1);

            outage.end();
            QTest::keyClicks(p->tkey, "DQ");
            QCOMPARE(OutageNotice(p), QString());
            QVERIFY(!p->waitingForServer());
            QCOMPARE(p->tkey->text(), QString("DQ"));
            QCOMPARE(p->cxGridGoods->rowCount(), 1);
            QCOMPARE(p->cxGridGoods->query()->str("g_sn"), kWasher);
            ShootWindow(p, "picker-server-back");
            QTest::keyClick(p->tkey, Qt::Key_Backspace);
            QTest::keyClick(p->tkey, Qt::Key_Backspace);
            QCOMPARE(p->cxGridGoods->rowCount(), 2);
            QCOMPARE(msgs.texts().size(), 1);
        });
        QVERIFY(!PickPurchaseGoods({kMainWarehouse, kSupplier, "CJ1"}));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // 采购单据查询 opened during the outage lists the month's receipts at
    // the first click into it once the server is back.
    void queryListsOnceServerIsBack()
    {
        if (!engine::IsServer()) QSKIP("an outage of the books' server");
        TestDatabase db;
        MessageRecorder msgs;
        SeedMasterData();
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        Must(PostPurchaseReceipt(PostingContext::Current(), MakeReceipt(today, {{kScrew, "4", "5"}}, 0, "0")));
        kzm_test::ServerOutage outage;
        ExpectErrorBox("无法连接数据库服务器");
        TF_Cgth_Zdth q;
        q.show();
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY2(OutageNotice(&q).contains("无法连接数据库服务器"), qPrintable(OutageNotice(&q)));
        QCOMPARE(q.cxGrid2View->rowCount(), 0);
        ShootWindow(&q, "query-while-server-down");
        QTest::mouseClick(q.cxGrid2View->view()->viewport(), Qt::LeftButton);
        QVERIFY(q.waitingForServer());
        QCOMPARE(msgs.texts().size(), 1);

        outage.end();
        QTest::mouseClick(q.cxGrid2View->view()->viewport(), Qt::LeftButton);
        QCOMPARE(OutageNotice(&q), QString());
        QCOMPARE(q.cxGrid2View->rowCount(), 1);
        QCOMPARE(msgs.texts().size(), 1);
        ShootWindow(&q, "query-server-back");
    }
};

KZM_TEST(TestOutageWindows)

} // namespace test_outage_windows

#include "test_outage_windows.moc"
