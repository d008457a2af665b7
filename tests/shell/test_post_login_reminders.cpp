// The reminders after login follow the start-up switch: shown while it is
// "0", ticking "程序启动时不再弹出本窗口" stores "1", and the next login
// shows nothing; unticked again, the window comes back.
#include "core/dcomm.h"
#include "daily/sjtx.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "shell/mainform.h"
#include "testmain.h"

#include <QCheckBox>
#include <QTimer>
#include <QtTest>

#include "daily/engine/namespace.h"

namespace test_post_login_reminders {

using namespace daily;

class TestPostLoginReminders : public QObject {
    Q_OBJECT
private slots:
    void remindersFollowTheSwitch()
    {
        TestDatabase db;
        MessageRecorder msgs;
        ExecSql("update kzm_txdisp set t_mryt='0'"); // no daily tip in the way
        TF_MainForm main;
        const auto login = [&](bool expectReminders, bool tick) {
            // What a login leaves running: the one-shot timer of the windows after login.
            bool shown = false;
            if (expectReminders)
                AnswerNextDialog<TF_Sjtx>([&](TF_Sjtx* w) {
                    shown = true;
                    QCOMPARE(w->windowTitle(), QString("今日事件提醒"));
                    QCOMPARE(w->chkTc->isChecked(), false);
                    w->chkTc->setChecked(tick);
                    w->close();
                });
            main.Timer1->start();
            QTRY_VERIFY_WITH_TIMEOUT(!main.Timer1->isActive(), 2000);
            QTest::qWait(50);
            QCOMPARE(shown, expectReminders);
            if (!expectReminders) QCOMPARE(F_Sjtx && F_Sjtx->isVisible(), false);
            DropDialogAnswers();
        };
        login(true, true);
        QCOMPARE(QueryScalar("select t_sjtx from kzm_txdisp"), QString("1"));
        login(false, false);
        ExecSql("update kzm_txdisp set t_sjtx='0'");
        login(true, false);
        QCOMPARE(QueryScalar("select t_sjtx from kzm_txdisp"), QString("0"));
        QVERIFY(msgs.texts().isEmpty());
    }
};

KZM_TEST(TestPostLoginReminders)

} // namespace test_post_login_reminders

#include "test_post_login_reminders.moc"
