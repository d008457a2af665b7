// The transfer-sale goods picker: the goods its lists show, the staged
// transfer lines (supplier from the list, quantity 0 refused, the operator's
// own lines only) and their move onto the transfer sale as transfer lines,
// all or nothing; and the window's "老商品添加" staging goods without stock,
// changing a staged line and confirming.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "sales/thxs.h"
#include "sales/thxs_add.h"
#include "sales/engine/thxs_add_rules.h"
#include "sales/engine/thxs_lines.h"
#include "sales/thxs_sele.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_thxs_add {

using namespace sales;

using namespace sales_test;

namespace {

const QString kNut = QStringLiteral("10020001");
const QString kOldBolt = QStringLiteral("10010003"); // disabled
const QString kOther = QStringLiteral("100002");     // 配料仓库
const QString kMaker = QStringLiteral("200001");     // 甲厂
const QString kMill = QStringLiteral("200002");      // 乙厂

void Seed()
{
    SeedMasterData();
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '甲厂', 'JC', 0, 0, 0, 0)",
            {kMaker});
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_default, ghs_pl, ghs_forbid) "
            "values (?, '乙厂', 'YC', 0, 0, 0, 0)",
            {kMill});
    PurchasePriceRule = "2";
}

// Goods in two classes and two warehouses, a disabled item and the discount
// goods with stock of their own.
void SeedGoods()
{
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_cgpl, g_xspl, g_jy, gc_sn, dw_name) "
            "values (?, '螺母', 'LM', 1, 3, 0, 0, 5, 0, '1002', '个')",
            {kNut});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_cgpl, g_xspl, g_jy, gc_sn, dw_name) "
            "values (?, '旧螺栓', 'JLS', 1, 3, 0, 0, 9, 1, '1000', '个')",
            {kOldBolt});
    StockRow(kScrew, "5", "4", "7", "4");
    StockRow(kScrew, "2", "4", "7", "4", kOther);
    StockRow(kWasher, "0", "1", "0", "1");
    StockRow(kNut, "2", "1", "2", "1", kOther);
    StockRow(kOldBolt, "4", "1", "4", "1");
    StockRow(kDiscount, "1", "0", "1", "0");
    ExecSql("update kzm_goods set g_xspl=1 where g_sn=?", {kScrew});
    ExecSql("update kzm_goods set g_xspl=3 where g_sn=?", {kWasher});
}

void Journal(const QString& flag, const QString& goods, const QString& date, int times = 1)
{
    Transaction t;
    for (int i = 0; i < times; ++i)
        ExecSql("insert into kzm_goodslist (g_sn, gl_flag, gl_kdrq, gl_djh) values (?, ?, ?, 'J')", {goods, flag, date});
    t.commit();
}

// The key the picker's lines are staged under outside the windows; another
// window's (of the same operator).
const QString kKey = QStringLiteral("K-XS");
const QString kOtherKey = QStringLiteral("K-other");

// A transfer line staged under the key as the line dialog writes it.
qint64 Stage(const QString& goods, const QString& supplier, const char* transfer, const char* price, const char* qty,
             const QString& key = kKey)
{
    return Must(StageTransferLine(PostingContext::Current(), key, {goods, supplier, Money::fromString(transfer), Money::fromString(price),
                                   Money::fromString(qty), QStringLiteral("SN-") + goods}));
}

const char* kLines = "select g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, ls_dhdj, ls_dhbz, ghs_sn, a_name, g_xlh "
                     "from kzm_lsxssp where gl_djh=? order by id";

// A key pressed in the window with the focus on the control.
void Press(QWidget* window, QWidget* control, int key)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) qWarning("window not active");
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key));
}

// The kept windows go with the database they were built on.
struct DropKeptWindows {
    ~DropKeptWindows()
    {
        delete F_Thxs_Sele.data();
        delete F_Thxs_Modi.data();
        delete F_Thxs_Add.data();
        delete F_Thxs.data();
        DropDialogAnswers();
    }
};

} // namespace

class TestThxsAdd : public QObject {
    Q_OBJECT
private slots:
    // The flat and class lists: the warehouse's goods with its quantity, or
    // every goods item with its total, never disabled ones nor the discount
    // goods; most sold first or by code.
    void goodsLists()
    {
        TestDatabase db;
        Seed();
        SeedGoods();
        struct Case {
            const char* what;
            QString warehouse;
            std::optional<QString> classCode;
            bool warehouseOnly, bySalesCount;
            QStringList rows; // g_sn|kc_sl
        } cases[] = {
            {"warehouse, most sold", kMainWarehouse, {}, true, true, {kWasher + "|0", kScrew + "|5"}},
            {"warehouse, by code", kMainWarehouse, {}, true, false, {kScrew + "|5", kWasher + "|0"}},
            {"other warehouse", kOther, {}, true, true, {kNut + "|2", kScrew + "|2"}},
            {"all goods, most sold", kMainWarehouse, {}, false, true, {kNut + "|2", kWasher + "|0", kScrew + "|7"}},
            {"all goods, by code", kMainWarehouse, {}, false, false, {kScrew + "|7", kWasher + "|0", kNut + "|2"}},
            {"class in the warehouse", kMainWarehouse, QString("1000"), true, true, {kWasher + "|0", kScrew + "|5"}},
            {"class not in the warehouse", kMainWarehouse, QString("1002"), true, true, {}},
            {"class, all goods", kMainWarehouse, QString("1002"), false, true, {kNut + "|2"}},
            {"no class chosen", kMainWarehouse, QString(), true, true, {}},
        };
        for (const Case& c : cases) {
            const TransferGoodsList list{c.warehouse, c.classCode, c.warehouseOnly, c.bySalesCount};
            const QStringList rows = ColumnRows(TransferGoodsSql(list), {"g_sn", "kc_sl"});
            QVERIFY2(rows == c.rows, qPrintable(QString(c.what) + ": " + rows.join(", ")));
        }
    }

    // "最近进货": the goods of the 100 newest purchase rows (sales rows and the
    // discount goods not counted) stocked in the warehouse, latest date, most
    // purchased first.
    void recentPurchases()
    {
        TestDatabase db;
        Seed();
        SeedGoods();
        ExecSql("update kzm_goods set g_cgpl=5 where g_sn=?", {kWasher});
        ExecSql("update kzm_goods set g_cgpl=2 where g_sn=?", {kScrew});
        Journal("cj", kWasher, "2024-01-05");
        Journal("cj", kScrew, "2024-02-01", 97);
        Journal("xs", kWasher, "2024-02-10", 3);
        Journal("cj", kDiscount, "2024-02-11", 3);
        Journal("cj", kScrew, "2024-03-01");
        Journal("cj", kNut, "2024-03-02"); // stocked in the other warehouse only
        const QStringList columns{"g_sn", "gl_kdrq", "kc_sl", "g_kc"};
        QCOMPARE(ColumnRows(RecentTransferPurchasesSql(kMainWarehouse), columns),
                 (QStringList{kWasher + "|2024-01-05|0|0", kScrew + "|2024-03-01|5|7"}));
        QCOMPARE(ColumnRows(RecentTransferPurchasesSql(kOther), columns),
                 (QStringList{kScrew + "|2024-03-01|2|7", kNut + "|2024-03-02|2|2"}));
        // One purchase row more: the washer's is the 101st newest.
        Journal("cj", kScrew, "2024-03-03");
        QCOMPARE(ColumnRows(RecentTransferPurchasesSql(kMainWarehouse), columns), QStringList{kScrew + "|2024-03-03|5|7"});
    }

    // A staged line: the refusals of a transfer line, the sale price in ts_dj
    // and the transfer price in ts_dzl; a change reaches the operator's own
    // line only; the list shows the operator's lines with a known supplier.
    void stagedLines()
    {
        TestDatabase db;
        Seed();
        struct Refusal {
            TransferLineValues v;
            QString refusal;
        } refusals[] = {
            {{kScrew, {}, Money(6), Money(10), Money(1), {}}, "请选择供货商！"},
            {{kScrew, "999999", Money(6), Money(10), Money(1), {}}, "请选择供货商！"},
            {{kScrew, kMaker, Money(6), Money(10), Money(), {}}, "数量不能为0！"},
            {{"99999999", kMaker, Money(6), Money(10), Money(1), {}}, "商品不存在！"},
        };
        for (const Refusal& r : refusals) {
            QCOMPARE(StageTransferLine(PostingContext::Current(), kKey, r.v).refusal(), r.refusal);
            QCOMPARE(ChangeStagedTransferLine(kKey, 1, r.v).refusal(), r.refusal);
        }
        QCOMPARE(Rows("select count(*) from kzm_tempspxf"), QStringList{"0"});

        const qint64 mine = Stage(kScrew, kMaker, "8", "10", "3");
        const qint64 clerks = Stage(kWasher, kMaker, "1", "2", "5", kOtherKey);
        Stage(kWasher, kMill, "1.5", "2", "-2"); // negative quantities are taken
        QCOMPARE(Rows("select g_sn, ts_dj, ts_dzl, ts_sl, ts_zje, ghs_sn, a_name, g_xlh from kzm_tempspxf where id=?",
                      {mine}),
                 QStringList{kScrew + "|10|8|3|30|200001|admin|SN-" + kScrew});

        QVERIFY(ChangeStagedTransferLine(kKey, mine, {kScrew, kMill, Money(7), Money(9), Money(4), "A1"}));
        QCOMPARE(Rows("select ts_dj, ts_dzl, ts_sl, ts_zje, ghs_sn, g_xlh from kzm_tempspxf where id=?", {mine}),
                 QStringList{"9|7|4|36|200002|A1"});
        const auto others = ChangeStagedTransferLine(kKey, clerks, {kWasher, kMill, Money(7), Money(9), Money(4), {}});
        QCOMPARE(others.refusal(), QString("没有找到要修改的商品，请刷新后重试！"));
        QCOMPARE(Rows("select ts_dj, ghs_sn from kzm_tempspxf where id=?", {clerks}), QStringList{"2|200001"});

        // A staged line whose supplier is gone is not listed.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ghs_sn, yl_djh) "
                "values (?, 1, 1, 1, 1, 'admin', '999999', ?)",
                {kScrew, kKey});
        QCOMPARE(ColumnRows(StagedTransferLinesSql(kKey), {"g_name", "dw_name", "gg_name", "ghs_name", "ts_dzl", "ts_dj", "ts_sl"}),
                 (QStringList{"垫圈|套||乙厂|1.5|2|-2", "螺丝|盒|M6|乙厂|7|9|4"}));
    }

    // Confirming appends the window's lines in staging order as transfer
    // lines and empties the window's staging; a posted number is refused
    // with nothing changed.
    void confirmMovesTheOperatorsLines()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveSaleNo("2024-03-15");
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, ls_dhdj, ls_dhbz, ghs_sn, "
                "a_name) values (?, ?, 2, 1, 2, 1, 2, 1, 1, ?, 'admin')",
                {no, kWasher, kMill});
        Stage(kScrew, kMaker, "8", "10", "3");
        Stage(kWasher, kMaker, "1", "2", "5", kOtherKey);
        Stage(kWasher, kMill, "1.5", "2", "2");
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ghs_sn, yl_djh) "
                "values (?, 1, 1, 1, 1, 'admin', '999999', ?)",
                {kScrew, kKey});

        QCOMPARE(Must(ConfirmStagedTransferLines(kKey, no)), 2);
        QCOMPARE(Rows(kLines, {no}), (QStringList{kWasher + "|2|1|2|1|2|1|1|200002|admin|",
                                                   kScrew + "|10|3|30|1|30|8|1|200001|admin|SN-" + kScrew,
                                                   kWasher + "|2|2|4|1|4|1.5|1|200002|admin|SN-" + kWasher}));
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf"), QStringList{kWasher + "|" + kOtherKey});
        QCOMPARE(Must(ConfirmStagedTransferLines(kKey, no)), 0);

        Stage(kScrew, kMaker, "8", "10", "1");
        ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, kh_sn, ls_qk, ls_dhbz) values (?, '2024-03-15', ?, 0, 1)",
                {no, kCustomer});
        const auto before = FullDump();
        QCOMPARE(ConfirmStagedTransferLines(kKey, no).refusal(), QString("单据号%1已经保存过了").arg(no));
        QCOMPARE(ChangedTables(before, FullDump()), QStringList{});
    }

    void failureDuringConfirmLeavesAllAsBefore()
    {
        TestDatabase db;
        Seed();
        const QString no = ReserveSaleNo("2024-03-15");
        Stage(kScrew, kMaker, "8", "10", "3");
        Stage(kWasher, kMaker, "1", "2", "5", kOtherKey);
        Stage(kWasher, kMill, "1.5", "2", "2");
        int statements = 0;
        QCOMPARE(CheckFailureAtEveryStatement([&] { QCOMPARE(Must(ConfirmStagedTransferLines(kKey, no)), 2); }, &statements),
                 QString());
        QVERIFY(statements >= 2);
    }

    // "老商品添加" on the transfer sale: goods without stock staged through the
    // line dialog (the next line starting with the supplier just taken), a
    // staged line changed, then confirmed onto the sale, which shows them.
    void windowStagesAndConfirms()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kWasher, "0", "1", "0", "1");
        StockRow(kScrew, "-2", "4", "-2", "4");
        MessageRecorder messages;
        TF_Thxs* w = Kept(F_Thxs);
        w->show();
        QVERIFY(w->btnAddOld->text().contains("老商品添加"));

        struct Seen {
            QString stock, supplier, transferPrice, price;
        };
        QList<Seen> seen;
        int staged = -1, afterModify = -1;
        QString modiStock;
        AnswerNextDialog<TF_Thxs_Add>([&](TF_Thxs_Add* p) {
            auto leave = qScopeGuard([p] {
                if (p->isVisible()) p->closeWithoutAsking();
            });
            const struct {
                QString goods, supplier;
                const char* qty;
            } picks[] = {{kWasher, kMill, "3"}, {kScrew, {}, "2"}};
            for (const auto& pick : picks) {
                if (!p->cxGridView->query()->locate("g_sn", pick.goods)) return;
                const QString supplier = pick.supplier;
                const char* qty = pick.qty;
                AnswerNextDialog<TF_Thxs_Sele>([&seen, supplier, qty](TF_Thxs_Sele* d) {
                    seen << Seen{d->lKc->text(), CurrentComboCode(d->comGhs), d->tdhdj->value().toString(),
                                 d->tdj->value().toString()};
                    if (!supplier.isEmpty()) SelectComboCode(d->comGhs, supplier);
                    d->tsl->setValue(Money::fromString(qty));
                    d->btnOK->click();
                });
                Press(p, p->tkey, Qt::Key_F8);
            }
            staged = p->cxGrid1View->rowCount();
            // The newest line first: the screw's quantity becomes 4.
            AnswerNextDialog<TF_Thxs_Modi>([&](TF_Thxs_Modi* d) {
                modiStock = d->lKc->text();
                d->tsl->setValue(Money(4));
                d->btnOK->click();
            });
            Press(p, p->tkey, Qt::Key_F9);
            afterModify = p->cxGrid1View->rowCount();
            Press(p, p->tkey, Qt::Key_F5);
        });
        Press(w, w->cxGrid->view(), Qt::Key_F2);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(staged, 2);
        QCOMPARE(afterModify, 2);
        // No stock test; the stock shown is the warehouse's; transfer price by
        // the preset purchase price (rule "2"), sale price g_sj; the second
        // line starts with the first line's supplier.
        QCOMPARE(seen.size(), 2);
        QCOMPARE((QStringList{seen[0].stock, seen[0].transferPrice, seen[0].price}), (QStringList{"0", "1", "2"}));
        QCOMPARE((QStringList{seen[1].stock, seen[1].supplier, seen[1].transferPrice, seen[1].price}),
                 (QStringList{"-2", kMill, "4", "8"}));
        QCOMPARE(modiStock, QString("-2"));

        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl, ls_zje, ls_dhdj, ls_dzl, ls_dhbz, ghs_sn from kzm_lsxssp "
                      "where gl_djh=? order by id",
                      {w->docNo()}),
                 (QStringList{kWasher + "|2|3|6|1|1|1|200002", kScrew + "|8|4|32|4|1|1|200002"}));
        QCOMPARE(Rows("select count(*) from kzm_tempspxf"), QStringList{"0"});
        QCOMPARE(w->lineCount(), 2);
        QCOMPARE(w->tssje->value(), Money(38));
        QVERIFY(w->lFlag->isVisible());
        QVERIFY(!w->comCk->isEnabled());
        QVERIFY(messages.texts().isEmpty());
        w->closeWithoutAsking();
    }

    // Leaving the picker with staged lines asks the transfer sale's question;
    // "删除全部" empties this window's staging only.
    void closeQuestionAndDeleteAll()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "5", "4", "5", "4");
        const QString no = ReserveSaleNo("2024-03-15");
        MessageRecorder messages;
        TF_Thxs_Add* p = Kept(F_Thxs_Add);
        p->request = {no, kMainWarehouse, no};
        p->setStagingKey(no);
        Stage(kScrew, kMaker, "8", "10", "1", no); // left from before: showing discards it
        Stage(kWasher, kMaker, "1", "2", "5", kOtherKey);
        p->show();
        QCOMPARE(p->cxGrid1View->rowCount(), 0);

        Stage(kScrew, kMaker, "8", "10", "1", no);
        Stage(kWasher, kMaker, "1", "2", "2", no);
        p->openStaged();
        messages.answer(MsgAnswer::Yes);
        p->deleteAll();
        QCOMPARE(messages.texts(), QStringList{"您确定要删除当前全部商品吗？"});
        QCOMPARE(p->cxGrid1View->rowCount(), 0);
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf"), QStringList{kWasher + "|" + kOtherKey});

        struct Case {
            MsgAnswer answer;
            bool open;
            QString staged, lines;
        } cases[] = {
            {MsgAnswer::Cancel, true, "1", "0"},
            {MsgAnswer::No, false, "0", "0"},
            {MsgAnswer::Yes, false, "0", "1"},
        };
        for (const Case& c : cases) {
            if (!p->isVisible()) p->show();
            ExecSql("delete from kzm_tempspxf where yl_djh=?", {no});
            ExecSql("delete from kzm_lsxssp");
            Stage(kScrew, kMaker, "8", "10", "1", no);
            messages.clear();
            messages.answer(c.answer);
            p->btnCancel->click();
            QCOMPARE(messages.texts(), QStringList{"当前单据还未保存，是否保存？"});
            QCOMPARE(p->isVisible(), c.open);
            QCOMPARE(Rows("select count(*) from kzm_tempspxf where yl_djh=?", {no}), QStringList{c.staged});
            QCOMPARE(Rows("select count(*) from kzm_lsxssp where gl_djh=? and ls_dhbz=1", {no}), QStringList{c.lines});
        }
    }
};

KZM_TEST(TestThxsAdd)

} // namespace test_thxs_add

#include "test_thxs_add.moc"
