// The lending windows: the close question of the lending document (a refused
// or declined save keeps the window open with its lines), the save storing
// the chosen date, the register's conditions holding for one search of the
// first tab and until the next dialog on the others, and the return and
// conversion windows booking the register's current line.
#include "core/document.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "daily/khjhgl.h"
#include "daily/khjhgl_hh.h"
#include "daily/khjhgl_jh.h"
#include "daily/khjhgl_jh_add.h"
#include "daily/khjhgl_jh_sele.h"
#include "daily/khjhgl_xs.h"
#include "dialogs.h"
#include "fixture.h"
#include "lendingfixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_lending_windows {

using namespace daily;
using namespace lending_test;

namespace {

// Saves a picture of the window when KZM_WINDOW_SHOTS names a folder.
void Shoot(QWidget* w, const QString& name)
{
    // An unset variable and an empty one both read as an empty string here, so an ordinary run
    // returns before it touches the disk.
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Runs the event loop a fixed three rounds, so that work which one round queues for later, such as
// a new layout or a zero timer, is also done before the test reads the window. It does not wait
// for a timer with a real delay.
void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

} // namespace

// Every test builds its own TestDatabase and MessageRecorder before it asks for a window, and
// deletes the window at its end while both still exist. A window kept from one test would
// otherwise carry its queries and document number into the next database.
class TestLendingWindows : public QObject {
    Q_OBJECT
private slots:
    // The answers are used up in order: the first goes to the close question, the second to the
    // confirmation that the save asks. linesLeft is what LendingLineCount gives afterwards, and
    // saved is whether the table holds the lending with its customer.
    void closeQuestion_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("noHandler");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("linesLeft");
        QTest::addColumn<bool>("saved");
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No), cancel = int(MsgAnswer::Cancel);
        // Only one answer is queued because the missing handler stops the save before its own
        // confirmation is asked.
        QTest::newRow("yes, save refused: stays open") << QList<int>{yes} << true << true << 1 << false;
        QTest::newRow("yes, confirmation declined: stays open") << QList<int>{yes, no} << false << true << 1 << false;
        // No line is left although the lending is stored: LendingLineCount is expected to drop to
        // 0 on a save as well as on a "no", so the saved column is what tells these two rows
        // apart.
        QTest::newRow("yes, saved: closes") << QList<int>{yes, yes} << false << false << 0 << true;
        QTest::newRow("no: lines removed, closes") << QList<int>{no} << false << false << 0 << false;
        QTest::newRow("cancel: stays open") << QList<int>{cancel} << false << true << 1 << false;
    }

    void closeQuestion()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, noHandler);
        QFETCH(bool, open);
        QFETCH(int, linesLeft);
        QFETCH(bool, saved);
        TestDatabase db;
        MessageRecorder messages;
        SeedLendingBooks();
        TF_Khjhgl_Jh* w = Kept(F_Khjhgl_Jh);
        w->show();
        const QString no = w->docNo();
        QVERIFY(no.startsWith("JH"));
        // The line is added straight to the document under the number the window holds, not
        // through the add dialog. The window does not take part in that, so openLines follows to
        // bring the line into its list.
        AddDocumentLine(PostingContext::Current(), no, {.goods = kScrew, .qty = Money(2), .price = {}});
        w->openLines();
        // Index -1 leaves the combo box with no selection, which is how the save comes to find no
        // handler.
        if (noHandler) w->comUser->setCurrentIndex(-1);
        // The answers must be queued before close(), which asks its questions and acts on them
        // before it returns.
        for (int a : answers) messages.answer(MsgAnswer(a));
        w->close();
        QCOMPARE(messages.texts().first(), QString("当前单据还未保存，是否保存？"));
        QCOMPARE(w->isVisible(), open);
        QCOMPARE(LendingLineCount(no), linesLeft);
        if (noHandler) QCOMPARE(messages.lastText(), QString("请选择经办人！"));
        // The condition on kh_sn counts only rows that have a customer, so a line still waiting in
        // an unsaved document cannot pass for a saved lending.
        QCOMPARE(Rows("select count(*) from kzm_jhgl where gl_djh=? and kh_sn<>''", {no}), QStringList{saved ? "1" : "0"});
        // In the rows that leave the window open, a plain close would ask the question again with
        // no answer queued for it.
        w->closeWithoutAsking();
        // The next data row needs a new window on its own database. Deleting a dialog that was
        // never created is harmless, since delete accepts a null pointer.
        delete w;
        delete F_Khjhgl_Jh_Add.data();
        delete F_Khjhgl_Jh_Sele.data();
    }

    // The date picked is the lending date stored; the window then starts a
    // new document of today.
    void saveStoresTheChosenDate()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLendingBooks();
        TF_Khjhgl_Jh* w = Kept(F_Khjhgl_Jh);
        w->show();
        // The date has to be set before the number is read, because the number carries it:
        // 2024-03-10 gives one that starts with JH240310. Reading docNo() first would leave the
        // test with a number the window no longer uses.
        w->dateCg->setDate(QDate(2024, 3, 10));
        const QString no = w->docNo();
        QVERIFY2(no.startsWith("JH240310"), qPrintable(no));
        AddDocumentLine(PostingContext::Current(), no, {.goods = kScrew, .qty = Money(2), .price = {}});
        w->openLines();
        w->takeCustomer(kCustomer, kCustomerName);
        w->tnote->setText("样品");
        Settle();
        Shoot(w, "F_Khjhgl_Jh");
        // No answer is queued for the confirmation. The save goes through on the recorder's
        // default answer, and the check of the texts below shows that the question was still
        // asked.
        QVERIFY(w->btnOKClick());
        // The test sets neither warehouse nor handler, so 100001 and 100002 in this row are the
        // window's own preselected values.
        QCOMPARE(Rows("select kh_sn, jh_rq, jh_note, ck_sn, u_sn from kzm_jhgl where gl_djh=?", {no}),
                 QStringList{"100002|2024-03-10|样品|100001|100002"});
        QCOMPARE(messages.texts(), QStringList{"数据保存后不能再修改，是否确认保存？"});
        QVERIFY(w->docNo() != no);
        QCOMPARE(w->dateCg->date(), QDate::currentDate());
        QCOMPARE(w->tkh->text(), DefaultCustomerName());
        w->closeWithoutAsking();
        delete w;
    }

    // The dialog's handler and warehouse hold for one search of the first
    // tab, and on the goods tab until the next dialog; "显示已还货数据" until
    // the next dialog.
    void registerConditions()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLendingBooks();
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values ('100003', '北方五金', 'BFWJ', 0, 0, 0, 0)");
        ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100003', '李经理', 0, 0, 1, 1, 1)");
        // Index 1 is the washer line, the second one given to Lend. Its single washer is returned
        // in full below, so that line is settled while the 5 screws stay outstanding.
        const qint64 settled = LentIds(Lend("2024-03-10", {{kScrew, "5"}, {kWasher, "1"}}))[1];
        Must(PostLentReturn(PostingContext::Current(), {settled, kHandler, "2024-03-11", Money(1), ""}));
        const QString other = ReserveLendingNo("2024-03-12");
        AddDocumentLine(PostingContext::Current(), other, {.goods = kScrew, .qty = Money(4), .price = {}});
        Must(SaveLending(PostingContext::Current(), {other, "100003", kMainWarehouse, "100003", "2024-03-12", ""}));

        TF_Khjhgl* w = Kept(F_Khjhgl);
        w->show();
        Settle();
        LendingConditions c{"", "", "", "100003", QDate(2024, 3, 1), QDate(2024, 3, 31), false};
        // Walks the grid's query from first to last and so compares the rows in query order. It
        // leaves the query past its last row.
        const auto listed = [&](DataGrid* g, const QString& field) {
            QStringList out;
            Query* q = g->query();
            for (q->first(); !q->eof(); q->next()) out << q->str(field);
            return out;
        };
        // With handler 100003 only the lending of 12 March matches. The runTab below repeats the
        // search without a dialog, and the line of 10 March comes back because the handler no
        // longer applies. The settled washer line stays hidden in both.
        w->applyConditions(c);
        QCOMPARE(listed(w->cxGrid11View, "kh_name"), QStringList{"北方五金"});
        w->runTab(TF_Khjhgl::LinesTab);
        QCOMPARE(listed(w->cxGrid11View, "kh_name"), (QStringList{"北方五金", "华南商贸"}));
        // The return detail follows the current line.
        QCOMPARE(w->sphhmx->text(), QString("北方五金  螺丝"));

        // The goods tab is brought to the front before the conditions are applied, so that this
        // search is the one for goods.
        w->cxPage->setCurrentIndex(TF_Khjhgl::GoodsTab);
        Settle();
        c.includeSettled = true;
        w->applyConditions(c);
        QCOMPARE(listed(w->cxGrid31View, "jhsl"), QStringList{"4"});
        // Unlike on the first tab, a repeated search keeps the handler: the sum is still the 4
        // screws of 100003, not the 9 of both lendings.
        w->runTab(TF_Khjhgl::GoodsTab);
        QCOMPARE(listed(w->cxGrid31View, "jhsl"), QStringList{"4"});
        c.handler.clear();
        w->applyConditions(c);
        QCOMPARE(listed(w->cxGrid31View, "gsn"), (QStringList{"10010001", "10010002"}));
        // With the handler cleared, screws add up to 5 + 4 = 9. Washers come to 1 - 1 = 0 and are
        // listed only because includeSettled is on.
        QCOMPARE(listed(w->cxGrid31View, "jhsl"), (QStringList{"9", "0"}));
        Shoot(w, "F_Khjhgl");
        w->close();
        delete w;
    }

    // The register's current line goes to the return and to the conversion;
    // afterwards the first tab shows that customer's lines.
    void returnAndConvertFromTheRegister()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLendingBooks();
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values ('100003', '北方五金', 'BFWJ', 0, 0, 0, 0)");
        // Both lendings are dated today because the register is searched here with the period it
        // opens with, not with dates from a dialog.
        const QString a = Lend(QDate::currentDate().toString("yyyy-MM-dd"), {{kScrew, "5"}});
        const QString b = ReserveLendingNo(QDate::currentDate().toString("yyyy-MM-dd"));
        AddDocumentLine(PostingContext::Current(), b, {.goods = kWasher, .qty = Money(3), .price = {}});
        Must(SaveLending(PostingContext::Current(), {b, "100003", kMainWarehouse, kHandler, QDate::currentDate().toString("yyyy-MM-dd"), ""}));
        TF_Khjhgl* w = Kept(F_Khjhgl);
        w->show();
        Settle();
        QCOMPARE(w->cxGrid11View->query()->recordCount(), 2);
        // Newest first: the washers of 北方五金; return 1 of them.
        // The return's number is reserved while the window shows it, and booked.
        QString shownNo;
        // The handler must be registered before the button is clicked, since the click does not
        // return until the dialog is closed. The static_cast relies on the name given here
        // belonging to a TF_Khjhgl_Hh.
        AnswerNextDialog("F_Khjhgl_Hh", [&shownNo](QDialog* d) {
            auto* hh = static_cast<TF_Khjhgl_Hh*>(d);
            shownNo = hh->gldjh->text();
            QVERIFY(HoldsDocNo(shownNo));
            QCOMPARE(hh->line->jh_sl->text(), QString("3"));
            // The window proposes the whole outstanding quantity, 3. Lowering it to 1 leaves a
            // line of 2 for the conversion further down.
            QCOMPARE(hh->tsl->value(), Money(3));
            hh->tsl->setValue(Money(1));
            Shoot(hh, "F_Khjhgl_Hh");
            hh->btnOKClick();
        });
        w->btn_KhhhClick();
        QVERIFY(shownNo.startsWith("HH"));
        QCOMPARE(QueryScalar("select gl_djh from kzm_jhgl where jh_flag='h'"), shownNo);
        // The reservation ends with the booking: the same number was held while the dialog was
        // open and now belongs to the stored return.
        QVERIFY(!HoldsDocNo(shownNo));
        QCOMPARE(w->customerCode(), QString("100003"));
        QCOMPARE(w->cxGrid11View->query()->recordCount(), 1);
        QCOMPARE(w->cxGrid11View->query()->str("jh_sl"), QString("2"));
        // The customer picked restricts the goods tab too.
        w->cxPage->setCurrentIndex(TF_Khjhgl::GoodsTab);
        Settle();
        QCOMPARE(w->cxGrid31View->query()->recordCount(), 1);
        QCOMPARE(w->cxGrid31View->query()->str("gsn"), kWasher);
        w->cxPage->setCurrentIndex(TF_Khjhgl::LinesTab);
        Settle();
        // Convert the rest at 2.5, paid in full.
        AnswerNextDialog("F_Khjhgl_Xs", [](QDialog* d) {
            auto* xs = static_cast<TF_Khjhgl_Xs*>(d);
            xs->tdj->setValue(Money::fromString("2.5"));
            // The price is set from code, so priceChanged is called to work out the amounts: 2
            // washers at 2.5 make 5, and the amount paid follows the amount due.
            xs->priceChanged();
            QCOMPARE(xs->tyfje->value(), Money(5));
            QCOMPARE(xs->tsfje->value(), Money(5));
            Shoot(xs, "F_Khjhgl_Xs");
            xs->btnOKClick();
        });
        w->btn_JzxsClick();
        // The customer's only line is now fully settled, 1 returned and 2 converted, so the list
        // restricted to that customer is empty.
        QCOMPARE(w->cxGrid11View->query()->recordCount(), 0);
        QCOMPARE(Rows("select kh_sn, ls_yfje, ls_sfje, gl_djh2 from kzm_lsxsd"), QStringList{"100003|5|5|" + b});
        // "查询全部客户" lists every customer's lines again.
        w->chkKhAll->setChecked(true);
        // setChecked alone does not emit clicked, so the click handler is called directly.
        w->chkKhAllClick();
        QCOMPARE(w->tKhName1->text(), QString("全部客户"));
        QCOMPARE(w->customerCode(), QString());
        QCOMPARE(w->cxGrid11View->query()->recordCount(), 1);
        QCOMPARE(w->cxGrid11View->query()->str("gl_djh"), a);
        w->close();
        delete w;
        delete F_Khjhgl_Hh.data();
        delete F_Khjhgl_Xs.data();
    }

    // The lending form previewed from the register and the three lists, each
    // with its title, the figures listed and every variable it reads.
    void printedForms()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedLendingBooks();
        CompanyName = "华通机电";
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString no = Lend(today, {{kScrew, "5"}, {kWasher, "2"}}, "样品");
        struct Printed {
            QString name, text;
        };
        QList<Printed> printed;
        QString next;
        // The handler captures next and printed by reference. Each name must therefore be assigned
        // before the print call it belongs to, or the text is filed under the previous form.
        SetPreviewHandler([&](const Report& r) {
            printed.append({next, r.renderText()});
            const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
            if (!dir.isEmpty()) r.exportPdf(QDir(dir).filePath(next + ".pdf"));
        });
        UnsuppliedNames unsupplied;
        TF_Khjhgl* w = Kept(F_Khjhgl);
        w->show();
        Settle();
        next = "khjh";
        w->previewDocument();
        next = "lent_lines";
        w->printLines(w->cxGrid11View, w->period1);
        w->cxPage->setCurrentIndex(TF_Khjhgl::CustomersTab);
        Settle();
        next = "lent_customers";
        w->printCustomers();
        next = "lent_customer_lines";
        w->printLines(w->cxGrid22View, w->period2);
        w->cxPage->setCurrentIndex(TF_Khjhgl::GoodsTab);
        Settle();
        next = "lent_goods";
        w->printGoods();
        // The handler refers to locals of this test, so it is removed before the first check,
        // which could return early and leave it pointing at variables that are gone.
        SetPreviewHandler(nullptr);
        // The count is checked first because the loop below uses the index of each printed form to
        // read expected, which has five entries in the order of printing.
        QCOMPARE(printed.size(), 5);
        // The figures are at cost: 5 screws at 5.5 give 27.5, and 2 washers at 1 bring the total
        // to 29.5.
        const struct {
            QStringList words;
        } expected[] = {{{"客户借货单", no, "华南商贸", "王五", "螺丝", "垫圈", "样品", "华通机电", "张三"}},
                        {{"客户借货统计", "华南商贸", no, "螺丝", "金额合计", "27.5", "29.5"}},
                        {{"借货客户统计", "华南商贸", "王五", "金额合计"}},
                        {{"客户借货统计", no, "垫圈"}},
                        {{"借货商品统计", "螺丝", "垫圈", "数量合计"}}};
        for (int i = 0; i < printed.size(); ++i)
            for (const QString& word : expected[i].words)
                QVERIFY2(printed[i].text.contains(word), qPrintable(printed[i].name + ": " + word));
        QCOMPARE(unsupplied.faults, QStringList());
        w->close();
        delete w;
    }
};

KZM_TEST(TestLendingWindows)

} // namespace test_lending_windows

#include "test_lending_windows.moc"
