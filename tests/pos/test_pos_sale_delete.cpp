// Deleting a sale paid at the counter from the customer's accounts takes its
// counter bill with it: every table is as before the bill was rung up (the
// log, the daily changes and the batches apart, which a deletion keeps), a
// held bill stays held, and a failure at any statement leaves the sale whole.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "fixture.h"
#include "posfixture.h"
#include "pos/engine/posxs_th_posting.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>

#include "pos/engine/namespace.h"

namespace test_pos_sale_delete {

using namespace pos;
using namespace pos_test;

namespace {

// What a deletion keeps on purpose.
const QSet<QString> kKept = {"kzm_log", "kzm_tempspbd", "kzm_tkc"};

QStringList Differing(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList out;
    for (const QString& t : ChangedTables(a, b))
        if (!kKept.contains(t)) out << t;
    return out;
}

// The till's books with stock, money in the accounts and the day's and
// month's rows, and a bill held under a number of its own.
QString SeedBooks()
{
    SeedTill("1");
    Stock(kScrew, "20");
    Stock(kWasher, "50");
    ExecSql("update kzm_yhzh set yh_zje=100");
    BooksPlanted(); // the accounts' openings
    EnsureAnalysisDay(kDay);
    EnsureStockMonth(kDay.left(7));
    const QString held = NewBill({{kWasher, "2", "5"}});
    Must(HoldBill(Till(), {held, kCustomer, kAssistant, kMainWarehouse, ""}));
    return held;
}

struct Case {
    QList<Ring> lines;
    QString tendered;
    QString roundOff = "0";
    QString account = kCash;
};

} // namespace

} // namespace test_pos_sale_delete

Q_DECLARE_METATYPE(test_pos_sale_delete::Case)

namespace test_pos_sale_delete {

class TestPosSaleDelete : public QObject {
    Q_OBJECT
private slots:
    void deletedWithItsCounterBill_data()
    {
        QTest::addColumn<Case>("c");
        QTest::newRow("cash with change") << Case{{{kScrew, "8", "2"}, {kWasher, "2.5", "3", "0.9"}}, "30"};
        QTest::newRow("rounded off") << Case{{{kScrew, "8.17", "1"}}, "8", "0.17"};
        QTest::newRow("one goods on two lines into the bank")
            << Case{{{kScrew, "8", "1"}, {kScrew, "7.5", "2"}}, "23", "0", kBank};
    }

    void deletedWithItsCounterBill()
    {
        QFETCH(Case, c);
        TestDatabase db;
        const QString held = SeedBooks();
        const auto before = FullDump();
        const QString no = NewBill(c.lines);
        PosSale s = CashPayment(no, c.tendered, 2, c.roundOff);
        s.accountCode = c.account;
        Must(PostPosSale(Till(), s));
        QCOMPARE(Rows("select count(*) from kzm_posxsd where gl_djh=?", {no}), QStringList{"1"});

        Must(DeleteCustomerDocument(Till(), no, "收错了"));
        QCOMPARE(Differing(before, FullDump()), QStringList());
        QCOMPARE(Rows("select count(*) from kzm_posxssp where gl_djh=?", {no}), QStringList{"0"});
        QVERIFY(IsHeldBill(held));
    }

    // A return made at the till goes with its counter return; the bill it
    // refers to is kept while the return stands, and can go afterwards.
    void returnAtTheTillDeletedBeforeItsBill()
    {
        TestDatabase db;
        SeedBooks();
        const auto before = FullDump();
        const QString no = NewBill({{kScrew, "8", "2"}, {kWasher, "2", "1"}});
        Must(PostPosSale(Till(), CashPayment(no, "20")));
        const auto sold = FullDump();
        const PosReturnLine line = Must(WithReturnQuantity(Must(ReturnableLines(no, kScrew)).first(), Money(1)));
        const QString ret = Must(PostPosReturn(Till(), {no, {line}, Money(8), 2})).docNo;

        const auto returned = FullDump();
        QCOMPARE(DeleteCustomerDocument(Till(), no, "收错了").refusal(), QStringLiteral("该销售单已有前台退货，请先删除退货单！"));
        QCOMPARE(Differing(returned, FullDump()), QStringList());

        Must(DeleteCustomerDocument(Till(), ret, "退错了"));
        QCOMPARE(Differing(sold, FullDump()), QStringList());
        Must(DeleteCustomerDocument(Till(), no, "收错了"));
        QCOMPARE(Differing(before, FullDump()), QStringList());
    }

    // A failure anywhere in the deletion leaves the sale and its counter
    // bill as they were.
    void failureAtEveryStatement()
    {
        TestDatabase db;
        SeedBooks();
        const QString no = NewBill({{kScrew, "8", "2"}, {kWasher, "2", "1"}});
        Must(PostPosSale(Till(), CashPayment(no, "20")));
        int statements = 0;
        const QString err =
            CheckFailureAtEveryStatement([&] { Must(DeleteCustomerDocument(Till(), no, "收错了")); }, &statements);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(statements > 10);
        QCOMPARE(Rows("select count(*) from kzm_posxsd where gl_djh=?", {no}), QStringList{"1"});
        QCOMPARE(Rows("select count(*) from kzm_posxssp where gl_djh=?", {no}), QStringList{"2"});
    }
};

KZM_TEST_GUILESS(TestPosSaleDelete)

} // namespace test_pos_sale_delete

#include "test_pos_sale_delete.moc"
