// The financial statements' partner documents and income detail, the income
// statement of a period and its monthly charts, the registers and the
// ledger's detail and summary count the rows dated on the period's first and
// on its last day (a time of day on the last day included) and leave out
// those of the days just outside; a ledger's opening line carries the balance
// of the rows before the first day only, and the balance sheet counts every
// row up to the end of its day.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/period.h"
#include "core/posting.h"
#include "finance/engine/cwbb_rules.h"
#include "finance/engine/yskdj_query.h"
#include "fixture.h"
#include "periodends.h"
#include "testmain.h"

#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_statement_period_ends {

using namespace finance;
using namespace period_ends;

const QString kSupplier = QStringLiteral("200001");
const QString kCustomer = QStringLiteral("200001");
const QString kGoneCustomer = QStringLiteral("200009"); // rows in the ledger, none in the customer table

QString Number(const char* prefix, const BoundaryDay& d)
{
    return QLatin1String(prefix) + QStringLiteral("26030000") + QString::number(d.n);
}

// On each day: a sale of the day's amount and a customer return of half of
// it (stored negative) with the sale's journal row (no profit), a receipt and
// a purchase return the same way, an income of the day's amount and an
// expense of it, a fixed asset, a cash row and its month's sales of the
// day's amount, and the ledger row due of the day's amount with its running
// balance of the customer and of a customer whose row is gone.
void SeedDays()
{
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje) values (?, '边界甲厂', 'BJJC', 0)", {kSupplier});
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje) values (?, '边界客户', 'BJKH', 0)", {kCustomer});
    const Money half = Money::fromString(QStringLiteral("0.5"));
    for (const BoundaryDay& d : BoundaryDays(16)) {
        const Money a(d.amount);
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, j_jhrq, j_yfje, j_sfje, j_qk) values (?, ?, ?, ?, 0, 0)",
                {Number("CJ", d), kSupplier, d.date, a});
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, th_thrq, th_yfje, th_sfje, th_qk) values (?, ?, ?, ?, 0, 0)",
                {Number("CT", d), kSupplier, d.date, -(a * half)});
        ExecSql("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, fy_sc) values (?, '利息', ?, '收入')", {d.date, a});
        ExecSql("insert into kzm_yyfy (fy_rq, fy_lx, fy_je, fy_sc) values (?, '房租', ?, '费用')", {d.date, -a});
        ExecSql("insert into kzm_zcmx (zc_rq, zc_lx, zc_je) values (?, '资产增加', ?)", {d.date, a});
        ExecSql("insert into kzm_xjyh (xj_rq, xj_dlx, xj_je, xj_kmmc) values (?, '收款单', ?, '现金')", {d.date, a});
        ExecSql("insert into kzm_kcjs (js_rq, js_xsje, js_xscb) values (?, ?, 0)", {d.date.left(7), a});
    }
    Money balance;
    for (const BoundaryDay& d : BoundaryDays()) {
        const Money a(d.amount);
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_xsrq, ls_yfje, ls_sfje, ls_qk) values (?, ?, ?, ?, 0, 0)",
                {Number("XS", d), kCustomer, d.date, a});
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, th_xsrq, th_yfje, th_sfje, th_qk) values (?, ?, ?, ?, 0, 0)",
                {Number("XT", d), kCustomer, d.date, -(a * half)});
        ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_lr) "
                "values ('xs', ?, ?, '20010001', 1, ?, 0)",
                {Number("XS", d), d.date, a});
        balance += a;
        for (const QString& customer : {kCustomer, kGoneCustomer})
            ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_ljje, k_flag, k_type, k_djlx, "
                    "k_djtxt, k_ghskh) values (?, ?, '应收款', ?, 0, ?, 1, 'kh', 'YS', '增加应收款', ?)",
                    {Number(customer == kCustomer ? "YS" : "YT", d), d.date, a, balance, customer});
    }
}

class TestStatementPeriodEnds : public QObject {
    Q_OBJECT
private slots:
    void statementsCountBothEnds()
    {
        TestDatabase db;
        SeedDays();
        const Period march{kFrom, kTo, PeriodEndRule::WholeDay};
        const QStringList dueAndReturns = Together(kInside, InsideTimes("-0.5"));
        BuildIncomeStatement(QStringLiteral("admin"), march);
        const QList<ListCase> cases{
            {"a customer's documents", PartnerDocumentsSql("客户", kCustomer, march, PartnerDocFilter::All), "yfje",
             dueAndReturns},
            {"a supplier's documents", PartnerDocumentsSql("供货商", kSupplier, march, PartnerDocFilter::All), "yfje",
             dueAndReturns},
            {"sales income detail", *IncomeLineDetailSql("101", "  销售收入", march), "je", dueAndReturns},
            {"sales cost detail", *IncomeLineDetailSql("201", "  销售成本", march), "je", dueAndReturns},
            {"other income detail", *IncomeLineDetailSql("102", "  其他收入", march), "je", kInside},
            {"income type detail", *IncomeLineDetailSql("1021", "    利息", march), "je", kInside},
            {"other expenses detail", *IncomeLineDetailSql("202", "  其他费用", march), "je", InsideTimes("-1")},
            {"expense type detail", *IncomeLineDetailSql("2021", "    房租", march), "je", InsideTimes("-1")},
            // 101 55.5, 1021 111, 102 111, 100 166.5, 201 111, 2021 111,
            // 202 111, 200 222, 300 −55.5.
            {"income statement of the period", StatementLinesSql("admin"), "ts_dj",
             Together({"55.5", "111", "111", "166.5", "111", "111", "111", "222", "-55.5"}, {})},
            {"monthly expenses", MonthlyExpenseSql("2026-03", "2026-03"), "xslr", kInsideSum},
            {"monthly profit", MonthlyProfitSql("2026-03", "2026-03"), "xslr", kInsideSum},
        };
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    // The balance sheet as of the last day counts every row up to it, those
    // with a time of day on it too, and none of the day after.
    void balanceSheetCountsTheWholeDay()
    {
        TestDatabase db;
        SeedDays();
        BuildBalanceSheet(QStringLiteral("admin"), kTo);
        QCOMPARE(ReadStatementLines("admin").size(), 8);
        const QString off = ListsOffPeriod({{"balance sheet", StatementLinesSql("admin"), "ts_zje",
                                             // 101 stock 0, 102 assets, 103 cash, 104 banks 0, 105 both
                                             // customers, 100, 201 and 200 nothing payable.
                                             Together({"0", "1111", "1111", "0", "2222", "4444", "0", "0"}, {})}});
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void ledgerCountsBothEnds()
    {
        TestDatabase db;
        SeedDays();
        const LedgerPeriod every{kFrom, kTo, QString()};
        const LedgerPeriod one{kFrom, kTo, kCustomer};
        // The opening line: the balance after the day before (1000), due 0;
        // then the running balances of the inside days.
        const QStringList balances{"1000", "1001", "1011", "1111"};
        const QStringList due = Together(kInside, {"0"});
        // Every customer: both customers' lines.
        const QList<ListCase> cases{
            {"receivables register", RegisterEntriesSql(Register::Receivable, every), "k_yfje", Together(kInside, kInside)},
            {"a customer's receivables", RegisterEntriesSql(Register::Receivable, one), "k_yfje", kInside},
            {"ledger detail", LedgerDetailSql("kh", every), "k_yfje", Together(due, due)},
            {"ledger detail balances", LedgerDetailSql("kh", every), "k_ljje", Together(balances, balances)},
            {"a customer's ledger detail", LedgerDetailSql("kh", one), "k_yfje", due},
            {"a customer's ledger balances", LedgerDetailSql("kh", one), "k_ljje", balances},
            {"ledger summary", LedgerSummarySql("kh", every), "yfje", Together(kInsideSum, kInsideSum)},
            {"a customer's ledger summary", LedgerSummarySql("kh", one), "yfje", kInsideSum},
        };
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

KZM_TEST_GUILESS(TestStatementPeriodEnds)

} // namespace test_statement_period_ends

#include "test_statement_period_ends.moc"
