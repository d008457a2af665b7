// The expenses and income window with its entry and type dialogs, and the
// fixed assets window with its opening, increase and decrease dialogs, driven
// by their controls: what each dialog refuses (writing nothing), what a saved
// entry writes and how the lists and prints show it.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "dialogs.h"
#include "finance/fyjsr.h"
#include "finance/fyjsr_add.h"
#include "finance/fylx.h"
#include "finance/gdzc.h"
#include "finance/gdzc_qc.h"
#include "finance/gdzc_zj.h"
#include "fixture.h"
#include "messages.h"
#include "platform/grid.h"
#include "previews.h"
#include "testmain.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "finance/engine/namespace.h"

namespace test_expense_asset_windows {

using namespace finance;

namespace {

// Plants the least that both windows need: one named handler, a balance of 1000 on the first
// account, and one type per side. The tests' expected figures start from these values, so a change
// here changes them too.
void SetUpBooks()
{
    ExecSql("update kzm_user set u_name='张三' where u_sn='100001'");
    ExecSql("update kzm_yhzh set yh_zje=1000 where yh_sn='100001'");
    BooksPlanted(); // the accounts' openings
    // The second column is the side: 0 makes 房租 an expense type, 1 makes 利息 an income type.
    ExecSql("insert into kzm_fylx (fy_lx, fy_fx, fy_note) values ('房租', 0, '每月'), ('利息', 1, '')");
    // This global leads the voucher titles checked later, as in 泽沃收款单.
    CompanyShortName = "泽沃";
}

// Everything an entry could have written.
QString Books()
{
    // Flattens entries, cash journal and account balances into one string, so one comparison
    // before and after shows a stray write in any of the three. The order by id keeps the string
    // stable between calls.
    return (Rows("select fy_lx, fy_je, u_sn, fy_note, fy_sc from kzm_yyfy order by id") +
            Rows("select xj_dlx, xj_je, u_name, xj_kmmc, xj_note from kzm_xjyh order by id") +
            Rows("select yh_zje from kzm_yhzh order by id"))
        .join("; ");
}

// Reads a column as the grid shows it: queryRow maps each displayed row to its query row, so a
// filtered grid yields just its visible rows, in display order.
QStringList Column(DataGrid* g, const QString& field)
{
    QStringList out;
    const int col = g->query()->fieldIndex(field);
    for (int r = 0; r < g->rowCount(); ++r) out << g->query()->text(g->queryRow(r), col);
    return out;
}

} // namespace

// Each test plants its own TestDatabase, queues the answers to modal dialogs before the click or
// call that opens them, and deletes the windows it used at the end, because closing does not
// destroy them.
class TestExpenseAssetWindows : public QObject {
    Q_OBJECT
private slots:
    // Each row breaks one input and leaves the others valid. A false type means the combo is put
    // back to its first item; an empty handler or account means that table is emptied, so there is
    // nothing to choose.
    void entryRefusals_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("expense of 0") << false << "0" << true << "100001" << "100001" << "金额必须填写！";
        QTest::newRow("income of 0") << true << "0" << true << "100001" << "100001" << "金额必须填写！";
        QTest::newRow("expense without type") << false << "5" << false << "100001" << "100001" << "请选择费用类型！";
        QTest::newRow("income without type") << true << "5" << false << "100001" << "100001" << "请选择收入类型！";
        QTest::newRow("no handler") << false << "5" << true << "" << "100001" << "请选择经办人！";
        QTest::newRow("expense without account") << false << "5" << true << "100001" << "" << "请选择付款账户！";
        QTest::newRow("income without account") << true << "5" << true << "100001" << "" << "请选择收入账户！";
    }

    // Each refusal keeps the dialog open with its input and writes nothing.
    void entryRefusals()
    {
        QFETCH(bool, income);
        QFETCH(QString, amount);
        QFETCH(bool, type);
        QFETCH(QString, handler);
        QFETCH(QString, account);
        QFETCH(QString, refusal);
        TestDatabase db;
        SetUpBooks();
        ExecSql("delete from kzm_user where u_sn<>'100001'");
        if (handler.isEmpty()) ExecSql("delete from kzm_user");
        if (account.isEmpty()) ExecSql("delete from kzm_yhzh");
        // Taken after the deletes above, since Books reads the account table and a removed account
        // would otherwise count as a change.
        const QString before = Books();
        MessageRecorder messages;
        // Set only when the lambda reaches its end. A failing QCOMPARE inside leaves just the
        // lambda, and a dialog that never opens would not run it at all; the check after the call
        // catches both.
        bool checked = false;
        auto fill = [&](TF_Fyjsr_Add* d) {
            // Held for the whole lambda because a failing QCOMPARE returns early, before the close
            // at the end, while the dialog is still modal.
            const auto guard = CloseAfter(d);
            QCOMPARE(d->side(), income ? EntrySide::Income : EntrySide::Expense);
            // The dialog starts on the first type of its own side. Item 0 of the combo is not a
            // type, which is why index 0 below stands for "none chosen".
            QCOMPARE(d->comFy->currentText(), QString(income ? "利息" : "房租"));
            if (!type) d->comFy->setCurrentIndex(0);
            d->tfyje->setValue(Money::fromString(amount));
            d->tnote->setText("押金");
            d->btnOK->click();
            // Compares the whole list, so a second refusal after the first would fail too.
            QCOMPARE(messages.texts(), QStringList{refusal});
            QVERIFY(d->isVisible());
            QCOMPARE(d->tnote->text(), QString("押金"));
            checked = true;
            d->close();
        };
        // One lambda serves both dialogs, as TF_Fyjsr_Add1 converts to its base TF_Fyjsr_Add. The
        // answer must be queued first: EnterExpenseIncome returns only once the dialog is closed.
        if (income) AnswerNextDialog<TF_Fyjsr_Add1>(fill);
        else AnswerNextDialog<TF_Fyjsr_Add>(fill);
        // The result tells whether an entry was saved: false here after a plain close, true for
        // the saved entry in typesFromTheEntryDialog.
        QVERIFY(!EnterExpenseIncome({income ? EntrySide::Income : EntrySide::Expense}));
        QVERIFY(checked);
        QCOMPARE(Books(), before);
        delete F_Fyjsr_Add;
        delete F_Fyjsr_Add1;
    }

    // A saved expense and income through the window: the rows, the balance,
    // the type totals and entries shown afterwards, the voucher reprint and
    // both printed lists.
    void entriesThroughTheWindow()
    {
        TestDatabase db;
        SetUpBooks();
        MessageRecorder messages;
        TF_Fyjsr* w = Kept(F_Fyjsr);
        w->show();
        // Types are listed only once they have entries, so the planted ones do not show yet.
        QCOMPARE(Column(w->cxGrid1, "fy_lx"), QStringList());

        AnswerNextDialog<TF_Fyjsr_Add>([](TF_Fyjsr_Add* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->windowTitle(), QString("增加费用"));
            QCOMPARE(d->comYhzh->currentText(), QString("现金"));
            QCOMPARE(d->comUser->currentText(), QString("张三"));
            d->tfyje->setValue(Money::fromString("1234.56"));
            // The outer spaces must be gone from the stored note, checked below as 三月.
            d->tnote->setText(" 三月 ");
            d->btnOK->click();
        });
        w->btn_Zjfy->click();
        AnswerNextDialog<TF_Fyjsr_Add1>([](TF_Fyjsr_Add1* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->windowTitle(), QString("增加收入"));
            // Index 1 is the second account, 工行帐号, so the income must leave the balance of 现金
            // alone.
            d->comYhzh->setCurrentIndex(1);
            d->tfyje->setValue(Money(300));
            d->btnOK->click();
        });
        w->btn_Zjsr->click();
        // An answer still queued would mean that one of the dialogs never opened and its checks
        // never ran.
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(messages.texts(), QStringList());
        // The amount is typed positive in both dialogs; the expense is stored negative, so a plain
        // sum gives income minus expenses.
        QCOMPARE(Rows("select fy_lx, fy_je, fy_note, fy_sc, a_name from kzm_yyfy order by id"),
                 QStringList({"房租|-1234.56|三月|费用|" + CurrentOperatorName, "利息|300||收入|" + CurrentOperatorName}));
        // The cash journal repeats the signed amount and puts the type in front of the note; an
        // empty note leaves just the bracketed part.
        QCOMPARE(Rows("select xj_dlx, xj_je, u_name, xj_kmmc, xj_note from kzm_xjyh order by id"),
                 QStringList({"费用付款|-1234.56|张三|现金|[名目：房租]三月", "收入收款|300|张三|工行帐号|[名目：利息]"}));
        // 1000 - 1234.56 = -234.56: an expense may overdraw the account, and no message appeared
        // above. The second account goes from 0 to 300.
        QCOMPARE(Rows("select yh_zje from kzm_yhzh order by id"), QStringList({"-234.56", "300", "0"}));

        // Both types listed, income minus expenses in the footer; the entries
        // of the type shown stay in view.
        QCOMPARE(Column(w->cxGrid1, "fy_lx"), QStringList({"房租", "利息"}));
        // 300 - 1234.56 = -934.56.
        QCOMPARE(w->cxGrid1->footerValue("fyje"), Money::fromString("-934.56"));
        QCOMPARE(w->fymx->text(), QString("[房租]明细"));
        QCOMPARE(Column(w->cxGrid2, "fy_je"), QStringList{"-1234.56"});
        // Narrowing the type list also moves the detail grid to the type that remains, and the
        // voucher reprint below follows that detail.
        TriggerMenuItem(w->PopupMenu_Fy, "只显示收入(&X)");
        QCOMPARE(Column(w->cxGrid1, "fy_lx"), QStringList{"利息"});
        QCOMPARE(Column(w->cxGrid2, "fy_je"), QStringList{"300"});
        PreviewRecorder previews;
        TriggerMenuItem(w->PopupMenu_Mx, "查看单据(&Z)");
        QCOMPARE(previews.last().var("bTitle"), QString("泽沃收款单"));
        // A whole amount in capital figures ends in 整; the voucher with jiao and fen further down
        // does not.
        QCOMPARE(previews.last().var("sf"), QString("叁佰元整"));
        TriggerMenuItem(w->PopupMenu_Fy, "显示所有(&Y)");

        TriggerMenuItem(w->PopupMenu_Mx, "查看单据(&Z)");
        QCOMPARE(previews.count(), 2);
        QCOMPARE(previews.last().var("bTitle"), QString("泽沃付款单"));
        QCOMPARE(previews.last().var("fymc"), QString("房租"));
        QCOMPARE(previews.last().var("fkfs"), QString());
        QCOMPARE(previews.last().var("uname"), QString("张三"));
        // The stored -1234.56 is printed without its sign.
        QCOMPARE(previews.last().var("sf"), QString("壹仟贰佰叁拾肆元伍角陆分"));
        // The voucher has one box per digit: 1 thousand, 4 yuan and 6 fen of 1234.56 join to 146.
        QCOMPARE(previews.last().var("qian") + previews.last().var("yuan") + previews.last().var("fen"),
                 QString("146"));
        // The box just left of the first digit carries the currency sign.
        QCOMPARE(previews.last().var("wan"), QString("￥"));

        // Another handler: no entries; all staff again: the entry is back.
        ExecSql("insert into kzm_user (u_sn, u_name, u_tc, u_cgpl, u_xspl, u_cg, u_xs, u_kc) "
                "values ('100002', '李四', 0, 0, 0, 1, 1, 1)");
        // The handler was inserted while the window was open; showing it again refills the staff
        // list. Without that, findText would return -1 and select nobody.
        w->hide();
        w->show();
        w->comUser->setCurrentIndex(w->comUser->findText("李四"));
        QCOMPARE(Column(w->cxGrid2, "fy_je"), QStringList());
        // Item 0 stands for all staff, not for a person.
        w->comUser->setCurrentIndex(0);
        QCOMPARE(Column(w->cxGrid2, "fy_je"), QStringList{"-1234.56"});

        TriggerMenuItem(w->PopupMenu_Prin, "费用及收入统计表(&Y)");
        QVERIFY(previews.last().text.contains("费用及收入统计表"));
        QVERIFY(previews.last().text.contains("金额合计：-934.56"));
        TriggerMenuItem(w->PopupMenu_Prin, "费用及收入明细表(&Z)");
        QVERIFY(previews.last().text.contains("费用及收入明细表"));
        QVERIFY(previews.last().text.contains("三月"));
        delete F_Fyjsr;
        delete F_Fyjsr_Add;
        delete F_Fyjsr_Add1;
    }

    // The type dialog reached from an entry dialog: a name of either side is
    // refused, a new one is offered and chosen, a deleted one leaves its
    // entries.
    void typesFromTheEntryDialog()
    {
        TestDatabase db;
        SetUpBooks();
        MessageRecorder messages;
        AnswerNextDialog<TF_Fyjsr_Add>([&](TF_Fyjsr_Add* d) {
            const auto guard = CloseAfter(d);
            // Queued from inside the outer answer, because the type dialog opens while the entry
            // dialog is still running.
            AnswerNextDialog<TF_Fylx>([&](TF_Fylx* t) {
                const auto guard = CloseAfter(t);
                QCOMPARE(Column(t->cxGridView, "fy_lx"), QStringList{"房租"});
                // The list shows expense types only, yet the duplicate check covers both sides and
                // ignores outer spaces.
                t->tname->setText(" 利息 "); // an income type
                t->btn_Add->click();
                QCOMPARE(messages.texts(), QStringList{"类型已经存在，不能加入！"});
                t->tname->setText("");
                t->btn_Add->click();
                // An empty name is ignored without a message, so the count stays at the one
                // refusal above.
                QCOMPARE(messages.texts().size(), 1);
                t->tname->setText("水电");
                t->tnote->setText("含网费");
                t->btn_Add->click();
                QCOMPARE(Column(t->cxGridView, "fy_lx"), QStringList({"房租", "水电"}));
                QCOMPARE(t->tname->text(), QString());
                t->close();
            });
            d->comFy->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice,
            // so the test emits it to open the type dialog.
            emit d->comFy->activated(0);
            QCOMPARE(d->comFy->currentText(), QString("水电"));
            d->tfyje->setValue(Money(20));
            d->btnOK->click();
        });
        QVERIFY(EnterExpenseIncome({EntrySide::Expense}));
        // The new type takes side 0 from the expense dialog it was added through.
        QCOMPARE(Rows("select fy_lx, fy_fx, fy_note from kzm_fylx order by id"),
                 QStringList({"房租|0|每月", "利息|1|", "水电|0|含网费"}));
        QCOMPARE(Rows("select fy_lx, fy_je from kzm_yyfy"), QStringList{"水电|-20"});

        // Deleting the type: asked first, a "no" keeps it; the entry keeps its name.
        AnswerNextDialog<TF_Fyjsr_Add>([&](TF_Fyjsr_Add* d) {
            const auto guard = CloseAfter(d);
            AnswerNextDialog<TF_Fylx>([&](TF_Fylx* t) {
                const auto guard = CloseAfter(t);
                // Row 1 is 水电, the type the saved entry uses.
                t->cxGridView->setCurrentRow(1);
                messages.answer(MsgAnswer::No);
                t->btn_Dele->click();
                QCOMPARE(Column(t->cxGridView, "fy_lx"), QStringList({"房租", "水电"}));
                messages.answer(MsgAnswer::Yes);
                t->btn_Dele->click();
                QCOMPARE(messages.lastText(), QString("您确定要删除该类型信息吗？"));
                QCOMPARE(Column(t->cxGridView, "fy_lx"), QStringList{"房租"});
                t->close();
            });
            emit d->comFy->activated(0);
            QCOMPARE(d->comFy->currentText(), QString("房租"));
            // Two items remain: the first, which opens the type dialog, and 房租.
            QCOMPARE(d->comFy->count(), 2);
            d->close();
        });
        QVERIFY(!EnterExpenseIncome({EntrySide::Expense}));
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(Rows("select fy_lx from kzm_fylx order by id"), QStringList({"房租", "利息"}));
        // Entries hold the type's name as text, so they outlive the type.
        QCOMPARE(Rows("select fy_lx from kzm_yyfy"), QStringList{"水电"});
        delete F_Fyjsr_Add;
        delete F_Fylx;
    }

    // Opening, its repetition before any movement, increase, decrease and the
    // opening refused afterwards, through the window and its dialogs.
    void fixedAssetsThroughTheWindow()
    {
        TestDatabase db;
        SetUpBooks();
        MessageRecorder messages;
        TF_Gdzc* w = Kept(F_Gdzc);
        w->show();
        // The second pass replaces the opening instead of adding to it: one row of 80000 remains,
        // not 180000.
        for (const char* amount : {"100000", "80000"}) {
            AnswerNextDialog<TF_Gdzc_Qc>([amount](TF_Gdzc_Qc* d) {
                const auto guard = CloseAfter(d);
                // The amount must be back at zero on the second pass too, not still show 100000.
                QCOMPARE(d->tfyje->value(), Money());
                d->tfyje->setValue(Money::fromString(amount));
                d->btnOK->click();
            });
            w->btn_Zcjz->click();
            QCOMPARE(messages.lastText(), QString("保存成功！"));
        }
        QCOMPARE(Rows("select zc_je, zc_lx from kzm_zcmx"), QStringList{"80000|期初资产"});
        QCOMPARE(Column(w->cxGrid1, "zc_je"), QStringList{"80000"});
        QCOMPARE(w->qcje->text(), QString("期初金额：80,000.00 元"));

        // Drops the two save messages, so that the list compared below holds only the refusals;
        // increases and decreases save without a message.
        messages.clear();
        AnswerNextDialog<TF_Gdzc_Zj>([&](TF_Gdzc_Zj* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->windowTitle(), QString("资产增加"));
            // This click is refused and leaves the dialog open, so the same dialog can then save
            // the corrected amount.
            d->btnOK->click(); // amount 0
            d->tfyje->setValue(Money(5000));
            d->tnote->setText("机床");
            d->btnOK->click();
        });
        w->btn_Zczj->click();
        AnswerNextDialog<TF_Gdzc_Js>([&](TF_Gdzc_Js* d) {
            const auto guard = CloseAfter(d);
            QCOMPARE(d->windowTitle(), QString("减少资产"));
            d->tfyje->setValue(Money(2000));
            // Index -1 clears the choice although a handler exists, so the refusal comes from the
            // missing selection.
            d->comUser->setCurrentIndex(-1);
            d->btnOK->click();
            QVERIFY(d->isVisible());
            d->comUser->setCurrentIndex(0);
            d->btnOK->click();
        });
        w->btn_Zcjs->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(messages.texts(), QStringList({"金额必须填写！", "请选择经办人！"}));
        // The opening carries no handler, and the decrease typed as 2000 is stored as -2000.
        QCOMPARE(Rows("select zc_je, zc_lx, u_name, zc_note from kzm_zcmx order by id"),
                 QStringList({"80000|期初资产||", "5000|资产增加|张三|机床", "-2000|资产减少|张三|"}));
        // The opening stays apart from the running total: 80000 + 5000 - 2000 = 83000.
        QCOMPARE(Rows("select zc_qcje, zc_ljje from kzm_gdzc"), QStringList{"80000|83000"});
        QCOMPARE(w->gdzcze->text(), QString("固定资产总额：83,000.00 元"));
        QCOMPARE(w->cxGrid1->footerValue("zc_je"), Money(83000));

        TriggerMenuItem(w->PopupMenu_Kind, "显示减少资产(&Y)");
        QCOMPARE(Column(w->cxGrid1, "zc_lx"), QStringList{"资产减少"});
        TriggerMenuItem(w->PopupMenu_Kind, "显示所有(&Z)");
        QCOMPARE(Column(w->cxGrid1, "zc_lx"), QStringList({"期初资产", "资产增加", "资产减少"}));

        // Once a movement exists the opening is closed, without the dialog.
        messages.clear();
        // No dialog answer is queued here, as the refusal must come before any dialog opens.
        w->btn_Zcjz->click();
        QCOMPARE(messages.texts(), QStringList{"固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"});
        QCOMPARE(Rows("select zc_qcje, zc_ljje from kzm_gdzc"), QStringList{"80000|83000"});

        PreviewRecorder previews;
        w->btn_Prin->click();
        QCOMPARE(previews.count(), 1);
        QVERIFY(previews.last().text.contains("固定资产明细表"));
        QVERIFY(previews.last().text.contains("固定资产总额：83,000.00 元"));
        QVERIFY(previews.last().text.contains("金额合计：83,000.00"));
        delete F_Gdzc;
        delete F_Gdzc_Qc;
        delete F_Gdzc_Zj;
        delete F_Gdzc_Js;
    }
};

KZM_TEST(TestExpenseAssetWindows)

} // namespace test_expense_asset_windows

#include "test_expense_asset_windows.moc"
