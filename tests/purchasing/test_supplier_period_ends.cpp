// The pages of the accounts with suppliers count the documents, journal,
// cash and payment rows dated on the period's first and on its last day (a
// time of day on the last day included) and leave out those of the days just
// outside: every list and every sum shows the inside days' rows only.
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/money.h"
#include "fixture.h"
#include "periodends.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "testmain.h"

#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_supplier_period_ends {

using namespace purchasing;
using namespace period_ends;

const QString kSupplier = QStringLiteral("200001");
const QString kSupplierName = QStringLiteral("边界甲厂");
const QString kCustomer = QStringLiteral("200001");
const QString kGoods = QStringLiteral("20010001");

QString Number(const char* prefix, const BoundaryDay& d)
{
    return QLatin1String(prefix) + QStringLiteral("26030000") + QString::number(d.n);
}

// On each day, for the supplier's goods: a receipt of the day's amount, a
// purchase return of half of it (stored negative) with their journal rows, a
// sale of the day's amount and a customer return of half of it, the cash row
// paying the receipt, a payment matched automatically and one not matched,
// each of the day's amount; the supplier's ledger rows of the receipt paid,
// the return and the payment not matched.
void SeedDays()
{
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje) values (?, ?, 'BJJC', 0)",
            {kSupplier, kSupplierName});
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje) values (?, '边界客户', 'BJKH', 0)", {kCustomer});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_kc, g_jy, ghs_sn, dw_name) values (?, '边界螺丝', 'BJLS', 0, 0, ?, '个')",
            {kGoods, kSupplier});
    const Money half = Money::fromString(QStringLiteral("0.5"));
    for (const BoundaryDay& d : BoundaryDays(16)) {
        const Money a(d.amount);
        ExecSql("insert into kzm_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_qk) "
                "values (?, ?, '100001', ?, ?, 0, 0, 0)",
                {Number("CJ", d), kSupplier, d.date, a});
        ExecSql("insert into kzm_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_qk) "
                "values (?, ?, '100001', ?, ?, 0, 0)",
                {Number("CT", d), kSupplier, d.date, -(a * half)});
        ExecSql("insert into kzm_xjyh (gl_djh, xj_rq, xj_dlx, xj_je, ghs_sn, ghs_name, xj_kmmc) "
                "values (?, ?, '进货付款', ?, ?, ?, '现金')",
                {Number("CJ", d), d.date, -a, kSupplier, kSupplierName});
    }
    for (const BoundaryDay& d : BoundaryDays()) {
        const Money a(d.amount);
        for (const auto& [flag, number, amount, partner, name] :
             {std::tuple{"cj", Number("CJ", d), a, kSupplier, kSupplierName},
              std::tuple{"ct", Number("CT", d), -(a * half), kSupplier, kSupplierName},
              std::tuple{"xs", Number("XS", d), a, kCustomer, QStringLiteral("边界客户")}})
            ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_lr, "
                    "ghs_sn, ghs_name) values (?, ?, ?, ?, '边界螺丝', 1, ?, ?, ?, ?, ?)",
                    {QString::fromLatin1(flag), number, d.date, kGoods, amount, amount, amount, partner, name});
        ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_qk) "
                "values (?, ?, '100001', ?, ?, 0, 0)",
                {Number("XS", d), kCustomer, d.date, a});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_zhje) values (?, ?, 1, ?, ?, ?)",
                {Number("XS", d), kGoods, a, a, a});
        ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_qk) "
                "values (?, ?, '100001', ?, ?, 0, 0)",
                {Number("XT", d), kCustomer, d.date, a * half});
        ExecSql("insert into kzm_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje) values (?, ?, 1, ?, ?)",
                {Number("XT", d), kGoods, a * half, a * half});
        ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkje, gf_je, gl_djh, ghs_sn) values (?, ?, ?, ?, 'zdpp', ?)",
                {Number("GF", d), d.date, a, a, kSupplier});
        ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkje, gf_je, gl_djh, ghs_sn) values (?, ?, ?, 0, '', ?)",
                {Number("GP", d), d.date, a, kSupplier});
        // The supplier's ledger: the receipt paid, the return, the payment.
        for (const auto& [kind, number, due, paid] :
             {std::tuple{"CJ", Number("CJ", d), a, a}, std::tuple{"CT", Number("CT", d), -(a * half), Money()},
              std::tuple{"GF", Number("GP", d), Money(), a}})
            ExecSql("insert into kzm_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_ljje, k_flag, k_type, k_djlx, k_ghskh) "
                    "values (?, ?, ?, ?, 0, 1, 'ghs', ?, ?)",
                    {number, d.date, due, paid, QString::fromLatin1(kind), kSupplier});
    }
    // Each ledger row's running balance, as the postings keep it.
    RecomputeLedgerFrom(kSupplier, QStringLiteral("ghs"), QStringLiteral("0000-00-00"));
}

class TestSupplierPeriodEnds : public QObject {
    Q_OBJECT
private slots:
    void pagesCountBothEnds()
    {
        TestDatabase db;
        SeedDays();
        const SupplierQuery q{kSupplierName, kFrom, kTo};
        const SupplierQuery everySupplier{QStringLiteral("全部供货商"), kFrom, kTo};
        const QStringList receiptsAndReturns = Together(kInside, InsideTimes("-0.5"));
        const QStringList zeros{"0", "0", "0"};
        const QList<ListCase> cases{
            {"documents", SupplierDocumentsSql(q), "yfje", receiptsAndReturns},
            {"supply summary", SupplySummarySql(q), "sl", {"55.5"}},
            {"latest supply", SupplySummarySql(q), "rq", {BoundaryDays()[3].date}},
            {"supply journal", SupplyJournalSql(q), "gl_zje", receiptsAndReturns},
            {"goods sales summary", *SupplierGoodsSalesSummarySql(q), "xsje", kInsideSum},
            {"goods sales journal", *SupplierGoodsSalesJournalSql(q), "gl_zje", kInside},
            {"sales of the goods", SupplierAccountsSql(q), "xsje", kInsideSum},
            {"customer returns of the goods", SupplierAccountsSql(q), "xsthje", {"55.5"}},
            {"receipts less returns", SupplierAccountsSql(q), "jhje", {"55.5"}},
            {"owed before", SupplierAccountsSql(q), "qcje", {"-1500"}}, // 1000 − 500 − 1000 − 1000
            {"made due", SupplierAccountsSql(q), "ysje", {"55.5"}},
            {"paid", SupplierAccountsSql(q), "sfje", {"222"}},
            {"payments", SupplierPaymentsSql(q), "je", Together(kInside, kInside)},
            {"events due", SupplierEventsSql(everySupplier), "yfje", Together(receiptsAndReturns, zeros)},
            {"events paid", SupplierEventsSql(everySupplier), "sfje", Together(kInside, zeros + zeros)},
        };
        const QString off = ListsOffPeriod(cases);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }
};

KZM_TEST_GUILESS(TestSupplierPeriodEnds)

} // namespace test_supplier_period_ends

#include "test_supplier_period_ends.moc"
