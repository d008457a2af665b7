// Outsourced processing: the order sends its materials out, receipts bring
// the product back in parts and pay the processor, adjustments send more
// material or take it back, and an unreceived order is deleted with all its
// material movements taken back. Every posting is checked row by row,
// refusals change nothing, and a failure at any statement leaves nothing.
#include "core/comm.h"
#include "core/document.h"
#include "inventory/engine/kccx_rules.h"
#include "must.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfcx_posting.h"
#include "production/engine/wfcx_query.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wfsh_posting.h"
#include "production/engine/wftz_posting.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QtTest>

#include "production/engine/namespace.h"

namespace test_outsourcing {

using namespace production;
using namespace production_test;

namespace {

const PostingContext kCtx = As(QStringLiteral("admin"));
const QString kProcessor = QStringLiteral("100001"); // the seeded supplier
const QString kCash = QStringLiteral("100001");      // the seeded cash account
// The keys the order and adjustment windows stage their lines under.
const QString kOrderKey = QStringLiteral("K-WF");
const QString kAdjustmentKey = QStringLiteral("K-WT");

// Empty month rows of both warehouses.
void OutsourcingMonth(const QString& month)
{
    for (const QString& w : {kMain, kParts})
        ExecSql("insert into kzm_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, js_xslr, js_xscb, "
                "js_jgsl, js_jgcb, js_wfsl, js_wfcb) values (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                {month, w});
}

// The processing seed; P3 made of R1 × 1 and R1 × 0.5 (both from the parts
// warehouse) and R2 × 0.25 (main); a second processor; month rows of March
// and April.
void Seed()
{
    SeedProcessing();
    Formula("P3", "R1", kParts, "1");
    Formula("P3", "R1", kParts, "0.5");
    Formula("P3", "R2", kMain, "0.25");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_default, ghs_forbid) values ('200001', '加工厂乙', 'JGCY', 0, 0)");
    OutsourcingMonth("2024-03");
    OutsourcingMonth("2024-04");
    production::RegisterDocumentKinds();
}

OutsourcedOrder Order(const QString& qty = "4")
{
    return {"P3", kProcessor, kDept, kHandler, kDate, "2024-04-15", M(qty), M("2.5"), " 急 件 ", {}, kOrderKey};
}

QString PostOrder(const QString& product = "P3", const QString& qty = "4", const QString& processor = kProcessor,
                  const QString& date = kDate)
{
    StageOrderMaterials(kCtx, kOrderKey, product, M(qty));
    OutsourcedOrder o = Order(qty);
    o.product = product;
    o.processor = processor;
    o.date = date;
    return Must(PostOutsourcedOrder(kCtx, o));
}

OutsourcingReceipt Receipt(const QString& orderNo, const QString& qty, const QString& paid)
{
    return {orderNo, kMain, kHandler, "2024-03-20", M(qty), M(paid), kCash, QString()};
}

// Stages an adjustment of the order's material line (the n-th, in line
// order) by qty and posts it on the date.
QString Adjust(const QString& orderNo, const QList<QPair<int, QString>>& lines, const QString& date,
               const QString& warehouse = kParts)
{
    const QStringList ids = Rows("select id from kzm_wfjgdpl where gl_djh=? order by id", {orderNo});
    for (const auto& [n, qty] : lines) Must(StageAdjustmentLine(kCtx, kAdjustmentKey, ids.at(n).toLongLong(), M(qty)));
    return Must(PostMaterialAdjustment(kCtx, {kProcessor, warehouse, kHandler, date, QString(), {}, kAdjustmentKey}));
}

QString OutsourcingMonthRows(const QString& month)
{
    return Dump("select ck_sn, js_sl, js_zje, js_wfsl, js_wfcb from kzm_kcjs where js_rq=? order by ck_sn", {month});
}

void CashBank(bool on)
{
    ExecSql(on ? "update kzm_xtcs set cs_xjyh=1" : "update kzm_xtcs set cs_xjyh=0");
}

} // namespace

class TestOutsourcing : public QObject {
    Q_OBJECT
private slots:
    // P3 × 4 needs R1 4 and R1 2 (one material and warehouse twice) and R2 1:
    // each line stays a line, the stock and month rows move by their sums.
    void orderSendsMaterials()
    {
        TestDatabase db;
        Seed();
        QCOMPARE(StageOrderMaterials(kCtx, kOrderKey, "P3", M("4")), 3);
        QCOMPARE(Dump("select pl_gsn, ck_sn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb from kzm_scjgdpltmp order by id"),
                 QString("R1|100002|1|3|3|4|12 / R1|100002|0.5|3|3|2|6 / R2|100001|0.25|4.4|4.4|1|4.4"));
        FailAtEveryStatement([&] { (void)PostOutsourcedOrder(kCtx, Order()); });
        const QString no = Must(PostOutsourcedOrder(kCtx, Order()));
        QCOMPARE(no, QString("WF240315010001"));

        QCOMPARE(Dump("select gl_djh, g_sn, ghs_sn, de_sn, coalesce(ck_sn, ''), wf_fdrq, wf_wcrq, wf_sl, wf_dj, wf_yfje, "
                      "wf_sfje, wf_shsl, wf_flag, wf_note, u_sn, a_name from kzm_wfjgd"),
                 QString("%1|P3|100001|100001||2024-03-15|2024-04-15|4|2.5|10|0|0|0|急 件|U1|admin").arg(no));
        QCOMPARE(Dump("select gl_djh, g_sn, pl_gsn, pl_zsl, pl_zcb, ck_sn, a_name from kzm_wfjgdpl order by id"),
                 QString("%1|P3|R1|4|12|100002|admin / %1|P3|R1|2|6|100002|admin / %1|P3|R2|1|4.4|100001|admin").arg(no));
        QCOMPARE(StockRows(), QString("100002|R1|94|3 / 100001|R2|9|4.4 / 100002|S1|8|10"));
        QCOMPARE(Dump("select g_sn, g_kc, g_jgpl, g_plpl, g_jj from kzm_goods where g_sn in ('P3', 'R1', 'R2') order by g_sn"),
                 QString("P3|0|0|0|1 / R1|94|0|2|3 / R2|9|0|1|4.4"));
        QCOMPARE(OutsourcingMonthRows("2024-03"), QString("100001|-1|-4.4|0|0 / 100002|-6|-18|0|0"));
        QCOMPARE(JournalRows(), QString("pl|R1|3|4|12|100002|配料仓库||外发配料消耗|1|李四|admin|2024-03-15|%1 / "
                                        "pl|R1|3|2|6|100002|配料仓库||外发配料消耗|0.5|李四|admin|2024-03-15|%1 / "
                                        "pl|R2|4.4|1|4.4|100001|主仓库||外发配料消耗|0.25|李四|admin|2024-03-15|%1")
                                    .arg(no));
        QCOMPARE(Dump("select log_note from kzm_log"), QString("增加外发加工单%1，共3种材料").arg(no));
        QCOMPARE(Dump("select count(*) from kzm_scjgdpltmp"), QString("0"));
        QCOMPARE(TotalsMismatch(), QString());
        // No payable, ledger or cash row.
        QCOMPARE(Dump("select count(*) from kzm_ysyfk"), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_xjyh"), QString("0"));
        // The next order of the day takes the next number.
        QCOMPARE(PostOrder("P1", "1"), QString("WF240315010002"));
    }

    void orderRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no lines") << "nolines" << "单据中没有业务发生，不能保存！";
        QTest::newRow("no department") << "dept" << "请选择外发部门！";
        QTest::newRow("no handler") << "handler" << "请选择经办人！";
        QTest::newRow("quantity 0") << "qty0" << "加工数量必须大于0！";
        QTest::newRow("quantity below 0") << "qty-" << "加工数量必须大于0！";
        QTest::newRow("no processor") << "processor" << "请选择外发厂商！";
        QTest::newRow("a line of 0") << "line0" << "材料的需用数量必须大于0！";
        QTest::newRow("unknown processor") << "badprocessor" << "供货商不存在，请重新选择供货商！";
        // Each line by itself against its stock row: R1 4 > 3, R1 2 ≤ 3.
        QTest::newRow("short") << "short" << "以下材料库存不足，不能生产！\n\nR1,";
        QTest::newRow("no stock row") << "norow" << "以下材料库存不足，不能生产！\n\nR2,";
    }

    void orderRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        if (change != "nolines") StageOrderMaterials(kCtx, kOrderKey, "P3", M("4"));
        OutsourcedOrder o = Order();
        if (change == "dept") o.deptCode.clear();
        if (change == "handler") o.handlerCode.clear();
        if (change == "qty0") o.qty = M("0");
        if (change == "qty-") o.qty = M("-1");
        if (change == "processor") o.processor.clear();
        if (change == "badprocessor") o.processor = "999999";
        if (change == "line0") ExecSql("update kzm_scjgdpltmp set pl_zsl=0 where pl_gsn='R2'");
        if (change == "short") ExecSql("update kzm_kcsp set kc_sl=3 where g_sn='R1'");
        if (change == "norow") ExecSql("delete from kzm_kcsp where g_sn='R2'");
        const auto before = FullDump();
        QCOMPARE(PostOutsourcedOrder(kCtx, o).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // A quantity set by hand is checked against its warehouse's stock; a new
    // order quantity scales every line again.
    void materialLineQuantity()
    {
        TestDatabase db;
        Seed();
        StageOrderMaterials(kCtx, kOrderKey, "P3", M("4"));
        const QStringList ids = Rows("select id from kzm_scjgdpltmp order by id");
        const qint64 r1 = ids[0].toLongLong(), r2 = ids[2].toLongLong();
        const struct {
            qint64 line;
            const char* qty;
            const char* refusal;
        } cases[] = {{r1, "0", "需要数量必须大于0！"},
                     {r1, "-2", "需要数量必须大于0！"},
                     {r1, "100.0001", "此产品配料库存不足，不能生产！"},
                     {r1, "100", ""},
                     {r2, "3", ""}};
        for (const auto& c : cases) {
            const Outcome<> set = SetOrderMaterialQty(kOrderKey, c.line, M(c.qty));
            QCOMPARE(set ? QString() : set.refusal(), QString::fromUtf8(c.refusal));
        }
        QCOMPARE(Dump("select pl_zsl, pl_zcb from kzm_scjgdpltmp order by id"), QString("100|300 / 2|6 / 3|13.2"));
        ExecSql("delete from kzm_kcsp where g_sn='R2'");
        QCOMPARE(SetOrderMaterialQty(kOrderKey, r2, M("1")).refusal(), QString("此产品配料库存不足，不能添加生产！"));
        RescaleOrderMaterials(kOrderKey, M("2"));
        QCOMPARE(Dump("select pl_zsl, pl_zcb from kzm_scjgdpltmp order by id"), QString("2|6 / 1|3 / 0.5|2.2"));
        // Another window's lines are not this one's.
        QVERIFY(!SetOrderMaterialQty("K-other", r1, M("1")));
    }

    // Receipts in parts up to the ordered quantity, paying part of the fee
    // (the first receipt names the second account): the account and its
    // journal move together, the chosen account with cash and bank kept, the
    // first of the list without them (the window offers no choice then).
    void receiptsInParts_data()
    {
        QTest::addColumn<bool>("cashBank");
        QTest::addColumn<QString>("charged"); // yh_sn|yh_name
        QTest::newRow("cash and bank kept") << true << "100002|工行帐号";
        QTest::newRow("cash and bank off") << false << "100001|现金";
    }

    void receiptsInParts()
    {
        QFETCH(bool, cashBank);
        QFETCH(QString, charged);
        TestDatabase db;
        Seed();
        CashBank(cashBank);
        ExecSql("update kzm_yhzh set yh_zje=50");
        BooksPlanted(); // the accounts' openings
        const QString no = PostOrder();
        const Money opening = M("50");
        OutsourcingReceipt paying = Receipt(no, "1.5", "2");
        paying.accountCode = "100002";

        FailAtEveryStatement([&] { (void)PostOutsourcingReceipt(kCtx, paying); });
        const QString first = Must(PostOutsourcingReceipt(kCtx, paying));
        QCOMPARE(first, QString("WS240320010001"));
        QCOMPARE(Dump("select wf_flag, wf_shsl, wf_sfje from kzm_wfjgd"), QString("1|1.5|2"));
        // One unit more than what is left is refused; exactly what is left goes.
        const auto before = FullDump();
        QCOMPARE(PostOutsourcingReceipt(kCtx, Receipt(no, "3.5", "0")).refusal(),
                 QString("收货数量与已收数量之和不能大于加工数量！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
        const QString second = Must(PostOutsourcingReceipt(kCtx, Receipt(no, "2.5", "0")));

        QCOMPARE(Dump("select gl_djh, ck_sn, ws_shrq, ws_sl, ws_bfsl, ws_yfje, ws_sfje, u_sn, a_name, gl_djh2 "
                      "from kzm_wfshd order by id"),
                 QString("%1|100001|2024-03-20|1.5|0|3.75|2|U1|admin|%3 / %2|100001|2024-03-20|2.5|0|6.25|0|U1|admin|%3")
                     .arg(first, second, no));
        QCOMPARE(Dump("select wf_flag, wf_shsl, wf_sfje from kzm_wfjgd"), QString("1|4|2"));
        // P3 had no row in the main warehouse: made at its g_jj (1).
        QCOMPARE(Dump("select kc_sl, kc_cbj from kzm_kcsp where g_sn='P3' and ck_sn=?", {kMain}), QString("4|1"));
        QCOMPARE(Dump("select g_kc, g_jgpl, g_jj, g_cbj from kzm_goods where g_sn='P3'"), QString("4|2|1|1"));
        // Main: R2 −1 −4.4 sent by the order, then +4 valued by what was paid.
        QCOMPARE(OutsourcingMonthRows("2024-03"), QString("100001|3|-2.4|4|2 / 100002|-6|-18|0|0"));
        QCOMPARE(Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, ghs_name, gl_sysl, u_name, a_name, gl_djh "
                      "from kzm_goodslist where gl_flag='ws' order by id"),
                 QString("ws|P3|2.5|1.5|3.75|100001||外发入库|1.5|李四|admin|%1 / "
                         "ws|P3|2.5|2.5|6.25|100001||外发入库|2.5|李四|admin|%2")
                     .arg(first, second));
        const QString cash = Dump("select xj_dlx, xj_je, ghs_sn, gl_djh, xj_kmmc from kzm_xjyh order by id");
        QCOMPARE(cash, QString("外发加工付款|-2|100001|%1|%2").arg(first, charged.section('|', 1)));
        // Each account moved by its own journal rows: only the charged one, by the fee paid.
        QCOMPARE(Dump("select yh_sn, yh_zje from kzm_yhzh order by id"),
                 QString("100001|%1 / 100002|%2 / 100003|50")
                     .arg(charged.startsWith("100001") ? "48" : "50", charged.startsWith("100002") ? "48" : "50"));
        for (const QString& a : Rows("select yh_name from kzm_yhzh"))
            QCOMPARE(Money::fromString(QueryScalar("select yh_zje from kzm_yhzh where yh_name=?", {a})),
                     opening + Money::fromString(QueryScalar("select coalesce(sum(xj_je), 0) from kzm_xjyh where xj_kmmc=?",
                                                             {a})));
        QCOMPARE(TotalsMismatch(), QString());
        QCOMPARE(Dump("select log_note from kzm_log where log_note like '增加外发收货单%' order by id"),
                 QString("增加外发收货单%1 / 增加外发收货单%2").arg(first, second));
        // The received order stays, and with it the fee charged.
        const auto before2 = FullDump();
        QCOMPARE(DeleteOutsourcedOrder(kCtx, no).refusal(), QString("该单据已经收货，不能删除！"));
        QCOMPARE(ChangedTables(before2, FullDump()), QStringList());
    }

    void receiptRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no order") << "order" << "单据中没有收货信息，不能保存！";
        QTest::newRow("unknown order") << "badorder" << "单据中没有收货信息，不能保存！";
        QTest::newRow("no warehouse") << "warehouse" << "请选择仓库！";
        QTest::newRow("no handler") << "handler" << "请选择经办人！";
        QTest::newRow("quantity 0") << "qty0" << "收货数量不能为0！";
        QTest::newRow("quantity below 0") << "qty-" << "收货数量必须大于0！";
        QTest::newRow("more than ordered") << "more" << "收货数量与已收数量之和不能大于加工数量！";
        QTest::newRow("unknown account") << "account" << "付款账户不存在，请重新选择付款账户！";
        QTest::newRow("no account at all, cash and bank off") << "noaccounts" << "付款账户不存在，请重新选择付款账户！";
    }

    void receiptRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        CashBank(true);
        const QString no = PostOrder();
        OutsourcingReceipt r = Receipt(no, "1", "1");
        if (change == "order") r.orderNo.clear();
        if (change == "badorder") r.orderNo = "WF240101010001";
        if (change == "warehouse") r.warehouseCode.clear();
        if (change == "handler") r.handlerCode.clear();
        if (change == "qty0") r.qty = M("0");
        if (change == "qty-") r.qty = M("-1");
        if (change == "more") r.qty = M("4.0001");
        if (change == "account") r.accountCode = "999999";
        if (change == "noaccounts") {
            CashBank(false);
            ExecSql("delete from kzm_yhzh");
        }
        const auto before = FullDump();
        QCOMPARE(PostOutsourcingReceipt(kCtx, r).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // More R1 sent (+3) and R2 taken back (−5) into the parts warehouse,
    // which never held R2: its row is made with 5 at the line's cost.
    void adjustmentBothSigns()
    {
        TestDatabase db;
        Seed();
        const QString no = PostOrder();
        ExecSql("update kzm_goods set g_jj=3.3 where g_sn='R1'");
        // Order lines another window stages stay out of the adjustment.
        StageOrderMaterials(kCtx, kOrderKey, "P1", M("1"));
        const QStringList ids = Rows("select id from kzm_wfjgdpl where gl_djh=? order by id", {no});
        QCOMPARE(StageAdjustmentLine(kCtx, kAdjustmentKey, ids[0].toLongLong(), M("0")).refusal(), QString("物料数量不能为0！"));
        Must(StageAdjustmentLine(kCtx, kAdjustmentKey, ids[0].toLongLong(), M("3")));
        const qint64 r2 = Must(StageAdjustmentLine(kCtx, kAdjustmentKey, ids[2].toLongLong(), M("-1")));
        QCOMPARE(SetAdjustmentLineQty(kAdjustmentKey, r2, M("0")).refusal(), QString("物料数量不能为0！"));
        Must(SetAdjustmentLineQty(kAdjustmentKey, r2, M("-5")));
        // Another window's adjustment lines (the same operator's) stay too.
        ExecSql("insert into kzm_scjgdpltmp (gl_djh, g_sn, pl_gsn, pl_sl, pl_cb, pl_zsl, pl_zcb, a_name, yl_djh) "
                "select gl_djh, g_sn, pl_gsn, pl_sl, pl_cb, pl_zsl, pl_zcb, a_name, 'K-other' from kzm_scjgdpltmp "
                "where gl_djh<>''");

        const MaterialAdjustment a{kProcessor, kParts, kHandler, "2024-03-25", QString(), {}, kAdjustmentKey};
        FailAtEveryStatement([&] { (void)PostMaterialAdjustment(kCtx, a); });
        const QString wt = Must(PostMaterialAdjustment(kCtx, a));
        QCOMPARE(wt, QString("WT240325010001"));

        QCOMPARE(Dump("select gl_djh, ck_sn, ghs_sn, wt_rq, u_sn, a_name from kzm_wftzd"),
                 QString("%1|100002|100001|2024-03-25|U1|admin").arg(wt));
        QCOMPARE(Dump("select gl_djh, g_sn, pl_gsn, pl_sl, coalesce(pl_dj, -1), pl_cb, pl_zsl, pl_zcb, ck_sn, a_name, gl_djh2 "
                      "from kzm_wftzdpl order by id"),
                 QString("%1|P3|R1|1|-1|3|3|9|100002|admin|%2 / %1|P3|R2|0.25|-1|4.4|-5|-22|100002|admin|%2").arg(wt, no));
        QCOMPARE(StockRows(), QString("100002|R1|91|3 / 100001|R2|9|4.4 / 100002|S1|8|10 / 100002|R2|5|4.4"));
        QCOMPARE(Dump("select g_sn, g_kc, g_jgpl, g_plpl, g_jj, g_cbj from kzm_goods where g_sn in ('R1', 'R2') order by g_sn"),
                 QString("R1|91|1|2|3|3 / R2|14|1|1|4.4|4.4"));
        // Parts: −6 −18 from the order, then −(3 − 5) and −(9 − 22).
        QCOMPARE(OutsourcingMonthRows("2024-03"), QString("100001|-1|-4.4|0|0 / 100002|-4|-5|0|0"));
        QCOMPARE(Dump("select gl_flag, g_sn, gl_dj, gl_sl, gl_zje, ck_sn, ghs_sn, ghs_name, gl_sysl, t_ph, gl_djh "
                      "from kzm_goodslist where gl_djh=? order by id",
                      {wt}),
                 QString("pl|R1|3|3|9|100002|100001|配料调整|1|%2|%1 / pl|R2|4.4|-5|-22|100002|100001|配料调整|0.25|%2|%1")
                     .arg(wt, no));
        QCOMPARE(Dump("select log_note from kzm_log order by id desc limit 1"), QString("增加外发调整单%1").arg(wt));
        // The order window's staged lines and the other adjustment window's stay.
        QCOMPARE(Dump("select yl_djh, count(*) from kzm_scjgdpltmp group by yl_djh order by yl_djh"),
                 QString("K-other|2 / K-WF|2"));
        QCOMPARE(TotalsMismatch(), QString());
        // The order itself is unchanged.
        QCOMPARE(Dump("select wf_flag, wf_shsl from kzm_wfjgd"), QString("0|0"));
    }

    void adjustmentRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no lines") << "nolines" << "单据中没有收货信息，不能保存！";
        QTest::newRow("no processor") << "processor" << "请选择外发厂商！";
        QTest::newRow("no warehouse") << "warehouse" << "请选择仓库！";
        QTest::newRow("no handler") << "handler" << "请选择经办人！";
        QTest::newRow("a line of 0") << "line0" << "物料数量不能为0！";
        QTest::newRow("unknown warehouse") << "badwarehouse" << "仓库不存在，请重新选择仓库！";
    }

    void adjustmentRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        TestDatabase db;
        Seed();
        const QString no = PostOrder();
        if (change != "nolines")
            Must(StageAdjustmentLine(kCtx, kAdjustmentKey, Rows("select id from kzm_wfjgdpl order by id").first().toLongLong(), M("1")));
        MaterialAdjustment a{kProcessor, kParts, kHandler, "2024-03-25", QString(), {}, kAdjustmentKey};
        if (change == "processor") a.processor.clear();
        if (change == "warehouse") a.warehouseCode.clear();
        if (change == "badwarehouse") a.warehouseCode = "999999";
        if (change == "handler") a.handlerCode.clear();
        if (change == "line0") ExecSql("update kzm_scjgdpltmp set pl_zsl=0");
        const auto before = FullDump();
        QCOMPARE(PostMaterialAdjustment(kCtx, a).refusal(), refusal);
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // Each outsourcing document takes the next number of its own date, not
    // of the day it is posted on (the context's day is 2024-03-15): a day's
    // numbers run on from that day's last one, whatever was posted between.
    void numbersFollowTheDocumentsDate()
    {
        TestDatabase db;
        Seed();
        QCOMPARE(kCtx.time.left(10), kDate);
        const QString order = PostOrder("P3", "4", kProcessor, "2024-04-02");
        QCOMPARE(order, QString("WF240402010001"));
        QCOMPARE(PostOrder("P1", "1", kProcessor, "2024-03-28"), QString("WF240328010001"));
        QCOMPARE(PostOrder("P1", "1", kProcessor, "2024-04-02"), QString("WF240402010002"));
        QCOMPARE(PostOrder("P1", "1"), QString("WF240315010001"));

        const QStringList receipts = {Must(PostOutsourcingReceipt(kCtx, {order, kMain, kHandler, "2024-04-03", M("1"), M("0"), kCash, QString()})),
                                      Must(PostOutsourcingReceipt(kCtx, {order, kMain, kHandler, "2024-03-31", M("1"), M("0"), kCash, QString()})),
                                      Must(PostOutsourcingReceipt(kCtx, {order, kMain, kHandler, "2024-04-03", M("1"), M("0"), kCash, QString()}))};
        QCOMPARE(receipts, QStringList({"WS240403010001", "WS240331010001", "WS240403010002"}));

        const QStringList adjustments = {Adjust(order, {{0, "1"}}, "2024-04-02"), Adjust(order, {{1, "1"}}, "2024-03-20"),
                                         Adjust(order, {{2, "-0.5"}}, "2024-04-02", kMain)};
        QCOMPARE(adjustments, QStringList({"WT240402010001", "WT240320010001", "WT240402010002"}));
        // The headers carry the dates their numbers tell.
        QCOMPARE(Dump("select gl_djh, wt_rq from kzm_wftzd order by id"),
                 QString("WT240402010001|2024-04-02 / WT240320010001|2024-03-20 / WT240402010002|2024-04-02"));
    }

    // An order with adjustments of both signs in March and April, deleted:
    // the books are as before the order but for the log and the kept
    // adjustment headers.
    void deletionTakesEverythingBack()
    {
        TestDatabase db;
        Seed();
        const auto before = FullDump();
        const QString no = PostOrder();
        Adjust(no, {{0, "3"}, {1, "-1"}}, "2024-03-28");
        Adjust(no, {{2, "-0.5"}}, "2024-04-02", kMain);
        QCOMPARE(OutsourcingMonthRows("2024-04"), QString("100001|0.5|2.2|0|0 / 100002|0|0|0|0"));

        FailAtEveryStatement([&] { (void)DeleteOutsourcedOrder(kCtx, no); });
        QCOMPARE(Must(DeleteOutsourcedOrder(kCtx, no)), 6);
        QCOMPARE(ChangedTablesExcept(before, FullDump(), {"kzm_log", "kzm_wftzd"}), QStringList());
        QCOMPARE(Dump("select count(*) from kzm_wftzd"), QString("2"));
        QCOMPARE(Dump("select count(*) from kzm_wftzdpl"), QString("0"));
    }

    // Deleted with a stock row gone: the row is made again, so the goods
    // total stays the sum of the rows; an adjustment's line of another order
    // stays with its journal row; an order received in part stays.
    void deletionRefusalsAndMissingRows()
    {
        TestDatabase db;
        Seed();
        const QString no = PostOrder();
        const QString other = PostOrder("P1", "1");
        Must(StageAdjustmentLine(kCtx, kAdjustmentKey, Rows("select id from kzm_wfjgdpl where gl_djh=? order by id", {other}).first().toLongLong(),
                                 M("2")));
        const QString wt = Adjust(no, {{0, "1"}}, "2024-03-20");
        ExecSql("delete from kzm_kcsp where g_sn='R2'");
        ExecSql("update kzm_goods set g_kc=0 where g_sn='R2'");
        Must(DeleteOutsourcedOrder(kCtx, no));
        QCOMPARE(Dump("select kc_sl, kc_cbj from kzm_kcsp where g_sn='R2'"), QString("1|4.4"));
        QCOMPARE(TotalsMismatch(), QString());
        QCOMPARE(Dump("select gl_djh2, pl_zsl from kzm_wftzdpl"), QString("%1|2").arg(other));
        QCOMPARE(Dump("select t_ph, gl_sl from kzm_goodslist where gl_djh=?", {wt}), QString("%1|2").arg(other));
        QCOMPARE(DeleteOutsourcedOrder(kCtx, no).refusal(), QString("单据%1不存在，不能删除！").arg(no));

        const QString received = PostOrder();
        Must(PostOutsourcingReceipt(kCtx, Receipt(received, "1", "0")));
        const auto before = FullDump();
        QCOMPARE(DeleteOutsourcedOrder(kCtx, received).refusal(), QString("该单据已经收货，不能删除！"));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList());
    }

    // The summaries count every line: two equal order lines of one material
    // are both in its total; the processor picked filters every list.
    void queryTotalsAndProcessor()
    {
        TestDatabase db;
        Seed();
        Formula("P2", "R1", kParts, "1"); // P2: R1 × 1 twice, S1 × 0.25
        const QString a = PostOrder("P2", "2");
        const QString b = PostOrder("P1", "1", "200001");
        Adjust(a, {{0, "1"}}, "2024-03-20");
        const OutsourcingQuery all{"2024-03-01", "2024-03-31"};
        const auto rows = [](const SqlText& s, const QString& columns) {
            return Dump(QStringLiteral("select %1 from (%2) x").arg(columns, s.sql), s.params);
        };
        // R1: 2 + 2 (P2's two equal lines) + 1 (adjusted) + 2 (P1).
        QCOMPARE(rows(OutsourcedMaterialSummarySql(all), "pl_gsn, zsl, zcb"), QString("R1|7|21 / R2|0.5|2.2 / S1|0.5|5"));
        OutsourcingQuery picked = all;
        picked.processor = "200001";
        QCOMPARE(rows(OutsourcedOrdersSql(picked, true), "gl_djh, ghs_name, wfsh"), QString("%1|加工厂乙|未收货").arg(b));
        QCOMPARE(rows(OutsourcedMaterialSummarySql(picked), "pl_gsn, zsl"), QString("R1|2 / R2|0.5"));
        QCOMPARE(rows(OutsourcedMaterialStatsSql(OutsourcingGroup::Processor, all), "grp, pl_gsn, zsl"),
                 QString("100001|R1|5 / 100001|S1|0.5 / 200001|R1|2 / 200001|R2|0.5"));
        QCOMPARE(rows(OutsourcedMaterialStatsSql(OutsourcingGroup::Department, picked), "grp, pl_gsn, zsl"),
                 QString("100001|R1|2 / 100001|R2|0.5"));
        QCOMPARE(rows(OutsourcedProductStatsSql(OutsourcingGroup::Processor, all), "grp, g_sn, zsl, yfje"),
                 QString("200001|P1|1|2.5 / 100001|P2|2|5"));
        QCOMPARE(rows(OutsourcedMaterialsSql(a), "djlx, pl_gsn, pl_zsl"),
                 QString("原始配料|R1|2 / 原始配料|S1|0.5 / 原始配料|R1|2 / 调整配料|R1|1"));
        QCOMPARE(rows(OutsourcedMaterialLinesSql(all, "S1"), "gl_djh, pl_zsl, djlx"), QString("%1|0.5|原始配料").arg(a));
        OutsourcingQuery keyed = all;
        keyed.keyword = "产品一";
        QCOMPARE(rows(OutsourcedOrdersSql(keyed, true), "gl_djh"), b);
        QCOMPARE(rows(AdjustmentHeadersSql(picked), "gl_djh"), QString());
        QCOMPARE(rows(AdjustmentSummarySql(all), "g_sn, pl_gsn, zsl, zcb"), QString("P2|R1|1|3"));
    }

    // The history preview of an order shows its own lines, then its
    // adjustments; an adjustment's shows its lines and processor.
    void previews()
    {
        TestDatabase db;
        Seed();
        const QString no = PostOrder();
        const QString wt = Adjust(no, {{2, "-1"}}, "2024-03-20");
        const std::optional<inventory::DocumentView> order = inventory::HistoryDocumentView(no);
        QVERIFY(order);
        QCOMPARE(order->templateName, QString("wfjgd.fr3"));
        QCOMPARE(Dump(QStringLiteral("select djlx, pl_gsn, pl_zsl from (%1) x").arg(order->lines.sql), order->lines.params),
                 QString("原始配料|R1|4 / 原始配料|R1|2 / 原始配料|R2|1 / 调整配料|R2|-1"));
        const std::optional<inventory::DocumentView> adjustment = inventory::HistoryDocumentView(wt);
        QVERIFY(adjustment);
        QCOMPARE(adjustment->templateName, QString("wftzd.fr3"));
        QCOMPARE(Dump(QStringLiteral("select pl_gsn, pl_zsl, gl_djh2 from (%1) x").arg(adjustment->lines.sql),
                      adjustment->lines.params),
                 QString("R2|-1|%1").arg(no));
        const QString facts = Dump(AdjustmentFactsSql(wt).sql, AdjustmentFactsSql(wt).params);
        QVERIFY2(facts.contains("普通供货商") && facts.contains("配料仓库"), qPrintable(facts));
    }
};

KZM_TEST(TestOutsourcing)

} // namespace test_outsourcing
#include "test_outsourcing.moc"
