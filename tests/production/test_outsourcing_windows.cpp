// The outsourcing windows: the order recomputes its materials with the
// quantity, asks before closing with staged lines and is ready for the next
// order after a save; the picker hands an order to the receipt, whose fee
// follows the quantity; the adjustment saves the lines chosen; every form and
// list they print finds each value its template reads.
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "masterdata/partnerpanel.h"
#include "previews.h"
#include "production/cpjg_add.h"
#include "production/engine/documentkinds.h"
#include "production/engine/wfjg_posting.h"
#include "production/engine/wfjg_rules.h"
#include "production/wfjg.h"
#include "production/wfjgsele.h"
#include "production/wfsh.h"
#include "production/wftz.h"
#include "productionfixture.h"
#include "testmain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "production/engine/namespace.h"

namespace test_outsourcing_windows {

using namespace production;
using namespace production_test;

namespace {

// The key lines are staged under outside the windows (a window stages under
// its own number).
const QString kKey = QStringLiteral("K-WF");

// Picks P3 (R1 × 1 and R1 × 0.5 from the parts warehouse, R2 × 0.25 from
// the main one) in the order window.
void PickP3(TF_Wfjg* w)
{
    Formula("P3", "R1", kParts, "1");
    Formula("P3", "R1", kParts, "0.5");
    Formula("P3", "R2", kMain, "0.25");
    Query* goods = w->cxGridGoods->query();
    goods->refresh();
    QVERIFY(goods->locate(QStringLiteral("g_sn"), QStringLiteral("P3")));
    w->btnOK2->click();
}

// P3 × 5 for 3 a unit from the seeded supplier, dated `date`, from the lines
// staged under kKey.
bool PostOutsourcedOrderForTest(const QString& date)
{
    const Outcome<QString> no = PostOutsourcedOrder(
        PostingContext::Current(), {"P3", "100001", kDept, kHandler, date, date, M("5"), M("3"), QString(), {}, kKey});
    if (!no) qWarning("%s", qPrintable(no.refusal()));
    return bool(no);
}

QString Staged()
{
    return Dump("select pl_gsn, pl_zsl, pl_zcb from kzm_scjgdpltmp order by id");
}

} // namespace

class TestOutsourcingWindows : public QObject {
    Q_OBJECT
private slots:
    void orderWindow()
    {
        TestDatabase db;
        MessageRecorder messages;
        UnsuppliedNames unsupplied;
        PreviewRecorder previews;
        SeedProcessing();
        TF_Wfjg* w = Kept(F_Wfjg);
        w->show();
        QVERIFY(w->btnModi->isHidden());
        w->RzPanel_Goods->show();
        PickP3(w);
        QCOMPARE(w->productCode(), QString("P3"));
        QCOMPARE(Staged(), QString("R1|1|3 / R1|0.5|1.5 / R2|0.25|1.1"));
        QVERIFY(!w->btnModi->isHidden());
        w->tsl->setValue(M("4"));
        w->tdj->setValue(M("2.5"));
        QCOMPARE(Staged(), QString("R1|4|12 / R1|2|6 / R2|1|4.4"));
        QCOMPARE(w->tzje->text(), QString("10.00"));

        w->btnPrin->click();
        QCOMPARE(previews.count(), 1);
        QCOMPARE(previews.last().var("wf_zje"), QString("10"));
        QVERIFY(previews.last().text.contains("原料二"));

        // Closing with staged lines asks; No closes and leaves them for the
        // next opening to clear.
        messages.answer(MsgAnswer::No);
        w->close();
        QCOMPARE(messages.lastText(), QString("当前单据还未保存，是否保存？"));
        w->show();
        QCOMPARE(Staged(), QString());
        PickP3(w);
        w->tsl->setValue(M("4"));
        // A material line taken out of the order, that one alone.
        const qint64 materials = QueryInt("select count(*) from kzm_scjgdpltmp");
        QVERIFY(w->cxGridView->query()->locate("pl_gsn", "R2"));
        const qint64 line = w->cxGridView->query()->field("id").asInt64();
        w->btnDelClick();
        QCOMPARE(messages.lastText(), QString("您确定要删除当前选中的材料吗？"));
        QCOMPARE(QueryInt("select count(*) from kzm_scjgdpltmp"), materials - 1);
        QCOMPARE(QueryInt("select count(*) from kzm_scjgdpltmp where id=?", {line}), 0);
        // A form printed before the save carries the number the order is saved under.
        w->btnPrin->click();
        const QString printed = previews.last().var("gldjh");
        QVERIFY(HoldsDocNo(printed));
        messages.clear();
        QVERIFY(w->btnOKClick()); // Yes to the question
        QCOMPARE(messages.texts(), QStringList{"单据保存后材料库存将会减少，\n\n产品库存在收回产品之前不会变化，\n\n是否确认保存？"});
        QCOMPARE(Dump("select g_sn, wf_sl from kzm_wfjgd"), QString("P3|4"));
        QCOMPARE(Dump("select gl_djh from kzm_wfjgd"), printed);
        // The next order has a number of its own, reserved.
        QVERIFY(w->gldjh->text() != printed);
        QVERIFY(HoldsDocNo(w->gldjh->text()));
        // Ready for the next order.
        QCOMPARE(w->tsl->value(), Money(1));
        QVERIFY(w->productCode().isEmpty());
        QVERIFY(w->btnModi->isHidden());
        QCOMPARE(unsupplied.faults.join(" / "), QString());
        w->closeWithoutAsking();
        delete w;
    }

    // The materials staged in the order window are its own: opening and
    // closing the adjustment window and showing the processing order's goods
    // picker (which empty their own staging) leave them, and the order saves
    // exactly them.
    void otherWindowsLeaveTheOrdersMaterials()
    {
        TestDatabase db;
        MessageRecorder messages;
        UnsuppliedNames unsupplied;
        SeedProcessing();
        TF_Wfjg* w = Kept(F_Wfjg);
        w->show();
        w->RzPanel_Goods->show();
        PickP3(w);
        w->tsl->setValue(M("2"));
        const QString staged = Staged();
        QCOMPARE(staged, QString("R1|2|6 / R1|1|3 / R2|0.5|2.2"));

        TF_Wftz* a = Kept(F_Wftz);
        a->show();
        a->close();
        const QString jg = ReserveDocNo(ProcessingOrderKind(), QDate::currentDate().toString("yyyy-MM-dd"));
        AnswerNextDialog<TF_Cpjg_Add>([](TF_Cpjg_Add* p) { p->close(); });
        PickProcessingProducts({ProcessingTarget::Entry, jg, jg});
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Staged(), staged);

        QVERIFY(w->btnOKClick());
        QCOMPARE(Dump("select pl_gsn, pl_zsl from kzm_wfjgdpl order by id"), QString("R1|2 / R1|1 / R2|0.5"));
        QCOMPARE(Staged(), QString());
        w->closeWithoutAsking();
        delete w;
        delete a;
    }

    void receiptThroughThePicker()
    {
        TestDatabase db;
        MessageRecorder messages;
        UnsuppliedNames unsupplied;
        PreviewRecorder previews;
        SeedProcessing();
        Formula("P3", "R1", kParts, "1");
        StageOrderMaterials(PostingContext::Current(), kKey, "P3", M("5"));
        ExecSql("update kzm_xtcs set cs_xjyh=0");
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QVERIFY(PostOutsourcedOrderForTest(today));

        TF_WfjgSele* picker = Kept(F_WfjgSele);
        picker->show();
        QCOMPARE(picker->cxGrid1->query()->recordCount(), 1);
        QCOMPARE(picker->cxGrid11->query()->recordCount(), 1);
        picker->btn_ChaKanClick();
        picker->btn_PrinClick();
        QCOMPARE(previews.count(), 2);
        QVERIFY(previews.shown[1].text.contains("外发加工单据表"));
        picker->hide();

        TF_Wfsh* w = Kept(F_Wfsh);
        w->show();
        AnswerNextDialog<TF_WfjgSele>([](TF_WfjgSele* d) { d->btn_ZdthClick(); });
        w->btnAddOld->click();
        QVERIFY(!w->gl_djh2->text().isEmpty());
        QCOMPARE(w->g_name->text(), QString("产品三"));
        w->shsl->setValue(M("2"));
        QCOMPARE(w->tyfje->text(), QString("6.00"));
        QCOMPARE(w->tsfje->value(), M("6"));
        w->btnPrinClick();
        QCOMPARE(previews.last().var("ws_yfje"), QString("6"));
        const QString printed = previews.last().var("gldjh");
        QVERIFY(w->btnOKClick());
        QCOMPARE(Dump("select ws_sl, ws_yfje, ws_sfje from kzm_wfshd"), QString("2|6|6"));
        QCOMPARE(Dump("select gl_djh from kzm_wfshd"), printed);
        // Cash and bank off: the first account pays the fee.
        QCOMPARE(Dump("select xj_je, xj_kmmc from kzm_xjyh"), QString("-6|现金"));
        QCOMPARE(Dump("select yh_zje from kzm_yhzh where yh_sn='100001'"), QString("-6"));
        QVERIFY(w->gl_djh2->text().isEmpty());
        QCOMPARE(unsupplied.faults.join(" / "), QString());
        w->closeWithoutAsking();
        delete w;
        delete picker;
    }

    void adjustmentWindow()
    {
        TestDatabase db;
        MessageRecorder messages;
        PreviewRecorder previews;
        UnsuppliedNames unsupplied;
        SeedProcessing();
        Formula("P3", "R1", kParts, "1");
        StageOrderMaterials(PostingContext::Current(), kKey, "P3", M("5"));
        QVERIFY(PostOutsourcedOrderForTest(QDate::currentDate().toString("yyyy-MM-dd")));
        TF_Wftz* w = Kept(F_Wftz);
        w->show();
        w->btnAddOld->click();
        QCOMPARE(messages.lastText(), QString("请选择外发厂商！"));
        w->RzPanelGhs->showAll();
        w->RzPanelGhs->choose();
        QCOMPARE(w->tghs->text(), QString("普通供货商"));
        AnswerNextDialog<TF_Wftz_Add>([](TF_Wftz_Add* d) {
            QCOMPARE(d->cxGrid1->query()->recordCount(), 1);
            AnswerNextDialog(QStringLiteral("F_Wftz_Sele"), [](QDialog* s) {
                auto* qty = s->findChild<CurrencyEdit*>(QStringLiteral("tsl"));
                qty->setValue(M("-2"));
                s->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            d->btnSeleClick();
            QCOMPARE(d->cxGrid2->query()->recordCount(), 1);
            d->btnOK->click();
        });
        w->btnAddOld->click();
        QCOMPARE(w->cxGridView->query()->recordCount(), 1);
        w->btnPrinClick();
        QCOMPARE(previews.count(), 1);
        const QString printed = previews.last().var("gldjh");
        QVERIFY(w->btnOKClick());
        QCOMPARE(Dump("select pl_gsn, pl_zsl, pl_zcb, ck_sn from kzm_wftzdpl"), QString("R1|-2|-6|100001"));
        QCOMPARE(Dump("select gl_djh from kzm_wftzd"), printed);
        QCOMPARE(w->cxGridView->query()->recordCount(), 0);
        QCOMPARE(unsupplied.faults.join(" / "), QString());
        w->closeWithoutAsking();
        delete w;
    }

    // Each outsourcing window reserves its number when it opens, keeps it
    // reserved under the date's number when the date changes, and gives it
    // up when it closes.
    void numbersReservedWhileOpen()
    {
        TestDatabase db;
        MessageRecorder messages;
        SeedProcessing();
        struct Window {
            TForm* form;
            QString prefix;
        };
        const QList<Window> windows{{Kept(F_Wfjg), "WF"}, {Kept(F_Wftz), "WT"}, {Kept(F_Wfsh), "WS"}};
        for (const Window& win : windows) {
            win.form->show();
            auto* number = win.form->findChild<QLabel*>(QStringLiteral("gldjh"));
            const QString opened = number->text();
            QVERIFY2(opened.startsWith(win.prefix + QDate::currentDate().toString("yyMMdd")), qPrintable(opened));
            QVERIFY(HoldsDocNo(opened));
            win.form->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2024, 3, 20));
            const QString dated = number->text();
            QCOMPARE(dated.left(8), win.prefix + "240320");
            QVERIFY(HoldsDocNo(dated));
            QVERIFY(!HoldsDocNo(opened));
            win.form->close();
            QVERIFY(!HoldsDocNo(dated));
            QCOMPARE(QueryScalar("select count(*) from kzm_djyl"), QString("0"));
        }
        QCOMPARE(messages.texts(), QStringList());
        for (const Window& win : windows) delete win.form;
    }
};

KZM_TEST(TestOutsourcingWindows)

} // namespace test_outsourcing_windows
#include "test_outsourcing_windows.moc"
