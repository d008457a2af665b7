// The goods sales statistics window: the first tab runs only its visible
// view, "过滤" holds until confirmed again and outlives the window's next
// showing while the customer does not, the window's warehouse and the held
// one both apply, a customer of the customer tab restricts the first tab,
// the partner edits take a pick as the condition and a typed text as a
// keyword, the advanced queries apply by either button, the document preview
// by the number's prefix, the single-goods analysis only from a goods list.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "masterdata/partnerpanel.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "previews.h"
#include "statistics/spxstj.h"
#include "statistics/spxstj_cx.h"
#include "statistics/spxstj_fx.h"
#include "statistics/spxstj_ghs.h"
#include "statsfixture.h"
#include "statsgrids.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_sales_stats_window {

using namespace statistics;
using namespace stats_test;

namespace {

void SetMarch(PeriodPair* p)
{
    p->from->setDate(QDate(2024, 3, 1));
    p->to->setDate(QDate(2024, 3, 31));
}

QStringList Statements(const std::function<void()>& act)
{
    QStringList out;
    SetStatementHook([&](const QString& sql) {
        if (sql.contains("kzm_goodslist")) out << sql;
    });
    act();
    SetStatementHook({});
    return out;
}

} // namespace

class TestSalesStatsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetStatementHook({});
        DropDialogAnswers();
        delete F_Spxstj;
        delete F_Spxstj_Cx;
        delete F_Spxstj_Ghs;
        delete F_Spxstj_Kh;
        delete F_Spxstj_Fx;
    }

    void firstTabViewsAndConditions()
    {
        TestDatabase db;
        SalesHistory h;
        TF_Spxstj* w = Kept(F_Spxstj);
        w->show();
        QCOMPARE(w->cxPage->currentIndex(), 0);
        QCOMPARE(w->tsplb1->text(), QString("所有类别"));
        SetMarch(w->period1);
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1View->rowCount(), 6);

        // A sub-tab runs its own statement only.
        QStringList run = Statements([&] { w->cxPage2->setCurrentIndex(TF_Spxstj::GoodsView); });
        QCOMPARE(run.size(), 1);
        QVERIFY(run[0].contains("group by gl.g_sn"));
        QCOMPARE(Column(w->cxGrid2View, "sl"), (QStringList{"9", "8", "1"}));

        // Returns only, confirmed in "过滤": it holds for every later run.
        AnswerNextDialog<TF_Spxstj_Cx>([](TF_Spxstj_Cx* d) {
            QCOMPARE(d->windowTitle(), QString("过滤"));
            QCOMPARE(d->comUser->itemText(0), QString("所有员工"));
            d->comDj->setCurrentIndex(d->comDj->findText("退货单"));
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid2View, "sl"), QStringList{"-2"});
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid2View, "sl"), QStringList{"-2"});
        // Shown again: the held kind still applies.
        w->close();
        w->show();
        SetMarch(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "gl_sl"), QStringList{"-2"});

        // A customer typed in the dialog and never picked; all kinds again.
        AnswerNextDialog<TF_Spxstj_Cx>([](TF_Spxstj_Cx* d) {
            QCOMPARE(d->comDj->currentText(), QString("退货单")); // the kind carries over
            d->comDj->setCurrentIndex(0);
            QTest::keyClicks(d->tKh, "DFBH");
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid1View, "ghs_name"), (QStringList{"东方百货", "东方百货"}));
        // Left by "退出": the held conditions stay, the customer is gone.
        AnswerNextDialog<TF_Spxstj_Cx>([](TF_Spxstj_Cx* d) { d->btnExit->click(); });
        w->btn_Search1Click();
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1View->rowCount(), 6);

        // The held warehouse and the window's own box both apply.
        AnswerNextDialog<TF_Spxstj_Cx>([](TF_Spxstj_Cx* d) {
            d->comCk->setCurrentIndex(d->comCk->findText("配料仓库"));
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(w->comCk->currentText(), QString("配料仓库"));
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        w->comCk->setCurrentIndex(w->comCk->findText("主仓库"));
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        w->comCk->setCurrentIndex(0);
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        QCOMPARE(w->heldConditions().warehouseName, QString("配料仓库"));
        AnswerNextDialog<TF_Spxstj_Cx>([](TF_Spxstj_Cx* d) { d->btnOk->click(); });
        w->btn_Search1Click();
        QCOMPARE(w->cxGrid1View->rowCount(), 6);

        // The class chart: title with the warehouse, bars then a pie; no
        // analysis, no export and no preview there.
        w->cxPage2->setCurrentIndex(TF_Spxstj::ChartView);
        QueryChart* chart = w->cxTab24->chart;
        QCOMPARE(chart->labels(), (QStringList{"紧固件", "螺母类", "工具"}));
        QCOMPARE(chart->values(), (QList<Money>{Money(45), Money(16), Money(60)}));
        QCOMPARE(chart->title(), QString("分类销售额(2024-03-01至2024-03-31) 统计仓库：所有仓库"));
        QCOMPARE(chart->axisTitle(), QString("销售额(元)"));
        w->cxTab24->rBzt->setChecked(true);
        QCOMPARE(chart->kind(), QueryChart::Kind::Pie);
        {
            PreviewRecorder previews;
            w->btn_FxClick();
            w->btn_ExportClick();
            w->btn_PrinClick();
            w->btn_ChaKanClick();
            QCOMPARE(previews.count(), 0);
            QCOMPARE(PendingDialogAnswers(), 0);
        }
    }

    // The reports of the first tab and the printed forms of a sale and a return.
    void reportsAndDocuments()
    {
        TestDatabase db;
        SalesHistory h;
        TF_Spxstj* w = Kept(F_Spxstj);
        w->show();
        SetMarch(w->period1);
        w->btnSearch1->click();
        PreviewRecorder previews;
        w->btn_PrinClick();
        QVERIFY(previews.last().text.contains("销售统计报表"));
        QVERIFY(previews.last().text.contains("统计日期：2024-03-01 至 2024-03-31"));
        QVERIFY(previews.last().text.contains("统计仓库：所有仓库"));
        QCOMPARE(previews.last().var("date2"), QString("2024-03-31"));
        Query* lines = w->cxGrid1View->query();
        QVERIFY(lines->locate("gl_kdrq", "2024-03-12"));
        const QString returnNo = lines->str("gl_djh");
        QVERIFY(returnNo.startsWith("XT"));
        w->btn_ChaKanClick();
        QVERIFY(previews.last().text.contains(returnNo));
        QVERIFY(previews.last().text.contains("华南商贸"));
        QVERIFY(lines->locate("gl_kdrq", "2024-03-15"));
        const QString saleNo = lines->str("gl_djh");
        w->btn_ChaKanClick();
        QVERIFY(previews.last().text.contains(saleNo));
        QVERIFY(previews.last().text.contains("东方百货"));
        QCOMPARE(previews.count(), 3);

        // The analysis of the goods of the current row of a goods list.
        w->cxPage2->setCurrentIndex(TF_Spxstj::GoodsView);
        QVERIFY(w->cxGrid2View->query()->locate("g_sn", kNut));
        QString shown;
        AnswerNextDialog<TF_Spxstj_Fx>([&](TF_Spxstj_Fx* f) {
            shown = f->spmc->text();
            f->btn_Exit->click();
        });
        w->btn_FxClick();
        QCOMPARE(shown, QString("螺母"));
        // The class view has no goods to analyse.
        w->cxPage2->setCurrentIndex(TF_Spxstj::ClassView);
        w->btn_FxClick();
        QCOMPARE(PendingDialogAnswers(), 0);
    }

    // The supplier tab: a pick is the condition, typed text a keyword, the
    // all box every supplier; the advanced query applies by either button.
    void supplierTab()
    {
        TestDatabase db;
        SalesHistory h;
        ExecSql("update kzm_ghsxx set z_name='省会地区' where ghs_sn=?", {kLi});
        TF_Spxstj* w = Kept(F_Spxstj);
        w->show();
        w->cxPage->setCurrentIndex(TF_Spxstj::SupplierTab);
        QCOMPARE(w->tghs->text(), QString("全部供货商"));
        SetMarch(w->period2);
        w->btnSearch2->click();
        QVERIFY(Column(w->cxGrid21View, "ghs_name").contains("李氏_工具"));
        // A click on a supplier row lists the lines of its goods.
        w->cxGrid21View->setCurrentRow(int(Column(w->cxGrid21View, "ghs_name").indexOf("华东五金")));
        QCOMPARE(w->ghsname->text(), QString("华东五金"));
        QCOMPARE(w->cxGrid22View->rowCount(), 6);

        w->tghs->clear();
        QTest::keyClicks(w->tghs, "HDWJ");
        QVERIFY(!w->RzPanel_Ghs->isHidden());
        w->btnSearch2->click();
        QCOMPARE(Column(w->cxGrid21View, "ghs_name"), QStringList{"华东五金"});
        QCOMPARE(w->cxGrid22View->rowCount(), 6);
        w->RzPanel_Ghs->filter("李氏");
        w->RzPanel_Ghs->choose();
        QCOMPARE(w->tghs->text(), QString("李氏_工具"));
        QCOMPARE(Column(w->cxGrid21View, "ghs_name"), QStringList{"李氏_工具"});
        QCOMPARE(w->cxGrid22View->rowCount(), 0);
        w->chkGhsAll->setChecked(true);
        QCOMPARE(w->tghs->text(), QString("全部供货商"));
        QVERIFY(Column(w->cxGrid21View, "ghs_name").size() >= 3);

        AnswerNextDialog<TF_Spxstj_Ghs>([](TF_Spxstj_Ghs* d) {
            d->comDq->setCurrentIndex(d->comDq->findText("省会地区"));
            d->btnExit->click();
        });
        w->btnGjcxClick(true);
        QCOMPARE(Column(w->cxGrid21View, "ghs_name"), QStringList{"李氏_工具"});
        // Entering the tab again starts over.
        w->cxPage->setCurrentIndex(0);
        w->cxPage->setCurrentIndex(TF_Spxstj::SupplierTab);
        QVERIFY(Column(w->cxGrid21View, "ghs_name").size() >= 3);
    }

    // The customer tab: the customer's lines, goods and goods chart; the
    // customer chosen there restricts the first tab until it is shown again.
    void customerTab()
    {
        TestDatabase db;
        SalesHistory h;
        ExecSql("insert into kzm_khtype (kt_sn, kt_name, kt_default) values ('100004', '批发', 0)");
        TF_Spxstj* w = Kept(F_Spxstj);
        w->show();
        w->cxPage->setCurrentIndex(TF_Spxstj::CustomerTab);
        QCOMPARE(w->tkh->text(), QString("全部客户"));
        QVERIFY(w->rMxb->isChecked());
        SetMarch(w->period3);
        w->btnSearch3->click();
        QCOMPARE(Column(w->cxGrid31View, "khname"), (QStringList{"华南商贸", "东方百货"}));
        QCOMPARE(w->khxssp->text(), QString("华南商贸"));
        QCOMPARE(w->cxGrid32View->rowCount(), 3);
        w->rHzb->setChecked(true);
        QCOMPARE(Column(w->cxGrid33View, "xssl"), (QStringList{"8", "7"}));
        w->rTjt->setChecked(true);
        QCOMPARE(w->DBChart61->kind(), QueryChart::Kind::Pie);
        QCOMPARE(w->DBChart61->values(), (QList<Money>{Money(40), Money(14)}));
        w->comNr->setCurrentIndex(1);
        QCOMPARE(w->DBChart61->values(), (QList<Money>{Money(8), Money(7)}));

        w->RzPanel_Kh->filter("东方");
        w->RzPanel_Kh->choose();
        QCOMPARE(Column(w->cxGrid31View, "khname"), QStringList{"东方百货"});
        AnswerNextDialog<TF_Spxstj_Kh>([](TF_Spxstj_Kh* d) {
            QCOMPARE(d->comLx->itemText(0), QString("所有类型"));
            d->comLx->setCurrentIndex(d->comLx->findText("批发"));
            d->btnOk->click();
        });
        w->btnGjcxClick(false);
        QCOMPARE(w->cxGrid31View->rowCount(), 0);
        AnswerNextDialog<TF_Spxstj_Kh>([](TF_Spxstj_Kh* d) { d->btnOk->click(); });
        w->btnGjcxClick(false);

        // Back on the first tab its lists are that customer's.
        w->cxPage->setCurrentIndex(0);
        SetMarch(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "ghs_name"), (QStringList{"东方百货", "东方百货"}));
        w->close();
        w->show();
        SetMarch(w->period1);
        w->btnSearch1->click();
        QCOMPARE(w->cxGrid1View->rowCount(), 6);
    }
};

KZM_TEST(TestSalesStatsWindow)

} // namespace test_sales_stats_window

#include "test_sales_stats_window.moc"
