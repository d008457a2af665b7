#pragma once
// The salesperson histories: purchases and sales each member of staff
// handled, with payments and receipts, posted the way the clerks post them.
#include "core/settlement.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "statsfixture.h"

#include "statistics/engine/namespace.h"

namespace stats_test {

// A settlement in cash from the first account; `documentNo` empty spreads it.
inline Settlement CashSettlement(const QString& partner, const QString& documentNo, const QString& date, const QString& amount,
                         Shortfall choice, const QString& handler)
{
    return {partner, documentNo, date, Money::fromString(amount), choice, QStringLiteral("现金"), QStringLiteral("100001"),
            handler, QString()};
}

// March 2024. 张三 (commission 5%) buys 1100 screws at 2 and 20 nuts at 1
// from 华东五金, returns 4 screws; 李四 buys 2 wrenches at 50 from 李氏_工具
// into the second warehouse and pays it 150 (50 more than owed); 李氏_工具
// is deleted since.
// 张三 sells 1000 screws at 10 to 华南商贸 (6000 paid), takes 100 back
// (400 refunded) and collects 2000 on that sale; 李四 (2%) sells 10 nuts at
// 100 to 东方百货 and collects 950 writing 50 off, sells 5 screws at 10 to
// 西部客户 (paid) and takes 80 in advance from it; 西部客户 is deleted
// since. April: 张三 sells 10 more screws.
struct SalespersonHistory {
    QString receipt1, receipt2, return1, payment;
    QString sale1, return2, receipt, sale2, collection, sale3, advance, april;
    SalespersonHistory()
    {
        SeedStatsMasterData();
        ExecSql("update kzm_user set u_tc=5 where u_sn=?", {kZhang});
        ExecSql("update kzm_user set u_tc=2 where u_sn=?", {kLiSi});
        Must(AddOpeningStock(PostingContext::Current(), {kWasher, kMain, Money(5), Money(1), QStringLiteral("2024-03-01")}));
        receipt1 = PostReceipt("2024-03-01", kEast, {{kScrew, "2", "1100"}, {kNut, "1", "20"}});
        receipt2 = PostReceipt("2024-03-02", kLi, {{kWrench, "50", "2"}}, kOther, kLiSi);
        return1 = PostReturn("2024-03-03", kEast, receipt1, {kScrew, "2", "4"});
        payment = Must(PostSupplierPayment(PostingContext::Current(),
                                           CashSettlement(kLi, QString(), "2024-03-04", "150", Shortfall::None, kLiSi)))
                      .docNo;
        ExecSql("delete from kzm_ghsxx where ghs_sn=?", {kLi});

        sale1 = PostSaleOf("2024-03-10", kSouth, {{kScrew, "10", "1000"}}, kZhang, "6000");
        return2 = PostCustomerReturnOf("2024-03-12", kSouth, {kScrew, "10", "100"}, kZhang, "400");
        sale2 = PostSaleOf("2024-03-15", kEastStore, {{kNut, "100", "10"}}, kLiSi, "0");
        receipt = Must(PostCustomerReceipt(PostingContext::Current(),
                                           CashSettlement(kSouth, sale1, "2024-03-20", "2000", Shortfall::Owed, kZhang)))
                      .docNo;
        collection = Must(PostCustomerReceipt(PostingContext::Current(),
                                              CashSettlement(kEastStore, sale2, "2024-03-22", "950", Shortfall::WriteOff, kLiSi)))
                         .docNo;
        sale3 = PostSaleOf("2024-03-25", kWest, {{kScrew, "10", "5"}}, kLiSi, "50");
        advance = Must(PostCustomerReceipt(PostingContext::Current(),
                                           CashSettlement(kWest, QString(), "2024-03-28", "80", Shortfall::None, kLiSi)))
                      .docNo;
        ExecSql("delete from kzm_khxx where kh_sn=?", {kWest});
        april = PostSaleOf("2024-04-02", kSouth, {{kScrew, "10", "10"}}, kZhang, "100");
    }
};

} // namespace stats_test
