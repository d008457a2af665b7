// What a partner owes is one figure, its ledger's, wherever it is read: a
// book of sales and purchases, returns refunded in part, money entered in the
// receipt and payment registers (which reaches no document) and receipts and
// payments spread over the open documents; then the partner cards and panels,
// the accounts windows' balances and money lists, the partner views, the
// financial reports' partner tab and balance sheet, the register dialog and
// the spread receipt's outstanding amount all say what the ledger says, each
// list adding up to the figures beside it. Engines only, on both engines.
#include "core/ledger.h"
#include "core/query.h"
#include "core/settlement.h"
#include "core/textutil.h"
#include "daily/engine/partnerview_query.h"
#include "finance/engine/cwbb_rules.h"
#include "finance/engine/yskdj_posting.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "sales/engine/wlzwkh_query.h"
#include "masterdata/engine/partner_rules.h"
#include "settlementchecks.h"
#include "../daily/partnerviewfixture.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_what_partners_owe {

using namespace partnerview_test;

namespace {

const QString kMarchFrom = QStringLiteral("2024-03-01");
const QString kMarchTo = QStringLiteral("2024-03-31");

void Enter(finance::Register r, const QString& partner, int amount)
{
    Must(finance::AddRegisterEntry(PostingContext::Current(), r, {partner, kDay, Money(amount), kHandler, kCash, {}}));
}

// The rows of a statement as a list of its named columns' values.
QList<QStringList> Read(const SqlText& s, const QStringList& columns)
{
    Query q(QStringLiteral("Owed"));
    q.setSql(s.sql, s.params);
    q.open();
    QList<QStringList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& c : columns) row << q.str(c);
        rows << row;
    }
    return rows;
}

Money Sum(const QList<QStringList>& rows, int column)
{
    Money s;
    for (const QStringList& r : rows) s += Money::fromString(r[column]);
    return s;
}

// The one row of `code` among the rows, in whose first column the code stands.
QStringList RowOf(const QList<QStringList>& rows, const QString& code)
{
    for (const QStringList& r : rows)
        if (r.first() == code) return r;
    return {};
}

// The books of the issue: the customer bought 800 (50 paid) and 600, brought
// back 200 of it and got 50 of that refunded, paid 300 through the register
// and 400 and 500 spread over the sales: it owes nothing, while its sales
// still show 450 owed and its return 150 (300 on its documents). The firm
// bought 1000 and 600 from the supplier, sent back 100 of it and got 40
// back, paid 400 through the register and 600 spread over the receipts: it
// owes 540, while the receipts show 1000 owed and the return −60 (940).
void PostTheBooks()
{
    SeedPartnerBooks();
    Sell(kCustomerA, "10", "80", "50");
    Sell(kCustomerA, "10", "60", "0");
    TakeBack(kCustomerA, "10", "20", "50");
    Enter(finance::Register::Receipt, kCustomerA, 300);
    Collect(kCustomerA, {}, "400", Shortfall::Owed);
    Collect(kCustomerA, {}, "500");
    Receive(kSupplierA, "10", "100", "0");
    Receive(kSupplierA, "10", "60", "0");
    ReturnToSupplier(kSupplierA, "10", "10", "40");
    Enter(finance::Register::Payment, kSupplierA, 400);
    Pay(kSupplierA, {}, "600", Shortfall::Owed);
    // Another customer's and supplier's business beside.
    Sell(kCustomerB, "10", "7", "0");
    Receive(kSupplierB, "10", "3", "10");
}

// The side of a kind ("kh", "ghs") in the books of SeedPartnerBooks: its
// first partner and its settlements.
struct BooksSide {
    bool customer;
    QString partner;
    const SettlementSide& settlement;
};

BooksSide SeedSide(const QString& kind)
{
    SeedPartnerBooks();
    const bool customer = kind == QLatin1String("kh");
    return {customer, customer ? kCustomerA : kSupplierA,
            customer ? sales::CustomerSettlementSide() : purchasing::SupplierSettlementSide()};
}

Outcome<SettlementPosted> Settle(const BooksSide& b, const Settlement& in)
{
    return b.customer ? sales::PostCustomerReceipt(PostingContext::Current(), in)
                      : purchasing::PostSupplierPayment(PostingContext::Current(), in);
}

} // namespace

class TestWhatPartnersOwe : public QObject {
    Q_OBJECT
private slots:
    void sides_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("owed");      // the ledger's balance
        QTest::addColumn<QString>("documents"); // what the documents alone still show owed
        QTest::addColumn<QString>("due");       // what the ledger's rows made due
        QTest::newRow("customer") << "kh" << kCustomerA << "0" << "300" << "1200";
        QTest::newRow("supplier") << "ghs" << kSupplierA << "540" << "940" << "1500";
    }

    void everyFigureIsTheLedgers_data() { sides_data(); }
    void everyFigureIsTheLedgers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, partner);
        QFETCH(QString, owed);
        QFETCH(QString, documents);
        QFETCH(QString, due);
        TestDatabase db;
        PostTheBooks();
        const bool customer = kind == "kh";
        const Money ledger = LedgerBalanceBefore(partner, kind, 0, TodayText());
        QCOMPARE(ledger, Money::fromString(owed));
        // The documents alone tell another story: the register money reached none.
        const QString docs = customer ? "select sum(h.ls_yfje-h.ls_sfje) + (select sum(t.th_yfje-t.th_sfje) from "
                                        "kzm_xsthd t where t.kh_sn=?) from kzm_lsxsd h where h.kh_sn=?"
                                      : "select sum(h.j_yfje-h.j_sfje) + (select sum(t.th_yfje-t.th_sfje) from "
                                        "kzm_thd t where t.ghs_sn=?) from kzm_jhd h where h.ghs_sn=?";
        QCOMPARE(QueryMoney(docs, {partner, partner}), Money::fromString(documents));

        // The partner cards and the document windows' panels: made due, paid,
        // owed, the first less the second.
        const auto card = PartnerBalanceOf(kind, partner);
        QVERIFY(card);
        QCOMPARE(card->unpaid, ledger);
        QCOMPARE(card->payable, Money::fromString(due));
        QCOMPARE(card->payable - card->paid, card->unpaid);

        // The accounts windows: the balances page beside the money page.
        const QList<QStringList> balances =
            customer ? Read(sales::CustomerBalancesSql({QDate(2024, 3, 1), QDate(2024, 3, 31), {}}),
                            {"kh_sn", "qcje", "ysje", "ssje", "qkje"})
                     : Read(purchasing::SupplierAccountsSql({QString(), kMarchFrom, kMarchTo}),
                            {"ghs_sn", "qcje", "ysje", "sfje", "qkje"});
        const QStringList row = RowOf(balances, partner);
        QCOMPARE(row.size(), 5);
        QCOMPARE(Money::fromString(row[4]), ledger);
        QCOMPARE(Money::fromString(row[1]) + Money::fromString(row[2]) - Money::fromString(row[3]), ledger);
        QCOMPARE(Money::fromString(row[3]), card->paid);
        const QList<QStringList> money =
            customer ? Read(sales::CustomerReceiptsSql({QDate(2024, 3, 1), QDate(2024, 3, 31), {}}),
                            {"kh_sn", "sfje", "djh"})
                     : Read(purchasing::SupplierPaymentsSql({QString(), kMarchFrom, kMarchTo}), {"ghs_sn", "je", "gl_djh"});
        QList<QStringList> partnersMoney;
        for (const QStringList& m : money)
            if (m[0] == partner) partnersMoney << m;
        QCOMPARE(Sum(partnersMoney, 1), Money::fromString(row[3]));
        // The register entry and each spread receipt or payment with its whole amount.
        QStringList entries;
        for (const QStringList& m : partnersMoney)
            if (!m[2].startsWith(customer ? "XS" : "CJ") && !m[2].startsWith(customer ? "XT" : "CT"))
                entries << m[2].left(2) + "|" + Money::fromString(m[1]).toString();
        entries.sort();
        QCOMPARE(entries, customer ? (QStringList{"KF|400", "KF|500", "SK|300"}) : (QStringList{"FK|400", "GF|600"}));
        // Every partner's money adds up to every partner's paid.
        QCOMPARE(Sum(money, 1), Sum(balances, 3));

        // The partner views: the list and the labels over it.
        const SqlText view = daily::ViewDocumentsSql(customer ? PartnerSide::Customer : PartnerSide::Supplier, partner);
        const QList<QStringList> viewed = Read(view, {"yfje", "sfje"});
        QCOMPARE(Sum(viewed, 0), card->payable);
        QCOMPARE(Sum(viewed, 1), card->paid);

        // The financial reports: the balances as of the day, the partner's
        // ledger beside them adding up to its balance, the balance sheet.
        const QList<QStringList> reported =
            Read(finance::PartnerBalancesSql(QString(), kMarchTo)[customer ? 1 : 0], {"dwsn", customer ? "ysje" : "yfje"});
        const QStringList line = RowOf(reported, partner);
        if (ledger.isZero()) QVERIFY(line.isEmpty()); // partners who owe nothing are not listed
        else QCOMPARE(Money::fromString(line.value(1)), ledger);
        const QList<QStringList> detail =
            Read(finance::PartnerDocumentsSql(customer ? "客户" : "供货商", partner,
                                              {kMarchFrom, kMarchTo, PeriodEndRule::WholeDay},
                                              finance::PartnerDocFilter::All),
                 {"yfje", "sfje"});
        QCOMPARE(Sum(detail, 0) - Sum(detail, 1), ledger);
        finance::BuildBalanceSheet(QStringLiteral("K1"), kMarchTo);
        Money sheet;
        for (const finance::StatementLine& l : finance::ReadStatementLines(QStringLiteral("K1")))
            if (l.code == (customer ? "105" : "201")) sheet = l.total;
        QCOMPARE(sheet, Sum(Read(finance::PartnerBalancesSql(QString(), kMarchTo)[customer ? 1 : 0],
                                 {customer ? "ysje" : "yfje"}),
                            0));

        // The register dialog's balance and the spread receipt's outstanding amount.
        QCOMPARE(finance::RegisterPartnerBalance(customer ? finance::Register::Receipt : finance::Register::Payment, partner),
                 ledger);
        QCOMPARE(SettlementOutstanding(customer ? sales::CustomerSettlementSide() : purchasing::SupplierSettlementSide(),
                                       partner, QString()),
                 ledger);
    }

    // A document dated ahead is owed from when it is posted, as the stored
    // balance holds it: the cards, the register dialog, the spread receipt or
    // payment, the partner view and the supplier list's column all say the
    // two documents are owed; a spread of less is refused in the partner's
    // words, a spread of what the panel shows settles both.
    void aDocumentDatedAheadIsOwedNow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("customer") << "kh" << "收款金额小于客户欠款金额，请选择差额的处理方式！";
        QTest::newRow("supplier") << "ghs" << "付款金额小于我方欠款金额，请选择差额的处理方式！";
    }
    void aDocumentDatedAheadIsOwedNow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        TestDatabase db;
        const BooksSide b = SeedSide(kind);
        const bool customer = b.customer;
        const QString& partner = b.partner;
        const QString today = TodayText(), tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        QStringList docs;
        for (const QString& day : {today, tomorrow})
            docs << (customer ? Sell(partner, "10", "1", "0", day) : Receive(partner, "10", "1", "0", day));
        const Money owed(20);
        QCOMPARE(QueryMoney(customer ? "select kh_lwje from kzm_khxx where kh_sn=?"
                                     : "select ghs_lwje from kzm_ghsxx where ghs_sn=?",
                            {partner}),
                 owed);
        const auto card = PartnerBalanceOf(kind, partner);
        QVERIFY(card);
        QCOMPARE(card->unpaid, owed);
        QCOMPARE(card->payable, owed);
        QCOMPARE(finance::RegisterPartnerBalance(customer ? finance::Register::Receipt : finance::Register::Payment, partner),
                 owed);
        QCOMPARE(SettlementOutstanding(b.settlement, partner, QString()), owed);
        const QList<QStringList> viewed =
            Read(daily::ViewDocumentsSql(customer ? PartnerSide::Customer : PartnerSide::Supplier, partner), {"yfje", "sfje"});
        QCOMPARE(Sum(viewed, 0) - Sum(viewed, 1), owed);
        if (!customer) {
            masterdata::RefreshSupplierDisplayBalances();
            QCOMPARE(QueryMoney("select ghs_lwje2 from kzm_ghsxx where ghs_sn=?", {partner}), owed);
        }

        const Settlement tenShort{partner, QString(), today, Money(10), Shortfall::None, QStringLiteral("现金"), kCash,
                                  kHandler, QString()};
        const auto refused = Settle(b, tenShort);
        QVERIFY(!refused);
        QCOMPARE(refused.refusal(), refusal);
        Settlement whole = tenShort;
        whole.amount = owed;
        const SettlementPosted paid = Must(Settle(b, whole));
        QCOMPARE(paid.credited, docs);
        QCOMPARE(paid.partnerBalance, Money());
        QCOMPARE(PartnerBalanceOf(kind, partner)->unpaid, Money());
    }

    // A write-off never takes off more than the ledger has owed: money
    // entered in the register counts as a receipt or payment (the spread's
    // write-off is not offered), one document is written off down to the
    // ledger's balance, and a spread writes off what the documents owe only
    // as far as the ledger has it owed. Each time the documents lose what the
    // ledger row wrote off (the books check holds it at the end). A document
    // of 100 on credit; the register's entry first.
    void writeOffsStayWithinTheLedger_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("money");      // the entry: money (收款/付款登记) or an amount made due
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("single");     // for the document, else spread
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("document"); // "paid|due|discount" afterwards
        QTest::addColumn<QString>("writtenOff");
        QTest::addColumn<QString>("balance");
        for (const QString kind : {"kh", "ghs"}) {
            const QString side = kind == "kh" ? "customer, " : "supplier, ";
            QTest::newRow(qPrintable(side + "money entered: the spread's write-off not offered"))
                << kind << true << "60" << false << "有退货或预付款记录，不能核销差额！" << "0|100|0" << "" << "40";
            QTest::newRow(qPrintable(side + "money entered: the document written off down to the balance"))
                << kind << true << "60" << true << "" << "10|70|30" << "-30" << "0";
            QTest::newRow(qPrintable(side + "money entered: nothing left to write off"))
                << kind << true << "95" << true << "没有可以核销的欠款，不能核销差额！" << "0|100|0" << "" << "5";
            QTest::newRow(qPrintable(side + "less made due: the spread written off down to the balance"))
                << kind << false << "-50" << false << "" << "10|60|40" << "-40" << "0";
            QTest::newRow(qPrintable(side + "more made due: the document written off, the entry still owed"))
                << kind << false << "50" << false << "" << "10|10|90" << "-90" << "50";
        }
    }
    void writeOffsStayWithinTheLedger()
    {
        QFETCH(QString, kind);
        QFETCH(bool, money);
        QFETCH(QString, entered);
        QFETCH(bool, single);
        QFETCH(QString, refusal);
        QFETCH(QString, document);
        QFETCH(QString, writtenOff);
        QFETCH(QString, balance);
        TestDatabase db;
        const BooksSide b = SeedSide(kind);
        const bool customer = b.customer;
        const QString& partner = b.partner;
        const QString doc = customer ? Sell(partner, "10", "10", "0") : Receive(partner, "10", "10", "0");
        const finance::Register reg = customer ? (money ? finance::Register::Receipt : finance::Register::Receivable)
                                               : (money ? finance::Register::Payment : finance::Register::Payable);
        Must(finance::AddRegisterEntry(PostingContext::Current(), reg,
                                       {partner, kDay, Money::fromString(entered), kHandler, kCash, {}}));
        QCOMPARE(AutomaticWriteOffAllowed(b.settlement, partner), !money);

        const Settlement in{partner, single ? doc : QString(), kDay, Money(10), Shortfall::WriteOff,
                            QStringLiteral("现金"), kCash, kHandler, QString()};
        const auto o = Settle(b, in);
        QCOMPARE(o ? QString() : o.refusal(), refusal);
        const QString amounts = customer ? "select ls_sfje, ls_yfje, ls_yhje from kzm_lsxsd where gl_djh=?"
                                         : "select j_sfje, j_yfje, j_yhje from kzm_jhd where j_sn=?";
        QCOMPARE(settlement_test::DocumentAmounts(amounts, doc), document);
        QCOMPARE(PartnerBalanceOf(kind, partner)->unpaid.toString(), balance);
        if (!o) return;
        QCOMPARE(SettlementWriteOff(b.settlement, partner, in.documentNo, Money()), Money()); // nothing more to write off
        QCOMPARE(QueryMoney("select k_yfje from kzm_ysyfk where gl_djh=?", {o->docNo}).toString(), writtenOff);
        QCOMPARE(QueryMoney("select coalesce(sum(fk_je), 0) from kzm_fkmx where fk_sn=? and fk_lx=0", {o->docNo}).toString(),
                 writtenOff.mid(1));
    }
};

KZM_TEST_GUILESS(TestWhatPartnersOwe)

} // namespace test_what_partners_owe

#include "test_what_partners_owe.moc"
