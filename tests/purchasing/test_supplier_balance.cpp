// A supplier's figures on the partner cards and panels as its ledger gives
// them, with a return paid back in part.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/documentkinds.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_supplier_balance {

class TestSupplierBalance : public QObject {
    Q_OBJECT
private slots:
    // A return the supplier paid back in part: what is payable falls by its
    // due back, what is paid by what came back, so what is payable and not
    // paid is what the ledger says the firm still owes.
    void returnPaidBackInPart()
    {
        using namespace purchase_test;
        TestDatabase db;
        SeedMasterData();
        Must(PostPurchaseReceipt(PostingContext::Current(),
                                 MakeReceipt("2024-03-15", {{kScrew, "10", "10"}}, SettleRestPayable, "60")));
        PurchaseReturn r;
        r.docNo = ReserveDocNo(PurchaseReturnKind(), "2024-03-16");
        AddDocumentLine(PostingContext::Current(), r.docNo, {.goods = kScrew, .qty = Money(3), .price = Money(10)});
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = "2024-03-16";
        r.received = Money(10);
        r.accountCode = kCash;
        Must(PostPurchaseReturn(PostingContext::Current(), r));
        const auto b = PartnerBalanceOf("ghs", kSupplier);
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(70));
        QCOMPARE(b->paid, Money(50));
        QCOMPARE(b->unpaid, Money(20));
        QCOMPARE(b->payable - b->paid, b->unpaid);
    }
};

KZM_TEST_GUILESS(TestSupplierBalance)

} // namespace test_supplier_balance

#include "test_supplier_balance.moc"
