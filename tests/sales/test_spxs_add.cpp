// The sales goods picker and line dialog: which goods may be sold, what a line
// starts with and writes in each mode, the checks and questions in order,
// the confirmation onto a sale or a waiting sale (the operator's lines only,
// all or nothing), and the picker's close question and keys.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "sales/spxs_openers.h"
#include "sales/spxs_add.h"
#include "sales/engine/spxs_add_rules.h"
#include "sales/spxs.h"
#include "sales/spxs_sele.h"
#include "salesfixture.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_spxs_add {

using namespace sales;

using namespace sales_test;

namespace {

const QString kOther = QStringLiteral("100002"); // 配料仓库

// The key of the window the picker's lines are staged for, and another
// window's (of the same operator).
const QString kKey = QStringLiteral("K1");
const QString kOtherKey = QStringLiteral("K2");

// A line staged under the key.
void Stage(const QString& goods, const QString& price, const QString& qty, const QString& key,
           const QString& orderNo = {})
{
    // The amount is price times quantity because the insert fixes the rate at 1: 8 and 2 store 16.
    // A line with another rate has to be inserted directly.
    const Money p = Money::fromString(price), q = Money::fromString(qty);
    ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_ph, yl_djh) "
            "values (?, ?, ?, ?, 1, 'admin', ?, ?)",
            {goods, p, q, p * q, orderNo, key});
}

// A waiting sale in the other warehouse with one line of 2 screws at 8,
// paid 1.
Sale PendingSale()
{
    // Two screws at 8 make a due of 16, with 1 paid, the base for the later totals. The warehouse
    // is set before MakePending so that the stored sale belongs to kOther and not to the main
    // warehouse.
    Sale s = MakeSale("2024-03-15", {{kScrew, "8", "2"}}, 0, "1");
    s.warehouseCode = kOther;
    MakePending(s);
    return s;
}

// The kept dialogs go with the database they were built on.
struct DropKeptWindows {
    // Each case declares this right after its TestDatabase, and locals are destroyed in reverse
    // order, so the windows are deleted while the database they query still exists. Deleting a
    // null pointer does nothing, so a case that opened none of them needs no check.
    ~DropKeptWindows()
    {
        delete F_Spxs_Sele.data();
        delete F_Spxs_Add.data();
        delete F_Spxs.data();
    }
};

// The master data and the settings the cases start from (a new database
// loads its own).
void Seed()
{
    // Call it after the TestDatabase is built, or the settings loaded by the new database would
    // replace these. The settings are shared by all cases, so a case that changes one, such as
    // UseLastSalesPrice to "1", leaves it for the next Seed to put back.
    SeedMasterData();
    AllowSaleWithoutStock = "0";
    QuantityDecimalsText = "2";
    UseLastSalesPrice = "0";
    AllowEditSalesPrice = "1";
}

// An empty price leaves the proposal to find its own, from the goods or from the line being
// modified. The key is fixed to kKey, so a target naming a line staged under kOtherKey stands for
// a window reaching for a line that isn't its own.
SaleLineTarget Target(SaleLineMode mode, const QString& goods, const QString& docNo, qint64 line,
                      const QString& warehouse, std::optional<Money> price = {})
{
    SaleLineTarget t;
    t.mode = mode;
    t.goodsCode = goods;
    t.docNo = docNo;
    t.lineId = line;
    t.warehouseCode = warehouse;
    t.price = price;
    t.key = kKey;
    return t;
}

// Goods codes in the order the grid shows them. Each grid row is translated to its query row
// first, as the two numberings need not agree.
QStringList Codes(DataGrid* g)
{
    QStringList codes;
    for (int r = 0; r < g->rowCount(); ++r) codes << g->query()->text(g->queryRow(r), g->query()->fieldIndex("g_sn"));
    return codes;
}

} // namespace

// Each private slot is a case run by QtTest. Apart from the pure arithmetic of
// amountsAreTheProducts, each builds its own database and seeds it, so no case depends on rows
// left by another.
class TestSpxsAdd : public QObject {
    Q_OBJECT
private slots:
    // Stock above zero is admitted under each setting tried, even 0.5. Zero or negative stock
    // needs selling without stock to be on and the quantity decimals to be other than "1": 0
    // passes with "1" and "2" but not with "1" and "1". The switch is tried both as 0/1 and as
    // False/True.
    void admissionByStockAndSettings()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        struct Case {
            const char* stock;
            const char* allow;
            const char* decimals;
            bool admitted;
        } cases[] = {
            {"5", "0", "2", true},    {"0.5", "0", "1", true},  {"0", "0", "2", false},  {"-2", "0", "2", false},
            {"0", "1", "2", true},    {"-2", "1", "2", true},   {"0", "1", "1", false},  {"-2", "1", "1", false},
            {"0", "False", "2", false}, {"0", "True", "4", true},
        };
        for (const Case& c : cases) {
            // AdmitSaleGoods is given the stock alone and takes both settings from the shared
            // variables, so they have to be in place before the call.
            AllowSaleWithoutStock = c.allow;
            QuantityDecimalsText = c.decimals;
            const auto ok = AdmitSaleGoods(Money::fromString(c.stock));
            QVERIFY2(bool(ok) == c.admitted, c.stock);
            if (!ok) QCOMPARE(ok.refusal(), QString("库存为零不能销售！"));
        }
    }

    // The flat list tests the warehouse's stock (no row: not listed), the
    // recent goods the goods' total.
    void pickerTestsTheStockOfItsTab()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "0", "3", "5", "3");          // none in the main warehouse, 5 in all
        StockRow(kWasher, "-1", "1", "-1", "1");        // negative counts as none
        ExecSql("insert into kzm_goodslist (g_sn, gl_flag, gl_kdrq, gl_djh) values (?, 'cj', '2024-03-01', 'CJ1')", {kScrew});
        // A second recent entry, newer than the screw's, that must not appear: the recent list is
        // expected to hold the screw alone.
        ExecSql("insert into kzm_goodslist (g_sn, gl_flag, gl_kdrq, gl_djh) values ('00000000', 'cj', '2024-03-02', 'CJ2')");
        MessageRecorder messages;
        TF_Spxs_Add w;
        w.request = {StagedSaleTarget::Sale, "XS1", kMainWarehouse, "主仓库", kCustomer, kKey};
        w.setStagingKey(kKey);
        w.show();
        QCOMPARE(Codes(w.cxGridView), (QStringList{kScrew, kWasher}));

        // Both goods are listed although neither has stock to sell, since having a stock row is
        // enough for the list. The refusal comes only when the goods is chosen, and no line dialog
        // opens, so no dialog answer is prepared here.
        for (const QString& goods : {kScrew, kWasher}) {
            QVERIFY(w.cxGridView->query()->locate("g_sn", goods));
            w.btnSele->click();
        }
        QCOMPARE(messages.texts(), (QStringList{"库存为零不能销售！", "库存为零不能销售！"}));

        // The same screw that was just refused for its 0 in the main warehouse is admitted here,
        // because this tab looks at the total of 5.
        w.cxPage->setCurrentIndex(w.recentTab);
        QCOMPARE(Codes(w.cxGridZjsp), QStringList{kScrew});
        messages.clear();
        // The answer has to be prepared before the click: the dialog is modal, so click() returns
        // only once it has been closed.
        AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) { d->btnCancel->click(); });
        w.btnSele->click();
        // No answer left over proves that the dialog did open. Without this check a click that did
        // nothing would pass as well.
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(messages.texts().isEmpty());

        // Selling without stock lets the washer in on the first tab.
        AllowSaleWithoutStock = "1";
        w.cxPage->setCurrentIndex(0);
        QVERIFY(w.cxGridView->query()->locate("g_sn", kWasher));
        AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) {
            d->tgsj->setValue(Money(5));
            d->btnOK->click();
        });
        w.btnSele->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        // Only the price was typed. Quantity 1 and rate 1 are the proposal's, so the amount is 5 x
        // 1 x 1 = 5.
        QCOMPARE(Rows("select g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name from kzm_tempspxf"),
                 QStringList{kWasher + "|5|1|5|1|admin"});
        // The washer is still staged, and an ordinary close would ask whether to save it.
        w.closeWithoutAsking();
    }

    // A discount rate shows as it was entered, with two places: 0.85 (not
    // rounded to one place beside its discounted price), 1.00.
    void stagedLinesShowTheRateAsEntered()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        TF_Spxs_Add w;
        w.request = {StagedSaleTarget::Sale, "XS1", kMainWarehouse, "主仓库", kCustomer, kKey};
        w.setStagingKey(kKey);
        w.show();
        // Inserted directly because Stage writes rate 1. The figures agree with each other: 240 x
        // 0.85 x 1 = 204.
        ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                "values (?, 240, 1, 204, 0.85, 'admin', ?)",
                {kScrew, kKey});
        Stage(kWasher, "2", "3", kKey);
        // The rows were inserted behind the open window, so the staged grid has to be read again
        // before it can show them.
        w.openStaged();
        QStringList shown;
        // The column is found by its field name, so the check doesn't depend on the column order.
        // The caption is collected with the text to cover both at once.
        for (int r = 0; r < w.cxGrid1View->rowCount(); ++r)
            for (int c = 0; c < w.cxGrid1View->columnCount(); ++c)
                if (w.cxGrid1View->columnAt(c).field() == QLatin1String("ts_dzl"))
                    shown << w.cxGrid1View->columnAt(c).caption() + QLatin1Char(' ') + w.cxGrid1View->cellText(r, c);
        // Sorted so that the result doesn't depend on the order in which the grid lists the two
        // lines.
        shown.sort();
        QCOMPARE(shown, (QStringList{"打折率 0.85", "打折率 1.00"}));
        w.closeWithoutAsking();
    }

    // The washer has a row in the warehouse, while the screw has only a total on the goods record.
    // Which of the two appear therefore tells whether the list was made by warehouse or over all
    // goods.
    void listsFollowTheCheckBoxesOnlyWhenClicked()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kWasher, "4", "1", "4", "1");
        ExecSql("update kzm_goods set g_kc=9 where g_sn=?", {kScrew});
        TF_Spxs_Add w;
        w.request = {StagedSaleTarget::Sale, "XS1", kMainWarehouse, "主仓库", kCustomer, kKey};
        w.setStagingKey(kKey);
        w.show();
        QVERIFY(w.chkCk->isChecked() && w.chkPl->isChecked());
        QCOMPARE(Codes(w.cxGridView), QStringList{kWasher});
        // A real click, not setChecked, since it is the user's click that is meant to relist. With
        // the box off the screw joins the list and shows its goods total, 9.
        w.chkCk->click();
        QCOMPARE(Codes(w.cxGridView), (QStringList{kScrew, kWasher}));
        QCOMPARE(w.cxGridView->query()->str("kc_sl"), QString("9"));
        // A tab change lists by the warehouse again, whatever the box shows.
        w.cxPage->setCurrentIndex(w.recentTab);
        w.cxPage->setCurrentIndex(0);
        QCOMPARE(Codes(w.cxGridView), QStringList{kWasher});
        w.closeWithoutAsking();
    }

    // Every mode is taken through the same two steps: ProposeSaleLine gives the starting figures,
    // then WriteSaleLine stores the same typed figures. The expected values show where each mode
    // finds its price, rate, quantity, order number and warehouse, and which table and columns it
    // writes.
    void proposalAndRowWrittenPerMode()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        // The two warehouses hold different stock, 3 and 7, so the stock text alone shows which
        // one a proposal used.
        StockRow(kScrew, "3", "5", "10", "5");
        StockRow(kScrew, "7", "5", "10", "5", kOther);
        const Sale pending = PendingSale();
        const QString live = ReserveSaleNo("2024-03-16");
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, t_ph) "
                "values (?, ?, 7.5, 2, 13.5, 0.9, 13.5, 'admin', 'L-1')",
                {live, kScrew});
        // The id has to be read before the next insert, as the call returns that of the latest
        // one. The staged line below follows the same order.
        const qint64 liveLine = LastInsertId();
        Stage(kScrew, "9", "2", kKey, "S-1");
        const qint64 staged = LastInsertId();
        const qint64 pendingLine = QueryInt("select id from kzm_shsp where gl_djh=?", {pending.docNo});
        // One set of figures for all modes: 10 x 0.8 = 8 discounted, x 3 = 24 in total. The blanks
        // around P-1 must be gone from the stored row.
        const SaleLineFigures typed{Money(10), Money::fromString("0.8"), Money(3), " P-1 "};

        struct Case {
            SaleLineTarget target;
            QString price, rate, qty, orderNo, warehouse, stock;
            QString written; // select of the row written
        } cases[] = {
            {Target(SaleLineMode::Stage, kScrew, {}, 0, kMainWarehouse), "8", "1", "1", "", kMainWarehouse, "3",
             "select g_sn, ts_dj, ts_dzl, ts_sl, ts_zje, a_name, t_ph from kzm_tempspxf order by id desc limit 1"},
            {Target(SaleLineMode::ModifyStaged, kScrew, {}, staged, kMainWarehouse), "9", "1", "2", "S-1", kMainWarehouse,
             "3", "select g_sn, ts_dj, ts_dzl, ts_sl, ts_zje, a_name, t_ph from kzm_tempspxf where id=" +
                      QString::number(staged)},
            {Target(SaleLineMode::ModifyLive, kScrew, live, liveLine, kMainWarehouse), "7.5", "0.9", "2", "L-1",
             kMainWarehouse, "3",
             "select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, ls_zhje, t_ph from kzm_lsxssp where id=" +
                 QString::number(liveLine)},
            // The waiting sale's own warehouse, whatever the window shows.
            {Target(SaleLineMode::ModifyPending, kScrew, pending.docNo, pendingLine, kMainWarehouse), "8", "1", "2", "",
             kOther, "7",
             "select g_sn, sh_dj, sh_dzl, sh_sl, sh_zje, sh_zhje, t_ph from kzm_shsp where id=" +
                 QString::number(pendingLine)},
            {Target(SaleLineMode::AddLive, kScrew, live, 0, kOther, Money::fromString("6.5")), "6.5", "1", "1", "", kOther,
             "7", "select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, ls_zhje, t_ph from kzm_lsxssp order by id desc limit 1"},
            // The default warehouse, whatever the target names.
            {Target(SaleLineMode::Quotation, kScrew, {}, 0, kOther, Money(7)), "7", "1", "1", "", kMainWarehouse, "3",
             "select g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, ls_zhje, t_ph from kzm_lsxssp order by id desc limit 1"},
        };
        // The cases run in order on one database. A mode that adds a line finds it again as the
        // highest id, so its select has to run right after its own write. The proposal is checked
        // before the write, while a modified line still holds its old figures.
        for (const Case& c : cases) {
            const SaleLineProposal p = ProposeSaleLine(c.target);
            const QString what = QString::number(int(c.target.mode));
            QCOMPARE(p.figures.price.toString(), c.price);
            QCOMPARE(p.figures.rate.toString(), c.rate);
            QCOMPARE(p.figures.quantity.toString(), c.qty);
            QCOMPARE(p.figures.orderNo, c.orderNo);
            QCOMPARE(p.warehouseCode, c.warehouse);
            QVERIFY2(p.stockText == c.stock, qPrintable(what));
            QVERIFY2(WriteSaleLine(PostingContext::Current(), c.target, typed), qPrintable(what));
            // Staged rows hold the amount once and are selected with the operator. Rows of a sale
            // or waiting sale hold the amount in two columns, hence the second 24.
            const bool staging = c.target.mode == SaleLineMode::Stage || c.target.mode == SaleLineMode::ModifyStaged;
            QCOMPARE(Rows(c.written), QStringList{kScrew + (staging ? "|10|0.8|3|24|admin|P-1" : "|10|0.8|3|24|24|P-1")});
        }
        // The waiting sale's due follows its lines; its paid amount stays.
        QCOMPARE(Rows("select sh_yfje, sh_sfje from kzm_shdj"), QStringList{"24|1"});
        // The quotation's line is under the number kept for the next sales window.
        const QString quoted = TakeQuotationSaleNo();
        QVERIFY(quoted.startsWith("XS" + QDate::currentDate().toString("yyMMdd")));
        QCOMPARE(Rows("select g_sn, ls_dj from kzm_lsxssp where gl_djh=?", {quoted}), QStringList{kScrew + "|10"});
        // Taking the number hands it over once; a second call finds nothing, so two sales windows
        // can't both get the quotation's lines.
        QVERIFY(TakeQuotationSaleNo().isEmpty());

        // The newest sales price, when the setting says so, for a new staged line only.
        UseLastSalesPrice = "1";
        // The screw's goods price is 8, but the lines written above sold it at 10, so 10 is
        // proposed. The washer has no earlier sale and falls back to its goods price, 2.
        QCOMPARE(ProposeSaleLine(Target(SaleLineMode::Stage, kScrew, {}, 0, kMainWarehouse)).figures.price.toString(), QString("10"));
        QCOMPARE(ProposeSaleLine(Target(SaleLineMode::Stage, kWasher, {}, 0, kMainWarehouse)).figures.price.toString(),
                 QString("2"));

        // A line gone (another window's staged line, an audited waiting sale) is refused.
        Stage(kScrew, "1", "1", kOtherKey);
        const qint64 others = LastInsertId();
        // The id exists, but the target carries kKey while the row is under kOtherKey, so the
        // write must be refused. The last check of the case confirms that the row still has price
        // 1.
        QVERIFY(!WriteSaleLine(PostingContext::Current(), Target(SaleLineMode::ModifyStaged, kScrew, {}, others, kMainWarehouse), typed));
        // State 1 marks the waiting sale as audited, after which its lines can no longer be
        // changed.
        ExecSql("update kzm_shdj set sh_djzt=1");
        const auto audited = WriteSaleLine(PostingContext::Current(), Target(SaleLineMode::ModifyPending, kScrew, pending.docNo, pendingLine, {}), typed);
        QCOMPARE(audited.refusal(), QString("该单据已经审核或删除，不能修改！"));
        QCOMPARE(Rows("select ts_dj from kzm_tempspxf where id=?", {others}), QStringList{"1"});
    }

    // Price times rate gives the discounted price, and that times the quantity gives the total.
    // 9.99 x 0.85 = 8.4915, x 3 = 25.4745. Results keep four decimals: 0.3333 x 0.33 = 0.109989
    // becomes 0.11. A rate above 1 raises the price: 10 x 2.5 = 25.
    void amountsAreTheProducts()
    {
        struct Case {
            const char *price, *rate, *qty, *discounted, *total;
        } cases[] = {{"10", "0.8", "3", "8", "24"}, {"9.99", "0.85", "3", "8.4915", "25.4745"},
                     {"0.3333", "0.33", "3", "0.11", "0.33"}, {"10", "2.5", "1", "25", "25"}};
        for (const Case& c : cases) {
            const SaleLineFigures f{Money::fromString(c.price), Money::fromString(c.rate), Money::fromString(c.qty), {}};
            QCOMPARE(SaleDiscountedPrice(f).toString(), QString(c.discounted));
            QCOMPARE(SaleLineTotal(f).toString(), QString(c.total));
        }
    }

    // Refusals come first and stop the review, so they carry no questions. Rate 0 with quantity 0
    // reports the rate, which is checked first. Otherwise each question that applies is collected,
    // in the fixed order purchase price, cost, stock.
    void checksInOrder()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "3", "5", "3", "5"); // purchase price 4, cost 5
        // With no stock row the review falls back to the goods record: the stock is 7, so selling
        // 7 asks nothing about stock, and the cost is the purchase price of 1. A price equal to
        // the cost already asks the second question.
        ExecSql("update kzm_goods set g_kc=7 where g_sn=?", {kWasher}); // purchase price 1, no stock row
        const QString q1 = "打折后售价小于进价，继续销售吗？";
        const QString q2 = "该商品销售价格低于其成本价格，是否继续操作？";
        const QString q3 = "库存数量小于销售数量，销售后将产生负库存，继续销售吗？";
        struct Case {
            QString goods;
            const char *price, *rate, *qty;
            QString refusal;
            // Worked through for the screw, with purchase price 4, cost 5 and stock 3: selling 4
            // at 4 raises all three questions, while 4.5 is above the purchase price but below the
            // cost and raises only the second. Selling 3.5 at 10 exceeds only the stock.
            QStringList questions;
        } cases[] = {
            {kScrew, "10", "0", "0", "打折率错误，重新输入！", {}},
            {kScrew, "10", "-1", "1", "打折率错误，重新输入！", {}},
            {kScrew, "10", "1", "0", "数量不能为0或负数，重新输入！", {}},
            {kScrew, "10", "1", "-2", "数量不能为0或负数，重新输入！", {}},
            {kScrew, "4", "1", "4", {}, {q1, q2, q3}},
            {kScrew, "8", "0.5", "1", {}, {q1, q2}}, // discounted 4 equals the purchase price
            {kScrew, "4.5", "1", "1", {}, {q2}},
            {kScrew, "10", "2.5", "3", {}, {}}, // quantity equal to the stock asks nothing
            {kScrew, "10", "1", "3.5", {}, {q3}},
            {kWasher, "1", "1", "7", {}, {q1, q2}}, // without a stock row the cost is the purchase price
        };
        for (const Case& c : cases) {
            const SaleLineTarget t = Target(SaleLineMode::Stage, c.goods, {}, 0, kMainWarehouse);
            // The review gets the stock and cost side through the proposal, so the proposal is
            // made afresh for each target, while the figures stand for what the operator typed.
            const SaleLineReview r = ReviewSaleLine(
                t, ProposeSaleLine(t),
                {Money::fromString(c.price), Money::fromString(c.rate), Money::fromString(c.qty), {}});
            QCOMPARE(r.refusal, c.refusal);
            QCOMPARE(r.questions, c.questions);
        }
    }

    // The dialog asks the questions in order; any "No" keeps it open with
    // nothing written.
    void dialogKeepsOpenOnNo()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "3", "5", "3", "5");
        MessageRecorder messages;
        const QString q1 = "打折后售价小于进价，继续销售吗？";
        const QString q2 = "该商品销售价格低于其成本价格，是否继续操作？";
        bool written = true;
        AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
            // A failing QCOMPARE returns from this handler at once. Without the guard the modal
            // dialog would then stay open and the case would never finish. After a successful OK
            // the dialog is already closed, hence the visibility test.
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->btnCancel->click();
            });
            QCOMPARE(d->gkc->text(), QString("3"));
            // Price 4 equals the purchase price and lies below the cost of 5, so once the rate is
            // valid both questions apply. Quantity 1 is within the stock of 3, so the third
            // doesn't.
            d->tgsj->setValue(Money(4));
            d->tdzl->setValue(Money(0));
            d->btnOK->click();
            QCOMPARE(messages.texts(), QStringList{"打折率错误，重新输入！"});
            d->tdzl->setValue(Money(1));
            messages.clear();
            // Answers are prepared before the click and used one per question. The first No ends
            // the round, so the second question must not appear.
            messages.answer(MsgAnswer::No);
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(messages.texts(), QStringList{q1});
            messages.clear();
            // After Yes to the first question the No goes to the second, which must keep the
            // dialog open just the same.
            messages.answer(MsgAnswer::Yes);
            messages.answer(MsgAnswer::No);
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(messages.texts(), (QStringList{q1, q2}));
            // Checked while the dialog is still open, after a refusal and two rounds ended by No:
            // none of them may have staged a line.
            QCOMPARE(Rows("select count(*) from kzm_tempspxf"), QStringList{"0"});
            messages.clear();
            d->btnOK->click(); // Yes, Yes
            QCOMPARE(messages.texts(), (QStringList{q1, q2}));
        });
        // The call returns only when the dialog has closed. A value in the result means a line was
        // written, and an empty one would mean the dialog was left without writing.
        written = EditSaleLine(Target(SaleLineMode::Stage, kScrew, {}, 0, kMainWarehouse), kCustomer).has_value();
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(written);
        QCOMPARE(Rows("select ts_dj, ts_sl from kzm_tempspxf"), QStringList{"4|1"});
    }

    // With AllowEditSalesPrice off the price can't be typed in any mode, but a
    // price taken from the history or a quotation is still taken.
    void priceLockedWhenEditingIsOff()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "30", "1", "30", "1");
        // The earlier sale consists of a head naming the customer and a line below it at 6.6 for 5
        // pieces. The quotation that follows has a different price, 7.7, so the two sources can't
        // be mistaken for each other.
        ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, kh_sn, ls_qk) values ('XS240301010001', '2024-03-01', ?, 0)", {kCustomer});
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values ('XS240301010001', ?, 6.6, 5, 33, 1, 33, 'admin')",
                {kScrew});
        ExecSql("insert into kzm_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, a_name, kb_note) "
                "values (?, 7.7, ?, '2024-02-01', ?, 'admin', '')",
                {kScrew, kCustomer, kHandler});
        const QString live = ReserveSaleNo("2024-03-16");
        ExecSql("insert into kzm_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name) "
                "values (?, ?, 9, 1, 9, 1, 9, 'admin')",
                {live, kScrew});
        const qint64 line = LastInsertId();
        // The switch is given as the word here, where Seed uses digits, so the text form of off is
        // covered too.
        AllowEditSalesPrice = "False";
        MessageRecorder messages;
        for (SaleLineMode mode : {SaleLineMode::Stage, SaleLineMode::ModifyLive, SaleLineMode::AddLive}) {
            AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
                // Leaves by Cancel whatever happens above, so no mode writes anything. The check
                // at the end of the case relies on it: the live line must still be at 9.
                auto leave = qScopeGuard([d] { d->btnCancel->click(); });
                QVERIFY(!d->tgsj->isEnabled());
                QVERIFY(!d->btnSpsj->isEnabled());
                QVERIFY(d->cxPage->isTabVisible(1));
                QCOMPARE(d->cxGridView->rowCount(), 1);
                // Taking a history row brings its quantity along with the price: 6.6 and 5. Taking
                // the quotation then replaces only the price, so the amount becomes 7.7 x 5 =
                // 38.50.
                d->takeHistoryRow();
                QCOMPARE(d->tgsj->value(), Money::fromString("6.6"));
                QCOMPARE(d->tsl->value(), Money(5));
                d->takeQuotationRow();
                QCOMPARE(d->tgsj->value(), Money::fromString("7.7"));
                QCOMPARE(d->lzje->text(), QString("38.50"));
            });
            // Only ModifyLive names an existing line; the two adding modes pass 0.
            EditSaleLine(Target(mode, kScrew, live, mode == SaleLineMode::ModifyLive ? line : 0, kMainWarehouse, Money(9)),
                         kCustomer);
            QCOMPARE(PendingDialogAnswers(), 0);
        }
        // Another customer has no quotations: the tab is hidden.
        AnswerNextDialog<TF_Spxs_Sele>([&](TF_Spxs_Sele* d) {
            auto leave = qScopeGuard([d] { d->btnCancel->click(); });
            QVERIFY(!d->cxPage->isTabVisible(1));
        });
        EditSaleLine(Target(SaleLineMode::Stage, kScrew, {}, 0, kMainWarehouse), "100001");
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select ls_dj from kzm_lsxssp where id=?", {line}), QStringList{"9"});
    }

    // A confirmation moves the lines staged under one key to the sale or the waiting sale and
    // removes them from staging. The line under kOtherKey, staged between the two of kKey, must be
    // there after each confirmation.
    void confirmMovesOnlyTheWindowsLines()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        const Sale pending = PendingSale();
        const QString live = ReserveSaleNo("2024-03-16");
        Stage(kScrew, "8", "2", kKey, "A");
        Stage(kWasher, "2", "5", kOtherKey);
        Stage(kWasher, "2", "3", kKey);

        // The result holds the number of lines moved. It is two, not three, because the other
        // window's line doesn't count.
        QCOMPARE(*ConfirmStagedSaleLines(kKey, StagedSaleTarget::Sale, live), 2);
        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, t_ph from kzm_lsxssp "
                      "where gl_djh=? order by id",
                      {live}),
                 (QStringList{kScrew + "|8|2|16|1|16|admin|A", kWasher + "|2|3|6|1|6|admin|"}));
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf"), QStringList{kWasher + "|" + kOtherKey});

        // Onto the waiting sale: its due follows, its paid amount stays, the
        // sale being entered is untouched.
        Stage(kWasher, "2", "4", kKey);
        // The due grows from 16 by the washers' 4 x 2 = 8 to 24, and the 1 already paid stays as
        // it was.
        QCOMPARE(*ConfirmStagedSaleLines(kKey, StagedSaleTarget::Pending, pending.docNo), 1);
        QCOMPARE(Rows("select g_sn, sh_sl, sh_zje from kzm_shsp where gl_djh=? order by id", {pending.docNo}),
                 (QStringList{kScrew + "|2|16", kWasher + "|4|8"}));
        QCOMPARE(Rows("select sh_yfje, sh_sfje from kzm_shdj"), QStringList{"24|1"});
        QCOMPARE(Rows("select count(*) from kzm_lsxssp where gl_djh=?", {live}), QStringList{"2"});
        QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf"), QStringList{kWasher + "|" + kOtherKey});

        // A waiting sale audited meanwhile, a posted sale: refused, staging kept.
        Stage(kScrew, "8", "1", kKey);
        ExecSql("update kzm_shdj set sh_djzt=1");
        QCOMPARE(ConfirmStagedSaleLines(kKey, StagedSaleTarget::Pending, pending.docNo).refusal(),
                 QString("该单据已经审核或删除，不能修改！"));
        // A head row under the number is what makes the sale a posted one, so the number can no
        // longer take lines.
        ExecSql("insert into kzm_lsxsd (gl_djh, ls_xsrq, kh_sn, ls_qk) values (?, '2024-03-16', ?, 0)", {live, kCustomer});
        QVERIFY(!ConfirmStagedSaleLines(kKey, StagedSaleTarget::Sale, live));
        // Both refusals leave the line staged, so the operator's selection isn't lost.
        QCOMPARE(Rows("select count(*) from kzm_tempspxf where yl_djh=?", {kKey}), QStringList{"1"});
    }

    // The confirmation is made to fail at one statement after another, for both targets. An empty
    // text from the helper means it has nothing to report. The other window's staged line is there
    // so that it would show if a failed run touched it.
    void failureDuringConfirmLeavesAllAsBefore()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        const Sale pending = PendingSale();
        const QString live = ReserveSaleNo("2024-03-16");
        Stage(kScrew, "8", "2", kKey);
        Stage(kWasher, "2", "5", kOtherKey);
        Stage(kWasher, "2", "3", kKey);
        for (StagedSaleTarget target : {StagedSaleTarget::Sale, StagedSaleTarget::Pending}) {
            const QString no = target == StagedSaleTarget::Sale ? live : pending.docNo;
            int statements = 0;
            QCOMPARE(CheckFailureAtEveryStatement([&] { QVERIFY(ConfirmStagedSaleLines(kKey, target, no)); }, &statements),
                     QString());
            // Guards against an empty success: with fewer than two statements there would be no
            // half-done state to test.
            QVERIFY(statements >= 2);
        }
    }

    void pickerCloseQuestionAndKeys()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "3", "5", "3", "5");
        const QString live = ReserveSaleNo("2024-03-16");
        Stage(kWasher, "2", "5", live); // left from before: showing discards it
        Stage(kWasher, "2", "5", kOtherKey);
        MessageRecorder messages;
        TF_Spxs_Add w;
        // The sale's own number serves as the staging key here, so the lines staged under that
        // number are the ones this window discards, shows and confirms.
        w.request = {StagedSaleTarget::Sale, live, kMainWarehouse, "主仓库", kCustomer, live};
        w.setStagingKey(live);
        w.show();
        QCOMPARE(w.cxGrid1View->rowCount(), 0);

        // Del in the search box asks to delete the staged line.
        Stage(kScrew, "8", "1", live);
        w.openStaged();
        // The search box can take the focus only in an active window, and the Del key has to
        // arrive there and not in the grid.
        w.activateWindow();
        w.tkey->setFocus();
        // Answering No keeps the line, so the case shows that the key reaches the deletion
        // question without needing the row gone.
        messages.answer(MsgAnswer::No);
        QTest::keyClick(w.tkey, Qt::Key_Delete);
        QCOMPARE(messages.texts(), QStringList{"您确定要删除当前选中的商品吗？"});
        QCOMPARE(w.cxGrid1View->rowCount(), 1);

        // Cancel keeps the window and the line. No closes and discards the line. Yes closes and
        // moves it onto the sale, the only answer that gives a row there. The other window's line
        // stays under all three.
        struct Case {
            MsgAnswer answer;
            bool open;
            QStringList staged;
            QString lines;
        } cases[] = {
            {MsgAnswer::Cancel, true, {kWasher + "|" + kOtherKey, kScrew + "|" + live}, "0"},
            {MsgAnswer::No, false, {kWasher + "|" + kOtherKey}, "0"},
            {MsgAnswer::Yes, false, {kWasher + "|" + kOtherKey}, "1"},
        };
        for (const Case& c : cases) {
            // Cancel leaves the window open and No closes it, so the window is shown again only
            // for the last case. Showing discards what is staged under the key, so it has to come
            // before the new line is staged.
            if (!w.isVisible()) w.show();
            ExecSql("delete from kzm_tempspxf where yl_djh=?", {live});
            // Staged without refreshing the grid. The question must still come, so the close can't
            // go by the rows the grid happens to show.
            Stage(kScrew, "8", "1", live);
            messages.clear();
            messages.answer(c.answer);
            w.btnCancel->click();
            QCOMPARE(messages.texts(), QStringList{"所选商品还未保存，是否保存？"});
            QCOMPARE(w.isVisible(), c.open);
            QCOMPARE(Rows("select g_sn, yl_djh from kzm_tempspxf order by id"), c.staged);
            QCOMPARE(Rows("select count(*) from kzm_lsxssp where gl_djh=?", {live}), QStringList{c.lines});
        }
    }

    // The sales window's "商品添加" and "修改" open the picker and the line dialog.
    void salesWindowTakesPickedLines()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        StockRow(kScrew, "5", "3", "5", "3");
        MessageRecorder messages;
        TF_Spxs* w = Kept(F_Spxs);
        w->show();
        // Declared after the kept dialogs' cleanup, so the sales window is deleted before it runs.
        auto drop = qScopeGuard([w] { delete w; });
        QVERIFY(w->btnAddOld->isEnabled());
        // The handlers are nested because the dialogs are: the line dialog opens from within the
        // picker, so its answer is prepared inside the picker's handler, just before the click
        // that opens it.
        AnswerNextDialog<TF_Spxs_Add>([](TF_Spxs_Add* p) {
            QVERIFY(p->cxGridView->query()->locate("g_sn", kScrew));
            AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) {
                d->tsl->setValue(Money(2));
                d->btnOK->click();
            });
            p->btnSele->click();
            // Choosing the goods has only staged the line; the picker's OK is what moves it onto
            // the sale, 2 x 8 = 16, and the window's total must follow.
            p->btnOK->click();
        });
        w->btnAddOldClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select g_sn, ls_dj, ls_sl, ls_zje from kzm_lsxssp where gl_djh=?", {w->docNo()}),
                 QStringList{kScrew + "|8|2|16"});
        QCOMPARE(w->tssje->value(), Money(16));

        // Only the rate changes, so the amount goes from 16 to 16 x 0.5 = 8, in the stored line as
        // well as in the window's total.
        AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) {
            d->tdzl->setValue(Money::fromString("0.5"));
            d->btnOK->click();
        });
        w->btnModiClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select ls_dzl, ls_zje, ls_zhje from kzm_lsxssp where gl_djh=?", {w->docNo()}),
                 QStringList{"0.5|8|8"});
        QCOMPARE(w->tssje->value(), Money(8));
    }

    // The waiting sales tab's requests reach the waiting sale.
    void requestsTakeTheWaitingSale()
    {
        TestDatabase db;
        DropKeptWindows kept;
        Seed();
        // Stock exists in the waiting sale's warehouse only, so a stock text of 5 later on proves
        // that this warehouse was used.
        StockRow(kScrew, "5", "3", "5", "3", kOther);
        const Sale pending = PendingSale();
        MessageRecorder messages;
        AnswerNextDialog<TF_Spxs_Add>([](TF_Spxs_Add* p) {
            auto leave = qScopeGuard([p] {
                if (p->isVisible()) p->closeWithoutAsking();
            });
            QVERIFY(p->cxGridView->query()->locate("g_sn", kScrew));
            // The proposal is accepted as it stands, one screw at 8, which takes the due from 16
            // to 24.
            AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) { d->btnOK->click(); });
            p->btnSele->click();
            p->btnOK->click();
        });
        SaleGoodsRequest goods;
        goods.docNo = pending.docNo;
        goods.warehouseCode = kOther;
        goods.customerCode = kCustomer;
        goods.target = SaleGoodsRequest::Target::Pending;
        OpenSaleGoods(goods);
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select sh_yfje, sh_sfje from kzm_shdj"), QStringList{"24|1"});

        // The lowest id is the line the waiting sale was created with; the one just picked came
        // later.
        const qint64 first = QueryInt("select min(id) from kzm_shsp");
        AnswerNextDialog<TF_Spxs_Sele>([](TF_Spxs_Sele* d) {
            auto leave = qScopeGuard([d] {
                if (d->isVisible()) d->btnCancel->click();
            });
            QCOMPARE(d->gkc->text(), QString("5")); // the waiting sale's warehouse
            d->tsl->setValue(Money(3));
            d->btnOK->click();
        });
        SaleLineRequest line;
        line.docNo = pending.docNo;
        line.lineId = first;
        line.goodsCode = kScrew;
        // The main warehouse is named on purpose: for a waiting sale the dialog must go by the
        // sale's own warehouse and still show 5.
        line.warehouseCode = kMainWarehouse;
        line.pending = true;
        OpenSaleLine(line);
        QCOMPARE(PendingDialogAnswers(), 0);
        // The first line becomes 3 x 8 = 24. With the picked line's 8 the due is 32, and the paid
        // 1 is untouched.
        QCOMPARE(Rows("select sh_sl, sh_zje from kzm_shsp where id=?", {first}), QStringList{"3|24"});
        QCOMPARE(Rows("select sh_yfje, sh_sfje from kzm_shdj"), QStringList{"32|1"});
    }
};

KZM_TEST(TestSpxsAdd)

} // namespace test_spxs_add

#include "test_spxs_add.moc"
