// Receipts per second with several workstations posting at once.
//
//   benchmarks bench_throughput [receipts-per-process [processes]]
//
// For each engine (SQLite, then the server when one can be had, see
// benchserver.h): a new database with master data and a history of 500
// receipts; then one process alone posts `receipts` receipts, then
// `processes` processes post `receipts` each at the same moment, all for the
// same three suppliers, the same twenty goods, one warehouse and the cash
// account. Each receipt is entered as the receipt window enters it: its number
// reserved, its ten lines written under it, then posted. The clock runs from
// the moment every process is connected and ready until the last one is done.
// Prints receipts per second for both and their ratio.
#include "benchdata.h"
#include "benchmain.h"
#include "benchserver.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <memory>

#include "sales/engine/namespace.h"

namespace bench_throughput {

using namespace sales;

namespace {

constexpr int kLines = 10;

QStringList Column(const QString& sql)
{
    Query q(QStringLiteral("Codes"));
    q.setSql(sql);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) out << q.text(i, 0);
    return out;
}

// One workstation: connects, says "ready", waits for "go", posts its receipts.
int Worker(const QString& programDir, int count, quint32 seed)
{
    SetProgramDir(programDir);
    try {
        TF_DataModule dm(true);
        CurrentOperatorName = QStringLiteral("admin");
        const QStringList goods = Column(QStringLiteral("select g_sn from kzm_goods where g_sn<>'00000000' order by g_sn limit 20"));
        const QStringList suppliers = Column(QStringLiteral("select ghs_sn from kzm_ghsxx order by ghs_sn limit 3"));
        const QString date = QueryScalar(QStringLiteral("select max(j_jhrq) from kzm_jhd"));
        QRandomGenerator rng(seed);
        std::printf("ready\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return 2;
        for (int n = 0; n < count; ++n) {
            PurchaseReceipt r;
            r.date = date;
            r.docNo = ReserveReceiptNo(date);
            QList<int> picked;
            while (picked.size() < kLines) {
                const int g = int(rng.bounded(goods.size()));
                if (!picked.contains(g)) picked << g;
            }
            for (int g : picked)
                AddReceiptLine(PostingContext::Current(), r.docNo, goods[g], Money::fromRaw(qint64(rng.bounded(100, 20000)) * 100),
                               Money(int(rng.bounded(1, 100))));
            r.supplierCode = suppliers[int(rng.bounded(suppliers.size()))];
            r.warehouseCode = QStringLiteral("100001");
            r.handlerCode = QStringLiteral("100001");
            r.paid = rng.bounded(2) ? ReceiptPayable(r.docNo) : Money(5);
            r.settleMode = SettleRestPayable;
            r.accountCode = QStringLiteral("100001");
            if (const auto posted = PostPurchaseReceipt(PostingContext::Current(), r); !posted) throw DbError(posted.refusal(), {});
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "worker: %s\n%s\n", qPrintable(e.message()), qPrintable(e.statement().left(300)));
        return 1;
    }
    std::printf("done\n");
    return 0;
}

// Starts `processes` workers on the database of the program folder, lets them
// go at once and gives receipts per second (0 when a worker failed).
double Run(const QString& programDir, int processes, int receipts, quint32 seed)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < processes; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The benchmarks' program runs this one again as a worker.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("bench_throughput"), QStringLiteral("--worker"), programDir,
                  QString::number(receipts), QString::number(seed + w)});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000)) return 0;
        p->readLine();
    }
    QElapsedTimer t;
    t.start();
    for (auto& p : workers) {
        p->write("go\n");
        p->waitForBytesWritten();
    }
    bool ok = true;
    for (auto& p : workers) {
        ok = p->waitForFinished(1800000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && ok;
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    return ok ? processes * receipts / seconds : 0;
}

struct Figures {
    double alone = 0;
    double together = 0;
    bool booksRight = false;
};

Figures Measure(int receipts, int processes)
{
    BenchDatabase db;
    BenchDataOptions o;
    o.bulkReceipts = Sized(500, 10);
    const BenchData d = GenerateBenchData(o);
    Q_UNUSED(d);
    const qint64 before = QueryInt(QStringLiteral("select count(*) from kzm_jhd"));
    Figures f;
    f.alone = Run(db.path(), 1, receipts, 1000);
    f.together = Run(db.path(), processes, receipts, 2000);
    // The postings all arrived, under distinct numbers, and the cash account
    // still equals its journal.
    const qint64 expected = before + qint64(receipts) * (processes + 1);
    f.booksRight = QueryInt(QStringLiteral("select count(distinct j_sn) from kzm_jhd")) == expected &&
                   QueryInt(QStringLiteral("select count(*) from kzm_jhd")) == expected &&
                   QueryScalar(QStringLiteral("select yh_zje from kzm_yhzh where yh_sn='100001'")) ==
                       QueryScalar(QStringLiteral("select sum(xj_je) from kzm_xjyh where xj_kmmc='现金'"));
    std::printf("  one process:  %8.1f receipts/s\n  %d processes: %8.1f receipts/s (%.2f times)%s\n", f.alone, processes,
                f.together, f.alone > 0 ? f.together / f.alone : 0.0, f.booksRight ? "" : "  BOOKS WRONG");
    return f;
}

} // namespace

int Main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--worker") == 0)
        return Worker(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), quint32(std::atoi(argv[4])));
    const int receipts = argc > 1 ? std::atoi(argv[1]) : 100;
    const int processes = argc > 2 ? std::atoi(argv[2]) : 4;

    std::printf("SQLite, %d receipts of %d lines per process\n", receipts, kLines);
    const Figures a = Measure(receipts, processes);
    BenchServer server;
    if (!server.start()) {
        std::printf("no server run: %s\n", qPrintable(server.error()));
        return a.booksRight ? 0 : 1;
    }
    server.choose(true);
    std::printf("server (PostgreSQL)\n");
    const Figures b = Measure(receipts, processes);
    server.choose(false);
    std::printf("%-24s %12s %12s\n", "receipts per second", "SQLite", "server");
    std::printf("%-24s %12.1f %12.1f\n", "one process", a.alone, b.alone);
    std::printf("%-24s %12.1f %12.1f\n", QStringLiteral("%1 processes").arg(processes).toLatin1().constData(), a.together,
                b.together);
    return a.booksRight && b.booksRight ? 0 : 1;
}

KZM_BENCH(Main)

} // namespace bench_throughput
