// Several workstations processing the last of one material at the same
// moment. With stock below zero not allowed, four processes each enter ten
// processing orders of one product using one piece of the material (each
// accepted at line entry, the stock being twenty), then, all at once, post
// them: exactly
// twenty go through, every other is refused with the material and the stock
// left, and the material never goes below zero (each posting checks it again
// under the books' write lock, whatever the line entry saw).
#include "core/datamodule.h"
#include "core/document.h"
#include "core/settings.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>

#include "production/engine/namespace.h"

namespace test_concurrent_processing {

using namespace production;
using namespace production_test;

namespace {

constexpr int kWorkers = 4;
constexpr int kOrdersEach = 10;

// Prints "posted <n>" and one line per refusal.
int RunWorker(int w, const QString& programDir)
{
    SetProgramDir(programDir);
    try {
        TF_DataModule dm(true);
        CurrentOperatorName = QStringLiteral("admin");
        const PostingContext ctx = PostingContext::Current();
        QStringList numbers;
        for (int i = 0; i < kOrdersEach; ++i) {
            const QString no = ReserveDocNo(ProcessingOrderKind(), kDate);
            const Outcome<qint64> line = AddProcessingProduct(ctx, no, QStringLiteral("P3"), M("1"));
            if (!line) {
                GiveUpDocNo(no);
                std::printf("refused %s\n", qPrintable(line.refusal()));
                continue;
            }
            numbers << no;
        }
        // Every workstation has its orders entered before any posts.
        std::printf("ready\n");
        std::fflush(stdout);
        char go[8];
        if (!std::fgets(go, sizeof go, stdin)) return 1;
        int posted = 0;
        for (const QString& no : std::as_const(numbers)) {
            const Outcome<int> r = PostProcessingOrder(ctx, {no, kMain, kHandler, kDept, kDate, QString()});
            if (r) {
                ++posted;
            } else {
                GiveUpDocNo(no);
                std::printf("refused %s\n", qPrintable(r.refusal()));
            }
        }
        std::printf("posted %d\n", posted);
    } catch (const DbError& e) {
        std::fprintf(stderr, "worker %d: %s\n", w, qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

class TestConcurrentProcessing : public QObject {
    Q_OBJECT
private slots:
    void fourWorkstationsNeverUseMoreThanTheStock()
    {
        TestDatabase db;
        SeedGoods();
        Formula("P3", "R1", kParts, "1");
        StockRow("R1", kParts, "20", "3");
        ExecSql("update kzm_xtcs set cs_kc=0");

        QList<QProcess*> workers;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KZM_TEST_ENGINE")); // the workers use this process's database
        for (int w = 0; w < kWorkers; ++w) {
            auto* p = new QProcess(this);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     kzm_test::RestartArguments() << QStringLiteral("--worker") << QString::number(w) << db.path());
            workers << p;
        }
        QByteArray output[kWorkers];
        for (int w = 0; w < kWorkers; ++w) {
            while (!output[w].contains("ready\n")) {
                QVERIFY(workers[w]->waitForReadyRead(600000));
                output[w] += workers[w]->readAllStandardOutput();
            }
        }
        for (QProcess* p : workers) p->write("go\n");
        int posted = 0;
        QStringList refusals;
        for (int w = 0; w < kWorkers; ++w) {
            QProcess* p = workers[w];
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
            output[w] += p->readAllStandardOutput();
            for (const QString& line : QString::fromUtf8(output[w]).split('\n', Qt::SkipEmptyParts)) {
                if (line == "ready") continue;
                if (line.startsWith("posted ")) posted += line.mid(7).toInt();
                else refusals << line.mid(8);
            }
        }
        QCOMPARE(posted, 20);
        QCOMPARE(refusals.size(), kWorkers * kOrdersEach - 20);
        for (const QString& r : std::as_const(refusals)) QCOMPARE(r, QString("商品原料一库存不足，当前库存0"));
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn='R1'"), QString("0"));
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='R1'"), QString("0"));
        QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn='P3'"), QString("20"));
        QCOMPARE(QueryScalar("select count(*) from kzm_scjgd"), QString("20"));
        QCOMPARE(QueryScalar("select count(*) from kzm_scjgdlb"), QString("20"));
        QCOMPARE(QueryScalar("select count(*) from kzm_scjgdpl"), QString("20"));
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        QCOMPARE(TotalsMismatch(), QString());
    }
};

// Started with --worker, the program is one of the workstations.
int Main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--worker") == 0) {
        QCoreApplication app(argc, argv);
        return RunWorker(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestConcurrentProcessing t;
    return QTest::qExec(&t, argc, argv);
}

KZM_TEST_MAIN(Main)

} // namespace test_concurrent_processing

#include "test_concurrent_processing.moc"
