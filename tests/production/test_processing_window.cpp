// The processing window: the save's refusals in their order before anything
// is asked or written, every way out of the save-mode dialog, the close
// question, the waiting orders' tab with its audit, and the printed order.
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/report.h"
#include "previews.h"
#include "production/cpjg.h"
#include "production/cpjg_add.h"
#include "production/cpjg_pending.h"
#include "production/cpjg_sele.h"
#include "production/engine/cpjg_rules.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_processing_window {

using namespace production;
using namespace production_test;

namespace {

struct WindowFixture {
    TestDatabase db;
    MessageRecorder messages;
    TF_Cpjg* w = nullptr;

    WindowFixture()
    {
        SeedProcessing();
        w = Kept(F_Cpjg);
        w->show();
    }
    ~WindowFixture()
    {
        DropDialogAnswers();
        delete w;
    }
    // A line of the product under the window's number.
    void addLine(const QString& product, const QString& qty)
    {
        const Outcome<qint64> id = AddProcessingProduct(PostingContext::Current(), w->docNo(), product, M(qty));
        QVERIFY2(id, qPrintable(id ? QString() : id.refusal()));
        w->Q_Scjgdlb->refresh();
    }
    // Answers the save-mode dialog with the state chosen and Yes to its question.
    void answerSaveDialog(bool audited)
    {
        AnswerNextDialog<TF_Cpjg_Save>([audited](TF_Cpjg_Save* d) {
            (audited ? d->rbChecked : d->rbUnchecked)->setChecked(true);
            d->btnOKClick();
        });
    }
};

QString Count(const char* table)
{
    return QueryScalar(QStringLiteral("select count(*) from %1").arg(QLatin1StringView(table)));
}

// The product and material lines under the number that no posted header owns.
QString UnsavedLines(const QString& no)
{
    const char* unposted = " where gl_djh=? and not exists (select 1 from kzm_scjgd h where h.gl_djh=?)";
    return QueryScalar(QStringLiteral("select count(*) from kzm_scjgdlb") + unposted, {no, no}) + '|' +
           QueryScalar(QStringLiteral("select count(*) from kzm_scjgdpl") + unposted, {no, no});
}

} // namespace

class TestProcessingWindow : public QObject {
    Q_OBJECT
private slots:
    // Each refusal stops the save before the save-mode dialog: no dialog is
    // shown, nothing is written and the lines stay under the number.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("clear"); // the combo left without a choice
        QTest::addColumn<QString>("message");
        QTest::newRow("no lines, nothing chosen either") << false << "comUser comCk comDept" << "单据中没有业务发生，不能保存！";
        QTest::newRow("handler before warehouse and department") << true << "comUser comCk comDept" << "请选择经办人！";
        QTest::newRow("handler combo on its action item") << true << "action" << "请选择经办人！";
        QTest::newRow("warehouse before department") << true << "comCk comDept" << "请选择仓库！";
        QTest::newRow("department") << true << "comDept" << "请选择生产部门！";
        QTest::newRow("department combo on its action item") << true << "deptAction" << "请选择生产部门！";
    }
    void saveRefusals()
    {
        QFETCH(bool, lines);
        QFETCH(QString, clear);
        QFETCH(QString, message);
        WindowFixture f;
        if (lines) f.addLine("P1", "2");
        for (const QString& name : clear.split(' ')) {
            if (name == "action") f.w->comUser->setCurrentIndex(f.w->comUser->count() - 1);
            else if (name == "deptAction") f.w->comDept->setCurrentIndex(f.w->comDept->count() - 1);
            else f.w->findChild<QComboBox*>(name)->setCurrentIndex(-1);
        }
        AnswerDialogIfShown<TF_Cpjg_Save>([](TF_Cpjg_Save* d) { d->btnOKClick(); });
        QVERIFY(!f.w->btnOKClick());
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(PendingDialogAnswers(), 1); // the save dialog never showed
        for (const char* t : {"kzm_scjgd", "kzm_scjgdwsh", "kzm_goodslist", "kzm_log"}) QCOMPARE(Count(t), QString("0"));
        QCOMPARE(Count("kzm_scjgdlb"), QString(lines ? "1" : "0"));
    }

    // Only the confirmed choices save; every other way out saves nothing and
    // keeps the order on screen. "已审核状态" is the choice each time it shows.
    void saveModeWaysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("posted");  // kzm_scjgd rows
        QTest::addColumn<QString>("waiting"); // kzm_scjgdwsh rows
        QTest::newRow("audited, Yes") << "post yes" << "1" << "0";
        QTest::newRow("unaudited, Yes") << "pending yes" << "0" << "1";
        QTest::newRow("audited, No") << "post no" << "0" << "0";
        QTest::newRow("unaudited, No") << "pending no" << "0" << "0";
        QTest::newRow("取消") << "cancel" << "0" << "0";
        QTest::newRow("Esc") << "esc" << "0" << "0";
        QTest::newRow("close box") << "close" << "0" << "0";
    }
    void saveModeWaysOut()
    {
        QFETCH(QString, way);
        QFETCH(QString, posted);
        QFETCH(QString, waiting);
        WindowFixture f;
        // A dialog left on "未审核状态" earlier shows "已审核状态" again.
        Kept(F_Cpjg_Save)->rbUnchecked->setChecked(true);
        f.addLine("P1", "2");
        const QString no = f.w->docNo();
        bool checkedOnShow = false;
        MessageRecorder& messages = f.messages;
        AnswerNextDialog<TF_Cpjg_Save>([&checkedOnShow, &way, &messages](TF_Cpjg_Save* d) {
            checkedOnShow = d->rbChecked->isChecked();
            if (way.startsWith("pending")) d->rbUnchecked->setChecked(true);
            if (way.endsWith(" no")) messages.answer(MsgAnswer::No);
            if (way.contains(' ')) d->btnOKClick();
            else if (way == "cancel") d->btnCancel->click();
            else if (way == "esc") QTest::keyClick(d, Qt::Key_Escape);
            else d->close();
        });
        QCOMPARE(f.w->btnOKClick(), posted == "1" || waiting == "1");
        QVERIFY(checkedOnShow);
        QCOMPARE(Count("kzm_scjgd"), posted);
        QCOMPARE(Count("kzm_scjgdwsh"), waiting);
        const bool saved = posted == "1" || waiting == "1";
        // A save renews the number; otherwise the order stays as it was.
        QCOMPARE(f.w->docNo() != no, saved);
        QCOMPARE(f.w->lineCount(), saved ? 0 : 1);
        QCOMPARE(UnsavedLines(no), QString(saved ? "0|0" : "1|2"));
    }

    // Yes to the close question closes only when the order was saved.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("save"); // what becomes of the save after Yes
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("yes, save refused: stays open") << int(MsgAnswer::Yes) << "refused" << true << 1;
        QTest::newRow("yes, save-mode cancelled: stays open") << int(MsgAnswer::Yes) << "cancelled" << true << 1;
        QTest::newRow("yes, saved: closes") << int(MsgAnswer::Yes) << "saved" << false << 0;
        QTest::newRow("no: lines removed, closes") << int(MsgAnswer::No) << "" << false << 0;
        QTest::newRow("cancel: stays open") << int(MsgAnswer::Cancel) << "" << true << 1;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, save);
        QFETCH(bool, open);
        QFETCH(int, linesLeft);
        WindowFixture f;
        f.addLine("P1", "2");
        const QString no = f.w->docNo();
        if (save == "refused") f.w->comDept->setCurrentIndex(-1);
        else if (save == "cancelled") AnswerNextDialog<TF_Cpjg_Save>([](TF_Cpjg_Save* d) { d->btnCancel->click(); });
        else if (save == "saved") f.answerSaveDialog(true);
        f.messages.answer(MsgAnswer(answer));
        f.w->close();
        QCOMPARE(f.messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        QCOMPARE(f.w->isVisible(), open);
        QCOMPARE(UnsavedLines(no).section('|', 0, 0).toInt(), linesLeft);
        QCOMPARE(Count("kzm_scjgd"), QString(save == "saved" ? "1" : "0"));
        if (save == "refused") QCOMPARE(f.messages.lastText(), QString("请选择生产部门！"));
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // An order saved unaudited is listed on the second tab with its totals;
    // the audit dialog shows it and posts it, after which it is listed no more.
    void waitingOrderAudited()
    {
        WindowFixture f;
        f.addLine("P1", "2");
        f.addLine("P2", "4");
        const QString no = f.w->docNo();
        f.answerSaveDialog(false);
        QVERIFY(f.w->btnOKClick());
        f.w->cxPage->setCurrentIndex(1);
        QCOMPARE(f.w->Q_Scjgdwsh->recordCount(), 1);
        QCOMPARE(f.w->Q_Scjgdwshlb->recordCount(), 2);
        QCOMPARE(f.w->cxGrid2View->footerValue("zcb").toString(), M("38.4").toString()); // 2 × 8.2 + 4 × 5.5
        AnswerNextDialog<TF_Cpjg_Check>([&](TF_Cpjg_Check* d) {
            QCOMPARE(d->lDjh->text(), no);
            QCOMPARE(d->lZsl->text(), QString("6"));
            QCOMPARE(d->lDue->text(), QString("38.40 元"));
            d->btnCancel->click();
        });
        f.w->btnCheckClick();
        QCOMPARE(Count("kzm_scjgd"), QString("0"));
        AnswerNextDialog<TF_Cpjg_Check>([](TF_Cpjg_Check* d) { d->btnOK->click(); });
        f.w->btnCheckClick();
        QCOMPARE(Rows("select gl_djh from kzm_scjgd"), QStringList{no});
        QCOMPARE(f.w->Q_Scjgdwsh->recordCount(), 0);
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The picker offers products with a formula that are neither on the
    // order nor staged; "确定" copies the staged ones with their materials,
    // closing with No drops them.
    void pickerOffersAndCopies_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("确定 copies") << true;
        QTest::newRow("closed, No drops") << false;
    }
    void pickerOffersAndCopies()
    {
        QFETCH(bool, confirm);
        WindowFixture f;
        f.addLine("P1", "1");
        QStringList offered, offeredAfterStaging;
        MessageRecorder& messages = f.messages;
        AnswerNextDialog<TF_Cpjg_Add>([&offered, &offeredAfterStaging, &messages, confirm](TF_Cpjg_Add* p) {
            for (int r = 0; r < p->goodsGrid->rowCount(); ++r) offered << p->goodsGrid->cellText(r, 0);
            // The class tab of a book without classes lists nothing.
            p->cxPage->setCurrentIndex(1);
            QCOMPARE(p->classTree->topLevelItemCount(), 0);
            QCOMPARE(p->classGrid->rowCount(), 0);
            p->cxPage->setCurrentIndex(0);
            AnswerNextDialog<TF_Cpjg_Sele>([](TF_Cpjg_Sele* d) {
                d->tsl->setValue(M("3"));
                d->btnOK->click();
            });
            p->btnSeleClick();
            for (int r = 0; r < p->goodsGrid->rowCount(); ++r) offeredAfterStaging << p->goodsGrid->cellText(r, 0);
            if (confirm) {
                p->btnOK->click();
            } else {
                messages.answer(MsgAnswer::No);
                p->close();
            }
        });
        f.w->btnAddClick();
        QCOMPARE(offered, QStringList{"P2"});
        QCOMPARE(offeredAfterStaging, QStringList{});
        QCOMPARE(Rows("select g_sn, jg_sl from kzm_scjgdlb where gl_djh=? order by id", {f.w->docNo()}),
                 confirm ? (QStringList{"P1|1", "P2|3"}) : (QStringList{"P1|1"}));
        QCOMPARE(QueryScalar("select count(*) from kzm_scjgdpl where gl_djh=? and g_sn='P2'", {f.w->docNo()}),
                 QString(confirm ? "2" : "0"));
        QCOMPARE(QueryScalar("select count(*) from kzm_tempspxf") + QueryScalar("select count(*) from kzm_scjgdpltmp"),
                 QString("00"));
        QCOMPARE(f.w->lineCount(), confirm ? 2 : 1);
    }

    // A waiting order's line changed on the second tab: its cost follows at
    // the line's unit cost and its materials are rebuilt for the quantity.
    void waitingLineChanged()
    {
        WindowFixture f;
        f.addLine("P1", "2");
        f.answerSaveDialog(false);
        QVERIFY(f.w->btnOKClick());
        f.w->cxPage->setCurrentIndex(1);
        AnswerNextDialog<TF_Cpjg_Sele>([](TF_Cpjg_Sele* d) {
            d->tsl->setValue(M("5"));
            d->btnOK->click();
        });
        f.w->btnModiSh->click();
        QCOMPARE(Rows("select jg_sl, jg_zcb from kzm_scjgdwshlb"), QStringList{"5|41"});
        QCOMPARE(Rows("select pl_gsn, pl_zsl from kzm_scjgdwshpl order by id"), (QStringList{"R1|10", "R2|2.5"}));
        QCOMPARE(f.w->cxGrid2View->footerValue("zsl").toString(), M("5").toString());
    }

    // The printed order carries the header as the window shows it and one row
    // per material line.
    void printedOrder()
    {
        WindowFixture f;
        PreviewRecorder previews;
        f.addLine("P1", "2");
        f.w->previewDj();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("ckName"), f.w->comCk->currentText());
        QCOMPARE(previews.last().var("deName"), f.w->comDept->currentText());
        QCOMPARE(previews.last().var("zsl"), QString("2"));
        QVERIFY(previews.last().text.contains("原料一"));
        QVERIFY(previews.last().text.contains("原料二"));
        QCOMPARE(F_DataModule->Q_GoodsPrin->recordCount(), 2);
    }
};

KZM_TEST(TestProcessingWindow)

} // namespace test_processing_window

#include "test_processing_window.moc"
