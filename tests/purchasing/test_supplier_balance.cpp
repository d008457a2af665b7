// A supplier's totals on the partner cards: payable and paid over its documents
// and payments, its balance column.
#include "core/dcomm.h"
#include "core/enginehooks.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/documentkinds.h"
#include "purchasing/engine/supplierbalance.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_supplier_balance {

using purchasing::SupplierBalance;

class TestSupplierBalance : public QObject {
    Q_OBJECT
private slots:
    void supplierTotals()
    {
        TestDatabase db;
        ExecSql("update kzm_ghsxx set ghs_lwje=12.5 where ghs_sn='100001'");
        auto b = SupplierBalance("100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable.toString(), QString("0"));
        QCOMPARE(b->paid.toString(), QString("0"));
        // What the firm still owes, above zero under the caption "未付金额".
        QCOMPARE(b->unpaid.toString(), QString("12.5"));

        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje, j_qk) values "
                "('CJ1', '100001', 100.0045, 50, 0), ('CJ2', '100001', 0.0001, 0.005, 0), ('CJ3', '100009', 7, 7, 0)");
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, th_yfje, th_sfje) values ('CT1', '100001', -10, -10)");
        ExecSql("insert into kzm_ghsfk (gf_sn, ghs_sn, gf_fkfs, gf_fkje, gf_je) values "
                "('GF1', '100001', '现金', 20, 20), ('GF2', '100001', '期初应付', 300, 0)");
        b = SupplierBalance("100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable.toString(), QString("90"));   // 90.0046 to cents
        QCOMPARE(b->paid.toString(), QString("60.01"));   // 60.005, half up; the opening row left out
        QCOMPARE(b->unpaid.toString(), QString("12.5"));
        // An advance, then a receipt paid from it: the money counts once.
        ExecSql("insert into kzm_ghsfk (gf_sn, ghs_sn, gf_fkfs, gf_fkje, gf_je) values "
                "('GF3', '100001', '现金', 100, 100), ('GF4', '100001', '预付款支付', -100, 0)");
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje, j_qk) values ('CJ4', '100001', 100, 100, 0)");
        b = SupplierBalance("100001");
        QCOMPARE(b->payable.toString(), QString("190"));
        QCOMPARE(b->paid.toString(), QString("160.01"));
        // Paid in advance: below zero, against the caption.
        ExecSql("update kzm_ghsxx set ghs_lwje=-3 where ghs_sn='100001'");
        QCOMPARE(SupplierBalance("100001")->unpaid.toString(), QString("-3"));

        QVERIFY(!SupplierBalance("100077").has_value()); // no such supplier
    }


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
        const auto b = SupplierBalance(kSupplier);
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(70));
        QCOMPARE(b->paid, Money(50));
        QCOMPARE(b->unpaid, Money(20));
        QCOMPARE(b->payable - b->paid, b->unpaid);
    }

    // The layers below ask through the side "ghs": the same totals once
    // registered, none before; the customers' side stays the sales engine's.
    void registeredForTheLayersBelow()
    {
        TestDatabase db;
        ExecSql("update kzm_ghsxx set ghs_lwje=12.5 where ghs_sn='100001'");
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_yfje, j_sfje, j_qk) values ('CJ1', '100001', 100, 40, 0)");
        QVERIFY(!PartnerBalanceOf("ghs", "100001").has_value());
        purchasing::RegisterSupplierBalance();
        const auto b = PartnerBalanceOf("ghs", "100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(100));
        QCOMPARE(b->paid, Money(40));
        QCOMPARE(b->unpaid, Money::fromString("12.5"));
        QVERIFY(!PartnerBalanceOf("ghs", "100077").has_value());
        QVERIFY(!PartnerBalanceOf("kh", "100001").has_value());
    }
};

KZM_TEST_GUILESS(TestSupplierBalance)

} // namespace test_supplier_balance

#include "test_supplier_balance.moc"
