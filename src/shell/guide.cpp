/*
 * Leads the user through five stacked panels, with showStep moving between them and FormActivate
 * going back to the first. Choosing the sample data closes the guide at once; the other choice
 * passes through company details, clearing and basic data, and ends in opening stock or a
 * purchase. The forward handlers do their work before they change the panel, so a refused save or
 * a declined question leaves the user on the same step. Clearing comes before the basic data, so
 * that going forward does not delete what was just entered.
 */
#include "shell/guide.h"

#include "admin/admin.h"
#include "admin/backup.h"
#include "admin/engine/guide_rules.h"
#include "inventory/qcjz.h"
#include "admin/nzjs.h"
#include "admin/xtcs.h"
#include "core/comm.h"
#include "masterdata/ckgl.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/spxxgl.h"
#include "masterdata/user.h"
#include "platform/msgbox.h"
#include "purchasing/cgjh.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Guide> F_Guide;

namespace {

QRadioButton* Radio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

// Returns a click handler that holds a reference to the window pointer itself, not its present
// value, so the window is looked up through Kept at each click. The pointer passed in must outlive
// the button, which the global window pointers do.
template <class T>
std::function<void()> Open(QPointer<T>& instance)
{
    return [&instance] { Kept(instance)->exec(); };
}

QLabel* Note(QWidget* parent, const QString& text)
{
    QLabel* l = MakeLabel(parent, text);
    SetRole(l, QStringLiteral("info"));
    l->setWordWrap(true);
    return l;
}

} // namespace

TF_Guide::TF_Guide(QWidget* parent) : TForm(QStringLiteral("F_Guide"), QStringLiteral("使用向导"), parent)
{
    // The default opener. It is a replaceable function, so FormActivate and btnNext5Click both
    // test it for being empty before they rely on it.
    openOpeningStock = [] { Kept(F_Qcjz)->exec(); };
    lHead = MakeLabel(this, QString(), QStringLiteral("lHead"));
    SetRole(lHead, QStringLiteral("caption"));
    lFoot = MakeLabel(this, QString(), QStringLiteral("lFoot"));
    SetRole(lFoot, QStringLiteral("hint"));
    lFoot->setWordWrap(true);
    auto* steps = new QVBoxLayout;
    for (const QString& s : {QStringLiteral("第一步：使用方式"), QStringLiteral("第二步：单位信息"), QStringLiteral("第三步：清理数据"),
                             QStringLiteral("第四步：基本信息"), QStringLiteral("第五步：建立库存")})
        steps->addWidget(MakeLabel(this, s));
    steps->addStretch(1);

    panels = new QStackedWidget(this);
    panels->setObjectName(QStringLiteral("panels"));
    // Each panel: its note, its controls, and the buttons 上一步 / forward / 取消(Esc).
    auto panel = [this](const QString& note, int n) {
        // The number n only goes into the object name. The panel's place in the stack comes from
        // the order of the calls, and showStep counts on step n being at index n - 1, so the
        // panels must be made in the order 1 to 5.
        auto* w = new QWidget(panels);
        w->setObjectName(QStringLiteral("RzPanel%1").arg(n));
        auto* v = new QVBoxLayout(w);
        if (!note.isEmpty()) v->addWidget(Note(w, note));
        panels->addWidget(w);
        return v;
    };
    // Call this last for a panel: the stretch it adds pushes the button row to the bottom, and
    // anything added later would land below the buttons. Step 1 gets no back button, as no panel
    // precedes it.
    auto buttons = [this](QVBoxLayout* v, int n, QPushButton* forward) {
        QWidget* w = v->parentWidget();
        QPushButton* cancel = MakeButton(w, QStringLiteral("btnCancel%1").arg(n), QStringLiteral("取消(Esc)"), [this] { close(); });
        v->addStretch(1);
        if (n > 1) {
            // Going back only changes the panel, for instance from 3 to 2; a save or a clearing
            // already done is not undone.
            QPushButton* back = MakeButton(w, QStringLiteral("btnPrev%1").arg(n), QStringLiteral("上一步"),
                                           [this, n] { showStep(n - 1); });
            v->addLayout(ButtonBar({back, forward, cancel}));
        } else {
            v->addLayout(ButtonBar({forward, cancel}));
        }
    };

    // 1: how the system is to be used.
    QVBoxLayout* p1 = panel(QStringLiteral("注：第一步，选择使用方式"), 1);
    QWidget* w1 = p1->parentWidget();
    // Radio buttons with the same parent exclude one another, so each panel forms its own group
    // without a QButtonGroup.
    rData = Radio(w1, QStringLiteral("rData"), QStringLiteral("我要使用软件自带的数据来熟悉它的功能"));
    rUse = Radio(w1, QStringLiteral("rUse"), QStringLiteral("我要正式使用本系统，并进行系统初始化"));
    p1->addWidget(rData);
    p1->addWidget(rUse);
    btnOK1 = MakeButton(w1, QStringLiteral("btnOK1"), QStringLiteral("确定"), [this] { btnOK1Click(); });
    // The signal comes both when rUse is switched on and when choosing rData switches it off, so
    // this one connection keeps the caption right for both choices.
    connect(rUse, &QRadioButton::toggled, this,
            [this](bool on) { btnOK1->setText(on ? QStringLiteral("下一步") : QStringLiteral("确定")); });
    buttons(p1, 1, btnOK1);

    // 2: the firm.
    QVBoxLayout* p2 = panel(QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), 2);
    QWidget* w2 = p2->parentWidget();
    tname = MakeEdit(w2, QStringLiteral("tname"), 32);
    tjc = MakeEdit(w2, QStringLiteral("tjc"), 32);
    ttele = MakeEdit(w2, QStringLiteral("ttele"), 32);
    taddress = MakeEdit(w2, QStringLiteral("taddress"), 128);
    auto* g2 = new QGridLayout;
    AddField(g2, 0, 0, QStringLiteral("公司全名："), tname);
    AddField(g2, 1, 0, QStringLiteral("公司简称："), tjc);
    AddField(g2, 2, 0, QStringLiteral("联系电话："), ttele);
    AddField(g2, 3, 0, QStringLiteral("联系地址："), taddress);
    p2->addLayout(g2);
    btnNext2 = MakeButton(w2, QStringLiteral("btnNext2"), QStringLiteral("下一步"), [this] { btnNext2Click(); });
    buttons(p2, 2, btnNext2);

    // 3: clearing.
    QVBoxLayout* p3 = panel(QStringLiteral("注：第三步，清除当前数据库中的数据！"), 3);
    QWidget* w3 = p3->parentWidget();
    rClear1 = Radio(w3, QStringLiteral("rClear1"), QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"));
    rClear2 = Radio(w3, QStringLiteral("rClear2"), QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"));
    rClear3 = Radio(w3, QStringLiteral("rClear3"), QStringLiteral("我需要保留供货商、客户、操作员、员工、仓库信息和会员信息，其它的都清除。"));
    rClear4 = Radio(w3, QStringLiteral("rClear4"), QStringLiteral("跳出该步骤，不清除任何数据。"));
    for (QRadioButton* r : {rClear1, rClear2, rClear3, rClear4}) p3->addWidget(r);
    // One option is checked from the start, so the group always has a choice. FormActivate does
    // not reset it, and a window activated again keeps the last one. Nothing is deleted before
    // btnNext3Click has asked.
    rClear1->setChecked(true);
    auto* warn = MakeLabel(w3, QStringLiteral("提醒：\n此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。"));
    SetRole(warn, QStringLiteral("alert"));
    p3->addWidget(warn);
    btnUrl = MakeLabel(w3, QStringLiteral("建议您在清理数据库之前，先<a href=\"backup\">对数据库进行备份</a>操作。"),
                       QStringLiteral("btnUrl"));
    btnUrl->setTextFormat(Qt::RichText);
    // The link target is only a marker: QLabel emits linkActivated here instead of opening it, and
    // the handler ignores the text it carries.
    connect(btnUrl, &QLabel::linkActivated, this, [] { Guarded([] { Kept(F_Backup2)->exec(); }); });
    p3->addWidget(btnUrl);
    btnNext3 = MakeButton(w3, QStringLiteral("btnNext3"), QStringLiteral("下一步"), [this] { btnNext3Click(); });
    buttons(p3, 3, btnNext3);

    // 4: the basic data, in the order of the numbers.
    QVBoxLayout* p4 = panel(QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"), 4);
    QWidget* w4 = p4->parentWidget();
    const struct {
        const char* caption;
        std::function<void()> open;
    } sets[7] = {
        {"（1）设置操作员", Open(F_Admin)},   {"（2）设置供货商信息", Open(F_Ghsgl)},
        {"（3）设置客户信息", Open(F_Khgl)},  {"（4）设置仓库信息", Open(F_Ckgl)},
        {"（5）设置员工信息", Open(F_User)},  {"（6）设置商品信息", Open(F_Spxxgl)},
        {"（7）系统参数设置", Open(F_Xtcs)},
    };
    auto* g4 = new QGridLayout;
    // The index gives both the object name and the grid place: i = 6 becomes btnSet7 in row 3,
    // column 0.
    for (int i = 0; i < 7; ++i) {
        btnSet[i] = MakeButton(w4, QStringLiteral("btnSet%1").arg(i + 1), QString::fromUtf8(sets[i].caption), sets[i].open);
        g4->addWidget(btnSet[i], i / 2, i % 2);
    }
    p4->addLayout(g4);
    // This step checks nothing; the user may go on with none of the seven windows opened.
    btnNext4 = MakeButton(w4, QStringLiteral("btnNext4"), QStringLiteral("下一步"), [this] { showStep(5); });
    buttons(p4, 4, btnNext4);

    // 5: opening stock or a first purchase.
    QVBoxLayout* p5 = panel(QString(), 5);
    QWidget* w5 = p5->parentWidget();
    rSele51 = Radio(w5, QStringLiteral("rSele51"), QStringLiteral("我已经有商品存货，对这些商品建立期初库存。"));
    rSele52 = Radio(w5, QStringLiteral("rSele52"), QStringLiteral("我有新的采购业务，进行商品采购开单操作。"));
    p5->addWidget(rSele51);
    p5->addWidget(rSele52);
    rSele52->setChecked(true);
    btnNext5 = MakeButton(w5, QStringLiteral("btnNext5"), QStringLiteral("完成"), [this] { btnNext5Click(); });
    buttons(p5, 5, btnNext5);

    auto* body = new QHBoxLayout;
    body->addLayout(steps);
    body->addWidget(panels, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lHead);
    v->addLayout(body, 1);
    v->addWidget(lFoot);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(640, 400);
}

int TF_Guide::step() const
{
    // The stack counts from 0, the steps from 1.
    return panels->currentIndex() + 1;
}

void TF_Guide::showStep(int n)
{
    // Numbers out of range are clamped before the shift to a stack index: 0 shows step 1 and 9
    // shows step 5.
    panels->setCurrentIndex(qBound(1, n, 5) - 1);
}

void TF_Guide::FormActivate()
{
    // Checking rData makes rUse send its toggled signal only if rUse was checked before, so the
    // caption is also set directly below.
    rData->setChecked(true);
    btnOK1->setText(QStringLiteral("确定"));
    showStep(1);
    lHead->setText(QStringLiteral("欢迎使用Zelvo进销存管理系统"));
    lFoot->setText(QStringLiteral("注：本向导适用于刚接触Zelvo软件的用户。目的在于为用户展现软件的设置及使用顺序。"));
    // With no opener set, the opening-stock choice is greyed out, and btnNext5Click falls back to
    // the purchase window.
    rSele51->setEnabled(static_cast<bool>(openOpeningStock));
}

void TF_Guide::btnOK1Click()
{
    // The sample-data choice ends the guide here, before anything is loaded, saved or cleared.
    if (rData->isChecked()) {
        close();
        return;
    }
    // The fields are filled again each time step 1 is confirmed, so text typed in step 2 but not
    // saved is replaced after going back to step 1.
    const CompanyData c = LoadCompanyData();
    tname->setText(c.name);
    tjc->setText(c.shortName);
    ttele->setText(c.phone);
    taddress->setText(c.address);
    showStep(2);
}

void TF_Guide::btnNext2Click()
{
    // A false result keeps the user on step 2. The parameters are loaded again only once the save
    // has succeeded.
    if (!SaveGuideCompany({tname->text(), tjc->text(), ttele->text(), taddress->text()})) return;
    LoadSystemParameters();
    showStep(3);
}

void TF_Guide::btnNext3Click()
{
    // Starting from Nothing means that rClear4, which has no branch of its own, deletes no data.
    GuideClearing choice = GuideClearing::Nothing;
    if (rClear1->isChecked()) choice = GuideClearing::Everything;
    else if (rClear2->isChecked()) choice = GuideClearing::KeepGoods;
    else if (rClear3->isChecked()) choice = GuideClearing::KeepPartners;
    // Both ways ask first, and answering no stays on step 3. Only a real clearing runs with the
    // progress display and is followed by a fresh load of the parameters.
    if (choice == GuideClearing::Nothing) {
        if (!AskYesNo(QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"))) return;
    } else {
        if (!AskYesNo(QStringLiteral("您确定要进行数据清理操做吗？"))) return;
        RunWithProgress(this, QStringLiteral("正在删除数据，请耐心等待……"),
                        [choice](const Progress& p) { RunGuideClearing(choice, p); });
        LoadSystemParameters();
    }
    showStep(4);
}

void TF_Guide::btnNext5Click()
{
    // The default opener and the purchase window both run modally, so the guide closes only after
    // the chosen window has ended. It then reports Accepted, whatever that window returned.
    if (rSele51->isChecked() && openOpeningStock) openOpeningStock();
    else Kept(F_Cgjh)->exec();
    closeWithoutAsking(QDialog::Accepted);
}
