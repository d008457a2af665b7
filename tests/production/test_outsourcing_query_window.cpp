// The outsourcing query window over two processors' orders, a receipt and an
// adjustment: what each tab lists, the processor filter that only a pick
// sets and every tab entered empties, the order deletion (refused for a
// received order and outside the document view), the previews of orders,
// receipts and adjustments and the list prints with every name their
// templates read.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "masterdata/partnerpanel.h"
#include "messages.h"
#include "must.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "production/engine/wfsh_posting.h"
#include "production/engine/wftz_posting.h"
#include "production/wfcx.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_outsourcing_query_window {

using namespace production;
using namespace production_test;
using V = DocQueryTab::View;

namespace {

const PostingContext kOp = As(QStringLiteral("admin"));
const QString kFirm = QStringLiteral("100001");  // the seeded supplier
const QString kOther = QStringLiteral("200001"); // a second processor

struct Books {
    QString ordered, received, adjustment;
};

// P3 (R1 × 1 and R1 × 0.5 from the parts warehouse, R2 × 0.25 from the main
// one): four from the seeded supplier on 15 March, two from the second
// processor on 16 March, received in part on 20 March; the first order's
// first line sent one more on 2 April.
Books Seed()
{
    SeedProcessing();
    Formula("P3", "R1", kParts, "1");
    Formula("P3", "R1", kParts, "0.5");
    Formula("P3", "R2", kMain, "0.25");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_default, ghs_forbid) values (?, '加工厂乙', 'JGCY', 0, 0)",
            {kOther});
    ExecSql("update kzm_xtcs set cs_xjyh=0");
    production::RegisterDocumentKinds();
    const auto order = [](const QString& processor, const QString& qty, const QString& date) {
        StageOrderMaterials(kOp, "K-WF", "P3", M(qty));
        return Must(PostOutsourcedOrder(kOp, {"P3", processor, kDept, kHandler, date, "2024-04-30", M(qty), M("2.5"), {}, {}, "K-WF"}));
    };
    Books b;
    b.ordered = order(kFirm, "4", "2024-03-15");
    b.received = order(kOther, "2", "2024-03-16");
    Must(PostOutsourcingReceipt(kOp, {b.received, kMain, kHandler, "2024-03-20", M("1"), M("0"), QString(), QString()}));
    const QString firstLine = Rows("select id from kzm_wfjgdpl where gl_djh=? order by id", {b.ordered}).first();
    Must(StageAdjustmentLine(kOp, "K-WT", firstLine.toLongLong(), M("1")));
    b.adjustment = Must(PostMaterialAdjustment(kOp, {kFirm, kParts, kHandler, "2024-04-02", QString(), {}, "K-WT"}));
    return b;
}

// The window open on tab n in the view, over March and April 2024.
DocQueryTab* Show(TF_Wfcx* w, int n, V view)
{
    w->cxPage->setCurrentIndex(n - 1);
    auto* t = qobject_cast<DocQueryTab*>(w->cxPage->currentWidget());
    t->setPeriod(QDate(2024, 3, 1), QDate(2024, 4, 30));
    t->setView(view);
    t->runQuery();
    return t;
}

// The rows of a grid as "a|b / c|d" over the fields.
QString Shown(const DataGrid* g, const QStringList& fields)
{
    Query* q = g->query();
    if (!q->active()) return QStringLiteral("(closed)");
    QStringList rows;
    const int at = q->recNo();
    for (int i = 0; i < q->recordCount(); ++i) {
        q->setRecNo(i);
        QStringList row;
        for (const QString& f : fields) row << q->str(f);
        rows << row.join('|');
    }
    if (q->recordCount() > 0) q->setRecNo(at);
    return rows.join(QStringLiteral(" / "));
}

TF_Wfcx* Open()
{
    TF_Wfcx* w = Kept(F_Wfcx);
    w->show();
    return w;
}

} // namespace

class TestOutsourcingQueryWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { delete F_Wfcx; }

    // Each tab and view over the same books; materials of orders and
    // adjustments summed line by line (R1 2 of both orders counts twice).
    void listsPerTab()
    {
        TestDatabase db;
        const Books b = Seed();
        TF_Wfcx* w = Open();
        QCOMPARE(w->cxPage->count(), 5);
        struct Case {
            int tab;
            V view;
            bool lower; // the lower list of the view's upper list
            QStringList fields;
            QString rows;
        };
        const QList<Case> cases = {
            {1, V::Documents, false, {"gl_djh", "ghs_name", "wf_sl", "wfsh"},
             b.received + "|加工厂乙|2|已收货 / " + b.ordered + "|普通供货商|4|未收货"},
            {1, V::Documents, true, {"pl_gsn", "pl_zsl", "djlx"}, "R1|2|原始配料 / R1|1|原始配料 / R2|0.5|原始配料"},
            {1, V::Summary, false, {"pl_gsn", "zsl"}, "R1|10 / R2|1.5"},
            {1, V::Summary, true, {"gl_djh", "pl_zsl", "djlx"},
             b.ordered + "|4|原始配料 / " + b.ordered + "|2|原始配料 / " + b.received + "|2|原始配料 / " + b.received +
                 "|1|原始配料 / " + b.adjustment + "|1|调整配料"},
            {1, V::Detail, false, {"gl_djh", "pl_gsn", "pl_zsl"},
             b.received + "|R2|0.5 / " + b.received + "|R1|1 / " + b.received + "|R1|2 / " + b.ordered + "|R2|1 / " +
                 b.ordered + "|R1|2 / " + b.ordered + "|R1|4"},
            {2, V::Documents, false, {"gl_djh2", "ws_sl", "ghs_name"}, b.received + "|1|加工厂乙"},
            {2, V::Documents, true, {"pl_gsn", "pl_zsl"}, "R1|2 / R1|1 / R2|0.5"},
            {3, V::Documents, false, {"gl_djh", "ghs_name"}, b.adjustment + "|普通供货商"},
            {3, V::Documents, true, {"pl_gsn", "pl_zsl", "gl_djh2"}, "R1|1|" + b.ordered},
            {3, V::Summary, false, {"pl_gsn", "zsl"}, "R1|1"},
            {3, V::Detail, false, {"gl_djh", "gl_djh2"}, b.adjustment + "|" + b.ordered},
            {4, V::Documents, false, {"grp_name", "g_sn", "zsl", "shsl"}, "生产部|P3|6|1"},
            {4, V::Documents, true, {"gl_djh"}, b.received + " / " + b.ordered},
            {4, V::Summary, false, {"grp_name", "pl_gsn", "zsl"}, "生产部|R1|10 / 生产部|R2|1.5"},
            {5, V::Documents, false, {"grp_name", "zsl"}, "加工厂乙|2 / 普通供货商|4"},
            {5, V::Summary, true, {"gl_djh", "djlx"}, b.ordered + "|原始配料 / " + b.ordered + "|原始配料 / " + b.adjustment + "|调整配料"},
        };
        QStringList wrong;
        for (const Case& c : cases) {
            DocQueryTab* t = Show(w, c.tab, c.view);
            const DataGrid* g = c.view == V::Documents ? (c.lower ? t->cxGrid3 : t->cxGrid2)
                                : c.view == V::Summary ? (c.lower ? t->cxGrid5 : t->cxGrid4)
                                                       : t->cxGrid6;
            if (Shown(g, c.fields) != c.rows)
                wrong << QString("tab %1 view %2%3: %4").arg(c.tab).arg(int(c.view)).arg(c.lower ? " lower" : "")
                             .arg(Shown(g, c.fields));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(" ; ")));
    }

    // Only a processor picked filters, on the tab shown; entering another
    // tab empties it and the box.
    void processorFilter()
    {
        TestDatabase db;
        const Books b = Seed();
        TF_Wfcx* w = Open();
        DocQueryTab* t1 = Show(w, 1, V::Documents);
        w->tghs1->setText(QStringLiteral("加工厂乙")); // typed only
        t1->runQuery();
        QCOMPARE(t1->cxGrid2->query()->recordCount(), 2);
        w->RzPanelGhs->showAll(kOther);
        w->RzPanelGhs->choose();
        QCOMPARE(w->processor(), kOther);
        QCOMPARE(w->tghs1->text(), QString("加工厂乙"));
        QCOMPARE(Shown(t1->cxGrid2, {"gl_djh"}), b.received);
        t1->setView(V::Summary);
        t1->runQuery();
        QCOMPARE(Shown(t1->cxGrid4, {"pl_gsn", "zsl"}), QString("R1|3 / R2|0.5"));

        DocQueryTab* t3 = Show(w, 3, V::Documents);
        QVERIFY(w->processor().isEmpty());
        QVERIFY(w->tghs3->text().isEmpty());
        QCOMPARE(t3->cxGrid2->query()->recordCount(), 1);
        w->chooseProcessor(kOther, QStringLiteral("加工厂乙"));
        QCOMPARE(w->tghs3->text(), QString("加工厂乙"));
        QVERIFY(!t3->cxGrid2->query()->active() || t3->cxGrid2->query()->recordCount() == 0);
        QCOMPARE(Shown(Show(w, 5, V::Documents)->cxGrid2, {"grp_name"}), QString("加工厂乙 / 普通供货商"));
    }

    // Deletion from the document view only; a received order stays; No
    // keeps the order; Yes takes it and its adjustment lines away and
    // keeps the adjustment header.
    void deletion()
    {
        TestDatabase db;
        MessageRecorder messages;
        const Books b = Seed();
        TF_Wfcx* w = Open();
        DocQueryTab* t = Show(w, 1, V::Summary);
        w->btn_Dele->click();
        QCOMPARE(messages.lastText(), QString("删除操作只能在单据表进行！"));

        t = Show(w, 1, V::Documents);
        Query* q = t->cxGrid2->query();
        QVERIFY(q->locate(QStringLiteral("gl_djh"), b.received));
        w->btn_Dele->click();
        QCOMPARE(messages.lastText(), QString("该单据已经收货，不能删除！"));

        const QString before = Dump("select gl_djh from kzm_wfjgd order by gl_djh");
        QVERIFY(q->locate(QStringLiteral("gl_djh"), b.ordered));
        messages.answer(MsgAnswer::No);
        w->btn_Dele->click();
        QCOMPARE(messages.lastText(),
                 QString("您的操作将删除该单据及\r\n\r\n物料调整信息与本单据有关的信息，\r\n\r\n确定删除吗？"));
        QCOMPARE(Dump("select gl_djh from kzm_wfjgd order by gl_djh"), before);

        QVERIFY(q->locate(QStringLiteral("gl_djh"), b.ordered));
        messages.answer(MsgAnswer::Yes);
        w->btn_Dele->click();
        QCOMPARE(Dump("select gl_djh from kzm_wfjgd"), b.received);
        QCOMPARE(Dump("select count(*) from kzm_wfjgdpl where gl_djh=?", {b.ordered}), QString("0"));
        QCOMPARE(Dump("select count(*) from kzm_wftzdpl where gl_djh2=?", {b.ordered}), QString("0"));
        QCOMPARE(Dump("select gl_djh from kzm_wftzd"), b.adjustment);
        QCOMPARE(TotalsMismatch(), QString());
        // The list is read again.
        QCOMPARE(Shown(t->cxGrid2, {"gl_djh"}), b.received);
        QCOMPARE(Shown(t->cxGrid3, {"pl_gsn", "pl_zsl"}), QString("R1|2 / R1|1 / R2|0.5"));
    }

    // The forms of the three kinds of document and every list print, each
    // with all the names its template reads.
    void previewsAndPrints()
    {
        TestDatabase db;
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        const Books b = Seed();
        // Every fact the forms print is on file, so none may print blank.
        ExecSql("update kzm_goods set gg_name='M8' where coalesce(gg_name, '')=''");
        ExecSql("update kzm_wfjgd set wf_note='加急'");
        ExecSql("update kzm_wfshd set ws_note='验收合格'");
        ExecSql("update kzm_wftzd set wt_note='补料'");
        ExecSql("update kzm_ghsxx set ghs_lxr='王五', ghs_tele='0571-1234', ghs_address='西湖路1号', gj_name='月结'");
        CompanyName = QStringLiteral("某某机械厂");
        CompanyPhone = QStringLiteral("0571-8888");
        CompanyAddress = QStringLiteral("工业园1号");
        TF_Wfcx* w = Open();
        DocQueryTab* t = Show(w, 1, V::Documents);
        QVERIFY(t->cxGrid2->query()->locate(QStringLiteral("gl_djh"), b.ordered));
        t->btn_ChaKan->click();
        QCOMPARE(previews.last().var("gldjh"), b.ordered);
        QVERIFY(previews.last().text.contains("调整配料"));
        QCOMPARE(previews.last().var("jhDate"), QString("2024-03-15"));
        QCOMPARE(previews.last().var("uName"), QString("李四"));
        t = Show(w, 2, V::Documents);
        t->btn_ChaKan->click();
        QCOMPARE(previews.last().var("gldjh"), Rows("select gl_djh from kzm_wfshd").first());
        QCOMPARE(previews.last().var("ws_sl"), QString("1"));
        QCOMPARE(previews.last().var("ckName"), QString("主仓库"));
        t = Show(w, 3, V::Detail);
        t->btn_ChaKan->click();
        QCOMPARE(previews.last().var("gldjh"), b.adjustment);
        QCOMPARE(previews.last().var("jhDate"), QString("2024-04-02"));
        QCOMPARE(previews.last().var("uName"), QString("李四"));
        QCOMPARE(previews.last().var("ckName"), QString("配料仓库"));
        QCOMPARE(previews.count(), 3);
        QVERIFY2(unsupplied.blanks.isEmpty(), qPrintable(unsupplied.blanks.join(QLatin1Char(','))));
        // From the list of the orders' own material lines, the order shows
        // those lines only: its first line once, without the line sent later.
        t = Show(w, 1, V::Detail);
        QVERIFY(t->cxGrid6->query()->locate(QStringLiteral("gl_djh"), b.ordered));
        t->btn_ChaKan->click();
        QCOMPARE(previews.count(), 4);
        QCOMPARE(previews.last().var("gldjh"), b.ordered);
        QVERIFY(previews.last().text.contains("原始配料"));
        QVERIFY2(!previews.last().text.contains("调整配料"), qPrintable(previews.last().text));
        QCOMPARE(previews.last().text.count("原始配料"), 3);

        struct Print {
            int tab;
            V view;
            const char* title;
        };
        for (const Print& p : {Print{1, V::Documents, "外发加工单据表"}, Print{1, V::Summary, "外发加工材料汇总表"},
                               Print{1, V::Detail, "外发加工材料明细表"}, Print{2, V::Documents, "外发收货单据表"},
                               Print{3, V::Documents, "外发物料调整单据表"}, Print{3, V::Summary, "外发加工配料调整汇总表"},
                               Print{3, V::Detail, "外发加工调整明细表"}, Print{4, V::Documents, "外发部门产品统计表"},
                               Print{4, V::Summary, "外发部门材料统计表"}, Print{5, V::Documents, "厂商产品统计表"},
                               Print{5, V::Summary, "外发厂商材料统计表"}}) {
            const int n = previews.count();
            Show(w, p.tab, p.view)->btn_Prin->click();
            QCOMPARE(previews.count(), n + 1);
            QVERIFY2(previews.last().text.contains(QString::fromUtf8(p.title)), p.title);
            QCOMPARE(previews.last().var("date1"), QString("2024-03-01"));
        }
        QVERIFY(previews.last().text.contains("R1"));
        QCOMPARE(unsupplied.faults, QStringList());
    }
};

KZM_TEST(TestOutsourcingQueryWindow)

} // namespace test_outsourcing_query_window

#include "test_outsourcing_query_window.moc"
