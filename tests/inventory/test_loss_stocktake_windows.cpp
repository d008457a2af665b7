// The loss/overflow window hands over to its confirmation and asks the final
// question before it posts; the stocktake entry asks before it changes a
// counted line; the stocktake wizard wants a chosen document.
#include "core/codes.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/bsby.h"
#include "inventory/bsby_add.h"
#include "inventory/bsby_confirm.h"
#include "inventory/bsby_sele.h"
#include "inventory/kcpd.h"
#include "inventory/kcpd_add.h"
#include "inventory/kcpd_pd.h"
#include "inventory/engine/kcpd_posting.h"
#include "inventoryfixture.h"
#include "messages.h"
#include "previews.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QDate>
#include <QDateEdit>
#include <QTabWidget>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_loss_stocktake_windows {

using namespace inventory;

using namespace inventory_test;

namespace {

const QString kFinal = "单据保存后不能修改！是否确认？";

// Stages goods and lets the window's picker copy them onto its document.
void PickThroughPicker(TF_Bsby* w, const QList<QPair<QString, int>>& lines)
{
    for (const auto& [goods, qty] : lines)
        if (!StageLossLine(PostingContext::Current(), w->docNo(), goods, Money(qty), QString())) qFatal("staging refused");
    AnswerNextDialog<TF_Bsby_Add>([](TF_Bsby_Add* d) { d->btnOK->click(); });
    w->btnAddOldClick();
}

} // namespace

class TestLossStocktakeWindows : public QObject {
    Q_OBJECT
private slots:
    // Kept dialogs hold the queries of the database they were made with.
    void cleanup()
    {
        delete F_Bsby_Add.data();
        delete F_Bsby_Sele.data();
        delete F_Bsby_Confirm.data();
        delete F_Kcpd_Add.data();
        delete F_Kcpd_Pd.data();
    }

    void lossSavesThroughConfirmationAndQuestion()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        MessageRecorder messages;
        TF_Bsby* w = Kept(F_Bsby);
        w->show();
        QVERIFY(w->docNo().startsWith("BS"));
        QVERIFY(!w->btnOKClick());
        QCOMPARE(messages.texts(), QStringList{"请选择商品！"});

        // The kind follows the combo while there are no lines.
        w->comDjlx->setCurrentIndex(1);
        QVERIFY(w->docNo().startsWith("BY"));
        QCOMPARE(w->LabelTitle->text(), QString("商品报溢"));
        w->comDjlx->setCurrentIndex(0);
        QVERIFY(w->docNo().startsWith("BS"));

        PickThroughPicker(w, {{kBolt, 3}});
        QCOMPARE(w->lineCount(), 1);
        QVERIFY(!w->comDjlx->isEnabled());
        QCOMPARE(QueryScalar("select bs_dj from kzm_bssp where gl_djh=?", {w->docNo()}), QString("5"));
        {
            // The loss being entered, previewed as it will print.
            PreviewRecorder previews;
            w->previewDocument();
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("title"), QString("商品报损单"));
            QVERIFY2(previews.last().text.contains("螺栓"), qPrintable(previews.last().text));
        }

        // Left with "退出": nothing posted, no question.
        messages.clear();
        AnswerNextDialog<TF_Bsby_Confirm>([](TF_Bsby_Confirm* d) {
            QCOMPARE(d->windowTitle(), QString("报损确认"));
            QCOMPARE(d->cxGrid[0]->rowCount(), 1);
            QCOMPARE(d->cxGrid[0]->query()->money("tmp_kc"), Money(7));
            d->btnExit->click();
        });
        QVERIFY(!w->btnOKClick());
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(QueryInt("select count(*) from kzm_bsd"), 0);

        // Confirmed, then the final question answered no.
        AnswerNextDialog<TF_Bsby_Confirm>([](TF_Bsby_Confirm* d) { d->btnSave->click(); });
        messages.answer(MsgAnswer::No);
        QVERIFY(!w->btnOKClick());
        QCOMPARE(messages.texts(), QStringList{kFinal});
        QCOMPARE(QueryInt("select count(*) from kzm_bsd"), 0);
        QCOMPARE(w->lineCount(), 1);

        // Confirmed and yes: posted, the window ready for the next loss.
        const QString no = w->docNo();
        AnswerNextDialog<TF_Bsby_Confirm>([](TF_Bsby_Confirm* d) { d->btnSave->click(); });
        QVERIFY(w->btnOKClick());
        QCOMPARE(QueryScalar("select gl_djh from kzm_bsd"), no);
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kBolt}), QString("7"));
        QCOMPARE(w->lineCount(), 0);
        QVERIFY(w->docNo() != no);
        QVERIFY(w->comDjlx->isEnabled());
        QCOMPARE(PendingDialogAnswers(), 0);
        delete w;
    }

    // Closing with lines: yes saves, and a refused save keeps the window open.
    void closeQuestionKeepsTheWindowWhenTheSaveIsRefused()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Bsby* w = Kept(F_Bsby);
        w->show();
        PickThroughPicker(w, {{kNut, 2}});
        w->comUser->setCurrentIndex(w->comUser->count() - 1); // "新增经办人....."
        messages.answer(MsgAnswer::Yes);
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(messages.texts(), QStringList({"当前单据还未保存，是否保存？", "请选择经办人！"}));
        // No: the lines go with the number.
        const QString no = w->docNo();
        messages.answer(MsgAnswer::No);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(QueryInt("select count(*) from kzm_bssp where gl_djh=?", {no}), 0);
        delete w;
    }

    void stocktakeEntryAsksBeforeChangingACountedLine()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        MessageRecorder messages;
        TF_Kcpd_Add* w = Kept(F_Kcpd_Add);
        w->request = {};
        w->show();
        const QString no = w->gldjh->text();
        QVERIFY(no.startsWith("PD"));
        QCOMPARE(w->cxGridGoods->rowCount(), 1);
        w->btnOKClick();
        QVERIFY(w->RzPanel_Input->isVisibleTo(w));
        w->tpdsl->setValue(Money(-1));
        w->btnOk2Click();
        QCOMPARE(messages.lastText(), QString("盘点数量不能小于0！"));
        w->tpdsl->setValue(Money(8));
        w->btnOk2Click();
        QCOMPARE(QueryScalar("select pd_sl from kzm_kcpd where gl_djh=?", {no}), QString("8"));
        QVERIFY(!w->comCk->isEnabled());
        // Counted goods are drawn red.
        QCOMPARE(w->cxGridGoods->cellTone(0, 0), GridTone::Red);
        // Picking it again asks; no leaves the line and opens no panel.
        messages.answer(MsgAnswer::No);
        w->btnOKClick();
        QCOMPARE(messages.lastText(), QString("\"螺栓\"在仓库\"主仓库\"中已经存在，是否要修改盘点数量?"));
        QVERIFY(!w->RzPanel_Input->isVisibleTo(w));
        w->btnOKClick(); // yes
        QVERIFY(w->RzPanel_Input->isVisibleTo(w));
        QCOMPARE(w->tpdsl->value(), Money(8));
        delete w;
    }

    // The stocktake window: the open document with its lines, a count changed
    // there and the document's printout; once counted in, the history lists
    // its lines with the difference, and prints the document again.
    void stocktakeListsAndHistory()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        const QString no = ReserveStocktakeNo(PostingContext::Current());
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QVERIFY(AddStocktakeLine(PostingContext::Current(), {no, kBolt, kMain, today, Money(7), "月末"}));
        MessageRecorder messages;
        TF_Kcpd* w = Kept(F_Kcpd);
        w->show();
        QCOMPARE(w->cxGrid1->rowCount(), 1);
        QCOMPARE(w->pddjh->text(), no);
        QCOMPARE(w->cxGrid2->rowCount(), 1);
        QCOMPARE(w->cxGrid2->query()->money("kc_sl"), Money(10));
        w->btnModiClick();
        QCOMPARE(w->tpdsl->value(), Money(7));
        w->tpdsl->setValue(Money(8));
        w->btnOk2Click();
        QCOMPARE(QueryScalar("select pd_sl from kzm_kcpd where gl_djh=?", {no}), QString("8"));
        {
            PreviewRecorder previews;
            w->previewOpenDocument();
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("ckName"), QString("主仓库"));
            QVERIFY2(previews.last().text.contains("螺栓"), qPrintable(previews.last().text));
        }
        ExecSql("update kzm_kcpd set pd_status=1 where gl_djh=?", {no});
        w->cxPage->setCurrentIndex(1);
        w->tdate1->setDate(QDate::currentDate().addDays(-1));
        w->tdate2->setDate(QDate::currentDate());
        w->btnSearch1Click();
        QCOMPARE(w->cxGrid3->rowCount(), 1);
        QCOMPARE(w->cxGrid3->query()->money("cysl"), Money(-2));
        {
            PreviewRecorder previews;
            w->previewHistoryDocument();
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("dNote"), QString("月末"));
            QVERIFY2(previews.last().text.contains("螺栓"), qPrintable(previews.last().text));
        }
        QCOMPARE(messages.texts(), QStringList());
        delete w;
    }

    void wizardWantsAChosenDocument()
    {
        TestDatabase db;
        SeedGoods();
        StockRow(kBolt, kMain, "10", "4");
        StockRow(kNut, kMain, "2", "1");
        const QString no = ReserveStocktakeNo(PostingContext::Current());
        QVERIFY(AddStocktakeLine(PostingContext::Current(), {no, kBolt, kMain, "2024-03-10", Money(7), ""}));
        MessageRecorder messages;
        TF_Kcpd_Pd* w = Kept(F_Kcpd_Pd);
        w->show();
        QCOMPARE(w->cxGrid1->rowCount(), 1);
        w->btnNext1Click();
        QCOMPARE(messages.texts(), QStringList{"请选择盘点单！"});
        QCOMPARE(w->steps->currentIndex(), 0);
        // The tick is stored with the selection row.
        w->cxGrid1->view()->model()->setData(w->cxGrid1->view()->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        QCOMPARE(QueryInt("select count(*) from kzm_kcpdtemp where pd_status<>0"), qint64(1));
        w->btnNext1Click();
        QCOMPARE(w->steps->currentIndex(), 1);
        QCOMPARE(w->RzGroup2->title(), QString("所选盘点商品(共选中了1个盘点单，下列为已选盘点单的汇总记录)"));
        // "未盘商品": the goods in stock that no open stocktake counted.
        w->btnWpspClick();
        QCOMPARE(w->steps->currentIndex(), 2);
        QCOMPARE(w->cxGrid3->rowCount(), 1);
        QCOMPARE(w->cxGrid3->query()->str("g_sn"), kNut);
        QCOMPARE(w->cxGrid3->query()->money("kc_sl"), Money(2));
        w->steps->setCurrentIndex(1);
        w->btnNext2Click();
        QCOMPARE(w->cxGrid4->rowCount(), 1);
        QCOMPARE(w->cxGrid4->query()->money("cysl"), Money(-3));
        messages.clear();
        w->btnXzkcClick();
        QCOMPARE(messages.texts().last(), QString("库存修正完成！"));
        QVERIFY(!w->btnXzkc->isEnabled());
        QCOMPARE(w->cxGrid4->rowCount(), 0);
        QCOMPARE(QueryScalar("select kc_sl from kzm_kcsp where g_sn=?", {kBolt}), QString("7"));
        delete w;
    }
};

KZM_TEST(TestLossStocktakeWindows)

} // namespace test_loss_stocktake_windows

#include "test_loss_stocktake_windows.moc"
