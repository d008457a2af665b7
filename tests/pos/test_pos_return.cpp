// Returns at the till: every table a return writes; what all the returns of a
// bill take back and pay back stays within what it sold and took; the amount
// proposed is the lines' share of what the bill took, cut to the payment
// places; a bill or goods all taken back is not offered again; the refund
// leaves the account that took the sale;
// a failure at any statement leaves the books as they were. The supervisor
// who authorises is another operator holding the right.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/numfmt.h"
#include "core/passwords.h"
#include "fixture.h"
#include "posfixture.h"
#include "pos/engine/posxs_th_posting.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "pos/engine/namespace.h"

namespace test_pos_return {

using namespace pos;
using namespace pos_test;

namespace {

// 3 screws at 10 less 10 % (27) and 4 washers at 2 (8): 35, paid into the
// account with the round-off given.
QString PaidBill(const QString& account = kCash, const QString& roundOff = QStringLiteral("0"))
{
    // The discount applies to the screws only, so the bill holds one discounted and one plain
    // line: 3 × 10 × 0.9 = 27 and 4 × 2 = 8. Both amounts recur as refund limits in the tests
    // below.
    const QString no = NewBill({{kScrew, "10", "3", "0.9"}, {kWasher, "2", "4"}});
    PosSale s = CashPayment(no, "100", 2, roundOff);
    // The account is set after CashPayment has built the payment, so the same bill can be paid
    // into the bank account as well.
    s.accountCode = account;
    Must(PostPosSale(Till(), s));
    return no;
}

// Fetches the goods' lines as they stand after earlier returns and takes the first one. Goods rung
// up twice on a bill give only their first line here, and a quantity beyond what is left is
// refused before any posting. A test that wants the posting to refuse it must set qty itself.
PosReturnLine LineOf(const QString& bill, const QString& goods, const QString& qty)
{
    const QList<PosReturnLine> lines = Must(ReturnableLines(bill, goods));
    return Must(WithReturnQuantity(lines.first(), Money::fromString(qty)));
}

// The last field is the number of payment places, fixed at 2 here; tests with other places build
// the PosReturn themselves.
PosReturn ReturnOf(const QString& bill, const QList<PosReturnLine>& lines, const QString& refund)
{
    return {bill, lines, Money::fromString(refund), 2};
}

// A fixed time, because the return's number (XT240315…) and the dates checked in the tables are
// derived from it and not from the clock.
PostingContext ReturnTime()
{
    return {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("2024-03-15 15:00:00")};
}

} // namespace

// Each test opens its own TestDatabase and seeds it, so none relies on what another has posted. Qt
// Test runs a slot once for each row of the slot with the same name ending in _data.
class TestPosReturn : public QObject {
    Q_OBJECT
private slots:
    // Sells 3 of 20 screws and 4 of 10 washers for 35, then takes one screw back for 9. The
    // figures below are either the return's own, with a minus in heads and ledgers, or the sale's
    // totals less the return.
    void partReturnWritesEveryTable()
    {
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "20");
        Stock(kWasher, "10");
        const QString bill = PaidBill();
        const PosReturnResult r =
            Must(PostPosReturn(ReturnTime(), ReturnOf(bill, {LineOf(bill, kScrew, "1")}, "9")));
        // The number carries the day of the posting context, 15 March 2024, after the prefix XT.
        QVERIFY(r.docNo.startsWith("XT240315"));
        const QString no = r.docNo;
        QCOMPARE(r.goodsTotal, Money(9));
        // The head holds negative amounts. The -1 is the discount taken back: one screw at 10 was
        // sold at 9. pos_rjid keeps the number of the sold bill, which is what ties the return to
        // its sale.
        QCOMPARE(Rows("select gl_djh, hy_sn, kh_sn, ck_sn, u_sn, pos_xsrq, pos_yfje, pos_sfje, pos_mlje, pos_yhzkje, "
                      "pos_zffs, pos_xj, pos_rjid, a_name from kzm_posthd"),
                 QStringList({no + "|" + "|100002|100001|100002|2024-03-15 15:00:00|-9|-9|0|-1|1|-9|" + bill + "|admin"}));
        // Unlike the head, the lines hold positive figures. The 3 is the quantity sold on the sale
        // line and the 1 the quantity returned; 10 × 1 × 0.9 gives 9.
        QCOMPARE(Rows("select gl_djh, g_sn, pos_dj, pos_xssl, pos_sl, pos_zje, pos_dzl, pos_zhje from kzm_posthsp"),
                 QStringList({no + "|10010001|10|3|1|9|0.9|9"}));
        // The same return is written a second time as a sales return, with the day alone as its
        // date. The -4 is the profit lost: 9 refunded less the screw's cost of 5.
        QCOMPARE(Rows("select gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_lr, pos_zffs, pos_xj, pos_rjid "
                      "from kzm_xsthd"),
                 QStringList({no + "|100002|100001|2024-03-15|-9|-9|-4|1|-9|" + bill}));
        QCOMPARE(Rows("select gl_djh, g_sn, th_dj, th_sl, th_zje, th_dzl from kzm_xsthsp"),
                 QStringList({no + "|10010001|10|1|9|0.9"}));
        QCOMPARE(Rows("select xj_je, xj_dlx, xj_kmmc from kzm_xjyh where gl_djh=?", {no}), QStringList({"-9|前台退货|现金"}));
        // The sale paid in 35 and the refund took out 9, which leaves 26.
        QCOMPARE(Rows("select yh_zje from kzm_yhzh where yh_sn=?", {kCash}), QStringList({"26"}));
        // The day: 7 sold for 35 at cost 17, less 1 back for 9 at cost 5.
        QCOMPARE(Rows("select yy_xssl, yy_xsje, yy_xscb, yy_xslr from kzm_tempyyfx"), QStringList({"6|26|12|14"}));
        // The warehouse's totals: 30 stocked, less 7 sold, plus 1 back gives 24. The sales figures
        // match the day's, but profit comes before cost here, so 14 and 12 change places.
        QCOMPARE(Rows("select js_sl, js_xssl, js_xsje, js_xslr, js_xscb from kzm_kcjs where ck_sn=?", {kMainWarehouse}),
                 QStringList({"24|6|26|14|12"}));
        // The returned screw goes back to stock and off the quantity sold: 20 - 3 + 1 = 18 and 3 -
        // 1 = 2. The washers keep what the sale left, 6 and 4.
        QCOMPARE(Rows("select g_sn, kc_sl, kc_xssl from kzm_kcsp order by g_sn"),
                 QStringList({"10010001|18|2", "10010002|6|4"}));
        // The goods' own stock figure must move together with the warehouse row above.
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn=?", {kScrew}), QStringList({"18"}));
        // In the goods ledger quantity, amount and profit are all negative, although the return's
        // own lines are positive.
        QCOMPARE(Rows("select gl_flag, gl_sl, gl_zje, gl_lr from kzm_goodslist where gl_djh=?", {no}),
                 QStringList({"xt|-1|-9|-4"}));
        QCOMPARE(Rows("select t_xt from kzm_tempspbd where t_xt<>0"), QStringList({"1"}));
        // Amount due and amount paid are equal, so the return leaves nothing open with the
        // customer and kh_lwje below stays 0.
        QCOMPARE(Rows("select k_yfje, k_sfje, k_djlx from kzm_ysyfk where gl_djh=?", {no}), QStringList({"-9|-9|XT"}));
        QCOMPARE(Rows("select kh_pl, kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QStringList({"2|0"}));
        // Only the newest entry is read, as the return is the last thing posted. It counts kinds
        // of goods, not pieces.
        QCOMPARE(Rows("select log_note from kzm_log order by id desc limit 1"),
                 QStringList({"增加POS销售退货单" + no + "，共1种商品"}));
    }

    // Each case: returns made one after the other, each with its lines (goods,
    // quantity) and refund, and the refusal each meets (empty: posted).
    void returnsOfOneBill_data()
    {
        QTest::addColumn<QString>("roundOff");
        // From the third entry on, goods and quantity come in pairs, so one return can hold any
        // number of lines.
        QTest::addColumn<QList<QStringList>>("returns"); // {refund, refusal, goods, qty, goods, qty …}
        using L = QList<QStringList>;
        const QString qty = "退货数量不能大于销售数量！";
        QTest::newRow("part") << "0" << L{{"9", "", kScrew, "1"}};
        QTest::newRow("whole") << "0" << L{{"35", "", kScrew, "3", kWasher, "4"}};
        // The second return asks for 2, which is within the 3 sold but above the 1 still left, so
        // the limit counts earlier returns. The third shows that the refused one used nothing up:
        // the last screw still goes back for 9.
        QTest::newRow("second return capped") << "0"
                                              << L{{"18", "", kScrew, "2"}, {"18", qty, kScrew, "2"}, {"9", "", kScrew, "1"}};
        // Both entries point to the same sale line. Each quantity of 2 would pass alone, but
        // together they make 4 of 3 sold, so the posting has to add up the quantities per sale
        // line.
        QTest::newRow("goods added twice") << "0" << L{{"36", qty, kScrew, "2", kScrew, "2"}};
        // One cent above the 3 - 2 = 1 screw's share: 27 / 3 = 9.00 is the most that one screw can
        // bring back.
        QTest::newRow("refund above what the lines took")
            << "0" << L{{"9.01", "退货金额不能大于所退商品的实收金额9.00 元！", kScrew, "1"}};
        QTest::newRow("refund of nothing") << "0" << L{{"0", "退货金额必须大于0！", kScrew, "1"}};
        QTest::newRow("negative refund") << "0" << L{{"-1", "退货金额必须大于0！", kScrew, "1"}};
        // Both the quantity and the refund are 0, and the refusal names the quantity: it is
        // checked before the refund.
        QTest::newRow("quantity of nothing") << "0" << L{{"0", "数量必须大于0！", kScrew, "0"}};
        // The bill took 34 after a round-off of 1: the screws took 27 × 34 / 35
        // of it, the washers, last, what is left.
        QTest::newRow("refunds within what the bill took")
            << "1"
            << L{{"27", "退货金额不能大于所退商品的实收金额26.22 元！", kScrew, "3"}, {"26.22", "", kScrew, "3"},
                 {"7.79", "退货金额不能大于所退商品的实收金额7.78 元！", kWasher, "4"}, {"7.78", "", kWasher, "4"}};
    }
    void returnsOfOneBill()
    {
        QFETCH(QString, roundOff);
        QFETCH(QList<QStringList>, returns);
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        const QString bill = PaidBill(kCash, roundOff);
        Money refunded;
        for (const QStringList& ret : returns) {
            QList<PosReturnLine> lines;
            for (int i = 2; i + 1 < ret.size(); i += 2) {
                // The quantity is written straight into the line, past WithReturnQuantity, so that
                // excessive and zero quantities reach the posting. The amount stays that of the
                // whole remainder, 27 for three screws, yet one screw is still limited to 9.00:
                // the posting goes by the quantity.
                PosReturnLine l = Must(ReturnableLines(bill, ret[i])).first();
                l.qty = Money::fromString(ret[i + 1]); // as asked, the posting checks it
                lines.append(l);
            }
            // Taken anew for each return, since the returns posted before it have already changed
            // the books.
            const QMap<QString, QStringList> before = FullDump();
            const Outcome<PosReturnResult> r = PostPosReturn(ReturnTime(), ReturnOf(bill, lines, ret[0]));
            if (ret[1].isEmpty()) {
                QVERIFY2(r, qPrintable(r ? QString() : r.refusal()));
                refunded += Money::fromString(ret[0]);
            } else {
                QVERIFY(!r);
                QCOMPARE(r.refusal(), ret[1]);
                QCOMPARE(FullDump(), before);
            }
        }
        // The refunds must agree in three places: the till's returns of this bill, the sales
        // returns and the cash account. With every return refused there are no rows to add up, and
        // coalesce turns the null sum into 0.
        QCOMPARE(QueryMoney("select coalesce(sum(pos_yfje), 0) from kzm_posthd where pos_rjid=?", {bill}), -refunded);
        QCOMPARE(QueryMoney("select coalesce(sum(th_sfje), 0) from kzm_xsthd"), -refunded);
        // pos_yfje is net of the round-off. In the row with a round-off of 1 the bill took 34, and
        // 34 - 26.22 - 7.78 leaves the account at 0.
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_sn=?", {kCash}),
                 QueryMoney("select pos_yfje from kzm_posxsd where gl_djh=?", {bill}) - refunded);
    }

    void unknownBillsAndGoodsAreRefused()
    {
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        const QString bill = PaidBill();
        // A held bill has a number and lines in the books but has not been paid, so it must be
        // refused like a number that does not exist.
        const QString held = NewBill({{kScrew, "8", "1"}});
        Must(HoldBill(Till(), {held, kCustomer, kAssistant, kMainWarehouse, {}}));
        for (const QString& no : {held, QStringLiteral("XS999999010001"), QString()})
            QCOMPARE(FindSoldBill(no).refusal(), QStringLiteral("该销售单不存在！"));
        QCOMPARE(Must(FindSoldBill(bill)).taken, Money(35));
        QCOMPARE(ReturnableLines(bill, "99999").refusal(), QStringLiteral("没有该商品信息,请重新你输入商品编号或条码！"));
        QCOMPARE(ReturnableLines(bill, "").refusal(), QStringLiteral("没有该商品信息,请重新你输入商品编号或条码！"));

        // A line of the held bill cannot be slipped into a return of the paid one.
        const qint64 heldLine = QueryInt("select id from kzm_posxssp where gl_djh=?", {held});
        // A valid line of the paid bill in everything but its sale line id, so the refusal can
        // only come from checking that the id belongs to the bill being returned.
        PosReturnLine foreign = LineOf(bill, kScrew, "1");
        foreign.saleLineId = heldLine;
        const QMap<QString, QStringList> before = FullDump();
        QCOMPARE(PostPosReturn(ReturnTime(), ReturnOf(bill, {foreign}, "8")).refusal(),
                 QStringLiteral("没有该商品信息,请重新你输入商品编号或条码！"));
        // The other way round: the held bill's number with a line of the paid one. The refusal is
        // about the bill and not the goods, so the bill is judged before its lines.
        QCOMPARE(PostPosReturn(ReturnTime(), ReturnOf(held, {LineOf(bill, kScrew, "1")}, "9")).refusal(),
                 QStringLiteral("该销售单不存在！"));
        // One dump covers both attempts, as neither may write anything.
        QCOMPARE(FullDump(), before);
    }

    // WithReturnQuantity gives back a changed copy or a refusal and leaves the line it was given
    // alone, so the same whole line serves for several attempts.
    void quantityPanelChecksTheLine()
    {
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        const QString bill = PaidBill();
        const PosReturnLine whole = Must(ReturnableLines(bill, kScrew)).first();
        QCOMPARE(whole.amount, Money(27));
        QCOMPARE(WithReturnQuantity(whole, Money(4)).refusal(), QStringLiteral("退货数量不能大于销售数量！"));
        QCOMPARE(WithReturnQuantity(whole, Money()).refusal(), QStringLiteral("数量必须大于0！"));
        const PosReturnLine one = Must(WithReturnQuantity(whole, Money(1)));
        QCOMPARE(one.amount, Money(9));
        // From a line already set to 1 the quantity can go up to 3 again. The limit is what the
        // sale line has left, not the quantity last chosen, and the amount is worked out afresh:
        // 27.
        QCOMPARE(Must(WithReturnQuantity(one, Money(3))).amount, Money(27));
    }

    void proposedAmountIsCut_data()
    {
        QTest::addColumn<QString>("took");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("proposed");
        // Cut, not rounded: rounding would propose 12.35, more than the lines took.
        QTest::newRow("two decimals") << "12.349" << 2 << "12.34";
        QTest::newRow("none") << "12.99" << 0 << "12";
        QTest::newRow("one") << "12.39" << 1 << "12.3";
        // The places asked for decide, so four places keep all four digits and nothing is forced
        // to cents.
        QTest::newRow("four") << "12.3401" << 4 << "12.3401";
        QTest::newRow("exact") << "9" << 2 << "9";
        QTest::newRow("whole number, none") << "13" << 0 << "13";
        // Nine whole digits must survive the cut exactly.
        QTest::newRow("large, none") << "123456789.12" << 0 << "123456789";
    }
    void proposedAmountIsCut()
    {
        QFETCH(QString, took);
        QFETCH(int, decimals);
        QFETCH(QString, proposed);
        QCOMPARE(ProposedRefund(Money::fromString(took), decimals), Money::fromString(proposed));
    }

    // Returns one after the other, each proposed the lines' share of what the
    // bill took, cut to the payment places; a cent above what the lines took
    // is refused naming it, the proposed amount is paid back. Together they
    // never pay back more than the bill took, the last one what is left.
    void refundIsTheLinesShareOfWhatTheBillTook_data()
    {
        QTest::addColumn<QList<QStringList>>("bill");     // rung-up lines: goods, price, quantity
        QTest::addColumn<int>("decimals");                // payment places
        QTest::addColumn<QString>("roundOff");
        QTest::addColumn<QList<QStringList>>("returns"); // goods, quantity, took, proposed
        using L = QList<QStringList>;
        // The sale was itself cut to whole units, so the line took 2 and not its price of 2.50,
        // and 2 is all that can be paid back.
        QTest::newRow("2.50 paid 2 with no places")
            << L{{kScrew, "2.5", "1"}} << 0 << "0" << L{{kScrew, "1", "2", "2"}};
        QTest::newRow("123,456,789.12 paid 123,456,789")
            << L{{kScrew, "123456789.12", "1"}} << 0 << "0" << L{{kScrew, "1", "123456789", "123456789"}};
        // Each line is half of 2.50 and so took half of the 2 paid: 1.25 × 2 / 2.50 = 1.
        QTest::newRow("two halves of 2.50 paid 2")
            << L{{kScrew, "1.25", "1"}, {kWasher, "1.25", "1"}} << 0 << "0"
            << L{{kScrew, "1", "1", "1"}, {kWasher, "1", "1", "1"}};
        // A third of 29 is 9.666…, cut to 9.66. After two such returns the last takes 29 - 19.32 =
        // 9.68, so no cent is lost to the cutting.
        QTest::newRow("thirds of 30 paid 29, the last takes the cents left")
            << L{{kScrew, "10", "3"}} << 2 << "1"
            << L{{kScrew, "1", "9.66", "9.66"}, {kScrew, "1", "9.66", "9.66"}, {kScrew, "1", "9.68", "9.68"}};
        // Two thirds of 29 are 19.33, but one place allows only 19.3 to be paid back. The last
        // return takes 29 - 19.30 = 9.70: what is left is counted from the refunds paid, not from
        // the earlier share of 19.33.
        QTest::newRow("thirds of 30 paid 29 with one place")
            << L{{kScrew, "10", "3"}} << 1 << "1" << L{{kScrew, "2", "19.33", "19.3"}, {kScrew, "1", "9.70", "9.7"}};
        // The washers come back in two parts with the screws between them, so the shares must hold
        // whatever the order of the returns.
        QTest::newRow("paid whole") << L{{kScrew, "10", "3", "0.9"}, {kWasher, "2", "4"}} << 2 << "0"
                                    << L{{kWasher, "1", "2", "2"}, {kScrew, "3", "27", "27"}, {kWasher, "3", "6", "6"}};
    }
    void refundIsTheLinesShareOfWhatTheBillTook()
    {
        QFETCH(QList<QStringList>, bill);
        QFETCH(int, decimals);
        QFETCH(QString, roundOff);
        QFETCH(QList<QStringList>, returns);
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        QList<Ring> rings;
        // A row may leave out the discount; value() then gives a factor of 1.
        for (const QStringList& l : bill) rings.append({l[0], l[1], l[2], l.value(3, "1")});
        const QString no = NewBill(rings);
        Must(PostPosSale(Till(), CashPayment(no, "999999999", decimals, roundOff)));
        const Money taken = QueryMoney("select pos_yfje from kzm_posxsd where gl_djh=?", {no});
        Money refunded;
        for (const QStringList& ret : returns) {
            // Bill and line are read again for every return, because the shares depend on what
            // earlier returns took back and paid out.
            const PosSoldBill sale = Must(FindSoldBill(no));
            const PosReturnLine line = LineOf(no, ret[0], ret[1]);
            const Money took = ReturnedLinesTook(sale, {line});
            QCOMPARE(took, Money::fromString(ret[2]));
            QCOMPARE(ProposedRefund(took, decimals), Money::fromString(ret[3]));
            const QMap<QString, QStringList> before = FullDump();
            const Outcome<PosReturnResult> above =
                PostPosReturn(ReturnTime(), {no, {line}, took + Money::fromString("0.01"), decimals});
            QCOMPARE(above.refusal(), "退货金额不能大于所退商品的实收金额" + FormatAmountYuan(took) + "！");
            QCOMPARE(FullDump(), before);
            const PosReturnResult r = Must(PostPosReturn(ReturnTime(), {no, {line}, ProposedRefund(took, decimals), decimals}));
            // The result reports what the lines took, which can be above the refund: 19.33 against
            // 19.3 paid back with one place.
            QCOMPARE(r.took, took);
            refunded += ProposedRefund(took, decimals);
        }
        QVERIFY(refunded <= taken);
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_sn=?", {kCash}), taken - refunded);
    }

    // A bill whose returns took back all it sold is refused when it is
    // chosen and at posting; a goods taken back whole is not offered again,
    // one taken back in part offers what is left of it.
    void returnedGoodsAreNotOfferedAgain()
    {
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        // The screws are rung up twice, as 3 and as 1, so the bill has two separate lines of the
        // same goods.
        const QString bill = NewBill({{kScrew, "10", "3"}, {kWasher, "2", "2"}, {kScrew, "10", "1"}});
        Must(PostPosSale(Till(), CashPayment(bill, "100")));
        const PosReturnLine twoScrews = LineOf(bill, kScrew, "2");
        Must(PostPosReturn(ReturnTime(), ReturnOf(bill, {twoScrews}, "20")));
        // Two of the first line's 3 screws are back. It still shows 3 as sold but offers 1 for 10;
        // the second line is untouched.
        const QList<PosReturnLine> left = Must(ReturnableLines(bill, kScrew));
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[0].sold, Money(3));
        QCOMPARE(left[0].qty, Money(1));
        QCOMPARE(left[0].amount, Money(10));
        QCOMPARE(left[1].qty, Money(1));
        Must(PostPosReturn(ReturnTime(), ReturnOf(bill, left, "20")));
        QCOMPARE(ReturnableLines(bill, kScrew).refusal(), QStringLiteral("该商品已全部退货！"));
        // The screws are used up but the washers are not, so the bill itself can still be chosen.
        QVERIFY(FindSoldBill(bill));

        // This line is kept and posted a second time below, when it is out of date. The posting
        // must therefore check against the books and not trust the quantity in the line.
        const PosReturnLine washers = LineOf(bill, kWasher, "2");
        Must(PostPosReturn(ReturnTime(), ReturnOf(bill, {washers}, "4")));
        QCOMPARE(FindSoldBill(bill).refusal(), QStringLiteral("该销售单的商品已全部退货！"));
        const QMap<QString, QStringList> before = FullDump();
        QCOMPARE(PostPosReturn(ReturnTime(), ReturnOf(bill, {washers}, "4")).refusal(),
                 QStringLiteral("该销售单的商品已全部退货！"));
        QCOMPARE(FullDump(), before);
    }

    void refundLeavesTheAccountThatTookTheSale_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("dropCashRow");
        QTest::addColumn<QString>("name");
        QTest::newRow("cash") << kCash << false << "现金";
        QTest::newRow("bank") << kBank << false << "工行帐号";
        // Without the sale's row in kzm_xjyh the account can no longer be told, and the refund
        // leaves cash although the bank took the sale.
        QTest::newRow("no cash row: cash") << kBank << true << "现金";
    }
    void refundLeavesTheAccountThatTookTheSale()
    {
        QFETCH(QString, account);
        QFETCH(bool, dropCashRow);
        QFETCH(QString, name);
        TestDatabase db;
        SeedTill();
        AllowSellingWithoutStock(true);
        ExecSql("update kzm_xtcs set cs_xjyh=1"); // the till offers its accounts
        const QString bill = PaidBill(account);
        if (dropCashRow) {
            ExecSql("delete from kzm_xjyh where gl_djh=?", {bill});
            BooksPlanted(); // the sale's cash row lost
        }
        // Only the change in the balance is compared, which also fits the case where cash pays out
        // a sale it never received.
        const Money before = QueryMoney("select yh_zje from kzm_yhzh where yh_name=?", {name});
        const PosReturnResult r = Must(PostPosReturn(ReturnTime(), ReturnOf(bill, {LineOf(bill, kWasher, "4")}, "8")));
        QCOMPARE(r.account, name);
        QCOMPARE(QueryMoney("select yh_zje from kzm_yhzh where yh_name=?", {name}), before - Money(8));
        QCOMPARE(Rows("select xj_kmmc, xj_je from kzm_xjyh where gl_djh=?", {r.docNo}), QStringList({name + "|-8"}));
    }

    void failureAtAnyStatementLeavesNothing()
    {
        TestDatabase db;
        SeedTill();
        Stock(kScrew, "20");
        AllowSellingWithoutStock(true);
        const QString bill = PaidBill();
        // Two lines, so that the statements written per line run more than once: 2 × 9 + 1 × 2 =
        // 20. The return is put together beforehand, leaving only the posting inside the check.
        const PosReturn r = ReturnOf(bill, {LineOf(bill, kScrew, "2"), LineOf(bill, kWasher, "1")}, "20");
        int statements = 0;
        const QString fault = CheckFailureAtEveryStatement([&] { Must(PostPosReturn(ReturnTime(), r)); }, &statements);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Guards the check itself: it would prove little if it had met only a few statements.
        QVERIFY(statements > 10);
    }

    // An operator authorises when his password verifies and his role may:
    // the administrator's role always, another role with the customer-return
    // right. The cashier himself may (a one-person shop takes goods back);
    // names match as the login matches them, whatever the case typed; a
    // refusal says why.
    void supervisorIsAnOperatorWithTheRight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("authorised"); // the operator's stored name, or the refusal
        QTest::newRow("the cashier, administrator") << "admin" << "" << "admin";
        // A wrong password, an unknown operator and a blank name get the same words, so the
        // refusal does not tell which part was wrong.
        QTest::newRow("wrong password") << "柜长" << "wrong" << "用户密码不正确，请重新输入！";
        QTest::newRow("unknown operator") << "无名" << "" << "用户密码不正确，请重新输入！";
        QTest::newRow("no name") << " " << "" << "用户密码不正确，请重新输入！";
        QTest::newRow("without the right")
            << "店员" << "pw3" << "该操作员不能授权：其角色“店员”没有“顾客退货”的权限！";
        // No role 100009 is created below. The refusal gives the role's number, as there is no
        // name to show.
        QTest::newRow("role gone") << "流浪" << "pw5" << "该操作员不能授权：其角色（100009）不存在！";
        QTest::newRow("administrator") << "老板" << "pw1" << "老板";
        // Spaces typed around the password do not count.
        QTest::newRow("with the right") << "柜长" << " pw2 " << "柜长";
        // The stored spelling comes back, not the one typed.
        QTest::newRow("name in other case, with the right") << "BOSS" << "pw4" << "boss";
        QTest::newRow("name in other case, without the right")
            << "CLERK" << "pw6" << "该操作员不能授权：其角色“店员”没有“顾客退货”的权限！";
    }
    void supervisorIsAnOperatorWithTheRight()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, authorised);
        TestDatabase db;
        // The customer-return right is the second digit of xsgl: '01' grants only that one,
        // '10111' grants the others and leaves it out.
        ExecSql("insert into kzm_role (r_sn, r_name, xsgl) values ('100002', '柜长', '01'), ('100003', '店员', '10111')");
        for (const auto& [op, role, pw] : QList<std::tuple<QString, QString, QString>>{{"老板", "100001", "pw1"},
                                                                                        {"柜长", "100002", "pw2"},
                                                                                        {"店员", "100003", "pw3"},
                                                                                        {"boss", "100002", "pw4"},
                                                                                        {"流浪", "100009", "pw5"},
                                                                                        {"clerk", "100003", "pw6"}}) {
            ExecSql("insert into kzm_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje) values (?, ?, ?, '', 0)",
                    {op, op, role});
            // The password is set by the operator's id, so the row has to be inserted first.
            SetOperatorPassword(QueryInt("select id from kzm_admin where a_name=?", {op}), pw);
        }
        const Outcome<PosSupervisor> s = AuthoriseSupervisor(name, password);
        // One column serves both outcomes: the operator's name when authorised, otherwise the
        // words of the refusal.
        QCOMPARE(s ? s->name : s.refusal(), authorised);
    }
};

KZM_TEST(TestPosReturn)

} // namespace test_pos_return

#include "test_pos_return.moc"
