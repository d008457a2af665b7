#pragma once
// A small history posted the way the clerks post it: classes with a subclass
// and a class whose code contains the subclass's start, goods in each, three
// suppliers (one deleted afterwards), opening stock, purchase receipts and a
// purchase return.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "fixture.h"
#include "must.h"
#include "inventory/engine/qcjz_rules.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_rules.h"

#include <QStringList>
#include <stdexcept>

#include "statistics/engine/namespace.h"

namespace stats_test {

using namespace statistics;

inline const QString kMain = QStringLiteral("100001");  // 主仓库
inline const QString kOther = QStringLiteral("100002"); // 配料仓库
inline const QString kEast = QStringLiteral("100002");  // 华东五金, short code HDWJ
inline const QString kLi = QStringLiteral("100003");    // 李氏_工具
inline const QString kGone = QStringLiteral("100004");  // deleted after its receipt
inline const QString kZhang = QStringLiteral("100002"); // handler 张三
inline const QString kLiSi = QStringLiteral("100003");  // handler 李四
inline const QString kScrew = QStringLiteral("10100001");  // class 1010 紧固件
inline const QString kNut = QStringLiteral("10101101");    // class 1010110 螺母类, below 1010
inline const QString kWrench = QStringLiteral("10110001"); // class 1011 工具: "1011" is inside "1010110"
inline const QString kWasher = QStringLiteral("10100002"); // class 1010, bought and never sold
inline const QString kSouth = QStringLiteral("100002");    // customer 华南商贸: 批发, 省会地区
inline const QString kEastStore = QStringLiteral("100003"); // customer 东方百货: 零售, 地市区域
inline const QString kWest = QStringLiteral("100004");     // customer 西部客户: 批发, deleted after buying

using ::Must;

inline void SeedStatsMasterData()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
            "('1010', '紧固件', 'JGJ', 1, 2), ('1010110', '螺母类', 'LML', 2, 3), ('1011', '工具', 'GJ', 1, 4)");
    const char* supplier = "insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_pl, ghs_forbid) values (?, ?, ?, 0, 0, 0)";
    ExecSql(supplier, {kEast, QStringLiteral("华东五金"), QStringLiteral("HDWJ")});
    ExecSql(supplier, {kLi, QStringLiteral("李氏_工具"), QStringLiteral("LSGJ")});
    ExecSql(supplier, {kGone, QStringLiteral("北方机电"), QStringLiteral("BFJD")});
    const char* staff = "insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, ?, 0, 0, 1, 1, 1)";
    ExecSql(staff, {kZhang, QStringLiteral("张三")});
    ExecSql(staff, {kLiSi, QStringLiteral("李四")});
    const char* goods = "insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, "
                        "g_sptm, dw_name, gg_name, color_name, gc_cid, gc_sn) "
                        "values (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '', '个', ?, '', ?, ?)";
    ExecSql(goods, {kScrew, QStringLiteral("螺丝"), QStringLiteral("LS"), QStringLiteral("M6"), 2, QStringLiteral("1010")});
    ExecSql(goods, {kNut, QStringLiteral("螺母"), QStringLiteral("LM"), QString(), 3, QStringLiteral("1010110")});
    ExecSql(goods, {kWrench, QStringLiteral("扳手"), QStringLiteral("BS"), QString(), 4, QStringLiteral("1011")});
    ExecSql(goods, {kWasher, QStringLiteral("垫片"), QStringLiteral("DP"), QString(), 2, QStringLiteral("1010")});
    const char* customer = "insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid, kt_name, z_name) "
                           "values (?, ?, ?, 0, 0, 0, 0, ?, ?)";
    ExecSql(customer, {kSouth, QStringLiteral("华南商贸"), QStringLiteral("HNSM"), QStringLiteral("批发"), QStringLiteral("省会地区")});
    ExecSql(customer, {kEastStore, QStringLiteral("东方百货"), QStringLiteral("DFBH"), QStringLiteral("零售"), QStringLiteral("地市区域")});
    ExecSql(customer, {kWest, QStringLiteral("西部客户"), QStringLiteral("XBKH"), QStringLiteral("批发"), QStringLiteral("省会地区")});
}

struct PurchaseLine {
    QString goods;
    QString price;
    QString qty;
};

inline QString PostReceipt(const QString& date, const QString& supplier, const QList<PurchaseLine>& lines,
                           const QString& warehouse = kMain, const QString& handler = kZhang)
{
    PurchaseReceipt r;
    r.docNo = ReserveReceiptNo(date);
    for (const PurchaseLine& l : lines)
        AddReceiptLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty));
    r.supplierCode = supplier;
    r.warehouseCode = warehouse;
    r.handlerCode = handler;
    r.date = date;
    r.settleMode = SettleRestPayable;
    r.accountCode = QStringLiteral("100001");
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
    return r.docNo;
}

inline QString PostReturn(const QString& date, const QString& supplier, const QString& receipt, const PurchaseLine& l)
{
    PurchaseReturn r;
    r.docNo = ReserveReturnNo(date);
    AddReturnLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty), receipt);
    r.supplierCode = supplier;
    r.warehouseCode = kMain;
    r.handlerCode = kZhang;
    r.date = date;
    r.accountCode = QStringLiteral("100001");
    r.receiptNo = receipt;
    Must(PostPurchaseReturn(PostingContext::Current(), r));
    return r.docNo;
}

// March 2024: opening stock of 5 screws at 2; receipt 1 from 华东五金 (10
// screws at 3, 4 nuts at 1); receipt 2 from 李氏_工具 by 李四 into the second
// warehouse (2 wrenches at 50); 4 screws of receipt 1 returned; receipt 3 from
// a supplier deleted since (1 screw at 3). April: one nut at 1.
struct PurchaseHistory {
    QString receipt1, receipt2, return1, receipt3, april;
    PurchaseHistory()
    {
        SeedStatsMasterData();
        Must(AddOpeningStock(PostingContext::Current(),
                             {kScrew, kMain, Money(5), Money(2), QStringLiteral("2024-03-01")}));
        receipt1 = PostReceipt("2024-03-05", kEast, {{kScrew, "3", "10"}, {kNut, "1", "4"}});
        receipt2 = PostReceipt("2024-03-20", kLi, {{kWrench, "50", "2"}}, kOther, kLiSi);
        return1 = PostReturn("2024-03-25", kEast, receipt1, {kScrew, "3", "4"});
        receipt3 = PostReceipt("2024-03-31", kGone, {{kScrew, "3", "1"}});
        ExecSql("delete from kzm_ghsxx where ghs_sn=?", {kGone});
        april = PostReceipt("2024-04-01", kEast, {{kNut, "1", "1"}});
    }
};

// A sale in the main warehouse, the rest of what is not paid receivable.
inline QString PostSaleOf(const QString& date, const QString& customer, const QList<PurchaseLine>& lines,
                          const QString& handler = kZhang, const QString& paid = QStringLiteral("0"))
{
    Sale s;
    s.docNo = ReserveSaleNo(date);
    for (const PurchaseLine& l : lines)
        AddDocumentLine(PostingContext::Current(), s.docNo,
                        {.goods = l.goods, .qty = Money::fromString(l.qty), .price = Money::fromString(l.price)});
    s.customerCode = customer;
    s.warehouseCode = kMain;
    s.handlerCode = handler;
    s.date = date;
    s.paid = Money::fromString(paid);
    s.settleMode = 1;
    s.accountCode = QStringLiteral("100001");
    Must(PostSale(PostingContext::Current(), s));
    return s.docNo;
}

inline QString PostCustomerReturnOf(const QString& date, const QString& customer, const PurchaseLine& l,
                                   const QString& handler = kZhang, const QString& refund = QStringLiteral("0"))
{
    CustomerReturn r;
    r.docNo = ReserveCustomerReturnNo(date);
    AddCustomerReturnLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty));
    r.customerCode = customer;
    r.warehouseCode = kMain;
    r.handlerCode = handler;
    r.date = date;
    r.refund = Money::fromString(refund);
    r.accountCode = QStringLiteral("100001");
    Must(PostCustomerReturn(PostingContext::Current(), r));
    return r.docNo;
}

// March 2024, all in the main warehouse at average costs screw 2, nut 1,
// wrench 50, washer 1: bought 20 screws, 10 nuts, 10 wrenches, 5 washers;
// 华南商贸 buys 10 screws at 5 and 7 nuts at 2 and returns 2 screws; 东方百货
// buys a nut at 2 and a wrench at 60; 西部客户 buys a screw at 5 and is
// deleted since. April: one more nut sold.
struct SalesHistory {
    SalesHistory()
    {
        SeedStatsMasterData();
        PostReceipt("2024-03-01", kEast, {{kScrew, "2", "20"}, {kNut, "1", "10"}, {kWrench, "50", "10"}, {kWasher, "1", "5"}});
        PostSaleOf("2024-03-10", kSouth, {{kScrew, "5", "10"}, {kNut, "2", "7"}});
        PostCustomerReturnOf("2024-03-12", kSouth, {kScrew, "5", "2"});
        PostSaleOf("2024-03-15", kEastStore, {{kNut, "2", "1"}, {kWrench, "60", "1"}});
        PostSaleOf("2024-03-20", kWest, {{kScrew, "5", "1"}});
        ExecSql("delete from kzm_khxx where kh_sn=?", {kWest});
        PostSaleOf("2024-04-02", kSouth, {{kNut, "2", "1"}});
    }
};

// The rows of a statement, the named columns joined by "|".
inline QStringList Rows(const SqlText& t, const QStringList& columns)
{
    Query q(QStringLiteral("StatsRows"));
    q.setSql(t.sql, t.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString& c : columns) cells << q.str(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace stats_test
