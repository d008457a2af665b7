// The books check of the test support: each rule finds the rows that break
// it, and books that hold give nothing. Each case plants one broken row among
// rows that hold.
#include "books.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_books_check {

namespace {

// A kind of this test's own: headers in kzm_jhd, lines in kzm_jhsp.
const DocumentKind& TestKind()
{
    static const DocumentKind& k = RegisterDocumentKind(
        {QStringLiteral("QZ"), {QStringLiteral("kzm_jhd"), QStringLiteral("j_sn")},
         {QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn")}});
    return k;
}

void Journal(const char* flag, const char* number, const char* date, const char* warehouse, const char* qty)
{
    ExecSql("insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_zje) values (?, ?, ?, 'G1', ?, ?, 0)",
            {QString::fromUtf8(flag), QString::fromUtf8(number), QString::fromUtf8(date), QString::fromUtf8(warehouse),
             Money::fromString(QString::fromUtf8(qty))});
}

// Books that hold: goods G1 with 5 in two warehouses; customer K1 owing 30
// after rows of 10, 15 (back-dated, entered last) and 30; 60 in the bank
// with its journal row; a purchase of 3 and an opening of 9 on 1 March, a
// sale of 4 and its return; the month's purchases 12 (the opening counts).
void HoldingBooks()
{
    TestKind();
    ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('G1', '甲', 5)");
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl) values ('100001', 'G1', 3), ('100002', 'G1', 2)");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values ('K1', '甲客户', 30)");
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
            "('K1', 'kh', '2024-03-01', 0, 10, 0, 10), ('K1', 'kh', '2024-03-05', 0, 15, 0, 30), "
            "('K1', 'kh', '2024-03-02', 0, 5, 0, 15)");
    ExecSql("update kzm_yhzh set yh_zje=60 where yh_sn='100002'");
    ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_je, xj_kmmc) values ('2024-03-01', 'QZ2403010001', 60, '工行帐号')");
    ExecSql("insert into kzm_jhd (j_sn) values ('QZ2403010001')");
    ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010001', 'G1', 3)");
    Journal("cj", "QZ2403010001", "2024-03-01", "100001", "3");
    Journal("cj", "", "2024-03-01", "100001", "9");
    Journal("xs", "XS2403010001", "2024-03-01 10:00:00", "100001", "4");
    Journal("xt", "XT2403010001", "2024-03-01", "100001", "-4");
    ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_xssl) values ('2024-03-01', 3, 0)");
    ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_cgsl, js_xssl) values ('2024-03', '100001', 12, 0)");
}

} // namespace

class TestBooksCheck : public QObject {
    Q_OBJECT
private slots:
    void eachRuleNamesItsRows_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("books that hold") << QString() << QStringList{};
        QTest::newRow("a goods total off its warehouse rows")
            << "update kzm_goods set g_kc=6 where g_sn='G1'" << QStringList{"stock (g_sn|g_kc less Σ kc_sl): G1|1"};
        QTest::newRow("a balance off the last row by date (not the last entered)")
            << "update kzm_khxx set kh_lwje=15"
            << QStringList{"partners (kh_sn|kh_lwje less the last k_ljje): K1|-15"};
        QTest::newRow("an account moved without its journal")
            << "update kzm_yhzh set yh_zje=100 where yh_sn='100002'"
            << QStringList{"accounts (yh_sn|yh_zje less Σ xj_je): 100002|40"};
        QTest::newRow("a journal row without its account")
            << "insert into kzm_xjyh (xj_rq, gl_djh, xj_je, xj_kmmc) values ('2024-03-02', 'QZ2403010001', -7, '现金')"
            << QStringList{"accounts (yh_sn|yh_zje less Σ xj_je): 100001|7"};
        QTest::newRow("a day's purchases off their journal")
            << "update kzm_tempyyfx set yy_cgsl=12"
            << QStringList{"day (yy_rq|yy_cgsl less Σ gl_sl of cj/ct|yy_xssl less Σ gl_sl of xs/xt): 2024-03-01|9|0"};
        QTest::newRow("a sale without its day's figure")
            << "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_zje) "
               "values ('xs', 'XS2403010002', '2024-03-01', 'G1', '100001', 2, 0)"
            << QStringList{"day (yy_rq|yy_cgsl less Σ gl_sl of cj/ct|yy_xssl less Σ gl_sl of xs/xt): 2024-03-01|0|-2",
                           "month (js_rq|ck_sn|js_cgsl less Σ gl_sl of cj/ct|js_xssl less Σ gl_sl of xs/xt): "
                           "2024-03|100001|0|-2"};
        QTest::newRow("a month's figure of another warehouse")
            << "insert into kzm_kcjs (js_rq, ck_sn, js_cgsl, js_xssl) values ('2024-03', '100002', 1, 0)"
            << QStringList{"month (js_rq|ck_sn|js_cgsl less Σ gl_sl of cj/ct|js_xssl less Σ gl_sl of xs/xt): "
                           "2024-03|100002|1|0"};
        QTest::newRow("a header gone")
            << "delete from kzm_jhd"
            << QStringList{"orphans (kzm_goodslist under a QZ number whose header kzm_jhd is gone): QZ2403010001",
                           "orphans (kzm_xjyh under a QZ number whose header kzm_jhd is gone): QZ2403010001",
                           "orphans (kzm_jhsp under a QZ number whose header kzm_jhd is gone): QZ2403010001"};
        QTest::newRow("lines under a reserved number")
            << "insert into kzm_djyl (yl_djh, yl_zj) values ('QZ2403010002', 'x'); "
               "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010002', 'G1', 1)"
            << QStringList{};
        QTest::newRow("lines of an unreserved number")
            << "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010003', 'G1', 1)"
            << QStringList{"orphans (kzm_jhsp under a QZ number whose header kzm_jhd is gone): QZ2403010003"};
        QTest::newRow("a longer prefix is another kind's")
            << "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZX2403010003', 'G1', 1)" << QStringList{};
    }

    void eachRuleNamesItsRows()
    {
        QFETCH(QString, plant);
        QFETCH(QStringList, faults);
        TestDatabase db;
        NoBooksCheck("the books are broken here on purpose");
        HoldingBooks();
        for (const QString& sql : plant.split(QStringLiteral("; "), Qt::SkipEmptyParts)) ExecSql(sql);
        QCOMPARE(BooksFaults(), faults);
    }
};

KZM_TEST_GUILESS(TestBooksCheck)

} // namespace test_books_check

#include "test_books_check.moc"
