// Several workstations processing the last of one material at the same
// moment. With stock below zero not allowed, four processes each enter ten
// processing orders of one product using one piece of the material (each
// accepted at line entry, the stock being twenty), then, all at once, post
// them: exactly
// twenty go through, every other is refused with the material and the stock
// left, and the material never goes below zero (each posting checks it again
// under the books' write lock, whatever the line entry saw).
#include "core/document.h"
#include "production/engine/cpjg_posting.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "productionfixture.h"
#include "testmain.h"
#include "workstations.h"

#include <QtTest>
#include <cstdio>

#include "production/engine/namespace.h"

namespace test_concurrent_processing {

using namespace production;
using namespace production_test;

namespace {

constexpr int kWorkers = 4;
constexpr int kOrdersEach = 10;

// Prints "ready" once its orders are entered, then, told to go, "posted <n>"
// and one line per refusal.
int Work(int)
{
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

        kzm_test::Workstations workers(kWorkers, db.path());
        QVERIFY(workers.waitUntilReady());
        workers.go();
        QCOMPARE(workers.finish(), QString());
        int posted = 0;
        QStringList refusals;
        for (const QString& line : workers.lines()) {
            if (line.startsWith("posted ")) posted += line.mid(7).toInt();
            else refusals << line.mid(8);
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
    return kzm_test::RaceMain<TestConcurrentProcessing>(argc, argv, Work);
}

KZM_TEST_MAIN(Main)

} // namespace test_concurrent_processing

#include "test_concurrent_processing.moc"
