// The customer return window: the whole-return command's refusals in order, a
// sale taken over whole filling the window and marked on saving, and the close
// question's answers.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "messages.h"
#include "platform/openers.h"
#include "sales/xsth.h"
#include "sales/xsth_openers.h"
#include "sales/xsth_rules.h"
#include "salesfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace sales_test;

namespace {

const QString kSaleNo = "XS240310010001";

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Xsth* w = nullptr;

    WindowFixture()
    {
        SeedMasterData();
        AutoPrintDocument = "0";
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
                "ls_th, ls_qk) values (?, ?, '100002', '2024-03-10', 70, 50, 10, ?, '原单', 'admin', 0, 0)",
                {kSaleNo, kCustomer, kHandler});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values (?, ?, 8, 10, 80, 1, 80, 'admin')",
                {kSaleNo, kScrew});
        w = Kept(F_Xsth);
        w->show();
    }
    ~WindowFixture()
    {
        RegisterOpener<SaleForReturnRequest>(nullptr);
        delete w;
    }
    void pickCustomer()
    {
        w->takeCustomer(kCustomer, kCustomerName);
    }
};

} // namespace

class TestXsthWindow : public QObject {
    Q_OBJECT
private slots:
    // F7's refusals come in order; the query opens only when none applies.
    void wholeReturnRefusalsInOrder()
    {
        WindowFixture f;
        int opened = 0;
        RegisterOpener<SaleForReturnRequest>([&](QWidget*, const SaleForReturnRequest&) { ++opened; });
        // A line and no customer: the line is refused first.
        AddCustomerReturnLine(f.w->docNo(), kScrew, Money(8), Money(1));
        f.w->openLines();
        f.w->tkh->clear();
        f.w->btnZdthClick();
        QCOMPARE(f.messages.lastText(), QString("请先保存本次的退货单据！"));
        // No warehouses at all comes before everything.
        f.w->comCk->clear();
        f.w->btnZdthClick();
        QCOMPARE(f.messages.lastText(), QString("请添加仓库信息！"));
        // Without lines: the customer.
        GiveUpCustomerReturnNo(f.w->docNo());
        f.w->prepareDocument();
        f.w->tkh->clear();
        f.w->btnZdthClick();
        QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        QCOMPARE(opened, 0);
        f.pickCustomer();
        f.w->btnZdthClick();
        QCOMPARE(opened, 1);
    }

    // The query hands a sale over whole: the window takes its customer,
    // warehouse, handler, note and amounts; saving posts the sale's
    // receivable and marks the sale; a second hand-over is refused.
    void wholeReturnFillsTheWindow()
    {
        WindowFixture f;
        bool taken = false;
        RegisterOpener<SaleForReturnRequest>(
            [&](QWidget*, const SaleForReturnRequest& r) { taken = r.take(ReturnFromSale{kSaleNo, 0}); });
        f.pickCustomer();
        f.w->btnZdthClick();
        QVERIFY2(f.messages.texts().isEmpty(), qPrintable(f.messages.texts().join(", ")));
        QVERIFY(taken);
        QCOMPARE(f.w->tkh->text(), kCustomerName);
        QCOMPARE(f.w->customerCode(), kCustomer);
        QCOMPARE(f.w->comCk->currentText(), QString("配料仓库"));
        QCOMPARE(f.w->comUser->currentText(), kHandlerName);
        QCOMPARE(f.w->tnote->text(), QString("原单"));
        QCOMPARE(f.w->tssje->value(), Money(50));
        QCOMPARE(f.w->lineCount(), 1);
        QVERIFY(!f.w->tkh->isEnabled());
        QVERIFY(!f.w->comCk->isEnabled());
        QCOMPARE(f.w->wholeSaleNo(), kSaleNo);
        const QString no = f.w->docNo();
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select th_yfje, th_sfje from kzm_xsthd where gl_djh=?", {no}), QStringList{"-70|-50"});
        QCOMPARE(QueryScalar("select ls_th from kzm_lsxsd where gl_djh=?", {kSaleNo}), QString("1"));
        // The window starts the next return at once.
        QVERIFY(f.w->docNo() != no);
        QVERIFY(f.w->wholeSaleNo().isEmpty());
        f.pickCustomer();
        f.w->btnZdthClick();
        QCOMPARE(f.messages.lastText(), QString("该单据已经进行过整单退货，不能重复退货！"));
        QCOMPARE(f.w->lineCount(), 0);
    }

    // Changing the lines of a sale taken over whole makes it an ordinary
    // return of its lines: the amount due is theirs and the sale stays unmarked.
    void changedWholeReturnIsNoLongerWhole()
    {
        WindowFixture f;
        RegisterOpener<SaleForReturnRequest>(
            [](QWidget*, const SaleForReturnRequest& r) { r.take(ReturnFromSale{kSaleNo, 0}); });
        f.pickCustomer();
        f.w->btnZdthClick();
        QCOMPARE(f.w->wholeSaleNo(), kSaleNo);
        f.w->btnDelClick(); // answered yes
        QVERIFY(f.w->wholeSaleNo().isEmpty());
        QCOMPARE(f.w->lineCount(), 0);
        AddCustomerReturnLine(f.w->docNo(), kScrew, Money(8), Money(2));
        f.w->openLines();
        f.w->updateBottomJe();
        const QString no = f.w->docNo();
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select th_yfje, th_sfje from kzm_xsthd where gl_djh=?", {no}), QStringList{"-16|-16"});
        QCOMPARE(QueryScalar("select ls_th from kzm_lsxsd where gl_djh=?", {kSaleNo}), QString("0"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuseSave");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("yes, save refused: stays open") << int(MsgAnswer::Yes) << true << true << 1;
        QTest::newRow("yes, saved: closes") << int(MsgAnswer::Yes) << false << false << 1; // the posted lines
        QTest::newRow("no: lines removed, closes") << int(MsgAnswer::No) << false << false << 0;
        QTest::newRow("cancel: stays open") << int(MsgAnswer::Cancel) << false << true << 1;
    }

    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, refuseSave);
        QFETCH(bool, open);
        QFETCH(int, linesLeft);
        WindowFixture f;
        f.pickCustomer();
        const QString no = f.w->docNo();
        AddCustomerReturnLine(no, kScrew, Money(8), Money(1));
        f.w->openLines();
        f.w->updateBottomJe();
        if (refuseSave) f.w->tkh->clear();
        f.messages.answer(MsgAnswer(answer));
        f.w->close();
        QCOMPARE(f.messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(f.w->isVisible(), open);
        QCOMPARE(CustomerReturnLineCount(no), linesLeft);
        if (refuseSave) QCOMPARE(f.messages.lastText(), QString("请选择客户！"));
        const bool posted = answer == int(MsgAnswer::Yes) && !refuseSave;
        QCOMPARE(QueryScalar("select count(*) from kzm_xsthd where gl_djh=?", {no}), QString(posted ? "1" : "0"));
    }
};

QTEST_MAIN(TestXsthWindow)
#include "test_xsth_window.moc"
