/*
 * Sets up a small set of books and fills them through the real purchase, sales and ledger
 * postings, so that partner views can be tested on rows the program itself would write.
 * SeedPartnerBooks() comes first, because the other helpers rely on its partners, handler, goods,
 * warehouse and cash account. The document helpers reserve a number, add one line of screws under
 * it, fill in the header and post. They and the two payment helpers return the new document's
 * number, which can then be handed to Pay() or Collect(). Amounts are passed as text and turned
 * into Money here.
 */
#pragma once
// Books for the partner views: two suppliers and two customers, a handler,
// screws and washers, cash; documents, returns and money rows made by the
// postings (a receipt and a sale start with stock of their own).
#include "core/codes.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/settlement.h"
#include "fixture.h"
#include "must.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "sales/engine/xsth_posting.h"
#include "sales/engine/xsth_rules.h"

#include "daily/engine/namespace.h"

namespace partnerview_test {

using namespace daily;

// Codes are unique only within their own table: 100002 is supplier A, customer A and the handler
// at once. A partner is therefore known only by kind and code together, as OpeningBalance() takes
// them.
inline const QString kSupplierA = QStringLiteral("100002"); // 华东五金
inline const QString kSupplierB = QStringLiteral("100003"); // 乙厂
inline const QString kCustomerA = QStringLiteral("100002"); // 华南商贸
inline const QString kCustomerB = QStringLiteral("100003"); // 北方贸易
inline const QString kHandler = QStringLiteral("100002");   // 张三
inline const QString kWarehouse = QStringLiteral("100001"); // 主仓库
inline const QString kCash = QStringLiteral("100001");
inline const QString kScrew = QStringLiteral("10010001");
// The default day of the helpers, and the only one whose analysis day and stock month
// SeedPartnerBooks() prepares.
inline const QString kDay = QStringLiteral("2024-03-10");

inline void SeedPartnerBooks()
{
    CurrentOperatorName = QStringLiteral("admin");
    // The names stay const char* so that both tuples have the same type, which the braced list
    // needs; fromUtf8 converts them when they are bound.
    for (const auto& [sn, name, jm] : {std::tuple{kSupplierA, "华东五金", "HDWJ"}, std::tuple{kSupplierB, "乙厂", "YC"}})
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_note, ghs_lwje, "
                "ghs_default, ghs_pl, ghs_forbid) values (?, ?, ?, '李四', '0571-1234', '杭州', '旧备注', 0, 0, 0, 0)",
                {sn, QString::fromUtf8(name), QString::fromUtf8(jm)});
    for (const auto& [sn, name, jm] : {std::tuple{kCustomerA, "华南商贸", "HNSM"}, std::tuple{kCustomerB, "北方贸易", "BFMY"}})
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
                "kh_pl, kh_forbid) values (?, ?, ?, '王五', '020-1234', '广州', '旧备注', 0, 0, 0, 0)",
                {sn, QString::fromUtf8(name), QString::fromUtf8(jm)});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, '张三', 0, 0, 1, 1, 1)",
            {kHandler});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
            "dw_name, gg_name, color_name, gc_cid, gc_sn) "
            "values (?, '螺丝', 'LS', 4, 8, 0, 0, 0, 0, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')",
            {kScrew});
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 100000, 1, 0)", {kWarehouse, kScrew});
    // Brings the goods row in line with the warehouse row above: 100000 in stock at a cost of 1.
    // The goods row was inserted with zeros and must exist by now, or the update would change
    // nothing.
    ExecSql("update kzm_goods set g_kc=100000, g_pjjj=1 where g_sn=?", {kScrew});
    // There is no where clause, so every account gets this balance. It is set before
    // BooksPlanted() takes the openings.
    ExecSql("update kzm_yhzh set yh_zje=1000000");
    BooksPlanted(); // the accounts' openings
    EnsureAnalysisDay(kDay);
    EnsureStockMonth(kDay.left(7));
}

// A purchase receipt of `qty` screws at `price`, `paid` of it paid, the rest owed.
inline QString Receive(const QString& supplier, const QString& price, const QString& qty, const QString& paid,
                       const QString& date = kDay)
{
    purchasing::PurchaseReceipt r;
    // The number comes first because the line is filed under it before the receipt itself is
    // posted.
    r.docNo = purchasing::ReserveReceiptNo(date);
    purchasing::AddReceiptLine(PostingContext::Current(), r.docNo, kScrew, Money::fromString(price),
                               Money::fromString(qty));
    r.supplierCode = supplier;
    r.warehouseCode = kWarehouse;
    r.handlerCode = kHandler;
    r.date = date;
    r.paid = Money::fromString(paid);
    // Leaves the unpaid part as a debt to the supplier: 10 screws at 5 with 20 paid leave 30 owed.
    // Price comes before quantity in the arguments, and since both are strings a swap still
    // compiles.
    r.settleMode = purchasing::SettleRestPayable;
    r.accountCode = kCash;
    Must(purchasing::PostPurchaseReceipt(PostingContext::Current(), r));
    return r.docNo;
}

// A return to the supplier of `qty` screws at `price`, `refund` paid back.
inline QString ReturnToSupplier(const QString& supplier, const QString& price, const QString& qty, const QString& refund)
{
    purchasing::PurchaseReturn t;
    t.docNo = purchasing::ReserveReturnNo(kDay);
    purchasing::AddReturnLine(PostingContext::Current(), t.docNo, kScrew, Money::fromString(price), Money::fromString(qty));
    t.supplierCode = supplier;
    t.warehouseCode = kWarehouse;
    t.handlerCode = kHandler;
    // Returns are dated kDay, with no date argument as Receive() has.
    t.date = kDay;
    t.received = Money::fromString(refund);
    t.accountCode = kCash;
    Must(purchasing::PostPurchaseReturn(PostingContext::Current(), t));
    return t.docNo;
}

// Money paid to the supplier: for one receipt, or spread when `document` is empty.
inline QString Pay(const QString& supplier, const QString& document, const QString& amount,
                   Shortfall choice = Shortfall::None)
{
    // The fields are filled by position and many are strings, so their order has to follow the
    // struct exactly. The number returned is the payment's own, not that of the receipt it pays.
    return Must(purchasing::PostSupplierPayment(PostingContext::Current(),
                                                {supplier, document, kDay, Money::fromString(amount), choice,
                                                 QStringLiteral("现金"), kCash, kHandler, QStringLiteral("付款")}))
        .docNo;
}

// A sale of `qty` screws at `price`, `paid` of it received, the rest owed.
inline QString Sell(const QString& customer, const QString& price, const QString& qty, const QString& paid,
                    const QString& date = kDay)
{
    sales::Sale s;
    s.docNo = sales::ReserveSaleNo(date);
    // Goods, quantity and price are named here, whereas AddReceiptLine() takes price before
    // quantity by position.
    AddDocumentLine(PostingContext::Current(), s.docNo,
                    {.goods = kScrew, .qty = Money::fromString(qty), .price = Money::fromString(price)});
    s.customerCode = customer;
    s.warehouseCode = kWarehouse;
    s.handlerCode = kHandler;
    s.date = date;
    s.paid = Money::fromString(paid);
    // The counterpart of the receipt's mode: 10 screws at 8 with 30 received leave the customer
    // owing 50.
    s.settleMode = sales::SaleRestReceivable;
    s.accountCode = kCash;
    Must(sales::PostSale(PostingContext::Current(), s));
    return s.docNo;
}

// A customer's return of `qty` screws at `price`, with `refund` paid back from cash.
inline QString TakeBack(const QString& customer, const QString& price, const QString& qty, const QString& refund)
{
    sales::CustomerReturn r;
    r.docNo = sales::ReserveCustomerReturnNo(kDay);
    sales::AddCustomerReturnLine(PostingContext::Current(), r.docNo, kScrew, Money::fromString(price),
                                 Money::fromString(qty));
    r.customerCode = customer;
    r.warehouseCode = kWarehouse;
    r.handlerCode = kHandler;
    r.date = kDay;
    r.refund = Money::fromString(refund);
    r.accountCode = kCash;
    Must(sales::PostCustomerReturn(PostingContext::Current(), r));
    return r.docNo;
}

// Money received from a customer, with the arguments in the same order as Pay().
inline QString Collect(const QString& customer, const QString& document, const QString& amount,
                       Shortfall choice = Shortfall::None)
{
    return Must(sales::PostCustomerReceipt(PostingContext::Current(),
                                           {customer, document, kDay, Money::fromString(amount), choice,
                                            QStringLiteral("现金"), kCash, kHandler, QStringLiteral("收款")}))
        .docNo;
}

// A partner's opening amount as the ledger keeps it ("kh" what the customer
// owes, "ghs" what the firm owes the supplier): an opening row of its own,
// dated `date`.
inline void OpeningBalance(const QString& kind, const QString& partner, const QString& amount,
                           const QString& date = QStringLiteral("2024-03-01"))
{
    // Writes the ledger row directly, with no goods document behind it. Any kind other than "kh"
    // is booked as YF. The number is cut from the date by position, so the date must be
    // yyyy-MM-dd: "kh" on 2024-03-01 gives YS240301010001. The tail is fixed, so only kind and
    // date vary the number. The default date lies before kDay, which puts the opening ahead of the
    // documents.
    RunInTransaction([&] {
        PostLedgerEntry(PostingContext::Current(),
                        {kind, partner, kHandler, QString(), Money(), Money(), Money(), Money::fromString(amount),
                         kind == "kh" ? QStringLiteral("YS") : QStringLiteral("YF"), QStringLiteral("期初"), QString(),
                         date, (kind == "kh" ? QStringLiteral("YS") : QStringLiteral("YF")) + date.mid(2, 2) +
                                   date.mid(5, 2) + date.mid(8, 2) + QStringLiteral("010001"),
                         1, false});
    });
}

} // namespace partnerview_test
