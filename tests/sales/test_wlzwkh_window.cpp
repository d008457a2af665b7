// The accounts with customers: the first tab's list and goods with their
// amounts and filters, the openers landing on their tab and text, a sale
// returned whole into an open or a closed return window and the refusals,
// the deletion dialog, and the reprint of sales, returns and receipts.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "accountswindow.h"
#include "dialogs.h"
#include "fixture.h"
#include "masterdata/partnerpanel.h"
#include "inventory/documentpreview.h"
#include "masterdata/partneraccounts.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/openers.h"
#include "previews.h"
#include "sales/salesopeners.h"
#include "sales/wlzwkh.h"
#include "sales/wlzwkh_dele.h"
#include "sales/wlzwkh_sk.h"
#include "sales/xsth.h"
#include "sales/xsth_openers.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_wlzwkh_window {

using namespace sales;
using namespace sales_test;

namespace {

const QString kSaleNo = "XS240310010001";
const QString kReturnNo = "XT240312010001";
const QString kOtherSaleNo = "XS240311010001";
const QString kOrphanSaleNo = "XS240313010001";
const QString kOtherCustomer = "100003";

// A sale of 100 due after a discount of 10 with 60 received, a return of 30
// refunded in full, a sale of another customer, and a sale whose handler and
// warehouse are gone; each with its journal rows.
void SeedDocuments()
{
    SeedMasterData();
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
            "kh_pl, kh_forbid) values (?, '东方五金', 'DFWJ', '', '', '', '', 0, 0, 0, 0)",
            {kOtherCustomer});
    const auto sale = [](const QString& no, const QString& customer, const QString& date, const char* due,
                         const char* paid, const char* discount, const QString& handler, const QString& warehouse) {
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
                "ls_th, ls_qk, ls_dhbz) values (?, ?, ?, ?, ?, ?, ?, ?, '原单', 'admin', 0, 0, 0)",
                {no, customer, warehouse, date, Money::fromString(due), Money::fromString(paid),
                 Money::fromString(discount), handler});
    };
    sale(kSaleNo, kCustomer, "2024-03-10", "100", "60", "10", kHandler, kMainWarehouse);
    sale(kOtherSaleNo, kOtherCustomer, "2024-03-11", "20", "20", "0", kHandler, kMainWarehouse);
    sale(kOrphanSaleNo, kCustomer, "2024-03-13", "8", "0", "0", "999999", "999999");
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) values "
            "(?, ?, 11, 10, 110, 1, 110, 'admin')",
            {kSaleNo, kScrew});
    // A gift line at rate 0: kept in the books, left off the printed sale.
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) values "
            "(?, ?, 2, 1, 0, 0, 0, 'admin')",
            {kSaleNo, kWasher});
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, a_name) "
            "values (?, ?, ?, '2024-03-12', -30, -30, ?, '退回', 'admin')",
            {kReturnNo, kCustomer, kMainWarehouse, kHandler});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) values (?, ?, 15, 2, 30, 'admin')",
            {kReturnNo, kScrew});
    const auto journal = [](const QString& no, const char* flag, const char* qty, const char* amount) {
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, "
                "ck_sn, gg_name, t_ph) values (?, ?, '2024-03-10', ?, '螺丝', '盒', 15, ?, ?, 0, ?, 'M6', 'P1')",
                {QString::fromLatin1(flag), no, kScrew, Money::fromString(qty), Money::fromString(amount),
                 kMainWarehouse});
    };
    journal(kSaleNo, "xs", "10", "110");
    journal(kReturnNo, "xt", "-2", "-30");
}

// A shown window over March 2024, searching `text`.
TF_WlzwKh* OpenOver(const QString& text)
{
    TF_WlzwKh* w = Kept(F_WlzwKh);
    w->show();
    w->tdate11->setDate(QDate(2024, 3, 1));
    w->tdate12->setDate(QDate(2024, 3, 31));
    w->tKhName1->setText(text);
    w->btnSearch1Click();
    return w;
}

struct WindowFixture : AccountsWindowFixture<CustomerAccountsRequest, F_WlzwKh, F_Wlzwkh_Dele, F_Xsth> {
    WindowFixture() { SeedDocuments(); }
};

void WhileOpen(const CustomerAccountsRequest& r, std::function<void(TF_WlzwKh*)> inside)
{
    WhileShown(F_WlzwKh, r, std::move(inside));
}

} // namespace

class TestWlzwKhWindow : public QObject {
    Q_OBJECT
private slots:
    // A sale shows its due before the discount, the discount and what is
    // owed; a return its stored negative amounts, its goods positive; the
    // picker's "全部客户" and an empty box list every customer, a name only
    // that customer's; a document whose handler and warehouse are gone stays.
    void firstTabListsEveryDocumentWithItsAmounts()
    {
        WindowFixture f;
        TF_WlzwKh* w = OpenOver(QString());
        Query* q = w->documents();
        QCOMPARE(DocumentNumbers(q), (QStringList{kOrphanSaleNo, kReturnNo, kOtherSaleNo, kSaleNo}));

        QVERIFY(StandOn(w, kSaleNo));
        QCOMPARE(q->money("yfje"), Money(110));
        QCOMPARE(q->money("sfje"), Money(60));
        QCOMPARE(q->money("yhje"), Money(10));
        QCOMPARE(q->money("wfje"), Money(40));
        QCOMPARE(q->str("fktype"), QString("商品销售收款"));
        QCOMPARE(w->khmsg->text(), kSaleNo + " " + kCustomerName + "  出货仓库：主仓库");

        QVERIFY(StandOn(w, kReturnNo));
        QCOMPARE(q->money("yfje"), Money(-30));
        QCOMPARE(q->str("fktype"), QString("销售退货支出"));
        QVERIFY(w->khmsg->text().endsWith("入货仓库：主仓库"));
        Query* goods = w->documentLines();
        QCOMPARE(goods->recordCount(), 1);
        QCOMPARE(goods->money("sl"), Money(2));
        QCOMPARE(goods->money("zje"), Money(30));

        for (const QString& text : {QString("全部客户"), QString("当前客户"), QString("  ")}) {
            w->tKhName1->setText(text);
            w->btnSearch1Click();
            QCOMPARE(q->recordCount(), 4);
        }
        for (const QString& text : {kCustomerName, QString("HNSM"), kCustomer}) {
            w->tKhName1->setText(text);
            w->btnSearch1Click();
            QCOMPARE(DocumentNumbers(q), (QStringList{kOrphanSaleNo, kReturnNo, kSaleNo}));
        }
        // The period's end day counts whole; a day outside drops its document.
        w->tdate11->setDate(QDate(2024, 3, 11));
        w->tdate12->setDate(QDate(2024, 3, 12));
        w->tKhName1->clear();
        w->btnSearch1Click();
        QCOMPARE(DocumentNumbers(q), (QStringList{kReturnNo, kOtherSaleNo}));
    }

    void filtersKeepTheirRows_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("numbers");
        using F = TF_WlzwKh::DocFilter;
        QTest::newRow("all") << int(F::All) << QStringList{kOrphanSaleNo, kReturnNo, kOtherSaleNo, kSaleNo};
        QTest::newRow("sales") << int(F::OwnKind) << QStringList{kOrphanSaleNo, kOtherSaleNo, kSaleNo};
        QTest::newRow("returns") << int(F::Returns) << QStringList{kReturnNo};
        QTest::newRow("owed") << int(F::Owed) << QStringList{kOrphanSaleNo, kSaleNo};
        QTest::newRow("discounted") << int(F::Discounted) << QStringList{kSaleNo};
    }
    void filtersKeepTheirRows()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, numbers);
        WindowFixture f;
        TF_WlzwKh* w = OpenOver(QString());
        w->applyFilter(TF_WlzwKh::DocFilter::Returns); // replaced by the next filter
        w->applyFilter(TF_WlzwKh::DocFilter(filter));
        QCOMPARE(DocumentNumbers(w->documents()), numbers);
        // A search shows every row again.
        w->btnSearch1Click();
        QCOMPARE(w->documents()->recordCount(), 4);
    }

    // Typing shows the picker on the matching customers; F5 takes the focused
    // one and searches; the check boxes stand for every customer; F2 searches
    // and Esc hides the picker before it closes the window.
    void pickerAndKeys()
    {
        WindowFixture f;
        TF_WlzwKh* w = OpenOver(QString());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tKhName1->setFocus();
        const auto press = [w](Qt::Key k) { PressAtFocus(w, k); };
        QTest::keyClicks(w->tKhName1, "DFWJ");
        QVERIFY(w->RzPanel_Kh->isVisible());
        QCOMPARE(w->RzPanel_Kh->gridAll->query()->recordCount(), 1);
        press(Qt::Key_F5);
        QVERIFY(!w->RzPanel_Kh->isVisible());
        QCOMPARE(w->tKhName1->text(), QString("东方五金"));
        QCOMPARE(w->currentCustomer(), kOtherCustomer);
        QCOMPARE(DocumentNumbers(w->documents()), QStringList{kOtherSaleNo});

        QTest::keyClicks(w->tKhName1, "x");
        QVERIFY(w->RzPanel_Kh->isVisible());
        w->chkKhAll->click();
        QCOMPARE(w->tKhName1->text(), QString("全部客户"));
        QVERIFY(!w->RzPanel_Kh->isVisible());
        press(Qt::Key_F2);
        QCOMPARE(w->documents()->recordCount(), 4);

        QTest::keyClicks(w->tKhName1, "x");
        press(Qt::Key_Escape);
        QVERIFY(!w->RzPanel_Kh->isVisible());
        QVERIFY(w->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // "销售明细" / "退货明细" of a page: the first tab over the page's period
    // and customer, showing sales or returns only.
    void pagesJumpToTheDocuments()
    {
        WindowFixture f;
        TF_WlzwKh* w = OpenOver(QString());
        w->showPage(2);
        QCOMPARE(w->cxPage->currentWidget()->objectName(), QString("cxTab4"));
        w->showDocuments(QDate(2024, 3, 1), QDate(2024, 3, 31), kCustomerName, "XT");
        QCOMPARE(w->cxPage->currentIndex(), 0);
        QCOMPARE(w->tdate11->date(), QDate(2024, 3, 1)); // not reset by the tab change
        QCOMPARE(DocumentNumbers(w->documents()), QStringList{kReturnNo});
        w->showDocuments(QDate(2024, 3, 1), QDate(2024, 3, 31), kCustomerName, "XS");
        QCOMPARE(DocumentNumbers(w->documents()), (QStringList{kOrphanSaleNo, kSaleNo}));
    }

    // With nothing listed every command does nothing.
    void emptyListCommandsDoNothing()
    {
        WindowFixture f;
        PreviewRecorder previews;
        TF_WlzwKh* w = OpenOver(QStringLiteral("没有这个客户"));
        QCOMPARE(w->documents()->recordCount(), 0);
        RunListCommands(w);
        QCOMPARE(previews.count(), 0);
        QCOMPARE(f.messages.messages().size(), 0);
        QVERIFY(!F_Wlzwkh_Dele);
        QVERIFY(!F_Xsth);
        // The receipt start is on the tab, and does nothing on an empty list.
        QVERIFY(!w->btn_FuKuan->isHidden());
        QCOMPARE(w->btn_FuKuan->text(), QString("收款(F6)"));
        w->btn_FuKuanClick();
        QVERIFY(!CustomerReceiptWindows.window);
    }

    // The customer side is there, the supplier side not yet; each request
    // lands on its tab with its text.
    void openersLandOnTheirTab()
    {
        WindowFixture f;
        QVERIFY(!OpenerAvailable<CustomerAccountsRequest>());
        RegisterSalesOpeners(); // as at start-up
        QVERIFY(OpenerAvailable<CustomerAccountsRequest>());
        QVERIFY(!OpenerAvailable<SupplierAccountsRequest>());

        QString tab, text;
        const auto look = [&](TF_WlzwKh* w) {
            tab = w->cxPage->currentWidget()->objectName();
            text = w->tKhName1->text();
        };
        WhileOpen({kCustomerName, CustomerAccountsRequest::Tab::Documents}, look);
        QCOMPARE(tab, QString("cxTab1"));
        QCOMPARE(text, kCustomerName);
        WhileOpen({kCustomerName, CustomerAccountsRequest::Tab::Payments, [](const QString&) { return false; }}, look);
        QCOMPARE(tab, QString("cxTab5"));
        QCOMPARE(F_WlzwKh->cxPage->tabText(4), QString("客户回款明细"));
        // Opened plainly afterwards: the first tab, every customer.
        WhileOpen({}, look);
        QCOMPARE(tab, QString("cxTab1"));
        QCOMPARE(text, QString());
        QStringList captions;
        for (int i = 0; i < F_WlzwKh->cxPage->count(); ++i)
            captions << F_WlzwKh->cxPage->widget(i)->objectName() + ":" + F_WlzwKh->cxPage->tabText(i);
        QCOMPARE(captions, (QStringList{"cxTab1:客户所有单据", "cxTab2:客户消费情况表", "cxTab3:客户退货情况表",
                                        "cxTab4:客户账务信息", "cxTab5:客户回款明细", "cxTab6:客户消费分析",
                                        "cxTab7:客户事件跟踪"}));
    }

    // Returned whole from a window opened plainly: the return window shows
    // with the sale's lines under its own number.
    void wholeReturnShowsTheClosedReturnWindow()
    {
        WindowFixture f;
        TF_WlzwKh* w = OpenOver(QString());
        QVERIFY(StandOn(w, kSaleNo));
        QString taken;
        int lines = 0;
        AnswerNextDialog<TF_Xsth>([&](TF_Xsth* r) {
            taken = r->wholeSaleNo();
            lines = r->lineCount();
            r->closeWithoutAsking(QDialog::Rejected);
        });
        w->btn_ZdthClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(taken, kSaleNo);
        QCOMPARE(lines, 2);
        QVERIFY(w->isVisible());
    }

    // Started from the return window: the sale goes into that window and the
    // accounts window closes.
    void wholeReturnGoesIntoTheOpenReturnWindow()
    {
        WindowFixture f;
        RegisterCustomerAccountsOpener();
        TF_Xsth* r = Kept(F_Xsth);
        r->show();
        bool closed = false;
        // The request as the return window sends it: the sale goes back to it.
        const CustomerAccountsRequest fromReturn{kCustomerName, CustomerAccountsRequest::Tab::Documents,
                                                 [r](const QString& saleNo) { return r->takeSale({saleNo, 0}); }};
        WhileOpen(fromReturn, [&](TF_WlzwKh* w) {
            w->tdate11->setDate(QDate(2024, 3, 1));
            w->btnSearch1Click();
            QVERIFY(StandOn(w, kSaleNo));
            w->btn_ZdthClick();
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(r->wholeSaleNo(), kSaleNo);
        QCOMPARE(r->lineCount(), 2);
        QCOMPARE(r->tkh->text(), kCustomerName);
    }

    // A return row and a sale returned before are refused with their
    // messages, and no line is copied anywhere.
    void wholeReturnRefusals()
    {
        WindowFixture f;
        ExecSql("update kzm_lsxsd set ls_th=1 where gl_djh=?", {kOtherSaleNo});
        TF_WlzwKh* w = OpenOver(QString());
        QVERIFY(StandOn(w, kReturnNo));
        w->btn_ZdthClick();
        QCOMPARE(f.messages.lastText(), "单据" + kReturnNo + "不能退货，只有“XS”开头的单据才能退货！");
        QVERIFY(StandOn(w, kOtherSaleNo));
        w->btn_ZdthClick();
        QCOMPARE(f.messages.lastText(), QString("该单据已经进行过整单退货，不能重复退货！"));
        QCOMPARE(QueryScalar("select count(*) from kzm_xsthsp where gl_djh<>?", {kReturnNo}), QString("0"));
        QVERIFY(!F_Xsth || !F_Xsth->isVisible());
    }

    // A blank reason is refused and the dialog stays; a reason deletes the
    // posted sale and the list no longer shows it.
    void deletionNeedsAReason()
    {
        WindowFixture f;
        StockRow(kScrew, "20", "5", "20", "5");
        // The fixture's documents stand without their month's figures.
        EnsureStockMonth("2024-03");
        BooksPlanted();
        const Sale s = MakeSale("2024-03-14", {{kScrew, "8", "3"}}, SaleSettleByPaid, "24");
        Must(PostSale(PostingContext::Current(), s));
        TF_WlzwKh* w = OpenOver(QString());
        QVERIFY(StandOn(w, s.docNo));
        bool stayed = false;
        QString title;
        AnswerNextDialog<TF_Wlzwkh_Dele>([&](TF_Wlzwkh_Dele* d) {
            title = d->lTitle->text() + d->ldjh->text() + "|" + d->lghs->text() + "|" + d->lyfje->text();
            d->tnote->setPlainText("   ");
            d->btnOK->click();
            stayed = d->isVisible();
            d->tnote->setPlainText("录入错误");
            d->btnOK->click();
        });
        w->btn_DeleClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(stayed);
        QCOMPARE(f.messages.texts().first(), QString("删除原因不能为空！"));
        QCOMPARE(title, "即将删除零售销售单：" + s.docNo + "|" + kCustomerName + "|24.00");
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd where gl_djh=?", {s.docNo}), QString("0"));
        QVERIFY(!DocumentNumbers(w->documents()).contains(s.docNo));
        QVERIFY(QueryScalar("select log_note from kzm_log order by id desc").contains("录入错误"));
    }

    // The reprints: the sale with its customer, warehouse, handler and
    // amounts in capitals, its rate-0 line left off; the return's amounts
    // positive; the receipt's amount in its digit cells.
    void reprintsSupplyTheirVariables()
    {
        WindowFixture f;
        CompanyShortName = QStringLiteral("泽沃");
        ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) "
                "values ('KF240315010001', '2024-03-15', '现金', 1234.5, '三月货款', '', 1234.5, ?, 'admin', ?)",
                {kHandler, kCustomer});
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        TF_WlzwKh* w = OpenOver(QString());
        QVERIFY(StandOn(w, kSaleNo));
        w->btn_ChaKanClick();
        QCOMPARE(previews.count(), 1);
        const auto& sale = previews.last();
        QCOMPARE(sale.var("khName"), kCustomerName);
        QCOMPARE(sale.var("khLxr"), QString("王五"));
        QCOMPARE(sale.var("ckName"), QString("主仓库"));
        QCOMPARE(sale.var("jhDate"), QString("2024-03-10"));
        QCOMPARE(sale.var("uName"), kHandlerName);
        QCOMPARE(sale.var("Note"), QString("原单"));
        QCOMPARE(sale.var("yf"), QString("壹佰元整"));
        QCOMPARE(sale.var("sf"), QString("陆拾元整"));
        QVERIFY(sale.text.contains("螺丝"));
        QVERIFY(!sale.text.contains("垫圈"));

        QVERIFY(StandOn(w, kReturnNo));
        w->btn_ChaKanClick();
        QCOMPARE(previews.last().var("yf"), QString("叁拾元整"));
        QCOMPARE(previews.last().var("sf"), QString("叁拾元整"));

        QVERIFY(inventory::PreviewDocument("KF240315010001", nullptr));
        const auto& receipt = previews.last();
        QCOMPARE(receipt.var("bTitle"), QString("泽沃收款单"));
        QCOMPARE(receipt.var("djh"), QString("KF240315010001"));
        QCOMPARE(receipt.var("fkfs"), QString("现金"));
        QCOMPARE(receipt.var("pnote"), QString("三月货款"));
        QCOMPARE(receipt.var("uname"), kHandlerName);
        QCOMPARE(receipt.var("khName"), kCustomerName);
        QCOMPARE(receipt.var("sf"), QString("壹仟贰佰叁拾肆元伍角"));
        QStringList cells;
        for (const char* c : {"fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan"}) cells << receipt.var(c);
        QCOMPARE(cells, (QStringList{"0", "5", "4", "3", "2", "1", "￥", ""}));
        QCOMPARE(unsupplied.faults, QStringList());
        // A number of no form shows nothing.
        QVERIFY(!inventory::PreviewDocument("ZZ240315010001", nullptr));
        QCOMPARE(previews.count(), 3);
    }

    // The list prints under the customer's title with the period.
    void listPrintCarriesTitleAndPeriod()
    {
        WindowFixture f;
        PreviewRecorder previews;
        TF_WlzwKh* w = OpenOver(kCustomerName);
        w->btn_PrinClick();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("bTitle"), kCustomerName + "往来账务");
        QCOMPARE(previews.last().var("date1"), QString("2024-03-01"));
        QCOMPARE(previews.last().var("date2"), QString("2024-03-31"));
        QVERIFY(previews.last().text.contains(kReturnNo));
        w->tKhName1->clear();
        w->btnSearch1Click();
        w->btn_PrinClick();
        QCOMPARE(previews.last().var("bTitle"), QString("所有客户往来账务"));
    }
};

KZM_TEST(TestWlzwKhWindow)

} // namespace test_wlzwkh_window

#include "test_wlzwkh_window.moc"
