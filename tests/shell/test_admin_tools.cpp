// The maintenance hub's branch, account-set and gift buttons, the first-use
// guide's steps and the help window.
#include "admin/fdsz.h"
#include "admin/sjql.h"
#include "admin/ztgl.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/rights.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "shell/guide.h"
#include "shell/rjbz.h"
#include "shell/xtwh.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_admin_tools {

using namespace sales;

namespace {

// Only sets the program-wide operator and account-set values; no password is checked. Calling it
// again in mid-test changes the role under windows that are already open.
void LogIn(const QString& role)
{
    CurrentOperatorName = "admin";
    CurrentOperatorRole = role;
    AccountSetName = "系统默认帐套";
    AccountSetFile = "kzm.mdb";
}

} // namespace

// The tests share a shape: build the database, log in where a role matters, record messages, take
// the window from Kept, and delete it by hand before the database goes out of scope.
class TestAdminTools : public QObject {
    Q_OBJECT
private slots:
    void init() { ClearProgramState(); }

    // One hub window serves both roles, so the test also shows that the role is read when an
    // action is triggered, not when the window is built.
    void branchFunctionsAreForTheAdministratorAlone()
    {
        TestDatabase db;
        // A role holding every right of the settings group.
        ExecSql("insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz) "
                "values ('100002', '店长', '11111', '111111', '11111111111111', '1111111', '111111', '111111111111', "
                "'111111111111', '1111111111111')");
        LogIn("100002");
        MessageRecorder messages;
        TF_Xtwh* hub = Kept(F_Xtwh);
        hub->show();
        QVERIFY(hub->btnSub->isVisible());
        for (QPushButton* hidden : {hub->btnZt, hub->btnZpgl, hub->btnJj}) QVERIFY(!hidden->isVisible());
        hub->btnFd->trigger();
        hub->btnFdData->trigger();
        // One refusal is recorded per triggered action, hence the same text twice.
        QCOMPARE(messages.texts(), QStringList({"只有系统管理员才能使用此功能！", "只有系统管理员才能使用此功能！"}));
        // The form pointers are still null, so a refused action leaves no window behind.
        QVERIFY(!F_Fdsz);
        QVERIFY(!F_FdExport);

        // The administrator gets the branch settings.
        LogIn(AdministratorRole);
        // The answer is queued before the trigger because the dialog is handled while the trigger
        // is still running. The pending count of 0 afterwards proves the dialog really opened;
        // otherwise the checks inside the lambda could be skipped unnoticed.
        AnswerNextDialog<TF_Fdsz>([](TF_Fdsz* d) {
            QCOMPARE(d->tsn->text(), QString("100001"));
            d->btnExit2->click();
        });
        hub->btnFd->trigger();
        QCOMPARE(PendingDialogAnswers(), 0);
        delete hub;
    }

    void guideStepsAndTheirChoices()
    {
        TestDatabase db;
        LogIn(AdministratorRole);
        MessageRecorder messages;
        TF_Guide* g = Kept(F_Guide);
        g->show();
        QCOMPARE(g->step(), 1);
        // The button caption follows the choice: 确定 while rData is checked, 下一步 once rUse is.
        QVERIFY(g->rData->isChecked());
        QCOMPARE(g->btnOK1->text(), QString("确定"));
        g->rUse->setChecked(true);
        QCOMPARE(g->btnOK1->text(), QString("下一步"));
        g->btnOK1->click();
        QCOMPARE(g->step(), 2);
        QCOMPARE(g->tname->text(), QueryScalar("select c_name from kzm_company"));

        // An empty full name stays on step 2 and writes nothing.
        g->tname->setText("  ");
        // Two blanks count as an empty name, so the test covers trimming as well.
        g->btnNext2->click();
        QCOMPARE(g->step(), 2);
        QVERIFY(!QueryScalar("select c_name from kzm_company").trimmed().isEmpty());
        g->tname->setText("甲公司");
        g->btnNext2->click();
        QCOMPARE(g->step(), 3);
        QCOMPARE(QueryScalar("select c_name from kzm_company"), QString("甲公司"));

        // Skipping the clearing asks, then moves on without touching the data.
        ExecSql("insert into kzm_log (log_note, a_name) values ('留下', 'admin')");
        // The inserted log row is the marker for clearing: it is counted as 1 after skipping and
        // as 0 after clearing.
        g->rClear4->setChecked(true);
        // The No covers the first question only. The first click therefore stays on step 3, and
        // the second, asked the same thing, reaches step 4.
        messages.answer(MsgAnswer::No);
        g->btnNext3->click();
        QCOMPARE(g->step(), 3);
        g->btnNext3->click();
        QCOMPARE(g->step(), 4);
        QCOMPARE(messages.texts(), QStringList({"您确定不清除任何数据，准备进行下一步吗？", "您确定不清除任何数据，准备进行下一步吗？"}));
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='留下'"), QString("1"));

        // Back to step 3 and clearing everything this time.
        g->findChild<QPushButton*>("btnPrev4")->click();
        QCOMPARE(g->step(), 3);
        g->rClear1->setChecked(true);
        // Emptied so that entry 0 is the question of the next click. value(0) yields an empty
        // string if nothing was asked, which fails the comparison instead of reading past the
        // list.
        messages.clear();
        g->btnNext3->click();
        QCOMPARE(messages.texts().value(0), QString("您确定要进行数据清理操做吗？"));
        QCOMPARE(g->step(), 4);
        QCOMPARE(QueryScalar("select count(*) from kzm_log where log_note='留下'"), QString("0"));
        // Clearing everything must still leave the admin account.
        QCOMPARE(Rows("select a_name from kzm_admin"), QStringList{"admin"});

        g->btnNext4->click();
        QCOMPARE(g->step(), 5);
        QVERIFY(g->rSele52->isChecked());
        QVERIFY(g->rSele51->isEnabled());

        // Choosing the sample data closes the guide at once.
        g->close();
        g->show();
        QCOMPARE(g->step(), 1);
        // Reopening restarts at step 1. No option is set here, so the click acts on the choice
        // that show() leaves standing.
        g->btnOK1->click();
        QVERIFY(!g->isVisible());
        delete g;
    }

    void theClearingOffersTheGuideFromTheHub()
    {
        TestDatabase db;
        LogIn(AdministratorRole);
        MessageRecorder messages;
        TF_Xtwh* hub = Kept(F_Xtwh);
        AnswerNextDialog<TF_Sjql>([](TF_Sjql* d) {
            QVERIFY(d->rSele12->isEnabled());
            QVERIFY(d->rSele12->isChecked());
            d->btnExit->click();
        });
        hub->btnClear->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        delete hub;
    }

    void helpShowsTheLocalPageFirst()
    {
        TestDatabase db;
        TF_Rjbz* h = Kept(F_Rjbz);
        h->show();
        QCOMPARE(h->cxPage->count(), 1);
        QCOMPARE(h->cxPage->tabText(0), QString("在线帮助"));
        QVERIFY(h->Web1->toPlainText().contains("使用帮助"));
        // No LogIn comes before this, and in that state the guide button is hidden.
        QVERIFY(!h->btn_Guide->isVisible());
        h->btn_Help->click();
        QCOMPARE(h->cxPage->count(), 2);
        QCOMPARE(h->cxPage->currentWidget(), h->Web2);
        // Closing and showing the same window drops the second tab again.
        h->close();
        h->show();
        QCOMPARE(h->cxPage->count(), 1);
        delete h;
    }
};

KZM_TEST(TestAdminTools)

} // namespace test_admin_tools

#include "test_admin_tools.moc"
