// Deleting a posted sale, customer return or transfer sale: every table the
// posting wrote is as before it, whatever the goods cost by then; the batches
// move by the deleted quantities; a blank reason or an unknown number changes
// nothing; a failure at any statement leaves the database as it was.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "deletionchecks.h"
#include "fixture.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "sales/engine/thxs_posting.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_rules.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_customer_document_delete {

using namespace sales;

using namespace sales_test;

namespace {

const QString kSupplierA = "200001";
const QString kSupplierB = "200002";

// Master data, stock of both goods, the customer's ledger with a row before
// and after the documents' month, and the day and month rows of the dates.
void SeedBooks()
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '甲厂', 'JC', 0, 0, 0, 0)",
            {kSupplierA});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '乙厂', 'YC', 0, 0, 0, 0)",
            {kSupplierB});
    StockRow(kScrew, "20", "5", "20", "5");
    StockRow(kWasher, "50", "1.5", "50", "1.5");
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, '2024-02-01', 0, 30, 0, 0, 30, 'kh', 'XS', 1, 'OLD1')",
            {kCustomer});
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, '2024-03-20', 0, 10, 0, 0, 40, 'kh', 'XS', 1, 'OLD2')",
            {kCustomer});
    ExecSql("update kzm_khxx set kh_lwje=40 where kh_sn=?", {kCustomer});
    ExecSql("update kzm_yhzh set yh_zje=100");
    BooksPlanted(); // the accounts' openings
    for (const QString& day : {QString("2024-02-10"), QString("2024-03-15")}) {
        EnsureAnalysisDay(day);
        EnsureStockMonth(day.left(7));
    }
}

struct DocumentCase {
    QString kind; // "sale", "return", "transfer"
    QString date;
    int mode = SaleSettleByPaid;
    QString paid;
};

// Posts the case's document; gives its number.
QString PostCase(const DocumentCase& c)
{
    if (c.kind == "sale") {
        const Sale s = MakeSale(c.date, {{kScrew, "8", "3"}, {kWasher, "2.5", "4"}, {kScrew, "7.5", "1"}}, c.mode, c.paid);
        Must(PostSale(PostingContext::Current(), s));
        return s.docNo;
    }
    if (c.kind == "return") {
        CustomerReturn r;
        r.docNo = ReserveCustomerReturnNo(c.date);
        AddCustomerReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(8), Money(2), QString());
        AddCustomerReturnLine(PostingContext::Current(), r.docNo, kWasher, Money::fromString("2.5"), Money(3), QString());
        r.customerCode = kCustomer;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = c.date;
        r.refund = Money::fromString(c.paid);
        r.accountCode = "100001";
        r.note = "退回";
        Must(PostCustomerReturn(PostingContext::Current(), r));
        return r.docNo;
    }
    TransferSale s;
    s.docNo = ReserveSaleNo(c.date);
    const struct {
        QString goods, price, qty, transfer, supplier;
    } lines[] = {{kScrew, "10", "3", "6", kSupplierB}, {kWasher, "2", "5", "1.2", kSupplierA}, {kScrew, "10", "2", "6.5", kSupplierA}};
    for (const auto& l : lines)
        AddDocumentLine(PostingContext::Current(), s.docNo,
                        {.goods = l.goods, .qty = Money::fromString(l.qty), .price = Money::fromString(l.price),
                         .supplier = l.supplier, .transferPrice = Money::fromString(l.transfer)});
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.date = c.date;
    s.paid = Money::fromString(c.paid);
    s.choice = TransferDifference::Debt;
    s.debtDate = "2024-04-30";
    s.accountCode = "100001";
    Must(PostTransferSale(PostingContext::Current(), s));
    return s.docNo;
}

// A purchase of both goods at other prices: the average costs move.
void PostPricesMovingPurchase()
{
    purchasing::PurchaseReceipt r;
    r.docNo = purchasing::ReserveReceiptNo("2024-03-15");
    purchasing::AddReceiptLine(PostingContext::Current(), r.docNo, kScrew, Money(9), Money(10));
    purchasing::AddReceiptLine(PostingContext::Current(), r.docNo, kWasher, Money(3), Money(10));
    r.supplierCode = kSupplierA;
    r.warehouseCode = kMainWarehouse;
    r.handlerCode = kHandler;
    r.date = "2024-03-15";
    r.paid = Money(120);
    r.accountCode = "100002";
    Must(purchasing::PostPurchaseReceipt(PostingContext::Current(), r));
}

// What a deletion keeps on purpose: the log, the daily changes it records
// and the batches.
const QSet<QString> kKept = {"kzm_log", "kzm_tempspbd", "kzm_tkc"};

} // namespace

} // namespace test_customer_document_delete

Q_DECLARE_METATYPE(test_customer_document_delete::DocumentCase)

namespace test_customer_document_delete {

class TestCustomerDocumentDelete : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<DocumentCase>("c");
        QTest::newRow("sale paid in full") << DocumentCase{"sale", "2024-03-15", SaleRestReceivable, "41.5"};
        QTest::newRow("sale part paid") << DocumentCase{"sale", "2024-03-15", SaleRestReceivable, "20"};
        QTest::newRow("sale by what is paid") << DocumentCase{"sale", "2024-03-15", SaleSettleByPaid, "30"};
        QTest::newRow("sale on credit") << DocumentCase{"sale", "2024-03-15", SaleRestReceivable, "0"};
        QTest::newRow("sale back-dated") << DocumentCase{"sale", "2024-02-10", SaleRestReceivable, "10"};
        QTest::newRow("customer return") << DocumentCase{"return", "2024-03-15", 0, "15"};
        QTest::newRow("customer return back-dated") << DocumentCase{"return", "2024-02-10", 0, "0"};
        QTest::newRow("transfer sale of two suppliers") << DocumentCase{"transfer", "2024-03-15", 0, "40"};
    }

    // Post then delete: every table but the kept ones as before the posting;
    // the log row names the reason.
    void cases()
    {
        QFETCH(DocumentCase, c);
        TestDatabase db;
        SeedBooks();
        const auto before = FullDump();
        const QString no = PostCase(c);
        QVERIFY(!ChangedTablesExcept(before, FullDump(), kKept).isEmpty());
        Must(DeleteCustomerDocument(PostingContext::Current(), no, "  录错了 "));
        QCOMPARE(ChangedTablesExcept(before, FullDump(), kKept), QStringList());
        const QString log = Rows("select log_note from kzm_log order by id").last();
        QVERIFY2(log.startsWith(c.kind == "return" ? "删除销售退货单" + no
                                : c.kind == "sale"  ? "删除零售销售单" + no
                                                    : "删除调货销售单" + no),
                 qPrintable(log));
        QVERIFY2(log.endsWith(",删除原因为：录错了"), qPrintable(log));
        // Gone for good: deleting again finds nothing.
        QVERIFY(!DeleteCustomerDocument(PostingContext::Current(), no, "再删"));
    }

    // A purchase between posting and deletion moves the goods' costs: the
    // figures lose what the posting added, not today's cost, so the books end
    // as the purchase alone leaves them (the costs apart, which the purchase
    // averaged over another stock).
    void cases_purchaseBetween_data() { cases_data(); }
    void cases_purchaseBetween()
    {
        QFETCH(DocumentCase, c);
        QMap<QString, QStringList> purchaseOnly, deleted;
        QStringList stockOnly, stockDeleted;
        const QString stock = "select g_sn, kc_sl, kc_xssl from kzm_kcsp order by id";
        const QString goods = "select g_sn, g_kc, g_xspl, g_cgpl from kzm_goods order by id";
        {
            TestDatabase db;
            SeedBooks();
            PostPricesMovingPurchase();
            purchaseOnly = WithoutIds(FullDump());
            stockOnly = Rows(stock) + Rows(goods);
        }
        {
            TestDatabase db;
            SeedBooks();
            const QString no = PostCase(c);
            PostPricesMovingPurchase();
            Must(DeleteCustomerDocument(PostingContext::Current(), no, "录错了"));
            deleted = WithoutIds(FullDump());
            stockDeleted = Rows(stock) + Rows(goods);
        }
        QSet<QString> allowed = kKept;
        allowed << "kzm_kcsp" << "kzm_goods";
        QCOMPARE(ChangedTablesExcept(purchaseOnly, deleted, allowed), QStringList());
        QCOMPARE(stockDeleted, stockOnly);
    }

    // The batches: a deleted sale's quantity goes into the goods' first batch,
    // a deleted return's comes out of the batches in order as far as they reach.
    void batches_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("batches");
        QTest::addColumn<QStringList>("after");
        // The sale takes 4 screws, the return brings back 2.
        QTest::newRow("sale into the first") << "sale" << QStringList{"10", "20"} << QStringList{"14", "20"};
        QTest::newRow("sale without batches") << "sale" << QStringList{} << QStringList{};
        QTest::newRow("return out of two") << "return" << QStringList{"1", "4"} << QStringList{"0", "3"};
        QTest::newRow("return beyond the batches") << "return" << QStringList{"1", "0.5"} << QStringList{"0", "0"};
        QTest::newRow("return out of the first") << "return" << QStringList{"3", "4"} << QStringList{"1", "4"};
    }

    void batches()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, batches);
        QFETCH(QStringList, after);
        TestDatabase db;
        SeedBooks();
        for (const QString& b : batches)
            ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values (?, '2024-01-01', ?, ?)",
                    {kScrew, Money::fromString(b), kMainWarehouse});
        // A batch of another warehouse stays.
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values (?, '2024-01-01', 9, '100002')", {kScrew});
        const QString no = PostCase({kind, "2024-03-15", SaleRestReceivable, "0"});
        Must(DeleteCustomerDocument(PostingContext::Current(), no, "录错了"));
        QStringList expected;
        for (const QString& a : after) expected << a + "|" + kMainWarehouse;
        expected << "9|100002";
        QCOMPARE(Rows("select t_sl, ck_sn from kzm_tkc order by id"), expected);
    }

    // Refusals change nothing, not even the log.
    void refusals_data()
    {
        AddRefusalColumns();
        AddReasonRefusalRows();
        QTest::newRow("unknown number") << "XS240315019999" << "录错了" << "没有找到单据：XS240315019999";
    }

    void refusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, reason);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedBooks();
        const QString no = PostCase({"sale", "2024-03-15", SaleRestReceivable, "10"});
        CheckRefusedUnchanged(
            [&] { return DeleteCustomerDocument(PostingContext::Current(), number.isEmpty() ? no : number, reason); },
            refusal);
    }

    // A failure at any statement of the deletion leaves every table as it was.
    void failureAtEveryStatement_data() { AddKindRows({"sale", "return"}); }

    void failureAtEveryStatement()
    {
        QFETCH(QString, kind);
        TestDatabase db;
        SeedBooks();
        ExecSql("insert into kzm_tkc (g_sn, t_jhrq, t_sl, ck_sn) values (?, '2024-01-01', 5, ?)", {kScrew, kMainWarehouse});
        const QString no = PostCase({kind, "2024-02-10", SaleRestReceivable, "10"});
        CheckUndoneAtEveryStatement([&] { Must(DeleteCustomerDocument(PostingContext::Current(), no, "录错了")); });
    }
};

} // namespace test_customer_document_delete

KZM_TEST(test_customer_document_delete::TestCustomerDocumentDelete)
#include "test_customer_document_delete.moc"
