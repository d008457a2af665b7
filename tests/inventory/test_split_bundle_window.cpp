// The split and bundle window: its number and the lines that follow it, the
// head goods lists, the checks and rows of the preview, the posted list, and
// the window's hand-over, warehouse change and wizard up to the posting.
#include "core/codes.h"
#include "core/document.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/cfkb.h"
#include "inventory/cfkb_add.h"
#include "inventory/cfkb_sele.h"
#include "inventory/cfkb_cx.h"
#include "inventory/engine/cfkb_rules.h"
#include "inventoryfixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "platform/openers.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QScopeGuard>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_split_bundle_window {

using namespace inventory;

using namespace inventory_test;

namespace {

// A line of the document: goods, warehouse, quantity, unit cost.
void Line(CfkbKind kind, const QString& docNo, const QString& goods, const QString& warehouse, const QString& qty,
          const QString& cost)
{
    const CfkbKindInfo& k = InfoOf(kind);
    const Money q = Money::fromString(qty), c = Money::fromString(cost);
    ExecSql(QString("insert into %1 (gl_djh, g_sn, ck_sn, %2_sl, %2_dj, %2_zje, a_name) values (?, ?, ?, ?, ?, ?, 'admin')")
                .arg(k.lines, k.col),
            {docNo, goods, warehouse, q, c, q * c});
}

QString Codes(const SqlText& s)
{
    Query q("Codes");
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (int i = 0; i < q.recordCount(); ++i) out << q.text(i, q.fieldIndex("g_sn"));
    return out.join(' ');
}

QString Listed(Query* q)
{
    QStringList out;
    for (int i = 0; i < q->recordCount(); ++i) out << q->text(i, q->fieldIndex("g_sn"));
    return out.join(' ');
}

QString Today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

} // namespace

class TestSplitBundleWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete F_Cfkb.data();
        delete F_Cfkb_Add.data();
        delete F_Cfkb_Add2.data();
        delete F_Cfkb_Sele.data();
        delete F_Cfkb_Sele2.data();
        delete F_Cfkb_Cx.data();
        PurchasePriceRule.clear();
    }

    // A date change moves the lines to the number of the new day; giving the
    // number up takes its lines with it, and a number with lines left is never
    // handed out again.
    void renumberingMovesTheLines()
    {
        TestDatabase db;
        SeedGoods();
        const QString no = ReserveSplitBundleNo(CfkbKind::Split, "2024-03-05");
        QVERIFY(no.startsWith("CF240305"));
        Line(CfkbKind::Split, no, kBolt, kMain, "1", "2");
        Line(CfkbKind::Split, no, kNut, kOther, "2", "3");
        const QString moved = RenumberSplitBundle(CfkbKind::Split, no, "2024-03-07");
        QVERIFY(moved.startsWith("CF240307"));
        QCOMPARE(SplitBundleLineCount(CfkbKind::Split, moved), 2);
        QCOMPARE(SplitBundleLineCount(CfkbKind::Split, no), 0);
        QVERIFY(!HoldsDocNo(no));
        // The same day keeps the number.
        QCOMPARE(RenumberSplitBundle(CfkbKind::Split, moved, "2024-03-07"), moved);
        GiveUpSplitBundleNo(moved);
        QCOMPARE(SplitBundleLineCount(CfkbKind::Split, moved), 0);

        // Lines under a number nobody holds are another copy's: they stay,
        // and the next number passes them by.
        const QString bundleNo = ReserveSplitBundleNo(CfkbKind::Bundle, "2024-03-05");
        GiveUpSplitBundleNo(bundleNo);
        Line(CfkbKind::Bundle, bundleNo, kBolt, kMain, "1", "2");
        GiveUpSplitBundleNo(bundleNo);
        QCOMPARE(SplitBundleLineCount(CfkbKind::Bundle, bundleNo), 1);
        QVERIFY(ReserveSplitBundleNo(CfkbKind::Bundle, "2024-03-05") > bundleNo);
    }

    // The split's source comes from the warehouse's stock rows, the bundle's
    // goods from every goods item; forbidden goods, the discount goods and the
    // document's line goods never.
    void headGoodsLists()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc, g_jy) values ('00000000', '优惠商品', 0, 0)");
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc, g_jy) values ('20019999', '停用', 0, 1)");
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "1");
        StockRow(kFree, kOther, "5", "1");
        StockRow("20019999", kMain, "5", "1");
        const QString no = ReserveSplitBundleNo(CfkbKind::Split, Today());
        QCOMPARE(Codes(HeadGoodsSql(CfkbKind::Split, kMain, no)), QString(kBolt + " " + kNut));
        QCOMPARE(Codes(HeadGoodsSql(CfkbKind::Split, kOther, no)), kFree);
        Line(CfkbKind::Split, no, kNut, kOther, "1", "1");
        QCOMPARE(Codes(HeadGoodsSql(CfkbKind::Split, kMain, no)), kBolt);
        const QString kbNo = ReserveSplitBundleNo(CfkbKind::Bundle, Today());
        Line(CfkbKind::Bundle, kbNo, kBolt, kMain, "1", "1");
        QCOMPARE(Codes(HeadGoodsSql(CfkbKind::Bundle, kMain, kbNo)), QString(kNut + " " + kFree));
    }

    void previewChecks_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("warehouses");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        // The bolt: 10 in the main warehouse, 4 in the other (total 14).
        QTest::newRow("no warehouse first") << true << false << QString() << "0" << "请添加仓库信息！";
        QTest::newRow("no source") << true << true << QString() << "0" << "被拆分商品不存在，请选择被拆分商品！";
        QTest::newRow("quantity 0") << true << true << kBolt << "0" << "拆分数量必须大于0！";
        QTest::newRow("the whole stock") << true << true << kBolt << "10" << "";
        QTest::newRow("one more") << true << true << kBolt << "10.0001" << "拆分数量不允许大于库存数量！";
        QTest::newRow("bundle without goods") << false << true << QString() << "1" << "捆绑成的商品不存在，请选择捆绑成的商品！";
        QTest::newRow("bundle quantity") << false << true << kNut << "-1" << "捆绑数量必须大于0！";
        QTest::newRow("bundle beyond any stock") << false << true << kNut << "1000" << "";
    }
    void previewChecks()
    {
        QFETCH(bool, split);
        QFETCH(bool, warehouses);
        QFETCH(QString, goods);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kBolt, kOther, "4", "4");
        PreviewHead h{warehouses, kMain, goods, "x", Money::fromString(qty), Money(4), Money(10)};
        const Outcome<> ok = CheckPreview(split ? CfkbKind::Split : CfkbKind::Bundle, h);
        QCOMPARE(ok ? QString() : ok.refusal(), refusal);
    }

    // The warehouse's stock is within the quantity but the goods total is not
    // (a negative row elsewhere).
    void splitWithinTheGoodsTotal()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kBolt, kOther, "-3", "4");
        PreviewHead h{true, kMain, kBolt, "螺栓", Money(8), Money(4), Money(10)};
        QCOMPARE(CheckPreview(CfkbKind::Split, h).refusal(), QString("拆分数量不允许大于库存数量！"));
        h.qty = Money(7);
        QVERIFY(CheckPreview(CfkbKind::Split, h));
    }

    // One row per movement, stock before and after; a line whose goods has
    // no row in its warehouse shows the goods total. Each document's preview
    // is its own: another window's stays.
    void previewRows()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "6", "1");
        StockRow(kNut, kOther, "2", "1");
        ExecSql("insert into kzm_cfsptmp (g_sn, yl_djh) values ('old', 'K-other')");
        const QString no = ReserveSplitBundleNo(CfkbKind::Split, Today());
        Line(CfkbKind::Split, no, kNut, kOther, "3", "1.5");
        Line(CfkbKind::Split, no, kFree, kMain, "1", "2");
        FillPreview(CfkbKind::Split, no, {true, kMain, kBolt, "螺栓", Money(2), Money(4), Money(10)});
        const QString cols = "select g_sn, g_name, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc "
                             "from kzm_cfsptmp where yl_djh=? order by id";
        QCOMPARE(Rows(cols, {no}),
                 QStringList({kBolt + "|螺栓|2|8|||10|8", kNut + "|螺母|||3|4.5|2|5", kFree + "|赠品|||1|2|0|1"}));

        const QString kbNo = ReserveSplitBundleNo(CfkbKind::Bundle, Today());
        Line(CfkbKind::Bundle, kbNo, kNut, kMain, "4", "1");
        Line(CfkbKind::Bundle, kbNo, kBolt, kOther, "1", "4");
        FillPreview(CfkbKind::Bundle, kbNo, {true, kOther, kFree, "赠品", Money(2), Money(), Money()});
        QCOMPARE(Rows(cols, {kbNo}),
                 QStringList({kFree + "|赠品|||2|0|0|2", kNut + "|螺母|4|4|||6|2", kBolt + "|螺栓|1|4|||10|9"}));
        QCOMPARE(Rows("select g_sn from kzm_cfsptmp where yl_djh='K-other'"), QStringList{"old"});
    }

    void postedList()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_user (u_sn, u_name, u_kc) values ('100003', '王五', 1)");
        ExecSql("update kzm_goods set g_name='螺栓－M8' where g_sn=?", {kBolt});
        auto head = [](const QString& no, const QString& date, const QString& goods, const QString& w, const QString& u) {
            ExecSql("insert into kzm_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name) "
                    "values (?, ?, ?, ?, 2.5, 4, ?, 'admin')",
                    {no, w, date, goods, u});
        };
        head("CF1", "2024-02-29", kBolt, kMain, kHandler);
        head("CF2", "2024-03-31", kBolt, kOther, kHandler);
        head("CF3", "2024-03-15", kNut, kMain, "100003");
        head("CF4", "2024-04-01", kBolt, kMain, kHandler);
        head("CF5", "2024-03-10", kBolt, "999999", kHandler); // no such warehouse: not listed
        // A bundle of the same days is not a split.
        ExecSql("insert into kzm_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, u_sn) values ('KB1', ?, '2024-03-02', ?, 1, 3, ?)",
                {kOther, kBolt, kHandler});
        auto list = [](CfkbQuery f) {
            const SqlText s = PostedSplitBundleSql(f);
            return Rows("select gl_djh, zje from (" + s.sql + ") x", s.params).join(' ');
        };
        CfkbQuery f{CfkbKind::Split, "2024-03-01", "2024-03-31", {}, {}, {}};
        QCOMPARE(list(f), QString("CF3|10 CF2|10")); // the last day included, newest first
        f.keyword = " 栓-M ";                        // the typed hyphen matches the stored full-width one
        QCOMPARE(list(f), QString("CF2|10"));
        f.keyword.clear();
        f.warehouseCode = kMain;
        QCOMPARE(list(f), QString("CF3|10"));
        f.warehouseCode.clear();
        f.handlerCode = kHandler;
        QCOMPARE(list(f), QString("CF2|10"));
        f = {CfkbKind::Bundle, "2024-03-01", "2024-03-31", {}, kOther, {}};
        QCOMPARE(list(f), QString("KB1|3"));
    }

    // "cf" with stock in the named warehouse takes the goods; without, the
    // goods list of that warehouse is shown and nothing is chosen.
    void handOverSplit()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kOther, "10", "4");
        AnswerNextDialog<TF_Cfkb>([](TF_Cfkb* w) {
            const auto closing = qScopeGuard([w] { w->close(); });
            QCOMPARE(w->cxPage->currentWidget(), w->cf.page);
            QCOMPARE(w->cf.comCk->currentText(), QString("配料仓库"));
            QCOMPARE(w->chosenGoods(), kBolt);
            QCOMPARE(w->cf.tsp->text(), kBolt);
            QCOMPARE(w->cf.kc_sl->text(), QString("10"));
            QCOMPARE(w->cf.zje->text(), QString("4.00"));
            QVERIFY(!w->goodsPanelShown());
        });
        QVERIFY(!Kept(F_Cfkb)->run(SplitBundleRequest{SplitBundleRequest::Mode::Split, kBolt, "配料仓库"}));

        AnswerNextDialog<TF_Cfkb>([](TF_Cfkb* w) {
            const auto closing = qScopeGuard([w] { w->close(); });
            QCOMPARE(w->cf.comCk->currentText(), QString("主仓库"));
            QVERIFY(w->chosenGoods().isEmpty());
            QVERIFY(w->goodsPanelShown());
            QCOMPARE(w->goodsGrid->rowCount(), 0);
        });
        Kept(F_Cfkb)->run(SplitBundleRequest{SplitBundleRequest::Mode::Split, kBolt, "主仓库"});
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // "kb" with goods that has no row in the warehouse: stock, cost and total 0.
    void handOverBundle()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kNut, kMain, "3", "2");
        AnswerNextDialog<TF_Cfkb>([](TF_Cfkb* w) {
            const auto closing = qScopeGuard([w] { w->close(); });
            QCOMPARE(w->cxPage->currentWidget(), w->kb.page);
            QVERIFY(w->kb.docNo().startsWith("KB"));
            QCOMPARE(w->chosenGoods(), kNut);
            QCOMPARE(w->kb.g_name->text(), QString("螺母"));
            QCOMPARE(w->kb.kc_sl->text(), QString("0"));
            QCOMPARE(w->kb.kc_cbj->text(), QString("0.00"));
            QCOMPARE(w->kb.zje->text(), QString("0.00"));

            // Its row in the main warehouse counts once that warehouse is chosen.
            w->kb.comCk->setCurrentIndex(w->kb.comCk->findText("主仓库"));
            QCOMPARE(w->kb.kc_sl->text(), QString("3"));
            QCOMPARE(w->kb.zje->text(), QString("2.00"));
            // A warehouse without a row clears the goods.
            w->kb.comCk->setCurrentIndex(w->kb.comCk->findText("配料仓库"));
            QVERIFY(w->chosenGoods().isEmpty());
            QVERIFY(w->kb.tsp->text().isEmpty());
            QCOMPARE(w->kb.kc_sl->text(), QString("0"));
            MessageRecorder messages;
            w->nextClick(w->kb);
            QCOMPARE(messages.texts(), QStringList{"捆绑成的商品不存在，请选择捆绑成的商品！"});
        });
        QVERIFY(!Kept(F_Cfkb)->run(SplitBundleRequest{SplitBundleRequest::Mode::Bundle, kNut, "配料仓库"}));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The whole split: goods taken from the list, the split's warehouse changed
    // away and back, lines that follow the date, the preview with the head
    // locked, back, forward, and the posting that starts a fresh document.
    void splitThroughThePreview()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        MessageRecorder messages;
        TF_Cfkb* w = Kept(F_Cfkb);
        w->show();
        TF_Cfkb::Entry& e = w->cf;
        QVERIFY(!e.btnNext->isEnabled());
        QVERIFY(e.btnModi->isHidden());

        w->openGoodsList(e);
        QVERIFY(w->goodsPanelShown());
        QCOMPARE(w->goodsGrid->rowCount(), 1);
        w->takeGoodsRow();
        QCOMPARE(w->chosenGoods(), kBolt);
        e.tsl->setValue(Money(3));
        QCOMPARE(e.zje->text(), QString("12.00"));

        // A warehouse where the source has no row clears it and the quantity.
        e.comCk->setCurrentIndex(e.comCk->findText("配料仓库"));
        QVERIFY(w->chosenGoods().isEmpty());
        QCOMPARE(e.tsl->value(), Money(1));
        w->nextClick(e);
        QCOMPARE(messages.texts(), QStringList{"被拆分商品不存在，请选择被拆分商品！"});
        e.comCk->setCurrentIndex(e.comCk->findText("主仓库"));
        w->openGoodsList(e);
        w->takeGoodsRow();
        e.tsl->setValue(Money(3));

        Line(CfkbKind::Split, e.docNo(), kNut, kOther, "6", "1.5");
        Line(CfkbKind::Split, e.docNo(), kFree, kMain, "2", "1");
        w->reloadLines(e);
        QVERIFY(e.btnNext->isEnabled());
        QVERIFY(!e.btnModi->isHidden());
        // A line changed through its dialog, which starts at what was saved.
        e.lines->query()->locate("g_sn", kFree);
        AnswerNextDialog<TF_Cfkb_Sele>([](TF_Cfkb_Sele* s) {
            const auto confirm = qScopeGuard([s] { s->btnOK->click(); });
            QCOMPARE(s->tsl->value(), Money(2));
            QCOMPARE(s->tgpjjj->value(), Money(1));
            s->tsl->setValue(Money(3));
            s->comCk->setCurrentIndex(s->comCk->findText("配料仓库"));
        });
        w->btnModiClick(e);
        QCOMPARE(Rows("select ck_sn, cf_dj, cf_sl, cf_zje from kzm_cfsp where g_sn=?", {kFree}),
                 QStringList{kOther + "|1|3|3"});
        QCOMPARE(e.lines->query()->str("g_sn"), kFree);
        const QString first = e.docNo();
        e.date->setDate(QDate::currentDate().addDays(-1));
        QVERIFY(e.docNo() != first);
        QCOMPARE(e.gldjh->text(), e.docNo());
        QCOMPARE(e.lines->rowCount(), 2);
        QCOMPARE(SplitBundleLineCount(CfkbKind::Split, first), 0);

        messages.clear();
        w->nextClick(e);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(e.panels->currentIndex(), 1);
        QCOMPARE(e.preview->rowCount(), 3);
        QVERIFY(!e.comCk->isEnabled() && !e.tsl->isEnabled() && !e.date->isEnabled());
        QVERIFY(e.tsp->isReadOnly());
        e.btnPrev->click();
        QCOMPARE(e.panels->currentIndex(), 0);
        QVERIFY(e.comCk->isEnabled() && !e.tsp->isReadOnly());
        w->nextClick(e);

        const QString no = e.docNo();
        QVERIFY(w->okClick(e));
        QCOMPARE(Rows("select gl_djh, ck_sn, g_sn, cf_cbj, cf_sl, u_sn from kzm_cfd"),
                 QStringList{no + "|" + kMain + "|" + kBolt + "|4|3|" + kHandler});
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=? and ck_sn=?", {kBolt, kMain}), QString("7"));
        QCOMPARE(e.panels->currentIndex(), 0);
        QVERIFY(e.docNo() != no && e.docNo().startsWith("CF"));
        QVERIFY(w->chosenGoods().isEmpty());
        QCOMPARE(e.lines->rowCount(), 0);
        QVERIFY(!e.btnNext->isEnabled());
        w->close();
    }

    // The query tab: this month's splits with the lines of the first; the
    // filter dialog's warehouse stays for the bundles.
    void queryTab()
    {
        TestDatabase db;
        SeedGoods();
        const QString today = Today();
        ExecSql("insert into kzm_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name) values "
                "('CF1', ?, ?, ?, 2, 5, ?, 'admin'), ('CF2', ?, ?, ?, 3, 1, ?, 'admin')",
                {kMain, today, kBolt, kHandler, kOther, today, kNut, kHandler});
        Line(CfkbKind::Split, "CF2", kFree, kMain, "2", "1");
        ExecSql("insert into kzm_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, u_sn, a_name) values "
                "('KB1', ?, ?, ?, 1, 1, ?, 'admin'), ('KB2', ?, ?, ?, 1, 2, ?, 'admin')",
                {kMain, today, kBolt, kHandler, kOther, today, kNut, kHandler});
        TF_Cfkb* w = Kept(F_Cfkb);
        w->show();
        w->cxPage->setCurrentIndex(2);
        QCOMPARE(w->cxGridCfd->rowCount(), 2);
        QCOMPARE(w->cfdjbh->text(), QString("CF2"));
        QCOMPARE(w->cxGridCfsp1->rowCount(), 1);
        QCOMPARE(w->cxGridCfd->footerValue("zje"), Money(13));

        AnswerNextDialog<TF_Cfkb_Cx>([](TF_Cfkb_Cx* d) {
            QCOMPARE(d->ckname->text(), QString("拆分仓库："));
            QCOMPARE(d->comCk->currentText(), QString("所有仓库"));
            d->comCk->setCurrentIndex(d->comCk->findText("配料仓库"));
            d->btnOk->click();
        });
        w->btn_DeleClick();
        QCOMPARE(w->cxGridCfd->rowCount(), 1);
        w->comType->setCurrentIndex(1);
        QCOMPARE(w->labelType->text(), QString("捆绑时间："));
        QCOMPARE(w->listPanels->currentIndex(), 1);
        QCOMPARE(w->cxGridKbd->rowCount(), 1);
        QCOMPARE(w->kbdjbh->text(), QString("KB2"));
        // "所有仓库" again lifts the filter.
        AnswerNextDialog<TF_Cfkb_Cx>([](TF_Cfkb_Cx* d) { d->btnExit->click(); });
        w->btn_DeleClick();
        QCOMPARE(w->cxGridKbd->rowCount(), 2);
        QCOMPARE(PendingDialogAnswers(), 0);
        w->close();
    }

    // The split picker lists every usable goods item but the head goods; a
    // line staged with its cost and receiving warehouse is copied onto the
    // document and the staging emptied. Lines staged before are dropped when
    // it opens.
    void splitPicker()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_goods (g_sn, g_name, g_kc, g_jy) values ('00000000', '优惠商品', 0, 0)");
        StockRow(kBolt, kMain, "10", "4");
        const QString no = ReserveSplitBundleNo(CfkbKind::Split, Today());
        StageSplitBundleLine(PostingContext::Current(), no, kFree, Money(1), Money(1), kMain);
        QString listed;
        AnswerNextDialog<TF_Cfkb_Add>([&](TF_Cfkb_Add* d) {
            listed = Listed(d->goodsGrid->query());
            QCOMPARE(d->stagedGrid->rowCount(), 0);
            d->goodsGrid->query()->locate("g_sn", kNut);
            AnswerNextDialog<TF_Cfkb_Sele>([](TF_Cfkb_Sele* s) {
                QCOMPARE(s->tsl->value(), Money(1));
                s->tgpjjj->setValue(Money::fromString("1.25"));
                s->tsl->setValue(Money(4));
                s->comCk->setCurrentIndex(s->comCk->findText("配料仓库"));
                s->btnOK->click();
            });
            d->btnSeleClick();
            QCOMPARE(d->stagedGrid->rowCount(), 1);
            QCOMPARE(d->stagedGrid->query()->str("ck_name"), QString("配料仓库"));
            d->btnOK->click();
        });
        QCOMPARE(PickSplitBundleLines({CfkbKind::Split, no, kBolt, no}).value_or(PickedLines{}).count, 1);
        QCOMPARE(listed, QString(kNut + " " + kFree));
        QCOMPARE(Rows("select g_sn, ck_sn, cf_dj, cf_sl, cf_zje from kzm_cfsp where gl_djh=?", {no}),
                 QStringList{kNut + "|" + kOther + "|1.25|4|5"});
        QCOMPARE(QueryInt("select count(*) from kzm_tempspxf"), 0);
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The bundle picker lists the stock of its warehouse; a new line starts at
    // the cost of the purchase-price rule; a staged line modified after the
    // warehouse changed leaves the new one; closing with "no" drops it.
    void bundlePicker()
    {
        TestDatabase db;
        SeedGoods();
        PurchasePriceRule = "2";
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "3", "1");
        StockRow(kNut, kOther, "5", "1");
        StockRow(kFree, kMain, "2", "1");
        const QString no = ReserveSplitBundleNo(CfkbKind::Bundle, Today());
        Line(CfkbKind::Bundle, no, kFree, kMain, "1", "1");
        QStringList listed;
        MessageRecorder messages;
        messages.answer(MsgAnswer::No);
        AnswerNextDialog<TF_Cfkb_Add2>([&](TF_Cfkb_Add2* d) {
            listed << Listed(d->goodsGrid->query());
            d->comCk->setCurrentIndex(d->comCk->findText("配料仓库"));
            listed << Listed(d->goodsGrid->query());
            AnswerNextDialog<TF_Cfkb_Sele2>([](TF_Cfkb_Sele2* s) {
                QCOMPARE(s->tgpjjj->value(), Money::fromString("2.5"));
                s->btnOK->click();
            });
            d->btnSeleClick();
            QCOMPARE(Rows("select ghs_sn, ts_dj, ts_sl from kzm_tempspxf"), QStringList{kOther + "|2.5|1"});
            d->comCk->setCurrentIndex(d->comCk->findText("主仓库"));
            AnswerNextDialog<TF_Cfkb_Sele2>([](TF_Cfkb_Sele2* s) {
                s->tsl->setValue(Money(0));
                s->btnOK->click(); // refused: stays open
                s->tsl->setValue(Money(2));
                s->btnOK->click();
            });
            d->btnModiClick();
            QCOMPARE(Rows("select ghs_sn, ts_dj, ts_sl, ts_zje from kzm_tempspxf"), QStringList{kMain + "|2.5|2|5"});
            d->close();
        });
        QCOMPARE(PickSplitBundleLines({CfkbKind::Bundle, no, kBolt, no}).value_or(PickedLines{}).count, 0);
        QCOMPARE(listed, QStringList({kNut + " " + kFree, kNut}));
        QCOMPARE(messages.texts(), QStringList({"数量不能为0！", "当前单据还未保存，是否保存？"}));
        QCOMPARE(QueryInt("select count(*) from kzm_tempspxf"), 0);
        QCOMPARE(Rows("select g_sn from kzm_kbsp where gl_djh=?", {no}), QStringList{kFree});
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The stock query and the sales picker open the window through the
    // registered opener, on the tab and goods they hand over.
    void openedThroughTheOpener()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kNut, kMain, "3", "2");
        QVERIFY(!OpenerAvailable<SplitBundleRequest>()); // until the window registers
        RegisterSplitBundleOpener();
        QVERIFY(OpenerAvailable<SplitBundleRequest>());
        QString tab, goods, stock;
        AnswerNextDialog<TF_Cfkb>([&](TF_Cfkb* w) {
            tab = w->cxPage->tabText(w->cxPage->currentIndex());
            goods = w->chosenGoods();
            stock = w->kb.kc_sl->text();
            w->close();
        });
        QVERIFY(OpenWindowFor(nullptr, SplitBundleRequest{SplitBundleRequest::Mode::Bundle, kNut, "主仓库"}));
        QCOMPARE(tab, QString("商品捆绑"));
        QCOMPARE(goods, kNut);
        QCOMPARE(stock, QString("3"));
        // The next plain showing is a split again.
        AnswerNextDialog<TF_Cfkb>([&](TF_Cfkb* w) {
            tab = w->cxPage->tabText(w->cxPage->currentIndex());
            goods = w->chosenGoods();
            w->close();
        });
        OpenSplitBundle(nullptr);
        QCOMPARE(tab, QString("商品拆分"));
        QVERIFY(goods.isEmpty());
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The window shown through run answers with the documents posted while it
    // was open, and with nothing when none was.
    void runGivesThePostedDocuments()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        QStringList posted;
        AnswerNextDialog<TF_Cfkb>([&posted](TF_Cfkb* w) {
            const auto closing = qScopeGuard([w] { w->close(); });
            TF_Cfkb::Entry& e = w->cf;
            for (int i = 0; i < 2; ++i) {
                w->openGoodsList(e);
                w->takeGoodsRow();
                Line(CfkbKind::Split, e.docNo(), kNut, kOther, "2", "1");
                w->reloadLines(e);
                w->nextClick(e);
                posted << e.docNo();
                QVERIFY(w->okClick(e));
            }
        });
        const std::optional<PostedSplitBundles> result = OpenSplitBundle(nullptr);
        QCOMPARE(posted.size(), 2);
        QVERIFY(result);
        QCOMPARE(result->numbers, posted);

        AnswerNextDialog<TF_Cfkb>([](TF_Cfkb* w) { w->close(); });
        QVERIFY(!OpenSplitBundle(nullptr));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // Deleting the last line hides the line buttons and disables the next step.
    void deletingTheLastLine()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Cfkb* w = Kept(F_Cfkb);
        w->show();
        w->cxPage->setCurrentWidget(w->kb.page);
        TF_Cfkb::Entry& e = w->kb;
        Line(CfkbKind::Bundle, e.docNo(), kNut, kMain, "1", "1");
        w->reloadLines(e);
        QVERIFY(e.btnNext->isEnabled());
        w->btnDeleClick(e);
        QCOMPARE(messages.texts(), QStringList{"您确定要删除该商品信息吗？"});
        QVERIFY(!e.btnNext->isEnabled());
        QVERIFY(e.btnDele->isHidden());
        // Leaving the window gives the number up.
        const QString no = e.docNo();
        w->close();
        QVERIFY(!HoldsDocNo(no));
    }
};

KZM_TEST(TestSplitBundleWindow)

} // namespace test_split_bundle_window

#include "test_split_bundle_window.moc"
