// The transfer sale window's printing, lines menu, customer account panel and
// pickers: the three printouts' values (text as typed, suppliers grouped),
// copies after one printer dialog, automatic printing after the commit, the
// print and lines menus enabled by the sale's state, the account panel for a
// customer other than the default one with its "详细信息" items, and the staff
// and remarks pickers filling their fields.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "formsamples.h"
#include "pdfpages.h"
#include "previews.h"
#include "masterdata/djbz.h"
#include "masterdata/partnerinfo.h"
#include "masterdata/partnerpanel.h"
#include "masterdata/user.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/docpanels.h"
#include "platform/grid.h"
#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/report.h"
#include "sales/spxs_openers.h"
#include "sales/thxs.h"
#include "sales/thxs_add.h"
#include "sales/engine/thxs_lines.h"
#include "sales/thxs_print.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_thxs_print {

using namespace sales;

using namespace sales_test;

namespace {

// Holds a quote, a placeholder with the template's own variable name khName, and a tag. Expected
// texts contain it unchanged, so quoting, a second substitution pass or markup handling that
// altered the remark would fail reportValues.
const QString kNote = QStringLiteral("O'Brien {{khName}} <b>");

// Gives a test its own database and transfer sale window, which the destructor body deletes before
// messages and db go, as members are destroyed after the body in reverse order. The window can
// therefore still query and ask questions while it closes.
struct Fixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Thxs* w = nullptr;
    Fixture()
    {
        SeedMasterData();
        // Off by default, so a test that posts a sale meets no printer dialog unless it turns
        // printing on itself.
        AutoPrintDocument = "0";
        CompanyName = QStringLiteral("泽沃机械");
        // Two suppliers with different contacts let the transfer printouts show whether lines are
        // grouped and whether each group carries its own contact data.
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_default, "
                "ghs_pl, ghs_forbid) values ('200001', '甲厂', 'JC', '李四', '0571-1', '杭州', 0, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_default, "
                "ghs_pl, ghs_forbid) values ('200002', '乙厂', 'YC', '赵六', '0574-2', '宁波', 0, 0, 0, 0)");
        w = Kept(F_Thxs);
        // A child widget's isVisible() is false until its window is shown, so the visibility
        // checks on buttons and panels depend on this.
        w->show();
    }
    ~Fixture()
    {
        // Handlers set by the tests capture locals declared after the fixture, and those are
        // already destroyed when this runs. They are dropped first, before closing the window
        // could call one of them.
        SetPrintDialogHandler(nullptr);
        SetTransferDifferenceDialog({});
        RegisterOpener<CustomerAccountsRequest>({});
        DropDialogAnswers();
        AutoPrintDocument = "0";
        if (w) {
            // Queued before close() so that a question raised while lines remain gets an answer
            // instead of holding up the run.
            messages.answer(MsgAnswer::No);
            w->close();
            delete w;
        }
        // These windows are held in globals and would outlive the test. Where a test opened none
        // the pointer is null, and deleting null does nothing.
        delete F_Cgth_Ghs.data();
        delete F_User2.data();
        delete F_Djbz.data();
    }
    // Receivable 41 (24 + 8 + 9), transfer cost 29 (18 + 6 + 5); the lines of
    // supplier 200001 come after one of 200002.
    void addLines()
    {
        const QString no = w->docNo();
        // The values run goods, supplier, transfer price, sale price, quantity: 8 × 3 = 24
        // receivable and 6 × 3 = 18 cost here. A failed QVERIFY leaves this helper alone, so the
        // calling test runs on, though it is already marked failed.
        QVERIFY(AddTransferLine(PostingContext::Current(), no, {kScrew, "200002", Money(6), Money(8), Money(3), {}}));
        QVERIFY(AddTransferLine(PostingContext::Current(), no, {kWasher, "200001", Money::fromString("1.5"), Money(2), Money(4), {}}));
        QVERIFY(AddTransferLine(PostingContext::Current(), no, {kScrew, "200001", Money(5), Money(9), Money(1), {}}));
        // The lines went in through the engine, not the window, so the window has to read them
        // again and then refresh the totals it shows.
        w->openLines();
        w->updateBottomJe();
    }
    // Passes code and name together, as picking from the list does; a name merely typed into the
    // field does not count as a chosen customer when the sale is posted.
    void takeCustomer() { w->takeCustomer(kCustomer, kCustomerName); }
};

// Walks the shared print dataset from its first record and gives "goods|value" in dataset order,
// so a comparison also checks the sorting. It reads what the last loaded report left there, so
// call it after loadReport; the cursor ends past the last record.
QStringList PrintRows(const QString& field)
{
    QStringList r;
    Query* q = F_DataModule->Q_GoodsPrin;
    for (q->first(); !q->eof(); q->next()) r << q->str("g_sn") + "|" + q->str(field);
    return r;
}

// Counts pages with the external pdfinfo tool. If the tool is absent, runs out of time or prints
// no page count, nothing is captured and the result is 0, which fails a comparison with a positive
// number of copies.
int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
    return re.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
}

// Looks at one menu level and compares the whole text, accelerator mark included. Gives null when
// nothing matches, so changing a caption in the window means changing it here too.
QAction* Item(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Fixtures are
// made inside the slots, so one row's sale, settings and windows do not carry over to the next.
class TestThxsPrint : public QObject {
    Q_OBJECT
private slots:
    // The customer's account panel and info box show the totals the sales
    // engine gives, as in the program.

    // The three printouts with sixty lines of long names, specifications,
    // prices of 1,234,567.89 and amounts of 123,456,789.12: nothing beyond
    // the printable area, every amount whole, the columns in place on every
    // page.
    void layoutsKeepEveryValueOnThePage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sale") << int(TransferPrintout::Sale);
        QTest::newRow("transfer sale") << int(TransferPrintout::TransferSale);
        QTest::newRow("transfer") << int(TransferPrintout::Transfer);
    }
    void layoutsKeepEveryValueOnThePage()
    {
        QFETCH(int, kind);
        // One list of fields serves the three templates, so the same sample rows can be fed to
        // whichever printout the row names.
        const QStringList fields{"gl_djh", "g_sn", "g_name", "dw_name", "gg_name", "color_name", "ls_dj", "sj", "ls_dzl",
                                 "ls_sl", "ls_zje", "t_ph", "ls_dhdj", "zje", "ghs_sn", "ghs_name", "ghs_lxr", "ghs_tele",
                                 "ghs_address", "a_name"};
        Report r;
        r.setTemplate(TransferReportTemplate(TransferPrintout(kind)));
        for (const char* v : {"comName", "comTele", "comAddress", "khName", "khLxr", "khTele", "khAddress", "ckName",
                              "jhDate", "Note", "uName"})
            r.setVariable(v, QStringLiteral("远大建材集团华东分公司"));
        // The total that fits the sample lines, in capitals: 60 × 123,456,789.12 =
        // 7,407,407,347.20. It gives the footer a long text to fit, just as the rows do for the
        // columns.
        r.setVariable("yf", QStringLiteral("柒拾肆亿零柒佰肆拾万柒仟叁佰肆拾柒元贰角"));
        r.setVariable("sf", QStringLiteral("7407407347.20"));
        r.setRows(fields, formsamples::Rows(fields, 60));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("transfer.pdf");
        r.exportPdf(pdf);
        const QList<PdfPage> pages = ReadPdfPages(pdf);
        // With a single page the check below for columns shifting between pages would have nothing
        // to compare.
        QVERIFY(pages.size() > 1);
        QCOMPARE(WordsOutside(pages, r.page().margins), QStringList());
        const QString text = r.renderText();
        // Requires at least one amount per line first. Without it, amounts missing from both the
        // text and the PDF would compare as 0 and 0 and pass below.
        QVERIFY(text.count(formsamples::kAmount) >= 60);
        // The rendered text says how often a value should appear; the PDF must hold it as often in
        // one piece. A value cut off or wrapped lowers the PDF's count.
        for (const QString& v : {formsamples::kAmount, formsamples::kPrice, formsamples::kSpec})
            QCOMPARE(WholeCount(pages, v), text.count(v));
        QCOMPARE(MovedColumns(pages, QStringLiteral("序号")), QStringList());
    }

    // Each printout's values from the window; text prints as typed; the
    // transfer printouts read the lines supplier by supplier.
    void reportValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        // Shared by the two printouts addressed to the customer. The line break is part of the
        // expected text, as caption and name come out on separate lines.
        const QStringList customer = {"客户名称\n华南商贸", "王五", "020-1234", "广州", "仓库名称：主仓库", "经办人：张三",
                                      "开单日期：2024-03-15", "备注：" + kNote};
        // Lines stay in the order entered and show the sale price. The receivable is 24 + 8 + 9 =
        // 41, and the 12.499 received prints as 12.50 in capitals. Supplier names must not appear
        // on this printout.
        QTest::newRow("sales printout")
            << int(TransferPrintout::Sale)
            << customer + QStringList{"商品销售单", "泽沃机械", "应收金额（大写）：肆拾壹元", "实收金额（大写）：壹拾贰元伍角"}
            << QStringList{"商品调货清单", "甲厂"} << "sj"
            << QStringList{kScrew + "|8", kWasher + "|2", kScrew + "|9"};
        // Supplier 200001 comes first although its lines were entered later: 1.5 × 4 = 6 and 5 × 1
        // = 5 give its 11.00, then 6 × 3 = 18 for 200002. The field compared is the transfer cost,
        // not the sale amount.
        QTest::newRow("transfer sale printout")
            << int(TransferPrintout::TransferSale)
            << customer + QStringList{"商品调货单", "商品调货清单", "商品销售清单", "供货商：甲厂", "李四", "0571-1",
                                      "供货商：乙厂", "应收金额（大写）：肆拾壹元", "实收金额（大写）：壹拾贰元伍角",
                                      "11.00", "18.00", "合计"}
            << QStringList{"泽沃机械"} << "zje"
            << QStringList{kWasher + "|6", kScrew + "|5", kScrew + "|18"};
        // Carries the cost 18 + 6 + 5 = 29 and must not reveal the 41 charged to the customer.
        QTest::newRow("transfer printout")
            << int(TransferPrintout::Transfer)
            << QStringList{"商品调货单", "商品调货清单", "供货商：甲厂", "供货商：乙厂", "调货总金额(大写)：贰拾玖元",
                           "调货总金额(小写)：29.00", "备注：" + kNote, "经办人：张三"}
            << QStringList{"商品销售清单", "肆拾壹元"} << "zje"
            << QStringList{kWasher + "|6", kScrew + "|5", kScrew + "|18"};
    }

    void reportValues()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        Fixture f;
        f.w->dateCg->setDate(QDate(2024, 3, 15));
        f.addLines();
        f.takeCustomer();
        QCOMPARE(f.w->lysje->text(), QString("41.00"));
        // Three decimals on purpose: the printouts are expected to round to 12.50, not to cut to
        // 12.49.
        f.w->tssje->setValue(Money::fromString("12.499"));
        f.w->tnote->setText(kNote);
        // Read back from the field instead of reusing 12.499, so the later check holds whatever
        // precision the field keeps and still notices a change made by printing.
        const Money paid = f.w->tssje->value();
        Report r;
        f.w->loadReport(r, TransferPrintout(kind));
        const QString text = r.renderText();
        for (const QString& part : present) QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));
        for (const QString& part : absent) QVERIFY2(!text.contains(part), qPrintable(part + "\n" + text));
        QVERIFY2(text.contains("单号：" + f.w->docNo()), qPrintable(text));
        // Relies on loadReport above having filled the shared print dataset for this kind of
        // printout.
        QCOMPARE(PrintRows(field), rows);
        // Printing changes nothing of the sale on screen.
        QCOMPARE(f.w->lineCount(), 3);
        QCOMPARE(f.w->tssje->value(), paid);
    }

    // The transfer's total in figures is written as every amount.
    void transferTotalInTheMoneyFormat()
    {
        Fixture f;
        f.addLines();
        // One more unit at 1,234,567.89 on top of the 29 from addLines gives 1,234,596.89, enough
        // digits to need two thousands separators.
        QVERIFY(AddTransferLine(PostingContext::Current(), f.w->docNo(),
                                {kScrew, "200001", Money::fromString("1234567.89"), Money::fromString("1234568"), Money(1), {}}));
        f.w->openLines();
        f.takeCustomer();
        Report r;
        f.w->loadReport(r, TransferPrintout::Transfer);
        const QString text = r.renderText();
        QVERIFY2(text.contains("调货总金额(小写)：1,234,596.89"), qPrintable(text));
    }

    void printCopiesAfterOneDialog_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void printCopiesAfterOneDialog()
    {
        QFETCH(int, copies);
        QFETCH(int, dialogs);
        Fixture f;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("sale.pdf");
        int shown = 0;
        // Takes the place of the printer dialog: it sends the output to a PDF file and returns
        // true, as if the user had accepted.
        SetPrintDialogHandler([&](QPrinter* p) {
            ++shown;
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return true;
        });
        f.w->printSale(copies); // no lines: nothing at all
        QCOMPARE(shown, 0);
        f.addLines();
        const QString no = f.w->docNo();
        f.w->printSale(copies);
        QCOMPARE(shown, dialogs);
        // Three lines fit on one page, so the page count equals the copies. Two copies must come
        // from a single dialog; with none or a negative number no file may appear.
        if (dialogs) QCOMPARE(PdfPages(pdf), copies);
        else QVERIFY(!QFile::exists(pdf));
        // Printing by hand does not post: posting would move the window on to a new number and
        // empty it.
        QCOMPARE(f.w->docNo(), no);
        QCOMPARE(f.w->lineCount(), 3);
        QVERIFY(f.w->btnPrin->isVisible());
    }

    // Automatic printing follows the commit: one printer dialog for the
    // copies, over the lines posted; no copies, no dialog.
    void savePrintsThePostedSale_data()
    {
        QTest::addColumn<QString>("autoPrint");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("two copies") << "1" << "2" << 1;
        QTest::newRow("no copies") << "1" << "0" << 0;
        QTest::newRow("negative copies") << "True" << "-2" << 0;
        QTest::newRow("switched off") << "False" << "2" << 0;
    }

    void savePrintsThePostedSale()
    {
        QFETCH(QString, autoPrint);
        QFETCH(QString, copies);
        QFETCH(int, dialogs);
        Fixture f;
        f.addLines();
        f.takeCustomer();
        f.w->tnote->setText(kNote);
        // Kept before posting, because the window takes a new number once the sale is saved.
        const QString no = f.w->docNo();
        AutoPrintDocument = autoPrint;
        AutoPrintCopies = copies;
        int shown = 0;
        QStringList seen;
        QString text;
        // Runs in the middle of btnOKClick, so what it reads shows the state at printing time: the
        // header must already be stored with 41 receivable and the print dataset must hold the
        // three lines. Returning false cancels the dialog, and the checks below show that the sale
        // stays posted all the same.
        SetPrintDialogHandler([&](QPrinter*) {
            ++shown;
            seen = Rows("select gl_djh, ls_yfje from kzm_lsxsd where gl_djh=?", {no});
            seen << QString::number(F_DataModule->Q_GoodsPrin->recordCount());
            return false;
        });
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());
        QCOMPARE(shown, dialogs);
        if (dialogs) QCOMPARE(seen, (QStringList{no + "|41", "3"}));
        QCOMPARE(QueryScalar("select count(*) from kzm_lsxsd where gl_djh=?", {no}), QString("1"));
        QVERIFY(f.w->docNo() != no);
    }

    // The print button and the lines menu: what an empty sale disables, the
    // barcode panel's toggle, and the printouts each item previews.
    void menusFollowTheSale()
    {
        Fixture f;
        QVERIFY(!f.w->btnPrin->isVisible());
        QStringList disabledWhenEmpty;
        {
            // The menu is filled according to the sale's state at that moment, so a new one is
            // built after each change. The toggle's caption names what it will do: hide while the
            // barcode panel is visible, show once it is hidden.
            QMenu m;
            f.w->fillLinesMenu(&m);
            for (QAction* a : m.actions())
                if (!a->isSeparator() && !a->isEnabled()) disabledWhenEmpty << a->text();
            QAction* toggle = Item(&m, "隐藏条码输入面板(&Z)");
            QVERIFY(toggle && toggle->isEnabled());
            toggle->trigger();
            QVERIFY(!f.w->RzPanel_Tm->isVisible());
        }
        // The remaining items, the toggle among them, stay enabled without lines.
        QCOMPARE(disabledWhenEmpty, (QStringList{"修改商品(&V)", "删除商品(&W)", "打印单据(&X)", "客户信息(&Y)"}));

        f.addLines();
        QVERIFY(f.w->btnPrin->isVisible());
        QMenu m;
        f.w->fillLinesMenu(&m);
        for (const char* t : {"修改商品(&V)", "删除商品(&W)", "打印单据(&X)", "客户信息(&Y)"})
            QVERIFY2(Item(&m, t) && Item(&m, t)->isEnabled(), qPrintable(t));
        QAction* toggle = Item(&m, "显示条码输入面板(&Z)");
        QVERIFY(toggle);
        toggle->trigger();
        QVERIFY(f.w->RzPanel_Tm->isVisible());

        // Each preview shows its printout's dataset, with every name the
        // printout reads.
        UnsuppliedNames unsupplied;
        // The answer is queued before the trigger, because the preview is modal and trigger()
        // returns after it closes. The result is the first line's goods and whether the dataset
        // has the zje column; it stays empty if no preview opened, which fails the comparison.
        auto previewed = [&](QAction* a) {
            QStringList fields;
            AnswerNextDialogMatching([](QWidget* d) { return qobject_cast<QPrintPreviewDialog*>(d) != nullptr; },
                                     [&](QWidget* d) {
                                         Query* q = F_DataModule->Q_GoodsPrin;
                                         fields << q->str("g_sn") << QString::number(q->fieldIndex("zje") >= 0);
                                         static_cast<QDialog*>(d)->reject();
                                     });
            a->trigger();
            return fields;
        };
        QMenu* print = Item(&m, "打印单据(&X)")->menu();
        // The sales printout starts with the first line entered and has no zje column. The
        // transfer printouts below start with the washer, the first line of supplier 200001, and
        // have it.
        QCOMPARE(previewed(Item(print, "预览单据(&Z)")), (QStringList{kScrew, "0"}));
        QStringList items;
        for (QAction* a : f.w->PopupMenu_Prin->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"打印销售单(&W)", "预览销售单(&X)", "打印调货销售单(&Y)", "打印调货单(&Z)"}));
        // Although its caption says print, this item opens the preview, as does the next one.
        QCOMPARE(previewed(Item(f.w->PopupMenu_Prin, "打印调货销售单(&Y)")), (QStringList{kWasher, "1"}));
        QCOMPARE(previewed(Item(f.w->PopupMenu_Prin, "打印调货单(&Z)")), (QStringList{kWasher, "1"}));
        int shown = 0;
        // Counts the dialog and refuses it, so nothing is printed.
        SetPrintDialogHandler([&](QPrinter*) { return ++shown, false; });
        Item(print, "打印单据(&Y)")->trigger();
        QCOMPARE(shown, 1);
        // Three previews and the one direct print; the count shows that the check for missing
        // names saw each of them.
        QCOMPARE(unsupplied.reports, 4);
        QCOMPARE(unsupplied.faults, QStringList());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The account panel shows for a customer other than the default one, with
    // its totals; its items open the customer's windows with his name.
    void customerAccountPanel()
    {
        Fixture f;
        QVERIFY(!f.w->RzPanel_Kh1->isVisible());
        // A sale owed 4 by the customer.
        f.addLines();
        f.takeCustomer();
        // Leaves one line of 3 × 8 = 24. With 20 received the difference is 4, which the handler
        // below records as the customer's debt.
        ExecSql("delete from kzm_lsxssp where gl_djh=? and g_sn=?", {f.w->docNo(), kWasher});
        ExecSql("delete from kzm_lsxssp where gl_djh=? and ls_dj=9", {f.w->docNo()});
        f.w->openLines();
        f.w->updateBottomJe();
        f.w->tssje->setValue(Money(20));
        SetTransferDifferenceDialog([](QWidget*, Money) {
            return std::optional<TransferDifferenceAnswer>(TransferDifferenceAnswer{TransferDifference::Debt, "2030-01-01"});
        });
        f.messages.answer(MsgAnswer::Yes);
        QVERIFY(f.w->btnOKClick());
        // After posting, the window is back to the default customer, so the panel has to be hidden
        // again.
        QVERIFY(!f.w->RzPanel_Kh1->isVisible());

        f.w->takeCustomer(kCustomer, kCustomerName);
        QVERIFY(f.w->RzPanel_Kh1->isVisible());
        // The totals of the sale just posted: receivable 24, received 20, owed 4.
        QCOMPARE(QStringList({f.w->urlYsje->text(), f.w->urlSsje->text(), f.w->urlWsje->text()}),
                 QStringList({"24.00 元", "20.00 元", "4.00 元"}));

        // A click on the panel's caption opens the goods picker.
        bool picker = false;
        AnswerNextDialog<TF_Thxs_Add>([&](TF_Thxs_Add* p) {
            picker = true;
            p->closeWithoutAsking();
        });
        QTest::mouseClick(f.w->RzPanel_Kh1->lTitle, Qt::LeftButton);
        QVERIFY(picker);

        // Spaces around the name must not matter: the details window still has to find the
        // customer's code, and the account requests below carry the trimmed name.
        f.w->tkh->setText("  " + kCustomerName + " ");
        QString card;
        AnswerNextDialog<TF_Cgth_Ghs>([&](TF_Cgth_Ghs* d) {
            card = d->partnerCode();
            d->close();
        });
        Item(f.w->PopupDetail, "客户详细信息(&V)")->trigger();
        QCOMPARE(card, kCustomer);

        QAction* payments = Item(f.w->PopupDetail, "客户回款明细(&Z)");
        QVERIFY(payments);
        // The items are enabled or disabled when the menu is about to show, so the signal is sent
        // by hand instead of popping the menu up. It is sent again once an opener is registered.
        emit f.w->PopupDetail->aboutToShow();
        QVERIFY(!payments->isEnabled()); // no accounts window yet
        QStringList asked;
        // Stands in for the accounts window and notes which tab and customer were asked for.
        RegisterOpener<CustomerAccountsRequest>([&](QWidget*, const CustomerAccountsRequest& r) {
            asked << (r.tab == CustomerAccountsRequest::Tab::Payments ? "回款|" : "往来|") + r.keyword;
        });
        emit f.w->PopupDetail->aboutToShow();
        QVERIFY(payments->isEnabled());
        payments->trigger();
        Item(f.w->PopupDetail, "客户往来帐务(&W)")->trigger();
        QCOMPARE(asked, (QStringList{"回款|" + kCustomerName, "往来|" + kCustomerName}));

        f.w->takeCustomer(DefaultCustomerCode(), DefaultCustomerName());
        QVERIFY(!f.w->RzPanel_Kh1->isVisible());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The staff and remarks buttons show while their field has the focus and
    // put the picker's choice into it.
    void pickersFillTheFields()
    {
        Fixture f;
        ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100003', '李四', 0, 0, 0, 1, 0)");
        ExecSql("insert into kzm_djbz (dj_sn, dj_name) values ('100001', '货到付款')");
        // The fixture built the window before these rows existed, so the document is prepared
        // again after the inserts.
        f.w->prepareDocument();
        f.w->activateWindow();
        // A widget gets the keyboard focus only in an active window, and activation is
        // asynchronous. The button checks below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(f.w));
        f.w->tnote->setFocus();
        // The button follows the focus through events, so the check is repeated for a while
        // instead of being made once.
        QTRY_VERIFY(f.w->btnDjbz->isVisible());
        QVERIFY(!f.w->btnUser->isVisible());
        f.w->comUser->setFocus();
        QTRY_VERIFY(f.w->btnUser->isVisible());
        QVERIFY(!f.w->btnDjbz->isVisible());
        // A third field takes the focus, which must hide the staff button without bringing the
        // remarks button into play.
        f.w->tkh->setFocus();
        QTRY_VERIFY(!f.w->btnUser->isVisible());

        QCOMPARE(f.w->comUser->currentText(), kHandlerName);
        AnswerNextDialog<TF_User2>([](TF_User2* d) {
            // The picker works on the shared user dataset, so moving its cursor selects the person
            // that OK will take.
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("李四"));
            d->btnOK->click();
        });
        f.w->btnUser->click();
        QCOMPARE(f.w->comUser->currentText(), QString("李四"));
        // Text and code are both checked: a name set without its code would look right on screen
        // but not identify the staff member.
        QCOMPARE(CurrentComboCode(f.w->comUser), QString("100003"));

        // Something is typed first to show that the picked remark replaces the text instead of
        // being added to it.
        f.w->tnote->setText("typed");
        AnswerNextDialog<TF_Djbz>([](TF_Djbz* d) {
            d->cxGridView->setCurrentRow(0);
            d->btnOK->click();
        });
        f.w->btnDjbz->click();
        QCOMPARE(f.w->tnote->text(), QString("货到付款"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }
};

KZM_TEST(TestThxsPrint)

} // namespace test_thxs_print

#include "test_thxs_print.moc"
