// The hand-over from shared pickers to their openers, and the remarks picker
// with its entry dialog.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "masterdata/djbz.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "messages.h"
#include "platform/grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// The picker of the test, deleted before the database goes.
struct Picker {
    Picker() { Ensure(F_Djbz); }
    ~Picker() { delete F_Djbz; }
    TF_Djbz* operator->() const { return F_Djbz; }
    // What the opener does: set the caller code and show it (here without
    // waiting, so the test can drive it).
    void open(const QString& caller)
    {
        CallerCode = caller;
        F_Djbz->show();
    }
};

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
        for (const char* c : {"jh", "xs", "t1", "t2", "t3", "t4"}) UnregisterPickerTarget(kRemarksPicker, c);
        UnregisterPickerTarget(kStaffPicker, "jh");
        ClearProgramState();
    }

    void handOverToFieldsAndCombos()
    {
        TestDatabase db;
        QLineEdit note;
        QPlainTextEdit memo;
        QComboBox staff;
        staff.setEditable(true);
        int refills = 0;
        RegisterPickerTarget(kRemarksPicker, "t1", &note);
        RegisterPickerTarget(kRemarksPicker, "t2", &memo);
        RegisterPickerTarget(kStaffPicker, "jh", &staff, [&] {
            ++refills;
            FillCodeComboTrailer(&staff, "kzm_ckxx", "ck_name", "ck_sn", "id", "where 1=1", "新增.....");
        });
        note.setText("typed");
        QVERIFY(DeliverPickerChoice(kRemarksPicker, "t1", {"月结", {}}));
        QCOMPARE(note.text(), QString("月结")); // replaces what was there
        QVERIFY(DeliverPickerChoice(kRemarksPicker, "t2", {"多行", {}}));
        QCOMPARE(memo.toPlainText(), QString("多行"));
        // The same caller code under another picker is another target.
        QVERIFY(DeliverPickerChoice(kStaffPicker, "jh", {"配料仓库", "100002"}));
        QCOMPARE(refills, 1);
        QCOMPARE(CurrentComboCode(&staff), QString("100002"));
        QVERIFY(DeliverPickerChoice(kStaffPicker, "jh", {"主仓库", {}})); // by text without a code
        QCOMPARE(CurrentComboCode(&staff), QString("100001"));
        QVERIFY(DeliverPickerChoice(kStaffPicker, "jh", {"没有的", "999"}));
        QCOMPARE(staff.currentIndex(), -1);
        QCOMPARE(staff.currentText(), QString("没有的"));
        QVERIFY(!DeliverPickerChoice(kRemarksPicker, "jh", {"x", {}})); // nobody registered
        QVERIFY(!DeliverPickerChoice(kDeptPicker, "t1", {"x", {}}));
        QCOMPARE(note.text(), QString("月结"));
    }

    void handOverToFunctionsAndGoneWidgets()
    {
        PickerChoice got;
        RegisterPickerTarget(kRemarksPicker, "t3", [&](const PickerChoice& c) { got = c; });
        QVERIFY(DeliverPickerChoice(kRemarksPicker, "t3", {"现金", "100001"}));
        QCOMPARE(got.text, QString("现金"));
        QCOMPARE(got.code, QString("100001"));
        auto* gone = new QLineEdit;
        RegisterPickerTarget(kRemarksPicker, "t4", gone);
        QVERIFY(HasPickerTarget(kRemarksPicker, "t4"));
        delete gone;
        QVERIFY(!HasPickerTarget(kRemarksPicker, "t4"));
        QVERIFY(!DeliverPickerChoice(kRemarksPicker, "t4", {"x", {}}));
        RegisterPickerTarget(kRemarksPicker, "t3", static_cast<QWidget*>(nullptr)); // replaced by nothing
        QVERIFY(!DeliverPickerChoice(kRemarksPicker, "t3", {"y", {}}));
        QCOMPARE(got.text, QString("现金"));
    }

    void remarksGoToTheOpenerOfTheCallerCode()
    {
        TestDatabase db;
        AddRemark("100001", "货到付款");
        AddRemark("100002", "月结");
        QLineEdit cgjhNote, spxsNote;
        RegisterPickerTarget(kRemarksPicker, "jh", &cgjhNote);
        RegisterPickerTarget(kRemarksPicker, "xs", &spxsNote);
        Picker p;

        p.open("jh");
        QCOMPARE(p->cxPage->currentWidget(), p->cxTab1);
        QCOMPARE(F_DataModule->Q_Djbz->recordCount(), 2);
        p->cxGridView->setCurrentRow(1);
        p->btnOK->click();
        QCOMPARE(cgjhNote.text(), QString("月结"));
        QCOMPARE(spxsNote.text(), QString());
        QVERIFY(!p->isVisible());
        QVERIFY(!F_DataModule->Q_Djbz->active()); // the lists are open only while shown

        p.open("xs");
        p->cxGridView->setCurrentRow(0);
        emit p->cxGridView->rowDoubleClicked(0);
        QCOMPARE(spxsNote.text(), QString("货到付款"));
        QCOMPARE(cgjhNote.text(), QString("月结"));

        // An empty list chooses nothing.
        ExecSql("delete from kzm_djbz");
        p.open("jh");
        p->btnOK->click();
        QCOMPARE(cgjhNote.text(), QString("月结"));
        QVERIFY(!p->isVisible());
    }

    void historyOfTheOldestReceiptNotes()
    {
        TestDatabase db;
        for (int i = 1; i <= 13; ++i)
            ExecSql("insert into kzm_jhd (j_sn, j_note, j_qk) values (?, ?, 0)",
                    {QString("CJ%1").arg(i), i % 4 == 0 ? QString() : QString("备注%1").arg(i)});
        QLineEdit note;
        RegisterPickerTarget(kRemarksPicker, "jh", &note);
        Picker p;
        p.open("jh");
        Query* h = F_DataModule->Q_DjbzLs;
        QCOMPARE(h->recordCount(), 10);
        QCOMPARE(h->str("j_note"), QString("备注1"));
        QVERIFY(h->locate("j_note", "备注13"));
        QVERIFY(!h->locate("j_note", "备注14"));
        p->cxPage->setCurrentWidget(p->cxTab2);
        p->cxGrid1View->setCurrentRow(2);
        p->btnOK->click();
        QCOMPARE(note.text(), QString("备注3"));
    }

    void addModifyAndDeleteRemarks()
    {
        TestDatabase db;
        MessageRecorder rec;
        AddRemark("100001", "货到付款");
        Picker p;
        p.open("jh");
        Query* q = F_DataModule->Q_Djbz;

        // Add through the button: the dialog runs modally.
        QTimer::singleShot(0, [] {
            F_Djbz_Add->tname->setText("  月结~30天 ");
            F_Djbz_Add->btnOK->click();
        });
        QTimer::singleShot(3000, [] { // never hang the test if the dialog stays
            if (F_Djbz_Add && F_Djbz_Add->isVisible()) F_Djbz_Add->closeWithoutAsking();
        });
        p->btnAdd->click();
        QCOMPARE(F_Djbz_Add->windowTitle(), QString("增加常用备注信息"));
        QCOMPARE(QueryScalar("select dj_sn||'/'||dj_name from kzm_djbz where id=(select max(id) from kzm_djbz)"),
                 QString("100002/月结～30天"));
        QCOMPARE(q->recordCount(), 2);
        QCOMPARE(q->str("dj_name"), QString("月结～30天")); // the list shows the new remark

        TF_Djbz_Add* d = F_Djbz_Add;
        auto openDialog = [&](const char* flag) {
            d->btnFlag = flag;
            d->show();
        };
        openDialog("1");
        d->tname->setText("   ");
        d->saveValue();
        QCOMPARE(rec.lastText(), QString("备注信息必须填写！"));
        QVERIFY(d->isVisible());
        d->tname->setText("货到付款");
        d->saveValue();
        QCOMPARE(rec.lastText(), QString("备注信息不能重复！"));
        QVERIFY(d->isVisible());
        d->close();

        // Modify the current remark: its own text again is allowed, another's is not.
        QVERIFY(q->locate("dj_sn", "100001"));
        openDialog("2");
        QCOMPARE(d->windowTitle(), QString("修改常用备注信息"));
        QCOMPARE(d->tname->text(), QString("货到付款"));
        rec.clear();
        d->saveValue();
        QVERIFY(rec.messages().isEmpty());
        QVERIFY(!d->isVisible());
        openDialog("2");
        d->tname->setText("月结~30天");
        d->saveValue();
        QCOMPARE(rec.lastText(), QString("备注信息不能重复！"));
        d->tname->setText("款到发货");
        d->saveValue();
        QCOMPARE(QueryScalar("select dj_name from kzm_djbz where dj_sn='100001'"), QString("款到发货"));

        // Delete asks first.
        QVERIFY(q->locate("dj_sn", "100001"));
        rec.answer(MsgAnswer::No);
        p->btnDele->click();
        QCOMPARE(rec.lastText(), QString("您确定要删除当前备注信息吗！"));
        QCOMPARE(QueryScalar("select count(*) from kzm_djbz"), QString("2"));
        p->btnDele->click();
        QCOMPARE(QueryScalar("select group_concat(dj_sn) from kzm_djbz"), QString("100002"));
        QCOMPARE(q->recordCount(), 1);
    }
};

QTEST_MAIN(TestDjbz)
#include "test_djbz.moc"
