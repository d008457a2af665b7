// Program shell: single instance, the exit question, backups.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/engine.h"
#include "shell/app.h"
#include "shell/mainform.h"
#include "shell/singleinstance.h"
#include "messages.h"
#include "outage.h"
#include "shots.h"
#include "testmain.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

#include "sales/engine/namespace.h"

namespace test_shell {

using namespace sales;

// Checks the shell through its public surface: Qt's translated widgets, the lock that keeps a
// second copy out, the waiting notice, the exit question, backups and the main window's
// activation. Tests that touch the books open their own TestDatabase first and build the main form
// on it, then read results back from the tables, the status bar notice and the recorded messages.
// Operator, account set and backup flag are program globals, so a test sets those it relies on
// before it acts. Answers to message boxes are likewise queued before the call that asks.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    // Qt's own dialogs, menus and standard buttons speak Chinese once the
    // program loaded Qt's translation.
    void qtTextsInChinese()
    {
        QVERIFY(LoadQtTranslation(*qApp));
        // The loaded translators are children of the application object, which is how the guard
        // finds them. It also runs when a check returns early, so later tests don't inherit
        // Chinese texts.
        const auto restore = qScopeGuard([] {
            for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        });
        QFileDialog files(nullptr, QStringLiteral("导出到Excel"));
        // Only Qt's own dialog has child widgets to search; a native one would leave lookInLabel
        // unfound.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QVERIFY2(!lookIn->text().contains(QLatin1String("Look in")), qPrintable(lookIn->text()));
        QStringList buttons;
        for (QPushButton* b : files.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>()) buttons << b->text();
        QVERIFY2(buttons.join(u' ').contains(QStringLiteral("取消")), qPrintable(buttons.join(u' ')));
        // In save mode the accept button reads "Save" when untranslated, so its absence shows the
        // translation reached it.
        QVERIFY2(!buttons.join(u' ').contains(QLatin1String("Save")), qPrintable(buttons.join(u' ')));

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

        QLineEdit edit;
        edit.setText(QStringLiteral("螺丝"));
        // Qt hands ownership of this menu to the caller, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (QAction* a : menu->actions()) items << a->text();
        QVERIFY2(items.join(u' ').contains(QStringLiteral("复制")), qPrintable(items.join(u' ')));
    }

    void singleInstance()
    {
        // A folder of its own keeps the test apart from a copy of the program running on the same
        // machine.
        QTemporaryDir run;
        SingleInstance first("Morrin工业进销存管理系统", run.path());
        QVERIFY(first.acquired());
        {
            SingleInstance second("Morrin工业进销存管理系统", run.path());
            QVERIFY(!second.acquired());
        }
        // The first instance still holds its place here, so this shows that a different name in
        // the same folder does not collide.
        SingleInstance other("另一个程序", run.path());
        QVERIFY(other.acquired());
    }

    // A save that waits for another workstation's says so in the status bar
    // while it waits, and the notice goes with the wait.
    void saveWaitingForAnotherSaysSo()
    {
        if (!engine::IsServer()) QSKIP("workstations share books on the server");
        TestDatabase db;
        CurrentOperatorName = "admin";
        TF_MainForm form;
        const QString conn = QStringLiteral("another_workstation");
        // Declared outside the inner block so that it runs after the connection objects there are
        // gone; Qt wants no live QSqlDatabase or query on a connection when it is removed.
        // Clearing the hook matters too, as it refers to locals of this test.
        const auto drop = qScopeGuard([&] {
            SetStatementHook({});
            QSqlDatabase::removeDatabase(conn);
        });
        {
            QSqlDatabase other = kzm_test::OtherConnection(conn, QueryScalar("select current_database()"));
            QVERIFY2(other.isOpen(), qPrintable(other.lastError().text()));
            QSqlQuery saving(other);
            // The other workstation is in the middle of a save.
            QVERIFY(saving.exec("begin"));
            // A transaction-level advisory lock is held until its transaction ends, so the save
            // below has to wait for this connection's commit.
            QVERIFY(saving.exec("select pg_advisory_xact_lock(7355608)"));
            QString said;
            // Everything runs in one thread, so the hook must end the other save itself: it first
            // records the notice, then commits, which frees the lock the save is after.
            SetStatementHook([&](const QString& sql) {
                if (!sql.contains("pg_advisory_xact_lock(")) return;
                // A hidden notice is recorded as empty text, so a leftover tooltip cannot pass for
                // a shown one.
                said = form.RzStatusPane_Notice->isHidden() ? QString() : form.RzStatusPane_Notice->toolTip();
                if (!qEnvironmentVariableIsEmpty("KZM_WINDOW_SHOTS")) {
                    form.resize(1366, 740);
                    form.layout()->activate();
                    ShootWindow(&form, "save-waiting-for-another-workstation");
                }
                QSqlQuery(other).exec("commit"); // its save ends
            });
            RunInTransaction([] { ExecSql("insert into kzm_dw (dw_sn, dw_name) values ('100101', '箱')"); });
            QVERIFY2(said.contains("正在等待另一台工作站保存完成"), qPrintable(said));
            QVERIFY(form.RzStatusPane_Notice->isHidden());
            QCOMPARE(QueryScalar("select dw_name from kzm_dw where dw_sn='100101'"), QString("箱"));
        }
    }

    void exitQuestion()
    {
        TestDatabase db;
        CurrentOperatorName = "admin";
        TF_MainForm form;
        MessageRecorder msgs;
        // No must stop the exit and leave the log empty.
        msgs.answer(MsgAnswer::No);
        QVERIFY(!form.confirmExit());
        QCOMPARE(msgs.messages().size(), 1);
        QCOMPARE(msgs.messages()[0].text, QString("是否要退出系统？"));
        QCOMPARE(msgs.messages()[0].title, QString("信息提醒"));
        QCOMPARE(QueryScalar("select count(*) from kzm_log"), QString("0"));

        // Yes: the exit is logged, and with backup on exit a copy is made.
        QTemporaryDir backups;
        ExecSql("insert into kzm_backup (back_path) values (?)", {backups.path()});
        BackupOnExitFlag = "1";
        AccountSetFile = "kzm.mdb";
        AccountSetName = "系统默认帐套";
        msgs.answer(MsgAnswer::Yes);
        QVERIFY(form.confirmExit());
        QCOMPARE(QueryScalar("select log_note from kzm_log"), QString("退出系统"));
        QCOMPARE(QueryScalar("select a_name from kzm_log"), QString("admin"));
        const QStringList files = QDir(backups.path()).entryList({"*.DAT"});
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].startsWith("系统默认帐套"));
    }

    // A timed or exit backup that cannot be made is said and logged: a notice
    // in the status bar for the timer (no box in the middle of work), which
    // goes once a later backup succeeds, and a message at the exit.
    void failedBackupsAreSaid()
    {
        TestDatabase db;
        CurrentOperatorName = "admin";
        AccountSetFile = "kzm.mdb";
        AccountSetName = "系统默认帐套";
        TF_MainForm form;
        MessageRecorder msgs;
        const QString missing = db.path() + "/没有这个目录";
        // The same wording is expected in the status bar, the log and the exit warning, the first
        // two with "自动" in front.
        const QString refusal = "备份失败：备份目录不存在 " + QDir::toNativeSeparators(missing);
        ExecSql("insert into kzm_backup (back_path) values (?)", {missing});
        // A single-shot timer turns inactive once it fires, which is how tick knows the backup
        // attempt has run; a repeating one would stay active.
        form.TimerBackUp->setSingleShot(true);
        auto tick = [&] {
            form.TimerBackUp->start(1);
            QTRY_VERIFY(!form.TimerBackUp->isActive());
        };

        QVERIFY(form.RzStatusPane_Notice->isHidden());
        tick();
        QVERIFY(!form.RzStatusPane_Notice->isHidden());
        QVERIFY2(form.RzStatusPane_Notice->toolTip().endsWith("自动" + refusal), qPrintable(form.RzStatusPane_Notice->toolTip()));
        QVERIFY(msgs.messages().isEmpty());
        QCOMPARE(Rows("select log_note from kzm_log"), QStringList({"自动" + refusal}));

        // Root may write regardless of permission bits, so the refusal can't be provoked as root.
        if (geteuid() != 0) {
            // A folder the program may not write to.
            QTemporaryDir locked;
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            ExecSql("update kzm_backup set back_path=?", {locked.path()});
            tick();
            // Write permission returns before the check, because a failing QVERIFY2 leaves the
            // function at once.
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QVERIFY2(form.RzStatusPane_Notice->toolTip().contains("无法写入"), qPrintable(form.RzStatusPane_Notice->toolTip()));
        }

        QTemporaryDir backups;
        ExecSql("update kzm_backup set back_path=?", {backups.path()});
        tick();
        QVERIFY(form.RzStatusPane_Notice->isHidden());
        QCOMPARE(QDir(backups.path()).entryList({"*.DAT"}).size(), 1);

        // Emptied so that the last comparison sees just the rows of the exit.
        ExecSql("delete from kzm_log");
        ExecSql("update kzm_backup set back_path=?", {missing});
        BackupOnExitFlag = "1";
        msgs.answer(MsgAnswer::Yes);
        // A failed backup does not hold the exit back: confirmExit still returns true.
        QVERIFY(form.confirmExit());
        // Reset before the checks, since the flag is global and a failing check would leave it on.
        BackupOnExitFlag = "0";
        // Message 0 is the exit question, message 1 the backup warning.
        QCOMPARE(msgs.messages().size(), 2);
        QCOMPARE(msgs.messages()[1].kind, MsgKind::Warning);
        QVERIFY2(msgs.messages()[1].text.contains(refusal), qPrintable(msgs.messages()[1].text));
        // Ordered by id, the exit is logged before the backup failure.
        QCOMPARE(Rows("select log_note from kzm_log order by id"), QStringList({"退出系统", "自动" + refusal}));
    }

    void activationKeepsRunningRows()
    {
        TestDatabase db;
        TF_MainForm form;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // The first seven characters give the month: "2013-05-03" becomes "2013-05".
        const QString month = today.left(7);
        form.FormActivate();
        // The second activation must find the rows of the first and add none.
        form.FormActivate();
        QCOMPARE(QueryScalar("select count(*) from kzm_tempyyfx where yy_rq=?", {today}), QString("1"));
        // One month row per warehouse, created once.
        QCOMPARE(QueryScalar("select count(*) from kzm_kcjs where js_rq=?", {month}),
                 QueryScalar("select count(*) from kzm_ckxx"));
        QVERIFY(form.windowTitle().startsWith("Zelvo工业进销存管理系统 ["));
        QVERIFY(form.windowTitle().endsWith("] 2013V1"));
    }

    void backupFileName()
    {
        // Single-digit parts show the zero padding, and the year keeps two digits: 3 May 2013,
        // 14:05:09 gives 13_05_03_14_05_09.
        const QDateTime at(QDate(2013, 5, 3), QTime(14, 5, 9));
        const QString expected = "/bak/系统默认帐套13_05_03_14_05_09.DAT";
        QCOMPARE(TF_MainForm::BackupFileName("/bak", "系统默认帐套", at), expected);
        // A folder already ending in a slash gets no second one.
        QCOMPARE(TF_MainForm::BackupFileName("/bak/", "系统默认帐套", at), expected);
    }
};

KZM_TEST(TestShell)

} // namespace test_shell

#include "test_shell.moc"
