// A second copy of the program for the tests of several copies on one
// database: it enters receipts through the routines the receipt window uses
// (reserve the number, add lines, post).
//
//   posting_worker post <program folder> <date> <count> <seed>
//       posts <count> receipts of the date, each of one to four lines of
//       random goods, and prints "done".
//   posting_worker hold <program folder> <date>
//       reserves a number of the date, enters two lines under it, prints the
//       number and waits (until it is killed).
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/settings.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

#include "purchasing/engine/namespace.h"

using namespace purchasing;

namespace {

PurchaseReceipt Receipt(const QString& docNo, const QString& date, Money paid)
{
    PurchaseReceipt r;
    r.docNo = docNo;
    r.supplierCode = QStringLiteral("100002");
    r.warehouseCode = QStringLiteral("100001");
    r.handlerCode = QStringLiteral("100002");
    r.date = date;
    r.paid = paid;
    r.settleMode = SettleRestPayable;
    r.accountCode = QStringLiteral("100001");
    return r;
}

void Post(const QString& date, int count, quint32 seed)
{
    QStringList goods;
    Query q(QStringLiteral("WorkerGoods"));
    q.setSql(QStringLiteral("select g_sn from kzm_goods where g_sn<>'00000000' order by id"));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) goods << q.text(i, 0);
    QRandomGenerator rnd(seed);
    for (int n = 0; n < count; ++n) {
        const QString no = ReserveReceiptNo(date);
        const int lines = 1 + int(rnd.bounded(4));
        for (int l = 0; l < lines; ++l)
            AddReceiptLine(PostingContext::Current(), no, goods[int(rnd.bounded(int(goods.size())))], Money(1 + int(rnd.bounded(20))),
                           Money(1 + int(rnd.bounded(9))));
        const auto posted = PostPurchaseReceipt(PostingContext::Current(), Receipt(no, date, Money(int(rnd.bounded(3)))));
        if (!posted) throw DbError(posted.refusal(), {});
    }
    std::printf("done\n");
}

void Hold(const QString& date)
{
    const QString no = ReserveReceiptNo(date);
    AddReceiptLine(PostingContext::Current(), no, QStringLiteral("10010001"), Money(3), Money(7));
    AddReceiptLine(PostingContext::Current(), no, QStringLiteral("10010002"), Money(2), Money(5));
    std::printf("%s\n", qPrintable(no));
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    try {
        SetProgramDir(args[2]);
        TF_DataModule dm(true);
        CurrentOperatorName = QStringLiteral("admin");
        if (args[1] == QLatin1String("post") && args.size() == 6) Post(args[3], args[4].toInt(), args[5].toUInt());
        else if (args[1] == QLatin1String("hold")) Hold(args[3]);
        else return 2;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n%s\n%s\n", qPrintable(e.message()), qPrintable(e.statement()), qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
