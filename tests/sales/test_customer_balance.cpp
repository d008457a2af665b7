// A customer's totals on the partner cards: payable and paid over its documents
// and receipts, its balance column.
#include "core/dcomm.h"
#include "core/enginehooks.h"
#include "sales/engine/customerbalance.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/xsth_posting.h"
#include "fixture.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_customer_balance {

using sales::CustomerBalance;

class TestCustomerBalance : public QObject {
    Q_OBJECT
private slots:
    void customerTotals()
    {
        TestDatabase db;
        ExecSql("update kzm_khxx set kh_lwje=33.25 where kh_sn='100001'");
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_yfje, ls_sfje, ls_qk) values ('XS1', '100001', 88.8, 40, 0)");
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, th_yfje, th_sfje, th_qk) values ('XT1', '100001', -8.8, -8.8, 0)");
        ExecSql("insert into kzm_khfk (kf_sn, kh_sn, kf_fkfs, kf_fkje, kf_je) values ('KF1', '100001', '现金', 10, 10), "
                "('KF2', '100001', '期初应收', 99, 0)");
        auto b = CustomerBalance("100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable.toString(), QString("80"));
        QCOMPARE(b->paid.toString(), QString("41.2")); // the opening row left out
        // An advance, then a sale paid from it: the money counts once.
        ExecSql("insert into kzm_khfk (kf_sn, kh_sn, kf_fkfs, kf_fkje, kf_je) values ('KF3', '100001', '现金', 50, 50), "
                "('KF4', '100001', '预存款支付', -50, 0)");
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_yfje, ls_sfje, ls_qk) values ('XS2', '100001', 50, 50, 0)");
        b = CustomerBalance("100001");
        QCOMPARE(b->payable.toString(), QString("130"));
        QCOMPARE(b->paid.toString(), QString("91.2"));
        QCOMPARE(b->unpaid.toString(), QString("33.25")); // what the customer still owes
        QCOMPARE(b->paid, Money::fromString("91.2"));
        QVERIFY(!CustomerBalance("100002").has_value());
    }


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
        const auto b = CustomerBalance(kCustomer);
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money(70));
        QCOMPARE(b->paid, Money(50));
        QCOMPARE(b->unpaid, Money(20));
        QCOMPARE(b->payable - b->paid, b->unpaid);
    }

    // The layers below ask through the side "kh": the same totals once
    // registered, none before.
    void registeredForTheLayersBelow()
    {
        TestDatabase db;
        ExecSql("update kzm_khxx set kh_lwje=48.8 where kh_sn='100001'");
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_yfje, ls_sfje, ls_qk) values ('XS1', '100001', 88.8, 40, 0)");
        QVERIFY(!PartnerBalanceOf("kh", "100001").has_value());
        sales::RegisterCustomerBalance();
        const auto b = PartnerBalanceOf("kh", "100001");
        QVERIFY(b.has_value());
        QCOMPARE(b->payable, Money::fromString("88.8"));
        QCOMPARE(b->paid, Money(40));
        QCOMPARE(b->unpaid, Money::fromString("48.8"));
        QVERIFY(!PartnerBalanceOf("kh", "100002").has_value());
    }
};

KZM_TEST_GUILESS(TestCustomerBalance)

} // namespace test_customer_balance

#include "test_customer_balance.moc"
