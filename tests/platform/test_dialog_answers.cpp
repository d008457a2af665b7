// A dialog whose answer fails is closed for it, so that its exec() returns and
// the test fails now rather than waiting in the dialog's loop until ctest's
// timeout. The failing answers are planted in a copy of this program (run
// with KZM_PLANTED_ANSWER set), whose outcome this test reads.
#include "dialogs.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace test_dialog_answers {

bool Planted()
{
    return qEnvironmentVariableIsSet("KZM_PLANTED_ANSWER");
}

class TestDialogAnswers : public QObject {
    Q_OBJECT
private slots:
    // An answer that closes its dialog is left alone.
    void answerThatClosesPasses()
    {
        QDialog d;
        d.setObjectName(QStringLiteral("F_Planted"));
        AnswerNextDialog(QStringLiteral("F_Planted"), [](QDialog* shown) { shown->accept(); });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(PendingDialogAnswers(), 0);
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

    void failingAnswersFailTheTestAndLetItEnd_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("failure");
        QTest::newRow("check fails") << "plantedFailingCheck" << "planted check";
        QTest::newRow("click leaves open") << "plantedClickLeavesOpen" << "the answer left the dialog F_Planted open";
    }

    void failingAnswersFailTheTestAndLetItEnd()
    {
        QFETCH(QString, function);
        QFETCH(QString, failure);
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KZM_PLANTED_ANSWER"), QStringLiteral("1"));
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(), kzm_test::RestartArguments() << function);
        // A copy that still hung would be stopped here rather than by ctest.
        if (!copy.waitForFinished(120000)) {
            copy.kill();
            copy.waitForFinished();
            QFAIL("the planted dialog kept its test waiting");
        }
        const QString out = QString::fromUtf8(copy.readAll());
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit, qPrintable(out));
        QVERIFY2(copy.exitCode() != 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : TestDialogAnswers::") + function), qPrintable(out));
        QVERIFY2(out.contains(failure), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("exec returned 0")), qPrintable(out)); // rejected, and the test went on
        QVERIFY2(out.contains(QStringLiteral("Totals: ")), qPrintable(out));
    }
};

KZM_TEST(TestDialogAnswers)

} // namespace test_dialog_answers

#include "test_dialog_answers.moc"
