// Goods lent to customers: the save of a lending document, the return of lent
// goods and the conversion of a lent line into a sale, each checked in every
// table it writes; refusals write nothing; a failure at any statement leaves
// the books as they were; a converted sale deleted from the customer
// accounts leaves the books as after the lending.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "lendingfixture.h"
#include "sales/engine/wlzwkh_dele_posting.h"
#include "testmain.h"

#include <QSet>
#include <QtTest>

#include "daily/engine/namespace.h"

// Drives the lending postings against a seeded test database and compares the rows they leave,
// read back as text with "|" between the columns, with expected rows. Each test opens its own
// TestDatabase and calls SeedLendingBooks before it posts anything, so the tests pass no data to
// one another. Most then go through Lend, take row ids from LentIds and feed them to the return or
// the conversion. FullDump snapshots taken around a posting catch changes in tables that the row
// queries do not name. LentGoods is declared a metatype here because lists of it travel through
// the test data columns.
Q_DECLARE_METATYPE(lending_test::LentGoods)

namespace test_lending_posting {

using namespace daily;
using namespace lending_test;

namespace {

// Ordered by id, so a stock row that a posting creates comes after the seeded one; the expected
// lists rely on that order.
const QString kStockSql = "select g_sn, kc_sl, kc_cbj, kc_xssl from kzm_kcsp where ck_sn='100001' order by id";
// Names both goods outright, so goods that a posting should leave alone are compared too.
const QString kGoodsSql = "select g_sn, g_kc, g_xspl, g_pjjj from kzm_goods where g_sn in ('10010001', '10010002') "
                          "order by g_sn";
// Leaves out the document number, which is generated at run time and checked separately. Lent rows
// carry the flag j, return rows h with a negative quantity.
const QString kLentSql = "select kh_sn, jh_rq, g_sn, jh_dj, jh_sl, ck_sn, u_sn, a_name, jh_note, jh_flag from kzm_jhgl "
                         "order by id";

QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// What a lending may change; every other table stays.
const QSet<QString> kLendingTables = {"kzm_jhgl", "kzm_kcsp", "kzm_goods", "kzm_log", "kzm_djyl"};

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name plus
// _data. A failed QCOMPARE or QVERIFY returns from the slot at once, so the later checks of that
// row are not reached. The class sits in a source file, so its moc output has to be included at
// the end.
class TestLendingPosting : public QObject {
    Q_OBJECT
private slots:
    // The expected figures start from 20 screws at 5.5 in the warehouse and no stock row for the
    // washer. Lending 3 screws leaves 17, both in the warehouse row and in the goods total.
    void save_data()
    {
        // QFETCH looks a column up by name and needs exactly the type given here; change both
        // together.
        QTest::addColumn<QList<LentGoods>>("lines");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("goods in stock") << QList<LentGoods>{{kScrew, "3"}} << QStringList{"10010001|17|5.5|0"}
                                        << QStringList{"10010001|17|0|5", "10010002|0|0|0"};
        // Lending is not limited by stock: a missing row is created with the negative quantity,
        // here -4, and the goods total follows it.
        QTest::newRow("goods without a stock row")
            << QList<LentGoods>{{kWasher, "4"}} << QStringList{"10010001|20|5.5|0", "10010002|-4|1|0"}
            << QStringList{"10010001|20|0|5", "10010002|-4|0|0"};
        // 20 - 25.5 = -5.5, so a fractional quantity may also take an existing row below zero.
        QTest::newRow("more than the stock") << QList<LentGoods>{{kScrew, "25.5"}} << QStringList{"10010001|-5.5|5.5|0"}
                                             << QStringList{"10010001|-5.5|0|5", "10010002|0|0|0"};
        // Both screw lines count against the same stock row: 20 - 3 - 2 = 15. The washer goes from
        // nothing to -1.
        QTest::newRow("one goods on two lines")
            << QList<LentGoods>{{kScrew, "3"}, {kWasher, "1"}, {kScrew, "2"}}
            << QStringList{"10010001|15|5.5|0", "10010002|-1|1|0"} << QStringList{"10010001|15|0|5", "10010002|-1|0|0"};
    }

    // The lines take the customer, warehouse, handler, note and the chosen
    // date; the goods leave stock; nothing else is posted.
    void save()
    {
        QFETCH(QList<LentGoods>, lines);
        QFETCH(QStringList, stock);
        QFETCH(QStringList, goods);
        TestDatabase db;
        SeedLendingBooks();
        // Taken before Lend, so the comparison below covers reserving the number and adding the
        // lines as well as the save itself.
        const auto before = FullDump();
        // The note goes in with outer spaces and a half-width exclamation mark. It is expected
        // back trimmed and with the full-width mark, while the half-width brackets stay.
        const QString no = Lend("2024-03-10", lines, " 试用(一周)! ");
        QStringList lent;
        // One row per line in the order given: two lines of the same goods are not merged. The
        // empty field between the bars is the price, which a lending does not set.
        for (const LentGoods& l : lines)
            lent << QString("100002|2024-03-10|%1||%2|100001|100002|admin|试用(一周)！|j").arg(l.goods, l.qty);
        QCOMPARE(Rows(kLentSql), lent);
        QCOMPARE(Rows("select distinct gl_djh from kzm_jhgl"), QStringList{no});
        // The prefix is JH followed by the lending date as yyMMdd, not the day the test runs.
        QVERIFY(no.startsWith("JH240310"));
        QCOMPARE(Rows(kStockSql), stock);
        QCOMPARE(Rows(kGoodsSql), goods);
        // The log counts lines, not distinct goods: screw, washer, screw gives 3.
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(),
                 QString("增加借货单%1，共%2种商品").arg(no).arg(lines.size()));
        QCOMPARE(ChangedTablesExcept(before, FullDump(), kLendingTables), QStringList());
        // The number is no longer held: giving it up touches nothing.
        GiveUpLendingNo(no);
        QCOMPARE(Rows(kLentSql), lent);
    }

    // The first column is a tag that refusals() turns into one defect in an otherwise valid
    // lending; the second is the exact message expected for it.
    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines") << "lines" << "还没有添加商品信息，不能保存！";
        QTest::newRow("no handler") << "handler" << "请选择经办人！";
        QTest::newRow("no warehouse") << "warehouse" << "请选择仓库！";
        QTest::newRow("unknown customer") << "customer" << "客户不存在，请重新选择客户！";
        QTest::newRow("unknown handler") << "badhandler" << "经办人不存在，请重新选择经办人！";
        // The number is not known until the test runs, so this text is a placeholder that
        // refusals() replaces before comparing.
        QTest::newRow("saved before") << "saved" << "{no}";
    }

    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        TestDatabase db;
        SeedLendingBooks();
        // Complete in every field, so each row below is refused for the one thing it spoils.
        Lending l{ReserveLendingNo("2024-03-10"), kCustomer, kMainWarehouse, kHandler, "2024-03-10", "x"};
        if (what != "lines") AddDocumentLine(PostingContext::Current(), l.docNo, {.goods = kScrew, .qty = Money(2), .price = {}});
        // A cleared code and an unknown one are separate cases with separate messages: the first
        // asks for a choice, the second says the chosen one does not exist.
        if (what == "handler") l.handlerCode.clear();
        if (what == "warehouse") l.warehouseCode.clear();
        if (what == "customer") l.customerCode = "999999";
        if (what == "badhandler") l.handlerCode = "999999";
        // The first save must succeed. The line added after it gives the second attempt something
        // unsaved to post, so the refusal has to come from the number.
        if (what == "saved") {
            Must(SaveLending(PostingContext::Current(), l));
            // Another line under the saved number is no document of its own.
            AddDocumentLine(PostingContext::Current(), l.docNo, {.goods = kScrew, .qty = Money(1), .price = {}});
            message = QString("单据号%1已经保存过了").arg(l.docNo);
        }
        // Taken after all the preparation, so the comparison sees only what the refused save did.
        const auto before = FullDump();
        const Outcome<int> o = SaveLending(PostingContext::Current(), l);
        QVERIFY(!o);
        QCOMPARE(o.refusal(), message);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // Two windows of one operator stage at the same time: each changes and
    // takes only its own staged goods.
    void stagingKeepsWindowsApart()
    {
        TestDatabase db;
        SeedLendingBooks();
        // The name given here is the one expected in a_name once the staged lines have been moved.
        const PostingContext a = PostingContext::OnBehalfOf("甲");
        const QString no = ReserveLendingNo(Today());
        const QString other = ReserveLendingNo(Today());
        StageLendingLine(a, no, kScrew, Money(2));
        // The id is kept for an attempt to change this row under the first window's number.
        const qint64 bLine = StageLendingLine(a, other, kWasher, Money(7));
        StageLendingLine(a, no, kWasher, Money(1));
        // The row id is right but the number belongs to the other window, so nothing may change.
        // The 7 expected further down would be 99 if the id alone decided.
        UpdateStagedLendingLine(no, bLine, Money(99));
        // The result is the number of lines moved: 2 for this window, then 0 on the second call
        // because nothing of it is left in staging.
        QCOMPARE(MoveStagedToLending(no, no), 2);
        QCOMPARE(Rows("select g_sn, jh_sl, a_name, jh_rq, jh_flag from kzm_jhgl where gl_djh=? order by id", {no}),
                 (QStringList{"10010001|2|甲|" + Today() + "|j", "10010002|1|甲|" + Today() + "|j"}));
        // The other window's line is still staged, with its own quantity and number.
        QCOMPARE(Rows("select g_sn, ts_sl, yl_djh from kzm_tempspxf"), QStringList{"10010002|7|" + other});
        QCOMPARE(MoveStagedToLending(no, no), 0);
        // The document's lines change only under its own number, and only unsaved.
        const qint64 first = LentIds(no).first();
        UpdateLendingLine("JH000000000000", first, Money(50));
        UpdateLendingLine(no, first, Money(4));
        // A delete under a foreign number must leave the line in place; the second quantity, 1, in
        // the check below shows that it did.
        DeleteLendingLine("JH000000000000", LentIds(no).last());
        QCOMPARE(Rows("select jh_sl from kzm_jhgl where gl_djh=? order by id", {no}), (QStringList{"4", "1"}));
        // A default Money is zero, which is refused like a negative quantity; 0.01 is already
        // enough to pass.
        QVERIFY(!CheckLendingQty(Money()));
        QCOMPARE(CheckLendingQty(Money(-1)).refusal(), QString("数量不能为0或负数，重新输入！"));
        QVERIFY(CheckLendingQty(Money::fromString("0.01")));
    }

    // The number follows the date only when the day changes.
    void dateChangeRenumbers()
    {
        TestDatabase db;
        SeedLendingBooks();
        const QString first = ReserveLendingNo("2024-03-10");
        AddDocumentLine(PostingContext::Current(), first, {.goods = kScrew, .qty = Money(2), .price = {}});
        // Each step starts from the number the step before returned, and "same" compares with that
        // number, not with the first one. Asking twice for the day already held keeps the number;
        // going to the 15th and back to the 10th changes it both times.
        const struct {
            QString date;
            QString prefix;
            bool same;
        } steps[] = {{"2024-03-10", "JH240310", true},
                     {"2024-03-10", "JH240310", true},
                     {"2024-03-15", "JH240315", false},
                     {"2024-03-10", "JH240310", false}};
        QString no = first;
        for (const auto& s : steps) {
            const QString next = ChangeLendingDate(no, s.date);
            QVERIFY2(next.startsWith(s.prefix), qPrintable(next));
            QCOMPARE(next == no, s.same);
            no = next;
            // The line has to move along with the number: the only row in the table carries the
            // new one, and counting under it finds that row.
            QCOMPARE(Rows("select gl_djh from kzm_jhgl"), QStringList{no});
            QCOMPARE(LendingLineCount(no), 1);
        }
        // Back on the first day it takes the first free number again.
        QCOMPARE(no, first);
        // Giving up a number that was never saved deletes its lines. After a save the same call
        // leaves the lines alone, as save() checks.
        GiveUpLendingNo(no);
        QCOMPARE(Rows("select count(*) from kzm_jhgl"), QStringList{"0"});
    }

    // Each row starts from 5 screws lent, so 15 remain in stock. A return of 3 leaves 2
    // outstanding and brings the stock to 18.
    void returns_data()
    {
        QTest::addColumn<QStringList>("returned");  // the quantities booked one after another
        QTest::addColumn<QString>("refusal");       // of the last one, empty when it goes through
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<bool>("stockRowLost");     // the stock row deleted after the lending
        QTest::addColumn<QString>("stock");
        QTest::newRow("part") << QStringList{"3"} << "" << "2" << false << "10010001|18|5.5|0";
        QTest::newRow("part then the rest") << QStringList{"3", "2"} << "" << "0" << false << "10010001|20|5.5|0";
        // The first return of 3 stands. The second asks for 2.5 with only 2 outstanding and is
        // refused, so the expected figures are those after the first.
        QTest::newRow("more than outstanding") << QStringList{"3", "2.5"} << "还货数量不能大于借货数量！" << "2" << false
                                               << "10010001|18|5.5|0";
        // A negative quantity gets the same message as zero; a return cannot be used to lend more.
        QTest::newRow("negative") << QStringList{"-1"} << "数量不能为0，重新输入！" << "5" << false
                                  << "10010001|15|5.5|0";
        QTest::newRow("zero") << QStringList{"0"} << "数量不能为0，重新输入！" << "5" << false << "10010001|15|5.5|0";
        // The return creates the stock row anew with just the 2 pieces that came back, and its
        // cost is expected as 4 instead of the former 5.5.
        QTest::newRow("stock row lost") << QStringList{"2"} << "" << "3" << true << "10010001|2|4|0";
    }

    void returns()
    {
        QFETCH(QStringList, returned);
        QFETCH(QString, refusal);
        QFETCH(QString, outstanding);
        QFETCH(bool, stockRowLost);
        QFETCH(QString, stock);
        TestDatabase db;
        SeedLendingBooks();
        const QString no = Lend("2024-03-10", {{kScrew, "5"}});
        // The goods total is set to zero together with the delete, so it still equals the sum of
        // the warehouse rows before the return is booked.
        if (stockRowLost) {
            ExecSql("delete from kzm_kcsp");
            ExecSql("update kzm_goods set g_kc=0 where g_sn=?", {kScrew});
        }
        const qint64 id = LentIds(no).first();
        QStringList returnRows, numbers;
        // The snapshot is renewed on each pass, so every return is judged on its own changes.
        for (int i = 0; i < returned.size(); ++i) {
            const auto before = FullDump();
            const Outcome<QString> o = PostLentReturn(
                PostingContext::Current(), {id, kHandler, "2024-03-15", Money::fromString(returned[i]), " 退回 "});
            // Only the last return of a row may be refused; the earlier ones pass through Must.
            // Leaving the loop here keeps the refused return out of the expected rows.
            if (i == returned.size() - 1 && !refusal.isEmpty()) {
                QCOMPARE(o.refusal(), refusal);
                QCOMPARE(ChangedTables(before, FullDump()), QStringList());
                break;
            }
            numbers << Must(o);
            // Customer and warehouse are not part of the request and come from the lent line.
            // Date, handler and the trimmed note come from the return.
            returnRows << "100002|2024-03-15|10010001||-" + returned[i] + "|100001|100002|admin|退回|h";
            QCOMPARE(Rows("select log_note from kzm_log order by id").last(), "增加还货单" + numbers.last() + "，共1种商品");
            // The list is shorter than kLendingTables: a return must leave kzm_djyl as it was.
            QCOMPARE(ChangedTablesExcept(before, FullDump(), {"kzm_jhgl", "kzm_kcsp", "kzm_goods", "kzm_log"}),
                     QStringList());
        }
        // The lent row itself is reduced to what is still outstanding, and each return adds a row
        // of its own after it.
        QCOMPARE(Rows(kLentSql), QStringList{"100002|2024-03-10|10010001||" + outstanding +
                                             "|100001|100002|admin|试用|j"} + returnRows);
        for (const QString& n : std::as_const(numbers)) QVERIFY2(n.startsWith("HH240315"), qPrintable(n));
        // Two returns of one line on the same day are separate documents with separate numbers.
        if (numbers.size() == 2) QVERIFY(numbers[0] != numbers[1]);
        QCOMPARE(Rows(kStockSql), QStringList{stock});
        // The goods total stays the sum of the warehouse rows.
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn=?", {kScrew}), QStringList{stock.section('|', 1, 1)});
    }

    // Unless some goods came back first, 5 screws are sold at 8, so 40 is due. Their cost is 5 x 5
    // = 25 and the profit 15.
    void conversions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("returnedBefore");
        // Expected: ls_yfje|ls_sfje|ls_yhje, the ledger row's k_yfje|k_sfje|k_ljje,
        // the customer's kh_pl|kh_lwje, the day's and the month's sales figures.
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("day");   // yy_rq|yy_xssl|yy_xsje|yy_xscb|yy_xslr
        QTest::addColumn<QString>("month"); // js_rq|js_sl|js_zje|js_xssl|js_xsje|js_xslr|js_xscb
        // 40 due less 30 paid leaves 10, which appears both as the ledger balance and as the
        // customer's debt.
        QTest::newRow("rest owed, paid below due")
            << int(SaleRestReceivable) << "2024-03-15" << "8" << "30" << ""
            << "40|30|0" << "40|30|10" << "1|10" << "2024-03-15|5|40|25|15" << "2024-03|15|85|5|40|15|25";
        // Paying 50 for 40 is accepted in this mode and leaves a balance of -10 in the customer's
        // favour.
        QTest::newRow("rest owed, paid above due")
            << int(SaleRestReceivable) << "2024-03-15" << "8" << "50" << ""
            << "40|50|0" << "40|50|-10" << "1|-10" << "2024-03-15|5|40|25|15" << "2024-03|15|85|5|40|15|25";
        // Here the payment settles the sale: the amount due drops to 30, the missing 10 is booked
        // as a discount and nothing is owed. The profit falls to 30 - 25 = 5.
        QTest::newRow("by what is paid, below due")
            << int(SaleSettleByPaid) << "2024-03-15" << "8" << "30" << ""
            << "30|30|10" << "30|30|0" << "1|0" << "2024-03-15|5|30|25|5" << "2024-03|15|85|5|30|5|25";
        QTest::newRow("by what is paid, in full")
            << int(SaleSettleByPaid) << "2024-03-15" << "8" << "40" << ""
            << "40|40|0" << "40|40|0" << "1|0" << "2024-03-15|5|40|25|15" << "2024-03|15|85|5|40|15|25";
        // 5 lent less 2 returned leaves 3 to sell: 3 x 8.5 = 25.5 due, cost 15, profit 10.5. Stock
        // stands at 15 + 2 = 17.
        QTest::newRow("partly returned line")
            << int(SaleRestReceivable) << "2024-03-15" << "8.5" << "0" << "2"
            << "25.5|0|0" << "25.5|0|25.5" << "1|25.5" << "2024-03-15|3|25.5|15|10.5" << "2024-03|17|95|3|25.5|10.5|15";
        // Day and month figures go by the date of the conversion, not of the lending, so the month
        // row is that of April.
        QTest::newRow("another month")
            << int(SaleRestReceivable) << "2024-04-02" << "8" << "40" << ""
            << "40|40|0" << "40|40|0" << "1|0" << "2024-04-02|5|40|25|15" << "2024-04|15|85|5|40|15|25";
    }

    // Every row of every table a conversion writes; the stock quantity stays.
    void conversions()
    {
        QFETCH(int, mode);
        QFETCH(QString, date);
        QFETCH(QString, price);
        QFETCH(QString, paid);
        QFETCH(QString, returnedBefore);
        QFETCH(QString, header);
        QFETCH(QString, ledger);
        QFETCH(QString, customer);
        QFETCH(QString, day);
        QFETCH(QString, month);
        TestDatabase db;
        SeedLendingBooks();
        const QString jh = Lend("2024-03-10", {{kScrew, "5"}});
        const qint64 id = LentIds(jh).first();
        if (!returnedBefore.isEmpty())
            Must(PostLentReturn(PostingContext::Current(),
                                {id, kHandler, "2024-03-12", Money::fromString(returnedBefore), ""}));
        // The 3 is 5 less the 2 of the only row with an earlier return; a row with another
        // returned quantity would need this line changed.
        const QString q = returnedBefore.isEmpty() ? "5" : "3";
        const LentConversion c = Conversion(id, date, price, paid, mode);
        const LentConversionResult r = Must(PostLentConversion(PostingContext::Current(), c));
        const QString xs = c.docNo;
        // The request names no quantity: a conversion takes all that is still outstanding on the
        // line.
        QCOMPARE(r.qty, Money::fromString(q));
        QVERIFY(r.returnNo.startsWith("HH" + QDate::fromString(date, "yyyy-MM-dd").toString("yyMMdd")));

        // The lent line is settled by a return row carrying the price.
        QCOMPARE(Rows("select jh_sl from kzm_jhgl where id=?", {id}), QStringList{"0"});
        // An earlier partial return is also flagged h, so the last row is the one the conversion
        // wrote. It points both ways: t_ph holds the number of the sale, t_scrq the id of the lent
        // line.
        QCOMPARE(Rows("select gl_djh, jh_rq, g_sn, jh_dj, jh_sl, jh_note, t_ph, t_scrq from kzm_jhgl where jh_flag='h' "
                      "order by id").last(),
                 QString("%1|%2|10010001|%3|-%4|留用还货：借货转销售|%5|%6").arg(r.returnNo, date, price, q, xs).arg(id));
        // The sale: header, line, cash, account, ledger, customer.
        const Money due = Money::fromString(price) * Money::fromString(q);
        // gl_djh2 leads from the sale back to the lending document. The whole table is compared,
        // so a second header would fail here.
        QCOMPARE(Rows("select gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, ls_note, a_name, gl_djh2, "
                      "ls_th, ls_qk, ls_ckrq from kzm_lsxsd"),
                 QStringList{QString("%1|100002|100001|%2|%3|100002|留用销售：借货转销售|admin|%4|0|False|").arg(xs, date, header, jh)});
        // The line total stays price times quantity in both modes. With 30 paid to settle 40, the
        // line still says 40 and only the header shows the discount.
        QCOMPARE(Rows("select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name from kzm_lsxssp"),
                 QStringList{QString("%1|10010001|%2|%3|%4|1|%4|admin").arg(xs, price, q, due.toString())});
        // A cash row is expected even when nothing was paid, with the amount 0.
        QCOMPARE(Rows("select xj_rq, gl_djh, xj_dlx, xj_je, u_name, ghs_name, ghs_sn, ck_name, xj_note from kzm_xjyh"),
                 QStringList{QString("%1|%2|商品销售|%3|张三|华南商贸|100002|主仓库|留用").arg(date, xs, paid)});
        // The account starts at 100, so a payment of 30 makes it 130.
        QCOMPARE(Rows("select yh_zje from kzm_yhzh where yh_sn='100001'"),
                 QStringList{(Money(100) + Money::fromString(paid)).toString()});
        QCOMPARE(Rows("select k_ghskh, k_rq, k_yfje, k_sfje, k_ljje, k_type, k_djlx, k_djtxt, k_note, gl_djh from kzm_ysyfk"),
                 QStringList{QString("100002|%1|%2|kh|XS|借货转销售|留用|%3").arg(date, ledger, xs)});
        QCOMPARE(Rows("select kh_pl, kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QStringList{customer});
        // Figures at the goods' average cost 5, not the warehouse's 5.5.
        QCOMPARE(Rows("select yy_rq, yy_xssl, yy_xsje, yy_xscb, yy_xslr from kzm_tempyyfx where yy_rq=?", {date}),
                 QStringList{day});
        QCOMPARE(Rows("select js_rq, js_sl, js_zje, js_xssl, js_xsje, js_xslr, js_xscb from kzm_kcjs where js_rq=? "
                      "and ck_sn='100001'",
                      {date.left(7)}),
                 QStringList{month});
        // The profit in this list is taken before any discount: with 30 paid to settle 40 it is 40
        // - 25 = 15, while the day and month figures show 5.
        QCOMPARE(Rows("select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, "
                      "ghs_sn, ghs_name, gl_sysl from kzm_goodslist"),
                 QStringList{QString("xs|%1|%2|10010001|螺丝|%3|%4|%5|%6|张三|admin|100001|100002|华南商贸|%4")
                                 .arg(xs, date, price, q, due.toString(), (due - Money::fromString(q) * Money(5)).toString())});
        // The sale is the only entry here; neither the lending nor an earlier return leaves one.
        QCOMPARE(Rows("select t_rq, g_sn, t_xs from kzm_tempspbd"), QStringList{date + "|10010001|" + q});
        // The stock quantity stays where the lending and the return left it.
        const QString left = returnedBefore.isEmpty() ? "15" : "17";
        QCOMPARE(Rows(kStockSql), QStringList{"10010001|" + left + "|5.5|" + q});
        QCOMPARE(Rows(kGoodsSql), (QStringList{"10010001|" + left + "|1|5", "10010002|0|0|0"}));
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(), "借货转销售" + xs + "，共1种商品");
        // A settled line cannot be converted again.
        QCOMPARE(PostLentConversion(PostingContext::Current(), Conversion(id, date, price, "0", mode)).refusal(),
                 QString("该借货商品已经全部还货！"));
    }

    // A back-dated conversion brings the customer's later ledger rows in line.
    void conversionBackDated()
    {
        TestDatabase db;
        SeedLendingBooks();
        // A later ledger row of 10 is put in by hand, and the customer's debt is set to the same
        // 10 below so that both agree before the conversion.
        ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
                "gl_djh) values (?, '2024-03-20', 0, 10, 0, 0, 10, 'kh', 'XS', 1, 'LATER')",
                {kCustomer});
        ExecSql("update kzm_khxx set kh_lwje=10 where kh_sn=?", {kCustomer});
        const qint64 id = LentIds(Lend("2024-03-10", {{kScrew, "5"}})).first();
        // 5 x 8 = 40 less 15 paid leaves 25 owed, dated five days before the existing row.
        Must(PostLentConversion(PostingContext::Current(), Conversion(id, "2024-03-15", "8", "15", SaleRestReceivable)));
        // Sorted by date because the back-dated row is inserted last. It opens with 25, and the
        // later row's running balance rises from 10 to 35.
        QCOMPARE(Rows("select gl_djh, k_rq, k_ljje from kzm_ysyfk order by k_rq"),
                 (QStringList{Rows("select gl_djh from kzm_lsxsd").first() + "|2024-03-15|25", "LATER|2024-03-20|35"}));
        QCOMPARE(Rows("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QStringList{"35"});
    }

    void conversionRefusals_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative price") << "-1" << "0" << int(SaleRestReceivable) << kHandler << "销售单价不能为负数！";
        QTest::newRow("negative paid") << "8" << "-1" << int(SaleRestReceivable) << kHandler << "实付金额不能为负数！";
        // One hundredth above the 40 due is enough. The limit belongs to this mode; with the rest
        // kept as owed, overpaying is allowed.
        QTest::newRow("paid above due by what is paid")
            << "8" << "40.01" << int(SaleSettleByPaid) << kHandler << "实付金额不能大于应付金额！";
        QTest::newRow("no handler") << "8" << "0" << int(SaleRestReceivable) << "" << "请选择经办人！";
        QTest::newRow("unknown handler") << "8" << "0" << int(SaleRestReceivable) << "999999"
                                         << "经办人不存在，请重新选择经办人！";
    }

    void conversionRefusals()
    {
        QFETCH(QString, price);
        QFETCH(QString, paid);
        QFETCH(int, mode);
        QFETCH(QString, handler);
        QFETCH(QString, message);
        TestDatabase db;
        SeedLendingBooks();
        const qint64 id = LentIds(Lend("2024-03-10", {{kScrew, "5"}})).first();
        LentConversion c = Conversion(id, "2024-03-15", price, paid, mode);
        // Replaces the handler that Conversion filled in, so the rows can test an empty and an
        // unknown one.
        c.handlerCode = handler;
        const auto before = FullDump();
        QCOMPARE(PostLentConversion(PostingContext::Current(), c).refusal(), message);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        // Lines of a document never saved are no lent lines.
        const QString open = ReserveLendingNo("2024-03-10");
        // The row exists and its id is valid, yet the return answers as if there were no record,
        // because the document was only reserved and filled, never saved.
        const qint64 unsaved = AddDocumentLine(PostingContext::Current(), open, {.goods = kScrew, .qty = Money(1), .price = {}});
        QCOMPARE(PostLentReturn(PostingContext::Current(), {unsaved, kHandler, "2024-03-15", Money(1), ""}).refusal(),
                 QString("没有找到借货记录！"));
    }

    // Deleting the converted sale from the customer accounts takes the sale
    // back without putting goods into stock and reopens the lent line: the
    // books are as after the lending, the log and the day's change rows apart.
    void convertThenDelete_data()
    {
        // Both payments are below the 40 due, so one row has a debt of 10 to take back and the
        // other a discount of 15.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("paid");
        QTest::newRow("rest owed") << int(SaleRestReceivable) << "30";
        QTest::newRow("by what is paid") << int(SaleSettleByPaid) << "25";
    }

    void convertThenDelete()
    {
        QFETCH(int, mode);
        QFETCH(QString, paid);
        TestDatabase db;
        SeedLendingBooks();
        // Two lines of the same goods: the deletion has to give the 5 back to the line that was
        // converted and leave the line of 2 alone, so finding it by goods would not do.
        const qint64 id = LentIds(Lend("2024-03-10", {{kScrew, "5"}, {kScrew, "2"}})).first();
        // Taken after the lending, as this is the state the deletion must restore.
        const auto lent = FullDump();
        const LentConversion c = Conversion(id, "2024-03-15", "8", paid, mode);
        Must(PostLentConversion(PostingContext::Current(), c));
        Must(DeleteCustomerDocument(PostingContext::Current(), c.docNo, "转错了"));
        // The lending table is not among the exceptions, so the return row written by the
        // conversion has to disappear too.
        QCOMPARE(ChangedTablesExcept(lent, FullDump(), {"kzm_log", "kzm_tempspbd"}), QStringList());
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(),
                 "删除零售销售单" + c.docNo + ",删除原因为：转错了");
        // The reopened line converts again.
        Must(PostLentConversion(PostingContext::Current(), Conversion(id, "2024-03-15", "8", "0", mode)));
    }

    // Whatever statement fails, nothing of the save, the return, the
    // conversion or the deletion of a converted sale stays.
    void failureAtEveryStatement()
    {
        TestDatabase db;
        SeedLendingBooks();
        int statements = 0;
        {
            // The number and the lines are prepared outside the lambda, so the failures hit only
            // the statements of the save.
            const QString no = ReserveLendingNo("2024-03-10");
            AddDocumentLine(PostingContext::Current(), no, {.goods = kScrew, .qty = Money(5), .price = {}});
            AddDocumentLine(PostingContext::Current(), no, {.goods = kWasher, .qty = Money(2), .price = {}});
            // An empty result means that no failure left anything behind; the number of statements
            // tried comes back through the pointer.
            QCOMPARE(CheckFailureAtEveryStatement(
                         [&] {
                             Must(SaveLending(PostingContext::Current(),
                                              {no, kCustomer, kMainWarehouse, kHandler, "2024-03-10", "n"}));
                         },
                         &statements),
                     QString());
            // Guards against a check that passes because it hardly ran any statements.
            QVERIFY(statements > 4);
        }
        const QString jh = Lend("2024-03-10", {{kScrew, "5"}, {kWasher, "2"}});
        const QList<qint64> ids = LentIds(jh);
        QCOMPARE(CheckFailureAtEveryStatement(
                     [&] {
                         // Returns 1 of the 2 washers, so the screw line stays whole for the
                         // conversion below.
                         Must(PostLentReturn(PostingContext::Current(), {ids[1], kHandler, "2024-03-15", Money(1), ""}));
                     },
                     &statements),
                 QString());
        QVERIFY(statements > 4);
        // Built once, so every failed attempt and the real posting below use the same sale number;
        // a failed attempt that left the sale behind would get in the way.
        const LentConversion c = Conversion(ids[0], "2024-03-15", "8", "10", SaleRestReceivable);
        QCOMPARE(CheckFailureAtEveryStatement([&] { Must(PostLentConversion(PostingContext::Current(), c)); }, &statements),
                 QString());
        QVERIFY(statements > 10);
        // The check leaves nothing posted, so the conversion is booked for real here to give the
        // deletion a sale to work on.
        Must(PostLentConversion(PostingContext::Current(), c));
        QCOMPARE(CheckFailureAtEveryStatement(
                     [&] { Must(DeleteCustomerDocument(PostingContext::Current(), c.docNo, "录错了")); }, &statements),
                 QString());
        QVERIFY(statements > 10);
    }
};

KZM_TEST_GUILESS(TestLendingPosting)

} // namespace test_lending_posting

#include "test_lending_posting.moc"
