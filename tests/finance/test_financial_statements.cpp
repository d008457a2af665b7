// The financial statements through their plain functions, line by line on
// small books: the income statement of a period with its cumulative
// figures and the entries behind its lines, the balance sheet as of a day,
// the pies, the monthly figures, the partner balances with their documents;
// every build in the operator's own scratch rows and in one transaction.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/settlement.h"
#include "finance/engine/cwbb_rules.h"
#include "finance/engine/yskdj_posting.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_financial_statements {

using namespace finance;

namespace {

const Period kMarch{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"), PeriodEndRule::WholeDay};

PostingContext As(const QString& operatorName)
{
    return PostingContext::OnBehalfOf(operatorName);
}

// "code|caption|period|total" per line of the operator, in the order shown.
QStringList Lines(const QString& operatorName)
{
    QStringList out;
    for (const StatementLine& l : ReadStatementLines(operatorName))
        out << QStringList{l.code, l.caption, l.period.toString(), l.total.toString()}.join(QLatin1Char('|'));
    return out;
}

// The total column only: "code caption=total".
QStringList Totals(const QString& operatorName)
{
    QStringList out;
    for (const StatementLine& l : ReadStatementLines(operatorName))
        out << l.code + QLatin1Char(' ') + l.caption.trimmed() + QLatin1Char('=') + l.total.toString();
    return out;
}

// The rows of the statements read in turn (of one statement when given one).
QStringList Open(const QList<SqlText>& statements, const QStringList& fields)
{
    Query q(QStringLiteral("TestCwbb"));
    q.setSqlInTurn(statements);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const QString& f : fields) {
            const FieldRef v = q.field(f);
            row << (q.columnKind(q.fieldIndex(f)) == ColumnKind::Money || f.endsWith(QLatin1String("je")) ||
                            f == QLatin1String("xslr")
                        ? v.asMoney().toString()
                        : v.asString());
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

QStringList Open(const SqlText& s, const QStringList& fields)
{
    return Open(QList<SqlText>{s}, fields);
}

void Sale(const char* no, const char* date, const char* due, const char* paid, const char* customer = "100001")
{
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, a_name) "
            "values (?, ?, '100001', '100001', ?, ?, ?, '', 'admin')",
            {no, customer, date, Money::fromString(due), Money::fromString(paid)});
}

void CustomerReturn(const char* no, const char* date, const char* due, const char* paid)
{
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_note, a_name) "
            "values (?, '100001', '100001', '100001', ?, ?, ?, '', 'admin')",
            {no, date, Money::fromString(due), Money::fromString(paid)});
}

void JournalLine(const char* flag, const char* no, const char* date, const char* amount, const char* profit)
{
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_zje, gl_lr) values (?, ?, ?, '10010001', ?, ?)",
            {flag, no, date, Money::fromString(amount), Money::fromString(profit)});
}

void Entry(const char* side, const char* type, const char* date, const char* amount, const char* note = "")
{
    ExecSql("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, u_sn, fy_note, a_name, fy_sc) "
            "values (?, ?, ?, '100001', ?, 'admin', ?)",
            {date, type, Money::fromString(amount), note, side});
}

void Cash(const char* account, const char* date, const char* amount)
{
    ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, u_name, xj_kmmc, xj_note, a_name) "
            "values (?, '', '', ?, '', ?, '', 'admin')",
            {date, Money::fromString(amount), account});
}

// Sales in and out of March (one at the counter on its last day, with its
// time), a customer return, the sales journal with a purchase line beside
// it, expenses and income of several types, one of them no longer in the
// type list.
void IncomeBooks()
{
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    Sale("XS1", "2026-03-05", "100", "60");
    Sale("XS2", "2025-12-01", "50", "50");
    Sale("XS3", "2026-03-31 10:00:00", "10", "10");
    CustomerReturn("XT1", "2026-03-10", "-20", "-20");
    JournalLine("xs", "XS1", "2026-03-05", "100", "30");
    JournalLine("xs", "XS2", "2025-12-01", "50", "10");
    JournalLine("xs", "XS3", "2026-03-31 10:00:00", "10", "4");
    JournalLine("xt", "XT1", "2026-03-10", "-20", "-5");
    JournalLine("jh", "JH1", "2026-03-02", "500", "0");
    Entry("费用", "房租", "2026-03-20", "-30", "三月房租");
    Entry("收入", "租金", "2026-03-15", "25");
    Entry("费用", "已删类型", "2025-11-11", "-12");
    Entry("收入", "租金", "2026-04-02", "5");
    Entry("收入", "利息", "2026-01-01", "3");
    ExecSql("insert into kzm_fylx (fy_lx, fy_fx, fy_note) values ('房租', 0, ''), ('租金', 1, ''), ('利息', 1, '')");
}

// The partner ledger's row of a document or payment, as its posting writes it.
void LedgerRow(const char* kind, const char* partner, const char* no, const char* date, const char* due,
               const char* paid)
{
    RunInTransaction([&] {
        PostLedgerEntry(As(QStringLiteral("admin")),
                        {kind, partner, QStringLiteral("100001"), QStringLiteral("现金"), Money::fromString(due),
                         Money::fromString(paid), Money(), Money(), QString::fromLatin1(no).left(2), QString(),
                         QString(), date, no});
    });
}

// Stock, assets, cash and two bank accounts (and one with an opening balance
// but no journal), receivables and payables on both sides of the end of
// March, each with the ledger row its posting writes.
void BalanceBooks()
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values ('100001', '10010001', 10, 25, 0), "
            "('100002', '10010002', 3, 1.5, 0)");
    ExecSql("insert into kzm_zcmx (zc_rq, zc_je, zc_lx, zc_note, u_name, a_name) values "
            "('2026-01-05', 1000, '增加', '', '', 'admin'), ('2026-04-01', -200, '减少', '', '', 'admin')");
    Cash("现金", "2026-02-01", "500");
    Cash("现金", "2026-04-10", "-100");
    Cash("工行帐号", "2026-03-01", "300");
    Cash("建行帐号", "2026-03-31", "80");
    Cash("建行帐号", "2026-04-15", "20");
    ExecSql("insert into kzm_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) values ('100004', '', '农行帐号', 999, '')");
    Sale("XS1", "2026-03-05", "100", "60");
    Sale("XS4", "2026-04-05", "70", "0");
    CustomerReturn("XT1", "2026-03-10", "-20", "-20");
    ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, gl_djh, kf_je, u_sn, a_name, kh_sn) "
            "values ('KF1', '2026-03-20', '现金', 15, '', '', 0, '100001', 'admin', '100001'), "
            "('KF2', '2026-04-20', '现金', 9, '', '', 0, '100001', 'admin', '100001')");
    ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name) "
            "values ('JH1', '100001', '100001', '2026-02-01', 300, 100, '100001', '', 'admin')");
    ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name) "
            "values ('CT1', '100001', '100001', '2026-02-15', -50, -30, '100001', '', 'admin')");
    ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, gf_note, u_sn, a_name, ghs_sn) "
            "values ('GF1', '2026-03-25', '现金', 40, 0, '', '100001', 'admin', '100001'), "
            "('GF2', '2026-04-02', '现金', 60, 0, '', '100001', 'admin', '100001')");
    LedgerRow("kh", "100001", "XS1", "2026-03-05", "100", "60");
    LedgerRow("kh", "100001", "XS4", "2026-04-05", "70", "0");
    LedgerRow("kh", "100001", "XT1", "2026-03-10", "-20", "-20");
    LedgerRow("kh", "100001", "KF1", "2026-03-20", "0", "15");
    LedgerRow("kh", "100001", "KF2", "2026-04-20", "0", "9");
    LedgerRow("ghs", "100001", "JH1", "2026-02-01", "300", "100");
    LedgerRow("ghs", "100001", "CT1", "2026-02-15", "-50", "-30");
    LedgerRow("ghs", "100001", "GF1", "2026-03-25", "0", "40");
    LedgerRow("ghs", "100001", "GF2", "2026-04-02", "0", "60");
}

// The kinds of the spread receipt and payment (their subsystems register
// them in the program).
const DocumentKind& ReceiptKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("KF"), {QStringLiteral("kzm_khfk"), QStringLiteral("kf_sn")}});
    return k;
}
const DocumentKind& PaymentKind()
{
    static const DocumentKind& k =
        RegisterDocumentKind({QStringLiteral("GF"), {QStringLiteral("kzm_ghsfk"), QStringLiteral("gf_sn")}});
    return k;
}

// Σ of the partners' running balances as of the day, each the balance of its
// latest ledger row on or before it.
Money LedgerBalancesAsOf(const QString& kind, const QString& day)
{
    Money sum;
    for (const QString& code : Rows("select distinct k_ghskh from kzm_ysyfk where k_type=?", {kind}))
        sum += LedgerBalanceBefore(code, kind, 0, day);
    return sum;
}

Money SheetLine(const QString& code)
{
    for (const StatementLine& l : ReadStatementLines(QStringLiteral("admin")))
        if (l.code == code) return l.total;
    return Money(-999999);
}

} // namespace

class TestFinancialStatements : public QObject {
    Q_OBJECT
private slots:
    // Empty books: every amount 0, no type lines, no account lines; the pies
    // have their one fixed slice.
    void emptyBooks()
    {
        TestDatabase db;
        const QString me = QStringLiteral("admin");
        BuildIncomeStatement(me, kMarch);
        QCOMPARE(Lines(me), QStringList({"100|[收入类]|0|0", "101|  销售收入|0|0", "102|  其他收入|0|0",
                                         "200|[支出类]|0|0", "201|  销售成本|0|0", "202|  其他费用|0|0",
                                         "300|[总利润]|0|0"}));
        BuildBalanceSheet(me, QStringLiteral("2026-03-31"));
        QCOMPARE(Totals(me), QStringList({"100 [资产合计]=0", "101 库存商品总值=0", "102 固定资产总值=0", "103 现金=0",
                                          "104 全部银行合计=0", "105 应收款合计=0", "200 [负债合计]=0",
                                          "201 应付款合计=0"}));
        BuildIncomePie(me);
        QCOMPARE(Totals(me), QStringList{"101 销售收入=0"});
        BuildExpensePie(me);
        QCOMPARE(Totals(me), QStringList{"201 销售成本=0"});
    }

    // Sales with and without money received, a customer return lowering
    // sales in both columns, a counter sale on the period's last day with its
    // time, the cost from the journal's sale and return lines only, types of
    // both sides numbered by their first entry (a deleted type included), a
    // type without entries in the period keeping 0 there.
    void incomeStatement()
    {
        TestDatabase db;
        IncomeBooks();
        const QString me = QStringLiteral("admin");
        BuildIncomeStatement(me, kMarch);
        QCOMPARE(Lines(me), QStringList({"100|[收入类]|115|173", "101|  销售收入|90|140", "102|  其他收入|25|33",
                                         "1021|    租金|25|30", "1022|    利息|0|3", "200|[支出类]|91|143",
                                         "201|  销售成本|61|101", "202|  其他费用|30|42", "2021|    房租|30|30",
                                         "2022|    已删类型|0|12", "300|[总利润]|24|30"}));
        // A period that ends before it starts has no figures of its own.
        BuildIncomeStatement(me, {QStringLiteral("2026-03-31"), QStringLiteral("2026-03-01"),
                                      PeriodEndRule::WholeDay});
        for (const StatementLine& l : ReadStatementLines(me)) QCOMPARE(l.period, Money());
    }

    void lineDetail_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows"); // rq|lx|je|u_name|dnote, newest first
        const QStringList sales = {"2026-03-31 10:00:00|商品销售|10|张三|", "2026-03-10|销售退货|-20|张三|",
                                   "2026-03-05|商品销售|100|张三|"};
        QTest::newRow("sales income") << "101" << "  销售收入" << sales;
        QTest::newRow("sales cost lists the same documents") << "201" << "  销售成本" << sales;
        QTest::newRow("other income") << "102" << "  其他收入" << QStringList{"2026-03-15|租金|25|张三|"};
        QTest::newRow("other expenses, as stored") << "202" << "  其他费用"
                                                   << QStringList{"2026-03-20|房租|-30|张三|三月房租"};
        QTest::newRow("a type") << "1021" << "    租金" << QStringList{"2026-03-15|租金|25|张三|"};
        QTest::newRow("a type without entries in the period") << "2022" << "    已删类型" << QStringList{};
    }
    void lineDetail()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        TestDatabase db;
        IncomeBooks();
        const std::optional<SqlText> s = IncomeLineDetailSql(code, caption, kMarch);
        QVERIFY(s);
        QCOMPARE(Open(*s, {"rq", "lx", "je", "u_name", "dnote"}), rows);
    }

    // The sums lines have no detail of their own; a tenth type still finds
    // its entries by its caption.
    void detailOfSumsAndTenthType()
    {
        TestDatabase db;
        for (const char* code : {"100", "200", "300"})
            QVERIFY(!IncomeLineDetailSql(QString::fromLatin1(code), QStringLiteral("[收入类]"), kMarch));
        for (int i = 1; i <= 10; ++i)
            Entry("收入", qPrintable(QStringLiteral("类型%1").arg(i)), "2026-03-02", "1");
        BuildIncomeStatement(QStringLiteral("admin"), kMarch);
        const QList<StatementLine> lines = ReadStatementLines(QStringLiteral("admin"));
        const auto tenth = std::find_if(lines.begin(), lines.end(), [](const StatementLine& l) {
            return l.caption == QStringLiteral("    类型10");
        });
        QVERIFY(tenth != lines.end());
        QCOMPARE(tenth->code, QString("1030"));
        QCOMPARE(lines[std::distance(lines.begin(), tenth) + 1].code, QString("200")); // still among the income
        QCOMPARE(Open(*IncomeLineDetailSql(tenth->code, tenth->caption, kMarch), {"lx", "je"}),
                 QStringList{"类型10|1"});
    }

    void balanceSheet_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("lines");
        // The stock is today's whatever the day; an account with an opening
        // amount but no journal has no line; a payment or receipt after the
        // day does not count.
        QTest::newRow("end of March") << "2026-03-31"
                                      << QStringList{"100 [资产合计]=2159.5", "101 库存商品总值=254.5",
                                                     "102 固定资产总值=1000", "103 现金=500",
                                                     "104 全部银行合计=380", "1041 工行帐号=300",
                                                     "1042 建行帐号=80", "105 应收款合计=25",
                                                     "200 [负债合计]=140", "201 应付款合计=140"};
        QTest::newRow("end of April") << "2026-04-30"
                                      << QStringList{"100 [资产合计]=1940.5", "101 库存商品总值=254.5",
                                                     "102 固定资产总值=800", "103 现金=400",
                                                     "104 全部银行合计=400", "1041 工行帐号=300",
                                                     "1042 建行帐号=100", "105 应收款合计=86",
                                                     "200 [负债合计]=80", "201 应付款合计=80"};
        QTest::newRow("before everything") << "2025-01-01"
                                           << QStringList{"100 [资产合计]=254.5", "101 库存商品总值=254.5",
                                                          "102 固定资产总值=0", "103 现金=0", "104 全部银行合计=0",
                                                          "105 应收款合计=0", "200 [负债合计]=0",
                                                          "201 应付款合计=0"};
    }
    void balanceSheet()
    {
        QFETCH(QString, day);
        QFETCH(QStringList, lines);
        TestDatabase db;
        BalanceBooks();
        BuildBalanceSheet(QStringLiteral("admin"), day);
        QCOMPARE(Totals(QStringLiteral("admin")), lines);
    }

    // What partners owe and are owed on the balance sheet is what their
    // ledgers say as of the day: documents, entries of all four registers and
    // receipts and payments spread over documents, each counted once; rows
    // after the day are not.
    void balanceSheetAgreesWithTheLedgers()
    {
        TestDatabase db;
        ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
                "values ('100002', '华南商贸', 'HNSM', 0, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_lwje2, ghs_default, ghs_pl, ghs_forbid) "
                "values ('100002', '华东五金', 'HDWJ', 0, 0, 0, 0, 0)");
        // Documents with what was paid on them.
        Sale("XS1", "2026-03-02", "1000", "200", "100002");
        LedgerRow("kh", "100002", "XS1", "2026-03-02", "1000", "200");
        Sale("XS2", "2026-03-05", "500", "0", "100002");
        LedgerRow("kh", "100002", "XS2", "2026-03-05", "500", "0");
        Sale("XS3", "2026-04-03", "80", "0", "100002");
        LedgerRow("kh", "100002", "XS3", "2026-04-03", "80", "0");
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name) values "
                "('CJ1', '100002', '100001', '2026-03-03', 2000, 500, '100001', '', 'admin'), "
                "('CJ2', '100001', '100001', '2026-03-04', 400, 0, '100001', '', 'admin')");
        LedgerRow("ghs", "100002", "CJ1", "2026-03-03", "2000", "500");
        LedgerRow("ghs", "100001", "CJ2", "2026-03-04", "400", "0");
        BooksPlanted(); // the documents' headers and ledger rows, without their lines
        // The four registers.
        const auto entry = [](Register r, const char* partner, const char* date, int amount) {
            const auto done = AddRegisterEntry(As(QStringLiteral("admin")), r,
                                               {partner, date, Money(amount), QStringLiteral("100001"),
                                                QStringLiteral("100001"), QString()});
            QVERIFY2(done, qPrintable(done.refusal()));
        };
        entry(Register::Receivable, "100001", "2026-03-10", 120);
        entry(Register::Receipt, "100002", "2026-03-12", 300);
        entry(Register::Payable, "100002", "2026-03-11", 60);
        entry(Register::Payment, "100002", "2026-03-15", 700);
        entry(Register::Receipt, "100002", "2026-04-02", 50);
        // A receipt spread over the customer's sales, a payment for one receipt.
        const auto spread = PostSettlement(As(QStringLiteral("admin")), sales::CustomerSettlementSide(), ReceiptKind(),
                                           {QStringLiteral("100002"), QString(), QStringLiteral("2026-03-20"),
                                            Money(400), Shortfall::Owed, QStringLiteral("现金"), QString(),
                                            QStringLiteral("100001"), QString()});
        QVERIFY2(spread, qPrintable(spread.refusal()));
        const auto paid = PostSettlement(As(QStringLiteral("admin")), purchasing::SupplierSettlementSide(), PaymentKind(),
                                         {QStringLiteral("100001"), QStringLiteral("CJ2"), QStringLiteral("2026-03-21"),
                                          Money(400), Shortfall::None, QStringLiteral("现金"), QString(),
                                          QStringLiteral("100001"), QString()});
        QVERIFY2(paid, qPrintable(paid.refusal()));

        struct Case {
            const char* day;
            int receivable, payable;
        };
        // March: 800 + 500 − 300 − 400 owed by 华南商贸, 120 by the walk-in
        // customer; 1500 + 60 − 700 owed to 华东五金, CJ2 paid.
        for (const Case& c : {Case{"2026-03-09", 1300, 1900}, Case{"2026-03-31", 720, 860},
                              Case{"2026-04-30", 750, 860}}) {
            BuildBalanceSheet(QStringLiteral("admin"), c.day);
            QCOMPARE(SheetLine(QStringLiteral("105")), LedgerBalancesAsOf(QStringLiteral("kh"), c.day));
            QCOMPARE(SheetLine(QStringLiteral("201")), LedgerBalancesAsOf(QStringLiteral("ghs"), c.day));
            QCOMPARE(SheetLine(QStringLiteral("105")), Money(c.receivable));
            QCOMPARE(SheetLine(QStringLiteral("201")), Money(c.payable));
            QCOMPARE(SheetLine(QStringLiteral("200")), Money(c.payable));
        }
        // Today the balances are the partners' balance columns.
        const Money customers = QueryMoney(QStringLiteral("select sum(kh_lwje) from kzm_khxx"));
        QCOMPARE(customers, Money(750));
    }

    // A customer return not yet refunded lowers the receivables by what is
    // owed back on it (from its day on, the balance day included); one refunded
    // in full leaves them as they were.
    void balanceSheetUnpaidCustomerReturn()
    {
        TestDatabase db;
        BalanceBooks();
        CustomerReturn("XT2", "2026-03-31", "-30", "0");
        CustomerReturn("XT3", "2026-04-01", "-7", "-2");
        LedgerRow("kh", "100001", "XT2", "2026-03-31", "-30", "0");
        LedgerRow("kh", "100001", "XT3", "2026-04-01", "-7", "-2");
        BuildBalanceSheet(QStringLiteral("admin"), QStringLiteral("2026-03-31"));
        QVERIFY(Totals(QStringLiteral("admin")).contains("105 应收款合计=-5"));
        QVERIFY(Totals(QStringLiteral("admin")).contains("100 [资产合计]=2129.5"));
        BuildBalanceSheet(QStringLiteral("admin"), QStringLiteral("2026-04-30"));
        QVERIFY(Totals(QStringLiteral("admin")).contains("105 应收款合计=51")); // 86 - 30 - 5
        BuildBalanceSheet(QStringLiteral("admin"), QStringLiteral("2026-03-30"));
        QVERIFY(Totals(QStringLiteral("admin")).contains("105 应收款合计=25"));
    }

    // However many accounts, their lines stand between 104 and 105 in the
    // order of their first journal row.
    void manyAccounts()
    {
        TestDatabase db;
        QStringList expected;
        for (int i = 1; i <= 12; ++i) {
            const QString name = QStringLiteral("账户%1").arg(i, 2, 10, QLatin1Char('0'));
            Cash(qPrintable(name), "2026-03-01", "1");
            expected << name;
        }
        BuildBalanceSheet(QStringLiteral("admin"), QStringLiteral("2026-03-31"));
        QStringList between;
        bool inside = false;
        for (const StatementLine& l : ReadStatementLines(QStringLiteral("admin"))) {
            if (l.code == QStringLiteral("105")) inside = false;
            if (inside) between << l.caption.trimmed();
            if (l.code == QStringLiteral("104")) {
                inside = true;
                QCOMPARE(l.total, Money(12));
            }
        }
        QCOMPARE(between, expected);
    }

    void pies()
    {
        TestDatabase db;
        IncomeBooks();
        BuildIncomePie(QStringLiteral("admin"));
        QCOMPARE(Totals(QStringLiteral("admin")), QStringList({"101 销售收入=140", "1021 租金=30", "1022 利息=3"}));
        BuildExpensePie(QStringLiteral("admin"));
        QCOMPARE(Totals(QStringLiteral("admin")), QStringList({"201 销售成本=101", "2021 房租=30", "2022 已删类型=12"}));
    }

    void monthlyCharts()
    {
        TestDatabase db;
        IncomeBooks();
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_xsje, js_xscb) values ('2026-02', '100001', 100, 60), "
                "('2026-02', '100002', 10, 5), ('2026-03', '100001', 40, 50), ('2025-12', '100001', 9, 1)");
        QCOMPARE(Open(MonthlyProfitSql(MonthText(2026, 1), MonthText(2026, 12)), {"js_rq", "xslr"}),
                 QStringList({"2026-02|45", "2026-03|-10"}));
        QCOMPARE(Open(MonthlyExpenseSql(MonthText(2025, 1), MonthText(2026, 3)), {"js_rq", "xslr"}),
                 QStringList({"2025-11|12", "2026-03|30"}));
        QCOMPARE(MonthText(2026, 3), QString("2026-03"));
    }

    // Two report windows building at once under one login: each sees and
    // replaces only its own lines; another window's staging stays.
    void windowsApart()
    {
        TestDatabase db;
        IncomeBooks();
        BalanceBooks();
        ExecSql("insert into kzm_tempspxf (g_sn, ts_sl, a_name, yl_djh) values ('10010001', 2, 'admin', 'K-picker')");
        ExecSql("insert into kzm_scjgdpltmp (a_name, yl_djh) values ('admin', 'K-picker')");
        BuildIncomeStatement(QStringLiteral("K1"), kMarch);
        const QStringList income = Lines(QStringLiteral("K1"));
        BuildBalanceSheet(QStringLiteral("K2"), QStringLiteral("2026-03-31"));
        const QStringList sheet = Lines(QStringLiteral("K2"));
        QCOMPARE(Lines(QStringLiteral("K1")), income);
        QCOMPARE(sheet.size(), 10);
        QCOMPARE(Rows("select g_sn, ts_sl from kzm_tempspxf where yl_djh='K-picker'"), QStringList{"10010001|2"});
        QCOMPARE(Open(StatementLinesSql(QStringLiteral("K2")), {"g_sn"}).size(), 10);
        ClearStatementLines(QStringLiteral("K1"));
        QVERIFY(Lines(QStringLiteral("K1")).isEmpty());
        QCOMPARE(Lines(QStringLiteral("K2")), sheet);
        QCOMPARE(Rows("select count(*) from kzm_scjgdpltmp where yl_djh='K-picker'"), QStringList{"1"});
    }

    // The staging of the other windows of the same copy stays through every
    // build and the closing clear: the materials of an outsourced order and
    // of an adjustment being entered (kzm_scjgdpltmp) and a goods line being
    // entered (kzm_tempspxf), each under its window's number.
    void otherWindowsStagingKept()
    {
        TestDatabase db;
        IncomeBooks();
        BalanceBooks();
        const QString me = QStringLiteral("K-report");
        ExecSql("insert into kzm_scjgdpltmp (gl_djh, g_sn, pl_gsn, pl_sl, pl_zsl, ck_sn, a_name, yl_djh) "
                "values ('', 'P1', 'R1', 2, 8, '100002', 'admin', 'WF240315010002')");
        ExecSql("insert into kzm_scjgdpltmp (gl_djh, g_sn, pl_gsn, pl_sl, pl_zsl, ck_sn, a_name, yl_djh) "
                "values ('WF240315010001', 'P1', 'R2', 1, 1, '100001', 'admin', 'WT240315010001')");
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                "values ('10010001', 5, 2, 10, 1, 'admin', 'CJ240315010001')");
        const QStringList staged = {"|R1|8", "WF240315010001|R2|1"};
        const auto stagedNow = [&] {
            return Rows("select coalesce(gl_djh, ''), pl_gsn, pl_zsl from kzm_scjgdpltmp order by id");
        };
        const std::function<void()> builds[] = {
            [&] { BuildIncomeStatement(me, kMarch); },
            [&] { BuildBalanceSheet(me, QStringLiteral("2026-03-31")); },
            [&] { BuildIncomePie(me); },
            [&] { BuildExpensePie(me); },
            [&] { ClearStatementLines(me); },
        };
        for (const auto& build : builds) {
            build();
            QCOMPARE(stagedNow(), staged);
            QCOMPARE(Rows("select g_sn, ts_sl from kzm_tempspxf where yl_djh<>?", {me}), QStringList{"10010001|2"});
        }
        // The statement reads its own lines only: the balance sheet after
        // the income statement, not the staged goods line.
        BuildBalanceSheet(me, QStringLiteral("2026-03-31"));
        QCOMPARE(Lines(me).size(), 10);
        QVERIFY(!Lines(me).join(' ').contains("10010001"));
    }

    // A build failing at any statement leaves the lines of the build before it.
    void buildIsOneTransaction()
    {
        TestDatabase db;
        IncomeBooks();
        BalanceBooks();
        BuildBalanceSheet(QStringLiteral("admin"), QStringLiteral("2026-03-31"));
        QCOMPARE(CheckFailureAtEveryStatement([] { BuildIncomeStatement(QStringLiteral("admin"), kMarch); }),
                 QString());
        QCOMPARE(CheckFailureAtEveryStatement([] { BuildBalanceSheet(QStringLiteral("admin"), "2026-04-30"); }),
                 QString());
        QCOMPARE(CheckFailureAtEveryStatement([] { BuildExpensePie(QStringLiteral("admin")); }), QString());
    }

    // Partners with a balance, found by the start of code, name or short
    // code; a customer's prepayment shows as a negative receivable.
    void partnerBalances_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("rows"); // dwsn|dwname|ysje|yfje|dwlx
        const QString a = "200001|东方商贸|120|0|客户", b = "200002|西城百货|-30|0|客户",
                      s = "300001|东方五金|0|75.5|供货商";
        QTest::newRow("all") << "" << QStringList{s, a, b};
        QTest::newRow("by name") << "东方" << QStringList{s, a};
        QTest::newRow("by short code") << "xc" << QStringList{b};
        QTest::newRow("by code") << "3000" << QStringList{s};
        QTest::newRow("not inside a name") << "商贸" << QStringList{};
        QTest::newRow("wildcards are letters") << "%" << QStringList{};
    }
    void partnerBalances()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, rows);
        TestDatabase db;
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
                "('200001', '东方商贸', 'DFSM', 120, 0, 0, 0), ('200002', '西城百货', 'XCBH', -30, 0, 0, 0), "
                "('200003', '零余额', 'LYE', 0, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) values "
                "('300001', '东方五金', 'DFWJ', 75.5, 0, 0, 0)");
        QCOMPARE(Open(PartnerBalancesSql(keyword), {"dwsn", "dwname", "ysje", "yfje", "dwlx"}), rows);
    }

    // Partners entered in any order list the suppliers first, then the
    // customers, each by code; the other side's amount reads as zero.
    void partnerBalancesInCodeOrder()
    {
        TestDatabase db;
        ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) values "
                "('200003', '丙店', 'BD', 3.25, 0, 0, 0), ('100009', '甲店', 'JD', -1, 0, 0, 0), "
                "('200001', '乙店', 'YD', 7, 0, 0, 0)");
        ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) values "
                "('300002', '丁厂', 'DC', 12, 0, 0, 0), ('000005', '戊厂', 'WC', 0.5, 0, 0, 0), "
                "('300001', '己厂', 'JC', -4, 0, 0, 0)");
        QCOMPARE(Open(PartnerBalancesSql(QString()), {"dwsn", "ysje", "yfje", "dwlx"}),
                 (QStringList{"000005|0|0.5|供货商", "300001|0|-4|供货商", "300002|0|12|供货商",
                              "100009|-1|0|客户", "200001|7|0|客户", "200003|3.25|0|客户"}));
    }

    void partnerDocuments_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("rows"); // djh|zflx|yfje|sfje|wfje|u_name
        QTest::newRow("customer, all") << "客户" << int(PartnerDocFilter::All)
                                       << QStringList{"XS3|商品销售付款|10|10|0|张三", "XT1|销售退货支出|-20|-20|0|张三",
                                                      "XS1|商品销售付款|100|60|40|张三"};
        QTest::newRow("customer, owing") << "客户" << int(PartnerDocFilter::Owing)
                                         << QStringList{"XS1|商品销售付款|100|60|40|张三"};
        QTest::newRow("customer, settled") << "客户" << int(PartnerDocFilter::Settled)
                                           << QStringList{"XS3|商品销售付款|10|10|0|张三",
                                                          "XT1|销售退货支出|-20|-20|0|张三"};
        QTest::newRow("supplier") << "供货商" << int(PartnerDocFilter::All)
                                  << QStringList{"CT1|退货返还|-50|-30|-20|张三", "JH2|进货支付|80|80|0|张三"};
        QTest::newRow("supplier, owing") << "供货商" << int(PartnerDocFilter::Owing)
                                         << QStringList{"CT1|退货返还|-50|-30|-20|张三"};
        QTest::newRow("other type") << "其他" << int(PartnerDocFilter::All) << QStringList{};
    }
    void partnerDocuments()
    {
        QFETCH(QString, type);
        QFETCH(int, filter);
        QFETCH(QStringList, rows);
        TestDatabase db;
        IncomeBooks(); // sales of customer 100001 in and out of March
        Sale("XS9", "2026-03-06", "44", "0", "100002"); // another customer's
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name) values "
                "('JH2', '100001', '100001', '2026-03-02', 80, 80, '100001', '', 'admin'), "
                "('JH3', '100001', '100001', '2026-02-02', 9, 0, '100001', '', 'admin')");
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name) "
                "values ('CT1', '100001', '100001', '2026-03-15', -50, -30, '100001', '', 'admin')");
        const SqlText s = PartnerDocumentsSql(type, QStringLiteral("100001"), kMarch, PartnerDocFilter(filter));
        QCOMPARE(Open(s, {"djh", "zflx", "yfje", "sfje", "wfje", "u_name"}), rows);
    }
};

KZM_TEST_GUILESS(TestFinancialStatements)

} // namespace test_financial_statements

#include "test_financial_statements.moc"
