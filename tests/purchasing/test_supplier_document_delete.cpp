// Deleting a posted purchase receipt or purchase return: every table the
// posting wrote is as before it, but for what the deletion keeps (the costs,
// the last purchase price and supplier, the supplier's count of documents,
// the log and the daily changes it records), whatever was posted in between;
// a receipt a transfer sale made is refused; a blank reason or an unknown
// number changes nothing; a failure at any statement leaves the database as
// it was.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "deletionchecks.h"
#include "fixture.h"
#include "purchasefixture.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgth_posting.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"
#include "testmain.h"

#include <QDate>
#include <QSet>
#include <QtTest>

#include "purchasing/engine/namespace.h"

namespace test_supplier_document_delete {

using namespace purchasing;

using namespace purchase_test;

namespace {

const QString kBank = QStringLiteral("100002"); // 工行帐号
const QString kOtherSupplier = QStringLiteral("100003");

void Done(const Outcome<>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
}

// The stock of both goods, the supplier's ledger with a row before and one
// after the documents' month, the accounts' balances, and the day and month
// rows of the dates used (unless `withDays` is off).
void SeedBooks(bool withDays = true)
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '乙厂', 'YC', 0, 0, 0, 0)",
            {kOtherSupplier});
    ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 20, 5, 0)", {kScrew, kMainWarehouse});
    ExecSql("insert into kzm_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, 50, 1.5, 0)", {kWasher, kMainWarehouse});
    ExecSql("update kzm_goods set g_kc=20, g_pjjj=5, g_scjj=5 where g_sn=?", {kScrew});
    ExecSql("update kzm_goods set g_kc=50, g_pjjj=1.5, g_scjj=1.5 where g_sn=?", {kWasher});
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, '2024-02-01', 0, 30, 0, 0, 30, 'ghs', 'CJ', 1, 'OLD1')",
            {kSupplier});
    ExecSql("insert into kzm_ysyfk (k_ghskh, k_rq, k_qcje, k_yfje, k_sfje, k_yhje, k_ljje, k_type, k_djlx, k_flag, "
            "gl_djh) values (?, '2024-03-20', 0, 10, 0, 0, 40, 'ghs', 'CJ', 1, 'OLD2')",
            {kSupplier});
    ExecSql("update kzm_ghsxx set ghs_lwje=40, ghs_pl=2 where ghs_sn=?", {kSupplier});
    ExecSql("update kzm_yhzh set yh_zje=500");
    BooksPlanted(); // the accounts' openings
    if (!withDays) return;
    for (const QString& day : {QString("2024-02-10"), QString("2024-03-15")}) {
        EnsureAnalysisDay(day);
        EnsureStockMonth(day.left(7));
    }
}

struct DocumentCase {
    QString kind; // "receipt", "audited", "return"
    QString date;
    int mode = SettleRestPayable;
    QString paid;
    QString account = kCash;
};

// Posts the case's document; gives its number. The receipt: 8 screws at 6,
// 10 washers at 2.5 and 2 more screws at 7 (94).
QString PostCase(const DocumentCase& c)
{
    if (c.kind == "return") {
        PurchaseReturn r;
        r.docNo = ReserveReturnNo(c.date);
        AddReturnLine(PostingContext::Current(), r.docNo, kScrew, Money(6), Money(3));
        AddReturnLine(PostingContext::Current(), r.docNo, kWasher, Money::fromString("2.5"), Money(4));
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = c.date;
        r.received = Money::fromString(c.paid);
        r.accountCode = c.account;
        r.note = "退回";
        Must(PostPurchaseReturn(PostingContext::Current(), r));
        return r.docNo;
    }
    PurchaseReceipt r = MakeReceipt(c.date, {{kScrew, "6", "8"}, {kWasher, "2.5", "10"}, {kScrew, "7", "2"}}, c.mode, c.paid);
    r.accountCode = c.account;
    if (c.kind == "audited") {
        Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
        Must(AuditPendingPurchaseReceipt(PostingContext::Current(), {r.docNo, r.paid, c.mode, "审核"}));
    } else {
        Must(PostPurchaseReceipt(PostingContext::Current(), r));
    }
    return r.docNo;
}

// A purchase of both goods at other prices from the other supplier: the
// average costs and the last purchase prices move. A day of its own gives it
// the same number whether or not a deleted receipt came before.
void PostPricesMovingPurchase()
{
    PurchaseReceipt r = MakeReceipt("2024-03-16", {{kScrew, "9", "10"}, {kWasher, "3", "10"}}, SettleRestPayable, "120");
    r.supplierCode = kOtherSupplier;
    r.accountCode = kBank;
    Must(PostPurchaseReceipt(PostingContext::Current(), r));
}

// Tables a deletion leaves changed on purpose; their other columns are
// compared through kStockColumns.
const QSet<QString> kKept = {"kzm_log", "kzm_tempspbd", "kzm_goods", "kzm_kcsp", "kzm_ghsxx"};
// What of them must be as before: quantities, counters and the balance.
QStringList StockColumns()
{
    return Rows("select g_sn, g_kc, g_cgpl, g_xspl from kzm_goods order by id") +
           Rows("select g_sn, ck_sn, kc_sl, kc_xssl from kzm_kcsp order by id") +
           Rows("select ghs_sn, ghs_lwje from kzm_ghsxx order by id");
}


// Receipts of 94 settled every way, dated before later ledger rows, audited;
// returns refunded into the bank or not refunded.
QList<std::pair<const char*, DocumentCase>> Cases()
{
    return {{"receipt paid in full", {"receipt", "2024-03-15", SettleRestPayable, "94"}},
            {"receipt part paid", {"receipt", "2024-03-15", SettleRestPayable, "40"}},
            {"receipt by what is paid", {"receipt", "2024-03-15", SettleByPaid, "90"}},
            {"receipt unpaid", {"receipt", "2024-03-15", SettleRestPayable, "0"}},
            {"receipt back-dated before later rows", {"receipt", "2024-02-10", SettleRestPayable, "20", kBank}},
            {"audited receipt", {"audited", "2024-03-15", SettleRestPayable, "50"}},
            {"return refunded into the bank", {"return", "2024-03-15", 0, "22", kBank}},
            {"return back-dated, no refund", {"return", "2024-02-10", 0, "0"}}};
}

QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

} // namespace

} // namespace test_supplier_document_delete

Q_DECLARE_METATYPE(test_supplier_document_delete::DocumentCase)

namespace test_supplier_document_delete {

class TestSupplierDocumentDelete : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<DocumentCase>("c");
        for (const auto& [name, c] : Cases()) QTest::newRow(name) << c;
    }

    // Post then delete: every table but the kept ones as before the posting,
    // their quantities, counters and balances too; the daily changes record
    // the deletion today; the log row names the reason.
    void cases()
    {
        QFETCH(DocumentCase, c);
        TestDatabase db;
        SeedBooks();
        QMap<QString, QStringList> before = FullDump();
        QStringList stockBefore = StockColumns();
        QString no;
        if (c.kind == "audited") {
            // What the audit found: the waiting receipt, which the handler counted.
            PurchaseReceipt r = MakeReceipt(c.date, {{kScrew, "6", "8"}, {kWasher, "2.5", "10"}, {kScrew, "7", "2"}},
                                            c.mode, c.paid);
            no = r.docNo;
            Must(SavePendingPurchaseReceipt(PostingContext::Current(), r));
            ExecSql("update kzm_user set u_cgpl=coalesce(u_cgpl, 0)-1 where u_sn=?", {kHandler});
            before = FullDump();
            ExecSql("update kzm_user set u_cgpl=coalesce(u_cgpl, 0)+1 where u_sn=?", {kHandler});
            stockBefore = StockColumns();
            Must(AuditPendingPurchaseReceipt(PostingContext::Current(), {no, Money::fromString(c.paid), c.mode, "审核"}));
        } else {
            no = PostCase(c);
        }
        QVERIFY(!ChangedTablesExcept(before, FullDump(), kKept).isEmpty());
        Done(DeleteSupplierDocument(PostingContext::Current(), no, "  录错了(重开) "));
        QSet<QString> allowed = kKept;
        // The audit's record of the waiting receipt stays, marked audited.
        if (c.kind == "audited") allowed << "kzm_shdj";
        QCOMPARE(ChangedTablesExcept(before, FullDump(), allowed), QStringList());
        QCOMPARE(StockColumns(), stockBefore);
        // The supplier's count keeps the document.
        QCOMPARE(QueryInt("select ghs_pl from kzm_ghsxx where ghs_sn=?", {kSupplier}), 3);

        const bool receipt = c.kind != "return";
        const QStringList changes = Rows("select t_rq, g_sn, t_cg, t_ct from kzm_tempspbd where t_cg<0 or t_ct<0 order by id");
        const QStringList expected =
            receipt ? QStringList{Today() + "|" + kScrew + "|-8|0", Today() + "|" + kWasher + "|-10|0",
                                  Today() + "|" + kScrew + "|-2|0"}
                    : QStringList{Today() + "|" + kScrew + "|0|-3", Today() + "|" + kWasher + "|0|-4"};
        QCOMPARE(changes, expected);
        const QString log = Rows("select log_note from kzm_log order by id").last();
        QCOMPARE(log, (receipt ? "删除进货单" : "删除退货单") + no + ",删除原因为：录错了(重开)");
        // Gone for good: deleting again finds nothing.
        QVERIFY(!DeleteSupplierDocument(PostingContext::Current(), no, "再删"));
    }

    // A purchase from another supplier between posting and deletion moves the
    // goods' costs and last prices: the books end as that purchase alone
    // leaves them, but for the costs, which it averaged over another stock.
    void cases_purchaseBetween_data()
    {
        QTest::addColumn<DocumentCase>("c");
        // The audit posts as the receipt does.
        for (const auto& [name, c] : Cases())
            if (c.kind != "audited") QTest::newRow(name) << c;
    }

    void cases_purchaseBetween()
    {
        QFETCH(DocumentCase, c);
        QMap<QString, QStringList> purchaseOnly, deleted;
        QStringList stockOnly, stockDeleted;
        {
            TestDatabase db;
            SeedBooks();
            PostPricesMovingPurchase();
            purchaseOnly = WithoutIds(FullDump());
            stockOnly = StockColumns();
        }
        {
            TestDatabase db;
            SeedBooks();
            const QString no = PostCase(c);
            PostPricesMovingPurchase();
            Done(DeleteSupplierDocument(PostingContext::Current(), no, "录错了"));
            deleted = WithoutIds(FullDump());
            stockDeleted = StockColumns();
            // The last purchase is the other supplier's, and stays so.
            QCOMPARE(Rows("select g_scjj, ghs_sn from kzm_goods where g_sn=?", {kScrew}),
                     QStringList{"9|" + kOtherSupplier});
        }
        QCOMPARE(ChangedTablesExcept(purchaseOnly, deleted, kKept), QStringList());
        QCOMPARE(stockDeleted, stockOnly);
    }

    // The first document of its day and month made their figure rows: they
    // stay, holding nothing, as if only made.
    void firstOfDayAndMonth_data() { AddKindRows({"receipt", "return"}); }

    void firstOfDayAndMonth()
    {
        QFETCH(QString, kind);
        const QString day = "2024-05-07";
        QMap<QString, QStringList> made, deleted;
        {
            TestDatabase db;
            SeedBooks(false);
            EnsureAnalysisDay(day);
            EnsureStockMonth(day.left(7));
            made = WithoutIds(FullDump());
        }
        {
            TestDatabase db;
            SeedBooks(false);
            const QString no = PostCase({kind, day, SettleRestPayable, "30", kBank});
            QCOMPARE(QueryInt("select count(*) from kzm_tempyyfx where yy_rq=?", {day}), 1);
            Done(DeleteSupplierDocument(PostingContext::Current(), no, "录错了"));
            deleted = WithoutIds(FullDump());
        }
        QCOMPARE(ChangedTablesExcept(made, deleted, kKept), QStringList());
    }

    // Whatever stock is left, the deletion goes through: the warehouse and
    // the goods may go below zero.
    void stockMayGoNegative()
    {
        TestDatabase db;
        SeedBooks();
        const QString no = PostCase({"receipt", "2024-03-15", SettleRestPayable, "0"});
        ExecSql("update kzm_kcsp set kc_sl=3 where g_sn=?", {kScrew});
        ExecSql("update kzm_goods set g_kc=3 where g_sn=?", {kScrew});
        Done(DeleteSupplierDocument(PostingContext::Current(), no, "录错了"));
        QCOMPARE(Rows("select kc_sl from kzm_kcsp where g_sn=?", {kScrew}), QStringList{"-7"});
        QCOMPARE(Rows("select g_kc from kzm_goods where g_sn=?", {kScrew}), QStringList{"-7"});
    }

    // A return made from the receipt stays, and so does the receipt's mark
    // when its whole return is deleted.
    void returnsOfAReceiptStay()
    {
        TestDatabase db;
        SeedBooks();
        const QString receipt = PostCase({"receipt", "2024-03-15", SettleRestPayable, "0"});
        const QString returnNo = ReserveReturnNo("2024-03-16");
        Must(CopyReceiptToReturn(PostingContext::Current(), receipt, returnNo));
        PurchaseReturn r;
        r.docNo = returnNo;
        r.supplierCode = kSupplier;
        r.warehouseCode = kMainWarehouse;
        r.handlerCode = kHandler;
        r.date = "2024-03-16";
        r.accountCode = kCash;
        r.receiptNo = receipt;
        r.wholeReceipt = true;
        Must(PostPurchaseReturn(PostingContext::Current(), r));
        Done(DeleteSupplierDocument(PostingContext::Current(), returnNo, "录错了"));
        QCOMPARE(QueryInt("select j_th from kzm_jhd where j_sn=?", {receipt}), 1);
        const QString second = ReserveReturnNo("2024-03-16");
        QCOMPARE(CopyReceiptToReturn(PostingContext::Current(), receipt, second).refusal(),
                 QString("该单据已经进行过整单退货，不能重复退货！"));
        Must(PostPurchaseReturn(PostingContext::Current(), [&] {
            PurchaseReturn again = r;
            again.docNo = ReserveReturnNo("2024-03-16");
            again.receiptNo.clear();
            again.wholeReceipt = false;
            AddReturnLine(PostingContext::Current(), again.docNo, kScrew, Money(6), Money(1));
            return again;
        }()));
        Done(DeleteSupplierDocument(PostingContext::Current(), receipt, "录错了"));
        QCOMPARE(QueryInt("select count(*) from kzm_thd"), 1);
    }

    // Refusals change nothing, not even the log.
    void refusals_data()
    {
        AddRefusalColumns();
        AddReasonRefusalRows();
        QTest::newRow("unknown number") << "CJ240315019999" << "录错了" << "没有找到单据：CJ240315019999";
        QTest::newRow("made by a transfer sale") << "CJ240315000077" << "录错了"
                                                 << "进货单CJ240315000077是调货销售单XS240315000005生成的，"
                                                    "不能单独删除，请删除调货销售单XS240315000005！";
    }

    void refusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, reason);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedBooks();
        const QString no = PostCase({"receipt", "2024-03-15", SettleRestPayable, "10"});
        // What a transfer sale writes of its receipt: header, lines, journal.
        WriteReceiptHeader({"CJ240315000077", kSupplier, kMainWarehouse, "2024-03-15", Money(12), Money(), Money(), kHandler,
                            "", "admin", "", "XS240315000005"});
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, a_name) values ('CJ240315000077', ?, 6, 2, 12, "
                "'admin')",
                {kScrew});
        BooksPlanted(); // the transfer sale's receipt comes without the sale and its figures
        CheckRefusedUnchanged(
            [&] { return DeleteSupplierDocument(PostingContext::Current(), number.isEmpty() ? no : number, reason); },
            refusal);
    }

    // A failure at any statement of the deletion leaves every table as it was.
    void failureAtEveryStatement_data() { AddKindRows({"receipt", "return"}); }

    void failureAtEveryStatement()
    {
        QFETCH(QString, kind);
        TestDatabase db;
        SeedBooks();
        const QString no = PostCase({kind, "2024-02-10", SettleRestPayable, "10", kBank});
        CheckUndoneAtEveryStatement([&] { Done(DeleteSupplierDocument(PostingContext::Current(), no, "录错了")); });
    }
};

KZM_TEST_GUILESS(TestSupplierDocumentDelete)

} // namespace test_supplier_document_delete

#include "test_supplier_document_delete.moc"
