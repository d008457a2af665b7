// The maintenance hub admits each function by its right or to the administrator alone.
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/rights.h"
#include "dialogs.h"
#include "messages.h"
#include "shell/xtwh.h"
#include "testmain.h"

#include <QPushButton>
#include <QtTest>

#include "sales/engine/namespace.h"

namespace test_maintenance_hub {

using namespace sales;

// One hub window serves all cases while the role changes under it, so a right has to be looked up
// at the moment of the click and not when the window is made.
class TestMaintenanceHub : public QObject {
    Q_OBJECT
private slots:
    void refusals()
    {
        TestDatabase db;
        MessageRecorder msgs;
        // Each character of qtcz is one right. Role 100002 has all thirteen, which still does not
        // open the administrator's functions; role 100003 has "0" in places 9 and 12 and is
        // refused backup and opening accounts.
        ExecSql("insert into kzm_role (r_sn, r_name, cggl, xsgl, scjg, kcgl, wlzk, tjgl, rcgl, qtcz) values "
                "('100002', '全部其它操作', '', '', '', '', '', '', '', '1111111111111'), "
                "('100003', '无备份', '', '', '', '', '', '', '', '1111111101101')");
        TF_Xtwh* hub = Kept(F_Xtwh);
        const QString adminOnly = "只有系统管理员才能使用此功能！";
        struct Case {
            QString role;
            QPushButton* button;
            QString message;
        };
        const QList<Case> cases = {
            {"100002", hub->btnClear, adminOnly},
            {"100002", hub->btnJs, adminOnly},
            {"100002", hub->btnRole, adminOnly},
            {"100003", hub->btnBackup, "您没有权限进行备份/恢复数据库！"},
            {"100003", hub->btnJz, "您没有权限进行期初建账！"},
        };
        for (const Case& c : cases) {
            CurrentOperatorRole = c.role;
            msgs.clear();
            c.button->click();
            // Comparing the whole list also proves that a refusal shows one message and no second
            // one.
            QCOMPARE(msgs.texts(), QStringList({c.message}));
        }
        // The administrator gets the window.
        CurrentOperatorRole = AdministratorRole;
        msgs.clear();
        // Must be registered before the click, which would otherwise wait in the modal window.
        AnswerNextDialog("F_Role", [](QDialog* d) { d->close(); });
        hub->btnRole->click();
        QCOMPARE(PendingDialogAnswers(), 0);
        QCOMPARE(msgs.texts(), QStringList());
        delete F_Xtwh;
    }
};

KZM_TEST(TestMaintenanceHub)

} // namespace test_maintenance_hub

#include "test_maintenance_hub.moc"
