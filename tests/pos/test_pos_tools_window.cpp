// The till's lock, the supervisor's authorisation before a drawer movement,
// the member chosen for the bill and the shift hand-over, driven through
// their windows.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/passwords.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "posfixture.h"
#include "shots.h"
#include "pos/dhzp.h"
#include "pos/posxs.h"
#include "pos/posxs_crk.h"
#include "pos/posxs_fk.h"
#include "pos/posxs_hb.h"
#include "pos/posxs_lock.h"
#include "pos/posxs_login.h"
#include "pos/posxs_selehy.h"
#include "pos/posxs_th.h"
#include "pos/engine/posxs_th_posting.h"
#include "platform/msgbox.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QHeaderView>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_tools_window {

using namespace pos;
using namespace pos_test;

namespace {

// Member 8001 (王五) with 50 points; the screw a gift worth 30 points, `stock`
// of it in the main warehouse.
void SeedGifts(int stock)
{
    ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_jf, hy_zhje, hy_status, hy_sj, hy_qx, hy_cg) "
            "values ('100002', '8001', '王五', '100001', 50, 0, 1, 0, 0, 0)");
    ExecSql("update kzm_goods set g_iszp=1, g_zpjf=30 where g_sn=?", {kScrew});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, 5, 0)",
            {kMainWarehouse, kScrew, stock});
    BooksPlanted(); // the stock row without the goods' total
}

} // namespace

class TestPosToolsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DropDialogAnswers(); }

    void lockCannotBeEscaped()
    {
        TestDatabase db;
        MessageRecorder msgs;
        ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values ('100002', '张三', '100001', '', 0)");
        SetOperatorPassword(QueryInt("select id from kzm_admin where a_name='张三'"), "secret");
        CurrentOperatorName = "张三";
        TF_PosXs_Lock lock;
        QVERIFY(lock.windowFlags() & Qt::FramelessWindowHint);
        lock.show();
        QCOMPARE(lock.lAdmin->text(), QString("张三"));
        lock.close();
        QVERIFY(lock.isVisible());
        static_cast<QDialog&>(lock).reject();
        QVERIFY(lock.isVisible());
        QTest::keyClick(lock.tpwd, Qt::Key_Escape);
        QVERIFY(lock.isVisible());
        QTest::keyClick(lock.tpwd, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(lock.isVisible());
        lock.tpwd->setText("wrong");
        QTest::keyClick(lock.tpwd, Qt::Key_F5);
        QCOMPARE(msgs.texts(), QStringList{"用户密码错误，请重新输入！"});
        QVERIFY(lock.tpwd->text().isEmpty());
        QVERIFY(lock.isVisible());
        lock.tpwd->setText(" secret ");
        QTest::keyClick(lock.tpwd, Qt::Key_Return);
        QVERIFY(!lock.isVisible());
        // Shown again, it is locked again.
        lock.show();
        lock.close();
        QVERIFY(lock.isVisible());
        lock.tpwd->setText("secret");
        lock.btnOk->click();
        QVERIFY(!lock.isVisible());
    }

    // A deposit from the till's menu: an operator whose role lacks the right
    // cannot authorise it and is told why, a supervisor with the right can;
    // an amount of 0 is refused in the dialog.
    void depositAfterAuthorisation()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        LoadSystemParameters();
        ExecSql("insert into kzm_role (r_sn, r_name, xsgl) values ('100002', '柜长', '01'), ('100003', '店员', '1')");
        ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values ('100002', '柜长', '100002', '', 0), "
                "('100003', '店员', '100003', '', 0)");
        SetOperatorPassword(QueryInt("select id from kzm_admin where a_name='柜长'"), "pw");
        TF_Posxs* w = Kept(F_Posxs);
        w->show();
        QVERIFY(w->btnMenuXT->isVisibleTo(w));

        AnswerNextDialog<TF_Posxs_Login>([](TF_Posxs_Login* d) {
            QCOMPARE(d->windowTitle(), QString("入款-柜长授权"));
            d->comAdmin->setCurrentText("店员");
            d->btnOk->click(); // his role lacks the right
            QVERIFY(d->isVisible());
            d->comAdmin->setCurrentText("柜长");
            d->tpwd->setText("pw");
            d->btnOk->click();
        });
        AnswerNextDialog<TF_Posxs_Rk>([](TF_Posxs_Rk* d) {
            QCOMPARE(d->a_name->text(), QString("admin"));
            QVERIFY(d->gldjh->text().startsWith("RK"));
            d->tje->setValue(Money());
            d->btnOK->click();
            QVERIFY(d->isVisible());
            d->tje->setValue(Money(100));
            d->btnOK->click();
        });
        w->posCrk(DrawerMovement::Deposit);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts().mid(0, 2), QStringList({"该操作员不能授权：其角色“店员”没有“顾客退货”的权限！", "金额必须大于0！"}));
        QCOMPARE(Rows("select crk_flag, crk_je, a_name from kzm_crk"), QStringList({"r|100|admin"}));

        // The hand-over shows it, from the start of the shift.
        AnswerNextDialog<TF_Posxs_Hb>([](TF_Posxs_Hb* d) {
            QCOMPARE(d->rkje->text(), QString("100.00 元"));
            QCOMPARE(d->xsje->text(), QString("0.00 元"));
            QCOMPARE(d->ycke2->text(), QString("100.00 元"));
            d->btnCancel->click();
        });
        QVERIFY(!w->huanBan());
        QVERIFY(w->isVisible());
        w->closeWithoutAsking();
        delete w;
    }

    // A shop run by one person: the cashier, the only operator, holds the
    // administrator's role and authorises his own return.
    void oneOperatorShopTakesGoodsBack()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        LoadSystemParameters();
        SetOperatorPassword(QueryInt("select id from kzm_admin where a_name='admin'"), "pw");
        QCOMPARE(QueryInt("select count(*) from kzm_admin"), 1);
        TF_Posxs* w = Kept(F_Posxs);
        w->show();
        AnswerNextDialog<TF_Posxs_Login>([](TF_Posxs_Login* d) {
            QCOMPARE(d->windowTitle(), QString("退货-柜长授权"));
            QCOMPARE(d->comAdmin->count(), 1);
            if (const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS"); !dir.isEmpty())
                d->window()->grab().save(dir + "/F_Posxs_Login.png");
            d->tpwd->setText("wrong");
            d->btnOk->click();
            QVERIFY(d->isVisible());
            d->tpwd->setText("pw");
            d->btnOk->click();
        });
        bool opened = false;
        AnswerNextDialog<TF_Posxs_Th>([&opened](TF_Posxs_Th* d) {
            opened = true;
            d->closeWithoutAsking();
        });
        w->posTh();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(opened);
        QCOMPARE(msgs.texts(), QStringList({"用户密码不正确，请重新输入！"}));
        w->closeWithoutAsking();
        delete w;
    }

    // After a return the panel under the total shows what was paid back, not
    // the change of the sale before it; a return window left without a
    // return keeps the change shown.
    void refundShownAfterAReturn()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        AllowSellingWithoutStock(true);
        LoadSystemParameters();
        PosPaymentDecimals = "2";
        TF_Posxs* w = Kept(F_Posxs);
        const auto drop = qScopeGuard([&w] {
            w->closeWithoutAsking();
            delete w;
        });
        w->show();
        const QString bill = w->billNo();
        RingUp(bill, {kScrew, "8", "3"});
        w->reactivate();
        AnswerNextDialog<TF_Posxs_Fk>([](TF_Posxs_Fk* d) {
            d->tfkje->setValue(Money(40));
            d->btnSave->click();
        });
        QVERIFY(w->posFk());
        QCOMPARE(w->zljeCaption->text(), QString("找零金额："));
        QCOMPARE(w->zlje->text(), QString("16.00"));

        const auto authorise = [] {
            AnswerNextDialog<TF_Posxs_Login>([](TF_Posxs_Login* d) {
                d->tpwd->clear();
                d->btnOk->click();
            });
        };
        authorise();
        AnswerNextDialog<TF_Posxs_Th>([](TF_Posxs_Th* d) { d->closeWithoutAsking(); });
        w->posTh();
        QCOMPARE(w->zljeCaption->text(), QString("找零金额："));
        QCOMPARE(w->zlje->text(), QString("16.00"));

        authorise();
        AnswerNextDialog<TF_Posxs_Th>([&bill](TF_Posxs_Th* d) {
            d->txsdh->setText(bill);
            QTest::keyClick(d->txsdh, Qt::Key_Return);
            d->tspbh->setText(kScrew);
            QTest::keyClick(d->tspbh, Qt::Key_Return);
            d->btnSl->click();
            d->txsl->setValue(Money(1));
            d->btnOk2->click();
            AnswerNextDialog<TF_Posxs_Thje>([](TF_Posxs_Thje* a) { a->btnOk->click(); });
            d->btnSave->click();
            d->closeWithoutAsking();
        });
        w->posTh();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(Rows("select pos_yfje from kzm_posthd"), QStringList{"-8"});
        QVERIFY(w->zlje->isVisibleTo(w));
        QCOMPARE(w->zljeCaption->text(), QString("退款金额："));
        QCOMPARE(w->zlje->text(), QString("8.00"));
        ShootWindow(w, QStringLiteral("F_Posxs_refund"));
    }

    // The shift runs from the last opening of the till: the hand-over shows
    // the time the screen was opened again, not its first opening.
    void shiftStartsAtTheLastOpening()
    {
        TestDatabase db;
        SeedTill();
        LoadSystemParameters();
        const auto now = [] { return QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"); };
        TF_Posxs* w = Kept(F_Posxs);
        w->show();
        const QString first = w->shiftStartTime();
        QVERIFY(!first.isEmpty());
        w->closeWithoutAsking();
        QTRY_VERIFY_WITH_TIMEOUT(now() > first, 3000); // the clock's next second
        const QString reopened = now();
        w->show();
        QVERIFY(w->shiftStartTime() >= reopened);
        QString shown;
        AnswerNextDialog<TF_Posxs_Hb>([&shown](TF_Posxs_Hb* d) {
            shown = d->dbsj->text();
            d->btnCancel->click();
        });
        QVERIFY(!w->huanBan());
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(shown, w->shiftStartTime());
        QVERIFY(shown > first);
        w->closeWithoutAsking();
        delete w;
    }

    // The member chosen by card and password prices the bill; an empty card
    // removes it again.
    void memberChosenForTheBill()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        LoadSystemParameters();
        ExecSql("insert into kzm_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values ('100002', 'VIP', 0.9, 0, 0, 0)");
        ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_mm, hy_jf, hy_zhje, hy_status, hy_sj, hy_qx, hy_cg) "
                "values ('100002', '8001', '王五', '100002', ?, 10, 50, 1, 0, 0, 0)",
                {HashPassword("123")});
        TF_Posxs* w = Kept(F_Posxs);
        w->show();
        RingUp(w->billNo(), {kScrew, "8", "2"});
        AnswerNextDialog<TF_Posxs_SeleHy>([](TF_Posxs_SeleHy* d) {
            d->tbh->setText("8001");
            d->tpwd->setText("12");
            d->btnSave->click();
            QVERIFY(d->isVisible());
            d->tpwd->setText("123");
            d->btnSave->click();
        });
        w->posHy();
        QCOMPARE(msgs.texts(), QStringList{"会员不存在，请重新输入！"});
        QCOMPARE(w->hy_name->text(), QString("王五"));
        QCOMPARE(w->hl_zk->text(), QString("0.90"));
        QCOMPARE(QueryMoney("select ls_zje from kzm_lsxssp where gl_djh=?", {w->billNo()}), Money::fromString("14.4"));
        AnswerNextDialog<TF_Posxs_SeleHy>([](TF_Posxs_SeleHy* d) { d->btnSave->click(); });
        w->posHy();
        QVERIFY(!w->member());
        QCOMPARE(w->hy_name->text(), QString());
        QCOMPARE(QueryMoney("select ls_zje from kzm_lsxssp where gl_djh=?", {w->billNo()}), Money(16));
        // A bill held with its member keeps the member.
        AnswerNextDialog<TF_Posxs_SeleHy>([](TF_Posxs_SeleHy* d) {
            d->tbh->setText("8001");
            d->tpwd->setText("123");
            d->btnSave->click();
        });
        w->posHy();
        const QString held = w->billNo();
        w->posGD();
        QCOMPARE(Rows("select hy_sn, pos_note from kzm_posxsd where gl_djh=?", {held}), QStringList{"100002|gd"});
        w->closeWithoutAsking();
        delete w;
    }

    // A return built in its window: a held bill is no sale, the quantity
    // panel keeps within the line, the amount dialog shows the lines' total
    // and proposes their share of what the bill took cut to the payment
    // places, refuses more and stays open, cancelling it keeps the lines,
    // and the return is posted.
    void returnThroughItsWindow()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        AllowSellingWithoutStock(true);
        LoadSystemParameters();
        PosPaymentDecimals = "1";
        const QString bill = NewBill({{kScrew, "10.05", "3", "0.9"}});
        Must(PostPosSale(Till(), CashPayment(bill, "100")));
        const QString held = NewBill({{kScrew, "8", "1"}});
        Must(HoldBill(Till(), {held, kCustomer, kAssistant, kMainWarehouse, {}}));

        TF_Posxs_Th w;
        w.show();
        QVERIFY(w.gldjh->text().startsWith("XT"));
        w.txsdh->setText(held);
        QTest::keyClick(w.txsdh, Qt::Key_Return);
        w.txsdh->setText(bill);
        QTest::keyClick(w.txsdh, Qt::Key_Return);
        QVERIFY(!w.xsrq->text().isEmpty());
        w.tspbh->setText(kScrew);
        QTest::keyClick(w.tspbh, Qt::Key_Return);
        QCOMPARE(w.cxGridView->rowCount(), 1);
        w.btnSl->click();
        QVERIFY(w.RzPanel_Sl->isVisible());
        // Beside the panel every column stays in view: the quantity and the
        // amount being edited are not pushed out of the table.
        QApplication::processEvents();
        QHeaderView* header = w.cxGridView->horizontalHeader();
        for (int c = 0; c < w.cxGridView->columnCount(); ++c) {
            const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
            QVERIFY2(header->sectionViewportPosition(c) >= 0 && right <= w.cxGridView->viewport()->width(),
                     qPrintable(w.cxGridView->horizontalHeaderItem(c)->text()));
        }
        ShootWindow(&w, QStringLiteral("F_Posxs_Th_quantity"));
        w.txsl->setValue(Money(4));
        w.btnOk2->click();
        w.txsl->setValue(Money(1));
        w.btnOk2->click();
        QVERIFY(!w.RzPanel_Sl->isVisible());
        QCOMPARE(w.lines().first().amount, Money::fromString("9.045"));
        // Price and amount in the money format of every window.
        QCOMPARE(w.cxGridView->item(0, 2)->text(), QString("10.05"));
        QCOMPARE(w.cxGridView->item(0, 6)->text(), QString("9.05"));
        QCOMPARE(msgs.texts(), QStringList({"该销售单不存在！", "退货数量不能大于销售数量！"}));
        msgs.clear();

        // The bill of 27.135 took 27.14: the line of 9.045 took 9.04 of it,
        // proposed 9.0 with one payment place.
        AnswerNextDialog<TF_Posxs_Thje>([&msgs](TF_Posxs_Thje* d) {
            QCOMPARE(d->pos_zje->text(), QString("9.05"));
            QCOMPARE(d->tthje->value(), Money(9));
            d->tthje->setValue(Money::fromString("9.05"));
            d->btnOk->click();
            QVERIFY(d->isVisible());
            QCOMPARE(msgs.lastText(), QString("退货金额不能大于所退商品的实收金额9.04 元！"));
            d->btnExit->click();
        });
        QVERIFY(!w.post());
        QCOMPARE(w.lines().size(), 1);
        AnswerNextDialog<TF_Posxs_Thje>([](TF_Posxs_Thje* d) { d->btnOk->click(); });
        w.btnSave->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(w.lines().isEmpty());
        QCOMPARE(Rows("select pos_rjid, pos_yfje from kzm_posthd"), QStringList({bill + "|-9"}));
        w.closeWithoutAsking();
    }

    // A bill whose goods were all taken back, chosen in the return window
    // reached from the till, is refused at once: no date, no goods to add,
    // the number cleared for another.
    void billAllTakenBackIsRefusedWhenChosen()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        AllowSellingWithoutStock(true);
        LoadSystemParameters();
        PosPaymentDecimals = "0";
        const QString bill = NewBill({{kScrew, "2.5", "1"}});
        Must(PostPosSale(Till(), CashPayment(bill, "2", 0)));
        Must(PostPosReturn(Till(), {bill, Must(ReturnableLines(bill, kScrew)), Money(2), 0}));
        TF_Posxs* w = Kept(F_Posxs);
        const auto drop = qScopeGuard([&w] {
            w->closeWithoutAsking();
            delete w;
        });
        w->resize(1366, 768);
        w->show();
        AnswerNextDialog<TF_Posxs_Login>([](TF_Posxs_Login* d) {
            d->tpwd->clear();
            d->btnOk->click();
        });
        bool seen = false;
        AnswerNextDialog<TF_Posxs_Th>([&](TF_Posxs_Th* d) {
            const auto guard = CloseAfter(d);
            d->txsdh->setText(bill);
            QTest::keyClick(d->txsdh, Qt::Key_Return);
            QCOMPARE(msgs.texts(), QStringList{"该销售单的商品已全部退货！"});
            QCOMPARE(d->txsdh->text(), QString());
            QCOMPARE(d->xsrq->text(), QString());
            d->tspbh->setText(kScrew);
            QTest::keyClick(d->tspbh, Qt::Key_Return);
            QCOMPARE(msgs.lastText(), QString("请先选择销售单！"));
            QVERIFY(d->lines().isEmpty());
            if (const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS"); !dir.isEmpty()) {
                // The box the clerk meets, over the window, as the screen shows it.
                d->txsdh->setText(bill);
                d->tspbh->clear();
                const std::unique_ptr<QMessageBox> box = MakeMessageBox(msgs.messages().first(), d);
                box->show();
                QVERIFY(QTest::qWaitForWindowExposed(box.get()));
                QTest::qWait(300);
                QDir().mkpath(dir);
                QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath("F_Posxs_Th_all_returned.png"));
            }
            seen = true;
        });
        w->posTh();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(seen);
    }

    // Gifts for the member the window opens on: a gift at zero stock is added
    // after the question, too many points are refused, fewer go through.
    void giftsThroughTheirWindow()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        SeedGifts(0);
        TF_Dhzp w;
        AnswerNextDialog<TF_Dhzp>([&msgs](TF_Dhzp* d) {
            QCOMPARE(d->hy_name->text(), QString("王五"));
            d->tzpbh->setText(kScrew);
            QTest::keyClick(d->tzpbh, Qt::Key_Return); // zero stock: asked, yes
            d->tzpbh->setText(kScrew);
            QTest::keyClick(d->tzpbh, Qt::Key_Return);
            QCOMPARE(d->lineCount(), 2);
            QVERIFY(!d->post());
            QCOMPARE(msgs.lastText(), QString("积分不足，不能兑换！"));
            d->cxGridView->setCurrentCell(1, 0);
            d->btnDel->click();
            QVERIFY(d->post());
            QCOMPARE(d->lineCount(), 0);
            d->closeWithoutAsking();
        });
        w.run("8001");
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts(), QStringList({"该商品库存为0或负数，要继续吗？", "该商品库存为0或负数，要继续吗？",
                                            "积分不足，不能兑换！", "您确定要删除赠品信息吗？", "赠品兑换成功！"}));
        QCOMPARE(Rows("select hy_jf from kzm_hyxx where hy_bh='8001'"), QStringList({"20"}));
        QCOMPARE(Rows("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QStringList({"-1"}));
    }

    // The window's number is reserved while it is open: two windows show
    // numbers of their own, the redemption is saved under the number shown,
    // and closing gives the number up.
    void giftNumbersReservedWhileOpen()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        SeedGifts(5);
        TF_Dhzp first;
        TF_Dhzp second;
        QString shown, other, next;
        AnswerNextDialog<TF_Dhzp>([&](TF_Dhzp* d) {
            shown = d->gldjh->text();
            QVERIFY2(shown.startsWith("DH" + QDate::currentDate().toString("yyMMdd")), qPrintable(shown));
            QVERIFY(HoldsDocNo(shown));
            AnswerNextDialog<TF_Dhzp>([&](TF_Dhzp* e) {
                other = e->gldjh->text();
                QVERIFY(HoldsDocNo(other));
                e->close();
            });
            second.run(QString());
            QVERIFY(!other.isEmpty() && other != shown);
            QVERIFY(!HoldsDocNo(other));
            d->tzpbh->setText(kScrew);
            QTest::keyClick(d->tzpbh, Qt::Key_Return);
            QVERIFY(d->post());
            next = d->gldjh->text();
            QVERIFY(HoldsDocNo(next));
            d->close();
        });
        first.run("8001");
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select gl_djh from kzm_dhd"), QStringList({shown}));
        QCOMPARE(Rows("select gl_djh from kzm_dhzp"), QStringList({shown}));
        QVERIFY(next != shown);
        QVERIFY(!HoldsDocNo(next));
        QCOMPARE(Rows("select count(*) from kzm_djyl"), QStringList({"0"}));
        QCOMPARE(msgs.texts(), QStringList({"赠品兑换成功！"}));
    }
};

KZM_TEST(TestPosToolsWindow)

} // namespace test_pos_tools_window

#include "test_pos_tools_window.moc"
