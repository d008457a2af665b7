// A picker's choice put into its opener's fields, and the remarks picker with
// its entry dialog.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "masterdata/djbz.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "masterdata/engine/namespace.h"

namespace test_djbz {

using namespace masterdata;

namespace {

// The picker of the test, deleted before the database goes.
struct Picker {
    // Kept sets the global F_Djbz, which the other members and the tests then use.
    Picker() { Kept(F_Djbz); }
    // Local objects are destroyed in reverse order, so a test must declare its TestDatabase before
    // its Picker. The other way round, the window would outlive its database.
    ~Picker() { delete F_Djbz; }
    // Lets a test write p->btnAdd and reach the window's own members. The global is read at each
    // use, so no second pointer has to be kept up to date.
    TF_Djbz* operator->() const { return F_Djbz; }
    // What an opener does: show it modally (`answer` drives it meanwhile) and
    // take its choice.
    std::optional<PickerChoice> pick(std::function<void(TF_Djbz*)> answer)
    {
        // The answer is registered first because PickRemark returns only once the picker has
        // closed. An empty result means that nothing was chosen.
        AnswerNextDialog<TF_Djbz>(std::move(answer));
        return PickRemark();
    }
    // Shown without waiting, so the test can drive it.
    void open() { F_Djbz->show(); }
};

// Writes the row directly, past the entry dialog with its checks and its numbering, so that a test
// knows the codes it will find.
void AddRemark(const QString& sn, const QString& name)
{
    ExecSql("insert into kzm_djbz (dj_sn, dj_name) values (?, ?)", {sn, name});
}

} // namespace

class TestDjbz : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // An answer that no dialog has used would otherwise wait for the first matching dialog of
        // the next test.
        DropDialogAnswers();
        ClearProgramState();
    }

    // The same call serves line edits, memos and combo boxes. For a combo box a given code
    // decides; without one the text is looked up in the list.
    void choiceIntoFieldsAndCombos()
    {
        TestDatabase db;
        QLineEdit note;
        QPlainTextEdit memo;
        QComboBox staff;
        // Only an editable combo box can show a text that is not in its list, which the choice
        // with code 999 below needs.
        staff.setEditable(true);
        FillCodeComboTrailer(&staff, "kzm_ckxx", "ck_name", "ck_sn", "id", "where 1=1", "新增.....");
        note.setText("typed");
        PutPickerChoice(&note, {"月结", {}});
        QCOMPARE(note.text(), QString("月结")); // replaces what was there
        PutPickerChoice(&memo, {"多行", {}});
        QCOMPARE(memo.toPlainText(), QString("多行"));
        PutPickerChoice(&staff, {"配料仓库", "100002"});
        QCOMPARE(CurrentComboCode(&staff), QString("100002"));
        // No code is given, so the item is found by its text, and the box then holds that item's
        // code 100001.
        PutPickerChoice(&staff, {"主仓库", {}}); // by text without a code
        QCOMPARE(CurrentComboCode(&staff), QString("100001"));
        // Neither the text nor the code is in the list. No item is selected then, so no code of
        // another entry is left behind, but the text is still shown.
        PutPickerChoice(&staff, {"没有的", "999"});
        QCOMPARE(staff.currentIndex(), -1);
        QCOMPARE(staff.currentText(), QString("没有的"));
        PutPickerChoice(nullptr, {"x", {}}); // no field: nothing happens
        QCOMPARE(note.text(), QString("月结"));
    }

    void remarksGoToTheirOpener()
    {
        TestDatabase db;
        AddRemark("100001", "货到付款");
        AddRemark("100002", "月结");
        Picker p;

        // The answer runs while pick() is waiting, so the checks inside it see the picker as it is
        // on opening: first tab in front, both remarks loaded.
        auto c = p.pick([](TF_Djbz* d) {
            QCOMPARE(d->cxPage->currentWidget(), d->cxTab1);
            QCOMPARE(F_DataModule->Q_Djbz->recordCount(), 2);
            // Rows count from 0, so row 1 is the second remark.
            d->cxGridView->setCurrentRow(1);
            d->btnOK->click();
        });
        QVERIFY(c.has_value());
        QCOMPARE(c->text, QString("月结"));
        // The picker is only hidden after a choice, not deleted, and the same window is shown
        // again by the next pick().
        QVERIFY(!p->isVisible());
        QVERIFY(!F_DataModule->Q_Djbz->active()); // the lists are open only while shown

        c = p.pick([](TF_Djbz* d) {
            d->cxGridView->setCurrentRow(0);
            // Sending the view's signal stands for a real double click. It must choose and close
            // by itself, without btnOK.
            emit d->cxGridView->rowDoubleClicked(0);
        });
        QVERIFY(c.has_value());
        QCOMPARE(c->text, QString("货到付款"));

        // An empty list chooses nothing; nor does the picker left with Esc.
        ExecSql("delete from kzm_djbz");
        c = p.pick([](TF_Djbz* d) { d->btnOK->click(); });
        QVERIFY(!c.has_value());
        QVERIFY(!p->isVisible());
        // The list holds a remark again, so that the missing choice below comes from Esc and not
        // from an empty list.
        AddRemark("100003", "现结");
        c = p.pick([](TF_Djbz* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!c.has_value());
    }

    void historyOfTheOldestReceiptNotes()
    {
        TestDatabase db;
        // Receipts 4, 8 and 12 get an empty note. That leaves ten notes, 1 to 3, 5 to 7, 9 to 11
        // and 13, so the count of 10 below shows that empty notes are left out.
        for (int i = 1; i <= 13; ++i)
            ExecSql("insert into kzm_jhd (j_sn, j_note, j_qk) values (?, ?, 0)",
                    {QString("CJ%1").arg(i), i % 4 == 0 ? QString() : QString("备注%1").arg(i)});
        Picker p;
        const auto c = p.pick([](TF_Djbz* d) {
            Query* h = F_DataModule->Q_DjbzLs;
            QCOMPARE(h->recordCount(), 10);
            // The query stands on its first record, so the history begins with the first receipt
            // entered.
            QCOMPARE(h->str("j_note"), QString("备注1"));
            QVERIFY(h->locate("j_note", "备注13"));
            QVERIFY(!h->locate("j_note", "备注14"));
            // The OK button takes the choice from the tab in front, so the history tab is selected
            // before the click.
            d->cxPage->setCurrentWidget(d->cxTab2);
            // The locate calls above moved the query to another record, so the row is set
            // explicitly. Row 2 is the third note, 备注3.
            d->cxGrid1View->setCurrentRow(2);
            d->btnOK->click();
        });
        QVERIFY(c.has_value());
        QCOMPARE(c->text, QString("备注3"));
    }

    void addModifyAndDeleteRemarks()
    {
        TestDatabase db;
        MessageRecorder rec;
        AddRemark("100001", "货到付款");
        Picker p;
        // The picker is shown without waiting, because here the test itself clicks its buttons and
        // each click runs a dialog of its own.
        p.open();
        Query* q = F_DataModule->Q_Djbz;

        // Add through the button: the dialog runs modally.
        AnswerNextDialog<TF_Djbz_Add>([](TF_Djbz_Add* d) {
            // The text is changed before it is stored: the outer blanks go, and the half-width ~
            // becomes the full-width ～.
            d->tname->setText("  月结~30天 ");
            d->btnOK->click();
            if (d->isVisible()) d->closeWithoutAsking(); // never leave the test waiting
        });
        p->btnAdd->click();
        // The dialog is still there after closing, so its title can be read here and the same
        // object is used again below.
        QCOMPARE(F_Djbz_Add->windowTitle(), QString("增加常用备注信息"));
        // The newest row is the one with the highest id. Its code 100002 follows the 100001 that
        // was put in directly.
        QCOMPARE(QueryScalar("select dj_sn||'/'||dj_name from kzm_djbz where id=(select max(id) from kzm_djbz)"),
                 QString("100002/月结～30天"));
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->str("dj_name"), QString("月结～30天")); // the list shows the new remark

        // The dialog runs modally: `steps` answer it, and it is closed when they leave it open.
        TF_Djbz_Add* d = F_Djbz_Add;
        // Returns what run() returns: the saved text, or nothing when the dialog was left without
        // saving. The steps are copied into the answer, which is called from inside run().
        auto runDialog = [&](TF_Djbz_Add::Mode mode, std::function<void()> steps) {
            AnswerNextDialog<TF_Djbz_Add>([d, steps](TF_Djbz_Add*) {
                steps();
                if (d->isVisible()) d->closeWithoutAsking();
            });
            return d->run(mode);
        };
        // Both refused saves must leave the dialog open, so the second text is tried in the same
        // dialog. Closing it afterwards gives no value, although saving was attempted twice.
        const auto refused = runDialog(TF_Djbz_Add::Mode::Add, [&] {
            d->tname->setText("   ");
            d->saveValue();
            QCOMPARE(rec.lastText(), QString("备注信息必须填写！"));
            QVERIFY(d->isVisible());
            d->tname->setText("货到付款");
            d->saveValue();
            QCOMPARE(rec.lastText(), QString("备注信息不能重复！"));
            QVERIFY(d->isVisible());
            d->close();
        });
        QCOMPARE(refused, std::nullopt);

        // Modify the current remark: its own text again is allowed, another's is not.
        QVERIFY(q->locate("dj_sn", "100001"));
        const auto same = runDialog(TF_Djbz_Add::Mode::Modify, [&] {
            QCOMPARE(d->windowTitle(), QString("修改常用备注信息"));
            QCOMPARE(d->tname->text(), QString("货到付款"));
            // The earlier refusals are still recorded. Without clearing them, the check that this
            // save gives no message would fail.
            rec.clear();
            d->saveValue();
            QVERIFY(rec.messages().isEmpty());
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(same, std::optional<QString>("货到付款"));
        const auto changed = runDialog(TF_Djbz_Add::Mode::Modify, [&] {
            // Typed with the half-width ~ while the stored remark has the full-width ～. The
            // duplicate is found only because the text is converted before it is compared.
            d->tname->setText("月结~30天");
            d->saveValue();
            QCOMPARE(rec.lastText(), QString("备注信息不能重复！"));
            d->tname->setText("款到发货");
            d->saveValue();
        });
        QCOMPARE(changed, std::optional<QString>("款到发货"));
        QCOMPARE(QueryScalar("select dj_name from kzm_djbz where dj_sn='100001'"), QString("款到发货"));

        // Delete asks first.
        QVERIFY(q->locate("dj_sn", "100001"));
        // The answer No holds for the next question only. The second click below has no answer of
        // its own, and there the deletion goes through.
        rec.answer(MsgAnswer::No);
        p->btnDele->click();
        QCOMPARE(rec.lastText(), QString("您确定要删除当前备注信息吗？"));
        QCOMPARE(QueryScalar("select count(*) from kzm_djbz"), QString("2"));
        p->btnDele->click();
        // The codes that are left are listed, which shows that the current remark was deleted and
        // not its neighbour.
        QCOMPARE(QueryScalar("select group_concat(dj_sn) from kzm_djbz"), QString("100002"));
        QCOMPARE(q->recordCount(), 1);
    }
};

KZM_TEST(TestDjbz)

} // namespace test_djbz

#include "test_djbz.moc"
