// The salesperson statistics windows: opened on a person's name under their
// rights, the lines of the current document, the conditions of the dialogs
// kept until confirmed again while the partner picked goes with the window's
// next showing (the purchase window's also with a change of tab), the
// performance tab starting afresh each time it is entered, with its
// customer breakdown, chart and printed lists.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "platform/chart.h"
#include "platform/filedialogs.h"
#include "platform/grid.h"
#include "previews.h"
#include "salespersonfixture.h"
#include "statistics/salespersonstats.h"
#include "statistics/ywycgtj.h"
#include "statistics/ywycgtj_cx.h"
#include "statistics/ywyxstj.h"
#include "statistics/ywyxstj_cx.h"
#include "statsgrids.h"
#include "testmain.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_salesperson_stats_window {

using namespace statistics;
using namespace stats_test;

namespace {

void SetStatisticsRights(const QString& rights)
{
    if (QueryScalar("select count(*) from kzm_role where r_sn='100002'") == "0")
        ExecSql("insert into kzm_role (r_sn, r_name) values ('100002', '测试')");
    ExecSql("update kzm_role set tjgl=? where r_sn='100002'", {rights});
    CurrentOperatorRole = QStringLiteral("100002");
}

void March(PeriodPair* p)
{
    p->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
}

} // namespace

class TestSalespersonStatsWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete F_Ywycgtj;
        delete F_Ywycgtj_Cx;
        delete F_Ywyxstj;
        delete F_Ywyxstj_Cx;
    }

    // Each window asks for its own right; with it, the person of the request
    // is chosen and restricts the lists.
    void openedOnAPerson()
    {
        TestDatabase db;
        SalespersonHistory h;
        MessageRecorder msgs;
        SetStatisticsRights("1101101111");
        OpenSalespersonPurchaseStats(nullptr, {"李四"});
        OpenSalespersonSalesStats(nullptr, {"李四"});
        QCOMPARE(msgs.texts(), (QStringList{"您没有权限进行业务员采购统计！", "您没有权限进行业务员销售统计！"}));
        QVERIFY(!F_Ywycgtj && !F_Ywyxstj);

        SetStatisticsRights("0010010000");
        QStringList purchase, sales;
        AnswerNextDialog<TF_Ywycgtj>([&](TF_Ywycgtj* w) {
            QCOMPARE(w->comUser->currentText(), QString("李四"));
            March(w->period);
            w->btnSearch1->click();
            purchase = Column(w->cxGrid1View, "djh");
            w->close();
        });
        OpenSalespersonPurchaseStats(nullptr, {"李四"});
        QCOMPARE(purchase, (QStringList{h.payment, h.receipt2}));
        AnswerNextDialog<TF_Ywyxstj>([&](TF_Ywyxstj* w) {
            QCOMPARE(w->comUser->currentText(), QString("李四"));
            March(w->period1);
            w->btnSearch1->click();
            sales = Column(w->cxGrid1View, "djh");
            w->close();
        });
        OpenSalespersonSalesStats(nullptr, {"李四"});
        QCOMPARE(sales, (QStringList{h.advance, h.sale3, h.collection, h.sale2}));
        QCOMPARE(msgs.texts().size(), 2);

        // Opened from the main window afterwards: everybody again.
        TF_Ywycgtj* w = Kept(F_Ywycgtj);
        w->show();
        QCOMPARE(w->comUser->currentIndex(), 0);
        QCOMPARE(w->comUser->currentText(), QString("所有业务员"));
    }

    void purchaseWindow()
    {
        TestDatabase db;
        SalespersonHistory h;
        TF_Ywycgtj* w = Kept(F_Ywycgtj);
        w->show();
        March(w->period);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), (QStringList{h.payment, h.return1, h.receipt2, h.receipt1}));
        // The payment first: no lines.
        QCOMPARE(w->Label4->text(), h.payment + "  李四  ");
        QVERIFY(!w->cxGrid11View->query()->active());
        QVERIFY(w->cxGrid1View->query()->locate("djh", h.receipt1));
        w->setYwyDetailList();
        QCOMPARE(w->Label4->text(), h.receipt1 + "  张三  华东五金");
        QCOMPARE(Column(w->cxGrid11View, "g_sn"), (QStringList{kScrew, kNut}));

        // The list and the forms of the rows: a receipt, the payment's voucher.
        {
            PreviewRecorder previews;
            w->btn_PrinClick();
            QVERIFY(previews.last().text.contains("业务员采购单据表"));
            QVERIFY(previews.last().text.contains("统计日期：2024-03-01 至 2024-03-31"));
            w->btn_ChaKanClick();
            QVERIFY(previews.last().text.contains(h.receipt1));
            QVERIFY(w->cxGrid1View->query()->locate("djh", h.payment));
            w->btn_ChaKanClick();
            QCOMPARE(previews.count(), 3);
            QVERIFY(previews.last().var("bTitle").endsWith("付款单"));
        }

        // Receipts of 华东五金: the kind stays, the supplier goes with a
        // change of tab and with the next showing.
        AnswerNextDialog<TF_Ywycgtj_Cx>([](TF_Ywycgtj_Cx* d) {
            d->comDj->setCurrentIndex(d->comDj->findText("进货单"));
            d->RzPanel_Ghs->onChosen(kEast, "华东五金");
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), QStringList{h.receipt1});
        w->cxPage->setCurrentIndex(TF_Ywycgtj::JournalTab);
        QCOMPARE(Column(w->cxGrid2View, "g_sn"), (QStringList{kScrew, kNut, kWrench}));
        w->cxPage->setCurrentIndex(TF_Ywycgtj::GoodsTab);
        QCOMPARE(Column(w->cxGrid3View, "sl"), (QStringList{"1100", "20", "2"}));
        AnswerNextDialog<TF_Ywycgtj_Cx>([](TF_Ywycgtj_Cx* d) {
            d->comDj->setCurrentIndex(d->comDj->findText("进货单"));
            d->RzPanel_Ghs->onChosen(kEast, "华东五金");
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid3View, "sl"), (QStringList{"1100", "20"}));
        w->close();
        w->show();
        QCOMPARE(w->cxPage->currentIndex(), 0);
        March(w->period);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), (QStringList{h.receipt2, h.receipt1}));

        // The dialog's member becomes the bar's; the all-items clear the conditions.
        AnswerNextDialog<TF_Ywycgtj_Cx>([](TF_Ywycgtj_Cx* d) {
            QCOMPARE(d->comDj->currentText(), QString("进货单"));
            d->comDj->setCurrentIndex(0);
            d->comUser->setCurrentIndex(d->comUser->findText("李四"));
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(w->comUser->currentText(), QString("李四"));
        QCOMPARE(Column(w->cxGrid1View, "djh"), (QStringList{h.payment, h.receipt2}));
        AnswerNextDialog<TF_Ywycgtj_Cx>([](TF_Ywycgtj_Cx* d) { d->btnOk->click(); });
        w->btn_Search1Click();
        QCOMPARE(w->comUser->currentIndex(), 0);
        QCOMPARE(Column(w->cxGrid1View, "djh").size(), 4);
    }

    void salesWindow()
    {
        TestDatabase db;
        SalespersonHistory h;
        TF_Ywyxstj* w = Kept(F_Ywyxstj);
        w->show();
        March(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "djh").size(), 7);
        QVERIFY(w->cxGrid1View->query()->locate("djh", h.sale1));
        w->setYwyDetailList();
        QCOMPARE(w->Label4->text(), h.sale1 + "  张三  华南商贸");
        QCOMPARE(Column(w->cxGrid11View, "sl"), QStringList{"1000"});

        // The goods tab: the first item's history of every period; no conditions there.
        w->cxPage2->setCurrentIndex(TF_Ywyxstj::GoodsView);
        QCOMPARE(w->spxsmx->text(), QString("螺丝"));
        QCOMPARE(Column(w->cxGrid21View, "gl_djh"), (QStringList{h.sale1, h.sale3, h.april, h.return2}));
        w->btn_Search1Click();
        QCOMPARE(PendingDialogAnswers(), 0);

        // Returns only, then 东方百货's documents: the kind stays when the
        // window is shown again, the customer does not.
        w->cxPage2->setCurrentIndex(TF_Ywyxstj::DocumentsView);
        AnswerNextDialog<TF_Ywyxstj_Cx>([](TF_Ywyxstj_Cx* d) {
            QVERIFY(d->comUser->isHidden());
            d->comDj->setCurrentIndex(d->comDj->findText("退货单"));
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), QStringList{h.return2});
        w->close();
        w->show();
        March(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), QStringList{h.return2});
        AnswerNextDialog<TF_Ywyxstj_Cx>([](TF_Ywyxstj_Cx* d) {
            d->comDj->setCurrentIndex(0);
            d->RzPanel_Kh->onChosen(kEastStore, "东方百货");
            d->btnOk->click();
        });
        w->btn_Search1Click();
        QCOMPARE(Column(w->cxGrid1View, "djh"), (QStringList{h.collection, h.sale2}));
        w->close();
        w->show();
        March(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "djh").size(), 7);

        // The printed list goes person by person, and the grid keeps that order.
        {
            PreviewRecorder previews;
            w->btn_PrinClick();
            QVERIFY(previews.last().text.contains("所有员工销售明细单据表"));
            QCOMPARE(Column(w->cxGrid1View, "uname"), (QStringList{"张三", "张三", "张三", "李四", "李四", "李四", "李四"}));
        }
    }

    void performanceTab()
    {
        TestDatabase db;
        SalespersonHistory h;
        TF_Ywyxstj* w = Kept(F_Ywyxstj);
        w->show();
        w->cxPage->setCurrentIndex(TF_Ywyxstj::PerformanceTab);
        const QDate today = QDate::currentDate();
        QCOMPARE(w->period2->from->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w->comUser1->currentText(), QString("所有员工"));
        March(w->period2);
        w->btnSearch2->click();
        QCOMPARE(Column(w->cxGrid4View, "tcje"), (QStringList{"380", "21.6"}));
        // The breakdown of the current person.
        QCOMPARE(w->ywmx->text(), QString("张三"));
        QCOMPARE(Column(w->cxGrid5View, "sfje"), QStringList{"7600"});
        QVERIFY(w->cxGrid4View->query()->locate("u_name", "李四"));
        w->setYwyDetailList3();
        QCOMPARE(Column(w->cxGrid5View, "kh_name"), (QStringList{"东方百货", ""}));
        {
            PreviewRecorder previews;
            w->btn_Prin2Click();
            QVERIFY(previews.last().text.contains("业务员业绩统计"));
            QVERIFY(previews.last().text.contains("380"));
        }

        // The grid's right-click menu exports the performance table.
        QStringList saved;
        const QString path = db.path() + "/业绩.xls";
        SetFileDialogHandler([&](const FileDialogRequest&) {
            saved << path;
            return path;
        });
        w->findChild<QMenu*>("barPopupMenu")->findChild<QAction*>("btnRExcel")->trigger();
        SetFileDialogHandler(nullptr);
        QCOMPARE(saved.size(), 1);
        QVERIFY(QFileInfo(path).size() > 0);

        // As a chart: each person's sales.
        w->rTb->setChecked(true);
        QCOMPARE(w->DBChart_Tjh->labels(), (QStringList{"张三", "李四"}));
        QCOMPARE(w->DBChart_Tjh->values(), (QList<Money>{Money(10000), Money(1000)}));
        QCOMPARE(w->DBChart_Tjh->title(), QString("员工销售额分析"));

        // Entering the tab again starts it afresh.
        w->cxPage->setCurrentIndex(TF_Ywyxstj::DetailTab);
        w->cxPage->setCurrentIndex(TF_Ywyxstj::PerformanceTab);
        QCOMPARE(w->period2->from->date(), QDate(today.year(), today.month(), 1));
        QVERIFY(w->rBg->isChecked());
        // "查看单据" there goes to the documents.
        w->btn_Chakan2->click();
        QCOMPARE(w->cxPage->currentIndex(), int(TF_Ywyxstj::DetailTab));
        QCOMPARE(w->cxPage2->currentIndex(), int(TF_Ywyxstj::DocumentsView));
    }
};

KZM_TEST(TestSalespersonStatsWindow)

} // namespace test_salesperson_stats_window

#include "test_salesperson_stats_window.moc"
