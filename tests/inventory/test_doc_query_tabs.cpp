// The query tabs of the transfer and the loss and overflow windows driven by
// their controls: entering the tab lists this month, the views and their
// lower grids, the advanced filters (a view change drops the transfer's),
// captions following the kind, and the stocktake box.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "inventory/bsby.h"
#include "platform/docquerytab.h"
#include "inventory/kcdb.h"
#include "inventory/kcdb_cx.h"
#include "inventoryfixture.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "previews.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "inventory/engine/namespace.h"

namespace test_doc_query_tabs {

using namespace inventory;

using namespace inventory_test;

namespace {

// Reads one field of each grid row, top to bottom, mapping every grid row to its query row through
// queryRow. The lists compared below therefore check the order of the rows as well as their
// content. A closed query gives an empty list, just like an open one without rows.
QStringList Column(DataGrid* g, const QString& field)
{
    QStringList out;
    const Query* q = g->query();
    if (!q->active()) return out;
    for (int r = 0; r < g->rowCount(); ++r) out << q->text(g->queryRow(r), q->fieldIndex(field));
    return out;
}

// Yields the date as the text stored in the document rows. The rows are dated from the clock
// because the tab opens on the running month, so a fixed date would drop out of the list.
QString Today(int days = 0)
{
    return QDate::currentDate().addDays(days).toString("yyyy-MM-dd");
}

// Selects by the code behind the entry, not by its caption. A code that isn't in the box leaves
// the selection as it was, so a wrong code shows up only in the checks that follow.
void SelectCode(QComboBox* c, const QString& code)
{
    for (int i = 0; i < c->count(); ++i)
        if (CxComboItemCode(c, i) == code) c->setCurrentIndex(i);
}

} // namespace

class TestDocQueryTabs : public QObject {
    Q_OBJECT
private slots:
    void transferTab()
    {
        TestDatabase db;
        SeedGoods();
        ExecSql("insert into kzm_user (u_sn, u_name, u_kc) values ('100003', '李四', 1)");
        const char* h = "insert into kzm_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, a_name) values (?, ?, ?, ?, ?, 'admin')";
        ExecSql(h, {"DB1", kMain, kOther, Today(), kHandler});
        ExecSql(h, {"DB2", kOther, kMain, Today(), "100003"});
        // Two months back is before the first of the running month on any day, so this document is
        // in the table but must be missing from each list below.
        ExecSql(h, {"DB3", kMain, kOther, QDate::currentDate().addMonths(-2).toString("yyyy-MM-dd"), kHandler});
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl) values ('DB1', ?, 3), ('DB2', ?, 4)", {kBolt, kBolt});
        MessageRecorder messages;
        TF_Kcdb* w = Kept(F_Kcdb);
        w->show();
        // Only the page change is made here. The start date, the list and the lower grid checked
        // next all have to come from entering the tab.
        w->cxPage->setCurrentIndex(1);
        DocQueryTab* t = w->queryTab;
        QCOMPARE(t->from(), QDate::currentDate().toString("yyyy-MM-01"));
        // Both documents carry today's date and the later one leads. The lower grid follows that
        // first row, hence the 4 of DB2 and not the 3 of DB1.
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList({"DB2", "DB1"}));
        QCOMPARE(t->lDoc->text(), QString("DB2"));
        QCOMPARE(Column(t->cxGrid3, "db_sl"), QStringList{"4"});

        // The handler filter, then another view drops it.
        AnswerNextDialog<TF_Kcdb_Cx>([](TF_Kcdb_Cx* d) {
            QCOMPARE(d->comCk->currentText(), QString("所有仓库"));
            QCOMPARE(d->comUser->currentText(), QString("所有经办人"));
            SelectCode(d->comUser, "100003");
            d->btnOK->click();
        });
        t->btnFilter->click();
        // Proves that the registered answer was used up. Without this check the comparisons inside
        // the lambda could be skipped unnoticed if no dialog opened.
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList{"DB2"});
        // The sum shows that the handler filter is gone: 3 from DB1 plus 4 from DB2 make 7, while
        // the filter for 100003 would leave 4.
        t->rHzb->click();
        QCOMPARE(Column(t->cxGrid4, "sl"), QStringList{"7"});
        QCOMPARE(t->lGoods->text(), QString("螺栓"));
        QCOMPARE(Column(t->cxGrid5, "gl_djh"), QStringList({"DB2", "DB1"}));
        t->rMxb->click();
        QCOMPARE(Column(t->cxGrid6, "gl_djh"), QStringList({"DB2", "DB1"}));
        delete F_Kcdb;
    }

    void lossTab()
    {
        TestDatabase db;
        SeedGoods();
        const char* h = "insert into kzm_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name) values (?, ?, ?, ?, ?, 'admin')";
        ExecSql(h, {"BS1", kMain, Today(), kHandler, "破损"});
        ExecSql(h, {"BS2", kMain, Today(), kHandler, "盘点库存报损"});
        // The note is null here, not text. In SQL a plain "not equal" test against null is not
        // true, so a query leaving out stocktake notes that way would lose this document too.
        ExecSql(h, {"BS3", kMain, Today(), kHandler, SqlValue::null()});
        ExecSql("insert into kzm_byd (gl_djh, ck_sn, by_byrq, u_sn, by_note, a_name) values ('BY1', ?, ?, ?, '', 'admin')",
                {kMain, Today(), kHandler});
        MessageRecorder messages;
        TF_Bsby* w = Kept(F_Bsby);
        w->show();
        w->cxPage->setCurrentIndex(1);
        DocQueryTab* t = w->queryTab;
        // BS2 is left out because its note marks a loss from a stocktake, while the null note of
        // BS3 doesn't keep it off the list.
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList({"BS3", "BS1"}));
        QCOMPARE(t->cxGrid2->column("gl_djh")->caption(), QString("报损单号"));
        // A document of the list previewed as it was saved.
        ExecSql("insert into kzm_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note, a_name) "
                "values ('BS1', ?, 2, 4, 8, '', 'admin')",
                {kBolt});
        {
            PreviewRecorder previews;
            // The title, note and date belong to the document's head and the goods name to the
            // line inserted above, so the preview has to bring both together.
            t->showDocument("BS1");
            QCOMPARE(previews.count(), 1);
            QCOMPARE(previews.last().var("title"), QString("商品报损单"));
            QCOMPARE(previews.last().var("dNote"), QString("破损"));
            QCOMPARE(previews.last().var("jhDate"), Today());
            QVERIFY2(previews.last().text.contains("螺栓"), qPrintable(previews.last().text));
        }

        AnswerNextDialog<TF_Bsby_Cx>([](TF_Bsby_Cx* d) {
            QCOMPARE(d->chkPd->text(), QString("只查询盘点报损商品"));
            // The box turns the list round: unticked it hid BS2, ticked it shows BS2 alone.
            d->chkPd->setChecked(true);
            d->btnOK->click();
        });
        t->btnFilter->click();
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList{"BS2"});

        // Another kind: its captions and documents (the filter stays).
        w->comType->setCurrentIndex(1);
        QCOMPARE(t->cxGrid2->column("gl_djh")->caption(), QString("报溢单号"));
        QCOMPARE(t->cxGrid6->column("sl")->caption(), QString("报溢数量"));
        // BY1 exists, but its note doesn't mark a stocktake, so the filter that stayed on hides
        // it.
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList{});
        // Entering the tab again starts over: losses, no filter.
        w->cxPage->setCurrentIndex(0);
        // The tab has to be left first, since setting a QTabWidget to the page it already shows
        // signals no change and nothing would be reset.
        w->cxPage->setCurrentIndex(1);
        QCOMPARE(w->comType->currentIndex(), 0);
        QCOMPARE(Column(t->cxGrid2, "gl_djh"), QStringList({"BS3", "BS1"}));
        delete F_Bsby;
    }
};

KZM_TEST(TestDocQueryTabs)

} // namespace test_doc_query_tabs

#include "test_doc_query_tabs.moc"
