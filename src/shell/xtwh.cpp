/*
 * Lays out a grid of large buttons that open the maintenance dialogs. Each tile pairs an admission
 * rule with an opening function, and a click runs the rule first and opens the dialog only when it
 * passes. The branch functions sit in a menu instead and make the same check in their own
 * handlers. A refused user still sees the button and gets a message on clicking it.
 */
#include "shell/xtwh.h"

#include "admin/backup.h"
#include "admin/fdsz.h"
#include "admin/nzjs.h"
#include "admin/role.h"
#include "admin/sjql.h"
#include "admin/viewlog.h"
#include "admin/zpgl2.h"
#include "admin/ztgl.h"
#include "core/rights.h"
#include "inventory/qcjz.h"
#include "platform/msgbox.h"
#include "shell/bbsj.h"
#include "shell/guide.h"
#include "shell/pwdmodi.h"
#include "shell/skin.h"

#include <QGridLayout>
#include <QMenu>
#include <QPushButton>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Xtwh> F_Xtwh;

bool TF_Xtwh::Admit(const Admission& a)
{
    switch (a.kind) {
    case Admission::Always: return true;
    case Admission::Administrator:
        if (IsAdministrator()) return true;
        ShowInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
        return false;
    case Admission::Right:
        // The position selects one right within the settings group. For {Right, 10, "查看日志！"} a
        // user without right 10 reads "您没有权限进行查看日志！".
        if (HasRight(RightGroup::Settings, a.position)) return true;
        ShowInfo(QStringLiteral("您没有权限进行") + QString::fromUtf8(a.denial));
        return false;
    }
    // Reached only by a kind outside the enumeration, which is refused.
    return false;
}

namespace {

template <class T>
std::function<void()> OpenDialog(QPointer<T>& instance)
{
    // Captures the global pointer by reference, not its present value, so each click works with
    // the instance of that moment. The pointer passed in must therefore outlive the button, as the
    // globals do.
    return [&instance] { Kept(instance)->exec(); };
}

} // namespace

TF_Xtwh::TF_Xtwh(QWidget* parent) : TForm(QStringLiteral("F_Xtwh"), QStringLiteral("系统维护"), parent)
{
    using A = Admission;
    auto tile = [this](const QString& name, const QString& caption, A admission, std::function<void()> open) {
        // The rule and the opener are copied into the handler, since the parameters are gone by
        // the time of a click. Rights are checked at each click, not when the window is built. The
        // denial text is held as a bare pointer, so it has to be a string literal or live equally
        // long.
        QPushButton* b = MakeButton(this, name, caption, [admission, open] {
            if (Admit(admission)) open();
        });
        b->setMinimumSize(150, 64);
        return b;
    };
    btnBackup = tile(QStringLiteral("btnBackup"), QStringLiteral("备份/恢复数据"), {A::Right, 9, "备份/恢复数据库！"}, OpenDialog(F_Backup));
    btnClear = tile(QStringLiteral("btnClear"), QStringLiteral("软件数据清理"), {A::Administrator}, [] {
        // The clearing's second way leads through the first-use guide.
        Kept(F_Sjql)->openGuide = [] { Kept(F_Guide)->exec(); };
        F_Sjql->exec();
    });
    btnModi = tile(QStringLiteral("btnModi"), QStringLiteral("修改密码"), {A::Always}, OpenDialog(F_PwdModi));
    btnRole = tile(QStringLiteral("btnRole"), QStringLiteral("角色管理"), {A::Administrator}, OpenDialog(F_Role));
    btnJz = tile(QStringLiteral("btnJz"), QStringLiteral("期初建账"), {A::Right, 12, "期初建账！"}, OpenDialog(F_Qcjz));
    btnJs = tile(QStringLiteral("btnJs"), QStringLiteral("年终结算"), {A::Administrator}, OpenDialog(F_Nzjs));
    btnLog = tile(QStringLiteral("btnLog"), QStringLiteral("查看日志"), {A::Right, 10, "查看日志！"}, OpenDialog(F_ViewLog));
    btnGhpf = tile(QStringLiteral("btnGhpf"), QStringLiteral("更换皮肤"), {A::Right, 7, "更换皮肤！"}, OpenDialog(F_Skin));
    btnReport = tile(QStringLiteral("btnReport"), QStringLiteral("报表设计"), {A::Right, 13, "报表设计！"}, OpenDialog(F_Bbsj));

    auto* branch = new QMenu(this);
    btnFd = branch->addAction(QStringLiteral("分店名设置(&Y)"));
    btnFd->setObjectName(QStringLiteral("btnFd"));
    btnFdData = branch->addAction(QStringLiteral("本店数据导出(&Z)"));
    btnFdData->setObjectName(QStringLiteral("btnFdData"));
    // Menu actions do not pass through tile, so the handler has to call Admit itself. Leaving out
    // position and denial is fine here, as the administrator rule reads neither.
    connect(btnFd, &QAction::triggered, this, [] { Guarded([] { if (Admit({A::Administrator})) Kept(F_Fdsz)->exec(); }); });
    connect(btnFdData, &QAction::triggered, this,
            [] { Guarded([] { if (Admit({A::Administrator})) Kept(F_FdExport)->exec(); }); });
    btnSub = MenuButton(this, QStringLiteral("btnSub"), QStringLiteral("分店管理"), branch);
    btnSub->setMinimumSize(150, 64);
    btnZt = tile(QStringLiteral("btnZt"), QStringLiteral("帐套管理"), {A::Right, 12, "帐套管理！"}, OpenDialog(F_Ztgl));
    btnZpgl = tile(QStringLiteral("btnZpgl"), QStringLiteral("赠品管理"), {A::Always}, OpenDialog(F_Zpgl2));
    btnJj = MakeButton(this, QStringLiteral("btnJj"), QStringLiteral("商品均价修改"));
    // These buttons are also left out of the grid below, so they leave no gaps in it.
    for (QPushButton* hidden : {btnZt, btnZpgl, btnJj}) hidden->hide();

    auto* g = new QGridLayout(this);
    const QList<QPushButton*> buttons = {btnBackup, btnClear, btnModi, btnRole, btnJz, btnJs, btnLog, btnSub, btnGhpf, btnReport};
    // Fills rows of four in list order: index 5 (btnJs) lands in row 1, column 1, and the ten
    // buttons take rows of 4, 4 and 2. The list, not the order of creation, decides the places.
    for (int i = 0; i < buttons.size(); ++i) g->addWidget(buttons[i], i / 4, i % 4);
}
