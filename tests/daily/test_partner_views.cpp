// The supplier and customer views over books the postings made: the list is
// the partner's ledger and the balance labels are its sums, which are what
// the ledger says the partner was due, paid and owes (documents paid in part,
// returns, money of both signs, the opening amount, advances, sums that round
// to zero, a document whose handler is gone), the goods lines of a listed
// document, and what the views write: the note and the contact log, each to
// the partner named, refused as a clerk is told.
#include "core/query.h"
#include "daily/engine/partnerview_query.h"
#include "daily/engine/partnerview_rules.h"
#include "daily/partnerview.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "partnerviewfixture.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "daily/engine/namespace.h"

namespace test_partner_views {

using namespace daily;
using namespace partnerview_test;

namespace {

// Runs one statement on the caller's query and returns the address of that same query, so that an
// opened query can be passed straight into another call. The caller owns the query and must keep
// it alive as long as the returned pointer is used.
Query* Open(Query& q, const SqlText& s)
{
    q.setSql(s.sql, s.params);
    q.open();
    return &q;
}

// "djh|ck_name|yfje|sfje|u_name|type" of every listed row.
QStringList Listed(PartnerSide side, const QString& code)
{
    Query q(QStringLiteral("ListedRows"));
    Open(q, ViewDocumentsSql(side, code));
    QStringList rows;
    // The column that holds the document kind differs between suppliers and customers, so its name
    // comes from the side's description.
    const QString kind = ViewSideOf(side).kindColumn;
    // Only the first two characters of a document number are kept: expected rows can then tell the
    // kinds apart without knowing the numbers handed out during the run. Amounts are plain here,
    // 1000 and not 1,000.00 as on the labels.
    for (q.first(); !q.eof(); q.next())
        rows << QStringList{q.str("djh").left(2), q.str("ck_name"), q.money("yfje").toString(), q.money("sfje").toString(),
                            q.str("u_name"), q.str(kind)}
                    .join('|');
    return rows;
}

// One set of postings and the four label texts it must lead to, in the order the view shows them:
// due, paid, caption, rest.
struct BalanceCase {
    const char* name;
    PartnerSide side;
    // Held as a function because the postings have to run on the database of their own case, which
    // does not exist yet when the table of cases is built.
    std::function<void()> books;
    QString payable, paid, caption, rest;
};

} // namespace

// Each slot creates and seeds its own database, so no slot depends on what another one posted and
// they can run alone or in any order.
class TestPartnerViews : public QObject {
    Q_OBJECT
private slots:
    // Checks each case twice: first the summed list against the balance the ledger gives, then the
    // label texts against literals. The first check finds rows listed or left out wrongly, the
    // second finds a wrong caption or format.
    void balanceLabelsAreTheSumsOfTheListedRows()
    {
        const PartnerSide S = PartnerSide::Supplier, C = PartnerSide::Customer;
        // In the first case 10 × 100 makes 1,000 due, and 400 paid with the receipt plus 100 paid
        // on it later makes 500 paid, so 500 is left.
        const QList<BalanceCase> cases = {
            {"receipt paid in part, a payment on it", S,
             [] { Pay(kSupplierA, Receive(kSupplierA, "10", "100", "400"), "100", Shortfall::Owed); },
             "1,000.00", "500.00", "未付金额", "500.00"},
            {"paid in full, then paid in advance", S,
             [] {
                 // Settled at once: 300 due, 300 paid.
                 Receive(kSupplierA, "10", "30", "300");
                 // The empty document number makes this a payment on no receipt. Paid becomes 350
                 // against 300 due, so the caption changes to the advance and the rest shows as
                 // 50.00 without a sign.
                 Pay(kSupplierA, {}, "50");
             },
             "300.00", "350.00", "我方预支", "50.00"},
            {"a refunded return lowers both sides", S,
             [] {
                 // The return below takes 10 × 20 = 200 off both sums: 1,000 − 200 = 800 due and
                 // 400 − 200 = 200 paid, which leaves 600.
                 Receive(kSupplierA, "10", "100", "400");
                 ReturnToSupplier(kSupplierA, "10", "20", "200");
             },
             "800.00", "200.00", "未付金额", "600.00"},
            {"the opening payable counts as owed", S,
             [] {
                 // The receipt below is paid in full, so the rest is exactly the opening 300.50.
                 OpeningBalance("ghs", kSupplierA, "300.5");
                 Receive(kSupplierA, "10", "100", "1000");
             },
             "1,300.50", "1,000.00", "未付金额", "300.50"},
            // The advance is counted once, when it was paid.
            {"an advance drawn for a receipt", S,
             [] {
                 // This 50 is already in the paid sum when the next payment comes.
                 Pay(kSupplierA, {}, "50");
                 // A receipt of 100 is settled with 60 in money, the shortfall of 40 coming from
                 // the advance. Paid is 50 + 60 = 110; counting the 40 again would give 150.
                 Pay(kSupplierA, Receive(kSupplierA, "10", "10", "0"), "60", Shortfall::Prepayment);
             },
             "100.00", "110.00", "我方预支", "10.00"},
            {"half a yuan, nothing paid", S, [] { Receive(kSupplierA, "0.5", "1", "0"); }, "0.50", "0.00", "未付金额", "0.50"},
            {"a sum that rounds to zero", S, [] { Receive(kSupplierA, "0.001", "2", "0"); }, "0.00", "0.00", "未付金额", "0.00"},
            {"the other supplier's documents do not count", S, [] { Receive(kSupplierB, "10", "100", "0"); }, "0.00", "0.00",
             "", "0.00"},
            {"sale received in part, a receipt on it", C,
             [] { Collect(kCustomerA, Sell(kCustomerA, "8", "100", "300"), "200", Shortfall::Owed); },
             "800.00", "500.00", "未收金额：", "300.00"},
            {"received more than sold", C,
             [] {
                 // 100 sold and 100 received; the 120 below names no sale, so 220 received against
                 // 100 sold leaves 120 in the customer's favour.
                 Sell(kCustomerA, "10", "10", "100");
                 Collect(kCustomerA, {}, "120");
             },
             "100.00", "220.00", "客户预存：", "120.00"},
            {"a refunded return lowers both sides", C,
             [] {
                 // 800 sold less 8 × 25 = 200 returned is 600, and 300 received less the 200
                 // refunded is 100.
                 Sell(kCustomerA, "8", "100", "300");
                 TakeBack(kCustomerA, "8", "25", "200");
             },
             "600.00", "100.00", "未收金额：", "500.00"},
            {"the opening receivable counts as owed", C,
             [] {
                 // Added to the sale of 100 this makes 250 due; the sale is paid, so the opening
                 // 150 remains.
                 OpeningBalance("kh", kCustomerA, "150");
                 Sell(kCustomerA, "10", "10", "100");
             },
             "250.00", "100.00", "未收金额：", "150.00"},
            {"documents of nothing", C, [] { Sell(kCustomerA, "0", "1", "0"); }, "0.00", "0.00", "未收金额：", "0.00"},
            {"a sum that rounds to zero", C, [] { Sell(kCustomerA, "0.001", "2", "0"); }, "0.00", "0.00", "未收金额：", "0.00"},
        };
        for (const BalanceCase& c : cases) {
            // A new database for each case keeps the sums of one case out of the next.
            TestDatabase db;
            SeedPartnerBooks();
            c.books();
            // Supplier or customer A is the one looked at in each case, so postings made for
            // supplier B have to leave an empty list.
            const QString code = c.side == S ? kSupplierA : kCustomerA;
            Query rows(QStringLiteral("Documents"));
            Open(rows, ViewDocumentsSql(c.side, code));
            const ViewTotals listed = SumListedRows(rows);
            // What the list adds up to is what the ledger says.
            const auto books = PartnerBalanceOf(c.side == S ? "ghs" : "kh", code);
            // The ledger's answer can be empty and is tested before it is read. The signed
            // difference is compared here because the label texts drop the sign of an overpayment.
            QVERIFY2(books && listed.payable == books->payable && listed.paid == books->paid &&
                         listed.payable - listed.paid == books->unpaid,
                     c.name);
            // The caption depends on more than the rest: documents that sum to 0.00 still show the
            // unpaid caption, while a supplier with no listed document gets an empty one.
            const BalanceTexts t = ViewBalanceTexts(c.side, listed);
            const QString got = QStringList{t.payable, t.paid, t.caption, t.rest}.join('|');
            const QString want = QStringList{c.payable, c.paid, c.caption, c.rest}.join('|');
            QVERIFY2(got == want, qPrintable(QString::fromUtf8(c.name) + ": " + got + " ≠ " + want));
        }
    }

    // The rows stand as the ledger holds them, by date, then as they were
    // entered: a back-dated row before the later ones. A row whose handler
    // or warehouse is gone is still listed and counted, with empty names; a
    // payment row that reaches no ledger row (the opening payable no window
    // enters) is not.
    void theListIsTheLedgerInDateOrder()
    {
        TestDatabase db;
        SeedPartnerBooks();
        const QString receipt = Receive(kSupplierA, "10", "100", "400");
        ReturnToSupplier(kSupplierA, "10", "20", "200");
        // The payment gets a row of its own, 0 due and 100 paid; the receipt's row below still
        // shows the 400 paid with it.
        Pay(kSupplierA, receipt, "100", Shortfall::Owed);
        // This −30 must not reach the list or its sums: four rows are expected below, and none of
        // them carries it.
        SetSupplierOpeningPayable(kSupplierA, Money(-30), "期初");
        // Entered last but dated before the other documents, so it has to come first. Sorting by
        // order of entry alone would put it at the end.
        OpeningBalance("ghs", kSupplierA, "12", "2024-03-01");
        const QString sale = Sell(kCustomerA, "8", "10", "80");
        TakeBack(kCustomerA, "8", "1", "8");
        Collect(kCustomerA, {}, "5");
        Query rows(QStringLiteral("Documents"));
        // Taken before the handler and the warehouses disappear, for comparison afterwards: 12 +
        // 1000 − 200 = 812 due and 400 − 200 + 100 = 300 paid.
        const ViewTotals before = SumListedRows(*Open(rows, ViewDocumentsSql(PartnerSide::Supplier, kSupplierA)));
        ExecSql("delete from kzm_user where u_sn=?", {kHandler});
        // The supplier's return now points at a warehouse code without a name; the receipt is left
        // alone and keeps its warehouse name in the expected rows.
        ExecSql("update kzm_thd set ck_sn='999999'");
        // Limited to the sale's number, so the customer's return still shows its warehouse next to
        // the sale's empty one.
        ExecSql("update kzm_lsxsd set ck_sn='999999' where gl_djh=?", {sale});
        BooksPlanted(); // the figures stay with the warehouse the documents had
        QCOMPARE(Listed(PartnerSide::Supplier, kSupplierA),
                 (QStringList{"YF||12|0||期初应付", "CJ|主仓库|1000|400||进货单", "CT||-200|-200||退货单",
                              "GF||0|100||付款单"}));
        // If the list dropped rows whose handler or warehouse cannot be found, these sums would
        // change with it.
        const ViewTotals after = SumListedRows(*Open(rows, ViewDocumentsSql(PartnerSide::Supplier, kSupplierA)));
        QCOMPARE(after.payable, before.payable);
        QCOMPARE(after.paid, before.paid);

        QCOMPARE(Listed(PartnerSide::Customer, kCustomerA),
                 (QStringList{"XS||80|80||销售单", "XT|主仓库|-8|-8||退货单", "KF||0|5||收款单"}));
    }

    // Asks for the goods lines of each kind of document. The dash stands for "no statement at
    // all", which differs from a statement that finds no rows: that would give an empty text and
    // fail the comparison.
    void goodsLinesOfTheClickedDocument()
    {
        TestDatabase db;
        SeedPartnerBooks();
        const QString receipt = Receive(kSupplierA, "10", "7", "0");
        const QString ret = ReturnToSupplier(kSupplierA, "10", "2", "0");
        const QString payment = Pay(kSupplierA, {}, "5", Shortfall::Owed);
        const QString sale = Sell(kCustomerA, "8", "3", "0");
        const QString back = TakeBack(kCustomerA, "8", "1", "0");
        const QString receivedMoney = Collect(kCustomerA, {}, "5", Shortfall::Owed);
        struct Case {
            PartnerSide side;
            QString no, lines;
        };
        // Money documents and an empty number have no goods lines. The last case asks the customer
        // side for a supplier's receipt, and it must be turned away by its kind of number.
        for (const Case& c : {Case{PartnerSide::Supplier, receipt, "10010001|螺丝|盒|10|7|70"},
                              Case{PartnerSide::Supplier, ret, "10010001|螺丝|盒|10|2|20"},
                              Case{PartnerSide::Supplier, payment, "-"}, Case{PartnerSide::Supplier, QString(), "-"},
                              Case{PartnerSide::Customer, sale, "10010001|螺丝|盒|8|3|24"},
                              Case{PartnerSide::Customer, back, "10010001|螺丝|盒|8|1|8"},
                              Case{PartnerSide::Customer, receivedMoney, "-"},
                              Case{PartnerSide::Customer, receipt, "-"}}) {
            const auto s = ViewDocumentLinesSql(c.side, c.no);
            // Stays a dash unless the side returns a statement for the number.
            QString got = QStringLiteral("-");
            if (s) {
                Query q(QStringLiteral("Lines"));
                Open(q, *s);
                QStringList rows;
                for (q.first(); !q.eof(); q.next())
                    rows << QStringList{q.str("g_sn"), q.str("g_name"), q.str("dw_name"), q.money("dj").toString(),
                                        q.money("sl").toString(), q.money("zje").toString()}
                                .join('|');
                got = rows.join(';');
            }
            QVERIFY2(got == c.lines, qPrintable(c.no + ": " + got));
        }
    }

    // Plays the same script for suppliers and customers: refusals, adding, changing, listing,
    // deleting. The rows added in a pass are deleted again at its end.
    void contactLogRules()
    {
        TestDatabase db;
        SeedPartnerBooks();
        const PostingContext ctx = PostingContext::Current();
        for (const PartnerSide side : {PartnerSide::Supplier, PartnerSide::Customer}) {
            const QString a = side == PartnerSide::Supplier ? kSupplierA : kCustomerA;
            const QString b = side == PartnerSide::Supplier ? kSupplierB : kCustomerB;
            // Here code is the name of the column holding the partner's number, not a number
            // itself. Table and column names cannot be bound as parameters, so they go into the
            // text below while the partner is bound.
            const QString table = ViewSideOf(side).contactTable, code = PartnerOf(side).sn;
            const auto log = [&](const QString& partner) {
                return Rows(QStringLiteral("select lx_rq, lx_note, u_sn from %1 where %2=? order by id").arg(table, code),
                            {partner});
            };
            // Refusals leave nothing written.
            struct Refusal {
                QString partner;
                ContactInput in;
                QString message;
            };
            // The blank text includes a line break, so trimming must cover more than spaces.
            // Handlers are refused when empty, unknown or known without a name, and the last case
            // has no partner.
            for (const Refusal& r :
                 {Refusal{a, {kDay, "  \n ", kHandler}, "联系内容必须填写！"},
                  Refusal{a, {kDay, "报价", QString()}, "请选择经办人！"},
                  Refusal{a, {kDay, "报价", "100001"}, "请选择经办人！"}, // the seeded staff row has no name
                  Refusal{a, {kDay, "报价", "999999"}, "请选择经办人！"},
                  Refusal{QString(), {kDay, "报价", kHandler}, ViewSideOf(side).noPartner}}) {
                const auto added = AddContact(ctx, side, r.partner, r.in);
                QVERIFY(!added);
                QCOMPARE(added.refusal(), r.message);
            }
            // Counts the whole table and not just partner A's rows, so a row written under an
            // empty partner would show too.
            QCOMPARE(Rows(QStringLiteral("select count(*) from %1").arg(table)), QStringList{"0"});

            // The stored text is trimmed, and the half-width % and ! become full-width while the
            // parentheses stay as typed.
            const qint64 first = Must(AddContact(ctx, side, a, {kDay, "  谈价格(含税) 50%! ", kHandler}));
            const qint64 second = Must(AddContact(ctx, side, b, {"2024-03-11", "送样", kHandler}));
            QCOMPARE(log(a), QStringList{"2024-03-10|谈价格(含税) 50％！|100002"});

            // A change is checked alike and touches only the row of the partner named.
            QCOMPARE(ModifyContact(ctx, side, a, first, {"2024-03-12", "", kHandler}).refusal(), QString("联系内容必须填写！"));
            Must(ModifyContact(ctx, side, a, first, {"2024-03-12", " 改期 ", kHandler}));
            // The row belongs to partner B but A is named. The call is not refused, it simply
            // changes nothing, which the two logs below show.
            Must(ModifyContact(ctx, side, a, second, {"2024-03-12", "不该改", kHandler}));
            QCOMPARE(log(a), QStringList{"2024-03-12|改期|100002"});
            QCOMPARE(log(b), QStringList{"2024-03-11|送样|100002"});

            // The list names the handler and drops a contact whose staff member was deleted.
            ExecSql("insert into kzm_user (u_sn, u_name, u_cg, u_xs, u_kc) values ('100009', '李四', 1, 1, 1)");
            // The handler must exist with a name while the contact is added; only afterwards is
            // the staff row deleted.
            const qint64 gone = Must(AddContact(ctx, side, a, {kDay, "他走了", "100009"}));
            ExecSql("delete from kzm_user where u_sn='100009'");
            Query q(QStringLiteral("Contacts"));
            // Partner A has two rows in the table now, but the list joins the handler and shows
            // one.
            QCOMPARE(Open(q, ContactLogSql(side, a))->recordCount(), 1);
            QCOMPARE(q.str("u_name"), QString("张三"));

            // Naming the wrong partner deletes nothing: B's row is still there.
            DeleteContact(ctx, side, a, second);
            QCOMPARE(log(b).size(), 1);
            DeleteContact(ctx, side, a, first);
            // The contact of the deleted staff member is still stored; only the list hides it.
            QCOMPARE(log(a), QStringList{"2024-03-10|他走了|100009"});
            DeleteContact(ctx, side, b, second);
            DeleteContact(ctx, side, a, gone);
        }
    }

    void noteGoesToThePartnerNamed()
    {
        TestDatabase db;
        SeedPartnerBooks();
        for (const PartnerSide side : {PartnerSide::Supplier, PartnerSide::Customer}) {
            const QString a = side == PartnerSide::Supplier ? kSupplierA : kCustomerA;
            const QString b = side == PartnerSide::Supplier ? kSupplierB : kCustomerB;
            // Written for B, with spaces and a line break around it, so that both the trimming and
            // the choice of partner can be seen.
            Must(SavePartnerNote(PostingContext::Current(), side, b, "  月结(30天)  \n"));
            QCOMPARE(PartnerNote(side, b), QString("月结(30天)"));
            // The seeded note of A must survive the write to B.
            QCOMPARE(PartnerNote(side, a), QString("旧备注"));
            QVERIFY(!SavePartnerNote(PostingContext::Current(), side, QString(), "x"));
        }
    }

    // A failing statement anywhere leaves the log as it was.
    void aContactIsWrittenWholeOrNotAtAll()
    {
        TestDatabase db;
        SeedPartnerBooks();
        // The whole add is handed over as one action so that it can be repeated with failures at
        // different statements. An empty text is the passing result.
        QCOMPARE(CheckFailureAtEveryStatement([] {
                     Must(AddContact(PostingContext::Current(), PartnerSide::Customer, kCustomerA, {kDay, "回访", kHandler}));
                 }),
                 QString());
    }
};

// Registered as a test without a GUI, since its slots work on queries and rules and create no
// widgets.
KZM_TEST_GUILESS(TestPartnerViews)

} // namespace test_partner_views

#include "test_partner_views.moc"
