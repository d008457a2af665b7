// Posting and deletion of transfer sales: the receipts generated per supplier,
// the sale with each settlement of a difference, every table a posting
// touches; deletion takes everything back; a failure at any statement leaves
// the database as it was; refusals write nothing.
#include "core/document.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "fixture.h"
#include "sales/engine/thxs_posting.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_transfer_sale_posting {

using namespace sales;

using namespace sales_test;

namespace {

// Supplier A comes first in what the tests expect, although the first line of kLines belongs to B:
// receipt numbers, receipt lines and daily rows run A then B. Swapping the two codes would upset
// those expectations.
const QString kSupplierA = "200001";
const QString kSupplierB = "200002";
// Date of the sale itself. Numbers of generated documents carry the day of the run instead, so the
// two must not be mixed; see Today().
const QString kDate = "2024-03-15";

// Amounts are kept as text and go through Money::fromString, so 1.2 never passes through a double.
// price is what the customer pays per piece, transfer what the supplier is paid. The rows of
// kLines fill the fields by position.
struct TransferLineSpec {
    QString goods, price, qty, transfer, supplier;
};

// Needs an open TestDatabase. Run it before any dump that is to be compared, or its own rows would
// count as changes.
void SeedTransferData()
{
    SeedMasterData();
    // Both suppliers start with a purchase count and a balance of 0, so a test can tell the one
    // step up per receipt from a balance that must stay put.
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '甲厂', 'JC', 0, 0, 0, 0)",
            {kSupplierA});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '乙厂', 'YC', 0, 0, 0, 0)",
            {kSupplierB});
    // Stock that a transfer sale must leave alone; average costs for the profit.
    StockRow(kScrew, "10", "5", "10", "5");
    // The washer gets an average cost but no stock. At a price of 2 its profit is 0.5 a piece, so
    // the line of 5 must show 2.5 in the goods list.
    ExecSql("update kzm_goods set g_pjjj=1.5 where g_sn=?", {kWasher});
}

// A transfer sale of the 15th March over its lines under a fresh number.
TransferSale MakeTransferSale(const QList<TransferLineSpec>& lines, TransferDifference choice, const QString& paid)
{
    TransferSale s;
    // The number is reserved first because the lines are stored under it. The sale object carries
    // no lines: the posting finds them in the database by this number, which is why a test can
    // alter or delete them after this call.
    s.docNo = ReserveSaleNo(kDate);
    for (const TransferLineSpec& l : lines) {
        const Money price = Money::fromString(l.price), qty = Money::fromString(l.qty);
        // The lines are entered by another user than the one who posts. The tests rely on it: line
        // rows must keep clerk, while the receipt and sale headers must show admin.
        AddDocumentLine(PostingContext::OnBehalfOf("clerk"), s.docNo,
                        {.goods = l.goods, .qty = qty, .price = price, .supplier = l.supplier,
                         .transferPrice = Money::fromString(l.transfer)});
    }
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.date = kDate;
    s.paid = Money::fromString(paid);
    s.choice = choice;
    // Set whatever the choice is, so the tests also prove that the sale header keeps the date only
    // when a debt is left, and leaves it empty otherwise.
    s.debtDate = "2024-04-30";
    s.accountCode = "100001";
    s.note = "调货";
    s.originalNo = "S-9";
    return s;
}

// Receivable 62, transfer cost 38.2: supplier A has three lines (two of the
// washer), supplier B one.
const QList<TransferLineSpec> kLines = {
    {kScrew, "10", "3", "6", kSupplierB},
    {kWasher, "2", "5", "1.2", kSupplierA},
    {kScrew, "10", "2", "6.5", kSupplierA},
    {kWasher, "2", "1", "1.2", kSupplierA},
};

// A rule without a value that must go through.
void Done(const Outcome<>& o)
{
    // Turns a refusal into an exception with its text. Inside the lambda handed to
    // CheckFailureAtEveryStatement a QVERIFY would only return from the lambda, and the failure
    // would not stop the run there.
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
}

// The day part of generated numbers: a run on 15 March 2024 gives 240315, whatever date the sale
// has.
QString Today()
{
    return QDate::currentDate().toString("yyMMdd");
}

} // namespace

} // namespace test_transfer_sale_posting

// Lets QTest columns and QFETCH carry the enum. The macro specializes a Qt template and has to
// stand at global scope, ahead of the first use, so the namespace is closed before it and opened
// again after it.
Q_DECLARE_METATYPE(test_transfer_sale_posting::TransferDifference)

namespace test_transfer_sale_posting {

// Every test function opens a TestDatabase of its own and seeds it, once per data row. Expected
// numbers ending in 010001 and row ids such as 2 depend on that fresh start.
class TestTransferSalePosting : public QObject {
    Q_OBJECT
private slots:
    // The receipts and the sale of the main case, row by row, and no stock moves.
    void postingWritesReceiptsAndSale()
    {
        TestDatabase db;
        SeedTransferData();
        TransferSale s = MakeTransferSale(kLines, TransferDifference::None, "62");
        // Taken after MakeTransferSale, which has already stored the lines and reserved the
        // number. The table comparison at the end therefore sees the work of the posting alone,
        // and kzm_lsxssp must not appear in it.
        const auto before = FullDump();
        const TransferSalePostingResult r = Must(PostTransferSale(PostingContext::Current(), s));
        // One receipt per supplier, numbered in succession: A's three lines share the first, B's
        // single line has the second.
        const QString a = "CJ" + Today() + "010001", b = "CJ" + Today() + "010002";
        QCOMPARE(r.receipts, QStringList({a, b}));
        QCOMPARE(r.receivable, Money(62));
        QCOMPARE(r.transferCost, Money::fromString("38.2"));

        const QString note = s.docNo + "调货销售商品所产生的采购单";
        // Each receipt counts as paid in full: A is 5×1.2 + 2×6.5 + 1×1.2 = 20.2, B is 3×6 = 18.
        // The sale's number in j_dhdid ties a receipt to its sale.
        QCOMPARE(Rows("select j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, j_yhje, j_th, "
                      "j_qk, j_dhdid, j_dhbz from kzm_jhd order by id"),
                 QStringList({QString("%1|200001|100001|2024-03-15|20.2|20.2|100002|%2|admin||0|0|False|%3|1")
                                  .arg(a, note, s.docNo),
                              QString("%1|200002|100001|2024-03-15|18|18|100002|%2|admin||0|0|False|%3|1")
                                  .arg(b, note, s.docNo)}));
        // Lines are grouped by supplier but keep their entry order inside a receipt. The two
        // washer lines stay separate rows of 5 and 1 and are not merged into 6.
        QCOMPARE(Rows("select j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name from kzm_jhsp order by id"),
                 QStringList({a + "|10010002|1.2|5|6|clerk", a + "|10010001|6.5|2|13|clerk",
                              a + "|10010002|1.2|1|1.2|clerk", b + "|10010001|6|3|18|clerk"}));
        // Money paid to suppliers is booked negative under the receipt's number, money from the
        // customer positive under the sale's number, all on the same account.
        QCOMPARE(Rows("select gl_djh, xj_dlx, xj_je, u_name, ghs_sn, ghs_name, ck_name, xj_kmmc, xj_note from kzm_xjyh "
                      "order by id"),
                 QStringList({QString("%1|采购进货|-20.2|张三|200001|甲厂|主仓库|现金|%2").arg(a, note),
                              QString("%1|采购进货|-18|张三|200002|乙厂|主仓库|现金|%2").arg(b, note),
                              s.docNo + "|商品销售|62|张三|100002|华南商贸|主仓库|现金|调货"}));
        // The account starts at 0, so 62 received less 20.2 and 18 paid out leaves 23.8.
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("23.8"));
        // The purchase count goes up by one per receipt, not per line: A has three lines and still
        // gets 1. Balances stay 0 because the receipts are fully paid.
        QCOMPARE(Rows("select ghs_sn, ghs_pl, ghs_lwje from kzm_ghsxx order by id"),
                 QStringList({"100001|0|0", "200001|1|0", "200002|1|0"}));
        // Each line appears twice, as a purchase and as a sale. Profit of the sale rows is the
        // amount less quantity times average cost, not less the transfer price: 3 screws at 10
        // with cost 5 give 30 − 15 = 15.
        QCOMPARE(Rows("select gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_lr, u_name, a_name, ck_sn, "
                      "ghs_sn, ghs_name from kzm_goodslist order by id"),
                 QStringList({"cj|" + a + "|2024-03-15|10010002|垫圈|1.2|5|6|1|张三|clerk|100001|200001|甲厂",
                              "cj|" + a + "|2024-03-15|10010001|螺丝|6.5|2|13|5|张三|clerk|100001|200001|甲厂",
                              "cj|" + a + "|2024-03-15|10010002|垫圈|1.2|1|1.2|0.2|张三|clerk|100001|200001|甲厂",
                              "cj|" + b + "|2024-03-15|10010001|螺丝|6|3|18|6|张三|clerk|100001|200002|乙厂",
                              "xs|" + s.docNo + "|2024-03-15|10010001|螺丝|10|3|30|15|张三|clerk|100001|100002|华南商贸",
                              "xs|" + s.docNo + "|2024-03-15|10010002|垫圈|2|5|10|2.5|张三|clerk|100001|100002|华南商贸",
                              "xs|" + s.docNo + "|2024-03-15|10010001|螺丝|10|2|20|10|张三|clerk|100001|100002|华南商贸",
                              "xs|" + s.docNo + "|2024-03-15|10010002|垫圈|2|1|2|0.5|张三|clerk|100001|100002|华南商贸"}));
        // Purchases and sales go into separate rows, in receipt order and then in line order, so
        // each goods has as much bought as sold.
        QCOMPARE(Rows("select t_rq, g_sn, t_cg, t_xs from kzm_tempspbd order by id"),
                 QStringList({"2024-03-15|10010002|5|0", "2024-03-15|10010001|2|0", "2024-03-15|10010002|1|0",
                              "2024-03-15|10010001|3|0", "2024-03-15|10010001|0|3", "2024-03-15|10010002|0|5",
                              "2024-03-15|10010001|0|2", "2024-03-15|10010002|0|1"}));
        // Sales cost 3×5 + 5×1.5 + 2×5 + 1×1.5 = 34.
        QCOMPARE(Rows("select yy_rq, yy_cgsl, yy_cgje, yy_xssl, yy_xsje, yy_xscb, yy_xslr from kzm_tempyyfx"),
                 QStringList({"2024-03-15|11|38.2|11|62|34|28"}));
        // Stock stays at 10 pieces worth 50 while 11 pieces are both bought and sold. The second
        // warehouse gets a month row too, with zeros, though nothing moved there.
        QCOMPARE(Rows("select ck_sn, js_sl, js_zje, js_cgsl, js_cgje, js_xssl, js_xsje, js_xslr, js_xscb from kzm_kcjs "
                      "where js_rq='2024-03' order by id"),
                 QStringList({"100001|10|50|11|38.2|11|62|28|34", "100002|0|0|0|0|0|0|0|0"}));
        QCOMPARE(Rows("select gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, gl_djh2, ls_yhje, "
                      "ls_th, ls_qk, ls_ckrq, ls_dhbz from kzm_lsxsd"),
                 QStringList({s.docNo + "|100002|100001|2024-03-15|62|62|100002|调货|admin|S-9|0|0|False||1"}));
        QCOMPARE(Rows("select k_ghskh, k_rq, k_yfje, k_sfje, k_ljje, k_fkfs, k_type, k_djlx, k_djtxt, gl_djh "
                      "from kzm_ysyfk"),
                 QStringList({"100002|2024-03-15|62|62|0|现金|kh|XS|商品销售单|" + s.docNo}));
        QCOMPARE(Rows("select kh_sn, kh_pl, kh_lwje from kzm_khxx order by id"),
                 QStringList({"100001|0|0", "100002|1|0"}));
        // The sales count rises by one per goods, although each goods has two lines. Purchase
        // count and last purchase price stay 0: the receipts of a transfer sale do not touch them.
        QCOMPARE(Rows("select g_sn, g_kc, g_pjjj, g_xspl, g_cgpl, g_scjj from kzm_goods order by id"),
                 QStringList({"00000000|0|0|0|0|0", "10010001|10|5|1|0|0", "10010002|0|1.5|1|0|0"}));
        // The handler is credited with one sale and with no purchase, in spite of the two
        // receipts.
        QCOMPARE(Rows("select u_sn, u_xspl, u_cgpl from kzm_user order by id"),
                 QStringList({"100001|0|0", "100002|1|0"}));
        QCOMPARE(Rows("select log_note from kzm_log order by id"),
                 QStringList({s.docNo + "调货销售产生采购单" + b + "，共1种商品",
                              "调货销售产生销售单" + s.docNo + "，共4种商品"}));
        // Nothing else: no stock, no supplier ledger, no pending rows.
        QStringList changed = ChangedTables(before, FullDump());
        changed.sort();
        QCOMPARE(changed, QStringList({"kzm_djyl", "kzm_ghsxx", "kzm_goods", "kzm_goodslist", "kzm_jhd", "kzm_jhsp",
                                       "kzm_kcjs", "kzm_khxx", "kzm_log", "kzm_lsxsd", "kzm_tempspbd", "kzm_tempyyfx",
                                       "kzm_user", "kzm_xjyh", "kzm_yhzh", "kzm_ysyfk"}));
    }

    // Each settlement of a difference on a receivable of 62: the header, the
    // discount line, the ledger row with the customer's balance, the
    // prepayment receipt and the day's sales amount.
    void differenceSettlement_data()
    {
        // The outcome depends on the choice together with the sign of the difference, so Discount,
        // Debt and Prepayment each appear with 50 (12 short) and with 70 (8 over).
        QTest::addColumn<TransferDifference>("choice");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("header");   // ls_yfje|ls_sfje|ls_yhje|ls_ckrq
        QTest::addColumn<QString>("ledger");   // k_yfje|k_sfje|k_ljje
        QTest::addColumn<QString>("balance");  // kh_lwje
        QTest::addColumn<QString>("receipt");  // kf_fkfs|kf_fkje, empty for none
        QTest::addColumn<bool>("discountLine");
        using D = TransferDifference;
        QTest::newRow("no difference") << D::None << "62" << "62|62|0|" << "62|62|0" << "0" << "" << false;
        // The difference the header shows stays owed in the ledger.
        QTest::newRow("dialog cancelled") << D::None << "50" << "62|50|0|" << "62|50|12" << "12" << "" << false;
        // The discount lowers the receivable itself, 62 − 12 = 50, so nothing stays owed; the 12
        // shows in the header and as a negative goods line.
        QTest::newRow("discount of 12") << D::Discount << "50" << "50|50|12|" << "50|50|0" << "0" << "" << true;
        // Overpaying under the same choice gives no discount: the receivable stays 62 and the
        // extra 8 becomes a credit, hence the balance of −8.
        QTest::newRow("deposit of 8") << D::Discount << "70" << "62|70|0|" << "62|70|-8" << "-8" << "" << false;
        QTest::newRow("debt of 12") << D::Debt << "50" << "62|50|0|2024-04-30" << "62|50|12" << "12" << "" << false;
        // Overpaying here raises the receivable to 70 instead of leaving a credit, so the balance
        // is 0.
        QTest::newRow("gain of 8") << D::Debt << "70" << "70|70|0|" << "70|70|0" << "0" << "" << false;
        // The header looks settled at 62, but the ledger keeps the 50 really paid. The missing 12
        // is carried by the customer's balance and by a receipt of −12.
        QTest::newRow("prepayment of 12") << D::Prepayment << "50" << "62|62|0|" << "62|50|12" << "12"
                                          << "预存款支付|-12" << false;
        QTest::newRow("prepayment of -8") << D::Prepayment << "70" << "62|62|0|" << "62|70|-8" << "-8"
                                          << "预存款支付|8" << false;
        // With nothing to settle the choice has no effect: no receipt is written.
        QTest::newRow("choice without difference") << D::Prepayment << "62" << "62|62|0|" << "62|62|0" << "0" << ""
                                                   << false;
    }

    void differenceSettlement()
    {
        QFETCH(TransferDifference, choice);
        QFETCH(QString, paid);
        QFETCH(QString, header);
        QFETCH(QString, ledger);
        QFETCH(QString, balance);
        QFETCH(QString, receipt);
        QFETCH(bool, discountLine);
        TestDatabase db;
        SeedTransferData();
        const TransferSale s = MakeTransferSale(kLines, choice, paid);
        Must(PostTransferSale(PostingContext::Current(), s));
        QCOMPARE(Rows("select ls_yfje, ls_sfje, ls_yhje, ls_ckrq from kzm_lsxsd"), QStringList({header}));
        QCOMPARE(Rows("select k_yfje, k_sfje, k_ljje from kzm_ysyfk"), QStringList({ledger}));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), balance);
        // An empty expectation means no row at all, not a row with empty fields.
        QCOMPARE(Rows("select kf_fkfs, kf_fkje from kzm_khfk"), receipt.isEmpty() ? QStringList() : QStringList{receipt});
        if (!receipt.isEmpty())
            QCOMPARE(Rows("select kf_sn, gl_djh, kh_sn, kf_fkrq from kzm_khfk"),
                     QStringList({"KF" + Today() + "010001|" + s.docNo + "|100002|2024-03-15"}));
        // The first header field is the receivable after settlement. The day's and the month's
        // sales amounts must follow it: 50 after a discount, 70 after a gain, 62 otherwise.
        const QString yfje = header.section('|', 0, 0);
        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl, ls_zje from kzm_lsxssp where g_sn='00000000'"),
                 discountLine ? QStringList({"00000000|-12|0|-12"}) : QStringList());
        QCOMPARE(QueryScalar("select yy_xsje from kzm_tempyyfx"), yfje);
        QCOMPARE(QueryScalar("select js_xsje from kzm_kcjs where ck_sn='100001'"), yfje);
        // The account moves by the money really paid, whatever the settlement: 50 − 38.2 = 11.8,
        // 70 − 38.2 = 31.8.
        QCOMPARE(QueryScalar("select yh_zje from kzm_yhzh where yh_sn='100001'"),
                 (Money::fromString(paid) - Money::fromString("38.2")).toString());
        // The balance is what the ledger says: a later recomputation keeps it.
        QCOMPARE(RecomputeLedgerFrom(kCustomer, "kh", "2024-01-01").toString(), balance);
    }

    // A later ordinary sale of the customer keeps the balance the transfer sale left.
    void laterSaleKeepsTheBalance()
    {
        TestDatabase db;
        SeedTransferData();
        Must(PostTransferSale(PostingContext::Current(), MakeTransferSale(kLines, TransferDifference::Debt, "50")));
        // Unpaid sale of 8, dated after the transfer sale: 12 still owed plus 8 makes 20.
        Sale later = MakeSale("2024-03-20", {{kScrew, "8", "1"}}, SaleRestReceivable, "0");
        Must(PostSale(PostingContext::Current(), later));
        QCOMPARE(QueryScalar("select kh_lwje from kzm_khxx where kh_sn=?", {kCustomer}), QString("20"));
    }

    // Without an account chosen the first account of the list takes the
    // money while cash and bank are not kept, and gives it back with the
    // deletion; with them kept the sale is refused, nothing written.
    void noAccount()
    {
        TestDatabase db;
        SeedTransferData();
        TransferSale s = MakeTransferSale(kLines, TransferDifference::None, "62");
        s.accountCode.clear();
        const QStringList accounts = Rows("select yh_sn, yh_zje from kzm_yhzh order by id");
        ExecSql("update kzm_xtcs set cs_xjyh=1");
        // Dumped after the setting is switched, so that the switch itself does not count as
        // something the refused posting wrote.
        const auto before = FullDump();
        QCOMPARE(PostTransferSale(PostingContext::Current(), s).refusal(), QString("请选择收款账户！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        ExecSql("update kzm_xtcs set cs_xjyh=0");
        // The same sale object goes through now: the refusal used up neither its number nor its
        // lines.
        Must(PostTransferSale(PostingContext::Current(), s));
        QCOMPARE(Rows("select yh_sn, yh_zje from kzm_yhzh order by id"),
                 QStringList({"100001|23.8", "100002|0", "100003|0"}));
        QCOMPARE(Rows("select distinct xj_kmmc from kzm_xjyh"), QStringList({"现金"}));
        Done(DeleteTransferSale(PostingContext::Current(), s.docNo));
        QCOMPARE(Rows("select yh_sn, yh_zje from kzm_yhzh order by id"), accounts);
    }

    // Posting then deleting leaves every table as before the posting, the
    // counters included, but for the daily change rows and the log; with an earlier and a
    // later ledger row of the customer, and day and month rows already there.
    void deleteTakesEverythingBack_data()
    {
        QTest::addColumn<TransferDifference>("choice");
        QTest::addColumn<QString>("paid");
        using D = TransferDifference;
        QTest::newRow("no difference") << D::None << "62";
        QTest::newRow("discount") << D::Discount << "50";
        QTest::newRow("deposit") << D::Discount << "70";
        QTest::newRow("debt") << D::Debt << "50";
        QTest::newRow("gain") << D::Debt << "70";
        QTest::newRow("prepayment") << D::Prepayment << "50";
    }

    void deleteTakesEverythingBack()
    {
        QFETCH(TransferDifference, choice);
        QFETCH(QString, paid);
        TestDatabase db;
        SeedTransferData();
        // Ledger rows before and after the sale's date, with running balances of 30 and 40. The
        // sale lands between them, so whatever it does to the later row has to be undone by the
        // deletion.
        ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
                "gl_djh) values (?, '2024-03-01', 0, 30, 0, 0, 30, 'kh', 'XS', 1, 'OLD1')",
                {kCustomer});
        ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
                "gl_djh) values (?, '2024-03-20', 0, 10, 0, 0, 40, 'kh', 'XS', 1, 'OLD2')",
                {kCustomer});
        // Matches the running balance of the last ledger row, as the customer's balance must.
        ExecSql("update kzm_khxx set kh_lwje=40 where kh_sn=?", {kCustomer});
        ExecSql("update kzm_yhzh set yh_zje=100 where yh_sn='100001'");
        BooksPlanted(); // the accounts' openings
        // The day and month rows must exist before the dump. Created by the posting instead, they
        // could remain after the deletion and show up as a difference.
        EnsureAnalysisDay(kDate);
        EnsureStockMonth("2024-03");
        // Another sale's average cost changes between posting and deletion:
        // the deletion takes off the cost the posting added.
        const auto before = FullDump();
        // Made after the dump, unlike in the posting test: the deletion must also remove the
        // sale's lines and give back its reserved number.
        const TransferSale s = MakeTransferSale(kLines, choice, paid);
        Must(PostTransferSale(PostingContext::Current(), s));
        // If the deletion worked out the cost anew, the 5 screws would come off at 35 instead of
        // the 25 posted, and the day and month rows would not return to their old values.
        ExecSql("update kzm_goods set g_pjjj=7 where g_sn=?", {kScrew});
        const auto posted = FullDump();
        // Guards the comparison below: had the posting written nothing, finding no differences
        // would prove nothing.
        QVERIFY(ChangedTables(before, posted).contains("kzm_jhd"));
        Done(DeleteTransferSale(PostingContext::Current(), s.docNo));
        // Puts the test's own change back, so kzm_goods is compared on what posting and deletion
        // did.
        ExecSql("update kzm_goods set g_pjjj=5 where g_sn=?", {kScrew});
        const auto after = FullDump();

        // What the deletion records of itself.
        const QSet<QString> kept = {"kzm_tempspbd", "kzm_log"};
        for (const QString& t : ChangedTables(before, after))
            QVERIFY2(kept.contains(t), qPrintable("not taken back: " + t));
        QCOMPARE(Rows("select g_sn, g_kc, g_pjjj from kzm_goods order by id"),
                 QStringList({"00000000|0|0", "10010001|10|5", "10010002|0|1.5"}));
        QCOMPARE(Rows("select kh_sn, kh_lwje from kzm_khxx order by id"), QStringList({"100001|0", "100002|40"}));
        QCOMPARE(Rows("select ghs_sn, ghs_lwje from kzm_ghsxx order by id"),
                 QStringList({"100001|0", "200001|0", "200002|0"}));
        // The daily changes: what the posting added, taken off again.
        QCOMPARE(Rows("select g_sn, sum(t_cg), sum(t_xs) from kzm_tempspbd group by g_sn order by g_sn"),
                 QStringList({"10010001|0|0", "10010002|0|0"}));
        QCOMPARE(Rows("select log_note from kzm_log order by id").last(),
                 QString("删除调货销售单" + s.docNo + "及其采购单2张"));
        // Deleting again is refused.
        QVERIFY(!DeleteTransferSale(PostingContext::Current(), s.docNo));
    }

    // A failure at every statement of the posting and of the deletion leaves
    // every table as it was; the rerun posts (and deletes) once, taking up no
    // rows left by anything else.
    void failureAtEveryStatement()
    {
        TestDatabase db;
        SeedTransferData();
        // Lines under a supplier code, as a failed run of an earlier program
        // could leave them: never taken into a receipt.
        ExecSql("insert into kzm_jhsp (j_sn, jh_dj, jh_sl, jh_zje, g_sn, a_name) values (?, 1, 1, 1, ?, 'x')",
                {kSupplierA, kScrew});
        // Prepayment with 12 missing, so the statements that write the customer's receipt are
        // among those made to fail.
        const TransferSale s = MakeTransferSale(kLines, TransferDifference::Prepayment, "50");
        int statements = 0;
        QCOMPARE(CheckFailureAtEveryStatement([&] { Must(PostTransferSale(PostingContext::Current(), s)); }, &statements), QString());
        // Shows that the check really went through a posting's worth of statements; an empty
        // result after a handful would mean little.
        QVERIFY(statements > 20);
        // Succeeds only if the failed runs left no trace of a posted sale, since a number posted
        // before is refused.
        Must(PostTransferSale(PostingContext::Current(), s));
        QCOMPARE(Rows("select j_sn, jh_zje from kzm_jhsp where j_sn=?", {kSupplierA}), QStringList({"200001|1"}));
        // The planted line of 1 must stay outside the receipts: 38.2, not 39.2.
        QCOMPARE(QueryScalar("select sum(jh_zje) from kzm_jhsp where j_sn like 'CJ%'"), QString("38.2"));
        QCOMPARE(CheckFailureAtEveryStatement([&] { Done(DeleteTransferSale(PostingContext::Current(), s.docNo)); }, &statements), QString());
        QVERIFY(statements > 20);
        Done(DeleteTransferSale(PostingContext::Current(), s.docNo));
        QCOMPARE(QueryScalar("select count(*) from kzm_jhd"), QString("0"));
    }

    // What cannot be posted is refused before anything is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no lines") << "lines" << "没有选择商品信息，不能保存！";
        QTest::newRow("unknown customer") << "customer" << "客户不存在，请重新选择客户！";
        QTest::newRow("unknown warehouse") << "warehouse" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("unknown handler") << "handler" << "经办人不存在，请重新选择经办人！";
        QTest::newRow("unknown supplier") << "supplier" << "供货商不存在，请重新选择供货商！";
        QTest::newRow("line without supplier") << "nosupplier" << "供货商不存在，请重新选择供货商！";
        // The text stays empty here because it contains the sale's number, which is known only
        // once the test runs.
        QTest::newRow("posted before") << "posted" << "";
    }

    void refusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedTransferData();
        TransferSale s = MakeTransferSale(kLines, TransferDifference::None, "62");
        QString expected = refusal;
        if (change == "lines") ExecSql("delete from kzm_lsxssp");
        if (change == "customer") s.customerCode = "999999";
        if (change == "warehouse") s.warehouseCode = "999999";
        if (change == "handler") s.handlerCode = "999999";
        // Row 2 is the second of the four lines: one bad supplier is enough to refuse the whole
        // sale, the good lines included.
        if (change == "supplier") ExecSql("update kzm_lsxssp set ghs_sn='999999' where id=2");
        if (change == "nosupplier") ExecSql("update kzm_lsxssp set ghs_sn=null where id=2");
        // The first posting has to succeed; the refusal under test is that of the second one with
        // the same number.
        if (change == "posted") {
            Must(PostTransferSale(PostingContext::Current(), s));
            expected = QString("单据号%1已经保存过了").arg(s.docNo);
        }
        // Taken after the change under test, so only what the refused call writes could make a
        // difference.
        const auto before = FullDump();
        const Outcome<TransferSalePostingResult> r = PostTransferSale(PostingContext::Current(), s);
        QVERIFY(!r);
        QCOMPARE(r.refusal(), expected);
        // Compares whole dumps, counters included, so a refusal may not use up a receipt number
        // either.
        QCOMPARE(FullDump(), before);
    }
};

KZM_TEST(TestTransferSalePosting)

} // namespace test_transfer_sale_posting

#include "test_transfer_sale_posting.moc"
