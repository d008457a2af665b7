// The customer return window: the whole-return command's refusals in order, a
// sale taken over whole filling the window and marked on saving, the close
// question's answers, the automatic print's copies, the query tab's list
// reports, the receipts command, and the goods picker staging and confirming.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/textutil.h"
#include "fixture.h"
#include "messages.h"
#include "partnerdocsteps.h"
#include "platform/grid.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "sales/xsth.h"
#include "sales/xsth_openers.h"
#include "sales/engine/customerbalance.h"
#include "sales/engine/xsth_rules.h"
#include "dialogs.h"
#include "platform/report.h"
#include "previews.h"
#include "viewedreturn.h"
#include "sales/xsth_add.h"
#include "sales/xsth_sele.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QAction>
#include <QPushButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_xsth_window {

using namespace sales;

using namespace sales_test;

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
        // No sale is chosen unless a test chooses one.
        w->chooseSale = [](const SaleForReturnRequest&) { return std::optional<ReturnFromSale>(); };
        w->show();
    }
    ~WindowFixture()
    {
        RegisterOpener<CustomerAccountsRequest>(nullptr);
        SetPrintDialogHandler(nullptr);
        delete F_Xsth_Sele.data();
        delete F_Xsth_Add.data();
        delete w;
    }
    void pickCustomer()
    {
        w->takeCustomer(kCustomer, kCustomerName);
    }
    // A return of one screw at 8 ready to save.
    QString oneLine()
    {
        pickCustomer();
        AddCustomerReturnLine(PostingContext::Current(), w->docNo(), kScrew, Money(8), Money(1));
        w->openLines();
        w->updateBottomJe();
        return w->docNo();
    }
    QAction* action(const QString& text) const
    {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->text() == text) return a;
        return nullptr;
    }
};

class TestXsthWindow : public QObject {
    Q_OBJECT
private slots:
    // The customer's account panel shows the totals the sales engine gives,
    // as in the program.
    void initTestCase() { RegisterCustomerBalance(); }

    // F7's refusals come in order; the query opens only when none applies.
    void wholeReturnRefusalsInOrder()
    {
        WindowFixture f;
        int opened = 0;
        f.w->chooseSale = [&](const SaleForReturnRequest&) {
            ++opened;
            return std::optional<ReturnFromSale>();
        };
        // A line and no customer: the line is refused first.
        AddCustomerReturnLine(PostingContext::Current(), f.w->docNo(), kScrew, Money(8), Money(1));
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
        f.w->chooseSale = [&](const SaleForReturnRequest& r) {
            taken = r.take(ReturnFromSale{kSaleNo, 0});
            return taken ? std::optional<ReturnFromSale>(ReturnFromSale{kSaleNo, 0}) : std::nullopt;
        };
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

    // The header as the save reads it. The customer comes from the list only
    // (the "…" button opens it, the balance panel hidden meanwhile), with its
    // balance once taken. The warehouse, handler, date, note, the refund and
    // its account go into the posted return; while the return has lines its
    // customer and warehouse stay as they are.
    void headerGoesIntoTheReturn()
    {
        WindowFixture f;
        QVERIFY(f.w->tkh->isReadOnly());
        QVERIFY(!f.w->findChild<QPushButton*>("btnUser"));
        QVERIFY(!f.w->findChild<QPushButton*>("btnDjbz"));
        f.pickCustomer();
        QVERIFY(f.w->RzPanel_Kh1->isVisible());
        f.w->btnSeleGhs->click();
        QVERIFY(f.w->RzPanelKh->isVisible());
        QVERIFY(!f.w->RzPanel_Kh1->isVisible());
        f.w->RzPanelKh->filter(kCustomerName);
        f.w->RzPanelKh->choose();
        QVERIFY(!f.w->RzPanelKh->isVisible());
        QCOMPARE(f.w->tkh->text(), kCustomerName);
        QCOMPARE(f.w->customerCode(), kCustomer);
        QVERIFY(f.w->RzPanel_Kh1->isVisible());

        const QString header = FillHeader(f.w, QDate::currentDate().addDays(-1), kHandler, "质量问题");
        QVERIFY(!header.isEmpty());
        AddCustomerReturnLine(PostingContext::Current(), f.w->docNo(), kScrew, Money(8), Money(2));
        f.w->openLines();
        f.w->updateBottomJe();
        QVERIFY(!f.w->tkh->isEnabled());
        QVERIFY(!f.w->btnSeleGhs->isVisible());
        QVERIFY(!f.w->comCk->isEnabled());
        QCOMPARE(f.w->lysje->text(), QString("16.00"));
        QCOMPARE(f.w->tssje->value(), Money(16));
        f.w->tssje->setValue(Money(10));
        ExecSql("update kzm_xtcs set cs_xjyh=1"); // the account panel is offered
        QVERIFY(SelectComboCode(f.w->comYhzh, "100002"));

        const QString no = f.w->docNo();
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(Rows("select kh_sn, ck_sn, th_xsrq, u_sn, th_note, th_yfje, th_sfje from kzm_xsthd where gl_djh=?", {no}),
                 QStringList{kCustomer + "|" + header + "|-16|-10"});
        QCOMPARE(Rows("select yh_sn, yh_zje from kzm_yhzh where yh_sn='100002'"), QStringList{"100002|-10"});
        // A new return: the default customer, no balance shown, the fields open again.
        QVERIFY(f.w->tkh->isEnabled());
        QVERIFY(!f.w->RzPanel_Kh1->isVisible());
        QCOMPARE(f.w->tnote->text(), QString());
    }

    // A sale taken over whole while the default customer stood in the
    // header (as from the customer's accounts) shows the balance of the
    // sale's customer at once.
    void wholeSaleShowsItsCustomersBalance()
    {
        WindowFixture f;
        QVERIFY(!f.w->RzPanel_Kh1->isVisible()); // the default customer: no balance
        QVERIFY(f.w->takeSale(ReturnFromSale{kSaleNo, 0}));
        QCOMPARE(f.w->customerCode(), kCustomer);
        QVERIFY(f.w->RzPanel_Kh1->isVisible());
    }

    // Changing the lines of a sale taken over whole makes it an ordinary
    // return of its lines: the amount due is theirs and the sale stays unmarked.
    void changedWholeReturnIsNoLongerWhole()
    {
        WindowFixture f;
        f.w->chooseSale = [](const SaleForReturnRequest& r) {
            r.take(ReturnFromSale{kSaleNo, 0});
            return std::optional<ReturnFromSale>(ReturnFromSale{kSaleNo, 0});
        };
        f.pickCustomer();
        f.w->btnZdthClick();
        QCOMPARE(f.w->wholeSaleNo(), kSaleNo);
        f.w->btnDelClick(); // answered yes
        QVERIFY(f.w->wholeSaleNo().isEmpty());
        QCOMPARE(f.w->lineCount(), 0);
        AddCustomerReturnLine(PostingContext::Current(), f.w->docNo(), kScrew, Money(8), Money(2));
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
        AddCustomerReturnLine(PostingContext::Current(), no, kScrew, Money(8), Money(1));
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

    // The automatic print after a save: the configured copies in one job; no
    // copies (0 or fewer) or printing off prints nothing. The return is posted
    // and the next one started in every case.
    void autoPrintCopies_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<int>("jobs");
        QTest::newRow("two copies") << "1" << "2" << 1;
        QTest::newRow("one copy") << "True" << "1" << 1;
        QTest::newRow("no copies") << "1" << "0" << 0;
        QTest::newRow("negative copies") << "1" << "-1" << 0;
        QTest::newRow("empty setting") << "1" << "" << 0;
        QTest::newRow("printing off") << "0" << "2" << 0;
    }

    void autoPrintCopies()
    {
        QFETCH(QString, on);
        QFETCH(QString, copies);
        QFETCH(int, jobs);
        WindowFixture f;
        const QString no = f.oneLine();
        AutoPrintDocument = on;
        AutoPrintCopies = copies;
        int printed = 0;
        SetPrintDialogHandler([&](QPrinter*) {
            ++printed;
            return false; // the dialog cancelled: nothing goes to a printer
        });
        UnsuppliedNames unsupplied;
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(printed, jobs);
        QCOMPARE(unsupplied.faults, QStringList()); // the form gets every name it prints
        QCOMPARE(QueryScalar("select count(*) from kzm_xsthd where gl_djh=?", {no}), QString("1"));
        QVERIFY(f.w->docNo() != no);
        AutoPrintDocument = "0";
    }

    // The query tab's list report of each view: title, period, rows and sums.
    void queryTabListReports()
    {
        WindowFixture f;
        f.oneLine();
        QVERIFY(f.w->btnOKClick());
        f.w->btnSearch2Click();
        PreviewRecorder previews;
        struct Case {
            QRadioButton* TF_Xsth::*radio;
            const char* title;
            const char* content;
        } cases[] = {
            {&TF_Xsth::rDjb, "销售退货单据表", "应付金额合计：8.00"},
            {&TF_Xsth::rHzb, "商品销售退货汇总表", "螺丝"},
            {&TF_Xsth::rMxb, "商品销售退货明细表", "总金额：8.00"},
        };
        for (const Case& c : cases) {
            (f.w->*c.radio)->setChecked(true);
            f.w->btnSearch2Click();
            f.w->printList();
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("bTitle"), QString(c.title));
            QCOMPARE(previews.last().var("date1"), f.w->tdate1->date().toString("yyyy-MM-dd"));
            QCOMPARE(previews.last().var("date2"), f.w->tdate2->date().toString("yyyy-MM-dd"));
            QVERIFY2(previews.last().text.contains(c.content), qPrintable(previews.last().text));
            previews.shown.clear();
        }
    }

    // "查看单据" previews the return listed with its own customer, warehouse,
    // handler, amounts and lines, not the return on screen.
    void viewedReturnIsTheListedOne()
    {
        WindowFixture f;
        f.oneLine();
        const QString warehouse = f.w->comCk->currentText();
        const QString handler = f.w->comUser->currentText();
        QVERIFY(f.w->btnOKClick());
        AddCustomerReturnLine(PostingContext::Current(), f.w->docNo(), kWasher, Money(3), Money(2));
        f.w->openLines();
        f.w->updateBottomJe();
        f.w->rDjb->setChecked(true);
        f.w->btnSearch2Click();
        QCOMPARE(f.w->cxGrid2->rowCount(), 1);

        PreviewRecorder::Shown shown;
        TF_Xsth* w = f.w;
        CheckViewedReturn([w] { w->btnViewClick(); },
                          {"khName", kCustomerName, warehouse, handler, QStringLiteral("螺丝"), QStringLiteral("垫圈")}, shown);
        if (QTest::currentTestFailed()) return;
        // Stored negative, printed as the amounts refunded.
        QCOMPARE(shown.var("yf"), AmountInCapitalsOnForm(Money(8)));
        QCOMPARE(shown.var("sf"), AmountInCapitalsOnForm(Money(8)));
        QCOMPARE(f.w->lineCount(), 1);
    }

    // Opened for a customer's returns: the query tab searching the keyword;
    // the next plain showing is on the entry tab with no keyword.
    void openedOnTheQueryTabForAKeyword()
    {
        WindowFixture f;
        f.oneLine();
        QVERIFY(f.w->btnOKClick());
        f.w->close();
        struct Case {
            QString keyword;
            int returns;
        } cases[] = {{kCustomerName, 1}, {"无此客户", 0}};
        for (const Case& c : cases) {
            int tab = -1, rows = -1;
            QString typed;
            AnswerNextDialog<TF_Xsth>([&](TF_Xsth* w) {
                tab = w->cxPage->currentIndex();
                typed = w->tchkKey->text();
                rows = w->cxGrid2->rowCount();
                w->close();
            });
            f.w->run({c.keyword});
            QCOMPARE(tab, 1);
            QCOMPARE(typed, c.keyword);
            QCOMPARE(rows, c.returns);
        }
        int tab = -1;
        QString typed = "?";
        AnswerNextDialog<TF_Xsth>([&](TF_Xsth* w) {
            tab = w->cxPage->currentIndex();
            typed = w->tchkKey->text();
            w->close();
        });
        f.w->exec();
        QCOMPARE(tab, 0);
        QCOMPARE(typed, QString());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // "客户回款明细" waits for the accounts window; then it opens it on the
    // customer's receipts with the customer typed, for the return window.
    void customerReceiptsCommand()
    {
        WindowFixture f;
        f.pickCustomer();
        QAction* a = f.action("客户回款明细(&Z)");
        QVERIFY(a);
        QVERIFY(!a->isEnabled());
        QList<CustomerAccountsRequest> asked;
        RegisterOpener<CustomerAccountsRequest>([&](QWidget*, const CustomerAccountsRequest& r) { asked << r; });
        emit qobject_cast<QMenu*>(a->parent())->aboutToShow();
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].tab, CustomerAccountsRequest::Tab::Payments);
        QCOMPARE(asked[0].keyword, kCustomerName);
        QVERIFY(asked[0].fromReturnWindow());
        // The accounts command opens the same window on the documents.
        f.action("客户往来帐务(&W)")->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].tab, CustomerAccountsRequest::Tab::Documents);
    }

    // The goods picker: a quantity of 0 is refused in the line dialog, which
    // stays open; a line staged for the operator; "确定" copies the operator's
    // staged lines under the return's number and clears them, others' kept.
    void pickerStagesAndConfirms()
    {
        WindowFixture f;
        StockRow(kScrew, "5", "4", "5", "4", kMainWarehouse);
        StockRow(kWasher, "5", "1", "5", "1", kMainWarehouse); // never sold: not offered
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                "values (?, 2, 1, 2, 1, 'admin', 'K-other')",
                {kWasher});
        const QString no = f.w->docNo();
        TF_Xsth_Add* p = Kept(F_Xsth_Add);
        p->request = {no, kMainWarehouse, kCustomer, no};
        p->setStagingKey(no);
        p->show();
        QStringList offered;
        for (int r = 0; r < p->cxGridView->rowCount(); ++r) offered << p->cxGridView->cellText(r, 0);
        QCOMPARE(offered, QStringList{kScrew});

        QStringList refusals;
        bool stillOpen = false;
        AnswerNextDialog<TF_Xsth_Sele>([&](TF_Xsth_Sele* d) {
            d->tsl->setValue(Money());
            d->btnOK->click();
            refusals = f.messages.texts();
            stillOpen = d->isVisible();
            d->tgsj->setValue(Money(7));
            d->tsl->setValue(Money(3));
            d->tph->setText("A1");
            d->btnOK->click();
        });
        p->btnSeleClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(refusals, QStringList{"数量不能为0！"});
        QVERIFY(stillOpen);
        QCOMPARE(Rows("select g_sn, ts_dj, ts_sl, ts_zje, t_ph, yl_djh from kzm_tempspxf order by id"),
                 (QStringList{kWasher + "|2|1|2||K-other", kScrew + "|7|3|21|A1|" + no}));
        QCOMPARE(p->cxGrid1View->rowCount(), 1);
        QCOMPARE(CustomerReturnLineCount(no), 0);

        p->btnOK->click();
        QVERIFY(!p->isVisible());
        QCOMPARE(Rows("select g_sn, th_dj, th_sl, th_zje, t_ph from kzm_xsthsp where gl_djh=?", {no}),
                 QStringList{kScrew + "|7|3|21|A1"});
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf"), QStringList{kWasher + "|K-other"});
    }
};

KZM_TEST(TestXsthWindow)

} // namespace test_xsth_window

#include "test_xsth_window.moc"
