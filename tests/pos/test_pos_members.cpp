// Members at the till: the card and password that name a member, the bill
// priced again for a member and without one, gifts handed out against
// points, the drawer's deposits and withdrawals and the shift hand-over's
// sums; each posting one transaction.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/passwords.h"
#include "fixture.h"
#include "posfixture.h"
#include "pos/engine/dhzp_posting.h"
#include "pos/engine/posxs_crk_posting.h"
#include "pos/engine/posxs_selehy_rules.h"
#include "pos/engine/posxs_th_posting.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "pos/engine/namespace.h"

namespace test_pos_members {

using namespace pos;
using namespace pos_test;

namespace {

// Class "VIP" at 0.9; member 8001 (password 123, 100 points) of it, 8002
// inactive, 8003 of a class that is gone.
void SeedMembers()
{
    // The rows are written by SQL because SaveMembers would not produce them: it refuses a class
    // that does not exist and stores passwords hashed, while the last member here needs both a
    // missing class and a password in clear.
    ExecSql("insert into kzm_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
            "('100002', 'VIP', 0.9, 0, 0, 0), ('100003', '金卡', 0.8, 0, 0, 0)");
    const char* insert = "insert into kzm_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hy_mm, hy_jf, hy_zhje, hy_status, hy_sj, "
                         "hy_qx, hy_cg) values (?, ?, ?, ?, ?, ?, 50, ?, 0, 0, 0)";
    ExecSql(insert, {"100002", "8001", "王五", "100002", HashPassword("123"), 100, 1});
    // The same password as 8001 and a status of 0, so that only the status can keep this card out.
    ExecSql(insert, {"100003", "8002", "赵六", "100002", HashPassword("123"), 100, 0});
    ExecSql(insert, {"100004", "8003", "钱七", "999999", "456", 50, 1});
}

// Goes through the till's own lookup, so the record holds the class rate 0.9 as a real sale would
// get it. SeedMembers must have run first, as there is no card 8001 without it.
PosMember Vip()
{
    return Must(FindPosMember("8001", "123"));
}

} // namespace

class TestPosMembers : public QObject {
    Q_OBJECT
private slots:
    // The four refused rows share one message, so the cashier is not told whether the card, the
    // password or the status was at fault. The first row has blanks around the card, which the
    // lookup trims.
    void cardAndPasswordNameAMember_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name"); // empty: refused
        QTest::newRow("member") << " 8001 " << "123" << "王五";
        QTest::newRow("wrong password") << "8001" << "124" << "";
        QTest::newRow("inactive") << "8002" << "123" << "";
        QTest::newRow("unknown card") << "9999" << "123" << "";
        QTest::newRow("empty card") << "" << "" << "";
        QTest::newRow("password in clear, class gone") << "8003" << "456" << "钱七";
    }
    // One method serves both outcomes: an empty expected name means the refusal is checked and the
    // rest skipped.
    void cardAndPasswordNameAMember()
    {
        QFETCH(QString, card);
        QFETCH(QString, password);
        QFETCH(QString, name);
        TestDatabase db;
        SeedMembers();
        const Outcome<PosMember> m = FindPosMember(card, password);
        if (name.isEmpty()) {
            QCOMPARE(m.refusal(), QStringLiteral("会员不存在，请重新输入！"));
            return;
        }
        QVERIFY(m);
        QCOMPARE(m->name, name);
        QCOMPARE(m->balance, Money(50));
        // Every password is stored hashed once it was given.
        QVERIFY(IsHashedPassword(QueryScalar("select hy_mm from kzm_hyxx where hy_bh=?", {card.trimmed()})));
        // Looked up a second time because the first lookup of 8003 replaced its clear password
        // with a hash; the same password must still open the card.
        QVERIFY(FindPosMember(card, password));
        // Class 999999 has no row, and a member without a class row pays the full price, so the
        // rate is 1 and not 0.
        if (card == "8003") QCOMPARE(m->classRate, Money(1));
    }

    // A screw line at 10 × 2 (sale price 8) priced again; the goods set up as
    // the case says, with or without the VIP member.
    void billIsPricedForTheMember_data()
    {
        // Spliced into an update statement as its set clause; columns it does not name keep their
        // seeded values.
        QTest::addColumn<QString>("goods");  // update of kzm_goods for the screw
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("line");   // ls_dj|ls_dzl|ls_dhdj|ls_zje
        // Special price 5 and member price 6, limited to a period. The cases add the dates and the
        // sale price, and the till's day is always 2024-03-15.
        const QString special = "g_tjsp=1, g_tjqx=1, g_tj=5, g_hyj=6, ";
        // The sale price 8 replaces the entered 10: 8 × 0.9 = 7.2, times 2 is 14.4.
        QTest::newRow("class rate") << "g_sj=8" << true << "8|0.9|7.2|14.4";
        // With no rate to apply, the entered 10 stays and the sale price is not looked at.
        QTest::newRow("no member, no rate: price kept") << "g_sj=8" << false << "10|1|10|20";
        QTest::newRow("goods rate") << "g_sj=8, g_dzll=0.8" << false << "8|0.8|6.4|12.8";
        // The class rate 0.9 is used although the goods' own 0.8 would be cheaper: the member's
        // rate takes precedence, and the two are neither compared nor multiplied.
        QTest::newRow("class rate over goods rate") << "g_sj=8, g_dzll=0.8" << true << "8|0.9|7.2|14.4";
        // 8 × 0.7 = 5.6, times 2 is 11.2.
        QTest::newRow("per-class rate") << "g_sj=8, g_dxdz=1" << true << "8|0.7|5.6|11.2";
        // The goods ask for rates per class, but VIP has none. The line then falls back to the
        // entered price 10 with the class rate 0.9, not to the sale price 8 and not to the goods'
        // rate 0.8.
        QTest::newRow("per-class rate missing") << "g_sj=8, g_dxdz=1, g_dzll=0.8" << true << "10|0.9|9|18";
        // Within the period the price is taken as it is, at rate 1: the member price 6 for a
        // member, the special price 5 for others. The class rate does not come on top.
        QTest::newRow("special inside, member price")
            << special + "g_sj=8, g_ks='2024-03-01', g_js='2024-03-31'" << true << "6|1|6|12";
        QTest::newRow("special inside, special price")
            << special + "g_sj=8, g_ks='2024-03-01', g_js='2024-03-31'" << false << "5|1|5|10";
        // This row and the next put the till's day on each end of the period; both ends count.
        QTest::newRow("special on its last day") << special + "g_sj=8, g_ks='2024-03-01', g_js='2024-03-15'" << false
                                                 << "5|1|5|10";
        QTest::newRow("special on its first day") << special + "g_sj=8, g_ks='2024-03-15', g_js='2024-03-20'" << true
                                                  << "6|1|6|12";
        // The period ended the day before, so the member is priced by the class rate as if there
        // were no special. The row after it has the period start a day later and keeps the entered
        // price.
        QTest::newRow("special outside, member") << special + "g_sj=8, g_ks='2024-03-01', g_js='2024-03-14'" << true
                                                 << "8|0.9|7.2|14.4";
        QTest::newRow("special outside, no member") << special + "g_sj=8, g_ks='2024-03-16', g_js='2024-03-31'" << false
                                                    << "10|1|10|20";
        QTest::newRow("special without period") << "g_tjsp=1, g_tjqx=0, g_tj=5, g_hyj=0, g_sj=8" << true
                                                << "8|0.9|7.2|14.4";
        QTest::newRow("member price without member") << "g_tjsp=1, g_tjqx=0, g_tj=0, g_hyj=6, g_sj=8" << false
                                                     << "10|1|10|20";
    }
    // Sets up the screw as the row says, reprices a bill of a screw line and a washer line, and
    // checks the stored lines as well as the total returned.
    void billIsPricedForTheMember()
    {
        QFETCH(QString, goods);
        QFETCH(bool, member);
        QFETCH(QString, line);
        TestDatabase db;
        SeedTill();
        SeedMembers();
        // The screw's per-class rate is the VIP class's only in that case.
        const bool vipRow = QString(QTest::currentDataTag()) == "per-class rate";
        // In the other cases the 0.7 belongs to class 100003. The row is there, but a lookup by
        // goods alone would wrongly find it for the VIP member.
        ExecSql("insert into kzm_dxdz (g_sn, hl_sn, hl_dxzk) values (?, ?, 0.7)", {kScrew, vipRow ? "100002" : "100003"});
        ExecSql("update kzm_goods set " + goods + " where g_sn=?", {kScrew});
        const QString no = NewBill({{kScrew, "10", "2"}, {kWasher, "3", "1"}});
        const std::optional<PosMember> m = member ? std::optional<PosMember>(Vip()) : std::nullopt;
        const Money total = Must(RepriceBillForMember(Till(), no, m));
        // Price, rate, price after the rate and amount are compared together, so a right amount
        // reached from a wrong price fails too.
        QCOMPARE(Rows("select ls_dj, ls_dzl, ls_dhdj, ls_zje from kzm_lsxssp where gl_djh=? and g_sn=?", {no, kScrew}),
                 QStringList({line}));
        // The washer without rates of its own: the class rate on its sale price
        // 2, or its price as entered without member.
        QCOMPARE(Rows("select ls_zje, ls_zhje from kzm_lsxssp where gl_djh=? and g_sn=?", {no, kWasher}),
                 QStringList({member ? "1.8|1.8" : "3|3"}));
        // The returned total has to agree with the lines as stored, the washer's included.
        QCOMPARE(total, QueryMoney("select sum(ls_zje) from kzm_lsxssp where gl_djh=?", {no}));
    }

    // A repriced line's amount is the exact price × rate × quantity rounded
    // once, as every sale line's: 9.99 × 0.85 × 1.125 = 9.55293…, never
    // 9.99 × 1.125 rounded first (11.2388) and then × 0.85 (9.553).
    void repricedAmountIsRoundedOnce()
    {
        // 9.99 × 0.85 = 8.4915 fits into four places, so the unit price loses nothing. The amount
        // 8.4915 × 1.125 = 9.5529375 does not fit and becomes 9.5529, which makes the amount the
        // figure that shows where the rounding is done.
        TestDatabase db;
        SeedTill();
        SeedMembers();
        ExecSql("update kzm_goods set g_sj=9.99, g_dzll=0.85 where g_sn=?", {kScrew});
        const QString no = NewBill({{kScrew, "9.99", "1.125"}});
        QCOMPARE(Must(RepriceBillForMember(Till(), no, std::nullopt)), Money::fromString("9.5529"));
        QCOMPARE(Rows("select ls_dj, ls_dzl, ls_dhdj, ls_zje, ls_zhje from kzm_lsxssp where gl_djh=?", {no}),
                 QStringList({"9.99|0.85|8.4915|9.5529|9.5529"}));
    }

    // Reprices one bill three times in a row, for the VIP member, without a member and for a
    // member whose class is gone. Each pass must start from the goods' figures and not from what
    // the pass before left in the lines.
    void removingTheMemberPricesWithoutIt()
    {
        TestDatabase db;
        SeedTill();
        SeedMembers();
        ExecSql("update kzm_goods set g_sj=10, g_dzll=0.8 where g_sn=?", {kScrew});
        // Two lines of the same goods, entered at different prices, so that it can be seen what
        // happens to an entered price.
        const QString no = NewBill({{kScrew, "10", "2"}, {kScrew, "12", "1"}});
        Must(RepriceBillForMember(Till(), no, Vip()));
        // Both lines take the sale price 10, the one entered at 12 as well: 10 × 0.9 × 2 = 18 and
        // 10 × 0.9 × 1 = 9.
        QCOMPARE(Rows("select ls_dj, ls_zje from kzm_lsxssp where gl_djh=? order by id", {no}),
                 QStringList({"10|18", "10|9"}));
        // Now the goods' own rate applies: 16 + 8 = 24. Had the rate been taken off the member's
        // amounts, the total would be 27 × 0.8 = 21.6.
        QCOMPARE(Must(RepriceBillForMember(Till(), no, std::nullopt)), Money::fromString("24"));
        QCOMPARE(Rows("select ls_dj, ls_dzl, ls_zje from kzm_lsxssp where gl_djh=? order by id", {no}),
                 QStringList({"10|0.8|16", "10|0.8|8"}));
        // A class row that is gone discounts nothing.
        Must(RepriceBillForMember(Till(), no, Must(FindPosMember("8003", "456"))));
        // The member counts as having rate 1, and that also takes precedence over the goods' own
        // 0.8: the lines are back at the full 20 and 10.
        QCOMPARE(Rows("select ls_dzl, ls_zje from kzm_lsxssp where gl_djh=? order by id", {no}),
                 QStringList({"1|20", "1|10"}));
    }

    // Gifts: the screw a gift of 30 points, the washer one of none.
    void giftsAreRedeemed_data()
    {
        // True for a customer without a card, who may take only gifts that cost no points.
        QTest::addColumn<bool>("ordinary");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("screws");
        QTest::addColumn<QString>("washers");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("pointsLeft");
        // Two screws cost 2 × 30 = 60 of the 100 points and the washer costs none, which leaves
        // 40.
        QTest::newRow("member keeps 40") << false << "8001" << "2" << "1" << "" << "40";
        // Four screws would cost 120 points. Ten are in stock, so the points alone refuse it.
        QTest::newRow("too few points") << false << "8001" << "4" << "0" << "积分不足，不能兑换！" << "100";
        // Three washers against a stock of one: gifts may take the stock below zero.
        QTest::newRow("ordinary customer, no points") << true << "" << "0" << "3" << "" << "100";
        QTest::newRow("ordinary customer, points") << true << "" << "1" << "0" << "您只能兑换积分为0的商品！" << "100";
        QTest::newRow("no member") << false << "" << "1" << "0" << "请选择会员！" << "100";
        QTest::newRow("unknown card") << false << "7777" << "1" << "0" << "该会员编号不存在！" << "100";
        // The washer line is valid; one bad line refuses the whole redemption.
        QTest::newRow("quantity of nothing") << false << "8001" << "-1" << "1" << "数量必须大于0！" << "100";
    }
    // Runs the redemption and then splits: a refusal must leave the whole database as it was, a
    // success must show in the document's head, its lines, the stock and the member's points.
    void giftsAreRedeemed()
    {
        QFETCH(bool, ordinary);
        QFETCH(QString, card);
        QFETCH(QString, screws);
        QFETCH(QString, washers);
        QFETCH(QString, refusal);
        QFETCH(QString, pointsLeft);
        TestDatabase db;
        SeedTill();
        SeedMembers();
        ExecSql("update kzm_goods set g_iszp=1, g_zpjf=30 where g_sn=?", {kScrew});
        ExecSql("update kzm_goods set g_iszp=1, g_zpjf=0 where g_sn=?", {kWasher});
        Stock(kScrew, "10");
        Stock(kWasher, "1");
        QCOMPARE(Must(FindGift(kMainWarehouse, kScrew)).points, Money(30));
        GiftRedemption r{card, ordinary, kMainWarehouse, {}};
        // A quantity of "0" in the table means no line at all, since a line of nothing would
        // itself be refused.
        if (screws != "0") r.lines.append({kScrew, Money::fromString(screws)});
        if (washers != "0") r.lines.append({kWasher, Money::fromString(washers)});
        const QMap<QString, QStringList> before = FullDump();
        const Outcome<GiftResult> g = RedeemGifts(Till(), r);
        // Checked ahead of the split because it holds for both outcomes: the points left after a
        // success, or the untouched 100 after a refusal.
        QCOMPARE(QueryMoney("select hy_jf from kzm_hyxx where hy_bh='8001'"), Money::fromString(pointsLeft));
        if (!refusal.isEmpty()) {
            QCOMPARE(g.refusal(), refusal);
            QCOMPARE(FullDump(), before);
            return;
        }
        QVERIFY2(g, qPrintable(g ? QString() : g.refusal()));
        // The number carries the till's day 240315 and ends in 0001 as the first of a new
        // database.
        QCOMPARE(g->docNo, QStringLiteral("DH240315010001"));
        // The washer's points are left out of the sum because it costs none. For two screws and
        // one washer the head shows 3 pieces and 60 points.
        const Money points = Money::fromString(screws) * Money(30);
        const Money qty = Money::fromString(screws) + Money::fromString(washers);
        // The member's key is stored, not the card, and stays empty for an ordinary customer.
        QCOMPARE(Rows("select gl_djh, hy_sn, dh_dhrq, dh_sl, dh_jf, ck_sn, a_name from kzm_dhd"),
                 QStringList({QString("DH240315010001|%1|2024-03-15|%2|%3|100001|admin")
                                  .arg(ordinary ? "" : "100002", qty.toString(), points.toString())}));
        QCOMPARE(QueryInt("select count(*) from kzm_dhzp where gl_djh='DH240315010001'"), qint64(r.lines.size()));
        // Out of stock, a washer's stock going below zero.
        QCOMPARE(Rows("select g_sn, kc_sl from kzm_kcsp order by g_sn"),
                 QStringList({"10010001|" + (Money(10) - Money::fromString(screws)).toString(),
                              "10010002|" + (Money(1) - Money::fromString(washers)).toString()}));
        // The goods row keeps a stock figure of its own, which has to move with the warehouse row:
        // 1 - 3 = -2 in the case of three washers.
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn=?", {kWasher}),
                 QStringList({(Money(1) - Money::fromString(washers)).toString()}));
    }

    // Every miss gives the same message, whether the code is empty, the goods are no gift or the
    // warehouse has no stock row for them.
    void giftLookup()
    {
        TestDatabase db;
        SeedTill();
        ExecSql("update kzm_goods set g_iszp=1, g_zpjf=30, g_sptm='690001' where g_sn=?", {kScrew});
        Stock(kScrew, "2");
        Stock(kWasher, "2");
        const QString none = QStringLiteral("没有该商品信息,请选择其他仓库,或重新你输入商品编号或条码！");
        // Found by its barcode with blanks around it; the answer holds the goods code, which the
        // rest of the posting works with.
        QCOMPARE(Must(FindGift(kMainWarehouse, " 690001 ")).goods, kScrew);
        QCOMPARE(FindGift(kMainWarehouse, "").refusal(), none);
        QCOMPARE(FindGift(kMainWarehouse, kWasher).refusal(), none); // no gift
        QCOMPARE(FindGift(kOtherWarehouse, kScrew).refusal(), none);  // no stock row there
        // A goods that stopped being a gift is refused by the redemption too.
        ExecSql("update kzm_goods set g_iszp=0 where g_sn=?", {kScrew});
        // The redemption looks at the gift flag again and does not rely on an earlier lookup, as
        // the goods may change between choosing and posting.
        QCOMPARE(RedeemGifts(Till(), {{}, true, kMainWarehouse, {{kScrew, Money(1)}}}).refusal(), none);
    }

    // Deposits and withdrawals each count up their own series for the day, and all of them land in
    // one table, told apart by a flag.
    void drawerMovementsAreNumberedPerKind()
    {
        TestDatabase db;
        SeedTill();
        // Asking for the next number does not use it up: the deposit posted right after gets the
        // same one.
        QCOMPARE(NextDrawerNo(DrawerMovement::Deposit, kDay), QStringLiteral("RK240315010001"));
        QCOMPARE(Must(PostDrawerMovement(Till(), DrawerMovement::Deposit, Money(100))), QStringLiteral("RK240315010001"));
        // Starts at 0001 although a deposit has been posted, because the series is counted per
        // kind.
        QCOMPARE(Must(PostDrawerMovement(Till(), DrawerMovement::Withdrawal, Money(30))), QStringLiteral("CK240315010001"));
        QCOMPARE(Must(PostDrawerMovement(Till(), DrawerMovement::Deposit, Money::fromString("0.5"))),
                 QStringLiteral("RK240315010002"));
        for (const Money& bad : {Money(), Money(-5)})
            QCOMPARE(PostDrawerMovement(Till(), DrawerMovement::Withdrawal, bad).refusal(), QStringLiteral("金额必须大于0！"));
        // Just the three good movements are there, in the order they were posted. A withdrawal is
        // stored as a positive 30, with c as its flag where a deposit has r.
        QCOMPARE(Rows("select gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name from kzm_crk order by id"),
                 QStringList({"RK240315010001|2024-03-15 10:20:30|r|100||admin",
                              "CK240315010001|2024-03-15 10:20:30|c|30||admin",
                              "RK240315010002|2024-03-15 10:20:30|r|0.5||admin"}));
    }

    // Three postings of different shape go through the same check: gifts, which touch points,
    // stock and a document; a single drawer movement; and a repricing of two lines.
    void postingsFailAtAnyStatementLeavingNothing()
    {
        TestDatabase db;
        SeedTill();
        SeedMembers();
        ExecSql("update kzm_goods set g_iszp=1, g_zpjf=30 where g_sn=?", {kScrew});
        Stock(kScrew, "3");
        const QString no = NewBill({{kScrew, "10", "2"}, {kWasher, "3", "1"}});
        for (const auto& [what, post] : QList<std::pair<QString, std::function<void()>>>{
                 {"gifts", [] { Must(RedeemGifts(Till(), {"8001", false, kMainWarehouse, {{kScrew, Money(2)}}})); }},
                 {"drawer", [] { Must(PostDrawerMovement(Till(), DrawerMovement::Deposit, Money(100))); }},
                 {"reprice", [no] { Must(RepriceBillForMember(Till(), no, Vip())); }},
             }) {
            const QString fault = CheckFailureAtEveryStatement(post);
            QVERIFY2(fault.isEmpty(), qPrintable(what + ": " + fault));
        }
    }

    // The shift from 10:00: the admin's paid bill (35, 100 tendered), another
    // cashier's (8), a held bill (never a sale), a return of 9, a deposit of
    // 100 and a withdrawal of 30; and a bill and a deposit before the shift.
    void handOverCountsTheShift()
    {
        // Posts at fixed times around a shift starting at 10:00 and then compares each sum with a
        // figure worked out by hand. The two postings before ten use large amounts, 50 and 1000,
        // which would stand out in any sum they got into.
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        const auto at = [](const QString& op, const QString& time) {
            return PostingContext{op, op, time};
        };
        // The second cashier needs a row of his own before bills and postings are made in his
        // name.
        ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values ('100002', '李四', '100001', '', 0)");
        const QString early = NewBill({{kScrew, "50", "1"}});
        Must(PostPosSale(at("admin", "2024-03-15 09:00:00"), CashPayment(early, "50")));
        Must(PostDrawerMovement(at("admin", "2024-03-15 09:30:00"), DrawerMovement::Deposit, Money(1000)));

        const QString mine = NewBill({{kScrew, "10", "3", "0.9"}, {kWasher, "2", "4"}});
        Must(PostPosSale(at("admin", "2024-03-15 10:20:30"), CashPayment(mine, "100")));
        const QString theirs = NewBill({{kWasher, "2", "4"}});
        // Done before the posting, which is made in the same name.
        ExecSql("update kzm_lsxssp set a_name='李四' where gl_djh=?", {theirs});
        Must(PostPosSale(at("李四", "2024-03-15 11:00:00"), CashPayment(theirs, "10")));
        const QString held = NewBill({{kScrew, "8", "5"}});
        Must(HoldBill(at("admin", "2024-03-15 11:30:00"), {held, kCustomer, kAssistant, kMainWarehouse, {}}));
        // Takes one of the three screws back. Sold at 10 with rate 0.9, it is refunded at 9, the
        // amount handed to the posting below.
        const PosReturnLine line = Must(WithReturnQuantity(Must(ReturnableLines(mine, kScrew)).first(), Money(1)));
        Must(PostPosReturn(at("李四", "2024-03-15 12:00:00"), {mine, {line}, Money(9), 2}));
        Must(PostDrawerMovement(at("admin", "2024-03-15 12:30:00"), DrawerMovement::Deposit, Money(100)));
        Must(PostDrawerMovement(at("李四", "2024-03-15 13:00:00"), DrawerMovement::Withdrawal, Money(30)));

        // The sums take no cashier: they cover everybody who posted in the shift.
        const HandOverSums s = ReadHandOverSums("2024-03-15 10:00:00", "2024-03-15 18:00:00");
        // 35 + 8 = 43: the held bill of 40 is not in it, and the return is kept apart and not
        // taken off here.
        QCOMPARE(s.sales, Money(43));
        // The money tendered and not the amounts due: 100 + 10, although the bills came to 35 and
        // 8.
        QCOMPARE(s.cash, Money(110));
        QCOMPARE(s.returns, Money(-9));
        QCOMPARE(s.deposits, Money(100));
        QCOMPARE(s.withdrawals, Money(30));
        // 43 - 9 + 100 - 30 = 104. It is reckoned from the sales and not from the 110 tendered,
        // since the change went back out of the drawer.
        QCOMPARE(s.toHandOver(), Money(104));
        QCOMPARE(s.storedValue + s.bankCard + s.voucher, Money());

        // The cashier's own goods of the shift, the held bill left out.
        const SqlText detail = CashierDetailSql("admin", "2024-03-15 10:00:00", "2024-03-15 18:00:00");
        // Still three screws and 27: the return of one of them does not reduce the goods sold, and
        // the other cashier's four washers are not added to these four.
        QCOMPARE(Rows(detail.sql, detail.params), QStringList({"10010002|垫圈|4|8", "10010001|螺丝|3|27"}));

        // A shift with nothing in it.
        const HandOverSums none = ReadHandOverSums("2024-03-16 00:00:00", "2024-03-16 23:59:59");
        // A period without postings gives zeros rather than a failure.
        QCOMPARE(none.sales + none.cash + none.returns + none.deposits + none.withdrawals, Money());
    }

    // A shift counts what is stamped on its first and on its last second, and
    // nothing a second before or after it.
    void handOverCountsBothEndsOfTheShift()
    {
        // Posts a sale, a deposit and a withdrawal at each of four moments, two on the ends of the
        // shift and two a second outside, and expects just the middle two in every sum.
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        const auto at = [](const QString& time) {
            return PostingContext{"admin", "admin", time};
        };
        // The prices double from row to row, so a sales total can come from one set of moments
        // only: 6 is 2 + 4, while an end left out would give 2 or 4 and a second too many 7 or 14.
        const struct {
            const char* time;
            const char* price; // a cash sale of one screw
            int deposit;
            int withdrawal;
        } moments[] = {
            {"2024-03-15 09:59:59", "1", 10, 20},    // before
            {"2024-03-15 10:00:00", "2", 30, 40},    // the first second
            {"2024-03-15 18:00:00", "4", 50, 60},    // the last second
            {"2024-03-15 18:00:01", "8", 70, 80},    // after
        };
        for (const auto& m : moments) {
            const QString bill = NewBill({{kScrew, m.price, "1"}});
            // Tendered exactly, so sales and cash must come out alike.
            Must(PostPosSale(at(m.time), CashPayment(bill, m.price)));
            Must(PostDrawerMovement(at(m.time), DrawerMovement::Deposit, Money(m.deposit)));
            Must(PostDrawerMovement(at(m.time), DrawerMovement::Withdrawal, Money(m.withdrawal)));
        }
        const HandOverSums s = ReadHandOverSums("2024-03-15 10:00:00", "2024-03-15 18:00:00");
        QCOMPARE(s.sales, Money(6));
        QCOMPARE(s.cash, Money(6));
        // 30 + 50 for the deposits and 40 + 60 for the withdrawals, again the two ends only.
        QCOMPARE(s.deposits, Money(80));
        QCOMPARE(s.withdrawals, Money(100));
        const SqlText detail = CashierDetailSql("admin", "2024-03-15 10:00:00", "2024-03-15 18:00:00");
        // The cashier's list must draw the same limits as the sums. The two sales, at 2 and at 4,
        // come out as one row of the goods with 2 pieces and 6 in all.
        QCOMPARE(Rows(detail.sql, detail.params), QStringList{"10010001|螺丝|2|6"});
    }
};

KZM_TEST(TestPosMembers)

} // namespace test_pos_members

#include "test_pos_members.moc"
