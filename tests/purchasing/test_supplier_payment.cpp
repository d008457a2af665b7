// Supplier payments for one purchase receipt and spread over the open
// receipts: the receipts credited, the allocation and payment rows, the
// ledger row and balance, the journal row and account, the purchase figures a
// write-off lowers; refusals; a failure at any statement; the deletion of a
// receipt a payment credited.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/settlement.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "settlementchecks.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>
#include <stdexcept>

#include "purchasing/engine/namespace.h"

namespace test_supplier_payment {

using namespace purchasing;
using namespace purchase_test;
using settlement_test::BooksDisagree;
using settlement_test::MoneyRows;
using settlement_test::Named;

namespace {

// Falls after both receipts of the tests but in their month. Payment numbers carry the day as
// yyMMdd, so payments() expects them to begin with GF240320.
const QString kDay = QStringLiteral("2024-03-20");
// Planted as the balance of all accounts, and handed to BooksDisagree as the figure to reckon
// from.
const Money kOpening = Money(1000);

// Turns a refusal into an exception carrying its text, so a refused deletion can't pass unnoticed,
// in a test's body or in a lambda handed to a check.
void Deleted(const Outcome<>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
}

// The balances are written straight to the table, with no document behind them, so BooksPlanted
// has to come after the update.
void SeedBooks()
{
    SeedMasterData();
    ExecSql("update kzm_yhzh set yh_zje=?", {kOpening});
    BooksPlanted(); // the accounts' openings
}

// One screw at a price of `amount`, so the receipt's total is the amount itself. With nothing paid
// and the rest payable, all of it stays open for a payment to credit.
QString PostOpenReceipt(const QString& date, const QString& amount)
{
    const PurchaseReceipt r = MakeReceipt(date, {{kScrew, amount, "1"}}, SettleRestPayable, "0");
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
    return r.docNo;
}

// Open receipts of 100 and 200, in number order.
QStringList PostTwoReceipts()
{
    // The cases call these #1 and #2. Together they put the supplier's balance at 300 before the
    // payment.
    return {PostOpenReceipt("2024-03-01", "100"), PostOpenReceipt("2024-03-02", "200")};
}

// An empty `documentNo` spreads the payment over the open receipts; a number pays that receipt
// alone. `choice` says what becomes of the part the money doesn't cover.
Settlement Payment(const QString& documentNo, const QString& amount, Shortfall choice)
{
    // Filled by position, so the order must stay that of Settlement's fields.
    return {kSupplier, documentNo, kDay, Money::fromString(amount), choice, "转账", kCash, kHandler, "付货款"};
}

// Paid, payable and written off, joined by bars: "60|60|40" is a receipt of 100 with 60 paid and
// 40 written off.
QString Amounts(const QString& no)
{
    return settlement_test::DocumentAmounts("select j_sfje, j_yfje, j_yhje from kzm_jhd where j_sn=?", no);
}

// The purchase figures a write-off moves: the first receipt's day, its month
// and warehouse.
QString PurchaseFigures()
{
    // The sums are coalesced so that a day or month without rows reads 0: the case without
    // receipts expects "0|0|0".
    return QStringList{QueryMoney("select coalesce(sum(yy_cgje), 0) from kzm_tempyyfx where yy_rq='2024-03-01'").toString(),
                       QueryMoney("select coalesce(sum(js_cgje), 0) from kzm_kcjs where js_rq='2024-03' and ck_sn=?",
                                  {kMainWarehouse})
                           .toString(),
                       QueryMoney("select coalesce(sum(js_zje), 0) from kzm_kcjs where js_rq='2024-03' and ck_sn=?",
                                  {kMainWarehouse})
                           .toString()}
        .join('|');
}

// Receipt numbers are known only once the receipts are posted, so the texts hold #1 and #2, which
// payments() has Named replace from its list of receipts.
struct PaymentCase {
    bool single;
    QString paid;
    Shortfall choice;
    QStringList receipts; // "sfje|yfje|yhje" afterwards
    QStringList rows;     // "gf_fkje|gf_je|gf_note"
    // "gl_djh|fk_je|fk_lx": the last is 1 for what was credited as paid, 0 for what was written
    // off.
    QStringList allocations;
    // The ledger's running balance after the payment: 300 less the money paid and less what was
    // written off.
    QString balance;
    // Kept as the payment's ledger row holds it, in k_yfje: zero or negative.
    QString writtenOff;
    QString figures;      // PurchaseFigures() afterwards
    // Leaves the supplier with no receipts, hence a balance of 0; `receipts` is then empty too.
    bool withoutReceipts = false;
};

} // namespace

} // namespace test_supplier_payment

// The macro specialises a Qt template and must stand at global scope, so the namespace is closed
// before it and reopened after. It has to precede the first use of PaymentCase as a test column.
Q_DECLARE_METATYPE(test_supplier_payment::PaymentCase)

namespace test_supplier_payment {

class TestSupplierPayment : public QObject {
    Q_OBJECT
private slots:
    void payments_data()
    {
        QTest::addColumn<PaymentCase>("c");
        QTest::newRow("one receipt paid exactly")
            << PaymentCase{true, "100", Shortfall::None, {"100|100|0", "0|200|0"}, {"0|100|为采购单#1付款100元"},
                           {"#1|100|1"}, "200", "0", "100|300|300"};
        // 100 settles the receipt and the 50 left over is prepayment (gf_fkje), while gf_je holds
        // the whole 150. Balance: 300 - 150 = 150.
        QTest::newRow("one receipt overpaid")
            << PaymentCase{true, "150", Shortfall::None, {"100|100|0", "0|200|0"}, {"50|150|为采购单#1付款100元"},
                           {"#1|100|1"}, "150", "0", "100|300|300"};
        // The receipt counts as fully paid, but a second payment row takes the missing 40 out of
        // prepayment. Only the 60 of new money reaches the ledger: 300 - 60 = 240.
        QTest::newRow("one receipt short, drawn on prepayment")
            << PaymentCase{true, "60", Shortfall::Prepayment, {"100|100|0", "0|200|0"},
                           {"0|100|为采购单#1付款100元", "-40|0|#1从预付款中支付40元"}, {"#1|100|1"}, "240", "0",
                           "100|300|300"};
        // The payable itself drops to 60, so the balance falls by 60 and 40 to 200, and the
        // purchase figures of the day and the month fall by the 40.
        QTest::newRow("one receipt short, written off")
            << PaymentCase{true, "60", Shortfall::WriteOff, {"60|60|40", "0|200|0"}, {"0|60|为采购单#1付款60元"},
                           {"#1|60|1", "#1|40|0"}, "200", "-40", "60|260|260"};
        // Same money as the write-off, but the payable stays 100, so 40 remains open and the
        // figures don't move.
        QTest::newRow("one receipt short, owed")
            << PaymentCase{true, "60", Shortfall::Owed, {"60|100|0", "0|200|0"}, {"0|60|为采购单#1付款60元"},
                           {"#1|60|1"}, "240", "0", "100|300|300"};
        QTest::newRow("spread exactly")
            << PaymentCase{false, "300", Shortfall::None, {"100|100|0", "200|200|0"}, {"0|300|采购单合计付款300元"},
                           {"#1|100|1", "#2|200|1"}, "0", "0", "100|300|300"};
        // The receipts are credited in number order: 100 fills the first and the remaining 20 goes
        // to the second.
        QTest::newRow("spread short, owed")
            << PaymentCase{false, "120", Shortfall::Owed, {"100|100|0", "20|200|0"}, {"0|120|采购单合计付款120元"},
                           {"#1|100|1", "#2|20|1"}, "180", "0", "100|300|300"};
        // The second receipt gets 20 and has 180 written off, so the balance ends at 300 - 120 -
        // 180 = 0. The figures expected are those before the payment, unlike the single receipt's
        // write-off.
        QTest::newRow("spread short, written off")
            << PaymentCase{false, "120", Shortfall::WriteOff, {"100|100|0", "20|20|180"}, {"0|120|采购单合计付款120元"},
                           {"#1|100|1", "#2|20|1", "#2|180|0"}, "0", "-180", "100|300|300"};
        // The receipts take 300; the other 50 is prepayment and carries the balance below zero.
        QTest::newRow("spread overpaid")
            << PaymentCase{false, "350", Shortfall::None, {"100|100|0", "200|200|0"}, {"50|350|采购单合计付款350元"},
                           {"#1|100|1", "#2|200|1"}, "-50", "0", "100|300|300"};
        // With nothing to credit, the whole 80 is prepayment and no allocation row is written.
        QTest::newRow("spread on a balance of 0")
            << PaymentCase{false, "80", Shortfall::None, {}, {"80|80|采购单合计付款80元"}, {}, "-80", "0", "0|0|0", true};
    }

    void payments()
    {
        QFETCH(PaymentCase, c);
        TestDatabase db;
        SeedBooks();
        const QStringList docs = c.withoutReceipts ? QStringList() : PostTwoReceipts();
        const SettlementPosted posted =
            Must(PostSupplierPayment(PostingContext::Current(), Payment(c.single ? docs[0] : QString(), c.paid, c.choice)));
        const QString no = posted.docNo;
        QVERIFY(no.startsWith("GF240320"));
        QStringList amounts;
        for (const QString& d : docs) amounts << Amounts(d);
        QCOMPARE(amounts, c.receipts);
        // The list at the end gives the positions of the money columns in the select.
        QCOMPARE(MoneyRows("select gf_fkje, gf_je, gf_note from kzm_ghsfk order by id", {}, {0, 1}), Named(c.rows, docs));
        QCOMPARE(MoneyRows("select gl_djh, fk_je, fk_lx from kzm_fkmx order by id", {}, {1}), Named(c.allocations, docs));
        // Distinct, because a draw on prepayment writes two payment rows: both must agree in day,
        // method, supplier, handler and receipt to leave a single line. A spread payment names no
        // receipt, whether as null or as an empty text.
        QCOMPARE(Rows("select distinct gf_fkrq, gf_fkfs, ghs_sn, u_sn, coalesce(gl_djh, '') from kzm_ghsfk"),
                 (QStringList{QStringList{kDay, "转账", kSupplier, kHandler, c.single ? docs[0] : ""}.join('|')}));
        // The ledger row takes the money actually paid, so a draw on prepayment doesn't show in
        // it.
        QCOMPARE(MoneyRows("select k_djlx, k_djtxt, k_flag, k_sfje, k_yfje, k_rq, k_ljje from kzm_ysyfk where gl_djh=?",
                           {no}, {3, 4, 6}),
                 QStringList{"GF|付款单|-1|" + c.paid + "|" + c.writtenOff + "|" + kDay + "|" + c.balance});
        QCOMPARE(MoneyRows("select xj_rq, xj_dlx, xj_je, ghs_name, ghs_sn, xj_kmmc from kzm_xjyh where gl_djh=?", {no}, {2}),
                 (QStringList{QStringList{kDay, "付款单付款", "-" + c.paid, kSupplierName, kSupplier, "现金"}.join('|')}));
        // Only the money paid leaves the account; write-offs and draws on prepayment don't touch
        // it.
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_sn=?", {kCash}), kOpening - Money::fromString(c.paid));
        QCOMPARE(PurchaseFigures(), c.figures);
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(), "供货商付款单" + no + "，付款金额：" + c.paid + "元");
        QCOMPARE(BooksDisagree("ghs", kSupplier, kOpening), QString());
    }

    // The same cases, so each way of settling is also broken off midway.
    void failureAtEveryStatement_data() { payments_data(); }
    void failureAtEveryStatement()
    {
        QFETCH(PaymentCase, c);
        TestDatabase db;
        SeedBooks();
        const QStringList docs = c.withoutReceipts ? QStringList() : PostTwoReceipts();
        // Built outside the lambda, so each attempt posts the same payment.
        const Settlement p = Payment(c.single ? docs[0] : QString(), c.paid, c.choice);
        QCOMPARE(CheckFailureAtEveryStatement([&] { Must(PostSupplierPayment(PostingContext::Current(), p)); }), QString());
    }

    // Paid ahead: a negative balance takes the whole payment as prepayment
    // with an empty note; nothing paid or a negative amount is refused.
    void paidAhead()
    {
        TestDatabase db;
        SeedBooks();
        // Starts from a balance of 0 and brings it to -50, which the second payment needs to find.
        Must(PostSupplierPayment(PostingContext::Current(), Payment({}, "50", Shortfall::None)));
        const QString second = Must(PostSupplierPayment(PostingContext::Current(), Payment({}, "30", Shortfall::None))).docNo;
        QCOMPARE(MoneyRows("select gf_fkje, gf_je, gf_note from kzm_ghsfk where gf_sn=?", {second}, {0, 1}),
                 QStringList{"30|30|"});
        QCOMPARE(BooksDisagree("ghs", kSupplier, kOpening), QString());
        const auto before = FullDump();
        for (const QString& amount : {QString("0"), QString("-1")}) {
            const Outcome<SettlementPosted> o =
                PostSupplierPayment(PostingContext::Current(), Payment({}, amount, Shortfall::None));
            QCOMPARE(o.refusal(), QString("付款金额不能为负数！"));
        }
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A receipt with a payment of its own goes with it whole: the books as
    // before both (what a receipt's deletion keeps apart, the balance equal).
    void deleteReceiptWithItsPayment_data()
    {
        QTest::addColumn<QString>("paid");
        // The choice travels as an int, which Qt Test takes without a metatype declaration, and is
        // cast back when the payment is built.
        QTest::addColumn<int>("choice");
        QTest::newRow("paid exactly") << "100" << int(Shortfall::None);
        QTest::newRow("written off") << "60" << int(Shortfall::WriteOff);
        QTest::newRow("drawn on prepayment") << "60" << int(Shortfall::Prepayment);
    }
    void deleteReceiptWithItsPayment()
    {
        QFETCH(QString, paid);
        QFETCH(int, choice);
        TestDatabase db;
        SeedBooks();
        // Makes the figure rows of the receipt's day and month before the dump; otherwise the rows
        // its posting adds would count as a change.
        EnsureAnalysisDay("2024-03-01");
        EnsureStockMonth("2024-03");
        const auto before = FullDump();
        // Read on its own because kzm_ghsxx is among the tables left out of the comparison below.
        const QString balanceBefore = Rows("select ghs_lwje from kzm_ghsxx").join(',');
        const QString doc = PostOpenReceipt("2024-03-01", "100");
        Must(PostSupplierPayment(PostingContext::Current(), Payment(doc, paid, Shortfall(choice))));
        // The failing attempts come first and must leave the receipt in place, since the deletion
        // after them has to succeed.
        QCOMPARE(CheckFailureAtEveryStatement(
                     [&] { Deleted(DeleteSupplierDocument(PostingContext::Current(), doc, "录错了")); }),
                 QString());
        Deleted(DeleteSupplierDocument(PostingContext::Current(), doc, "录错了"));
        const QSet<QString> kept = {"kzm_log", "kzm_tempspbd", "kzm_goods", "kzm_kcsp", "kzm_ghsxx"};
        QCOMPARE(ChangedTablesExcept(before, FullDump(), kept).join(","), QString());
        QCOMPARE(Rows("select ghs_lwje from kzm_ghsxx").join(','), balanceBefore);
    }

    // A receipt credited by a spread payment is deleted: the payment keeps
    // what it credited as prepayment, the books agree.
    void deleteReceiptCreditedBySpread()
    {
        TestDatabase db;
        SeedBooks();
        const QStringList docs = PostTwoReceipts();
        Must(PostSupplierPayment(PostingContext::Current(), Payment({}, "120", Shortfall::Owed)));
        Deleted(DeleteSupplierDocument(PostingContext::Current(), docs[1], "录错了"));
        // The payment had given 100 to the first receipt and 20 to the second. With the second
        // gone its 20 is prepayment, and the balance is 300 - 120 - 200 = -20.
        QCOMPARE(MoneyRows("select gf_fkje, gf_je from kzm_ghsfk", {}, {0, 1}), QStringList{"20|120"});
        QCOMPARE(QueryMoney("select ghs_lwje from kzm_ghsxx where ghs_sn=?", {kSupplier}), Money(-20));
        QCOMPARE(BooksDisagree("ghs", kSupplier, kOpening), QString());
    }

    // The supplier's opening payable: one row under a "GF" number, replaced
    // on a second call, the payment rows left alone.
    void supplierOpeningPayable()
    {
        TestDatabase db;
        // The opening row's a_name is expected to hold this name.
        CurrentOperatorName = "admin";
        ExecSql("insert into kzm_ghsfk (gf_sn, ghs_sn, gf_fkfs, gf_fkje, gf_je) values ('GF0', '100001', '现金', 20, 20)");
        SetSupplierOpeningPayable("100001", Money::fromString("300.5"), "期初");
        QCOMPARE(QueryScalar("select count(*) from kzm_ghsfk where ghs_sn='100001'"), QString("2"));
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // The opening amount sits in gf_fkje with gf_je at 0. Number and date follow the current
        // day, so both are worked out here; the 100001 near the end is u_sn, not the supplier.
        QCOMPARE(QueryScalar("select gf_sn||'/'||gf_fkrq||'/'||gf_fkje||'/'||gf_je||'/'||gf_note||'/'||u_sn||'/'||a_name "
                             "from kzm_ghsfk where gf_fkfs='期初应付'"),
                 "GF" + QDate::currentDate().toString("yyMMdd") + "010001/" + today + "/300.5/0/期初/100001/admin");
        // The new amount takes the place of the old one and isn't added to it: 100, not 400.5.
        SetSupplierOpeningPayable("100001", Money(100), "改");
        QCOMPARE(QueryScalar("select count(*) from kzm_ghsfk where gf_fkfs='期初应付'"), QString("1"));
        QCOMPARE(QueryScalar("select gf_fkje||gf_note from kzm_ghsfk where gf_fkfs='期初应付'"), QString("100改"));
        QCOMPARE(QueryScalar("select gf_fkje from kzm_ghsfk where gf_sn='GF0'"), QString("20"));
    }
};

KZM_TEST_GUILESS(TestSupplierPayment)

} // namespace test_supplier_payment

#include "test_supplier_payment.moc"
