// The reminders window and the contract register as a clerk drives them: the
// first tab with rows and the foot counters, a goods reminder added and
// changed through its dialog, a collection date moved; the register's levels,
// "增加" refused on a search result, a contract added with its file.
#include "../sales/salesfixture.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "daily/htgl.h"
#include "daily/htgl_add.h"
#include "daily/sjtx.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_daily_windows {

using namespace daily;
using namespace sales_test;

namespace {

// The format matches the text dates stored in the tables, so the result can be bound to a query or
// compared with a column as it is.
QString TodayText()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// Stores one sale with a collection date. The tests rely on its amounts: the windows show 100 + 5
// = 105.00 due, and 105 - 20 - 5 = 80.00 still open.
void DueSale(const QString& no, const QString& collect)
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, "
            "ls_qk, ls_ckrq) values (?, ?, '100001', '2024-05-01', 100, 20, 5, ?, '', 'admin', 0, ?)",
            {no, kCustomer, kHandler, collect});
}

// Stores a goods reminder straight in the table, without the dialog. A tx_dx of '-1' addresses
// everybody and is printed as "全体人员".
void DailyReminder(const QString& note)
{
    ExecSql("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
            "values (?, '-1', 2, '程序启动时', ?, '2024-05-01', 'admin', 0)",
            {kScrew, note});
}

// Returns the first-column captions in display order, so comparing the result with a list checks
// count, order and text at once.
QStringList Items(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(0);
    return out;
}

// A picture of the window in the folder KZM_WINDOW_SHOTS names, when it names one.
void Shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    // The folder is made when needed. The result of saving is not looked at, so a picture that
    // can't be written does not fail a test.
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

// Acts on the first item whose caption equals the text exactly. The item is made current and the
// window's handler is called directly, with no mouse event. A failed QVERIFY leaves only this
// helper: the test is marked as failed, but the calling function runs on.
void DoubleClick(QTreeWidget* list, const QString& caption, TF_Htgl* w)
{
    const auto found = list->findItems(caption, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
    w->listView_HtDblClick();
}

} // namespace

// Every test function, and every data row of one, runs between its own init and cleanup and so
// starts with a new database. The windows are reached through global pointers, which is why
// cleanup has to delete them.
class TestDailyWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>();
        SeedMasterData();
    }
    void cleanup()
    {
        // The windows go before the database, because their grids hold queries on it. Deleting a
        // null pointer does nothing, so no test has to say which windows it opened.
        delete F_Sjtx;
        delete F_Htgl;
        delete F_Sjtxgl_Add;
        delete F_Sjtxgl_Modi;
        delete F_Sjtxgl_Modi1;
        delete F_Htgl_Add;
        DropDialogAnswers();
        db.reset();
    }

    // The first tab with rows, in the order collection, goods, stock.
    void firstTabWithRows_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<int>("tab");
        // Holds the texts of sktx, sptx and kctx in that order, joined with "|", so that one
        // comparison covers the three.
        QTest::addColumn<QString>("counters");
        QTest::newRow("all three") << true << true << true << 0 << "1 条|1 条|1 条";
        QTest::newRow("goods and stock") << false << true << true << 1 << "0 条|1 条|1 条";
        QTest::newRow("stock only") << false << false << true << 2 << "0 条|0 条|1 条";
        // With no rows anywhere the window stays on the first tab, the same index as when a
        // collection is due; only the counters tell the two cases apart.
        QTest::newRow("nothing") << false << false << false << 0 << "0 条|0 条|0 条";
    }
    void firstTabWithRows()
    {
        QFETCH(bool, sale);
        QFETCH(bool, reminder);
        QFETCH(bool, alarm);
        QFETCH(int, tab);
        QFETCH(QString, counters);
        MessageRecorder msgs;
        // Each flag puts one row on one tab. The rows must be stored before the window is shown,
        // since the test presses no search button afterwards.
        if (sale) DueSale("XS1", TodayText());
        if (reminder) DailyReminder("检查库存");
        // Raising the lower limit of one article to 5 is enough for a stock alarm; the rows
        // without this flag expect a count of 0 from the same seeded stock.
        if (alarm) ExecSql("update kzm_goods set g_zdkc=5 where g_sn=?", {kWasher});
        TF_Sjtx* w = Kept(F_Sjtx);
        w->show();
        QCOMPARE(w->cxPage->currentIndex(), tab);
        QCOMPARE(QStringList({w->sktx->text(), w->sptx->text(), w->kctx->text()}).join('|'), counters);
        w->close();
        QCOMPARE(QueryScalar("select t_sjtx from kzm_txdisp"), QString("0"));
        // Showing and closing the window must raise no message, not even when there is nothing to
        // remind of.
        QVERIFY(msgs.texts().isEmpty());
    }

    void goodsReminderThroughItsDialogs()
    {
        MessageRecorder msgs;
        TF_Sjtx* w = Kept(F_Sjtx);
        w->show();
        // Without text: refused, nothing stored; then a weekly reminder on Monday and Friday.
        AnswerNextDialog<TF_Sjtxgl_Add>([&](TF_Sjtxgl_Add* d) {
            // Typing a short code into the name field opens the goods list by itself, and the
            // button then replaces the code with the full name.
            QTest::keyClicks(d->tname, "LS");
            QVERIFY(d->RzPanel_Goods->isVisible());
            d->btnSele->click();
            QCOMPARE(d->tname->text(), QString("螺丝"));
            // Picked again by keys: the list takes the settings' place and
            // shows whole rows; Esc puts it away, F5 takes its goods.
            d->btnGhsSele->click();
            // Lets the pending layout work run first, so that the height measured below is that of
            // the list as finally laid out.
            QApplication::processEvents();
            QVERIFY(d->RzPanel_Goods->isVisible() && !d->settingsBox->isVisible());
            QTableView* list = d->goodsGrid->view();
            // At least eight rows must fit: with rows 24 pixels high, the viewport has to measure
            // 192 pixels or more.
            QVERIFY2(list->viewport()->height() >= 8 * list->verticalHeader()->defaultSectionSize(),
                     qPrintable(QString::number(list->viewport()->height())));
            Shoot(d, "F_Sjtxgl_Add_goods");
            // The key is sent to the name field, not to the list. It must close the list alone:
            // the dialog stays open and its settings come back.
            QTest::keyClick(d->tname, Qt::Key_Escape);
            QVERIFY(d->isVisible() && !d->RzPanel_Goods->isVisible() && d->settingsBox->isVisible());
            d->btnGhsSele->click();
            // Looks the article up by its code in column 0, so the test does not depend on the
            // order of the list.
            for (int r = 0; r < d->goodsGrid->rowCount(); ++r)
                if (d->goodsGrid->cellText(r, 0) == "10010001") d->goodsGrid->setCurrentRow(r);
            QTest::keyClick(d->tname, Qt::Key_F5);
            QVERIFY(d->isVisible() && !d->RzPanel_Goods->isVisible());
            QCOMPARE(d->tname->text(), QString("螺丝"));
            // The refusal leaves the dialog open, and the steps below continue in it. The message
            // list is compared whole, so choosing the goods must not have raised a message either.
            d->btnOK->click();
            QCOMPARE(msgs.texts(), QStringList({"提醒内容必须填写！"}));
            d->tnote->setPlainText("周检");
            // Index 2 is the weekly kind and is stored as tx_fs 3, one more than the index.
            d->comTxfs->setCurrentIndex(2);
            QVERIFY(d->RzPanel_Fs3->isVisibleTo(d) && !d->RzPanel_Fs1->isVisibleTo(d));
            // The boxes run from Monday, and the stored day is the index plus one: chk[0] and
            // chk[4] become "每周1,5".
            d->chk[0]->setChecked(true);
            d->chk[4]->setChecked(true);
            d->btnOK->click();
        });
        // The answer has to be queued before this call, which returns only after the dialog has
        // closed. The lambda may therefore use the test's locals by reference.
        w->btn_AddClick();
        QCOMPARE(Rows("select g_sn, tx_fs, tx_sj, tx_note, tx_dx from kzm_tx"),
                 QStringList({"10010001|3|每周1,5|周检|-1"}));
        // A second reminder, for Monday only and addressed to one user instead of everybody. The
        // loop below expects it as row 1, behind the one added through the dialog.
        ExecSql("insert into kzm_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                "values (?, '100001', 3, '每周1', '周一检', '2999-01-01', 'admin', 0)",
                {kWasher});
        // A period over a week lists every weekly reminder.
        w->tdate21->setDate(QDate::currentDate().addDays(-7));
        w->btnSearch2Click();
        // Starting seven days back makes this count independent of the weekday on which the test
        // runs.
        QCOMPARE(w->cxGrid2View->query()->recordCount(), 2);
        // Changing the Monday reminder after the Monday-and-Friday one shows only Monday ticked.
        for (const int row : {0, 1}) {
            // Record numbers count from 0 here. The order matters: row 0 ticks Friday, and row 1
            // then shows whether that tick was taken back.
            w->cxGrid2View->query()->setRecNo(row);
            AnswerNextDialog<TF_Sjtxgl_Modi>([&](TF_Sjtxgl_Modi* d) {
                QList<bool> ticks;
                for (QCheckBox* c : d->chk) ticks << c->isChecked();
                QCOMPARE(ticks, row == 0 ? QList<bool>({true, false, false, false, true, false, false})
                                         : QList<bool>({true, false, false, false, false, false, false}));
                // The stored '-1' must come back as "全体人员", and '100001' as the name of that user.
                QCOMPARE(d->comAdmin->currentText(), row == 0 ? QString("全体人员") : QString("admin"));
                // Closed without OK, as only the loading of the stored values is tested here.
                d->close();
            });
            w->btnModi2Click();
        }
        // The checks inside a queued answer run only if its dialog opens. Zero pending answers
        // proves that each of the three was used.
        QCOMPARE(PendingDialogAnswers(), 0);
        w->close();
    }

    void collectionDateMoved()
    {
        MessageRecorder msgs;
        DueSale("XS1", TodayText());
        TF_Sjtx* w = Kept(F_Sjtx);
        w->show();
        // The query gives the plain number as text, while the dialog below shows the same amount
        // with two decimals.
        QCOMPARE(w->cxGrid1View->query()->str("wfje"), QString("80"));
        AnswerNextDialog<TF_Sjtxgl_Modi1>([](TF_Sjtxgl_Modi1* d) {
            QCOMPARE(d->yfje->text(), QString("105.00"));
            QCOMPARE(d->wfje->text(), QString("80.00"));
            d->tdate->setDate(QDate(2030, 1, 2));
            d->btnOK->click();
        });
        w->btn_ModiClick();
        QCOMPARE(Rows("select ls_ckrq from kzm_lsxsd"), QStringList({"2030-01-02"}));
        // The changed row stays in the grid with its new date, although it is no longer due today.
        // Only the new search below drops it.
        QCOMPARE(w->cxGrid1View->query()->str("ls_ckrq"), QString("2030-01-02"));
        w->btnSearch1Click();
        QCOMPARE(w->cxGrid1View->query()->recordCount(), 0);
        w->close();
    }

    // The three prints: titles, headings, rows and sums (written as PDF
    // beside the window pictures when KZM_WINDOW_SHOTS names a folder).
    void threePrints()
    {
        MessageRecorder msgs;
        // Two equal sales make the printed sums differ from the single amounts: 2 x 105 = 210.00
        // and 2 x 80 = 160.00.
        DueSale("XS1", TodayText());
        DueSale("XS2", TodayText());
        DailyReminder("检查库存");
        ExecSql("update kzm_goods set g_zdkc=5 where g_sn=?", {kWasher});
        QStringList texts;
        const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
        // Receives each report when it is printed. The text is appended before the file name is
        // built, so the size already counts this report and the files are numbered from 1.
        SetPreviewHandler([&](const Report& r) {
            texts << r.renderText();
            if (!dir.isEmpty()) r.exportPdf(QDir(dir).filePath(QString("sjtx_print%1.pdf").arg(texts.size())));
        });
        // The handler refers to locals of this function. The guard removes it on every way out,
        // including the early return of a failed check, and runs before those locals are
        // destroyed.
        const auto restore = qScopeGuard([] { SetPreviewHandler({}); });
        TF_Sjtx* w = Kept(F_Sjtx);
        w->show();
        // This first picture also creates the folder, into which the handler writes its PDF at the
        // next click.
        Shoot(w, "F_Sjtx_tab1");
        w->btn_PrinClick();
        w->cxPage->setCurrentIndex(1);
        Shoot(w, "F_Sjtx_tab2");
        w->btn_Prin1Click();
        w->cxPage->setCurrentIndex(2);
        Shoot(w, "F_Sjtx_tab3");
        w->btn_Prin3Click();
        // Has to come before the checks below, which index texts 0 to 2.
        QCOMPARE(texts.size(), 3);
        const QString today = TodayText();
        for (const QString& t : {QString("我方收款提醒"), QString("提醒日期：") + today + " 至 " + today, QString("XS1"),
                                 QString("XS2"), QString("210.00"), QString("160.00")})
            QVERIFY2(texts[0].contains(t), qPrintable(t));
        for (const QString& t : {QString("商品事件提醒记录"), QString("程序启动时"), QString("全体人员"), QString("检查库存")})
            QVERIFY2(texts[1].contains(t), qPrintable(t));
        for (const QString& t : {QString("库存报警商品"), QString("当前仓库：所有仓库"), QString("垫圈"), QString("库存下限")})
            QVERIFY2(texts[2].contains(t), qPrintable(t));
        // Only the washer had its limit raised, so the screw must be missing from the stock
        // report.
        QVERIFY(!texts[2].contains("螺丝"));
        w->close();
        // The dialogs as a clerk sees them.
        if (!dir.isEmpty()) {
            AnswerNextDialog<TF_Sjtxgl_Add>([](TF_Sjtxgl_Add* d) {
                d->comTxfs->setCurrentIndex(2);
                Shoot(d, "F_Sjtxgl_Add");
                d->close();
            });
            Kept(F_Sjtxgl_Add)->run();
            AnswerNextDialog<TF_Sjtxgl_Modi1>([](TF_Sjtxgl_Modi1* d) {
                Shoot(d, "F_Sjtxgl_Modi1");
                d->close();
            });
            // The texts are passed in ready for display and agree with one another: 105.00 - 20.00
            // - 5.00 = 80.00.
            Kept(F_Sjtxgl_Modi1)->run({"XS1", kCustomerName, "2024-05-01", "105.00", "20.00", "5.00", "80.00", today});
            AnswerNextDialog<TF_Htgl_Add>([](TF_Htgl_Add* d) {
                d->tname->setText("年度采购合同");
                d->tpath->setText("/home/user/合同/年度采购合同.doc");
                Shoot(d, "F_Htgl_Add");
                d->close();
            });
            AddContractFor(nullptr, ContractSide::Supplier, "100001");
        }
    }

    // Walks one window through its levels: the root, "kh" for the customers, "kh" plus a
    // customer's number for that customer's contracts, and "khall" for a search result. Each step
    // starts from the level the one before has left, so the order can't be changed freely.
    void contractRegister()
    {
        MessageRecorder msgs;
        TF_Htgl* w = Kept(F_Htgl);
        w->show();
        QCOMPARE(Items(w->listView_Ht), QStringList({"供货商", "客户"}));
        QCOMPARE(w->title->text(), QString("供货商或客户"));
        // "客户" is only selected here, not opened. The window is still on the root level, where
        // adding is refused.
        w->listView_Ht->setCurrentItem(w->listView_Ht->topLevelItem(1));
        w->btn_AddClick();
        // value(0) gives an empty string when no message came, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(msgs.texts().value(0),
                 QString("请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行添加操作！"));
        DoubleClick(w->listView_Ht, "客户", w);
        QCOMPARE(w->level(), QString("kh"));
        DoubleClick(w->listView_Ht, kCustomerName, w);
        QCOMPARE(w->level(), QString("kh") + kCustomer);
        QCOMPARE(w->title->text(), kCustomerName);

        // A contract added: its file copied into the store under the customer's folder.
        QTemporaryDir outside;
        const QString file = outside.filePath("合同.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("text");
        // Closing writes the buffered text to disk, before the dialog is given the path.
        f.close();
        // Drops the refusal from above, so that the list compared inside the dialog holds only the
        // dialog's own message.
        msgs.clear();
        AnswerNextDialog<TF_Htgl_Add>([&](TF_Htgl_Add* d) {
            QCOMPARE(d->tdate->date(), QDate::currentDate());
            // Name and path are both empty at this point, and only the missing name is reported.
            // The dialog stays open for the second attempt.
            d->btnOk->click();
            QCOMPARE(msgs.texts(), QStringList({"合同名称必须填写！"}));
            d->tname->setText("年度合同");
            d->tpath->setText(file);
            QCOMPARE(d->comUser->currentText(), kHandlerName);
            d->btnOk->click();
        });
        w->btn_AddClick();
        QCOMPARE(Items(w->listView_Ht), QStringList({"年度合同"}));
        // Beside the list, the customer and its contracts counted anew.
        QCOMPARE(w->title2->text(), kCustomerName);
        QCOMPARE(w->htsm->text(), QString("合同数目：1"));
        // With the books on a server the file is kept in the books.
        QCOMPARE(Rows("select ht_path, kh_sn from kzm_khhtgl"),
                 QStringList({(TestOnServer() ? "db:khht/" : "data/khht/") + kCustomer + "/100001_1.txt|" + kCustomer}));
        // The copy must exist on disk exactly when the test does not run on a server, hence the
        // comparison with the negated flag.
        QCOMPARE(QFile::exists(QDir(db->path()).filePath("data/khht/" + kCustomer + "/100001_1.txt")), !TestOnServer());
        // Double-clicked, the contract is handed to the desktop's program
        // (here a text browser, which shows the file it is given): its copy,
        // or with the books on a server the file written from them.
        {
            QTextBrowser viewer;
            // File links now go to the viewer's setSource instead of the desktop, so the test
            // starts no outside program and can see which file was opened.
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "setSource");
            DoubleClick(w->listView_Ht, "年度合同", w);
            // Must happen while the viewer still exists, as it is destroyed at the end of this
            // block.
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            // The path is taken from the viewer because it differs between the two ways of
            // storing. The content, "text", has to be the same in both.
            QFile copy(viewer.source().toLocalFile());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), QByteArray("text"));
            QCOMPARE(viewer.toPlainText(), QString("text"));
            const QString shot = TestOnServer() ? "htgl-opened-server" : "htgl-opened";
            Shoot(w, shot);
            viewer.setWindowTitle(copy.fileName());
            viewer.resize(480, 160);
            Shoot(&viewer, shot + "-file");
        }
        // The list shows the file by the name it was chosen by.
        QCOMPARE(w->listView_Ht->topLevelItem(0)->text(5), QString("合同.txt"));

        // A search result names no partner: "增加" is refused as on the root.
        w->btn_Search->click();
        w->tKey->setText("年度");
        w->btnSearch->click();
        QCOMPARE(w->level(), QString("khall"));
        QCOMPARE(Items(w->listView_Ht), QStringList({"年度合同"}));
        msgs.clear();
        w->btn_AddClick();
        QCOMPARE(msgs.texts(),
                 QStringList({"请选择并打开“供货商/客户”列表或“供货商合同/客户合同”列表才能进行添加操作！"}));
        // The refused call must not have stored anything: the count is still the one contract
        // added above.
        QCOMPARE(Rows("select count(*) from kzm_khhtgl"), QStringList({"1"}));

        // Back to the customers: the one with a contract is not deleted.
        w->btn_BackClick();
        QCOMPARE(w->level(), QString("kh"));
        // After returning from a search no customer is in hand, so the contract count beside the
        // list is empty.
        QCOMPARE(w->htsm->text(), QString());
        // Opening the customer and going back is the other way to reach this level, and this time
        // the customer remains selected.
        DoubleClick(w->listView_Ht, kCustomerName, w);
        w->btn_BackClick();
        // The customer whose contracts were shown stays in hand, its count read again.
        QCOMPARE(w->listView_Ht->currentItem()->text(0), kCustomerName);
        QCOMPARE(w->listView_Ht->currentItem()->text(1), QString("1"));
        QCOMPARE(w->htsm->text(), QString("合同数目：1"));
        w->listView_Ht->setCurrentItem(w->listView_Ht->findItems(kCustomerName, Qt::MatchExactly).first());
        msgs.clear();
        w->btn_DeleClick();
        // The check on the contracts comes as a refusal, with this as the only message raised.
        QCOMPARE(msgs.texts(), QStringList({"该客户已存在合同，不能删除！"}));
        // Goes up from the customers and opens the search once more, so that the picture shows the
        // window with it.
        w->btn_BackClick();
        w->btn_Search->click();
        Shoot(w, "F_Htgl");
        w->close();
    }
};

KZM_TEST(TestDailyWindows)

} // namespace test_daily_windows

#include "test_daily_windows.moc"
