// Several workstations posting at the same moment: four processes post 100
// receipts each for the same supplier, goods and cash account into one
// database. Afterwards the books read as if the postings ran one after the
// other: distinct numbers, every header equal to its lines, stock per
// warehouse adding up to the goods totals, the supplier's last ledger balance
// equal to its balance column, the account balance equal to its journal and
// the moving average cost equal to the average of all purchases.
//
// Each process numbers its receipts as the receipt window does: it reserves
// the next number of the date, writes its lines under it, then posts.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgjh_rules.h"
#include "testmain.h"
#include "workstations.h"

#include <cmath>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_concurrent_posting {

using namespace purchasing;

using namespace purchase_test;

namespace {

constexpr int kWorkers = 4;
constexpr int kReceipts = 100;
const QString kDate = QStringLiteral("2026-03-02");

// Line values of receipt i of worker w: varied so that every posting moves
// the average cost.
Line LineOf(const QString& goods, int w, int i)
{
    const int price = 3 + (w * 7 + i * 3) % 11;
    const int qty = 1 + (w + i) % 5;
    return {goods, QString::number(price) + QStringLiteral(".25"), QString::number(qty)};
}

int Work(int w)
{
    for (int i = 0; i < kReceipts; ++i) {
        PurchaseReceipt r;
        r.docNo = ReserveReceiptNo(kDate);
        for (const QString& g : {kScrew, kWasher}) {
            const Line l = LineOf(g, w, i);
            AddReceiptLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty));
        }
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = kDate;
        r.paid = Money::fromString(QStringLiteral("5"));
        r.settleMode = SettleRestPayable;
        r.accountCode = kCash;
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
    }
    return 0;
}

} // namespace

class TestConcurrentPosting : public QObject {
    Q_OBJECT
private slots:
    void fourWorkstationsPostAsIfOneAfterAnother()
    {
        TestDatabase db;
        SeedMasterData();

        kzm_test::Workstations workers(kWorkers, db.path());
        QCOMPARE(workers.finish(), QString());

        const int total = kWorkers * kReceipts;
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString::number(total));
        QCOMPARE(QueryScalar("select count(distinct j_sn) from kzm_jhd"), QString::number(total));
        // The numbers of the day follow one another without gaps, and no
        // reservation or line entered under one is left behind.
        QCOMPARE(QueryScalar("select min(j_sn) || ' ' || max(j_sn) from kzm_jhd"),
                 QStringLiteral("CJ260302010001 CJ260302%1").arg(10000 + total, 6, 10, QLatin1Char('0')));
        QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhsp l join kzm_jhd h on h.j_sn=l.j_sn"), QString::number(2 * total));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhsp"), QString::number(2 * total));
        // Every header equals its own lines in the movement journal.
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd h where h.j_yfje + h.j_yhje <> "
                             "(select sum(l.gl_zje) from kzm_goodslist l where l.gl_djh=h.j_sn)"),
                 QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd h where h.j_yfje + h.j_yhje <> "
                             "(select sum(l.jh_zje) from kzm_jhsp l where l.j_sn=h.j_sn)"),
                 QString("0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_goodslist"), QString::number(2 * total));
        // Stock per warehouse adds up to each goods' total, which is what was bought.
        for (const QString& g : {kScrew, kWasher}) {
            Money qty;
            for (int w = 0; w < kWorkers; ++w)
                for (int i = 0; i < kReceipts; ++i) qty += Money::fromString(LineOf(g, w, i).qty);
            QCOMPARE(QueryScalar("select sum(kc_sl) from kzm_kcsp where g_sn=?", {g}), qty.toString());
            QCOMPARE(QueryScalar("select g_kc from kzm_goods where g_sn=?", {g}), qty.toString());
            // The moving average cost is what the journal's postings give when
            // replayed one after the other in their order.
            Query j(QStringLiteral("Journal"));
            j.setSql("select gl_dj, gl_sl, gl_zje from kzm_goodslist where g_sn=? order by id", {g});
            j.open();
            // (The rule itself, halves to even, is the posting test's; here
            // only the order matters.)
            Money kc, average;
            for (j.first(); !j.eof(); j.next()) {
                const Money n = j.money("gl_sl");
                average = MovingAverage(kc, average, n, j.money("gl_dj"), j.money("gl_zje"));
                kc += n;
            }
            const Money stored = Money::fromString(QueryScalar("select g_pjjj from kzm_goods where g_sn=?", {g}));
            QVERIFY2(stored == average, qPrintable(QString("%1: %2 vs %3").arg(g, stored.toString(), average.toString())));
        }
        // The supplier's running balance: the last ledger row holds the balance
        // column, and every row continues the one before it.
        QCOMPARE(QueryScalar("select k_ljje from kzm_ysyfk where k_ghskh=? order by id desc limit 1", {kSupplier}),
                 QueryScalar("select ghs_lwje from kzm_ghsxx where ghs_sn=?", {kSupplier}));
        QCOMPARE(QueryScalar("select count(*) from kzm_ysyfk a join kzm_ysyfk b on b.id = "
                             "(select min(c.id) from kzm_ysyfk c where c.k_ghskh=a.k_ghskh and c.id>a.id) "
                             "where round(a.k_ljje + b.k_yfje - b.k_sfje - b.k_yhje, 4) <> round(b.k_ljje, 4)"),
                 QString("0"));
        // The cash account's balance is its journal.
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn=?", {kCash}),
                 QueryScalar("select sum(xj_je) from kzm_xjyh where xj_kmmc='现金'"));
        QCOMPARE(QueryScalar("select sum(xj_je) from kzm_xjyh"), QString::number(-5 * total));
    }
};

// Started with --worker, the program is one of the workstations.
int Main(int argc, char** argv)
{
    return kzm_test::RaceMain<TestConcurrentPosting>(argc, argv, Work);
}

KZM_TEST_MAIN(Main)

} // namespace test_concurrent_posting

#include "test_concurrent_posting.moc"
