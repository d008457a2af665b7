// The unaudited save of a sale: the rows it writes (and the lines it leaves
// nowhere else), its refusals with nothing written, and its one transaction.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "testmain.h"

#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_lines {

using namespace sales;

namespace {

const QString kCustomer = QStringLiteral("100002");

// Seed() leaves u_xspl at 0, so one save shows up as exactly 1. The operator name set here is the
// value the tests expect in a_name. Customer and handler share the code 100002 but come from
// different tables.
void Seed()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_default, kh_pl, kh_forbid) "
            "values (?, '华南商贸', 'HNSM', 0, 0, 0, 0)",
            {kCustomer});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values ('100002', '张三', 0, 0, 1, 1, 1)");
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_pjjj, g_xspl, g_jy, g_sptm, gc_cid, gc_sn) "
            "values ('10010001', '螺丝', 'LS', 4, 8, 0, 0, 0, 0, '6901', 2, '1000')");
}

// A sale of two lines (one with an order number) under a fresh number.
Sale MakeSale()
{
    Sale s;
    s.docNo = ReserveSaleNo("2024-03-15");
    AddSaleLine(PostingContext::Current(), s.docNo, "10010001", Money(8));
    const qint64 id = AddSaleLine(PostingContext::Current(), s.docNo, "10010001", Money(8));
    // Both lines carry the same goods code, so the id picks the second one. It becomes 3 × 8 = 24;
    // with the untouched line's 1 × 8 = 8 the due of the sale is 32.
    ExecSql("update kzm_lsxssp set ls_sl=3, ls_zje=24, ls_zhje=24, t_ph='A-1' where id=?", {id});
    s.customerCode = kCustomer;
    s.warehouseCode = QStringLiteral("100001");
    s.handlerCode = QStringLiteral("100002");
    s.date = QStringLiteral("2024-03-15");
    // 2 short of the due of 32. With SaleRestReceivable the rest stays owed, which is why the save
    // test expects a discount (sh_yhje) of 0.
    s.paid = Money(30);
    s.settleMode = SaleRestReceivable;
    s.accountCode = QStringLiteral("100001");
    s.note = QStringLiteral("首批");
    s.originalNo = QStringLiteral("P-1");
    return s;
}

// A snapshot of three row counts and the handler's sale counter, for comparing before and after a
// refused or failed save. The entry lines are not in it, so callers check SaleLineCount() beside
// it.
QStringList Written()
{
    return Rows("select count(*) from kzm_shdj") + Rows("select count(*) from kzm_shsp") +
           Rows("select count(*) from kzm_log") + Rows("select u_xspl from kzm_user where u_sn='100002'");
}

} // namespace

class TestSpxsLines : public QObject {
    Q_OBJECT
private slots:
    void pendingSaveWritesTheWaitingSale()
    {
        TestDatabase db;
        Seed();
        const Sale s = MakeSale();
        // The result counts lines, not distinct goods: both lines are 10010001 and the save still
        // gives 2, as does the log text.
        QCOMPARE(*SavePendingSale(PostingContext::Current(), s), 2);
        QCOMPARE(Rows("select gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, a_name, gl_djh2, sh_th, "
                      "sh_flag, sh_djzt, sh_kmmc from kzm_shdj"),
                 QStringList{s.docNo + "|100002|100001|2024-03-15|32|30|0|100002|首批|admin|P-1|1|xs|0|现金"});
        QCOMPARE(Rows("select gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name, t_ph from kzm_shsp order by id"),
                 (QStringList{s.docNo + "|10010001|8|1|8|1|8|admin|", s.docNo + "|10010001|8|3|24|1|24|admin|A-1"}));
        // The lines are moved out of kzm_lsxssp into kzm_shsp, not copied, so the same lines can't
        // be saved a second time from the entry table.
        QCOMPARE(SaleLineCount(s.docNo), 0);
        QCOMPARE(Rows("select u_xspl from kzm_user where u_sn='100002'"), QStringList{"1"});
        QCOMPARE(Rows("select log_note from kzm_log"), QStringList{"增加未审核销售单" + s.docNo + "，共2种商品"});
        // Nothing is posted, and the number is not handed out again.
        QCOMPARE(Rows("select count(*) from kzm_lsxsd"), QStringList{"0"});
        QCOMPARE(Rows("select count(*) from kzm_goodslist"), QStringList{"0"});
        QVERIFY(ReserveSaleNo("2024-03-15") != s.docNo);
    }

    void pendingSaveRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no lines") << "lines" << "单据中没有业务发生，不能保存！";
        QTest::newRow("unknown customer") << "customer" << "客户不存在，请重新选择客户！";
        QTest::newRow("unknown warehouse") << "warehouse" << "仓库不存在，请重新选择仓库！";
        QTest::newRow("unknown handler") << "handler" << "经办人不存在，请重新选择经办人！";
        QTest::newRow("number posted") << "posted" << "已经保存过了";
        QTest::newRow("number waiting") << "pending" << "已经保存过了";
    }

    void pendingSaveRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        Sale s = MakeSale();
        // Three changes edit the database and three the Sale itself, so the checks are reached
        // both through stored rows and through the caller's values.
        if (change == "lines") ExecSql("delete from kzm_lsxssp");
        if (change == "customer") s.customerCode = "999999";
        if (change == "warehouse") s.warehouseCode = "999999";
        if (change == "handler") s.handlerCode = "999999";
        if (change == "posted") ExecSql("insert into kzm_lsxsd (gl_djh, kh_sn, ls_qk) values (?, ?, 0)", {s.docNo, kCustomer});
        if (change == "pending") ExecSql("insert into kzm_shdj (gl_djh, sh_flag, sh_djzt) values (?, 'xs', 0)", {s.docNo});
        // Taken after the change, because the "pending" case itself adds a row to kzm_shdj. An
        // earlier snapshot would differ without the save having written a thing.
        const QStringList before = Written();
        const int lines = SaleLineCount(s.docNo);
        const auto saved = SavePendingSale(PostingContext::Current(), s);
        QVERIFY(!saved);
        QVERIFY2(saved.refusal().contains(refusal), qPrintable(saved.refusal()));
        QCOMPARE(Written(), before);
        QCOMPARE(SaleLineCount(s.docNo), lines);
    }

    // A failure at any statement leaves everything as it was.
    void pendingSaveIsOneTransaction()
    {
        TestDatabase db;
        Seed();
        const Sale s = MakeSale();
        const QStringList before = Written();
        // The prefixes cover the header, the lines, the handler's counter, the log and the removal
        // of the entry lines. A failure at one of them shows that whatever ran before it is rolled
        // back.
        for (const char* failing : {"insert into kzm_shdj", "insert into kzm_shsp", "update kzm_user",
                                       "insert into kzm_log", "delete from kzm_lsxssp"}) {
            SetStatementHook([failing](const QString& sql) {
                if (sql.startsWith(failing)) throw DbError("disk full", sql);
            });
            QVERIFY_THROWS_EXCEPTION(DbError, SavePendingSale(PostingContext::Current(), s));
            // Taken off before the checks and before the save after the loop, which has to run
            // through.
            SetStatementHook(nullptr);
            QCOMPARE(Written(), before);
            QCOMPARE(SaleLineCount(s.docNo), 2);
        }
        // The same Sale still saves after five failed attempts, so they left neither a used-up
        // number nor missing lines behind.
        QVERIFY(SavePendingSale(PostingContext::Current(), s));
    }
};

KZM_TEST(TestSpxsLines)

} // namespace test_spxs_lines

#include "test_spxs_lines.moc"
