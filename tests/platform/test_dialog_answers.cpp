// The watch over a test's dialogs and message boxes: a dialog whose answer
// fails is closed for it, a modal dialog or box that no answer takes is
// failed and closed within seconds, an answer no dialog took fails its test
// at the end, and so does an error box the test did not expect, so that a
// test fails now rather than waiting in a dialog's loop until ctest's
// timeout. The faults are planted in copies of this program (run with
// KZM_PLANTED_ANSWER set), whose outcome this test reads.
#include "dialogs.h"
#include "messages.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace test_dialog_answers {

bool Planted()
{
    return qEnvironmentVariableIsSet("KZM_PLANTED_ANSWER");
}

class TestDialogAnswers : public QObject {
    Q_OBJECT
    // The copies that run the planted faults, one each, all at once.
    QMap<QString, std::shared_ptr<QProcess>> copies_;

private slots:
    void initTestCase()
    {
        if (Planted()) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KZM_PLANTED_ANSWER"), QStringLiteral("1"));
        for (const char* function : {"plantedFailingCheck", "plantedClickLeavesOpen", "plantedUnansweredDialog",
                                     "plantedUnusedAnswer", "plantedMessageBox", "plantedRecordedErrorBox"}) {
            auto copy = std::make_shared<QProcess>();
            copy->setProcessEnvironment(env);
            copy->setProcessChannelMode(QProcess::MergedChannels);
            copy->start(QCoreApplication::applicationFilePath(),
                        kzm_test::RestartArguments() << QString::fromLatin1(function));
            copies_.insert(QString::fromLatin1(function), copy);
        }
    }

    void cleanupTestCase()
    {
        for (const auto& copy : std::as_const(copies_))
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished();
            }
    }

    // An answer that closes its dialog is left alone.
    void answerThatClosesPasses()
    {
        QDialog d;
        d.setObjectName(QStringLiteral("F_Planted"));
        AnswerNextDialog(QStringLiteral("F_Planted"), [](QDialog* shown) { shown->accept(); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // An error box the test says it expects, and an optional answer that no
    // dialog takes, let the test pass.
    void expectedErrorBoxAndOptionalAnswerPass()
    {
        MessageRecorder msgs;
        AnswerDialogIfShown([](QWidget*) { return false; }, [](QWidget*) {});
        ExpectErrorBox(QStringLiteral("种植的错误"));
        ShowError(QStringLiteral("数据库操作失败：种植的错误"));
        QCOMPARE(msgs.lastText(), QString("数据库操作失败：种植的错误"));
    }

    // Planted: a check of the answer fails; the dialog is rejected for it.
    void plantedFailingCheck()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        QDialog d;
        d.setObjectName(QStringLiteral("F_Planted"));
        AnswerNextDialog(QStringLiteral("F_Planted"), [](QDialog*) { QVERIFY2(false, "planted check"); });
        const int result = d.exec();
        qInfo("exec returned %d", result);
    }

    // Planted: the answer's click leaves the dialog open (a refused save).
    void plantedClickLeavesOpen()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        QDialog d;
        d.setObjectName(QStringLiteral("F_Planted"));
        auto* save = new QPushButton(QStringLiteral("保存"), &d);
        AnswerNextDialog(QStringLiteral("F_Planted"), [save](QDialog*) { save->click(); });
        const int result = d.exec();
        qInfo("exec returned %d", result);
    }

    // Planted: the answer waits for another dialog than the one that opens.
    void plantedUnansweredDialog()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        AnswerNextDialog(QStringLiteral("F_Other"), [](QDialog* shown) { shown->accept(); });
        QDialog d;
        d.setObjectName(QStringLiteral("F_Planted"));
        d.setWindowTitle(QStringLiteral("种植的窗口"));
        new QLabel(QStringLiteral("等待回答"), &d);
        const int result = d.exec();
        qInfo("exec returned %d", result);
    }

    // Planted: an answer registered for a dialog that never opens.
    void plantedUnusedAnswer()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        AnswerNextDialog(QStringLiteral("F_Never"), [](QDialog* shown) { shown->accept(); });
        DropDialogAnswers(); // forgetting it does not excuse it
    }

    // Planted: an error box without a recorder, as a product fault in a test
    // that expects no box at all shows one.
    void plantedMessageBox()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        ShowError(QStringLiteral("种植的错误"));
        qInfo("the box returned");
    }

    // Planted: error boxes a recorder takes, by kind and by text.
    void plantedRecordedErrorBox()
    {
        if (!Planted()) QSKIP("planted in the copy only");
        MessageRecorder msgs;
        ShowInfo(QStringLiteral("数据库操作失败：种植的语句"));
        qInfo("the test went on");
    }

    void plantedFaultsFailTheTestAndLetItEnd_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("check fails") << "plantedFailingCheck" << QStringList{"planted check", "exec returned 0"};
        QTest::newRow("click leaves open")
            << "plantedClickLeavesOpen" << QStringList{"the answer left the dialog F_Planted open", "exec returned 0"};
        QTest::newRow("dialog nobody answers")
            << "plantedUnansweredDialog"
            << QStringList{"the dialog 「种植的窗口」 (F_Planted, QDialog) waited 5 s for an answer that no test gave: "
                           "等待回答",
                           "exec returned 0"};
        QTest::newRow("answer never used")
            << "plantedUnusedAnswer"
            << QStringList{"Did not receive message: \"the answer to F_Never registered at test_dialog_answers.cpp:"};
        QTest::newRow("message box nobody answers")
            << "plantedMessageBox"
            << QStringList{"an error box the test did not expect: 「系统提示」 种植的错误",
                           "the dialog 「系统提示」 (QMessageBox) waited 5 s", "the box returned"};
        QTest::newRow("recorded error box")
            << "plantedRecordedErrorBox"
            << QStringList{"an error box the test did not expect: 「系统提示」 数据库操作失败：种植的语句",
                           "the test went on"};
    }

    void plantedFaultsFailTheTestAndLetItEnd()
    {
        QFETCH(QString, function);
        QFETCH(QStringList, said);
        QProcess* copy = copies_.value(function).get();
        QVERIFY(copy);
        // A copy that still hung would be stopped here rather than by ctest.
        if (!copy->waitForFinished(120000)) {
            copy->kill();
            copy->waitForFinished();
            QFAIL("the planted fault kept its test waiting");
        }
        const QString out = QString::fromUtf8(copy->readAll());
        QVERIFY2(copy->exitStatus() == QProcess::NormalExit, qPrintable(out));
        QVERIFY2(copy->exitCode() != 0, qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("FAIL!  : (\\w+::)*TestDialogAnswers::") + function)),
                 qPrintable(out));
        for (const QString& s : said) QVERIFY2(out.contains(s), qPrintable(s + QStringLiteral("\n") + out));
        QVERIFY2(out.contains(QStringLiteral("Totals: ")), qPrintable(out));
    }
};

KZM_TEST(TestDialogAnswers)

} // namespace test_dialog_answers

#include "test_dialog_answers.moc"
