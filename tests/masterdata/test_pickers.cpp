// The shared pickers of staff, departments and payment methods give their
// choice back to the window that opened them, and the action items of the
// openers' combos open them.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "dialogs.h"
#include "messages.h"
#include "masterdata/dept.h"
#include "masterdata/fkfs.h"
#include "masterdata/user.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "masterdata/engine/namespace.h"

namespace test_pickers {

using namespace masterdata;

namespace {

StaffInput Member(const QString& name, bool purchase, bool sales)
{
    StaffInput in;
    in.name = name;
    in.purchase = purchase;
    in.sales = sales;
    in.stock = false;
    return in;
}

// Two document windows, each with its combo.
struct Opener {
    QWidget window;
    QComboBox* combo = new QComboBox(&window);
};

// Picks the item with the code in the combo the way a user does (activation).
void PickAction(QComboBox* combo)
{
    const int i = FindComboCode(combo, kActionCode);
    QVERIFY(i >= 0);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        delete F_User2;
        delete F_User_Add;
        delete F_Dept;
        delete F_Fkfs;
        ClearProgramState();
    }

    void staffPickerServesTwoOpeners()
    {
        TestDatabase db;
        MessageRecorder rec;
        QVERIFY(AddStaff(Member("采购甲", true, false)));
        QVERIFY(AddStaff(Member("销售乙", false, true)));
        Opener cgjh, spxs;
        ConnectStaffCombo(cgjh.combo, StaffScope::Purchase);
        ConnectStaffCombo(spxs.combo, StaffScope::Sales);
        FillStaffCombo(cgjh.combo, StaffScope::Purchase);
        FillStaffCombo(spxs.combo, StaffScope::Sales);

        // The purchase window's trailer item opens the picker.
        bool shown = false;
        AnswerNextDialog<TF_User2>([&](TF_User2* d) {
            shown = d->isVisible();
            QCOMPARE(d->cxGrid->rowCount(), 2);
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("采购甲"));
            QTest::keyClick(d, Qt::Key_F5);
        });
        PickAction(cgjh.combo);
        QVERIFY(shown);
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));
        QCOMPARE(spxs.combo->currentIndex(), -1); // the other opener is untouched

        // A member added in the picker shows at once and is picked for the sales window.
        AnswerNextDialog<TF_User2>([&](TF_User2* d) {
            AnswerNextDialog<TF_User_Add>([](TF_User_Add* add) {
                add->tname->setText("新销售");
                add->btnOK->click();
            });
            d->btnAdd->click();
            QCOMPARE(d->cxGrid->rowCount(), 3);
            QCOMPARE(F_DataModule->query("Q_User")->str("u_name"), QStringLiteral("新销售"));
            d->btnOK->click();
        });
        PickAction(spxs.combo);
        QCOMPARE(spxs.combo->currentText(), QStringLiteral("新销售"));
        QCOMPARE(CurrentComboCode(spxs.combo), QStringLiteral("100004"));
        QCOMPARE(spxs.combo->count(), 3); // 销售乙, 新销售, trailer
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));

        // A member without the opener's scope leaves no item selected.
        AnswerNextDialog<TF_User2>([&](TF_User2* d) {
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("采购甲"));
            d->btnOK->click();
        });
        PickAction(spxs.combo);
        QCOMPARE(spxs.combo->currentIndex(), -1);
        // The picker on its own gives the choice to whoever opened it; closed,
        // it gives nothing.
        AnswerNextDialog<TF_User2>([&](TF_User2* d) {
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("销售乙"));
            d->btnOK->click();
        });
        const auto chosen = PickStaff(&spxs.window);
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->text, QStringLiteral("销售乙"));
        QCOMPARE(chosen->code, QStringLiteral("100003"));
        AnswerNextDialog<TF_User2>([](TF_User2* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!PickStaff(nullptr).has_value());
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));
        QCOMPARE(PendingDialogAnswers(), 0);
        QVERIFY(rec.messages().isEmpty());
    }

    void departmentListServesTwoOpeners()
    {
        TestDatabase db;
        MessageRecorder rec;
        Opener cpjg, bmly;
        ConnectDeptCombo(cpjg.combo);
        ConnectDeptCombo(bmly.combo);
        FillDeptCombo(cpjg.combo);
        FillDeptCombo(bmly.combo);
        QCOMPARE(cpjg.combo->itemText(cpjg.combo->count() - 1), QStringLiteral("添加新部门..."));

        AnswerNextDialog<TF_Dept>([&](TF_Dept* d) {
            AnswerNextDialog<TF_Dept_Sele>([](TF_Dept_Sele* s) {
                s->tname->setText("质检部/(一)");
                s->btnSave->click();
            });
            d->btnAdd->click();
            // Renamed: the dialog starts at its name.
            AnswerNextDialog<TF_Dept_Sele>([](TF_Dept_Sele* s) {
                QCOMPARE(s->tname->text(), QStringLiteral("质检部（一）"));
                s->tname->setText("质检部(二)");
                s->btnSave->click();
            });
            d->btnModi->click();
            d->btnOK->click();
        });
        PickAction(bmly.combo);
        QCOMPARE(bmly.combo->currentText(), QStringLiteral("质检部（二）")); // slash dropped, brackets full-width
        QCOMPARE(CurrentComboCode(bmly.combo), QStringLiteral("100005"));
        QCOMPARE(cpjg.combo->currentIndex(), -1);
        QCOMPARE(cpjg.combo->count(), 5); // the other opener is not refilled

        // "退出" hands nothing back.
        AnswerNextDialog<TF_Dept>([](TF_Dept* d) { d->btnExit->click(); });
        QVERIFY(!PickDept(&cpjg.window).has_value());
        QCOMPARE(cpjg.combo->currentIndex(), -1);
        AnswerNextDialog<TF_Dept>([](TF_Dept* d) {
            F_DataModule->query("Q_Dept")->locate("de_sn", QStringLiteral("100002"));
            d->btnOK->click();
        });
        PickAction(cpjg.combo);
        QCOMPARE(cpjg.combo->currentText(), QStringLiteral("设备部"));
        QCOMPARE(bmly.combo->currentText(), QStringLiteral("质检部（二）"));
    }

    void paymentMethodsServeTwoOpeners()
    {
        TestDatabase db;
        MessageRecorder rec;
        Opener fk, sk;
        ConnectPaymentMethodCombo(fk.combo);
        ConnectPaymentMethodCombo(sk.combo);
        FillPaymentMethodCombo(fk.combo);
        FillPaymentMethodCombo(sk.combo);
        QCOMPARE(fk.combo->itemText(0), QStringLiteral("新增付款方式....."));
        QVERIFY(AddPaymentMethod("支票"));
        AnswerNextDialog<TF_Fkfs>([](TF_Fkfs* d) {
            F_DataModule->query("Q_Fkfs")->locate("fk_name", QStringLiteral("支票"));
            d->chooseCurrent(); // the double click
        });
        PickAction(sk.combo);
        QCOMPARE(sk.combo->currentText(), QStringLiteral("支票"));
        QCOMPARE(CurrentComboCode(sk.combo), QStringLiteral("100003"));
        QCOMPARE(fk.combo->currentIndex(), -1);
        QCOMPARE(fk.combo->count(), 3);
        // Closed with "退出" the list gives nothing.
        AnswerNextDialog<TF_Fkfs>([](TF_Fkfs* d) { d->btnExit->click(); });
        PickAction(fk.combo);
        QCOMPARE(fk.combo->currentIndex(), -1);
        QVERIFY(rec.messages().isEmpty());
    }
};

KZM_TEST(TestPickers)

} // namespace test_pickers

#include "test_pickers.moc"
