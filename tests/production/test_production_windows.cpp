// The production-in and production-return windows: the save's refusals in
// their order before anything is asked or written, every way out of the
// save-mode dialog, the close question, the line dialogs' refusals and the
// requisition cap, and a waiting document changed and audited from its tab.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/pendingtab.h"
#include "previews.h"
#include "production/bmly_sele.h"
#include "production/scrk.h"
#include "production/scrk_add.h"
#include "production/scrk_pending.h"
#include "production/scrk_sele.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_production_windows {

using namespace production;
using namespace production_test;

namespace {

// Shows the window that Kept returns for the pointer. Showing matters: Qt's isVisible is true only
// while the widget and its parents are shown, and closeQuestion and returnPickerAddsReturnLines
// check it.
template <class W>
W* Open(QPointer<W>& instance)
{
    W* w = Kept(instance);
    w->show();
    return w;
}

// "goods qty cost" lines under the window's number, the handler and department chosen.
void Enter(TProductionEntry* w, const QStringList& lines)
{
    // Each entry needs three fields separated by single spaces: "P1 2 6" is 2 of P1 at cost 6,
    // worth 12.
    for (const QString& l : lines) {
        const QStringList f = l.split(' ');
        AddDocumentLine(PostingContext::Current(), w->docNo(), {f[0], M(f[1]), M(f[2])});
    }
    // The lines went in behind the window's back, so it has to read them again before it can show
    // or total them.
    w->openLines();
    QVERIFY(SelectComboCode(w->comUser, kHandler));
    QVERIFY(SelectComboCode(w->comDept, kDept));
}

// The table name is pasted into the statement because a placeholder can stand for a value, not for
// a table.
int Count(const QString& table)
{
    return QueryScalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Posting leaves the lines in this table under their number, so a saved production-in document
// still counts here; closeQuestion relies on that.
int LinesUnder(const QString& no)
{
    return QueryScalar("select count(*) from kzm_scrksp where gl_djh=?", {no}).toInt();
}

// The first three choose a mode, confirm the dialog and differ in the reply to the question after
// it; the last three leave the dialog without choosing. Data rows carry them as int.
enum class SaveAnswer { PostYes, PendingYes, PostNo, CancelButton, EscKey, CloseBox };

// Call this before the save: it only prepares the replies, and the dialog opens later inside
// btnOKClick. Just PostNo queues a message answer; the two Yes cases count on the recorder
// confirming a question that has no queued answer.
void AnswerSaveMode(SaveAnswer a, MessageRecorder& messages)
{
    if (a == SaveAnswer::PostNo) messages.answer(MsgAnswer::No);
    // The choice is captured by value because the handler runs after this function has returned.
    AnswerNextDialog<TF_Scrk_Save>([a](TF_Scrk_Save* d) {
        switch (a) {
        case SaveAnswer::PostYes:
        case SaveAnswer::PostNo: d->rbChecked->setChecked(true); d->btnOK->click(); break;
        case SaveAnswer::PendingYes: d->rbUnchecked->setChecked(true); d->btnOK->click(); break;
        case SaveAnswer::CancelButton: d->btnCancel->click(); break;
        case SaveAnswer::EscKey: QTest::keyClick(d, Qt::Key_Escape); break;
        case SaveAnswer::CloseBox: d->close(); break;
        }
    });
}

} // namespace

// QtTest runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. Every test sets up its own database and message recorder before a window or
// line dialog opens.
class TestProductionWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and every data row, when the test's locals, the database and recorder
    // among them, are already destroyed.
    void cleanup()
    {
        // A prepared reply still waiting here means that an expected dialog never opened.
        QCOMPARE(PendingDialogAnswers(), 0);
        DropDialogAnswers();
        // Deleting clears the QPointer, so the next test doesn't meet this one's window. For a
        // test that opened just one of the two, the other delete acts on null and does nothing.
        delete F_Scrk;
        delete F_Sctk;
    }

    void saveRefusalsComeInOrder_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::newRow("production in") << false;
        QTest::newRow("production return") << true;
    }

    // Walks the checks by repairing one field and spoiling the next, so each refused save adds one
    // message: no lines, handler, handler again, warehouse, department.
    void saveRefusalsComeInOrder()
    {
        QFETCH(bool, isReturn);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        // The cast gives both branches of the conditional the common base type; the two window
        // classes don't convert to each other.
        TProductionEntry* w = isReturn ? static_cast<TProductionEntry*>(Open(F_Sctk)) : Open(F_Scrk);
        QVERIFY(!w->btnOKClick());
        Enter(w, {"P1 2 6"});
        w->comUser->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        // The handler combo's action item is no handler.
        w->comUser->blockSignals(true);
        // The action item is the last in the list. With signals blocked, selecting it notifies no
        // slot, so the index simply rests there for the save to judge.
        w->comUser->setCurrentIndex(w->comUser->count() - 1);
        w->comUser->blockSignals(false);
        QVERIFY(!w->btnOKClick());
        // The handler must be valid again, or the next save would stop at the handler and never
        // reach the warehouse check.
        QVERIFY(SelectComboCode(w->comUser, kHandler));
        w->comCk->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        w->comCk->setCurrentIndex(0);
        w->comDept->setCurrentIndex(-1);
        QVERIFY(!w->btnOKClick());
        QCOMPARE(messages.texts(), (QStringList{"单据中没有业务发生，不能保存！", "请选择经办人！", "请选择经办人！",
                                                "请选择仓库！", "请选择生产部门！"}));
        // Nothing was asked on the way, nothing written, the line kept.
        QCOMPARE(Count("kzm_scrkd") + Count("kzm_scrkdwsh") + Count("kzm_goodslist"), 0);
        QCOMPARE(LinesUnder(w->docNo()), 1);
    }

    void saveModeWaysOut_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("posted");
        QTest::addColumn<int>("waiting");
        QTest::newRow("audited, confirmed: posted") << int(SaveAnswer::PostYes) << 1 << 0;
        QTest::newRow("unaudited, confirmed: waits") << int(SaveAnswer::PendingYes) << 0 << 1;
        QTest::newRow("audited, question declined") << int(SaveAnswer::PostNo) << 0 << 0;
        QTest::newRow("取消") << int(SaveAnswer::CancelButton) << 0 << 0;
        QTest::newRow("Esc") << int(SaveAnswer::EscKey) << 0 << 0;
        QTest::newRow("close box") << int(SaveAnswer::CloseBox) << 0 << 0;
    }

    void saveModeWaysOut()
    {
        QFETCH(int, answer);
        QFETCH(int, posted);
        QFETCH(int, waiting);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Scrk* w = Open(F_Scrk);
        Enter(w, {"P1 2 6", "P2 1 3"});
        const QString no = w->docNo();
        AnswerSaveMode(SaveAnswer(answer), messages);
        // The save reports success exactly when a document was written, whether posted or waiting;
        // every way of backing out returns false.
        QCOMPARE(w->btnOKClick(), posted + waiting == 1);
        QCOMPARE(Count("kzm_scrkd"), posted);
        QCOMPARE(Count("kzm_scrkdwsh"), waiting);
        // Posting writes one goods row per line, so two lines give 2; a waiting document gives
        // none.
        QCOMPARE(Count("kzm_goodslist"), posted * 2);
        if (posted + waiting) {
            // Saved under the number shown; the window holds a new, empty document.
            QCOMPARE(QueryScalar("select gl_djh from kzm_scrkd union select gl_djh from kzm_scrkdwsh"), no);
            QVERIFY(w->docNo() != no);
            QCOMPARE(w->lineCount(), 0);
        } else {
            // After backing out, the number and both lines are still there, so the user can simply
            // save again.
            QCOMPARE(w->docNo(), no);
            QCOMPARE(LinesUnder(no), 2);
        }
    }

    void dateChangeRenumbersAndSavesThere_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("number");
        QTest::newRow("production in") << false << "SC240315";
        QTest::newRow("production return") << true << "ST240315";
    }

    // Changing the date gives the document a number of that day and moves its lines along.
    // 2024-03-15 appears in the number as 240315, after SC or ST for the kind.
    void dateChangeRenumbersAndSavesThere()
    {
        QFETCH(bool, isReturn);
        QFETCH(QString, number);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TProductionEntry* w = isReturn ? static_cast<TProductionEntry*>(Open(F_Sctk)) : Open(F_Scrk);
        Enter(w, {"P1 2 6", "P2 1 3"});
        // Taken before the date changes, so that the old number can be checked for lines left
        // behind.
        const QString before = w->docNo();
        w->dateCg->setDate(QDate(2024, 3, 15));
        const QString no = w->docNo();
        QVERIFY2(no.startsWith(number), qPrintable(no));
        QCOMPARE(LinesUnder(before), 0);
        QCOMPARE(LinesUnder(no), 2);
        QCOMPARE(w->lineCount(), 2);
        // Only production in opens the save-mode dialog. A reply prepared for a return would stay
        // unused and fail cleanup.
        if (!isReturn) AnswerSaveMode(SaveAnswer::PostYes, messages);
        QVERIFY(w->btnOKClick());
        // Both kinds of document post to the same table; the number's prefix and sc_flag tell them
        // apart.
        QCOMPARE(Dump("select gl_djh, sc_rq from kzm_scrkd"), no + "|2024-03-15");
        QCOMPARE(Rows("select distinct gl_djh from kzm_goodslist"), QStringList{no});
    }

    // The single queued No is used up by the first save; the second meets the same question with
    // nothing queued and is confirmed. 2 at 6 make 12, stored as -12 with flag -1 for a return.
    void returnPostsAfterItsQuestion()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Sctk* w = Open(F_Sctk);
        Enter(w, {"P1 2 6"});
        messages.answer(MsgAnswer::No);
        QVERIFY(!w->btnOKClick());
        QCOMPARE(Count("kzm_scrkd"), 0);
        QVERIFY(w->btnOKClick());
        QCOMPARE(messages.texts().first(), QString("单据保存后不能再修改，是否确认保存？"));
        QCOMPARE(Dump("select sc_flag, sc_yfje from kzm_scrkd"), QString("-1|-12"));
    }

    // Five outcomes for each of the two windows. Only answering No removes the line; after a
    // successful save it remains as the posted document's line, hence 1 in that row too.
    void closeQuestion_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("how"); // "refused", "cancelled", "saved" for Yes
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("linesLeft"); // under the number, posted or not
        for (const bool r : {false, true}) {
            const char* k = r ? "return" : "in";
            QTest::addRow("%s: yes, save refused: stays open", k) << r << int(MsgAnswer::Yes) << "refused" << true << 1;
            QTest::addRow("%s: yes, save cancelled: stays open", k) << r << int(MsgAnswer::Yes) << "cancelled" << true << 1;
            QTest::addRow("%s: yes, saved: closes", k) << r << int(MsgAnswer::Yes) << "saved" << false << 1;
            QTest::addRow("%s: no: lines removed, closes", k) << r << int(MsgAnswer::No) << "" << false << 0;
            QTest::addRow("%s: cancel: stays open", k) << r << int(MsgAnswer::Cancel) << "" << true << 1;
        }
    }

    void closeQuestion()
    {
        QFETCH(bool, isReturn);
        QFETCH(int, answer);
        QFETCH(QString, how);
        QFETCH(bool, open);
        QFETCH(int, linesLeft);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TProductionEntry* w = isReturn ? static_cast<TProductionEntry*>(Open(F_Sctk)) : Open(F_Scrk);
        Enter(w, {"P1 2 6"});
        const QString no = w->docNo();
        // Queued first because the close question comes first. The No for a return's save
        // question, added below, has to stand behind it.
        messages.answer(MsgAnswer(answer));
        // Without a department the save started by the close question is refused, and the window
        // must stay open.
        if (how == "refused") w->comDept->setCurrentIndex(-1);
        if (how == "cancelled") {
            // A return has no save-mode dialog to cancel, so its save is called off by declining
            // the confirmation.
            if (isReturn) messages.answer(MsgAnswer::No);
            else AnswerSaveMode(SaveAnswer::CancelButton, messages);
        }
        if (how == "saved" && !isReturn) AnswerSaveMode(SaveAnswer::PostYes, messages);
        w->close();
        QCOMPARE(messages.messages().first().text, QString("当前单据还未保存，是否保存？"));
        // The window is still read after close(), so closing must hide it rather than delete it;
        // cleanup does the deleting.
        QCOMPARE(w->isVisible(), open);
        QCOMPARE(LinesUnder(no), linesLeft);
        QCOMPARE(Count("kzm_scrkd"), how == "saved" ? 1 : 0);
        if (how == "refused") QCOMPARE(messages.lastText(), QString("请选择生产部门！"));
    }

    // Typed keys and text set whole take different paths: the box ignores a typed minus, so "-3"
    // becomes 3, while "-2" set as text gets in and is refused on OK.
    void productionQuantityRefusals_data()
    {
        QTest::addColumn<QString>("typed"); // keys typed into the quantity box
        QTest::addColumn<QString>("pasted"); // or text put there whole
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("taken");
        QTest::newRow("zero") << "" << "0" << "数量不能为0！" << "";
        QTest::newRow("pasted minus") << "" << "-2" << "数量不能为0！" << "";
        QTest::newRow("minus key ignored") << "-3" << "" << "" << "3";
        QTest::newRow("fraction") << "" << "0.25" << "" << "0.25";
    }

    void productionQuantityRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, refusal);
        QFETCH(QString, taken);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        // Capturing by reference is fine here, since the dialog opens and ends inside
        // EditProductionLine below, while the test's locals still live.
        AnswerNextDialog<TF_Scrk_Sele>([&](TF_Scrk_Sele* d) {
            QCOMPARE(d->windowTitle(), QString("生产退库商品设置"));
            // Emptied first so that typed keys don't join a quantity already in the box.
            d->tsl->clear();
            if (!typed.isEmpty()) QTest::keyClicks(d->tsl, typed);
            else d->tsl->setText(pasted);
            d->btnOK->click();
            // Refused, the dialog stays for another quantity.
            if (d->isVisible()) d->btnCancel->click();
        });
        const auto line = EditProductionLine({ProductionKind::Return, "P1", M("6"), M("1")});
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        // A refused quantity ends in the cancel above, and a cancelled dialog yields no line.
        QCOMPARE(line.has_value(), !taken.isEmpty());
        if (line) {
            QCOMPARE(line->qty, M(taken));
            QCOMPARE(line->cost, M("6"));
        }
    }

    // The cap applies to requisitions only and includes the limit: with 3 in stock, 3 passes and
    // 3.5 is refused, while a return of 5 goes through.
    void departmentLineRefusals_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        // 3 in stock in the main warehouse.
        QTest::newRow("requisition of the stock") << false << "3" << "";
        QTest::newRow("requisition above the stock") << false << "3.5" << "领用数量不能大于库存数量，重新输入！";
        QTest::newRow("return above the stock") << true << "5" << "";
        QTest::newRow("requisition of 0") << false << "0" << "数量不能为0，重新输入！";
        QTest::newRow("return of 0") << true << "0" << "数量不能为0，重新输入！";
        QTest::newRow("negative requisition") << false << "-1" << "数量不能为0，重新输入！";
        QTest::newRow("negative return") << true << "-1" << "数量不能为0，重新输入！";
    }

    void departmentLineRefusals()
    {
        QFETCH(bool, isReturn);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        TestDatabase db;
        SeedGoods();
        StockRow("P1", kMain, "3", "5");
        // Stock in another warehouse, which must not raise the cap: the dialog has to show 3, not
        // 43.
        StockRow("P1", kParts, "40", "5");
        MessageRecorder messages;
        AnswerNextDialog<TF_Bmly_Sele>([&](TF_Bmly_Sele* d) {
            QCOMPARE(d->windowTitle(), isReturn ? QString("退回商品设置") : QString("领用商品设置"));
            QCOMPARE(d->shownStock(), M("3"));
            d->tsl->setText(qty);
            d->btnOK->click();
            // A refusal leaves the dialog open; cancelling ends it so that EditDepartmentLine can
            // return.
            if (d->isVisible()) d->btnCancel->click();
        });
        const auto line = EditDepartmentLine({isReturn, kMain, "P1", M("1")});
        QCOMPARE(messages.texts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        QCOMPARE(line.has_value(), refusal.isEmpty());
        // Priced at the goods' reference purchase price.
        if (line) QCOMPARE(line->cost, M("1"));
    }

    // The replies are nested: the picker's handler prepares the quantity dialog's reply before
    // btnSeleClick opens that dialog. 4 at 7 make 28; the line keeps positive amounts and carries
    // the return in its flag of -1.
    void returnPickerAddsReturnLines()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Sctk* w = Open(F_Sctk);
        AnswerNextDialog<TF_Scrk_Add>([](TF_Scrk_Add* p) {
            AnswerNextDialog<TF_Scrk_Sele>([](TF_Scrk_Sele* d) {
                d->tsl->setText("4");
                d->btnOK->click();
            });
            // Makes P2 the current row, which is the one btnSeleClick takes.
            QVERIFY(p->cxGridView->query()->locate("g_sn", "P2"));
            p->btnSeleClick();
            p->btnOKClick();
        });
        w->btnAddOldClick();
        // At the goods' average purchase price, as a return line; the total follows.
        QCOMPARE(Dump("select g_sn, sc_dj, sc_sl, sc_zje, sc_flag from kzm_scrksp where gl_djh=?", {w->docNo()}),
                 QString("P2|7|4|28|-1"));
        QCOMPARE(w->tsfje->value(), M("28"));
        QVERIFY(w->btnModi->isVisible());
        // Confirming the picker must leave no rows behind in this table.
        QCOMPARE(Count("kzm_tempspxf"), 0);
    }

    void printShowsTheDocument_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("title");
        QTest::newRow("production in") << false << "生产入库单";
        QTest::newRow("production return") << true << "生产退库单";
    }

    // The recorder has to exist before previewDocument so that it catches the preview. The
    // expected total is 2 × 6 + 1.5 × 3 = 16.50.
    void printShowsTheDocument()
    {
        QFETCH(bool, isReturn);
        QFETCH(QString, title);
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        PreviewRecorder previews;
        TProductionEntry* w = isReturn ? static_cast<TProductionEntry*>(Open(F_Sctk)) : Open(F_Scrk);
        Enter(w, {"P1 2 6", "P2 1.5 3"});
        w->tnote->setText("加急");
        w->previewDocument();
        QCOMPARE(previews.count(), 1);
        const auto& p = previews.last();
        QCOMPARE(p.var("deName"), w->comDept->currentText());
        QCOMPARE(p.var("ckName"), w->comCk->currentText());
        QCOMPARE(p.var("uName"), QString("李四"));
        QCOMPARE(p.var("Note"), QString("加急"));
        for (const QString& part : {title, w->docNo(), QString("产品一"), QString("产品二"), QString("16.50")})
            QVERIFY2(p.text.contains(part), qPrintable(part));
    }

    // Follows one document from a save as waiting, through a changed quantity, to posting by
    // audit, under the same number throughout.
    void waitingDocumentChangedAndAudited()
    {
        TestDatabase db;
        SeedGoods();
        MessageRecorder messages;
        TF_Scrk* w = Open(F_Scrk);
        Enter(w, {"P1 2 6", "P2 1 3"});
        const QString no = w->docNo();
        AnswerSaveMode(SaveAnswer::PendingYes, messages);
        QVERIFY(w->btnOKClick());
        w->cxPage->setCurrentIndex(1);
        PendingTab* t = w->pendingTab;
        QCOMPARE(w->Q_Scrkdwsh->recordCount(), 1);
        QCOMPARE(w->Q_Scrkspwsh->recordCount(), 2);
        // A quantity changed on the tab: the listed cost follows the lines.
        QVERIFY(w->Q_Scrkspwsh->locate("g_sn", "P1"));
        AnswerNextDialog<TF_Scrk_Sele>([](TF_Scrk_Sele* d) {
            d->tsl->setText("5");
            d->btnOK->click();
        });
        t->changeLine();
        // 5 × 6 + 1 × 3 = 33, up from 15 before the change.
        QCOMPARE(w->Q_Scrkdwsh->money("sc_yfje"), M("33"));
        // The audit shows the document and posts it; the list no longer holds it.
        AnswerNextDialog<TF_Scrk_Check>([&](TF_Scrk_Check* d) {
            QCOMPARE(d->lDjh->text(), no);
            QCOMPARE(d->lDue->text(), QString("33.00 元"));
            d->btnOK->click();
        });
        t->audit();
        // Audit posts the changed amount, not the one first saved; flag 1 marks production in.
        QCOMPARE(Dump("select gl_djh, sc_flag, sc_yfje from kzm_scrkd"), no + "|1|33");
        QCOMPARE(w->Q_Scrkdwsh->recordCount(), 0);
        // The whole list is compared, so this also proves that neither the line change nor the
        // audit raised a message of its own.
        QCOMPARE(messages.texts(), QStringList{"单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的入库单，"
                                               "可以在“待审核入库单”面板中，进行修改及审核操作！"});
    }
};

KZM_TEST(TestProductionWindows)

} // namespace test_production_windows

#include "test_production_windows.moc"
