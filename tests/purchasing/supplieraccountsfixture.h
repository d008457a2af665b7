#pragma once
// A small March of supplier accounts as the postings leave them: an unpaid
// receipt, a paid receipt netted by a refunded return, payment rows, and the
// sales of the supplier's goods; for the accounts statements and pages.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"

#include "purchasing/engine/namespace.h"

namespace supplier_accounts_test {

using namespace purchasing;
using namespace purchase_test;

inline const QString kSupplierB = QStringLiteral("100003"); // 乙厂, receipts netted by a return
inline const QString kSupplierC = QStringLiteral("100004"); // 丙厂, no business
inline const QString kBank = QStringLiteral("100002");

struct Books {
    QString receiptA, receiptB, returnB;
};

// A: one unpaid receipt of 500 (50 screws at 10) and a payment of 50 entered
// in the register. B: a receipt of 100 washers at 2 paid in cash, a return of
// 20 refunded into the bank, a payment row of 30 (and one of 70 before the
// period), each with its ledger row, and an automatically matched payment of
// 25 on the end day; a sale of 10 of its washers (amount 50, profit 30) and a
// customer return of 1 (5, 3). C: nothing. The handler of B's return is gone.
inline Books SeedBooks()
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '乙厂', 'YC', 0, 0, 0, 0)",
            {kSupplierB});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '丙厂', 'BC', 0, 0, 0, 1)",
            {kSupplierC});
    Books b;
    PurchaseReceipt a = MakeReceipt("2024-03-10", {{kScrew, "10", "50"}}, SettleRestPayable, "0");
    Must(PostPurchaseReceipt(PostingContext::Current(), a));
    b.receiptA = a.docNo;
    PurchaseReceipt r = MakeReceipt("2024-03-11", {{kWasher, "2", "100"}}, SettleRestPayable, "200");
    r.supplierCode = kSupplierB;
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
    b.receiptB = r.docNo;
    PurchaseReturn t;
    t.docNo = ReserveReturnNo("2024-03-12");
    AddReturnLine(PostingContext::Current(), t.docNo, kWasher, Money(2), Money(20));
    t.supplierCode = kSupplierB;
    t.warehouseCode = kMainWarehouse;
    t.handlerCode = kHandler;
    t.date = "2024-03-12";
    t.received = Money(40);
    t.accountCode = kBank;
    Must(PostPurchaseReturn(PostingContext::Current(), t));
    b.returnB = t.docNo;
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100009', '王五', 0, 0, 1, 1, 1)");
    ExecSql("update kzm_thd set u_sn='100099' where gl_djh=?", {t.docNo});
    ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, a_name, ghs_sn) "
            "values ('GF2403130001', '2024-03-13', '现金', 30, '付款', '', 0, '100009', 'admin', ?)",
            {kSupplierB});
    ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, a_name, ghs_sn) "
            "values ('GF2403150002', '2024-03-15 09:30:00', '现金', 0, '匹配', 'zdpp', 25, '100009', 'admin', ?)",
            {kSupplierB});
    // Before the period: left out everywhere.
    ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_note, gl_djh, gf_je, u_sn, a_name, ghs_sn) "
            "values ('GF2402010001', '2024-02-01', '现金', 70, '', '', 0, '100009', 'admin', ?)",
            {kSupplierB});
    // What the payments wrote in the suppliers' ledgers.
    const auto ledger = [](const QString& no, const QString& supplier, const QString& date, int paid,
                           const QString& handler) {
        ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, k_type, "
                "k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) values (?, ?, '现金', 0, ?, 0, 0, 0, -1, 'ghs', ?, "
                "'付款', '', ?, 'admin', ?)",
                {no, date, paid, no.left(2), handler, supplier});
    };
    ledger("GF2402010001", kSupplierB, "2024-02-01", 70, "100009");
    ledger("GF2403130001", kSupplierB, "2024-03-13", 30, "100009");
    ledger("FK240314010001", kSupplier, "2024-03-14", 50, kHandler);
    for (const QString& supplier : {kSupplier, kSupplierB}) RecomputeLedgerFrom(supplier, "ghs", "2000-01-01");
    // The sale and the customer return of B's washers (B supplied them last).
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, ls_qk) "
            "values ('XS2403150001', '100001', ?, '2024-03-15', 50, 50, ?, 'admin', 0)",
            {kMainWarehouse, kHandler});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_zhje, a_name) "
            "values ('XS2403150001', ?, 5, 10, 50, 50, 'admin')",
            {kWasher});
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_qk) "
            "values ('XT2403150001', '100001', ?, '2024-03-15', -5, -5, ?, 'admin', 0)",
            {kMainWarehouse, kHandler});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) "
            "values ('XT2403150001', ?, 5, 1, 5, 'admin')",
            {kWasher});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, "
            "ghs_sn, ghs_name, ck_sn) values ('xs', 'XS2403150001', '2024-03-15', ?, '垫圈', '套', 5, 10, 50, 30, "
            "'100001', '散客', ?)",
            {kWasher, kMainWarehouse});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, "
            "ghs_sn, ghs_name, ck_sn) values ('xt', 'XT2403150001', '2024-03-15', ?, '垫圈', '套', 5, -1, -5, -3, "
            "'100001', '散客', ?)",
            {kWasher, kMainWarehouse});
    BooksPlanted(); // the sale and the return written without their postings
    return b;
}

} // namespace supplier_accounts_test
