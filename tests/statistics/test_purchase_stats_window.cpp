// The goods purchase statistics window: a tab runs only its own statistics
// when it becomes current, the conditions of "高级查找" act on one run, a
// typed supplier without a pick is a keyword, the chart tab draws bars or a
// pie of the class summary, and the chart tab has no conditions and no export.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "previews.h"
#include "statistics/spcgtj.h"
#include "statistics/spcgtj_cx.h"
#include "statsfixture.h"
#include "statsgrids.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_purchase_stats_window {

using namespace statistics;
using namespace stats_test;

class TestPurchaseStatsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetStatementHook({});
        delete F_Spcgtj;
        delete F_Spcgtj_Cx;
    }

    void tabsConditionsAndChart()
    {
        TestDatabase db;
        PurchaseHistory h;
        TF_Spcgtj* w = Kept(F_Spcgtj);
        w->show();
        QCOMPARE(w->cxPage->currentIndex(), 0);
        QCOMPARE(w->tsplb->text(), QString("所有类别"));
        w->period->from->setDate(QDate(2024, 3, 1));
        w->period->to->setDate(QDate(2024, 3, 31));
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1View->rowCount(), 4);

        // The list report of the tab, and the printed form of the row's document by its prefix.
        {
            PreviewRecorder previews;
            w->btn_PrinClick();
            QCOMPARE(previews.shown.size(), 1);
            QVERIFY(previews.last().text.contains("商品采购统计"));
            QVERIFY(previews.last().text.contains("采购日期：2024-03-01 至 2024-03-31"));
            QCOMPARE(previews.last().var("date2"), QString("2024-03-31"));
            QVERIFY(w->cxGrid1View->query()->locate("gl_djh", h.return1));
            w->btn_ChaKanClick();
            QVERIFY(w->cxGrid1View->query()->locate("gl_djh", h.receipt2));
            w->btn_ChaKanClick();
            QCOMPARE(previews.shown.size(), 3);
            QVERIFY(previews.shown[1].text.contains(h.return1));
            QVERIFY(previews.shown[2].text.contains(h.receipt2));
            QVERIFY(previews.shown[2].text.contains("李氏_工具"));
        }

        // The summary tab runs its own statement only.
        QStringList statements;
        SetStatementHook([&](const QString& sql) { statements << sql; });
        w->cxPage->setCurrentIndex(1);
        SetStatementHook({});
        QCOMPARE(statements.size(), 1);
        QVERIFY(statements[0].contains("group by gl.g_sn"));
        QCOMPARE(Column(w->cxGrid2View, "g_sn"), (QStringList{kScrew, kNut, kWrench}));

        // Returns only, for this one run.
        AnswerNextDialog<TF_Spcgtj_Cx>([](TF_Spcgtj_Cx* d) {
            d->comDj->setCurrentIndex(d->comDj->findText("退货单"));
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid2View, "sl"), QStringList{"-4"});
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid2View, "g_sn"), (QStringList{kScrew, kNut, kWrench}));

        // A supplier typed and never picked: its short code matches.
        AnswerNextDialog<TF_Spcgtj_Cx>([](TF_Spcgtj_Cx* d) {
            QCOMPARE(d->comDj->currentText(), QString("退货单")); // the kind carries over
            d->comDj->setCurrentIndex(0);
            QTest::keyClicks(d->tGhs, "HDWJ");
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid2View, "g_sn"), (QStringList{kScrew, kNut}));
        // Left by "退出": nothing changes, nothing runs.
        AnswerNextDialog<TF_Spcgtj_Cx>([](TF_Spcgtj_Cx* d) { d->btnExit->click(); });
        statements.clear();
        SetStatementHook([&](const QString& sql) { statements << sql; });
        w->btn_Search1Click();
        SetStatementHook({});
        QVERIFY(!std::any_of(statements.begin(), statements.end(), [](const QString& s) { return s.contains("kzm_goodslist"); }));

        // The chart tab: the class summary as bars, then as a pie.
        w->cxPage->setCurrentIndex(3);
        QueryChart* chart = w->cxTab4->chart;
        QCOMPARE(chart->labels(), (QStringList{"紧固件", "螺母类", "工具"}));
        QCOMPARE(chart->values(), (QList<Money>{Money(31), Money(4), Money(100)}));
        QCOMPARE(chart->kind(), QueryChart::Kind::Bars);
        QCOMPARE(chart->title(), QString("分类采购额(2024-03-01至2024-03-31)"));
        QCOMPARE(chart->axisTitle(), QString("采购额(元)"));
        w->cxTab4->rBzt->setChecked(true);
        QCOMPARE(chart->kind(), QueryChart::Kind::Pie);
        QCOMPARE(chart->labels(), (QStringList{"紧固件", "螺母类", "工具"}));
        // No conditions dialog and no export here: an unanswered dialog would hang.
        w->btn_Search1Click();
        w->btn_ExportClick();
        w->btn_PrinClick();
        QCOMPARE(PendingDialogAnswers(), 0);

        // Showing the window again starts over: first tab, bars, no class.
        w->close();
        w->show();
        QCOMPARE(w->cxPage->currentIndex(), 0);
        QVERIFY(w->cxTab4->rZxt->isChecked());
    }
};

KZM_TEST(TestPurchaseStatsWindow)

} // namespace test_purchase_stats_window

#include "test_purchase_stats_window.moc"
