// The shared pickers of staff, departments and payment methods hand their
// choice to the opener of the caller code, through the one hand-over registry,
// and the action items of the openers' combos open them.
#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "core/dcomm.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "messages.h"
#include "masterdata/dept.h"
#include "masterdata/fkfs.h"
#include "masterdata/user.h"
#include "platform/grid.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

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
        AddStaff(Member("采购甲", true, false));
        AddStaff(Member("销售乙", false, true));
        Opener cgjh, spxs;
        ConnectStaffCombo(cgjh.combo, "jh", StaffScope::Purchase);
        ConnectStaffCombo(spxs.combo, "xs", StaffScope::Sales);
        FillStaffCombo(cgjh.combo, StaffScope::Purchase);
        FillStaffCombo(spxs.combo, StaffScope::Sales);

        // The purchase window's trailer item opens the picker with its code.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = F_User2 && F_User2->isVisible();
            QCOMPARE(CallerCode, QStringLiteral("jh"));
            QCOMPARE(F_User2->cxGrid->rowCount(), 2);
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("采购甲"));
            QTest::keyClick(F_User2, Qt::Key_F5);
        });
        PickAction(cgjh.combo);
        QVERIFY(shown);
        QCOMPARE(CallerCode, QString()); // cleared when the picker closed
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));
        QCOMPARE(spxs.combo->currentIndex(), -1); // the other opener is untouched

        // A member added in the picker shows at once and is picked for the sales window.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                F_User_Add->tname->setText("新销售");
                F_User_Add->btnOK->click();
            });
            F_User2->btnAdd->click();
            QCOMPARE(F_User2->cxGrid->rowCount(), 3);
            QCOMPARE(F_DataModule->query("Q_User")->str("u_name"), QStringLiteral("新销售"));
            F_User2->btnOK->click();
        });
        OpenStaffPicker("xs", &spxs.window);
        QCOMPARE(spxs.combo->currentText(), QStringLiteral("新销售"));
        QCOMPARE(CurrentComboCode(spxs.combo), QStringLiteral("100004"));
        QCOMPARE(spxs.combo->count(), 3); // 销售乙, 新销售, trailer
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));

        // A member without the opener's scope leaves no item selected.
        QTimer::singleShot(0, [&] {
            F_DataModule->query("Q_User")->locate("u_name", QStringLiteral("采购甲"));
            F_User2->btnOK->click();
        });
        OpenStaffPicker("xs", &spxs.window);
        QCOMPARE(spxs.combo->currentIndex(), -1);
        // A caller nobody registered: the picker only closes.
        QTimer::singleShot(0, [&] { F_User2->btnOK->click(); });
        OpenStaffPicker("nobody", nullptr);
        QCOMPARE(CurrentComboCode(cgjh.combo), QStringLiteral("100002"));
        QVERIFY(rec.messages().isEmpty());
    }

    void departmentListServesTwoOpeners()
    {
        TestDatabase db;
        MessageRecorder rec;
        Opener cpjg, bmly;
        ConnectDeptCombo(cpjg.combo, "cpjg");
        ConnectDeptCombo(bmly.combo, "bmly");
        FillDeptCombo(cpjg.combo);
        FillDeptCombo(bmly.combo);
        QCOMPARE(cpjg.combo->itemText(cpjg.combo->count() - 1), QStringLiteral("添加新部门..."));

        QTimer::singleShot(0, [&] {
            QCOMPARE(CallerCode, QStringLiteral("bmly"));
            QTimer::singleShot(0, [&] {
                F_Dept_Sele->tname->setText("质检部/(一)");
                F_Dept_Sele->btnSave->click();
            });
            F_Dept->btnAdd->click();
            F_Dept->btnOK->click();
        });
        PickAction(bmly.combo);
        QCOMPARE(bmly.combo->currentText(), QStringLiteral("质检部（一）")); // slash dropped, brackets full-width
        QCOMPARE(CurrentComboCode(bmly.combo), QStringLiteral("100005"));
        QCOMPARE(cpjg.combo->currentIndex(), -1);
        QCOMPARE(cpjg.combo->count(), 5); // the other opener is not refilled

        // "退出" hands nothing back.
        QTimer::singleShot(0, [&] { F_Dept->btnExit->click(); });
        OpenDeptPicker("cpjg", &cpjg.window);
        QCOMPARE(cpjg.combo->currentIndex(), -1);
        QTimer::singleShot(0, [&] {
            F_DataModule->query("Q_Dept")->locate("de_sn", QStringLiteral("100002"));
            F_Dept->btnOK->click();
        });
        OpenDeptPicker("cpjg", &cpjg.window);
        QCOMPARE(cpjg.combo->currentText(), QStringLiteral("设备部"));
        QCOMPARE(bmly.combo->currentText(), QStringLiteral("质检部（一）"));
    }

    void paymentMethodsServeTwoOpeners()
    {
        TestDatabase db;
        MessageRecorder rec;
        Opener fk, sk;
        ConnectPaymentMethodCombo(fk.combo, "fk");
        ConnectPaymentMethodCombo(sk.combo, "sk");
        FillPaymentMethodCombo(fk.combo);
        FillPaymentMethodCombo(sk.combo);
        QCOMPARE(fk.combo->itemText(0), QStringLiteral("新增付款方式....."));
        AddPaymentMethod("支票");
        QTimer::singleShot(0, [&] {
            F_DataModule->query("Q_Fkfs")->locate("fk_name", QStringLiteral("支票"));
            F_Fkfs->chooseCurrent(); // the double click
        });
        PickAction(sk.combo);
        QCOMPARE(sk.combo->currentText(), QStringLiteral("支票"));
        QCOMPARE(CurrentComboCode(sk.combo), QStringLiteral("100003"));
        QCOMPARE(fk.combo->currentIndex(), -1);
        QCOMPARE(fk.combo->count(), 3);
        // Without a caller code the list only closes.
        QTimer::singleShot(0, [&] { F_Fkfs->chooseCurrent(); });
        OpenPaymentMethodPicker(QString(), nullptr);
        QCOMPARE(fk.combo->currentIndex(), -1);
        QVERIFY(rec.messages().isEmpty());
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
