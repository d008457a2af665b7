// The supplier accounts pages behind the documents tab, built as the window
// builds them with hooks that record the jumps, over a small March made by
// the purchase postings: the figures they show, the refusals without a
// supplier, the goods key of the sales page and how long it lasts, the owing
// filter and the jumps, the picker narrowing the payments and events in
// memory, and the list prints holding what the grids show.
#include "core/money.h"
#include "core/lookups.h"
#include "core/query.h"
#include "accountswindow.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "previews.h"
#include "purchasing/wlzwghs_pages.h"
#include "supplieraccountsfixture.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_wlzwghs_pages {

using namespace purchasing;
using namespace supplier_accounts_test;

namespace {

const QDate kFirst(2024, 3, 1);
const QDate kEndDay(2024, 3, 15); // the automatically matched payment is on this day, at 09:30

enum Page { Supply, GoodsSales, Accounts, Payments, Events };

struct PagesFixture : AccountsPagesFixture<TAccountsPage> {
    Books books;

    PagesFixture()
    {
        books = SeedBooks();
        build(MakeWlzwGhsPages);
    }
    // The page searched over the first half of March for the supplier text.
    void searchMarch(int i, const QString& text)
    {
        page(i)->setPeriod(kFirst, kEndDay);
        page(i)->setPartnerText(text);
        page(i)->search();
    }
};

// Answers the goods keyword dialog with `key`.
void AnswerGoodsKey(const QString& key)
{
    AnswerNextDialog("F_WlzwGhs_GhsGh", [key](QDialog* d) {
        d->findChild<QLineEdit*>("tkey")->setText(key);
        d->findChild<QPushButton*>("btnOK")->click();
    });
}

} // namespace

class TestWlzwghsPages : public QObject {
    Q_OBJECT
private slots:
    void captionsInTabOrder()
    {
        PagesFixture f;
        QStringList captions;
        for (TAccountsPage* p : f.pages) captions << p->caption();
        QCOMPARE(captions, (QStringList{"供货商供货情况", "供货商商品销售情况", "供货商账务", "我方付款明细", "供货商事件跟踪"}));
    }

    // Supply: the summary nets the return; the advanced query refuses an
    // empty box and otherwise narrows the rows shown without a new query; the
    // journal lists the rows of the supplier; the print holds what is shown.
    void supply()
    {
        PagesFixture f;
        PreviewRecorder previews;
        f.searchMarch(Supply, "");
        DataGrid* summary = f.grid(Supply, "cxGrid21");
        QCOMPARE(ColumnTexts(summary, 1), (QStringList{"螺丝", "垫圈"}));
        QCOMPARE(summary->footerValue("zje"), Money::fromInt64(660));

        f.find<QPushButton>(Supply, "btn_Search1")->click();
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        QCOMPARE(summary->rowCount(), 2);

        f.page(Supply)->setPartnerText("全部供货商");
        AnswerGoodsKey("dq");
        f.find<QPushButton>(Supply, "btn_Search1")->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(ColumnTexts(summary, 1), QStringList{"垫圈"});
        f.find<QPushButton>(Supply, "btn_Prin1")->click();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains("垫圈"));
        QVERIFY(!previews.last().text.contains("螺丝"));
        QCOMPARE(previews.last().var("date2"), QString("2024-03-15"));

        f.page(Supply)->setPartnerText("乙厂");
        f.find<QRadioButton>(Supply, "rLsb")->click();
        DataGrid* journal = f.grid(Supply, "cxGrid22");
        QVERIFY(journal->isVisible() || !f.window.isVisible());
        QCOMPARE(ColumnTexts(journal, 0), (QStringList{f.books.receiptB, f.books.returnB}));
        QCOMPARE(journal->footerValue("gl_zje"), Money::fromInt64(160));

        // Entering starts on the summary; an empty box gets the default supplier.
        f.page(Supply)->setPartnerText("");
        f.page(Supply)->enter();
        QVERIFY(f.find<QRadioButton>(Supply, "rHzb")->isChecked());
        QCOMPARE(f.find<QLineEdit>(Supply, "tghsname1")->text(), DefaultSupplierName());

        // "所有时间(&A)" of the date menu sets the page's period and searches.
        f.page(Supply)->setPartnerText("乙厂");
        QList<QAction*> items = f.find<QPushButton>(Supply, "btnMenu1")->menu()->actions();
        QCOMPARE(items.size(), 8);
        items.at(7)->trigger();
        QCOMPARE(f.find<QDateEdit>(Supply, "tdate11")->date(), QDate(2010, 1, 1));
        QCOMPARE(f.find<QDateEdit>(Supply, "tdate12")->date(), QDate::currentDate());
        QCOMPARE(ColumnTexts(summary, 1), QStringList{"垫圈"});
    }

    // Sales of the supplier's goods: refused without a supplier; the goods
    // key narrows every later search until the page is entered again, which
    // starts over with the default supplier.
    void goodsSalesKeyLifetime()
    {
        PagesFixture f;
        f.searchMarch(GoodsSales, "");
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));
        f.messages.clear();
        f.find<QPushButton>(GoodsSales, "btn_Search3")->click();
        QCOMPARE(f.messages.lastText(), QString("请选择供货商！"));

        f.searchMarch(GoodsSales, "乙厂");
        DataGrid* summary = f.grid(GoodsSales, "cxGrid31");
        QCOMPARE(ColumnTexts(summary, 0), QStringList{kWasher});
        QCOMPARE(summary->footerValue("xslr"), Money::fromInt64(27));

        AnswerGoodsKey("螺丝");
        f.find<QPushButton>(GoodsSales, "btn_Search3")->click();
        QCOMPARE(summary->rowCount(), 0);
        f.page(GoodsSales)->search(); // the key stays
        QCOMPARE(summary->rowCount(), 0);
        f.find<QRadioButton>(GoodsSales, "rLsb3")->click();
        QCOMPARE(f.grid(GoodsSales, "cxGrid32")->rowCount(), 0);

        f.page(GoodsSales)->enter();
        QCOMPARE(f.find<QLineEdit>(GoodsSales, "tGhsName3")->text(), DefaultSupplierName());
        QVERIFY(f.find<QRadioButton>(GoodsSales, "rHzb3")->isChecked());
        f.searchMarch(GoodsSales, "乙厂");
        QCOMPARE(ColumnTexts(summary, 0), QStringList{kWasher});
        // The journal: the sale and the customer return of its goods, the customer on each row.
        f.find<QRadioButton>(GoodsSales, "rLsb3")->click();
        QStringList journal = ColumnTexts(f.grid(GoodsSales, "cxGrid32"), 0);
        journal.sort();
        QCOMPARE(journal, (QStringList{"XS2403150001", "XT2403150001"}));
        DataGrid* lines = f.grid(GoodsSales, "cxGrid32");
        int customer = -1;
        for (int c = 0; c < lines->columnCount(); ++c)
            if (lines->columnAt(c).field() == "ghs_name") customer = c;
        QCOMPARE(lines->columnAt(customer).caption(), QString("客户名称"));
        QCOMPARE(lines->cellText(0, customer), QString("散客"));
    }

    // Accounts: the unpaid receipt of 500 owed but for the 50 paid through
    // the register, the idle supplier with zeros, the owing filter in memory;
    // the jumps carry period and text.
    void accountsAndJumps()
    {
        PagesFixture f;
        f.searchMarch(Accounts, "");
        DataGrid* accounts = f.grid(Accounts, "cxGrid41");
        QCOMPARE(ColumnTexts(accounts, 0), (QStringList{"普通供货商", "华东五金", "乙厂", "丙厂"}));
        QCOMPARE(accounts->cellText(1, 4), accounts->cellText(1, 6)); // purchased, made due
        QCOMPARE(accounts->cellText(3, 8), accounts->cellText(3, 1)); // zeros
        QCOMPARE(accounts->footerValue("jhje"), Money::fromInt64(660));
        f.find<QCheckBox>(Accounts, "chkQk")->setChecked(true);
        QCOMPARE(ColumnTexts(accounts, 0), QStringList{"华东五金"});
        QCOMPARE(accounts->footerValue("qkje"), Money::fromInt64(450));
        f.find<QCheckBox>(Accounts, "chkQk")->setChecked(false);
        QCOMPARE(accounts->rowCount(), 4);

        f.page(Accounts)->setPartnerText("乙厂");
        f.find<QPushButton>(Accounts, "btn_Xsmx")->click();
        f.find<QPushButton>(Accounts, "btn_Thmx")->click();
        QCOMPARE(f.documents.size(), 2);
        QCOMPARE(f.documents[0].from, kFirst);
        QCOMPARE(f.documents[0].to, kEndDay);
        QCOMPARE(f.documents[0].text, QString("乙厂"));
        QCOMPARE(f.documents[0].prefix, QString("CJ"));
        QCOMPARE(f.documents[1].prefix, QString("CT"));

        // "付款明细": the payments page keeps the preset when the frame enters it.
        f.find<QPushButton>(Accounts, "btn_Hkmx")->click();
        QCOMPARE(f.shownPages, QList<int>{Payments});
        QCOMPARE(f.find<QLineEdit>(Payments, "tGhsName4")->text(), QString("乙厂"));
        QCOMPARE(f.find<QDateEdit>(Payments, "tdate42")->date(), kEndDay);
        QCOMPARE(ColumnTexts(f.grid(Payments, "cxGrid4"), 0),
                 (QStringList{"GF2403130001", f.books.returnB, f.books.receiptB}));
        // Entered again without a jump, the box is emptied.
        f.page(Payments)->enter();
        QCOMPARE(f.find<QLineEdit>(Payments, "tGhsName4")->text(), QString());
        QCOMPARE(f.grid(Payments, "cxGrid4")->rowCount(), 4);
        // Entering the accounts page empties its box and the owing filter.
        f.find<QCheckBox>(Accounts, "chkQk")->setChecked(true);
        f.page(Accounts)->enter();
        QVERIFY(!f.find<QCheckBox>(Accounts, "chkQk")->isChecked());
        QCOMPARE(f.find<QLineEdit>(Accounts, "tGhsName42")->text(), QString());
    }

    // Payments and events: the end day counts whole; a supplier picked
    // narrows the loaded rows without a new query, and the print holds
    // exactly those rows.
    void pickerFiltersPaymentsAndEvents()
    {
        PagesFixture f;
        PreviewRecorder previews;
        f.window.show();
        f.window.setCurrentIndex(Events);
        f.searchMarch(Events, "华东五金"); // the box does not enter the statement
        DataGrid* events = f.grid(Events, "cxGrid6");
        QCOMPARE(ColumnTexts(events, 2).first(), QString("GF2403150002"));
        QCOMPARE(events->rowCount(), 5);
        QLineEdit* box = f.find<QLineEdit>(Events, "tGhsName6");
        box->clear();
        QTest::keyClicks(box, "yc");
        auto* panel = f.page(Events)->findChild<QWidget*>("RzPanel_Ghs1");
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(f.grid(Events, "cxGrid2Ghs")->rowCount(), 1);
        ExecSql("delete from kzm_ghsfk"); // a new query would lose the payment rows
        QVERIFY(f.page(Events)->handleKey(Qt::Key_F5));
        QVERIFY(!panel->isVisible());
        QCOMPARE(box->text(), QString("乙厂"));
        QCOMPARE(ColumnTexts(events, 2), (QStringList{"GF2403150002", f.books.returnB, f.books.receiptB}));
        f.find<QPushButton>(Events, "btnPrin6")->click();
        QCOMPARE(previews.last().var("bTitle"), QString("(乙厂)事件跟踪"));
        QVERIFY(!previews.last().text.contains(f.books.receiptA));
        // The next query shows every supplier again.
        f.page(Events)->search();
        QCOMPARE(events->rowCount(), 4);

        f.window.setCurrentIndex(Payments);
        f.searchMarch(Payments, "");
        DataGrid* payments = f.grid(Payments, "cxGrid4");
        QCOMPARE(payments->rowCount(), 4);
        QTest::keyClicks(f.find<QLineEdit>(Payments, "tGhsName4"), "hdwj");
        QVERIFY(f.page(Payments)->handleKey(Qt::Key_F5));
        QCOMPARE(ColumnTexts(payments, 0), QStringList{"FK240314010001"});
        f.find<QPushButton>(Payments, "btnPrin4")->click();
        QCOMPARE(previews.last().var("ghsName"), QString("华东五金"));
        QVERIFY(previews.last().text.contains("FK240314010001"));
        QVERIFY(!previews.last().text.contains(f.books.receiptB));
        // Esc hides the picker; keys do nothing while it is hidden.
        QTest::keyClicks(f.find<QLineEdit>(Payments, "tGhsName4"), "x");
        QVERIFY(f.page(Payments)->handleKey(Qt::Key_Escape));
        QVERIFY(!f.page(Payments)->handleKey(Qt::Key_F5));
    }

    // "查看单据" previews the row's posted receipt; an empty list does nothing.
    void viewDocuments()
    {
        PagesFixture f;
        PreviewRecorder previews;
        f.searchMarch(Events, "");
        QVERIFY(f.grid(Events, "cxGrid6")->query()->locate("djh", f.books.receiptA));
        f.find<QPushButton>(Events, "btnChakan6")->click();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains(f.books.receiptA));
        f.page(Payments)->setPeriod(QDate(2023, 1, 1), QDate(2023, 1, 2));
        f.page(Payments)->search();
        f.find<QPushButton>(Payments, "btnChaKan4")->click();
        QCOMPARE(previews.count(), 1);
    }
};

KZM_TEST(TestWlzwghsPages)

} // namespace test_wlzwghs_pages

#include "test_wlzwghs_pages.moc"
