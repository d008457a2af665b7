#pragma once
// A small March of customer accounts: two customers' sales, a return and
// receipts, as the postings leave them, for the accounts pages' tests.
#include "core/ledger.h"
#include "salesfixture.h"

namespace accounts_test {

using namespace sales_test;

inline const QString kNorth = "100003"; // 北方贸易, type A级客户, region 省会地区

inline void AddCustomer(const QString& sn, const QString& name, const QString& jm, const QString& type, const QString& zone)
{
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_lwje, kh_default, kh_pl, kh_forbid, "
            "kt_name, z_name) values (?, ?, ?, '李四', '010-1', 0, 0, 0, 0, ?, ?)",
            {sn, name, jm, type, zone});
}

struct Doc {
    QString no;
    QString customer;
    QString date;
    QString goods;
    int qty, price, due, received, discount, profit;
    QString note = {};
};

inline QString NameOf(const QString& customer)
{
    return QueryScalar("select kh_name from kzm_khxx where kh_sn=?", {customer});
}

// The customer's ledger row of a document, receipt or register entry, as its
// posting writes it (the running balances are made by RecomputeLedgerFrom).
inline void AddLedgerRow(const QString& no, const QString& customer, const QString& date, int due, int paid)
{
    ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, k_type, "
            "k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) values (?, ?, '现金', ?, ?, 0, 0, 0, ?, 'kh', ?, '', '', ?, "
            "'admin', ?)",
            {no, date, due, paid, paid != 0 && due == 0 ? -1 : 1, no.left(2), kHandler, customer});
}

inline void AddSale(const Doc& d)
{
    const int amount = d.qty * d.price;
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, a_name, gl_djh2, "
            "ls_note, ls_th, ls_qk) values (?, ?, ?, ?, ?, ?, ?, ?, 'admin', 'P', ?, 0, 0)",
            {d.no, d.customer, kMainWarehouse, d.date, d.due, d.received, d.discount, kHandler, d.note});
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
            "values (?, ?, ?, ?, ?, 1, ?, 'admin')",
            {d.no, d.goods, d.price, d.qty, amount, amount});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
            "ghs_name, a_name) values ('xs', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin')",
            {d.no, d.date, d.goods, d.price, d.qty, amount, d.profit, kMainWarehouse, d.customer, NameOf(d.customer)});
    AddLedgerRow(d.no, d.customer, d.date, d.due, d.received);
}

inline void AddReturn(const Doc& d)
{
    const int amount = d.qty * d.price;
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name, th_note, th_qk) "
            "values (?, ?, ?, ?, ?, ?, ?, 'admin', ?, 0)",
            {d.no, d.customer, kMainWarehouse, d.date, -d.due, -d.received, kHandler, d.note});
    ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) values (?, ?, ?, ?, ?, 'admin')",
            {d.no, d.goods, d.price, d.qty, amount});
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje, gl_lr, ck_sn, ghs_sn, "
            "ghs_name, a_name) values ('xt', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'admin')",
            {d.no, d.date, d.goods, d.price, -d.qty, -amount, -d.profit, kMainWarehouse, d.customer, NameOf(d.customer)});
    AddLedgerRow(d.no, d.customer, d.date, -d.due, -d.received);
}

inline void AddReceipt(const QString& no, const QString& customer, const QString& date, const QString& mode, int whole,
                int uncredited, const QString& document)
{
    ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) "
            "values (?, ?, ?, ?, '', ?, ?, ?, 'admin', ?)",
            {no, date, mode, uncredited, document, whole, kHandler, customer});
    // Money received reaches the ledger; an opening row of the receipts table
    // (no window enters one) does not.
    if (whole != 0 && mode != "期初应收") AddLedgerRow(no, customer, date, 0, whole);
}

// 华南商贸 (no type, no region): a sale partly paid, a discounted sale on
// credit, a return refunded, a receipt spread, one for a document and one of
// nothing, a receipt and an amount owed entered in the registers (ledger rows
// of their own). 北方贸易: an exchange sale paid and its opening receivable.
// An April sale of amount 0 lies outside March.
inline void SeedMarch()
{
    SeedMasterData();
    AddCustomer(kNorth, "北方贸易", "BFMY", "A级客户", "省会地区");
    AddSale({"XS240301010001", kCustomer, "2024-03-01", kScrew, 10, 8, 80, 50, 0, 20});
    AddSale({"XS240331010001", kNorth, "2024-03-31", kWasher, 2, 3, 6, 6, 0, 2, "商品换货："});
    AddSale({"XS240310010001", kCustomer, "2024-03-10", kScrew, 5, 9, 41, 0, 4, 10});
    AddSale({"XS240401010001", kCustomer, "2024-04-01", kScrew, 1, 0, 0, 0, 0, 0});
    AddReturn({"XT240315010001", kCustomer, "2024-03-15", kScrew, 3, 8, 24, 24, 0, 6, "坏了"});
    AddReceipt("KF240305010001", kNorth, "2024-03-05", "期初应收", 100, 0, "");
    AddReceipt("KF240320010001", kCustomer, "2024-03-20", "现金", 30, 30, "");
    AddReceipt("KF240321010001", kCustomer, "2024-03-21", "现金", 10, 0, "XS240310010001");
    AddReceipt("KF240322010001", kCustomer, "2024-03-22", "现金", 0, 0, "");
    AddLedgerRow("SK240325010001", kCustomer, "2024-03-25", 0, 15);
    AddLedgerRow("YS240326010001", kCustomer, "2024-03-26", 20, 0);
    for (const QString& c : {kCustomer, kNorth}) RecomputeLedgerFrom(c, "kh", "2000-01-01");
}

} // namespace accounts_test
