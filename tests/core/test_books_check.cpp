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
    // The static reference makes registration happen once, on the first call, and later calls give
    // back the same kind. Registering is what lets the orphans rule look for rows under QZ
    // numbers.
    static const DocumentKind& k = RegisterDocumentKind(
        {QStringLiteral("QZ"), {QStringLiteral("kzm_jhd"), QStringLiteral("j_sn")},
         {QStringLiteral("kzm_jhsp"), QStringLiteral("j_sn")}});
    return k;
}

// Each row is of goods G1 with an amount of 0, so the quantity rules can be tried alone;
// AmountBooks fills in gl_zje and gl_lr later, picking the rows by gl_flag. The quantity comes as
// text and is stored as Money, not as a floating number.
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
    // Without the registered kind the planted orphans below would belong to no known prefix.
    TestKind();
    ExecSql("insert into kzm_goods (g_sn, g_name, g_kc) values ('G1', '甲', 5)");
    // 3 + 2 = 5, the g_kc of the goods row above.
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl) values ('100001', 'G1', 3), ('100002', 'G1', 2)");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_lwje) values ('K1', '甲客户', 30)");
    // By date the running balance goes 10, 15, 30, but in the order of entry it ends on 15. A
    // check that took the row entered last would read 15 instead of the 30 in kh_lwje.
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_type, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
            "('K1', 'kh', '2024-03-01', 0, 10, 0, 10), ('K1', 'kh', '2024-03-05', 0, 15, 0, 30), "
            "('K1', 'kh', '2024-03-02', 0, 5, 0, 15)");
    // An update, not an insert: the account row is there already, and the journal row below refers
    // to it by its name in xj_kmmc, not by yh_sn.
    ExecSql("update kzm_yhzh set yh_zje=60 where yh_sn='100002'");
    // The first cash row, so it gets id 1; the cases that plant more cash rows expect ids 2 and 3.
    ExecSql("insert into kzm_xjyh (xj_rq, gl_djh, xj_je, xj_kmmc) values ('2024-03-01', 'QZ2403010001', 60, '工行帐号')");
    // This header keeps the cash, line and goods journal rows under the same number from being
    // orphans.
    ExecSql("insert into kzm_jhd (j_sn) values ('QZ2403010001')");
    ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010001', 'G1', 3)");
    Journal("cj", "QZ2403010001", "2024-03-01", "100001", "3");
    // The empty number marks the opening stock: the month counts its 9, the day does not.
    Journal("cj", "", "2024-03-01", "100001", "9");
    // The time of day in gl_kdrq has to be cut off for the row to fall on the day 2024-03-01 and
    // in the month 2024-03.
    Journal("xs", "XS2403010001", "2024-03-01 10:00:00", "100001", "4");
    Journal("xt", "XT2403010001", "2024-03-01", "100001", "-4");
    // Purchases are 3, without the opening; sales are 4 − 4 = 0.
    ExecSql("insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_xssl) values ('2024-03-01', 3, 0)");
    // Purchases are 3 + 9 = 12, all in warehouse 100001; sales net to 0 as for the day.
    ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_cgsl, js_xssl) values ('2024-03', '100001', 12, 0)");
}

// HoldingBooks with the amounts of 1 March: the sale owes 35 after 5 a
// receipt of it alone wrote off (40 as posted), its return 30 back; their
// journal rows cost 28 and −21; an automatic receipt of the day wrote off the
// 2 a second sale owed, so the day's sales are 12, its profit 12 − 7 − 2 and
// the month's 12 − 7. The receipt is due 20 after 4 an automatic payment wrote
// off (a payment of it alone wrote off 3 with the figures), the return's
// refund 5; the opening stock is worth 90 in the month. Each receipt's and
// payment's ledger row wrote off what it wrote off its documents.
void AmountBooks()
{
    HoldingBooks();
    // Cost is amount less profit: 40 − 12 = 28.
    ExecSql("update kzm_goodslist set gl_zje=40, gl_lr=12 where gl_flag='xs'");
    // −40 − (−19) = −21, so sale and return together cost 28 − 21 = 7, the figure in yy_xscb and
    // js_xscb.
    ExecSql("update kzm_goodslist set gl_zje=-40, gl_lr=-19 where gl_flag='xt'");
    ExecSql("update kzm_goodslist set gl_zje=90 where gl_flag='cj' and gl_djh=''");
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_qk) "
            "values ('XS2403010001', 'K1', '100001', '2024-03-01 10:00:00', 35, 35, 0)");
    ExecSql("insert into kzm_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_qk) "
            "values ('XT2403010001', 'K1', '100001', '2024-03-01', -30, -30, 0)");
    // The gl_djh of a receipt decides how its write-off counts: empty means an automatic receipt,
    // whose write-off lowers the day's profit; a sale's number means a receipt of that sale alone,
    // whose write-off does not.
    ExecSql("insert into kzm_khfk (kf_sn, kf_fkrq, gl_djh, kh_sn) values ('KF2403010001', '2024-03-01', '', 'K1'), "
            "('KF2403010002', '2024-03-01', 'XS2403010001', 'K1')");
    // A write-off is a negative k_yfje, money is k_sfje. These rows are dated 1 March, so the row
    // of 5 March stays the last by date and K1's balance stays 30.
    ExecSql("insert into kzm_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
            "('KF2403010001', 'K1', 'kh', 'KF', '2024-03-01', 0, -2, 0, 10), "
            "('KF2403010002', 'K1', 'kh', 'KF', '2024-03-01', 0, -5, 30, 10)");
    // fk_lx 1 is money credited to the document, 0 is an amount written off. The receipt
    // KF2403010002 thus credits 30 and writes off 5, and the payment GF2403060001 credits 6 and
    // writes off 3.
    ExecSql("insert into kzm_fkmx (fk_sn, gl_djh, fk_je, fk_lx) values ('KF2403010002', 'XS2403010001', 30, 1), "
            "('KF2403010002', 'XS2403010001', 5, 0), ('GF2403050001', 'QZ2403010001', 4, 0), "
            "('GF2403060001', 'QZ2403010001', 3, 0), ('GF2403060001', 'QZ2403010001', 6, 1)");
    // The due is what is left of the 27 posted: 27 − 4 − 3 = 20.
    ExecSql("update kzm_jhd set j_jhrq='2024-03-01', ck_sn='100001', j_yfje=20, j_qk=0 where j_sn='QZ2403010001'");
    // As with receipts, an empty gl_djh makes the payment automatic. Its write-off of 4 is added
    // back to the purchases, while the 3 of the payment naming the receipt is not.
    ExecSql("insert into kzm_ghsfk (gf_sn, gf_fkrq, gl_djh) values ('GF2403050001', '2024-03-05', ''), "
            "('GF2403060001', '2024-03-06', 'QZ2403010001')");
    // Due and refund differ on purpose, −8 against −5, so a rule reading the wrong one of the two
    // shows up. The purchase figures take the refund.
    ExecSql("insert into kzm_thd (gl_djh, ck_sn, th_thrq, th_yfje, th_sfje, th_qk) "
            "values ('CT2403010001', '100001', '2024-03-01', -8, -5, 0)");
    // Purchases: 20 due + 4 written off automatically − 5 refunded = 19. Sales: 35 due + 5 and 2
    // written off − 30 returned = 12. Profit: 12 − 7 cost − 2 written off automatically = 3.
    ExecSql("update kzm_tempyyfx set yy_cgje=19, yy_xsje=12, yy_xscb=7, yy_xslr=3");
    // Purchases are the day's 19 plus the opening's 90, which makes 109. The month's profit takes
    // no automatic write-off away: 12 − 7 = 5.
    ExecSql("update kzm_kcjs set js_cgje=109, js_xsje=12, js_xscb=7, js_xslr=5");
    // The headers as their ledger rows and lines say: the sale posted for 40
    // paid 5, its receipt credited 30 and wrote off 5; the receipt posted for
    // 27 paid nothing, 6 credited and 7 written off since; the returns as posted.
    ExecSql("update kzm_lsxsd set ls_sfje=35, ls_yhje=5");
    // The lines come to the due plus the discount of the header: 35 + 5 = 40.
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values ('XS2403010001', 'G1', 4, 40)");
    // Paid is 0 at posting + 6 credited; the discount is the 4 and the 3 written off.
    ExecSql("update kzm_jhd set j_sfje=6, j_yhje=7");
    // 27 = j_yfje 20 + j_yhje 7, so header and lines agree.
    ExecSql("update kzm_jhsp set jh_zje=27");
    // Lines of a return are positive while the header's due is −8; the rule turns the sign before
    // comparing.
    ExecSql("insert into kzm_thsp (gl_djh, g_sn, th_sl, th_zje) values ('CT2403010001', 'G1', 2, 8)");
    // Ledger rows keep the amounts as posted, so each header must equal its row with later credits
    // and write-offs applied. For the sale: due 40 − 5 = 35, paid 5 + 30 = 35. The supplier's
    // balance runs 27, 24, 20, 11.
    ExecSql("insert into kzm_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
            "('XS2403010001', 'K1', 'kh', 'XS', '2024-03-01', 0, 40, 5, 45), "
            "('XT2403010001', 'K1', 'kh', 'XT', '2024-03-01', 0, -30, -30, 45), "
            "('QZ2403010001', 'S1', 'ghs', 'CJ', '2024-03-01', 0, 27, 0, 27), "
            "('CT2403010001', 'S1', 'ghs', 'CT', '2024-03-01', 0, -8, -5, 24), "
            "('GF2403050001', 'S1', 'ghs', 'GF', '2024-03-05', 0, -4, 0, 20), "
            "('GF2403060001', 'S1', 'ghs', 'GF', '2024-03-06', 0, -3, 6, 11)");
    // The second sale, of 2, written off whole by the automatic receipt.
    ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_qk) "
            "values ('XS2403010002', 'K1', '100001', '2024-03-01 11:00:00', 0, 0, 2, 0)");
    // This sale has a line but no row in kzm_goodslist, so the day's and month's quantities and
    // cost stay as they were.
    ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_sl, ls_zje) values ('XS2403010002', 'G1', 1, 2)");
    // Posted with 2 due and nothing paid; the write-off of 2 brings the header's due to 0.
    ExecSql("insert into kzm_ysyfk (gl_djh, k_ghskh, k_type, k_djlx, k_rq, k_qcje, k_yfje, k_sfje, k_ljje) values "
            "('XS2403010002', 'K1', 'kh', 'XS', '2024-03-01', 0, 2, 0, 47)");
    // The 2 matches the −2 in the ledger row of KF2403010001, as the write-offs rule asks.
    ExecSql("insert into kzm_fkmx (fk_sn, gl_djh, fk_je, fk_lx) values ('KF2403010001', 'XS2403010002', 2, 0)");
}

// An outsourcing order of two P1 over a formula of 1.5 G1 each: 3 G1 sent.
void OrderBooks()
{
    HoldingBooks();
    // The product P1 is the key here and G1 its material, so ordering 2 of P1 needs 2 × 1.5 = 3 of
    // G1.
    ExecSql("insert into kzm_plxx (g_sn, pl_gsn, ck_sn, pl_sl) values ('P1', 'G1', '100001', 1.5)");
    ExecSql("insert into kzm_wfjgd (gl_djh, g_sn, wf_sl) values ('WF2403010001', 'P1', 2)");
    // The line copies the formula's 1.5 beside the total, so the rule can compare both the total
    // with the order and the copy with the formula.
    ExecSql("insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, ck_sn, pl_sl, pl_zsl) "
            "values ('WF2403010001', 'P1', 'G1', '100001', 1.5, 3)");
}

// The case's books, its planted statements ("; " between them) run on them:
// the check names exactly the case's faults.
void PlantedFaultsNamed(void (*books)())
{
    // QFETCH reads from the data table of whichever test function is running, so each caller's
    // _data function must declare the columns plant and faults under these names.
    QFETCH(QString, plant);
    QFETCH(QStringList, faults);
    // A new database for every data row, so no planted fault reaches the next case.
    TestDatabase db;
    NoBooksCheck("the books are broken here on purpose");
    books();
    // The statements run in order on books that already hold. An empty plant runs nothing, and a
    // "; " inside a quoted value would cut the statement in two.
    for (const QString& sql : plant.split(QStringLiteral("; "), Qt::SkipEmptyParts)) ExecSql(sql);
    // The whole list is compared, so a missing fault, an extra one or another order fails the
    // case. A plant that would also upset another rule must either adjust those rows or list that
    // fault too.
    QCOMPARE(BooksFaults(), faults);
}

} // namespace

// Four data tables run through PlantedFaultsNamed, over three sets of books. Each table begins
// with an empty plant, which shows that its books hold before any fault is planted.
class TestBooksCheck : public QObject {
    Q_OBJECT
private slots:
    void eachRuleNamesItsRows_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("books that hold") << QString() << QStringList{};
        // 6 less the 3 + 2 of the warehouses leaves 1.
        QTest::newRow("a goods total above its warehouse rows")
            << "update kzm_goods set g_kc=6 where g_sn='G1'" << QStringList{"stock (g_sn|g_kc less Σ kc_sl): G1|1"};
        QTest::newRow("a goods total below its warehouse rows")
            << "update kzm_goods set g_kc=4 where g_sn='G1'" << QStringList{"stock (g_sn|g_kc less Σ kc_sl): G1|-1"};
        // 15 − 30 = −15. The planted balance equals the k_ljje of the row entered last, so a check
        // going by order of entry would find nothing wrong.
        QTest::newRow("a balance off the last row by date (not the last entered)")
            << "update kzm_khxx set kh_lwje=15"
            << QStringList{"partners (kh_sn|kh_lwje less the last k_ljje): K1|-15"};
        // 100 − 60 = 40; the case below tries the other sign, 50 − 60 = −10.
        QTest::newRow("an account moved up without its journal")
            << "update kzm_yhzh set yh_zje=100 where yh_sn='100002'"
            << QStringList{"accounts (yh_sn|yh_zje less Σ xj_je): 100002|40"};
        QTest::newRow("an account moved down without its journal")
            << "update kzm_yhzh set yh_zje=50 where yh_sn='100002'"
            << QStringList{"accounts (yh_sn|yh_zje less Σ xj_je): 100002|-10"};
        // Both amounts are 0, so the accounts rule has nothing to say and only the names count.
        // One row names an unknown account, the other has no xj_kmmc at all, which prints as an
        // empty last field.
        QTest::newRow("a journal row naming no account")
            << "insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je, xj_kmmc) "
               "values ('2024-03-02', 'QZ2403010001', '收款单', 0, '农行帐号'); "
               "insert into kzm_xjyh (xj_rq, gl_djh, xj_dlx, xj_je) values ('2024-03-02', 'QZ2403010001', '商品销售', 0)"
            << QStringList{"cash rows (id|gl_djh|xj_dlx|xj_kmmc naming no account): 2|QZ2403010001|收款单|农行帐号",
                           "cash rows (id|gl_djh|xj_dlx|xj_kmmc naming no account): 3|QZ2403010001|商品销售|"};
        // The name leads to account 100001, whose balance is 0: 0 − (−7) = 7. Account 100002 is
        // untouched.
        QTest::newRow("a journal row without its account")
            << "insert into kzm_xjyh (xj_rq, gl_djh, xj_je, xj_kmmc) values ('2024-03-02', 'QZ2403010001', -7, '现金')"
            << QStringList{"accounts (yh_sn|yh_zje less Σ xj_je): 100001|7"};
        // 12 is right for the month but not for the day, which leaves out the opening: 12 − 3 = 9.
        QTest::newRow("a day's purchases off their journal")
            << "update kzm_tempyyfx set yy_cgsl=12"
            << QStringList{"day (yy_rq|yy_cgsl less Σ gl_sl of cj/ct|yy_xssl less Σ gl_sl of xs/xt): 2024-03-01|9|0"};
        // The journal now sells 4 − 4 + 2 = 2 against figures of 0, so day and month are both off
        // by −2.
        QTest::newRow("a sale without its day's figure")
            << "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_zje) "
               "values ('xs', 'XS2403010002', '2024-03-01', 'G1', '100001', 2, 0)"
            << QStringList{"day (yy_rq|yy_cgsl less Σ gl_sl of cj/ct|yy_xssl less Σ gl_sl of xs/xt): 2024-03-01|0|-2",
                           "month (js_rq|ck_sn|js_cgsl less Σ gl_sl of cj/ct|js_xssl less Σ gl_sl of xs/xt): "
                           "2024-03|100001|0|-2"};
        // No journal row exists for warehouse 100002, yet its figure row is still compared, with a
        // sum of 0.
        QTest::newRow("a month's figure of another warehouse")
            << "insert into kzm_kcjs (js_rq, ck_sn, js_cgsl, js_xssl) values ('2024-03', '100002', 1, 0)"
            << QStringList{"month (js_rq|ck_sn|js_cgsl less Σ gl_sl of cj/ct|js_xssl less Σ gl_sl of xs/xt): "
                           "2024-03|100002|1|0"};
        // One fault for each table that still holds rows under the number, in the order goods
        // journal, cash, lines. The opening row has no number and is not named.
        QTest::newRow("a header gone")
            << "delete from kzm_jhd"
            << QStringList{"orphans (kzm_goodslist under a QZ number whose header kzm_jhd is gone): QZ2403010001",
                           "orphans (kzm_xjyh under a QZ number whose header kzm_jhd is gone): QZ2403010001",
                           "orphans (kzm_jhsp under a QZ number whose header kzm_jhd is gone): QZ2403010001"};
        // Lines are written while a document is still being entered, before its header exists; the
        // reservation in kzm_djyl is what excuses them.
        QTest::newRow("lines under a reserved number")
            << "insert into kzm_djyl (yl_djh, yl_zj) values ('QZ2403010002', 'x'); "
               "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010002', 'G1', 1)"
            << QStringList{};
        QTest::newRow("lines of an unreserved number")
            << "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZ2403010003', 'G1', 1)"
            << QStringList{"orphans (kzm_jhsp under a QZ number whose header kzm_jhd is gone): QZ2403010003"};
        // The number begins with QZ too, so matching on those two letters alone would wrongly name
        // it.
        QTest::newRow("a longer prefix is another kind's")
            << "insert into kzm_jhsp (j_sn, g_sn, jh_sl) values ('QZX2403010003', 'G1', 1)" << QStringList{};
    }

    void eachRuleNamesItsRows() { PlantedFaultsNamed(HoldingBooks); }

    void figureAmountsFollowTheirRows_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        // These texts are the exact headings BooksFaults puts before each row; a change of wording
        // there has to be made here as well.
        const QString dayCost = "day (yy_rq|yy_xscb less Σ gl_zje−gl_lr of xs/xt): ";
        const QString monthCost = "month (js_rq|ck_sn|js_xscb less Σ gl_zje−gl_lr of xs/xt): ";
        const QString daySales = "day (yy_rq|yy_xsje less the sales' ls_yfje and written off, returns' th_yfje): ";
        const QString monthSales =
            "month (js_rq|ck_sn|js_xsje less the sales' ls_yfje and written off, returns' th_yfje): ";
        const QString dayProfit = "day (yy_rq|yy_xslr less yy_xsje−yy_xscb, written off): ";
        const QString monthProfit = "month (js_rq|ck_sn|js_xslr less js_xsje−js_xscb, written off): ";
        const QString dayPurchases =
            "day (yy_rq|yy_cgje less the receipts' j_yfje and written off, returns' th_sfje, opening gl_zje): ";
        const QString monthPurchases = "month (js_rq|ck_sn|js_cgje less the receipts' j_yfje and written off, "
                                       "returns' th_sfje, opening gl_zje): ";
        QTest::newRow("books that hold") << QString() << QStringList{};
        // The profit rule still holds, 12 − 8 − 2 = 2, so only the cost is named: 8 − 7 = 1.
        QTest::newRow("a day's cost moved with its profit, not with its journal")
            << "update kzm_tempyyfx set yy_xscb=8, yy_xslr=2" << QStringList{dayCost + "2024-03-01|1"};
        // The sale now costs 40 − 10 = 30 and the journal 30 − 21 = 9, so both figures are 7 − 9 =
        // −2 off.
        QTest::newRow("a journal row's cost off both figures")
            << "update kzm_goodslist set gl_lr=10 where gl_flag='xs'"
            << QStringList{dayCost + "2024-03-01|-2", monthCost + "2024-03|100001|-2"};
        // Profit moves along, 14 − 7 = 7, which leaves only the sales amount: 14 − 12 = 2.
        QTest::newRow("a month's sales amount off its sales")
            << "update kzm_kcjs set js_xsje=14, js_xslr=7" << QStringList{monthSales + "2024-03|100001|2"};
        // Turning the 30 of money into a write-off breaks three rules at once. Sales should be 42
        // instead of 12; the sale's due should be 40 − 35 = 5 and its paid 5; and the receipt
        // writes off 35 against 5 in the ledger.
        QTest::newRow("money received counts as written off")
            << "update kzm_fkmx set fk_lx=0 where fk_sn='KF2403010002'"
            << QStringList{daySales + "2024-03-01|-30", monthSales + "2024-03|100001|-30",
                           "sales (gl_djh|ls_yfje less the ledger's due and written off|ls_sfje less the ledger's paid "
                           "and credited): XS2403010001|30|30",
                           "write-offs (fk_sn|written off its documents less by its ledger row): KF2403010002|30"};
        QTest::newRow("a day's profit without the automatic write-off")
            << "update kzm_tempyyfx set yy_xslr=5" << QStringList{dayProfit + "2024-03-01|2"};
        // With its sale's number gone the receipt counts as automatic, so the day's profit should
        // be 12 − 7 − 7 = −2, and 3 − (−2) = 5. The month takes no write-off away and stays right.
        QTest::newRow("a write-off of one sale is no automatic one")
            << "update kzm_khfk set gl_djh='' where kf_sn='KF2403010002'" << QStringList{dayProfit + "2024-03-01|5"};
        // 3 is right for the day only; the month expects 12 − 7 = 5.
        QTest::newRow("a month's profit off its amount and cost")
            << "update kzm_kcjs set js_xslr=3" << QStringList{monthProfit + "2024-03|100001|-2"};
        // Now automatic, the payment's 3 is added back too: the day should be 20 + 4 + 3 − 5 = 22
        // and the month 112.
        QTest::newRow("a payment of one receipt wrote off with the figures")
            << "update kzm_ghsfk set gl_djh='' where gf_sn='GF2403060001'"
            << QStringList{dayPurchases + "2024-03-01|-3", monthPurchases + "2024-03|100001|-3"};
        // The refund counts in the purchases and in the header's paid: the day should be 18, not
        // 19, and −6 − (−5) = −1.
        QTest::newRow("a return's refund off the purchases")
            << "update kzm_thd set th_sfje=-6"
            << QStringList{dayPurchases + "2024-03-01|1", monthPurchases + "2024-03|100001|1",
                           "purchase returns (gl_djh|th_yfje less the ledger's due and written off|th_sfje less the "
                           "ledger's paid and credited): CT2403010001|0|-1"};
        // 19 + 80 = 99, and 109 − 99 = 10. The day leaves the opening out and stays right.
        QTest::newRow("the opening stock's value off the month")
            << "update kzm_goodslist set gl_zje=80 where gl_flag='cj' and gl_djh=''"
            << QStringList{monthPurchases + "2024-03|100001|10"};
        // A missing row is named once for the day, however many journal rows fall on it, and no
        // differences are reported beside it.
        QTest::newRow("a day without its figure row")
            << "delete from kzm_tempyyfx"
            << QStringList{"day row missing (yy_rq of purchase and sale journal rows): 2024-03-01"};
        QTest::newRow("a warehouse month without its figure row")
            << "delete from kzm_kcjs"
            << QStringList{"month row missing (js_rq|ck_sn of purchase and sale journal rows): 2024-03|100001"};
        // Quantity and amount are 0, yet the journal row alone is enough to require both figure
        // rows.
        QTest::newRow("a return in a day and month without figure rows")
            << "insert into kzm_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_zje) "
               "values ('ct', 'CT2404020001', '2024-04-02', 'G1', '100002', 0, 0)"
            << QStringList{"day row missing (yy_rq of purchase and sale journal rows): 2024-04-02",
                           "month row missing (js_rq|ck_sn of purchase and sale journal rows): 2024-04|100002"};
        // The reverse is allowed: figures of 0 need no journal rows. The 2 and 20 in js_sl and
        // js_zje are not among the amounts these rules compare.
        QTest::newRow("figure rows of nothing without journal rows")
            << "insert into kzm_tempyyfx (yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr) "
               "values ('2024-03-09', 0, 0, 0, 0, 0, 0); "
               "insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xscb, "
               "js_xslr) values ('2024-03', '100002', 2, 20, 0, 0, 0, 0, 0, 0)"
            << QStringList{};
    }

    void figureAmountsFollowTheirRows() { PlantedFaultsNamed(AmountBooks); }

    void headersAgreeWithLedgerAndLines_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("books that hold") << QString() << QStringList{};
        // 36 less 5 paid at posting and 30 credited leaves 1.
        QTest::newRow("a sale's paid off its ledger row and receipts")
            << "update kzm_lsxsd set ls_sfje=36 where gl_djh='XS2403010001'"
            << QStringList{"sales (gl_djh|ls_yfje less the ledger's due and written off|ls_sfje less the ledger's paid "
                           "and credited): XS2403010001|0|1"};
        // The due is −5 − (−8) = 3 off the ledger, and with its sign turned 5 − 8 = −3 off the
        // lines. The purchase figures read the refund, so they do not move.
        QTest::newRow("a return's due read from its paid")
            << "update kzm_thd set th_yfje=-5"
            << QStringList{"purchase returns (gl_djh|th_yfje less the ledger's due and written off|th_sfje less the "
                           "ledger's paid and credited): CT2403010001|3|0",
                           "purchase returns (gl_djh|the header's amount less Σ of its lines): CT2403010001|-3"};
        // The header stays at −30 while the ledger says −20, a difference of −10.
        QTest::newRow("a customer return's refund off its ledger row")
            << "update kzm_ysyfk set k_sfje=-20 where gl_djh='XT2403010001'"
            << QStringList{"customer returns (gl_djh|th_yfje less the ledger's due and written off|th_sfje less the "
                           "ledger's paid and credited): XT2403010001|0|-10"};
        // 20 due + 7 discount = 27, one more than the lines.
        QTest::newRow("a receipt's lines off its due and discount")
            << "update kzm_jhsp set jh_zje=26"
            << QStringList{"purchase receipts (j_sn|the header's amount less Σ of its lines): QZ2403010001|1"};
        // 24 + 3 is still 27, so the lines agree, but the ledger's 27 less 7 written off leaves a
        // due of 20, 4 less than the header. Both purchase figures are raised by 4 to keep their
        // rules quiet.
        QTest::newRow("a write-off the receipt's due does not show")
            << "update kzm_jhd set j_yfje=24, j_yhje=3; update kzm_tempyyfx set yy_cgje=23; "
               "update kzm_kcjs set js_cgje=113"
            << QStringList{"purchase receipts (j_sn|j_yfje less the ledger's due and written off|j_sfje less the "
                           "ledger's paid and credited): QZ2403010001|4|0"};
    }

    void headersAgreeWithLedgerAndLines() { PlantedFaultsNamed(AmountBooks); }

    // What a receipt or payment wrote off its documents, its ledger row
    // wrote off: documents written off beyond the partner's balance, or a
    // balance lowered by a write-off no document shows, are named.
    void writeOffsAgreeWithTheLedger_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        const QString rule = "write-offs (fk_sn|written off its documents less by its ledger row): ";
        QTest::newRow("books that hold") << QString() << QStringList{};
        // The documents show 4, the ledger now 1. The receipt's header is measured by what its
        // documents show, so it stays right.
        QTest::newRow("a spread payment's documents written off beyond its ledger row")
            << "update kzm_ysyfk set k_yfje=-1 where gl_djh='GF2403050001'" << QStringList{rule + "GF2403050001|3"};
        // A missing ledger row counts as 0 written off. The payment's 6 of money is no part of the
        // 3.
        QTest::newRow("a write-off without its ledger row")
            << "delete from kzm_ysyfk where gl_djh='GF2403060001'" << QStringList{rule + "GF2403060001|3"};
        // 5 − 10 = −5: a negative result means the partner's balance was lowered by more than the
        // documents show.
        QTest::newRow("a ledger row writing off more than the document shows")
            << "update kzm_ysyfk set k_yfje=-10 where gl_djh='KF2403010002'" << QStringList{rule + "KF2403010002|-5"};
    }

    void writeOffsAgreeWithTheLedger() { PlantedFaultsNamed(AmountBooks); }

    void outsourcedMaterialsAreTheFormulaTimesTheQuantity_data()
    {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QStringList>("faults");
        const QString rule =
            "outsourcing materials (gl_djh|pl_gsn|ck_sn|pl_zsl less pl_sl × wf_sl|of another product|pl_sl off the formula): ";
        QTest::newRow("books that hold") << QString() << QStringList{};
        // 7.5 is the amount for five P1, but the order is for two: 7.5 − 1.5 × 2 = 4.5.
        QTest::newRow("the materials of another quantity")
            << "update kzm_wfjgdpl set pl_zsl=7.5" << QStringList{rule + "WF2403010001|G1|100001|4.5|0|0"};
        // The total is right, 1 = 0.5 × 2, so the first field is 0. The other two are flags: P2 is
        // not the order's product, and no formula gives 0.5 for it.
        QTest::newRow("a line of another product's order")
            << "insert into kzm_wfjgdpl (gl_djh, g_sn, pl_gsn, ck_sn, pl_sl, pl_zsl) "
               "values ('WF2403010001', 'P2', 'G1', '100001', 0.5, 1)"
            << QStringList{rule + "WF2403010001|G1|100001|0|1|1"};
    }

    void outsourcedMaterialsAreTheFormulaTimesTheQuantity() { PlantedFaultsNamed(OrderBooks); }
};

KZM_TEST_GUILESS(TestBooksCheck)

} // namespace test_books_check

#include "test_books_check.moc"
