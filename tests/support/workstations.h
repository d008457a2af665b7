#pragma once
// Race tests: copies of the test program post into one set of books at the
// same moment, as several workstations would. The file's main runs the test
// class, or, started with "--worker <n> <program folder>", is workstation n:
//
//   int Work(int w) { ... post, print what happened ...; return 0; }
//   ...
//   int Main(int argc, char** argv) { return kzm_test::RaceMain<TestX>(argc, argv, Work); }
//   KZM_TEST_MAIN(Main)
//
// and the test starts them on its books and reads what they printed:
//
//   kzm_test::Workstations ws(4, db.path());
//   QCOMPARE(ws.finish(), QString());
//   for (const QString& line : ws.lines()) ...
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/settings.h"
#include "testmain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kzm_test {

// A workstation: `work` on the books of the program folder, logged in as
// admin. Its return is the exit code; a database failure or a broken rule of
// the test (std::runtime_error) is printed to stderr and exits 1.
inline int RunWorkstation(int w, const QString& programDir, int (*work)(int w))
{
    SetProgramDir(programDir);
    try {
        TF_DataModule dm(true);
        CurrentOperatorName = QStringLiteral("admin");
        return work(w);
    } catch (const DbError& e) {
        std::fprintf(stderr, "worker %d: %s\n", w, qPrintable(e.message()));
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "worker %d: %s\n", w, e.what());
    }
    return 1;
}

// The workstations of a race, started on the books of a program folder
// (the engine of this process: the workers use its database).
class Workstations {
public:
    Workstations(int count, const QString& programDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KZM_TEST_ENGINE"));
        for (int w = 0; w < count; ++w) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     RestartArguments() << QStringLiteral("--worker") << QString::number(w) << programDir);
            processes_.push_back(std::move(p));
            output_.append(QByteArray());
        }
    }

    // Waits until each workstation has printed the line "ready" (it has
    // entered its documents); false when one has not within ten minutes.
    bool waitUntilReady()
    {
        for (size_t w = 0; w < processes_.size(); ++w)
            while (!output_[w].contains("ready\n")) {
                if (!processes_[w]->waitForReadyRead(600000)) return false;
                output_[w] += processes_[w]->readAllStandardOutput();
            }
        return true;
    }

    // Lets every waiting workstation go on at once.
    void go()
    {
        for (auto& p : processes_) p->write("go\n");
    }

    // Waits for every workstation to end; what went wrong (one that did not
    // end within ten minutes, crashed or exited with a code), empty when
    // nothing did.
    QString finish()
    {
        for (size_t w = 0; w < processes_.size(); ++w) {
            QProcess* p = processes_[w].get();
            if (!p->waitForFinished(600000)) return QStringLiteral("workstation %1 did not end").arg(w);
            if (p->exitStatus() != QProcess::NormalExit) return QStringLiteral("workstation %1 crashed").arg(w);
            if (p->exitCode() != 0) return QStringLiteral("workstation %1 exited with %2").arg(w).arg(p->exitCode());
            output_[w] += p->readAllStandardOutput();
        }
        return {};
    }

    // Every line the workstations printed, one after the other, without
    // their "ready".
    QStringList lines() const
    {
        QStringList out;
        for (const QByteArray& o : output_)
            for (const QString& line : QString::fromUtf8(o).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (line != QLatin1String("ready")) out << line;
        return out;
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
    QList<QByteArray> output_;
};

// The main of a race test's file: workstation n running `work` when started
// with "--worker <n> <program folder>", the test class otherwise.
template <class Test>
int RaceMain(int argc, char** argv, int (*work)(int w))
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--worker") == 0)
        return RunWorkstation(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]), work);
    Test t;
    return QTest::qExec(&t, argc, argv);
}

} // namespace kzm_test
