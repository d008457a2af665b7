// The till's lists and member data driven through their windows: the
// cashier's goods of a period and their printed list, today's bills with a
// paid bill's receipt printed again, and the member data the administrator
// edits in place.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "fixture.h"
#include "messages.h"
#include "posfixture.h"
#include "previews.h"
#include "platform/grid.h"
#include "pos/engine/posxs_selehy_rules.h"
#include "pos/posxs_dyxp.h"
#include "pos/posxs_hyzl.h"
#include "pos/posxs_syymx.h"
#include "testmain.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_lists_window {

using namespace pos;
using namespace pos_test;

namespace {

// Takes the day from the real clock, because the windows under test open on the current day and
// not on the fixed day that Till() posts with. The ISO form lets a time be appended to make a full
// stamp.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Today at 00:00:01 (the cashier's), 00:00:02 (another cashier's) and a bill
// held at 00:00:03; and yesterday's bill of the cashier. Gives the numbers.
QStringList RingUpTheDay()
{
    SeedTill();
    // No stock is put in here before the bills are posted, so selling without stock has to be
    // allowed first.
    AllowSellingWithoutStock(true);
    ExecSql("insert into kzm_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values ('100002', 'VIP', 0.9, 0, 0, 0)");
    ExecSql("insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_mm, hy_jf, hy_zhje, hy_status, hy_sj, hy_qx, hy_cg) "
            "values ('100002', '8001', '王五', '100002', '', 0, 0, 1, 0, 0, 0)");
    const auto at = [](const QString& op, const QString& time) { return PostingContext{op, op, Today() + " " + time}; };
    // Ten times nine is 90, paid in full the day before. Its number is not returned, because the
    // tests only need the bill to stay out of today's lists.
    const QString yesterday = NewBill({{kScrew, "10", "9"}});
    Must(PostPosSale({"admin", "admin", QDate::currentDate().addDays(-1).toString("yyyy-MM-dd") + " 12:00:00"},
                     CashPayment(yesterday, "90")));
    // The screws come to 10 × 3 × 0.9 = 27 and the washers to 2 × 4 = 8, so the bill is 35 against
    // 40 tendered.
    const QString mine = NewBill({{kScrew, "10", "3", "0.9"}, {kWasher, "2", "4"}});
    Must(PostPosSale(at("admin", "00:00:01"), CashPayment(mine, "40")));
    const QString theirs = NewBill({{kScrew, "10", "1"}});
    // NewBill is given no cashier, so the pending lines are put under the other name before the
    // posting made in that name.
    ExecSql("update kzm_lsxssp set a_name='李四' where gl_djh=?", {theirs});
    Must(PostPosSale(at("李四", "00:00:02"), CashPayment(theirs, "10")));
    const QString held = NewBill({{kWasher, "2", "5"}});
    // The member goes in by its key 100002, not by its card; the bill list has to turn it into
    // 8001 and 王五.
    Must(HoldBill(at("admin", "00:00:03"), {held, kCustomer, kAssistant, kMainWarehouse, "100002"}));
    // Oldest first, while the bill list shows the newest first: index 0 here is row 2 there.
    return {mine, theirs, held};
}

// Joins the displayed text of the visible columns only, so a comparison covers what the cashier
// sees, column order and number format included. A hidden column can change without failing a
// test.
QStringList GridRows(DataGrid* g)
{
    QStringList rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            if (!g->columnAt(c).isHidden()) cells << g->cellText(r, c);
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

class TestPosListsWindow : public QObject {
    Q_OBJECT
private slots:
    // Follows one window from its default period through a narrowed search to the printed list.
    // The search is run once by key and once by button, so both ways in are covered.
    void cashierDetailListsTheCashiersGoods()
    {
        TestDatabase db;
        RingUpTheDay();
        TF_Posxs_Syymx* w = Kept(F_Posxs_Syymx);
        w->show();
        QCOMPARE(w->windowTitle(), QString("打印当前收银员“admin”明细"));
        QCOMPARE(w->periodStart(), Today() + " 00:00:00");
        // Only the cashier's paid goods of today: not another's, not held, not yesterday's.
        QCOMPARE(GridRows(w->cxGrid1View), QStringList({"10010002|垫圈|4|8.00", "10010001|螺丝|3|27.00"}));
        QCOMPARE(w->cxGrid1View->footerDisplay("g_sn"), QString("品种：2"));
        // 27 for the screws and 8 for the washers; the other cashier's 10, the held 10 and
        // yesterday's 90 would each show up in this sum.
        QCOMPARE(w->cxGrid1View->footerValue("zje"), Money(35));

        // A period starting after the sale finds nothing.
        w->sTime->setTime(QTime(0, 0, 2));
        // The period now starts at 00:00:02, one second after the cashier's sale. The other
        // cashier's bill lies exactly on that second, so an empty grid also shows that it is left
        // out by name and not by time.
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        w->sTime->setTime(QTime(0, 0, 0));
        // The full period is searched again, because the printed list below has to hold both
        // goods.
        w->btnSearch->click();

        // Both recorders must exist before F3 opens the preview.
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("title"), QString("当前收银员“admin”明细"));
        QCOMPARE(previews.last().var("date1"), Today() + " 00:00:00");
        for (const char* part : {"当前收银员“admin”明细", "销售总金额", "螺丝", "垫圈", "品种：2", "35.00"})
            QVERIFY2(previews.last().text.contains(QString::fromUtf8(part)), qPrintable(previews.last().text));
        QCOMPARE(unsupplied.faults, QStringList());
        // Printing also closes the window.
        QVERIFY(!w->isVisible());
    }

    // The upper grid holds the bills and the lower one the lines of the current bill. The held
    // bill, as the newest, is current when the window opens, so the refusal is tested before the
    // reprint.
    void receiptListShowsTodaysBills()
    {
        TestDatabase db;
        MessageRecorder msgs;
        const QStringList no = RingUpTheDay();
        TF_Posxs_Dyxp* w = Kept(F_Posxs_Dyxp);
        w->show();
        // Newest first, held bill included; yesterday's bill left out.
        QCOMPARE(GridRows(w->cxGrid1View),
                 QStringList({no[2] + "|" + Today() + " 00:00:03|8001|王五|10.00|admin",
                              no[1] + "|" + Today() + " 00:00:02|||10.00|李四",
                              no[0] + "|" + Today() + " 00:00:01|||35.00|admin"}));
        // 10 + 10 + 35: the held bill counts in the footer although it is not paid.
        QCOMPARE(w->cxGrid1View->footerValue("pos_yfje"), Money(55));
        QCOMPARE(w->Label1->text(), "单据 " + no[2] + " 的详细信息");
        QCOMPARE(GridRows(w->cxGrid2View), QStringList({"10010002|垫圈|2.00|1.00|2.00|5|10.00"}));

        // A held bill has no receipt; a paid one is printed again.
        QString printed;
        // The observer writes to a local by reference, so it must be taken off before that local
        // is gone. The scope guard below is declared later and therefore runs earlier, also when a
        // failed comparison leaves the method halfway.
        SetReportObserver([&](const Report& r) { printed = r.variable("gl_djh") + "|" + r.variable("yfje"); });
        // Answers the print dialog in the test's place, so nothing waits for a user.
        SetPrintDialogHandler([](QPrinter*) { return false; });
        const auto reset = qScopeGuard([] {
            SetReportObserver(nullptr);
            SetPrintDialogHandler({});
        });
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(msgs.texts(), QStringList({"挂单还未付款，不能补打小票！"}));
        QVERIFY(printed.isEmpty());
        // Row 2 is the oldest bill, the cashier's own with two lines; moving the row has to refill
        // the label and the lower grid.
        w->cxGrid1View->setCurrentRow(2);
        QCOMPARE(w->Label1->text(), "单据 " + no[0] + " 的详细信息");
        QCOMPARE(w->cxGrid2View->rowCount(), 2);
        w->btnPrin->click();
        QCOMPARE(printed, no[0] + "|35");
        // Still the one message from the held bill: reprinting a paid one raises none.
        QCOMPARE(msgs.texts().size(), 1);
    }

    // Works through the three pages in the order the data depends on: a class, a member of that
    // class, then goods with a rate for it. Each page is saved before the next one uses its rows.
    void memberDataIsEditedInPlace()
    {
        TestDatabase db;
        MessageRecorder msgs;
        SeedTill();
        CurrentOperatorRole = "100002";
        OpenMemberData();
        QCOMPARE(msgs.texts(), QStringList({"只有系统管理员才能使用此功能！"}));
        // The refusal comes before the window is created, so its pointer is still null.
        QVERIFY(!F_Posxs_Hyzl);
        CurrentOperatorRole = "100001";

        TF_Posxs_Hyzl* w = Kept(F_Posxs_Hyzl);
        w->show();
        // A class, then a member of it.
        w->cxPage->setCurrentIndex(1);
        QTest::keyClick(w, Qt::Key_F2);
        // Row 0 is the class that was there already, so the row added by F2 is row 1.
        w->gridHl->item(1, 1)->setText("VIP");
        w->gridHl->item(1, 2)->setText("0.9");
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(Rows("select hl_name, hl_zk from kzm_hyfl order by hl_sn"), QStringList({"无卡客户|1", "VIP|0.9"}));
        w->cxPage->setCurrentIndex(0);
        w->btnAdd->click();
        const int r = w->gridHy->rowCount() - 1;
        w->gridHy->item(r, 0)->setText("8001");
        w->gridHy->item(r, 1)->setText("王五");
        auto* klass = qobject_cast<QComboBox*>(w->gridHy->cellWidget(r, 2));
        // findText gives -1 for an unknown text, so the right class name further down also shows
        // that the class saved on the other page has reached this list.
        klass->setCurrentIndex(klass->findText("VIP"));
        w->gridHy->item(r, 4)->setText("100");
        qobject_cast<QLineEdit*>(w->gridHy->cellWidget(r, 6))->setText("123");
        // QLineEdit::setText does not emit textEdited, which Qt sends for typing only, so the test
        // emits it to count as a typed password.
        emit qobject_cast<QLineEdit*>(w->gridHy->cellWidget(r, 6))->textEdited("123");
        w->btnSave->click();
        const PosMember m = Must(FindPosMember("8001", "123"));
        QCOMPARE(m.className, QString("VIP"));
        QCOMPARE(m.points, Money(100));

        // The seeded member given the same card: refused, nothing written.
        const auto before = FullDump();
        w->gridHy->item(0, 0)->setText("8001");
        w->btnSave->click();
        QCOMPARE(msgs.texts().last(), QString("会员编号8001已存在！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        w->gridHy->item(0, 0)->setText("0000");
        w->btnSave->click();
        QCOMPARE(msgs.texts().last(), QString("保存成功！"));

        // The screw's member price and its VIP rate.
        w->cxPage->setCurrentIndex(2);
        w->tkey->setText("螺丝");
        w->btnSearch->click();
        QCOMPARE(w->gridGoods->rowCount(), 1);
        // The rate grid belongs to the current goods row, so the cell is made current before the
        // rates are touched. It then has one row for each of the two classes, VIP in row 1.
        w->gridGoods->setCurrentCell(0, 3);
        w->gridGoods->item(0, 3)->setText("7.5");
        QCOMPARE(w->gridDxdz->rowCount(), 2);
        w->gridDxdz->item(1, 1)->setText("0.7");
        // The price and rate typed above stay in the grids through both refusals and are written
        // by the third save, once this cell is empty.
        w->gridGoods->item(0, 11)->setText("-1");
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(msgs.texts().last(), QString("价格和积分不能为负数！"));
        w->gridGoods->item(0, 11)->setText("abc");
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(msgs.texts().last(), QString("兑换积分必须是数字！"));
        w->gridGoods->item(0, 11)->setText("");
        QTest::keyClick(w, Qt::Key_F5);
        QCOMPARE(msgs.texts().last(), QString("保存成功！"));
        QCOMPARE(Rows("select g_hyj, g_dxdz from kzm_goods where g_sn=?", {kScrew}), QStringList({"7.5|True"}));
        // Only the class that was given a rate gets a row; the flag g_dxdz above was set by the
        // save, not typed.
        QCOMPARE(Rows("select hl_sn, hl_dxzk from kzm_dxdz where g_sn=?", {kScrew}), QStringList({"100002|0.7"}));

        // Leaving with an edit asks; "no" leaves it unsaved.
        w->gridGoods->item(0, 3)->setText("6");
        // The answer is laid down before close(), which asks while it runs.
        msgs.answer(MsgAnswer::No);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(msgs.texts().last(), QString("会员资料已修改，是否保存？"));
        QCOMPARE(Rows("select g_hyj from kzm_goods where g_sn=?", {kScrew}), QStringList({"7.5"}));
    }
};

KZM_TEST(TestPosListsWindow)

} // namespace test_pos_lists_window

#include "test_pos_lists_window.moc"
