// The accounts with suppliers: the first tab's list and goods lines with
// their amounts, filters and sorts, the picker and keys, the openers landing
// on their tab and text, a receipt returned whole into an open or a closed
// return window and the refusals, the deletion dialog, the reprints of
// receipts, returns and payments, and the list print holding what the grid
// shows.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "accountswindow.h"
#include "dialogs.h"
#include "fixture.h"
#include "inventory/documentpreview.h"
#include "masterdata/partneraccounts.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/openers.h"
#include "previews.h"
#include "purchasefixture.h"
#include "purchasing/cgth.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/wlzwghs.h"
#include "purchasing/wlzwghs_dele.h"
#include "testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_wlzwghs_window {

using namespace purchasing;
using namespace purchase_test;

namespace {

const QString kOtherSupplier = "100003";
const QString kOtherSupplierName = "乙厂";

// The documents of March 2024, posted through the purchase postings.
struct Books {
    QString receipt;      // 2024-03-10: 8 screws at 6 and 10 washers at 2.5 (73), 50 paid, 23 owed
    QString discounted;   // 2024-03-11, the other supplier: 2 washers at 5, 9 paid, 1 discounted
    QString returned;     // 2024-03-12: 3 screws at 6 back, 18 refunded
    QString orphan;       // 2024-03-13: a receipt whose handler and warehouse rows are gone
};

QString PostReceipt(const QString& date, const QList<Line>& lines, int mode, const QString& paid,
                    const QString& supplier = kSupplier)
{
    PurchaseReceipt r = MakeReceipt(date, lines, mode, paid);
    r.supplierCode = supplier;
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
    return r.docNo;
}

Books SeedBooks()
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_default, "
            "ghs_pl, ghs_forbid) values (?, ?, 'YC', '', '', '', 0, 0, 0, 0)",
            {kOtherSupplier, kOtherSupplierName});
    Books b;
    b.receipt = PostReceipt("2024-03-10", {{kScrew, "6", "8"}, {kWasher, "2.5", "10"}}, SettleRestPayable, "50");
    b.discounted = PostReceipt("2024-03-11", {{kWasher, "5", "2"}}, SettleByPaid, "9", kOtherSupplier);
    PurchaseReturn r;
    r.docNo = ReserveReturnNo("2024-03-12");
    AddReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(6), Money(3));
    r.supplierCode = kSupplier;
    r.warehouseCode = kMainWarehouse;
    r.handlerCode = kHandler;
    r.date = "2024-03-12";
    r.received = Money(18);
    r.accountCode = kCash;
    r.note = "退回";
    Must(PostPurchaseReturn(PostingContext::Current(), r));
    b.returned = r.docNo;
    b.orphan = PostReceipt("2024-03-13", {{kWasher, "1", "4"}}, SettleRestPayable, "0");
    ExecSql("update kzm_jhd set u_sn='999999', ck_sn='999999' where j_sn=?", {b.orphan});
    BooksPlanted(); // the orphan's figures stay with the warehouse it had
    return b;
}

// A shown window over March 2024, searching `text`.
TF_WlzwGhs* OpenOver(const QString& text)
{
    TF_WlzwGhs* w = Kept(F_WlzwGhs);
    w->show();
    w->tdate1->setDate(QDate(2024, 3, 1));
    w->tdate2->setDate(QDate(2024, 3, 31));
    w->tGhsName->setText(text);
    w->btnSearch2Click();
    return w;
}

struct WindowFixture : AccountsWindowFixture<SupplierAccountsRequest, F_WlzwGhs, F_WlzwGhs_Dele, F_Cgth> {
    Books books;
    WindowFixture() { books = SeedBooks(); }
};

void WhileOpen(const SupplierAccountsRequest& r, std::function<void(TF_WlzwGhs*)> inside)
{
    WhileShown(F_WlzwGhs, r, std::move(inside));
}

} // namespace

class TestWlzwGhsWindow : public QObject {
    Q_OBJECT
private slots:
    // A receipt shows its payable, paid, owed and discount; a return its
    // stored negative amounts and its goods positive; a document whose
    // handler and warehouse rows are gone stays listed; "全部供货商",
    // "当前列表供货商" and a blank box list every supplier, a name, short code
    // or code that supplier's; the end day counts whole.
    void firstTabListsEveryDocumentWithItsAmounts()
    {
        WindowFixture f;
        const Books& b = f.books;
        TF_WlzwGhs* w = OpenOver(QString());
        Query* q = w->documents();
        QCOMPARE(DocumentNumbers(q), (QStringList{b.orphan, b.returned, b.discounted, b.receipt}));

        QVERIFY(StandOn(w, b.receipt));
        QCOMPARE(q->money("yfje"), Money(73));
        QCOMPARE(q->money("sfje"), Money(50));
        QCOMPARE(q->money("wfje"), Money(23));
        QCOMPARE(q->str("zflx"), QString("进货支付"));
        QCOMPARE(w->Label4->text(), b.receipt + " " + kSupplierName + "  入货仓库：主仓库");
        QCOMPARE(w->documentLines()->recordCount(), 2);
        QCOMPARE(w->currentSupplier(), kSupplier);

        QVERIFY(StandOn(w, b.discounted));
        QCOMPARE(q->money("yhje"), Money(1));
        QCOMPARE(q->money("wfje"), Money(0));

        QVERIFY(StandOn(w, b.returned));
        QCOMPARE(q->money("yfje"), Money(-18));
        QCOMPARE(q->money("sfje"), Money(-18));
        QCOMPARE(q->money("yhje"), Money(0));
        QCOMPARE(q->str("zflx"), QString("退货还款"));
        QVERIFY(w->Label4->text().endsWith("出货仓库：主仓库"));
        Query* lines = w->documentLines();
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE(lines->money("sl"), Money(3));
        QCOMPARE(lines->money("zje"), Money(18));

        QVERIFY(StandOn(w, b.orphan));
        QCOMPARE(q->str("u_name"), QString());

        for (const QString& text : {QString("全部供货商"), QString("当前列表供货商"), QString("  ")}) {
            w->tGhsName->setText(text);
            w->btnSearch2Click();
            QCOMPARE(q->recordCount(), 4);
        }
        for (const QString& text : {kSupplierName, QString("HDWJ"), kSupplier}) {
            w->tGhsName->setText(text);
            w->btnSearch2Click();
            QCOMPARE(DocumentNumbers(q), (QStringList{b.orphan, b.returned, b.receipt}));
        }
        w->tdate1->setDate(QDate(2024, 3, 11));
        w->tdate2->setDate(QDate(2024, 3, 12));
        w->tGhsName->clear();
        w->btnSearch2Click();
        QCOMPARE(DocumentNumbers(q), (QStringList{b.returned, b.discounted}));
        // Nothing listed: no caption, no lines.
        w->tGhsName->setText("没有这个供货商");
        w->btnSearch2Click();
        QCOMPARE(w->Label4->text(), QString());
        QVERIFY(!w->documentLines()->active());
    }

    void filtersKeepTheirRows_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("kinds"); // the books' documents kept, by name
        using F = TF_WlzwGhs::DocFilter;
        QTest::newRow("all") << int(F::All) << QStringList{"orphan", "returned", "discounted", "receipt"};
        QTest::newRow("receipts") << int(F::OwnKind) << QStringList{"orphan", "discounted", "receipt"};
        QTest::newRow("returns") << int(F::Returns) << QStringList{"returned"};
        QTest::newRow("owed") << int(F::Owed) << QStringList{"orphan", "receipt"};
        QTest::newRow("discounted") << int(F::Discounted) << QStringList{"discounted"};
    }
    void filtersKeepTheirRows()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, kinds);
        WindowFixture f;
        const QHash<QString, QString> no = {{"orphan", f.books.orphan}, {"returned", f.books.returned},
                                            {"discounted", f.books.discounted}, {"receipt", f.books.receipt}};
        QStringList numbers;
        for (const QString& k : kinds) numbers << no[k];
        TF_WlzwGhs* w = OpenOver(QString());
        w->applyFilter(TF_WlzwGhs::DocFilter::Returns); // replaced by the next filter
        w->applyFilter(TF_WlzwGhs::DocFilter(filter));
        QCOMPARE(DocumentNumbers(w->documents()), numbers);
        // The goods lines follow the first row left.
        QCOMPARE(w->Label4->text().section(' ', 0, 0), numbers.first());
        // A search shows every row again.
        w->btnSearch2Click();
        QCOMPARE(w->documents()->recordCount(), 4);
    }

    // "按类型排序" puts receipts before returns whatever their dates;
    // "按日期排序" the newest first again.
    void sortRadios()
    {
        WindowFixture f;
        const Books& b = f.books;
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(w->rSortRq->isChecked());
        w->rSortLx->click();
        QCOMPARE(ShownNumbers(w->cxGrid1View).last(), b.returned);
        w->rSortRq->click();
        QCOMPARE(ShownNumbers(w->cxGrid1View), (QStringList{b.orphan, b.returned, b.discounted, b.receipt}));
    }

    // Typing shows the picker on the matching suppliers; F5 takes the focused
    // one and searches; the check boxes stand for every supplier; the
    // punctuation the names never hold is swallowed; F2 searches and Esc
    // hides the picker before it closes the window.
    void pickerAndKeys()
    {
        WindowFixture f;
        TF_WlzwGhs* w = OpenOver(QString());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tGhsName->setFocus();
        const auto press = [w](Qt::Key k) { PressAtFocus(w, k); };
        QTest::keyClicks(w->tGhsName, "YC");
        QVERIFY(w->RzPanel_Ghs->isVisible());
        QCOMPARE(w->RzPanel_Ghs->gridAll->query()->recordCount(), 1);
        press(Qt::Key_F5);
        QVERIFY(!w->RzPanel_Ghs->isVisible());
        QCOMPARE(w->tGhsName->text(), kOtherSupplierName);
        QCOMPARE(w->currentSupplier(), kOtherSupplier);
        QCOMPARE(DocumentNumbers(w->documents()), QStringList{f.books.discounted});

        w->tGhsName->clear();
        QTest::keyClicks(w->tGhsName, "a!#%(/?@*-b");
        QCOMPARE(w->tGhsName->text(), QString("a*b"));
        w->chkGhsCurr->click();
        QCOMPARE(w->tGhsName->text(), QString("当前列表供货商"));
        QVERIFY(!w->RzPanel_Ghs->isVisible());
        QCOMPARE(w->documents()->recordCount(), 4);
        w->tGhsName->setText(kOtherSupplierName);
        press(Qt::Key_F2);
        QCOMPARE(w->documents()->recordCount(), 1);

        w->btnGhsSele->click();
        QVERIFY(w->RzPanel_Ghs->isVisible());
        QVERIFY(!w->chkGhsAll->isChecked());
        press(Qt::Key_Escape);
        QVERIFY(!w->RzPanel_Ghs->isVisible());
        QVERIFY(w->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    // "采购明细" / "退货明细" of a page: the first tab over the page's period
    // and supplier, showing receipts or returns only.
    void pagesJumpToTheDocuments()
    {
        WindowFixture f;
        TF_WlzwGhs* w = OpenOver(QString());
        w->showDocuments(QDate(2024, 3, 12), QDate(2024, 3, 31), kSupplierName, "CT");
        QCOMPARE(w->cxPage->currentIndex(), 0);
        QCOMPARE(w->tdate1->date(), QDate(2024, 3, 12));
        QCOMPARE(DocumentNumbers(w->documents()), QStringList{f.books.returned});
        w->showDocuments(QDate(2024, 3, 1), QDate(2024, 3, 31), kSupplierName, "CJ");
        QCOMPARE(DocumentNumbers(w->documents()), (QStringList{f.books.orphan, f.books.receipt}));
        w->showPage(99); // no such page: stays
        QCOMPARE(w->cxPage->currentIndex(), 0);
    }

    // With nothing listed every command does nothing; the payment start is
    // on the tab and in the list's menu.
    void emptyListCommandsDoNothing()
    {
        WindowFixture f;
        PreviewRecorder previews;
        TF_WlzwGhs* w = OpenOver(QStringLiteral("没有这个供货商"));
        QCOMPARE(w->documents()->recordCount(), 0);
        RunListCommands(w);
        QCOMPARE(previews.count(), 0);
        QCOMPARE(f.messages.messages().size(), 0);
        QVERIFY(!F_WlzwGhs_Dele);
        QVERIFY(!F_Cgth);
        QVERIFY(!w->btn_FuKuan->isHidden());
        QCOMPARE(w->btn_FuKuan->text(), QString("付款(F6)"));
        emit w->barPopupMenu->aboutToShow();
        QVERIFY(!w->actZdth->isEnabled());
        QVERIFY(w->actFuKuan->isVisible());
    }

    // "整单退货(&W)" of the list's menu is there for receipts only.
    void wholeReturnItemOnReceiptsOnly()
    {
        WindowFixture f;
        TF_WlzwGhs* w = OpenOver(QString());
        for (const auto& [no, enabled] : {std::pair{f.books.receipt, true}, std::pair{f.books.returned, false}}) {
            QVERIFY(StandOn(w, no));
            emit w->barPopupMenu->aboutToShow();
            QCOMPARE(w->actZdth->isEnabled(), enabled);
            // The payment is started from the menu as from its button.
            QVERIFY(w->actFuKuan->isVisible());
        }
    }

    // The request lands on the first tab with the opener's supplier text; the
    // main window's showing keeps the text of the last time; the pages
    // follow the first tab, however many there are.
    void openersLandOnTheFirstTab()
    {
        WindowFixture f;
        QVERIFY(!OpenerAvailable<SupplierAccountsRequest>());
        RegisterSupplierAccountsOpener();
        QVERIFY(OpenerAvailable<SupplierAccountsRequest>());

        QString tab, text;
        int rows = -1;
        const auto look = [&](TF_WlzwGhs* w) {
            tab = w->cxPage->currentWidget()->objectName();
            text = w->tGhsName->text();
            rows = w->documents()->recordCount();
        };
        WhileOpen({kOtherSupplierName}, look);
        QCOMPARE(tab, QString("cxTab1"));
        QCOMPARE(text, kOtherSupplierName);
        QCOMPARE(F_WlzwGhs->tdate1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
        QCOMPARE(F_WlzwGhs->cxPage->tabText(0), QString("供货商所有单据"));
        QCOMPARE(F_WlzwGhs->cxPage->count(), int(F_WlzwGhs->pages.size()) + 1);
        QCOMPARE(F_WlzwGhs->windowTitle(), QString("往来账务(供货商)"));

        // The payments page searches the text; without it the first tab does.
        WhileOpen({kSupplierName, SupplierAccountsRequest::Tab::Payments}, look);
        if (F_WlzwGhs->pages.size() > 3) {
            QCOMPARE(tab, QString("cxTab5"));
        } else {
            QCOMPARE(tab, QString("cxTab1"));
            QCOMPARE(text, kSupplierName);
        }
        WhileOpen({kOtherSupplierName}, look);

        QTimer::singleShot(0, [&] {
            look(F_WlzwGhs);
            F_WlzwGhs->close();
        });
        F_WlzwGhs->exec(); // as the main window opens it
        QCOMPARE(tab, QString("cxTab1"));
        QCOMPARE(text, kOtherSupplierName);
        QCOMPARE(rows, 0); // this month holds none of March 2024's documents
    }

    // Returned whole from a window opened plainly: the return window shows
    // with the receipt's lines; this window stays and lists again.
    void wholeReturnShowsTheClosedReturnWindow()
    {
        WindowFixture f;
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(StandOn(w, f.books.receipt));
        QString taken;
        int lines = 0;
        QString supplier;
        AnswerNextDialog<TF_Cgth>([&](TF_Cgth* r) {
            taken = r->receiptNo();
            lines = r->lineCount();
            supplier = r->tghs->text();
            r->closeWithoutAsking(QDialog::Rejected);
        });
        w->btn_ZdthClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(taken, f.books.receipt);
        QCOMPARE(lines, 2);
        QCOMPARE(supplier, kSupplierName);
        QVERIFY(w->isVisible());
    }

    // Started from the open return window: the receipt goes into it and the
    // accounts window closes.
    void wholeReturnGoesIntoTheOpenReturnWindow()
    {
        WindowFixture f;
        RegisterSupplierAccountsOpener();
        TF_Cgth* r = Kept(F_Cgth);
        r->show();
        bool closed = false;
        const QString receipt = f.books.receipt;
        WhileOpen(r->supplierAccounts(), [&closed, receipt](TF_WlzwGhs* w) {
            w->tdate1->setDate(QDate(2024, 3, 1));
            w->tGhsName->setText(kSupplierName);
            w->btnSearch2Click();
            QVERIFY(StandOn(w, receipt));
            w->btn_ZdthClick();
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(r->receiptNo(), f.books.receipt);
        QCOMPARE(r->lineCount(), 2);
        QCOMPARE(r->supplierCode(), kSupplier);
    }

    // A return row and a receipt returned before are refused with their
    // messages, and no line is copied anywhere.
    void wholeReturnRefusals()
    {
        WindowFixture f;
        ExecSql("update kzm_jhd set j_th=1 where j_sn=?", {f.books.receipt});
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(StandOn(w, f.books.returned));
        w->btn_ZdthClick();
        QCOMPARE(f.messages.lastText(), "单据" + f.books.returned + "不能退货，只有“CJ”开头的单据才能退货！");
        QVERIFY(StandOn(w, f.books.receipt));
        w->btn_ZdthClick();
        QCOMPARE(f.messages.lastText(), QString("该单据已经进行过整单退货，不能重复退货！"));
        QCOMPARE(QueryScalar("select count(*) from kzm_thsp where gl_djh<>?", {f.books.returned}), QString("0"));
        QVERIFY(!F_Cgth || !F_Cgth->isVisible());
    }

    // A blank reason is refused and the dialog stays; a reason deletes the
    // posted receipt and the list no longer shows it. Each kind has its title.
    void deletionNeedsAReason()
    {
        WindowFixture f;
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(StandOn(w, f.books.receipt));
        bool stayed = false;
        QString title;
        AnswerNextDialog<TF_WlzwGhs_Dele>([&](TF_WlzwGhs_Dele* d) {
            title = d->lTitle->text() + d->ldjh->text() + "|" + d->lghs->text() + "|" + d->lyfje->text() + "|" +
                    d->lsfje->text() + "|" + d->lsm->text();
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
        QCOMPARE(title, "即将删除采购进货单：" + f.books.receipt + "|" + kSupplierName +
                            "|73.00|50.00|(说明：删除该单后，库存将减少，原进货操作将撤销！)");
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd where j_sn=?", {f.books.receipt}), QString("0"));
        QVERIFY(!DocumentNumbers(w->documents()).contains(f.books.receipt));
        QVERIFY(QueryScalar("select log_note from kzm_log order by id desc").contains("录入错误"));

        // A return: its own title; cancelled, nothing changes.
        QVERIFY(StandOn(w, f.books.returned));
        AnswerNextDialog<TF_WlzwGhs_Dele>([&](TF_WlzwGhs_Dele* d) {
            title = d->lTitle->text() + "|" + d->lsm->text() + "|" + d->tnote->toPlainText();
            d->btnCancel->click();
        });
        w->btn_DeleClick();
        QCOMPARE(title, QString("即将删除采购退货单：|(说明：删除该单后库存将增加，原退货操作将撤销！)|"));
        QCOMPARE(QueryScalar("select count(*) from kzm_thd where gl_djh=?", {f.books.returned}), QString("1"));
    }

    // A receipt a transfer sale made is refused with the sale's number; the
    // dialog stays and nothing is deleted.
    void deletionRefusesATransferReceipt()
    {
        WindowFixture f;
        ExecSql("update kzm_jhd set j_dhbz=1, j_dhdid='XS240310010009' where j_sn=?", {f.books.receipt});
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(StandOn(w, f.books.receipt));
        bool stayed = false;
        AnswerNextDialog<TF_WlzwGhs_Dele>([&](TF_WlzwGhs_Dele* d) {
            d->tnote->setPlainText("重复");
            d->btnOK->click();
            stayed = d->isVisible();
            d->btnCancel->click();
        });
        w->btn_DeleClick();
        QVERIFY(stayed);
        QVERIFY(f.messages.lastText().contains("XS240310010009"));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd where j_sn=?", {f.books.receipt}), QString("1"));
        QVERIFY(DocumentNumbers(w->documents()).contains(f.books.receipt));
    }

    // The reprints: a receipt with its supplier, warehouse, date, handler and
    // amounts in capitals; a return's amounts positive; a supplier payment's
    // amount in its digit cells under the company's title.
    void reprintsSupplyTheirVariables()
    {
        WindowFixture f;
        CompanyShortName = QStringLiteral("泽沃");
        ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, a_name, ghs_sn) "
                "values ('GF240315010001', '2024-03-15', '现金', 12.3, '三月货款', '', 12.3, ?, 'admin', ?)",
                {kHandler, kSupplier});
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        TF_WlzwGhs* w = OpenOver(QString());
        QVERIFY(StandOn(w, f.books.receipt));
        w->btn_ChaKanClick();
        QCOMPARE(previews.count(), 1);
        const auto& receipt = previews.last();
        QCOMPARE(receipt.var("ghsName"), kSupplierName);
        QCOMPARE(receipt.var("ghsLxr"), QString("李四"));
        QCOMPARE(receipt.var("ckName"), QString("主仓库"));
        QCOMPARE(receipt.var("jhDate"), QString("2024-03-10"));
        QCOMPARE(receipt.var("uName"), kHandlerName);
        QCOMPARE(receipt.var("yf"), QString("柒拾叁元整"));
        QCOMPARE(receipt.var("sf"), QString("伍拾元整"));
        QVERIFY(receipt.text.contains("螺丝"));
        QVERIFY(receipt.text.contains("垫圈"));

        QVERIFY(StandOn(w, f.books.returned));
        w->btn_ChaKanClick();
        QCOMPARE(previews.last().var("yf"), QString("壹拾捌元整"));
        QCOMPARE(previews.last().var("sf"), QString("壹拾捌元整"));
        QCOMPARE(previews.last().var("Note"), QString("退回"));

        QVERIFY(inventory::PreviewDocument("GF240315010001", nullptr));
        const auto& payment = previews.last();
        QCOMPARE(payment.var("bTitle"), QString("泽沃付款单"));
        QCOMPARE(payment.var("djh"), QString("GF240315010001"));
        QCOMPARE(payment.var("fkfs"), QString("现金"));
        QCOMPARE(payment.var("pnote"), QString("三月货款"));
        QCOMPARE(payment.var("uname"), kHandlerName);
        QCOMPARE(payment.var("aname"), QString("admin"));
        QCOMPARE(payment.var("ghsName"), kSupplierName);
        QCOMPARE(payment.var("ghsTele"), QString("0571-1234"));
        QCOMPARE(payment.var("sf"), QString("壹拾贰元叁角"));
        QStringList cells;
        for (const char* c : {"fen", "jiao", "yuan", "shi", "bai", "qian"}) cells << payment.var(c);
        QCOMPARE(cells, (QStringList{"0", "3", "2", "1", "￥", ""}));
        QVERIFY(payment.text.contains("泽沃付款单"));
        QCOMPARE(unsupplied.faults, QStringList());
    }

    // The list prints the rows the grid shows (here after "欠款单据查询")
    // under its title and period with their totals; the next search lists
    // every row again.
    void listPrintHoldsTheShownRows()
    {
        WindowFixture f;
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        TF_WlzwGhs* w = OpenOver(QString());
        w->applyFilter(TF_WlzwGhs::DocFilter::Owed);
        w->btn_PrinClick();
        QCOMPARE(previews.count(), 1);
        const auto& list = previews.last();
        QCOMPARE(list.var("bTitle"), QString("供货商往来账务"));
        QCOMPARE(list.var("date1"), QString("2024-03-01"));
        QCOMPARE(list.var("date2"), QString("2024-03-31"));
        QVERIFY(list.text.contains(f.books.receipt));
        QVERIFY(list.text.contains(f.books.orphan));
        QVERIFY(!list.text.contains(f.books.returned));
        QVERIFY(!list.text.contains(f.books.discounted));
        // 73 + 4 payable, 50 paid, 27 owed.
        QVERIFY2(list.text.contains("单据应付合计：77.00"), qPrintable(list.text));
        QVERIFY(list.text.contains("单据实付合计：50.00"));
        QVERIFY(list.text.contains("单据欠款合计：27.00"));
        QVERIFY(list.text.contains("统计日期：2024-03-01 至 2024-03-31"));
        w->btnSearch2Click();
        w->btn_PrinClick();
        QVERIFY(previews.last().text.contains(f.books.returned));
        QCOMPARE(unsupplied.faults, QStringList());
    }
};

KZM_TEST(TestWlzwGhsWindow)

} // namespace test_wlzwghs_window

#include "test_wlzwghs_window.moc"
