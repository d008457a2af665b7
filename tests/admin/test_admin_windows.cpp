// The administration windows driven through their named controls.
#include "admin/admin.h"
#include "admin/role.h"
#include "admin/viewlog.h"
#include "admin/xtcs.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/rights.h"
#include "dialogs.h"
#include "messages.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QtTest>

#include "admin/engine/namespace.h"

namespace test_admin_windows {

using namespace admin;

// The dialogs are modal, so a test queues its answer with AnswerNextDialog before the call that
// opens the window and blocks. The answer drives the controls and must close the dialog, or exec
// would not return. PendingDialogAnswers being 0 afterwards proves that the expected dialogs did
// appear.
class TestAdminWindows : public QObject {
    Q_OBJECT
private slots:
    void roleEditorWritesTheTicksOfItsTree()
    {
        TestDatabase db;
        MessageRecorder msgs;
        CurrentOperatorName = "admin";
        CurrentOperatorRole = AdministratorRole;
        AnswerNextDialog<TF_Role>([](TF_Role* list) {
            // The inner answer is queued from inside the outer one, before btn_Add is clicked,
            // because that click does not return until the add dialog has closed.
            AnswerNextDialog<TF_Role_Add>([](TF_Role_Add* d) {
                d->tname->setText("仓管");
                // This has to come before the two single changes, since ticking everything
                // afterwards would undo them.
                d->chkSele->click(); // everything
                // then clear the first group's second right and the last right of 其它操作
                d->chkTree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
                d->chkTree->topLevelItem(7)->child(12)->setCheckState(0, Qt::Unchecked);
                d->btnOK->click();
            });
            list->btn_Add->click();
            list->close();
        });
        Kept(F_Role)->exec();
        QCOMPARE(PendingDialogAnswers(), 0);
        // Child 1 of the first group is its second character, hence 10111. Child 12 of the last
        // group is the thirteenth, hence twelve ones and a zero. The untouched xsgl stays at six
        // ones.
        QCOMPARE(Rows("select cggl, xsgl, qtcz from kzm_role where r_name='仓管'"),
                 QStringList({"10111|111111|1111111111110"}));

        // Reopened, the tree shows what was saved.
        const QString code = QueryScalar("select r_sn from kzm_role where r_name='仓管'");
        // The code is set before exec, so that the dialog opens on the role just saved.
        Kept(F_Role_Modi)->roleCode = code;
        AnswerNextDialog<TF_Role_Modi>([](TF_Role_Modi* d) {
            QCOMPARE(d->tname->text(), QString("仓管"));
            QCOMPARE(d->chkTree->topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked);
            QCOMPARE(d->chkTree->topLevelItem(0)->child(2)->checkState(0), Qt::Checked);
            d->btnCancel->click();
        });
        F_Role_Modi->exec();
        QCOMPARE(PendingDialogAnswers(), 0);
        // The windows outlive their exec calls, so the test deletes them itself, while the
        // TestDatabase they worked on still exists.
        delete F_Role;
        delete F_Role_Modi;
        delete F_Role_Add;
    }

    void operatorDialogRefusesTheAdministratorRoleToOthers()
    {
        TestDatabase db;
        MessageRecorder msgs;
        ExecSql("insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz) values "
                "('100002', '文员', '', '', '', '', '', '', '', '1111111111111')");
        CurrentOperatorName = "文员甲";
        CurrentOperatorRole = "100002";
        AnswerNextDialog<TF_Admin_Add>([](TF_Admin_Add* d) {
            d->tname->setText("李四");
            // No role is preset: saving without one is refused.
            QCOMPARE(d->comRole->currentIndex(), -1);
            d->tpwd->setText("x1");
            d->tpwd1->setText("x1");
            d->btnOK->click(); // refused: stays open
            // The list follows the two roles present: index 0 is the administrator role and index
            // 1 the clerk role inserted above.
            d->comRole->setCurrentIndex(0); // 系统管理员
            d->btnOK->click(); // refused to a clerk
            d->comRole->setCurrentIndex(1);
            d->btnOK->click();
        });
        Kept(F_Admin)->btn_AddClick();
        QCOMPARE(PendingDialogAnswers(), 0);
        // Three clicks on OK leave exactly two messages, so the third one was accepted without
        // any.
        QCOMPARE(msgs.texts(), QStringList({"请选择所属角色！", AdministratorRoleRefusal()}));
        QCOMPARE(Rows("select a_name, r_sn from kzm_admin order by id"), QStringList({"admin|100001", "李四|100002"}));
        // Changed through its dialog, which starts at what was saved; the
        // password stays when none is typed.
        const QString password = QueryScalar("select a_pwd from kzm_admin where a_name='李四'");
        // The change dialog works on the grid's current row. Without this step the cursor might
        // stand on admin.
        QVERIFY(F_Admin->cxGridView->query()->locate("a_name", QString("李四")));
        AnswerNextDialog<TF_Admin_Modi>([](TF_Admin_Modi* d) {
            // A failing QCOMPARE returns from the lambda at once. The guard clicks OK on that path
            // too, so the dialog closes and the test fails instead of hanging. On the normal path
            // this is also the only click on OK, made after the value below has been set.
            const auto save = qScopeGuard([d] { d->btnOK->click(); });
            QCOMPARE(d->tname->text(), QString("李四"));
            QCOMPARE(CurrentComboCode(d->comRole), QString("100002"));
            QVERIFY(d->tpwd->text().isEmpty());
            d->tzreoje->setValue(Money::fromString("0.5"));
        });
        F_Admin->btn_ModiClick();
        QCOMPARE(Rows("select a_zreoje, r_sn from kzm_admin where a_name='李四'"), QStringList({"0.5|100002"}));
        QCOMPARE(QueryScalar("select a_pwd from kzm_admin where a_name='李四'"), password);
        delete F_Admin;
        delete F_Admin_Add;
        delete F_Admin_Modi;
    }

    void parametersWindowSavesWhatItShows()
    {
        TestDatabase db;
        MessageRecorder msgs;
        ExecSql("update kzm_xtcs set cs_djzddysl=3");
        AnswerNextDialog<TF_Xtcs>([](TF_Xtcs* d) {
            d->tXsws->setValue(3);
            d->chkXjyh->setChecked(true);
            d->btnOK->click();
        });
        Kept(F_Xtcs)->exec();
        QCOMPARE(PendingDialogAnswers(), 0);
        // The first 3 comes from the spin box. The second was put in cs_djzddysl beforehand and
        // must survive the save.
        QCOMPARE(Rows("select cs_xsws, cs_djzddysl from kzm_xtcs"), QStringList({"3|3"}));
        // The test does not load the parameters itself, so saving through the window has to bring
        // the global up to date.
        QCOMPARE(AmountDecimals, 3);
        delete F_Xtcs;
    }

    void logViewerHidesEmptyingWithoutTheRight()
    {
        TestDatabase db;
        MessageRecorder msgs;
        // The eleventh character of qtcz is the 0. That is the right to clear the log; every other
        // right of the group is held.
        ExecSql("insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz) values "
                "('100002', '查看', '', '', '', '', '', '', '', '1111111111011')");
        CurrentOperatorRole = "100002";
        AnswerNextDialog<TF_ViewLog>([](TF_ViewLog* d) {
            // isHidden is true only for a widget hidden explicitly. Checking isVisible would also
            // be satisfied by a button whose window is not shown.
            QVERIFY(d->btn_Dele->isHidden());
            d->close();
        });
        Kept(F_ViewLog)->exec();
        QCOMPARE(PendingDialogAnswers(), 0);
        delete F_ViewLog;
    }

    void periodMenuRanges()
    {
        // A fixed date in March keeps the results independent of the clock and makes the previous
        // month end on 28 February.
        const QDate today(2026, 3, 15);
        const QList<QPair<QDate, QDate>> expected = {
            {today, today},
            {QDate(2026, 3, 14), QDate(2026, 3, 14)},
            {QDate(2026, 3, 13), QDate(2026, 3, 13)},
            {QDate(2026, 3, 8), today},
            {QDate(2026, 2, 1), today},
            {QDate(2026, 3, 1), today},
            {QDate(2026, 2, 1), QDate(2026, 2, 28)},
            {QDate(2010, 1, 1), today},
        };
        // The index is the position of the entry in the period menu, so the order of the expected
        // list is part of the check. Entry 3 starts seven days back, on the 8th; entry 4 runs from
        // the first of last month up to today, while entry 6 stops at that month's end.
        for (int i = 0; i < expected.size(); ++i) QCOMPARE(PeriodRange(i, today), expected[i]);
    }
};

KZM_TEST(TestAdminWindows)

} // namespace test_admin_windows

#include "test_admin_windows.moc"
