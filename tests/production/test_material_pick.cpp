// Material pick and return: posted as a stock transfer with the warehouse
// pair at the head of its note; its picker empties the window's staging
// when it shows; its line dialog takes any quantity above 0; the window
// saves, gives up its number and lists the transfers.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "dialogs.h"
#include "fixture.h"
#include "inventory/engine/documentkinds.h"
#include "messages.h"
#include "must.h"
#include "platform/combos.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "production/engine/lltl_posting.h"
#include "production/lltl.h"
#include "production/lltl_add.h"
#include "production/lltl_sele.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_material_pick {

using namespace production;
using namespace production_test;

namespace {

const PostingContext kCtx = As(QStringLiteral("admin"));

// R1 in the parts warehouse (100 at 3), R2 in both (10 at 4.4 main, 2 at 5 parts).
void Seed()
{
    SeedGoods();
    ExecSql("update kzm_user set u_kc=1");
    StockRow("R1", kParts, "100", "3");
    StockRow("R2", kMain, "10", "4.4");
    StockRow("R2", kParts, "2", "5");
}

QString PickNo(const QStringList& lines)
{
    inventory::RegisterDocumentKinds();
    const QString no = ReserveDocNo(inventory::TransferKind(), kDate);
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(kCtx, no, {f[0], M(f[1]), Money()});
    }
    return no;
}

int Count(const QString& sql, const SqlParams& p = {})
{
    return QueryScalar(sql, p).toInt();
}

} // namespace

class TestMaterialPick : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        QCOMPARE(PendingDialogAnswers(), 0);
        DropDialogAnswers();
        delete F_Lltl;
        delete F_Lltl_Add;
        delete F_Lltl_Sele;
    }

    // Both ways move stock between the warehouses at the leaving warehouse's
    // cost (a new row takes that cost, an existing one keeps its own); the
    // goods totals, the journal and the figures stay; the note carries the
    // pair, then the operator's note cut to 30 characters and nothing after.
    void postsAsTransferWithThePair_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("stock");  // ck_sn|g_sn|kc_sl|kc_cbj by id
        QTest::addColumn<QString>("months"); // the March rows opened with the stock before: ck_sn|js_sl|js_zje
        QTest::addColumn<QString>("stored"); // db_note
        const QString longNote = QStringLiteral("  第一车间本周领料，按生产计划单号二零二四零三一五执行，超领需另行审批  ");
        QTest::newRow("pick into production")
            << kParts << kMain << QStringList{"R1 4", "R2 0.6"} << longNote
            << "100002|R1|96|3 / 100001|R2|10.6|4.4 / 100002|R2|1.4|5 / 100001|R1|4|3" << "100001|14.6|59 / 100002|97.4|295"
            << QStringLiteral("(“配料仓库”领入“主仓库”)") + longNote.trimmed().left(30);
        QTest::newRow("return from production")
            << kMain << kParts << QStringList{"R2 1"} << QString()
            << "100002|R1|100|3 / 100001|R2|9|4.4 / 100002|R2|3|5" << "100001|9|39.6 / 100002|103|314.4"
            << QStringLiteral("(“主仓库”领入“配料仓库”)");
    }
    void postsAsTransferWithThePair()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, lines);
        QFETCH(QString, note);
        QFETCH(QString, stock);
        QFETCH(QString, months);
        QFETCH(QString, stored);
        TestDatabase db;
        Seed();
        const QString no = PickNo(lines);
        QCOMPARE(Must(PostMaterialPick(kCtx, {no, from, to, kDate, "U1", note})), int(lines.size()));
        QCOMPARE(Dump("select ck_sn, g_sn, kc_sl, kc_cbj from kzm_kcsp order by id"), stock);
        QCOMPARE(Dump("select ck_sn, js_sl, js_zje from kzm_kcjs where js_rq='2024-03' order by ck_sn"), months);
        QCOMPARE(Dump("select db_note from kzm_kcdbd where gl_djh=?", {no}), stored);
        QCOMPARE(GoodsRows(), QString("P1|0|0|0|1|1|7 / P2|0|0|0|1|1|7 / P3|0|0|0|1|1|7 / R1|100|0|0|3|3|7 / "
                                      "R2|12|0|0|4.4|4.4|7 / S1|0|0|0|10|10|7"));
        QCOMPARE(Count("select count(*) from kzm_goodslist"), 0);
        QCOMPARE(TotalsMismatch(), QString());
    }

    void refusalsWriteNothing()
    {
        TestDatabase db;
        Seed();
        const QString no = PickNo({"R1 1"});
        const auto before = FullDump();
        QCOMPARE(PostMaterialPick(kCtx, {no, kParts, kParts, kDate, "U1", QString()}).refusal(),
                 QString("调出仓库与调入仓库不能相同！"));
        // Books that keep stock from going below zero refuse a pick beyond it.
        ExecSql("update kzm_xtcs set cs_kc=0");
        const QString big = PickNo({"R2 3"});
        QVERIFY(PostMaterialPick(kCtx, {big, kParts, kMain, kDate, "U1", QString()}).refusal().contains("库存不足"));
        ExecSql("update kzm_xtcs set cs_kc=1");
        QCOMPARE(ChangedTables(before, FullDump()), QStringList({"kzm_dbsp", "kzm_djyl"}));
    }

    void failureAtAnyStatementLeavesNothing()
    {
        TestDatabase db;
        Seed();
        const QString no = PickNo({"R1 4", "R2 1"});
        QCOMPARE(CheckFailureAtEveryStatement(
                     [&] { Must(PostMaterialPick(kCtx, {no, kParts, kMain, kDate, "U1", QStringLiteral("领料")})); }),
                 QString());
    }

    // The picker starts without the lines its window left staged before; rows
    // another window of the same operator stages never become lines of the
    // pick and stay that window's; the dialog takes more than the stock
    // shown but not 0.
    void pickerStartsEmptyAndDialogRefusesNothingButZero()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TF_Lltl* w = Kept(F_Lltl);
        w->show();
        for (const QString& key : {w->docNo(), QStringLiteral("K-other")})
            ExecSql("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, yl_djh) "
                    "values ('S1', 10, 5, 50, 0, ?, ?)",
                    {CurrentOperatorName, key});
        SelectComboCode(w->comCk, kParts);
        AnswerNextDialog<TF_Lltl_Sele>([](TF_Lltl_Sele* d) {
            d->tsl->setValue(M("0"));
            d->btnOK->click();
            QVERIFY(d->isVisible());
            d->tsl->setValue(M("250")); // R1 has 100 there
            d->btnOK->click();
        });
        AnswerNextDialog<TF_Lltl_Add>([](TF_Lltl_Add* p) {
            QCOMPARE(p->cxGrid3View->query()->recordCount(), 0);
            p->cxGrid1View->setCurrentRow(0); // R1, the warehouse's first stock row
            p->btnSeleClick();
            p->btnOKClick();
        });
        w->btnAddOldClick();
        QCOMPARE(messages.texts(), QStringList({"数量必须大于0，重新输入！"}));
        QCOMPARE(Dump("select g_sn, db_sl from kzm_dbsp where gl_djh=?", {w->docNo()}), QString("R1|250"));
        QVERIFY(!w->comCk->isEnabled());
        QCOMPARE(Dump("select yl_djh from kzm_tempspxf"), QString("K-other"));
    }

    // Saving posts under the number shown and takes the next; closing with
    // No gives the number up with its lines; a number whose lines a killed
    // copy left behind is never handed to a new document with those lines.
    void windowSavesAndGivesUp()
    {
        TestDatabase db;
        Seed();
        MessageRecorder messages;
        TF_Lltl* w = Kept(F_Lltl);
        w->show();
        QVERIFY(SelectComboCode(w->comCk, kParts));
        QVERIFY(SelectComboCode(w->comCk2, kMain));
        const QString first = w->docNo();
        AddDocumentLine(kCtx, first, {"R1", M("2"), Money()});
        w->reloadLines();
        w->tnote->setText(QStringLiteral("一车间"));
        QVERIFY(SelectComboCode(w->comUser, kHandler));
        messages.answer(MsgAnswer::No);
        QVERIFY(!w->btnOKClick()); // the question declined
        QCOMPARE(Count("select count(*) from kzm_kcdbd"), 0);
        QVERIFY(w->btnOKClick());
        QCOMPARE(Dump("select gl_djh, ck_out, ck_in, u_sn, db_note from kzm_kcdbd"),
                 QString("%1|100002|100001|U1|(“配料仓库”领入“主仓库”)一车间").arg(first));
        QVERIFY(w->docNo() != first);
        QVERIFY(!HoldsDocNo(first));

        // Lines a killed copy left under the next number of the day.
        const QString next = w->docNo();
        AddDocumentLine(kCtx, next, {"R1", M("1"), Money()});
        w->reloadLines();
        QVERIFY(!w->comCk->isEnabled());
        messages.answer(MsgAnswer::No);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(Count("select count(*) from kzm_dbsp where gl_djh=?", {next}), 0);
        QVERIFY(!HoldsDocNo(next));
        ExecSql("insert into kzm_dbsp (gl_djh, g_sn, db_sl, a_name) values (?, 'R2', 7, 'other')", {next});
        BooksPlanted(); // the killed copy's lines
        w->show();
        QCOMPARE(Count("select count(*) from kzm_dbsp where gl_djh=?", {w->docNo()}), 0);
    }

    // The query tab lists every transfer and previews the pick's form.
    void queryTabListsTransfersAndPreviewsTheForm()
    {
        TestDatabase db;
        Seed();
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        const QString no = PickNo({"R1 2"});
        Must(PostMaterialPick(kCtx, {no, kParts, kMain, QDate::currentDate().toString("yyyy-MM-dd"), "U1", QString()}));
        TF_Lltl* w = Kept(F_Lltl);
        w->show();
        w->cxPage->setCurrentIndex(1);
        QCOMPARE(w->queryTab->cxGrid2->query()->recordCount(), 1);
        w->queryTab->viewDocument();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("ckOut"), QString("配料仓库"));
        QVERIFY(previews.last().text.contains("领料退料单"));
        QVERIFY(previews.last().text.contains("原料一"));
        QCOMPARE(unsupplied.faults, QStringList());
    }
};

KZM_TEST(TestMaterialPick)

} // namespace test_material_pick

#include "test_material_pick.moc"
