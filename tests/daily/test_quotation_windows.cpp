// The quotation windows: the entry's close question (Yes saves or, refused,
// still closes keeping the lines; No discards only this side's lines;
// Cancel keeps everything), staged quotation lines surviving a goods picker,
// an import and a financial statement run meanwhile, and "销售(&Z)" /
// "进货(&Z)" starting the new sale or receipt with exactly the quoted line
// under the number it was put under.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/period.h"
#include "core/query.h"
#include "daily/bjgl.h"
#include "daily/bjgl_add.h"
#include "daily/bjgl_cx.h"
#include "daily/bjgl_sele.h"
#include "daily/khjhgl_jh_add.h"
#include "dialogs.h"
#include "finance/engine/cwbb_rules.h"
#include "fixture.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgjh_sele.h"
#include "quotefixture.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_import_rules.h"
#include "sales/spxs.h"
#include "sales/spxs_sele.h"
#include "testmain.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTabWidget>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_quotation_windows {

using namespace daily;
using namespace quote_test;

namespace {

// Handling events can queue further events, so one pass may leave work behind; three passes let
// such follow-up work finish. It does not wait for time to pass, so a longer timer would not be
// covered.
void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Saves a picture of the window when KZM_WINDOW_SHOTS names a folder.
void Shoot(QWidget* w, const QString& name)
{
    // An unset variable reads as empty, and then no picture is taken, so ordinary runs write no
    // files.
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    // Saving does not create folders, so the folder and its parents are made first.
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Quotations are dated with the current day, and the dates the entry window writes are compared
// with the same text.
QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

} // namespace

// Dialogs block the code that opens them, so each test registers its answers before the click or
// call that leads to the dialog. Handlers registered one after another serve successive dialogs.
class TestQuotationWindows : public QObject {
    Q_OBJECT
private slots:
    // Kept windows hold queries of the test's database: each test starts
    // without them.
    void cleanup()
    {
        // Some tests have already deleted their window. The holder then gives null, and deleting
        // null does nothing.
        delete F_Bjgl.data();
        delete F_Bjgl_Add.data();
        delete F_Bjgl_Add2.data();
        delete F_Bjgl_Cx.data();
        delete F_Bjgl_Sele.data();
        delete F_Bjgl_Modi.data();
        delete F_Spxs.data();
        delete F_Spxs_Sele.data();
        delete F_Cgjh.data();
        delete F_Cgjh_Sele.data();
        delete F_Khjhgl_Jh_Add.data();
    }

    // Each row sets the answer and whether a customer was really picked, then what must follow:
    // window still open or not, the lines left staged, the number of quotations saved and the
    // message shown after the question, if there is one.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("staged");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("message");
        // Test columns are declared as int, so the enum values are converted here and turned back
        // where the answer is given.
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No), cancel = int(MsgAnswer::Cancel);
        // Side, goods and price of the two staged lines, in the order they are staged; this is the
        // result whenever nothing was saved or discarded.
        const QStringList both = {"kh|10010001|8", "ghs|10010002|1"};
        QTest::newRow("yes: saved, closes") << yes << true << false << QStringList{"ghs|10010002|1"} << "1" << "";
        QTest::newRow("yes without a pick: refused, closes, lines kept")
            << yes << false << false << both << "0" << "客户名称不正确，重新填写！";
        QTest::newRow("no: this side's lines discarded") << no << true << false << QStringList{"ghs|10010002|1"} << "0" << "";
        QTest::newRow("cancel: stays open") << cancel << true << true << both << "0" << "";
    }

    // Stages one line for each side under the customer window's key, closes the window with the
    // given answer and compares window, staged lines and saved quotations with the row.
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, picked);
        QFETCH(bool, open);
        QFETCH(QStringList, staged);
        QFETCH(QString, saved);
        QFETCH(QString, message);
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        TF_Bjgl_Add* w = Kept(F_Bjgl_Add);
        w->show();
        Must(StageQuoteLine(As("admin"), w->stagingKey(), QuoteSide::Customer, kScrew, Money(8)));
        Must(StageQuoteLine(As("admin"), w->stagingKey(), QuoteSide::Supplier, kWasher, Money(1)));
        // The lines were staged behind the window's back, so it has to read them in before they
        // can be listed or asked about.
        w->openStaged();
        Settle();
        // Two lines are staged under this key, but the customer window lists its own side only.
        QCOMPARE(w->cxGrid1View->query()->recordCount(), 1);
        // The typed name is correct in both variants; without the choice below it is still
        // refused, because text alone does not pick a customer.
        w->tKh->setText(kCustomerName);
        if (picked) w->partnerPanel->onChosen(kCustomer, kCustomerName);
        // Closing asks its question at once, so the answer has to be ready before.
        messages.answer(MsgAnswer(answer));
        w->close();
        // The question comes first; when saving is refused, the refusal is the later message and
        // is checked through the last text.
        QCOMPARE(messages.texts().first(), QString("所选商品还未保存，是否保存？"));
        if (!message.isEmpty()) QCOMPARE(messages.lastText(), message);
        QCOMPARE(w->isVisible(), open);
        QCOMPARE(Rows("select bj_lx, g_sn, ts_dj from kzm_bjtemp order by id"), staged);
        QCOMPARE(Rows("select count(*) from kzm_khbj"), QStringList{saved});
        // After Cancel the window is still open with its lines, and an ordinary close would ask
        // again with no answer prepared.
        w->closeWithoutAsking();
        delete w;
    }

    // What the pickers, imports and financial statements do to their
    // scratch lines leaves the staged quotations; the entry window keeps its
    // lines while the program runs, closed or not, and lists and saves its
    // own lines of its side only (another window's of the same operator stay).
    void stagingSurvivesOtherWork()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        TF_Bjgl_Add* w = Kept(F_Bjgl_Add);
        w->show();
        // The key ties the staged lines to this window, so it is kept here to stage under it while
        // the window is closed and to compare it later.
        const QString key = w->stagingKey();
        QVERIFY(!key.isEmpty());
        w->closeWithoutAsking();
        Must(StageQuoteLine(As("admin"), key, QuoteSide::Customer, kScrew, Money::fromString("8.5")));
        // A different key under the same operator plays another entry window; this line must be
        // neither listed nor saved.
        Must(StageQuoteLine(As("admin"), "K-other", QuoteSide::Customer, kWasher, Money(2)));
        Must(StageQuoteLine(As("admin"), key, QuoteSide::Supplier, kWasher, Money(1)));
        Must(StageQuoteLine(As("admin"), key, QuoteSide::Customer, kWasher, Money::fromString("2.25")));
        Must(StageQuoteLine(As("admin"), key, QuoteSide::Customer, kScrew, Money(9))); // deleted before the save

        // A goods picker that drops its window's scratch lines on showing.
        AnswerNextDialog<TF_Khjhgl_Jh_Add>([](TF_Khjhgl_Jh_Add* d) { d->close(); });
        PickLendingGoods({QStringLiteral("JH000000000000"), kMainWarehouse, QStringLiteral("JH000000000000")});
        // An import staging and taking its rows.
        const QString saleNo = ReserveDocNo(SaleKind(), Today());
        const SaleImportCounts counts = StageSaleImportRows(PostingContext::Current(), saleNo, {{kScrew, "螺丝", "8", "1"}});
        QCOMPARE(counts.rows, 1);
        // The counts from staging are passed on, and the single row staged must be the single row
        // taken.
        QCOMPARE(Must(ImportStagedSaleRows(saleNo, saleNo, counts)), 1);
        // A financial statement built in the scratch lines.
        finance::BuildIncomeStatement(QStringLiteral("K-report"),
                                      Period::of(QDate(2024, 1, 1), QDate(2024, 12, 31), PeriodEndRule::BareDay));
        // Four lines under the window's key and one under the other key: none of the work above
        // removed any.
        QCOMPARE(Rows("select count(*) from kzm_bjtemp"), QStringList{"5"});

        w->show();
        QCOMPARE(w->stagingKey(), key);
        Settle();
        // Runs the grid's own statement and parameters again, so the check covers what the window
        // selects. The supplier line and the other window's line are absent, and the rest stand in
        // staging order.
        QCOMPARE(ColumnRows({w->cxGrid1View->query()->sql(), w->cxGrid1View->query()->params()}, {"g_sn", "ts_dj"}),
                 (QStringList{"10010001|8.5", "10010002|2.25", "10010001|9"}));
        // A staged line deleted: that one alone goes.
        QVERIFY(w->stagedGrid->query()->locate("id", QueryInt("select id from kzm_bjtemp where ts_dj=9")));
        // Deletes the row the grid stands on. It was located by id because the same goods are
        // staged twice, at 8.5 and at 9, and the goods number would not tell them apart.
        w->btnDelClick();
        QCOMPARE(ColumnRows({w->cxGrid1View->query()->sql(), w->cxGrid1View->query()->params()}, {"g_sn", "ts_dj"}),
                 (QStringList{"10010001|8.5", "10010002|2.25"}));
        w->partnerPanel->onChosen(kCustomer, kCustomerName);
        w->tnote->setText("五月报价");
        // The picture has to come before OK, which closes the window.
        Shoot(w, "F_Bjgl_Add");
        w->btnOK->click();
        QVERIFY(!w->isVisible());
        // The partner, date, handler and note of the window are repeated on each saved line; goods
        // and price come from the staged line.
        QCOMPARE(Rows("select g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note from kzm_khbj order by id"),
                 (QStringList{"10010001|8.5|100002|" + Today() + "|100002|admin|五月报价",
                              "10010002|2.25|100002|" + Today() + "|100002|admin|五月报价"}));
        // The window's key differs from run to run, so it is replaced by a fixed word. Saving took
        // away this window's customer lines and left the other window's line and its own supplier
        // line.
        QCOMPARE(Rows("select case when yl_djh=? then 'mine' else yl_djh end, bj_lx, g_sn from kzm_bjtemp order by id",
                      {key}),
                 (QStringList{"K-other|kh|10010002", "mine|ghs|10010002"}));
        delete w;
    }

    // "销售(&Z)": the sales line dialog proposes the quoted price; the sales
    // window then starts with exactly that line under its number. Left
    // without confirming, the sales window starts with no line.
    void saleFromQuotation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("line confirmed") << true;
        QTest::newRow("line dialog left") << false;
    }

    // Two dialogs follow each other inside one call, the line dialog and then the sales window.
    // Both handlers only note what they see, and the comparisons come after the call has returned.
    void saleFromQuotation()
    {
        QFETCH(bool, confirm);
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        StockRow(kScrew, "20", "5", "20", "5", DefaultWarehouseCode());
        // A quotation for another customer and other goods stands in the same list, so a sale
        // started from the wrong row would show in goods and price.
        CustomerQuote({kCustomer2, kWasher, "1.5", Today(), kStaff2});
        CustomerQuote({kCustomer, kScrew, "12.5", Today(), kHandler});
        TF_Bjgl* w = Kept(F_Bjgl);
        w->show();
        Settle();
        Shoot(w, "F_Bjgl");
        // The sale starts from the current row, so the grid is placed on the 12.5 quotation first.
        QVERIFY(w->cxGrid1View->query()->locate("kb_bj", "12.5"));
        Money proposed;
        AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
            // Read before anything is entered, so this is the price the dialog itself proposes.
            proposed = d->tgsj->value();
            // Only the quantity is entered; the price stays as proposed, which gives 3 × 12.5 =
            // 37.5 on the line.
            d->tsl->setValue(Money(3));
            if (confirm) d->btnOK->click();
            else d->close();
        });
        QString no;
        QStringList lines, allLines;
        AnswerNextDialog<TF_Spxs>([&](TF_Spxs* s) {
            no = s->docNo();
            // Read while the sales window is still open, because it is closed with No further
            // down.
            lines = Rows("select g_sn, ls_dj, ls_sl, ls_zje from kzm_lsxssp where gl_djh=? order by id", {no});
            // Taken without a condition on the number, so a line left under any other number would
            // be seen.
            allLines = Rows("select gl_djh from kzm_lsxssp");
            // An answer is prepared only when there are lines to ask about; otherwise it would be
            // left over for a later question.
            if (!lines.isEmpty()) messages.answer(MsgAnswer::No);
            s->close();
        });
        w->saleFromQuotation();
        // Zero means both dialogs did appear: the sales window opens even when the line dialog was
        // left without confirming.
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(proposed, Money::fromString("12.5"));
        QVERIFY(no.startsWith("XS"));
        QCOMPARE(lines, confirm ? QStringList{"10010001|12.5|3|37.5"} : QStringList{});
        QCOMPARE(allLines, confirm ? QStringList{no} : QStringList{});
        w->close();
        delete w;
    }

    // The advanced search's staff member and goods text hold for one search;
    // its customer text stays in the name box. The supplier tab starts again
    // each time it is chosen.
    void registerConditions()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        // The rows differ in customer, staff member and goods, so each condition of the advanced
        // search rules out some of them and all three together leave one.
        CustomerQuote({kCustomer, kScrew, "10", Today(), kHandler});
        CustomerQuote({kCustomer, kWasher, "2", Today(), kStaff2});
        CustomerQuote({kCustomer2, kWasher, "3", Today(), kStaff2});
        SupplierQuote({kSupplier, kScrew, "3.5", Today(), kSupplierQuoteStaff});
        TF_Bjgl* w = Kept(F_Bjgl);
        w->show();
        Settle();
        // The price column has a different name on each tab, so it is passed in. The grid's
        // statement is run again with its parameters, which shows what the last search selected.
        const auto listed = [](DataGrid* g, const QString& price) {
            return ColumnRows({g->query()->sql(), g->query()->params()}, {"g_sn", price});
        };
        QCOMPARE(listed(w->cxGrid1View, "kb_bj"), (QStringList{"10010001|10", "10010002|2", "10010002|3"}));
        AnswerNextDialog<TF_Bjgl_Cx>([](TF_Bjgl_Cx* d) {
            d->tKh->setText("华南");
            d->comUser->setCurrentIndex(d->comUser->findText("李四"));
            d->tspxx->setText("垫");
            Shoot(d, "F_Bjgl_Cx");
            d->btnOk->click();
        });
        w->btn_ChaKan->click();
        // The row at 10 fails on staff and goods and the row at 3 on the customer, which leaves
        // the washer at 2.
        QCOMPARE(listed(w->cxGrid1View, "kb_bj"), QStringList{"10010002|2"});
        QCOMPARE(w->tname1->text(), QString("华南"));
        // The next search: every staff member and the goods box again, the
        // customer text kept.
        w->btnSearch1->click();
        // Both rows of the customer are back, whoever quoted them, while the third row stays out
        // because the customer text still applies.
        QCOMPARE(listed(w->cxGrid1View, "kb_bj"), (QStringList{"10010001|10", "10010002|2"}));
        w->tname1->setText("");
        // The letters LS find 螺丝, so the goods box matches a short code as well as the name.
        w->tsp1->setText("LS");
        w->btnSearch1->click();
        QCOMPARE(listed(w->cxGrid1View, "kb_bj"), QStringList{"10010001|10"});

        w->cxPage->setCurrentIndex(TF_Bjgl::SupplierTab);
        Settle();
        QCOMPARE(listed(w->cxGrid2View, "gb_bj"), QStringList{"10010001|3.5"});
        // The one supplier quotation is for the screw, so this text has to empty the list.
        w->tsp2->setText("DQ");
        w->btnSearch2->click();
        QCOMPARE(listed(w->cxGrid2View, "gb_bj"), QStringList{});
        // Leaving the tab and choosing it again must clear the goods box and bring the quotation
        // back without a click on search.
        w->cxPage->setCurrentIndex(TF_Bjgl::CustomerTab);
        w->cxPage->setCurrentIndex(TF_Bjgl::SupplierTab);
        Settle();
        QCOMPARE(w->tsp2->text(), QString());
        QCOMPARE(listed(w->cxGrid2View, "gb_bj"), QStringList{"10010001|3.5"});
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The price dialog starts at the quotation's price; a negative price is
    // refused and the dialog stays; the new price shows in place.
    void modifyPrice()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        CustomerQuote({kCustomer, kScrew, "12.5", Today(), kHandler, "旧价"});
        TF_Bjgl* w = Kept(F_Bjgl);
        w->show();
        Settle();
        Money shown;
        QString label;
        AnswerNextDialog<TF_Bjgl_Modi>([&](TF_Bjgl_Modi* d) {
            shown = d->tgsj->value();
            label = d->lBj->text();
            Shoot(d, "F_Bjgl_Modi");
            d->tgsj->setValue(Money(-1));
            d->btnOK->click();
            // Checked inside the handler, since the refusal has to leave this same dialog open for
            // the second price.
            QVERIFY(d->isVisible());
            d->tgsj->setValue(Money::fromString("13.75"));
            d->btnOK->click();
        });
        w->btn_Modi->click();
        QCOMPARE(shown, Money::fromString("12.5"));
        QCOMPARE(label, QString("我方报价："));
        QCOMPARE(messages.texts(), QStringList{"报价不能为负数！"});
        // Read from the grid without a new search: the current row must already carry the new
        // price.
        QCOMPARE(w->cxGrid1View->query()->money("kb_bj"), Money::fromString("13.75"));
        // The price alone changes; the old note and the staff member who quoted stay on the row.
        QCOMPARE(Rows("select kb_bj, kb_note, u_sn from kzm_khbj"), QStringList{"13.75|旧价|100002"});
    }

    // The printed lists: the title names the partner box or "all", the
    // period, the rows and the count of goods.
    void printedLists()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        CustomerQuote({kCustomer, kScrew, "12.5", Today(), kHandler});
        CustomerQuote({kCustomer, kWasher, "2.25", Today(), kHandler});
        SupplierQuote({kSupplier, kWasher, "0.75", Today(), kSupplierQuoteStaff});
        QStringList texts, titles;
        QString next;
        // The handler stands in for the preview and collects text and title of each report. It
        // refers to local variables of this test and must be taken out before they go away.
        SetPreviewHandler([&](const Report& r) {
            texts << r.renderText();
            titles << r.variable("title");
            const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
            if (!dir.isEmpty()) r.exportPdf(QDir(dir).filePath(next + ".pdf"));
        });
        // Has to exist before the first print, because it gathers the names the reports ask for
        // and are not given.
        UnsuppliedNames unsupplied;
        TF_Bjgl* w = Kept(F_Bjgl);
        w->show();
        Settle();
        // Names the exported file of the print that follows, so it is set before each click.
        next = "quotes_customers";
        w->btn_Prin->click();
        w->cxPage->setCurrentIndex(TF_Bjgl::SupplierTab);
        Settle();
        // The title of the printed list takes over this name; with the box empty, as on the
        // customer tab, it says all customers.
        w->tname2->setText("宏达五金");
        w->btnSearch2->click();
        next = "quotes_suppliers";
        w->btn_Prin2->click();
        SetPreviewHandler(nullptr);
        QCOMPARE(titles, (QStringList{"(全部客户)报价表", "(宏达五金)报价表"}));
        // Prices are printed with two decimals, so 12.5 appears as 12.50, and the two rows for
        // different goods count as 2.
        for (const QString& word : QStringList{"(全部客户)报价表", "业务方", "华南商贸", "螺丝", "12.50", "2.25", "共2种商品", "统计日期"})
            QVERIFY2(texts.value(0).contains(word), qPrintable(word));
        // Reading the text by value gives an empty string if the second report did not come, so
        // the check fails with the word instead of running past the end.
        for (const QString& word : QStringList{"(宏达五金)报价表", "宏达五金", "垫圈", "0.75", "共1种商品"})
            QVERIFY2(texts.value(1).contains(word), qPrintable(word));
        QCOMPARE(unsupplied.faults, QStringList());
    }

    void purchaseFromQuotation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("line confirmed") << true;
        QTest::newRow("line dialog left") << false;
    }

    // The supplier side of the same path: the quotation under the cursor leads to the line dialog
    // and then to a purchase window with its own number.
    void purchaseFromQuotation()
    {
        QFETCH(bool, confirm);
        TestDatabase db;
        MessageRecorder messages;
        SeedQuoteBooks();
        SupplierQuote({kSupplier, kWasher, "0.75", Today(), kSupplierQuoteStaff});
        SupplierQuote({kSupplier, kScrew, "3.5", Today(), kSupplierQuoteStaff});
        TF_Bjgl* w = Kept(F_Bjgl);
        w->show();
        // The supplier grid belongs to the second tab, so the tab is chosen and its events are
        // handled before the grid is read.
        w->cxPage->setCurrentIndex(TF_Bjgl::SupplierTab);
        Settle();
        Shoot(w, "F_Bjgl_2");
        QCOMPARE(w->cxGrid2View->query()->recordCount(), 2);
        // Two quotations of the same supplier are listed, so the price picks out the one the
        // purchase must start from.
        QVERIFY(w->cxGrid2View->query()->locate("gb_bj", "3.5"));
        Money proposed;
        AnswerNextDialog<TF_Cgjh_Sele>([&](TF_Cgjh_Sele* d) {
            proposed = d->tdj->value();
            // With the proposed price of 3.5 this gives a line total of 14.
            d->tsl->setValue(Money(4));
            if (confirm) d->btnOK->click();
            else d->close();
        });
        QString no;
        QStringList lines, allLines;
        AnswerNextDialog<TF_Cgjh>([&](TF_Cgjh* c) {
            no = c->docNo();
            // Looked up under the number the window shows, and then once more without a condition
            // to find lines under any other number.
            lines = Rows("select g_sn, jh_dj, jh_sl, jh_zje from kzm_jhsp where j_sn=? order by id", {no});
            allLines = Rows("select j_sn from kzm_jhsp");
            // As with the sale, an answer is prepared only if there is a line for the closing
            // window to ask about.
            if (!lines.isEmpty()) messages.answer(MsgAnswer::No);
            c->close();
        });
        w->purchaseFromQuotation();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(proposed, Money::fromString("3.5"));
        // The number is set only inside the handler, so this also fails if the purchase window did
        // not open.
        QVERIFY(no.startsWith("CJ"));
        QCOMPARE(lines, confirm ? QStringList{"10010001|3.5|4|14"} : QStringList{});
        QCOMPARE(allLines, confirm ? QStringList{no} : QStringList{});
        w->close();
        delete w;
    }
};

// Registered with the GUI variant, because the tests create real windows, which need a running
// application object.
KZM_TEST(TestQuotationWindows)

} // namespace test_quotation_windows

#include "test_quotation_windows.moc"
