#pragma once
// A till's books for counter tests: a customer, a shop assistant, two goods,
// the cashier "admin" with a round-off limit, and bills rung up the way the
// sale screen writes their lines.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/money.h"
#include "fixture.h"
#include "must.h"
#include "pos/engine/posxs_held.h"
#include "pos/engine/posxs_posting.h"
#include "sales/engine/documentkinds.h"

#include <QStringList>

#include "pos/engine/namespace.h"

namespace pos_test {

using namespace pos;

inline const QString kCustomer = QStringLiteral("100002");
inline const QString kAssistant = QStringLiteral("100002");
inline const QString kMainWarehouse = QStringLiteral("100001");
inline const QString kOtherWarehouse = QStringLiteral("100002");
inline const QString kCash = QStringLiteral("100001");
inline const QString kBank = QStringLiteral("100002");
inline const QString kScrew = QStringLiteral("10010001");
inline const QString kWasher = QStringLiteral("10010002");
inline const QString kDay = QStringLiteral("2024-03-15");
inline const QString kTime = QStringLiteral("2024-03-15 10:20:30");

inline PostingContext Till()
{
    return {QStringLiteral("admin"), QStringLiteral("admin"), kTime};
}

// Screw: preset price 4, average cost 5 once stocked; washer: 1 and 0.5.
inline void SeedTill(const QString& roundOffLimit = QStringLiteral("1"))
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_pl, kh_lwje, kh_forbid) values (?, '华南商贸', 'HNSM', 0, 0, 0)",
            {kCustomer});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '张三', 0, 0, 1, 1, 1)",
            {kAssistant});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy, dw_name, gg_name, "
            "color_name) values (?, '螺丝', 'LS', 4, 8, 0, 5, 0, 0, 0, '盒', 'M6', '红色')",
            {kScrew});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, g_cgpl, g_xspl, g_jy, dw_name, gg_name, "
            "color_name) values (?, '垫圈', 'DQ', 1, 2, 0, 0.5, 0, 0, 0, '套', '', '')",
            {kWasher});
    ExecSql("update kzm_admin set a_zreoje=? where a_name='admin'", {Money::fromString(roundOffLimit)});
}

// Stock of a goods in a warehouse at its cost, and the goods' total.
inline void Stock(const QString& goods, const QString& qty, const QString& warehouse = kMainWarehouse)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, 5, 0)",
            {warehouse, goods, Money::fromString(qty)});
    ExecSql("update kzm_goods set g_kc=g_kc+? where g_sn=?", {Money::fromString(qty), goods});
}

inline void AllowSellingWithoutStock(bool allowed)
{
    ExecSql("update kzm_xtcs set cs_kc=?", {allowed ? 1 : 0});
}

struct Ring {
    QString goods;
    QString price;
    QString qty;
    QString rate = QStringLiteral("1");
};

// A line as the screen writes it: price after discount, amount price × rate × quantity.
inline void RingUp(const QString& no, const Ring& r)
{
    const Money price = Money::fromString(r.price), qty = Money::fromString(r.qty), rate = Money::fromString(r.rate);
    const Money amount = price * rate * qty;
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_dhdj, ls_zje, ls_zhje, a_name) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, 'admin')",
            {no, r.goods, price, qty, rate, price * rate, amount, amount});
}

// A new bill of the day with its lines.
inline QString NewBill(const QList<Ring>& lines)
{
    const QString no = ReserveDocNo(SaleKind(), kDay);
    for (const Ring& r : lines) RingUp(no, r);
    return no;
}

// A cash payment of the bill.
inline PosSale CashPayment(const QString& no, const QString& tendered, int decimals = 2,
                           const QString& roundOff = QStringLiteral("0"))
{
    PosSale s;
    s.docNo = no;
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kAssistant;
    s.accountCode = kCash;
    s.note = QStringLiteral(" 门店 ");
    s.paymentNote = QStringLiteral("付讫");
    s.paymentDecimals = decimals;
    s.roundOff = Money::fromString(roundOff);
    s.tendered = Money::fromString(tendered);
    return s;
}

} // namespace pos_test
