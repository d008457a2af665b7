// A customer's figures on the partner cards and panels as its ledger gives
// them, with a return refunded in part.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/xsth_posting.h"
#include "fixture.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_customer_balance {

class TestCustomerBalance : public QObject {
    Q_OBJECT
private slots:
    // A return refunded in part: what is receivable falls by its due back,
    // what is received by its refund, so what is receivable and not received
    // is what the ledger says the customer still owes.
    void returnRefundedInPart()
    {
        using namespace sales_test;
        TestDatabase db;
        SeedMasterData();
        StockRow(kScrew, "20", "5", "20", "5");
        Must(PostSale(PostingContext::Current(), MakeSale("2024-03-15", {{kScrew, "10", "10"}}, SaleRestReceivable, "60")));
        CustomerReturn r;
        r.docNo = ReserveDocNo(CustomerReturnKind(), "2024-03-16");
        AddDocumentLine(PostingContext::Current(), r.docNo, {.goods = kScrew, .qty = Money(3), .price = Money(10)});
        r.customerCode = kCustomer;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = "2024-03-16";
        r.refund = Money(10);
        r.accountCode = "100001";
        Must(PostCustomerReturn(PostingContext::Current(), r));
        const auto b = PartnerBalanceOf("kh", kCustomer);
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(70));
        QCOMPARE(b->paid, Money(50));
        QCOMPARE(b->unpaid, Money(20));
        QCOMPARE(b->payable - b->paid, b->unpaid);
    }
};

KZM_TEST_GUILESS(TestCustomerBalance)

} // namespace test_customer_balance

#include "test_customer_balance.moc"
