// The requisition and department return windows: the save's refusals in
// their order before anything is asked or written, the posting under the
// number shown and the next number taken, the query tab keeping the two
// kinds apart, the deletion only from the document view, and the close
// question giving the number up.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "must.h"
#include "platform/combos.h"
#include "platform/docquerytab.h"
#include "platform/grid.h"
#include "previews.h"
#include "production/bmly.h"
#include "production/engine/bmly_posting.h"
#include "production/engine/bmly_rules.h"
#include "production/engine/documentkinds.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_department_windows {

using namespace production;
using namespace production_test;

namespace {

TDepartmentEntry* OpenEntry(bool isReturn)
{
    TDepartmentEntry* w = isReturn ? static_cast<TDepartmentEntry*>(Kept(F_Bmth)) : Kept(F_Bmly);
    w->show();
    return w;
}

// "goods qty cost" lines under the window's number.
void Enter(TDepartmentEntry* w, const QStringList& lines)
{
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(PostingContext::Current(), w->docNo(), {f[0], M(f[1]), M(f[2])});
    }
    w->setButtons();
    w->cxGridView->query()->refresh();
}

void Choose(TDepartmentEntry* w)
{
    QVERIFY(SelectComboCode(w->comCk, kParts));
    QVERIFY(SelectComboCode(w->comUser, kHandler));
    QVERIFY(SelectComboCode(w->comDept, kDept));
}

int Count(const QString& sql, const SqlParams& p = {})
{
    return QueryScalar(sql, p).toInt();
}

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// A posted document of the kind dated today, through the engine.
QString Posted(bool isReturn, const QStringList& lines, const QString& dept = kDept)
{
    const DocumentKind& kind = *FindDocumentKind(isReturn ? QStringLiteral("LT") : QStringLiteral("LY"));
    const QString no = ReserveDocNo(kind, Today());
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(PostingContext::Current(), no, {f[0], M(f[1]), M(f[2])});
    }
    Must(PostDepartmentDocument(PostingContext::Current(), {isReturn ? DepartmentKind::Return : DepartmentKind::Requisition,
                                                            no, kParts, kHandler, dept, Today(), QString(), {}}));
    return no;
}

} // namespace

class TestDepartmentWindows : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        QCOMPARE(PendingDialogAnswers(), 0);
        DropDialogAnswers();
        delete F_Bmly;
        delete F_Bmth;
    }

    void kinds_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::newRow("requisition") << false;
        QTest::newRow("department return") << true;
    }

    void saveRefusesInOrderThenPosts_data() { kinds_data(); }
    void saveRefusesInOrderThenPosts()
    {
        QFETCH(bool, isReturn);
        TestDatabase db;
        SeedProcessing();
        MessageRecorder messages;
        TDepartmentEntry* w = OpenEntry(isReturn);
        QVERIFY(w->docNo().startsWith(isReturn ? "LT" : "LY"));
        QVERIFY(!w->btnOKClick());
        Enter(w, {"R1 2 3", "S1 1 10"});
        QCOMPARE(w->tsfje->value(), M("16"));
        Choose(w);
        w->comUser->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        QVERIFY(SelectComboCode(w->comUser, kHandler));
        w->comCk->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        QVERIFY(SelectComboCode(w->comCk, kParts));
        w->comDept->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        QVERIFY(SelectComboCode(w->comDept, kDept));
        messages.answer(MsgAnswer::No);
        QVERIFY(!w->btnOKClick());
        QCOMPARE(messages.texts(), (QStringList{"单据中没有业务发生，不能保存！", "请选择经办人！", "请选择仓库！",
                                                "请选择领用部门！", "单据保存后不能再修改，是否确认保存？"}));
        QCOMPARE(Count("select count(*) from kzm_bmlyd") + Count("select count(*) from kzm_goodslist"), 0);

        const QString no = w->docNo();
        w->tnote->setText(QStringLiteral("一车间"));
        QVERIFY(w->btnOKClick());
        QCOMPARE(Dump("select gl_djh, ck_sn, de_sn, u_sn, ly_zje, ly_note from kzm_bmlyd"),
                 QString("%1|100002|100001|U1|%2|一车间").arg(no, isReturn ? "-16" : "16"));
        QCOMPARE(Dump("select g_sn, kc_sl from kzm_kcsp where ck_sn=? order by id", {kParts}),
                 isReturn ? QString("R1|102 / S1|9") : QString("R1|98 / S1|7"));
        // The window took the next number; the posted one is no longer held.
        QVERIFY(w->docNo() != no);
        QVERIFY(!HoldsDocNo(no));
        QCOMPARE(w->lineCount(), 0);
    }

    // A line dialog's quantity change re-prices the line at the goods' cost;
    // "删除" takes every line of that goods.
    void linesChangeAndGoByGoods()
    {
        TestDatabase db;
        SeedProcessing();
        MessageRecorder messages;
        TDepartmentEntry* w = OpenEntry(false);
        Choose(w);
        Enter(w, {"R1 2 3", "S1 1 10", "R1 5 3"});
        const QList<qint64> ids = [&] {
            QList<qint64> l;
            for (const QString& id : Rows("select id from kzm_bmlysp order by id")) l << id.toLongLong();
            return l;
        }();
        QCOMPARE(ChangeDepartmentLine(false, M("100"), w->docNo(), ids[1], M("0")).refusal().isEmpty(), false);
        QVERIFY(ChangeDepartmentLine(false, M("100"), w->docNo(), ids[1], M("3")));
        QCOMPARE(Dump("select g_sn, ly_sl, ly_dj, ly_zje from kzm_bmlysp where id=?", {ids[1]}), QString("S1|3|10|30"));
        // A line of another number is not this document's to change.
        QVERIFY(!ChangeDepartmentLine(false, M("100"), QStringLiteral("LY000000000"), ids[1], M("4")));
        w->cxGridView->setCurrentRow(0);
        w->btnDelClick();
        QCOMPARE(Dump("select g_sn from kzm_bmlysp where gl_djh=?", {w->docNo()}), QString("S1"));
        QCOMPARE(w->tsfje->value(), M("30"));
    }

    // Each window lists its own kind only; deleting works from the document
    // view alone, after its question, and reverses the stock.
    void queryKeepsKindsApartAndDeletesFromDocuments_data() { kinds_data(); }
    void queryKeepsKindsApartAndDeletesFromDocuments()
    {
        QFETCH(bool, isReturn);
        TestDatabase db;
        SeedProcessing();
        production::RegisterDocumentKinds();
        MessageRecorder messages;
        const QString mine = Posted(isReturn, {"R1 2 3", "S1 1 10"});
        const QString other = Posted(!isReturn, {"R1 1 3"}, QStringLiteral("100002"));
        TDepartmentEntry* w = OpenEntry(isReturn);
        w->cxPage->setCurrentIndex(1);
        DocQueryTab* t = w->queryTab;
        QCOMPARE(t->cxGrid2->query()->recordCount(), 1);
        QCOMPARE(t->cxGrid2->query()->str("gl_djh"), mine);
        QCOMPARE(t->cxGrid2->query()->money("zsl"), M("3"));
        QCOMPARE(t->cxGrid2->query()->str("de_name"), QString("生产部"));
        QCOMPARE(t->cxGrid3->query()->recordCount(), 2);

        // The summary per department and goods, its lower grid the lines behind a row.
        t->rHzb->click();
        QCOMPARE(t->keyLabel->text(), QString("商品名称编号："));
        QCOMPARE(t->cxGrid4->query()->recordCount(), 2);
        QCOMPARE(t->lGoods->text(), QString("生产部--原料一"));
        QCOMPARE(t->cxGrid5->query()->recordCount(), 1);
        w->btn_DeleClick();
        QCOMPARE(messages.lastText(), QString("删除操作只能在单据表选项中进行！"));
        // The detail from the journal of the kind.
        t->rMxb->click();
        QCOMPARE(t->cxGrid6->query()->recordCount(), 2);
        w->btn_DeleClick();
        QCOMPARE(Count("select count(*) from kzm_bmlyd where gl_djh=?", {mine}), 1);

        // The department filter.
        t->rDjb->click();
        SelectComboCode(w->comDeptcx, QStringLiteral("100002"));
        w->btnSearch2Click();
        QCOMPARE(t->cxGrid2->query()->recordCount(), 0);
        SelectComboCode(w->comDeptcx, kDept);
        w->btnSearch2Click();
        QCOMPARE(t->cxGrid2->query()->recordCount(), 1);

        messages.clear();
        messages.answer(MsgAnswer::No);
        w->btn_DeleClick();
        QCOMPARE(Count("select count(*) from kzm_bmlyd where gl_djh=?", {mine}), 1);
        w->btn_DeleClick();
        QCOMPARE(messages.texts().first(), isReturn ? QString("您确定要删除当前选中的退回单据吗？")
                                                    : QString("您确定要删除当前选中的领用单据吗？"));
        QCOMPARE(Count("select count(*) from kzm_bmlyd where gl_djh=?", {mine}), 0);
        QCOMPARE(Count("select count(*) from kzm_goodslist where gl_djh=?", {mine}), 0);
        QCOMPARE(Count("select count(*) from kzm_bmlyd where gl_djh=?", {other}), 1);
        QCOMPARE(t->cxGrid2->query()->recordCount(), 0);
        // Only the other kind's document moves the stock now.
        QCOMPARE(Dump("select g_sn, kc_sl from kzm_kcsp where ck_sn=? order by id", {kParts}),
                 isReturn ? QString("R1|99 / S1|8") : QString("R1|101 / S1|8"));
        QCOMPARE(TotalsMismatch(), QString());
    }

    // "查看单据" previews the posted document's form with its header's names.
    void viewShowsThePostedForm()
    {
        TestDatabase db;
        SeedProcessing();
        production::RegisterDocumentKinds();
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        const QString no = Posted(true, {"R1 2 3"});
        TDepartmentEntry* w = OpenEntry(true);
        w->cxPage->setCurrentIndex(1);
        w->queryTab->viewDocument();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("deName"), QString("生产部"));
        QCOMPARE(previews.last().var("ckName"), QString("配料仓库"));
        QCOMPARE(previews.last().var("uName"), QString("李四"));
        QVERIFY(previews.last().text.contains(no));
        QVERIFY(previews.last().text.contains("原料一"));
        QCOMPARE(unsupplied.faults, QStringList());
    }

    // Closing with lines: No gives the number up with its lines; Cancel keeps both.
    void closeQuestion()
    {
        TestDatabase db;
        SeedProcessing();
        MessageRecorder messages;
        TDepartmentEntry* w = OpenEntry(false);
        Enter(w, {"R1 2 3"});
        const QString no = w->docNo();
        messages.answer(MsgAnswer::Cancel);
        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(Count("select count(*) from kzm_bmlysp where gl_djh=?", {no}), 1);
        messages.answer(MsgAnswer::No);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(Count("select count(*) from kzm_bmlysp where gl_djh=?", {no}), 0);
        QVERIFY(!HoldsDocNo(no));
    }
};

KZM_TEST(TestDepartmentWindows)

} // namespace test_department_windows

#include "test_department_windows.moc"
