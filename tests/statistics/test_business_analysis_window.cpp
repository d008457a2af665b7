// The business analysis window: it opens on today for every warehouse, the
// warehouse reruns the overview, F3 goes back to today, the daily and monthly
// tabs reset their period and view when entered, the charts follow the list,
// the three prints carry what the window shows, and the links open their
// windows as asked (the financial reports only with their right).
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "finance/cwbb.h"
#include "inventory/bsby.h"
#include "inventory/kccx.h"
#include "inventory/kcdb.h"
#include "messages.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "statistics/spcgtj.h"
#include "statistics/spxsph.h"
#include "statistics/spxstj.h"
#include "statistics/yyfx.h"
#include "statsfixture.h"
#include "statsgrids.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_business_analysis_window {

using namespace statistics;
using namespace stats_test;

namespace {

// Three passes rather than one, so that events queued while the first are being handled also run
// before a test looks at the window.
void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A key as the clerk presses it: to the control that has the focus.
void Press(QWidget* w, Qt::Key key)
{
    // focusWidget() is null when nothing in the application has the focus, and it may belong to
    // another window; in both cases the key goes to w itself, so F2 and F3 still reach the window
    // under test.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == w ? target : w, key);
}

// Reads the label's text, not a number, so comparisons cover the formatting too: "121.00 元" must
// match with its decimals and unit.
QString Figure(TF_Yyfx* w, const QString& name)
{
    return w->figure(name)->text();
}

// Does nothing unless KZM_WINDOW_SHOTS names a folder, so an ordinary run writes no files. The
// folder is made on first use.
void Shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Writes the form to a PDF beside the screenshots, for a person to look at.
void WritePdf(const std::function<void(Report&)>& load, const QString& name)
{
    // The report is built by load only when there is a folder to write to. It is a fresh one,
    // separate from the previews a test has recorded.
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    Report r;
    load(r);
    r.exportPdf(QDir(dir).filePath(name + QStringLiteral(".pdf")));
}

} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of links_data, so
// no test sees the window, database or role of another.
class TestBusinessAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        db_ = std::make_unique<TestDatabase>();
        // Built for its effect alone: nothing reads h, and it is gone when init returns.
        SalesHistory h;
    }
    void cleanup()
    {
        // Cleanup also runs after a failed check, which leaves the test function early; resets
        // written at the end of a test would then be skipped. The window goes first and the
        // database last, so the window never outlives its data.
        delete F_Yyfx;
        // An answer left waiting by a failed test would otherwise be given to a dialog of the next
        // one.
        DropDialogAnswers();
        CurrentOperatorRole.clear();
        db_.reset();
    }

    // Shown: today for all warehouses; March then for the second warehouse,
    // where nothing was sold; F3 back to today.
    void overview()
    {
        TF_Yyfx* w = Kept(F_Yyfx);
        w->show();
        Settle();
        const QDate today = QDate::currentDate();
        QCOMPARE(w->cxPage->currentIndex(), int(TF_Yyfx::OverviewTab));
        QCOMPARE(w->period1->from->date(), today);
        QCOMPARE(w->period1->to->date(), today);
        QCOMPARE(w->comCk->currentText(), QStringLiteral("所有仓库"));
        // Nothing in the books falls on the current day, so the figures are zero, and xsmll still
        // shows its percent sign.
        QCOMPARE(Figure(w, "xsds"), QStringLiteral("0"));
        QCOMPARE(Figure(w, "xsmll"), QStringLiteral("0%"));

        w->period1->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        Press(w, Qt::Key_F2);
        QCOMPARE(Figure(w, "date1"), QStringLiteral("2024-03-01"));
        QCOMPARE(Figure(w, "xsds"), QStringLiteral("3"));
        QCOMPARE(Figure(w, "xsthds"), QStringLiteral("1"));
        // The two amounts differ by 10.00 (131.00 and 121.00), so a mix-up of their labels would
        // show here.
        QCOMPARE(Figure(w, "xszje"), QStringLiteral("121.00 元"));
        // Amounts in yuan in the program's one money format.
        QCOMPARE(Figure(w, "xsje"), QStringLiteral("131.00 元"));
        QCOMPARE(Figure(w, "sskh"), QStringLiteral("0.00 元"));
        Shoot(w, "yyfx_overview");

        // No key or button follows: the change of warehouse must itself rerun the figures. For the
        // same March, xsds falls from 3 to 0.
        w->comCk->setCurrentIndex(w->comCk->findText(QStringLiteral("配料仓库")));
        QCOMPARE(Figure(w, "xsds"), QStringLiteral("0"));
        QCOMPARE(Figure(w, "cgds"), QStringLiteral("0"));

        Press(w, Qt::Key_F3);
        QCOMPARE(w->period1->from->date(), today);
        // date1 is a figure filled by the search, so this shows that F3 also reran the overview
        // and did not just move the date boxes.
        QCOMPARE(Figure(w, "date1"), today.toString("yyyy-MM-dd"));
        w->close();
    }

    // Entering a tab resets its period and view; the chart draws the list
    // as it stands, newest first.
    void dailyAndMonthlyTabs()
    {
        TF_Yyfx* w = Kept(F_Yyfx);
        w->show();
        Settle();
        const QDate today = QDate::currentDate();
        // The switch of tab triggers the reset, so the test's own dates have to be set after it;
        // set earlier, they would be overwritten.
        w->cxPage->setCurrentIndex(TF_Yyfx::DailyTab);
        QCOMPARE(w->period2->from->date(), QDate(today.year(), today.month(), 1));
        QVERIFY(w->rBg2->isChecked());
        w->period2->setDates(QDate(2024, 3, 1), QDate(2024, 4, 30));
        Press(w, Qt::Key_F2);
        QCOMPARE(Column(w->cxGrid1View, "yy_rq"),
                 (QStringList{"2024-04-02", "2024-03-20", "2024-03-15", "2024-03-12", "2024-03-10", "2024-03-01"}));
        Shoot(w, "yyfx_daily_table");
        w->rTb2->setChecked(true);
        // isHidden() tells whether the panel itself was hidden, whatever the state of the widgets
        // around it.
        QVERIFY(w->RzPanel_RBg->isHidden());
        QCOMPARE(w->DBChart_Tjh->labels().first(), QStringLiteral("2024-04-02"));
        QCOMPARE(w->DBChart_Tjh->values().first(), Money(2));
        QCOMPARE(w->DBChart_Tjh->axisTitle(), QStringLiteral("销售金额"));
        // Another entry of comNr redraws the chart from the rows already loaded, with no new
        // search: the value for 2024-04-02 goes from 2 to 1.
        w->comNr->setCurrentIndex(2);
        QCOMPARE(w->DBChart_Tjh->values().first(), Money(1));
        Shoot(w, "yyfx_daily_chart");

        w->cxPage->setCurrentIndex(TF_Yyfx::MonthlyTab);
        QCOMPARE(w->nian1->value(), today.year());
        QCOMPARE(w->yue1->value(), 1);
        QCOMPARE(w->yue2->value(), 12);
        // yue2 keeps its default of 12, so the search covers March to December 2024; April and
        // March are the months that come back.
        w->nian1->setValue(2024);
        w->nian2->setValue(2024);
        w->yue1->setValue(3);
        Press(w, Qt::Key_F2);
        QCOMPARE(Column(w->cxGrid2View, "js_rq"), (QStringList{"2024-04", "2024-03"}));
        Shoot(w, "yyfx_monthly_table");
        w->rTb3->setChecked(true);
        QCOMPARE(w->DBChart3->labels(), (QStringList{"2024-04", "2024-03"}));
        Shoot(w, "yyfx_monthly_chart");
        // A preset on the monthly tab changes nothing; F3 only acts on the first.
        const QString before = Figure(w, "date3");
        Press(w, Qt::Key_F3);
        QCOMPARE(Figure(w, "date3"), before);

        // Back on the daily tab: this month again, as a table.
        w->cxPage->setCurrentIndex(TF_Yyfx::DailyTab);
        // The tab was left showing its chart, with rTb2 checked, so this proves that entering it
        // again restores the table and its panel.
        QVERIFY(w->rBg2->isChecked());
        QVERIFY(!w->RzPanel_RBg->isHidden());
        QVERIFY(w->RzPanel_RTb->isHidden());
        QCOMPARE(w->period2->from->date(), QDate(today.year(), today.month(), 1));
        w->close();
    }

    void prints()
    {
        TF_Yyfx* w = Kept(F_Yyfx);
        w->show();
        Settle();
        // Must exist before the first print button is clicked, as it is what catches the previews.
        PreviewRecorder previews;
        w->period1->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w->btnSearch1->click();
        w->btn_Prin->click();
        QCOMPARE(previews.count(), 1);
        const auto& overview = previews.last();
        QCOMPARE(overview.var("xsds"), QStringLiteral("3"));
        QCOMPARE(overview.var("xszje"), QStringLiteral("121.00 元"));
        QCOMPARE(overview.var("date2"), QStringLiteral("2024-03-31"));
        QCOMPARE(overview.var("aName"), CurrentOperatorName);
        QVERIFY(!overview.variables.contains("drzl"));
        QVERIFY(overview.text.contains(QStringLiteral("营业(综合)分析")));
        QVERIFY(overview.text.contains(QStringLiteral("调拨单数：")));
        WritePdf([w](Report& r) { w->loadOverviewReport(r); }, "yyfx_overview");

        w->cxPage->setCurrentIndex(TF_Yyfx::DailyTab);
        w->period2->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        w->btnSearch2->click();
        w->btn_Prin2->click();
        QVERIFY(previews.last().text.contains(QStringLiteral("营业(每日)分析")));
        QVERIFY(previews.last().text.contains(QStringLiteral("统计时间：2024-03-01 至 2024-03-31")));
        WritePdf([w](Report& r) { w->loadDailyReport(r); }, "yyfx_daily");

        w->cxPage->setCurrentIndex(TF_Yyfx::MonthlyTab);
        w->nian1->setValue(2024);
        w->nian2->setValue(2024);
        w->yue1->setValue(1);
        w->yue2->setValue(3);
        w->btnSearch3->click();
        w->btn_Prin3->click();
        // The month is padded to two digits: 1 in yue1 prints as "01月".
        QCOMPARE(previews.last().var("date1"), QStringLiteral("2024年 01月"));
        QCOMPARE(previews.last().var("date2"), QStringLiteral("2024年 03月"));
        QVERIFY(previews.last().text.contains(QStringLiteral("营业(每月)分析")));
        QVERIFY(previews.last().text.contains(QStringLiteral("2024-03")));
        WritePdf([w](Report& r) { w->loadMonthlyReport(r); }, "yyfx_monthly");
        w->close();
    }

    // Each link opens its window as asked; the financial reports ask for
    // their right first.
    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("tab");        // the window's cxPage tab shown, -1 not checked
        QTest::addColumn<QString>("caption"); // "" not checked
        QTest::newRow("purchase statistics") << "cgqk" << "F_Spcgtj" << -1 << "";
        QTest::newRow("sales statistics") << "xsqk" << "F_Spxstj" << -1 << "";
        QTest::newRow("transfers on their query tab") << "kcdbqk" << "F_Kcdb" << 1 << "";
        QTest::newRow("losses on their query tab") << "bsbyqk" << "F_Bsby" << 1 << "";
        QTest::newRow("stock query with its caption") << "kczk" << "F_Kccx" << -1 << "库存商品变动查询";
        // The label named cwfx opens the sales ranking; the financial reports hang on fkskqk,
        // which has its own test below.
        QTest::newRow("sales ranking") << "cwfx" << "F_Spxsph" << -1 << "";
    }
    void links()
    {
        QFETCH(QString, link);
        QFETCH(QString, window);
        QFETCH(int, tab);
        QFETCH(QString, caption);
        TF_Yyfx* w = Kept(F_Yyfx);
        w->show();
        Settle();
        bool shown = false;
        int shownTab = -1;
        QString shownCaption;
        // Queued before the click, because the window opens modally and the click does not return
        // until it is closed. The lambda copies what the checks need while the dialog is still
        // there.
        AnswerNextDialog(window, [&](QDialog* d) {
            shown = d->isModal();
            if (auto* page = d->findChild<QTabWidget*>(QStringLiteral("cxPage"))) shownTab = page->currentIndex();
            shownCaption = d->windowTitle();
            d->close();
        });
        QTest::mouseClick(w->findChild<QLabel*>(link), Qt::LeftButton);
        QVERIFY(shown);
        // No answer left waiting means that the dialog which opened was the one named in window.
        QCOMPARE(PendingDialogAnswers(), 0);
        if (tab >= 0) QCOMPARE(shownTab, tab);
        if (!caption.isEmpty()) QCOMPARE(shownCaption, caption);
        // The overview stays as it was.
        QCOMPARE(w->cxPage->currentIndex(), int(TF_Yyfx::OverviewTab));
        w->close();
    }

    void financialReportsAskTheirRight()
    {
        // The role has every right in tjgl and the first nine in rcgl; its tenth digit is 0, and
        // that alone must refuse the financial reports.
        ExecSql("insert into kzm_role (r_sn, r_name, tjgl, rcgl) values ('100009', '统计', '1111111111', '1111111110')");
        CurrentOperatorRole = QStringLiteral("100009");
        TF_Yyfx* w = Kept(F_Yyfx);
        w->show();
        Settle();
        MessageRecorder msgs;
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("fkskqk")), Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{"您没有权限进行财务报表！"});
        QVERIFY(!finance::F_Cwbb);

        // Now the tenth digit is the only one set. The window stays open and the role code is
        // unchanged, so the right has to be read afresh at the click.
        ExecSql("update kzm_role set rcgl='0000000001' where r_sn='100009'");
        // Drops the refusal already recorded, so that the empty check below speaks for the second
        // click alone.
        msgs.clear();
        bool shown = false;
        AnswerNextDialog(QStringLiteral("F_Cwbb"), [&](QDialog* d) {
            shown = true;
            d->close();
        });
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("fkskqk")), Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(msgs.texts().isEmpty());
        w->close();
        // cleanup() deletes F_Yyfx but not this window, so it is removed here while the database
        // still exists.
        delete finance::F_Cwbb;
    }

private:
    // Owned for the length of one test: made in init, released as the last step of cleanup.
    std::unique_ptr<TestDatabase> db_;
};

KZM_TEST(TestBusinessAnalysisWindow)

} // namespace test_business_analysis_window

#include "test_business_analysis_window.moc"
