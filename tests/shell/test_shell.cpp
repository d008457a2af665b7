// Program shell: single instance, the exit question, backups.
#include "core/comm.h"
#include "core/dcomm.h"
#include "shell/mainform.h"
#include "shell/singleinstance.h"
#include "messages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "sales/engine/namespace.h"

using namespace sales;

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void singleInstance()
    {
        QTemporaryDir run;
        SingleInstance first("Morrin工业进销存管理系统", run.path());
        QVERIFY(first.acquired());
        {
            SingleInstance second("Morrin工业进销存管理系统", run.path());
            QVERIFY(!second.acquired());
        }
        SingleInstance other("另一个程序", run.path());
        QVERIFY(other.acquired());
    }

    void exitQuestion()
    {
        TestDatabase db;
        CurrentOperatorName = "admin";
        TF_MainForm form;
        MessageRecorder msgs;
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

    void activationKeepsRunningRows()
    {
        TestDatabase db;
        TF_MainForm form;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString month = today.left(7);
        form.FormActivate();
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
        const QDateTime at(QDate(2013, 5, 3), QTime(14, 5, 9));
        const QString expected = "/bak/系统默认帐套13_05_03_14_05_09.DAT";
        QCOMPARE(TF_MainForm::BackupFileName("/bak", "系统默认帐套", at), expected);
        QCOMPARE(TF_MainForm::BackupFileName("/bak/", "系统默认帐套", at), expected);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
