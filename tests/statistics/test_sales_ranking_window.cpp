// The sales ranking window: each tab ranks with its own period, the slow
// movers list goods never sold, "该商品客户消费排行" carries the goods' name to
// the customer tab, the detail tab opens on the goods of the pick list, and
// adding to a reference list asks before changing a quantity already there.
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/kccx_openers.h"
#include "inventory/kccx_sele.h"
#include "messages.h"
#include "platform/grid.h"
#include "statistics/spxsph.h"
#include "statsfixture.h"
#include "statsgrids.h"
#include "testmain.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "statistics/engine/namespace.h"

namespace test_sales_ranking_window {

using namespace statistics;
using namespace stats_test;

namespace {

void March(PeriodPair* p)
{
    p->setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
}

} // namespace

class TestSalesRankingWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete F_Spxsph;
    }

    void rankingsByTab()
    {
        TestDatabase db;
        SalesHistory h;
        TF_Spxsph* w = Kept(F_Spxsph);
        w->show();
        March(w->period1);
        w->btnSearch1->click();
        QCOMPARE(Column(w->cxGrid1View, "g_sn"), (QStringList{kScrew, kNut, kWrench}));

        // Entering the slow movers starts at this month; its own period then.
        w->cxPage->setCurrentIndex(TF_Spxsph::SlowTab);
        QCOMPARE(w->period5->to->date(), QDate::currentDate());
        March(w->period5);
        w->btnSearch5->click();
        QCOMPARE(Column(w->cxGrid5View, "g_sn"), (QStringList{kWasher, kWrench, kScrew, kNut}));
        QCOMPARE(w->period1->from->date(), QDate(2024, 3, 1)); // the first tab keeps its own

        // The customers of the screw: the name goes to the customer tab.
        w->cxPage->setCurrentIndex(TF_Spxsph::GoodsTab);
        QVERIFY(w->cxGrid1View->query()->locate("g_sn", kScrew));
        w->btnRKhxfClick();
        QCOMPARE(w->cxPage->currentIndex(), int(TF_Spxsph::CustomerTab));
        QCOMPARE(w->tName4->text(), QString("螺丝"));
        March(w->period4);
        w->btnSearch4->click();
        QCOMPARE(Column(w->cxGrid4View, "khname"), (QStringList{"华南商贸", "西部客户"}));

        // The detail tab opens on the goods the pick list stands on.
        w->cxPage->setCurrentIndex(TF_Spxsph::DetailTab);
        QCOMPARE(w->g_sn->text(), kScrew);
        QCOMPARE(w->tName3->text(), QString("螺丝"));
        March(w->period3);
        w->btnSearch3->click();
        QCOMPARE(Column(w->cxGrid31View, "kt_name"), QStringList{"批发"});
        // An empty goods edit empties the goods box and keeps the lists.
        w->tName3->clear();
        w->btnSearch3->click();
        QVERIFY(w->g_sn->text().isEmpty());
        QCOMPARE(Column(w->cxGrid31View, "kt_name"), QStringList{"批发"});
    }

    void referenceQuestion()
    {
        TestDatabase db;
        SalesHistory h;
        QList<ReferenceEntryRequest> asked;
        // Each question answered yes opens the quantity dialog of the list.
        const auto answerQuantity = [&] {
            AnswerNextDialog<TF_Kccx_Sele>([&](TF_Kccx_Sele* d) {
                asked << d->request;
                d->close();
            });
        };
        ExecSql("insert into kzm_ckjth (g_sn, ghs_name, jt_sl, jt_rq, jt_flag) values (?, '', 5, '2024-03-01', 'j')", {kScrew});
        TF_Spxsph* w = Kept(F_Spxsph);
        w->show();
        March(w->period1);
        w->btnSearch1->click();
        QVERIFY(w->cxGrid1View->query()->locate("g_sn", kScrew));
        MessageRecorder messages;
        messages.answer(MsgAnswer::No);
        w->addJth("j");
        QCOMPARE(messages.lastText(), QString("参考中已存在该商品，是否修改数量？"));
        QVERIFY(asked.isEmpty());
        messages.answer(MsgAnswer::Yes);
        answerQuantity();
        w->addJth("j");
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].modify);
        // On the return list it is not there yet: no question, a new row.
        messages.clear();
        answerQuantity();
        w->addJth("t");
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(asked.size(), 2);
        QVERIFY(!asked[1].modify);
        QCOMPARE(asked[1].goods, kScrew);
    }
};

KZM_TEST(TestSalesRankingWindow)

} // namespace test_sales_ranking_window

#include "test_sales_ranking_window.moc"
