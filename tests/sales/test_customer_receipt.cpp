// Customer receipts for one sale and spread over the open sales: the sales
// credited, the allocation and receipt rows, the ledger row and balance, the
// journal row and account, the day's profit of a write-off; the refusals that
// post nothing; a failure at any statement; and the deletion of a sale a
// receipt credited.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/settlement.h"
#include "fixture.h"
#include "sales/engine/thxs_posting.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "salesfixture.h"
#include "settlementchecks.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_customer_receipt {

using namespace sales;
using namespace sales_test;
using settlement_test::BooksDisagree;
using settlement_test::MoneyRows;
using settlement_test::Named;

namespace {

// Later than every sale PostThreeSales posts (1 to 3 March), so the profit read for this day is
// what the receipt books, not what the sales earned. The receipt numbers carry it too, as
// KF240320.
const QString kDay = QStringLiteral("2024-03-20");
// Set on every account and handed to BooksDisagree, so a change here moves the seeded and the
// expected figures together.
const Money kOpening = Money(100);

void SeedBooks()
{
    // The master data goes first: the update below has no where clause and reaches only the
    // accounts that already exist. BooksPlanted comes last because it must see the openings
    // already set.
    SeedMasterData();
    StockRow(kScrew, "100", "1", "100", "1");
    ExecSql("update kzm_yhzh set yh_zje=?", {kOpening});
    BooksPlanted(); // the accounts' openings
}

// A sale on credit of one screw at the amount; gives its number.
QString PostOpenSale(const QString& date, const QString& amount)
{
    // One piece makes the price the whole amount. With "0" paid and SaleRestReceivable all of it
    // stays owed, so a sale of 100 starts as "0|100|0".
    const Sale s = MakeSale(date, {{kScrew, amount, "1"}}, SaleRestReceivable, "0");
    Must(PostSale(PostingContext::Current(), s));
    return s.docNo;
}

// Open sales of 100, 150 and 200, in number order.
QStringList PostThreeSales()
{
    // A braced list is evaluated from left to right, so the sales are posted, and numbered, in
    // this order. Together they owe 450, the figure from which the expected balances are counted
    // down.
    return {PostOpenSale("2024-03-01", "100"), PostOpenSale("2024-03-02", "150"), PostOpenSale("2024-03-03", "200")};
}

// An empty documentNo spreads the receipt over the customer's open sales; a number settles that
// one sale. The fields are filled by position, so their order must follow Settlement.
Settlement Receipt(const QString& documentNo, const QString& amount, Shortfall choice)
{
    return {kCustomer, documentNo, kDay, Money::fromString(amount), choice, "现金", "100001", kHandler, "备注"};
}

// "sfje|yfje|yhje" of a sale.
QString SaleAmounts(const QString& no)
{
    // The columns are received, due and written off. A write-off lowers the due, so the last two
    // still add up to the amount sold: 100 with 60 received and 40 written off reads "60|60|40".
    return settlement_test::DocumentAmounts("select ls_sfje, ls_yfje, ls_yhje from kzm_lsxsd where gl_djh=?", no);
}

// One receipt and everything it should leave behind. Sale numbers exist only after posting, so the
// texts write #1, #2 and #3 for the sales in posting order, and the test passes them through Named
// together with the real numbers.
struct ReceiptCase {
    bool single;          // for the first sale
    QString received;
    Shortfall choice;
    QStringList sales;    // "sfje|yfje|yhje" of the three sales afterwards
    QStringList rows;     // "kf_fkje|kf_je|kf_note" of the receipt rows
    QStringList allocations; // "sale|fk_je|fk_lx"
    // What the customer owes after the receipt, checked against both the ledger row and the
    // posting's result. Below zero the customer is in credit.
    QString balance;
    QString writtenOff;   // the ledger row's negative due
    QString profit;       // the receipt day's sales profit
    // Defaulted so that only the row without open sales has to name it. Such a row must also have
    // single false, since there is no first sale to pick.
    bool withoutSales = false;
};

// The second and third sales as a receipt for the first one must leave them.
const QStringList kUntouched = {"0|150|0", "0|200|0"};

} // namespace

} // namespace test_customer_receipt

// The macro specialises a Qt template and so has to stand at global scope, after the complete
// type; that is why the namespace is closed and opened again. addColumn and QFETCH need it for
// ReceiptCase.
Q_DECLARE_METATYPE(test_customer_receipt::ReceiptCase)

namespace test_customer_receipt {

// Each test function opens its own database and seeds it, and QtTest calls it once per data row,
// so no row sees what another one posted.
class TestCustomerReceipt : public QObject {
    Q_OBJECT
private slots:
    // The balance starts at 450 and falls by the money received and by what is written off.
    // Drawing on prepayment does not lower it further. These rows also feed
    // failureAtEveryStatement, so a case added here is tested for rollback as well.
    void receipts_data()
    {
        QTest::addColumn<ReceiptCase>("c");
        QTest::newRow("one sale paid exactly")
            << ReceiptCase{true, "100", Shortfall::None, QStringList{"100|100|0"} + kUntouched,
                           {"0|100|为销售单#1收款100元"}, {"#1|100|1"}, "350", "0", "0"};
        // The sale takes only its 100. The other 50 stays on the receipt row as prepayment
        // (kf_fkje), while kf_je holds the full 150, and the balance falls by all of it: 450 - 150
        // = 300.
        QTest::newRow("one sale overpaid")
            << ReceiptCase{true, "150", Shortfall::None, QStringList{"100|100|0"} + kUntouched,
                           {"50|150|为销售单#1收款100元"}, {"#1|100|1"}, "300", "0", "0"};
        // The missing 40 comes from a second receipt row of -40 with no money in it, so the sale
        // counts as fully received. The allocation is a single row of 100, but the balance falls
        // by the 60 in cash only, to 390.
        QTest::newRow("one sale short, drawn on prepayment")
            << ReceiptCase{true, "60", Shortfall::Prepayment, QStringList{"100|100|0"} + kUntouched,
                           {"0|100|为销售单#1收款100元", "-40|0|#1从预付款中支付40元"}, {"#1|100|1"}, "390", "0", "0"};
        // The write-off gets its own allocation row, with fk_lx 0 where money has 1. The balance
        // falls by 60 + 40 to 350. The 40 shows in the ledger row, but the receipt day's profit
        // stays 0, unlike in the spread case below.
        QTest::newRow("one sale short, written off")
            << ReceiptCase{true, "60", Shortfall::WriteOff, QStringList{"60|60|40"} + kUntouched,
                           {"0|60|为销售单#1收款60元"}, {"#1|60|1", "#1|40|0"}, "350", "-40", "0"};
        QTest::newRow("one sale short, owed")
            << ReceiptCase{true, "60", Shortfall::Owed, QStringList{"60|100|0"} + kUntouched,
                           {"0|60|为销售单#1收款60元"}, {"#1|60|1"}, "390", "0", "0"};
        // The money goes to the sales in number order: 100 settles the first, the remaining 80
        // goes to the second and the third gets nothing, so it has no allocation row. 450 - 180
        // leaves 270 owed.
        QTest::newRow("spread short, owed")
            << ReceiptCase{false, "180", Shortfall::Owed, {"100|100|0", "80|150|0", "0|200|0"},
                           {"0|180|销售单合计收款180元"}, {"#1|100|1", "#2|80|1"}, "270", "0", "0"};
        // After 100 and 80 are credited, the open 70 and 200 are written off, each with its own
        // row. Their sum of 270 brings the balance to 0 and is booked against the receipt day's
        // profit.
        QTest::newRow("spread short, written off")
            << ReceiptCase{false, "180", Shortfall::WriteOff, {"100|100|0", "80|80|70", "0|0|200"},
                           {"0|180|销售单合计收款180元"}, {"#1|100|1", "#2|80|1", "#2|70|0", "#3|200|0"}, "0", "-270",
                           "-270"};
        QTest::newRow("spread exactly")
            << ReceiptCase{false, "450", Shortfall::None, {"100|100|0", "150|150|0", "200|200|0"},
                           {"0|450|销售单合计收款450元"}, {"#1|100|1", "#2|150|1", "#3|200|1"}, "0", "0", "0"};
        // 500 - 450 leaves 50 as prepayment, and the balance ends at -50.
        QTest::newRow("spread overpaid")
            << ReceiptCase{false, "500", Shortfall::None, {"100|100|0", "150|150|0", "200|200|0"},
                           {"50|500|销售单合计收款500元"}, {"#1|100|1", "#2|150|1", "#3|200|1"}, "-50", "0", "0"};
        // With nothing to settle, the whole 80 becomes prepayment: no allocation rows and an empty
        // receipt note.
        QTest::newRow("spread without a positive balance")
            << ReceiptCase{false, "80", Shortfall::None, {}, {"80|80|"}, {}, "-80", "0", "0", true};
    }

    void receipts()
    {
        QFETCH(ReceiptCase, c);
        TestDatabase db;
        SeedBooks();
        const QStringList sales = c.withoutSales ? QStringList() : PostThreeSales();
        // The sale list is indexed only for a single receipt, so the case without sales never
        // reaches into an empty list.
        const SettlementPosted posted =
            Must(PostCustomerReceipt(PostingContext::Current(), Receipt(c.single ? sales[0] : QString(), c.received, c.choice)));
        const QString no = posted.docNo;
        QVERIFY(no.startsWith("KF240320"));

        QStringList amounts;
        for (const QString& s : sales) amounts << SaleAmounts(s);
        QCOMPARE(amounts, c.sales);
        // The last argument lists the amount columns, counted from 0.
        QCOMPARE(MoneyRows("select kf_fkje, kf_je, kf_note from kzm_khfk order by id", {}, {0, 1}), Named(c.rows, sales));
        QCOMPARE(MoneyRows("select gl_djh, fk_je, fk_lx from kzm_fkmx order by id", {}, {1}), Named(c.allocations, sales));
        // Every receipt row: dated with the receipt, the customer's, the handler's.
        QCOMPARE(Rows("select distinct kf_fkrq, kf_fkfs, kh_sn, u_sn, a_name, coalesce(gl_djh, '') from kzm_khfk"),
                 (QStringList{QStringList{kDay, "现金", kCustomer, kHandler, "admin", c.single ? sales[0] : ""}.join('|')}));
        // The note of a credited sale carries the dated line.
        if (!sales.isEmpty() && amounts[0] != "0|100|0")
            QVERIFY(Rows("select ls_note from kzm_lsxsd where gl_djh=?", {sales[0]})[0].endsWith(kDay + ":" + no + "收款" +
                                                                                             amounts[0].section('|', 0, 0) + "元"));

        // The ledger takes the received money whole, including any part that became prepayment,
        // and a write-off as a negative due. A receipt of 60 with 40 written off gives 60 and -40
        // in one row.
        QCOMPARE(MoneyRows("select k_djlx, k_djtxt, k_flag, k_sfje, k_yfje, k_rq, k_ljje from kzm_ysyfk where gl_djh=?", {no},
                           {3, 4, 6}),
                 QStringList{"KF|收款单|-1|" + c.received + "|" + c.writtenOff + "|" + kDay + "|" + c.balance});
        QCOMPARE(posted.partnerBalance.toString(), c.balance);
        // The journal row names the warehouse only when the receipt is for one sale; a spread
        // receipt leaves it empty.
        QCOMPARE(MoneyRows("select xj_rq, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_kmmc, xj_note from kzm_xjyh "
                           "where gl_djh=?",
                           {no}, {2}),
                 (QStringList{QStringList{kDay, "收款单收款", c.received, kHandlerName, kCustomerName, kCustomer,
                                          c.single ? "主仓库" : "", "现金", "备注"}
                                  .join('|')}));
        // Only cash moves the account. Write-offs and draws on prepayment must not show here.
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_sn='100001'"), kOpening + Money::fromString(c.received));
        // The coalesce turns a day without any row into 0, which most cases expect.
        QCOMPARE(QueryMoney("select coalesce(sum(yy_xslr), 0) from kzm_tempyyfx where yy_rq=?", {kDay}).toString(), c.profit);
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(), "客户付款单" + no + "，付款金额：" + c.received + "元");
        QCOMPARE(BooksDisagree("kh", kCustomer, kOpening), QString());
    }

    // Every road rolls back whole when any of its statements fails.
    void failureAtEveryStatement_data() { receipts_data(); }
    void failureAtEveryStatement()
    {
        QFETCH(ReceiptCase, c);
        TestDatabase db;
        SeedBooks();
        const QStringList sales = c.withoutSales ? QStringList() : PostThreeSales();
        // Built once outside the lambda, so every repeated attempt posts the same receipt.
        const Settlement r = Receipt(c.single ? sales[0] : QString(), c.received, c.choice);
        int statements = 0;
        QCOMPARE(CheckFailureAtEveryStatement([&] { Must(PostCustomerReceipt(PostingContext::Current(), r)); }, &statements),
                 QString());
        // Guards against an empty pass: if the posting ran no statements, the check above would
        // have nothing to fail.
        QVERIFY(statements > 5);
    }

    // Refused before anything is written.
    void refusals_data()
    {
        // The choice travels as an int and is cast back to Shortfall in the test.
        QTest::addColumn<int>("target"); // 0 the first sale, 1 the spread
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("earlierReceipt");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing received") << 0 << "0" << int(Shortfall::None) << kHandler << false << "收款金额不能为负数！";
        QTest::newRow("negative, spread") << 1 << "-5" << int(Shortfall::Owed) << kHandler << false << "收款金额不能为负数！";
        QTest::newRow("no handler") << 0 << "100" << int(Shortfall::None) << QString() << false << "请选择经办人！";
        // A code that matches no handler is refused with the same text as an empty one.
        QTest::newRow("unknown handler") << 0 << "100" << int(Shortfall::None) << "999999" << false << "请选择经办人！";
        QTest::newRow("short without a choice")
            << 0 << "60" << int(Shortfall::None) << kHandler << false << "收款金额小于该单据欠款金额，请选择差额的处理方式！";
        // Prepayment is a valid choice for one sale, as in receipts_data, but not for a spread.
        QTest::newRow("spread drawing on prepayment")
            << 1 << "60" << int(Shortfall::Prepayment) << kHandler << false
            << "收款金额小于客户欠款金额，请选择差额的处理方式！";
        QTest::newRow("spread written off after a receipt")
            << 1 << "60" << int(Shortfall::WriteOff) << kHandler << true << "有退货或预付款记录，不能核销差额！";
    }
    void refusals()
    {
        QFETCH(int, target);
        QFETCH(QString, amount);
        QFETCH(int, choice);
        QFETCH(QString, handler);
        QFETCH(bool, earlierReceipt);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedBooks();
        const QStringList sales = PostThreeSales();
        // A part payment of 10 on the first sale is enough to bar writing off the difference of a
        // later spread.
        if (earlierReceipt) Must(PostCustomerReceipt(PostingContext::Current(), Receipt(sales[0], "10", Shortfall::Owed)));
        QCOMPARE(AutomaticWriteOffAllowed(CustomerSettlementSide(), kCustomer), !earlierReceipt);
        // Taken after the earlier receipt, so the comparison sees only what the refused posting
        // did. No table is exempt, not even the log.
        const auto before = FullDump();
        Settlement r = Receipt(target == 0 ? sales[0] : QString(), amount, Shortfall(choice));
        r.handlerCode = handler;
        const Outcome<SettlementPosted> o = PostCustomerReceipt(PostingContext::Current(), r);
        QVERIFY(!o);
        QCOMPARE(o.refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A note that would outgrow its column keeps what it holds; the
    // allocation row still records the credit.
    void fullNoteKept()
    {
        TestDatabase db;
        SeedBooks();
        const QString sale = PostOpenSale("2024-03-01", "100");
        // The dated line would add at least 24 characters to these 195: the date and colon, the
        // receipt number, the words and the amount.
        const QString full(195, QChar(u'注'));
        ExecSql("update kzm_lsxsd set ls_note=? where gl_djh=?", {full, sale});
        Must(PostCustomerReceipt(PostingContext::Current(), Receipt(sale, "40", Shortfall::Owed)));
        QCOMPARE(Rows("select ls_note from kzm_lsxsd where gl_djh=?", {sale}), QStringList{full});
        QCOMPARE(SaleAmounts(sale), QString("40|100|0"));
        QCOMPARE(MoneyRows("select gl_djh, fk_je from kzm_fkmx", {}, {1}), QStringList{sale + "|40"});
    }

    // The open items: sales, returns and receipt rows with something
    // outstanding, by number; a prepayment shows as a credit.
    void openItems()
    {
        TestDatabase db;
        SeedBooks();
        const QStringList sales = PostThreeSales();
        // The first sale takes 100 of the 130 and drops out of the list. The other 30 is listed
        // under the receipt's number as -30 outstanding.
        const QString no = Must(PostCustomerReceipt(PostingContext::Current(), Receipt(sales[0], "130", Shortfall::None))).docNo;
        QCOMPARE(MoneyRows(OpenItemsStatement(CustomerSettlementSide(), kCustomer).sql,
                           OpenItemsStatement(CustomerSettlementSide(), kCustomer).params, {2, 3, 4, 5}),
                 (QStringList{no + "|" + kCustomer + "|0|30|-30|0|" + kCustomerName + "|为销售单" + sales[0] + "收款100元",
                              sales[1] + "|" + kCustomer + "|150|0|150|0|" + kCustomerName + "| 首单! ",
                              sales[2] + "|" + kCustomer + "|200|0|200|0|" + kCustomerName + "| 首单! "}));
        QCOMPARE(SettlementOutstanding(CustomerSettlementSide(), kCustomer, sales[1]), Money(150));
        // With no document number the outstanding amount covers all open items, prepayment
        // deducted: 150 + 200 - 30 = 320.
        QCOMPARE(SettlementOutstanding(CustomerSettlementSide(), kCustomer, QString()), Money(320));
    }

    // A sale credited by a spread receipt is deleted: what it was credited
    // returns to the receipt's prepayment, its write-off to the ledger row and
    // the day's profit; the books agree.
    void deleteSaleCreditedBySpread_data()
    {
        // The column "deleted" is an index into the three sales, so 1 means the sale of 150. Each
        // receipt is 180: 100 for the first sale and 80 for the second.
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("prepayment");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("writtenOff");
        QTest::addColumn<QString>("profit");
        // Deleting the sale of 150 lowers the balance from 270 to 120, and its 80 becomes
        // prepayment.
        QTest::newRow("part credited, owed") << int(Shortfall::Owed) << 1 << "80" << "120" << "0" << "0";
        QTest::newRow("wholly credited") << int(Shortfall::Owed) << 0 << "100" << "170" << "0" << "0";
        // The third sale got no money, so no prepayment arises. Its 200 comes off the write-off of
        // 270, leaving -70, and the balance stays 0.
        QTest::newRow("written off whole") << int(Shortfall::WriteOff) << 2 << "0" << "0" << "-70" << "-70";
        // Both effects at once: 80 returns as prepayment, which puts the balance at -80, and the
        // 70 written off is taken back, leaving -200.
        QTest::newRow("part credited, part written off") << int(Shortfall::WriteOff) << 1 << "80" << "-80" << "-200" << "-200";
    }
    void deleteSaleCreditedBySpread()
    {
        QFETCH(int, choice);
        QFETCH(int, deleted);
        QFETCH(QString, prepayment);
        QFETCH(QString, balance);
        QFETCH(QString, writtenOff);
        QFETCH(QString, profit);
        TestDatabase db;
        SeedBooks();
        const QStringList sales = PostThreeSales();
        const QString no = Must(PostCustomerReceipt(PostingContext::Current(), Receipt({}, "180", Shortfall(choice)))).docNo;
        Must(DeleteCustomerDocument(PostingContext::Current(), sales[deleted], "录错了"));
        // The query has no where clause, so this also proves that the receipt is still the only
        // row. Its kf_je stays 180; only the prepayment part changes.
        QCOMPARE(MoneyRows("select kf_fkje, kf_je from kzm_khfk", {}, {0, 1}), QStringList{prepayment + "|180"});
        QCOMPARE(Rows("select count(*) from kzm_fkmx where gl_djh=?", {sales[deleted]}), QStringList{"0"});
        QCOMPARE(QueryMoney("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}).toString(), balance);
        QCOMPARE(QueryMoney("select k_yfje from kzm_ysyfk where gl_djh=?", {no}).toString(), writtenOff);
        QCOMPARE(QueryMoney("select coalesce(sum(yy_xslr), 0) from kzm_tempyyfx where yy_rq=?", {kDay}).toString(), profit);
        QCOMPARE(BooksDisagree("kh", kCustomer, kOpening), QString());
        // The money stays: the account keeps what was received.
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_sn='100001'"), kOpening + Money(180));
    }

    // A transfer sale credited by a spread receipt is deleted: the receipt
    // keeps its money as prepayment; the customer's and the supplier's books
    // agree.
    void deleteTransferSaleCreditedBySpread()
    {
        TestDatabase db;
        SeedBooks();
        const QString supplier = "200001";
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
                "values (?, '甲厂', 'JC', 0, 0, 0, 0)",
                {supplier});
        TransferSale t;
        t.docNo = ReserveSaleNo("2024-03-02");
        // Lines are stored under the reserved number before the sale is posted. Five pieces at 20
        // make 100 for the customer, and at 12 they make 60 for the supplier.
        AddDocumentLine(PostingContext::Current(), t.docNo,
                        {.goods = kScrew, .qty = Money(5), .price = Money(20), .supplier = supplier,
                         .transferPrice = Money(12)});
        t.customerCode = kCustomer;
        t.warehouseCode = kMainWarehouse;
        t.handlerCode = kHandler;
        t.date = "2024-03-02";
        t.choice = TransferDifference::Debt;
        t.debtDate = "2024-04-30";
        t.accountCode = "100001";
        const TransferSalePostingResult made = Must(PostTransferSale(PostingContext::Current(), t));
        QCOMPARE(made.receipts.size(), 1);
        const SettlementPosted received = Must(PostCustomerReceipt(PostingContext::Current(), Receipt({}, "70", Shortfall::Owed)));
        // 70 is less than the 100 due, so the sale is still partly open when it is deleted.
        QCOMPARE(received.credited, QStringList{t.docNo});

        Must(DeleteCustomerDocument(PostingContext::Current(), t.docNo, "录错了"));
        // All 70 turns into prepayment, because the deleted sale was the only one credited.
        QCOMPARE(MoneyRows("select kf_fkje, kf_je from kzm_khfk", {}, {0, 1}), QStringList{"70|70"});
        QCOMPARE(Rows("select count(*) from kzm_fkmx"), QStringList{"0"});
        QCOMPARE(BooksDisagree("kh", kCustomer, kOpening), QString());
        QCOMPARE(BooksDisagree("ghs", supplier, kOpening), QString());
    }

    // A sale with a receipt of its own is deleted: the receipt goes with it
    // whole, and the books are as before both (the log and what a deletion
    // keeps apart); a failure at any statement of that deletion changes nothing.
    void deleteSaleWithItsReceipt_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("choice");
        QTest::newRow("paid exactly") << "100" << int(Shortfall::None);
        QTest::newRow("overpaid") << "150" << int(Shortfall::None);
        QTest::newRow("drawn on prepayment") << "60" << int(Shortfall::Prepayment);
        QTest::newRow("written off") << "60" << int(Shortfall::WriteOff);
        QTest::newRow("owed") << "60" << int(Shortfall::Owed);
    }
    void deleteSaleWithItsReceipt()
    {
        QFETCH(QString, received);
        QFETCH(int, choice);
        TestDatabase db;
        SeedBooks();
        // A second open sale of the same customer, to show that the deletion takes only the
        // receipt belonging to the deleted one.
        const QString other = PostOpenSale("2024-03-01", "70");
        // The day and month rows are made before the dump. Otherwise the sale would be the first
        // to need them, and they could show up as a difference after the deletion.
        EnsureAnalysisDay("2024-03-02");
        EnsureStockMonth("2024-03");
        const auto before = FullDump();
        const QString sale = PostOpenSale("2024-03-02", "100");
        Must(PostCustomerReceipt(PostingContext::Current(), Receipt(sale, received, Shortfall(choice))));
        QCOMPARE(CheckFailureAtEveryStatement(
                     [&] { Must(DeleteCustomerDocument(PostingContext::Current(), sale, "录错了")); }),
                 QString());
        // The check above must leave the sale in place each time, so this is the deletion whose
        // result is compared.
        Must(DeleteCustomerDocument(PostingContext::Current(), sale, "录错了"));
        const QSet<QString> kept = {"kzm_log", "kzm_tempspbd", "kzm_tkc"};
        // Joined into one text so that a failure prints the names of the tables that differ.
        QCOMPARE(ChangedTablesExcept(before, FullDump(), kept).join(","), QString());
        QCOMPARE(SaleAmounts(other), QString("0|70|0"));
    }
};

KZM_TEST_GUILESS(TestCustomerReceipt)

} // namespace test_customer_receipt

#include "test_customer_receipt.moc"
