/*
 * Clears business data in two stages shown by two panels of one window. RzPanel1 asks whether to
 * work by hand or through the guide, and choosing by hand swaps it for RzPanel2, where the scope
 * of the clearing is picked. Its confirm button offers a backup, turns the chosen radio button
 * into a ClearMode, asks once more and runs ClearData under the progress dialog shared with the
 * year-end closing. FormActivate puts the window back to the first stage each time.
 */
#include "admin/sjql.h"

#include "admin/nzjs.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Sjql> F_Sjql;

namespace {

// The parent matters: radio buttons exclude one another among siblings. With g1 and g2 as separate
// parents, a choice in one panel leaves the other alone.
QRadioButton* Radio(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TF_Sjql::TF_Sjql(QWidget* parent) : TForm(QStringLiteral("F_Sjql"), QStringLiteral("软件数据清理(系统初始化)"), parent)
{
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* g1 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel1);
    rSele11 = Radio(g1, QStringLiteral("rSele11"), QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"));
    rSele12 = Radio(g1, QStringLiteral("rSele12"), QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"));
    auto* g1v = new QVBoxLayout(g1);
    g1v->addWidget(rSele11);
    g1v->addWidget(rSele12);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    auto* p1 = new QVBoxLayout(RzPanel1);
    p1->addWidget(g1);
    p1->addWidget(MakeLabel(RzPanel1, QStringLiteral("说明：\n该功能用于对软件现有数据库进行清理维护。用户可以\n"
                                                     "根据自己的实际情况，选择上面不同的操作方式。")));
    p1->addStretch(1);
    p1->addLayout(ButtonBar({btnOk, btnExit}));

    RzPanel2 = new QWidget(this);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    auto* g2 = new QGroupBox(QStringLiteral("操作方式选择"), RzPanel2);
    rSele21 = Radio(g2, QStringLiteral("rSele21"), QStringLiteral("保留基本信息"));
    rSele22 = Radio(g2, QStringLiteral("rSele22"), QStringLiteral("保留基本信息，并将库存信息转为期初建账"));
    rSele23 = Radio(g2, QStringLiteral("rSele23"), QStringLiteral("删除所有数据(admin密码为空)"));
    rSele24 = Radio(g2, QStringLiteral("rSele24"), QStringLiteral("删除指定时间的营业信息"));
    tdate1 = new QDateEdit(g2);
    tdate2 = new QDateEdit(g2);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The toggled signal also reports the loss of the tick, so leaving rSele24 for another choice
    // disables the dates again.
    connect(rSele24, &QRadioButton::toggled, this, [this](bool on) {
        tdate1->setEnabled(on);
        tdate2->setEnabled(on);
    });
    auto* g2v = new QVBoxLayout(g2);
    for (QRadioButton* r : {rSele21, rSele22, rSele23, rSele24}) g2v->addWidget(r);
    auto* dates = new QHBoxLayout;
    dates->addWidget(MakeLabel(g2, QStringLiteral("删除时间：")));
    dates->addWidget(tdate1);
    dates->addWidget(MakeLabel(g2, QStringLiteral("至")));
    dates->addWidget(tdate2);
    dates->addStretch(1);
    g2v->addLayout(dates);
    // Both confirm buttons belong to the same window, so this one takes F6 where the first has F5.
    btnOK2 = KeyButton(this, QStringLiteral("btnOK2"), QStringLiteral("确定"), Qt::Key_F6, [this] { btnOK2Click(); });
    btnExit2 = MakeButton(this, QStringLiteral("btnExit2"), QStringLiteral("退出(Esc)"), [this] { close(); });
    auto* p2 = new QVBoxLayout(RzPanel2);
    p2->addWidget(g2);
    p2->addWidget(MakeLabel(RzPanel2, QStringLiteral("提示：\n1：系统初始化将删除所有营业数据；\n2：其它数据用户可在上述三种操作中选择一种；\n"
                                                     "3：数据删除后将不可恢复；\n4：如果选择“删除指定时间的营业信息”系统会\n"
                                                     "只清除营业记录，不影响库存。")));
    p2->addStretch(1);
    p2->addLayout(ButtonBar({btnOK2, btnExit2}));

    auto* v = new QVBoxLayout(this);
    v->addWidget(RzPanel1);
    v->addWidget(RzPanel2);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(460, 380);
}

void TF_Sjql::FormActivate()
{
    RzPanel1->show();
    RzPanel2->hide();
    // The guide is an optional callback that the opener may leave empty. Its bool conversion is
    // explicit, hence the cast.
    rSele12->setEnabled(static_cast<bool>(openGuide));
    (openGuide ? rSele12 : rSele11)->setChecked(true);
    rSele21->setChecked(true);
    tdate1->setDate(QDate::currentDate());
    tdate2->setDate(QDate::currentDate());
    // Needed besides the toggled handler: on the first activation rSele24 has never been ticked,
    // no signal comes, and the date boxes would stay enabled.
    tdate1->setEnabled(false);
    tdate2->setEnabled(false);
}

// Working by hand swaps the panels within the open window. The guide replaces the window: it is
// hidden first, and after openGuide returns it closes with Rejected, as nothing was cleared here.
// Testing openGuide again keeps an empty std::function from being called, which would throw.
void TF_Sjql::btnOkClick()
{
    if (rSele11->isChecked()) {
        RzPanel1->hide();
        RzPanel2->show();
    } else if (openGuide) {
        hide();
        openGuide();
        closeWithoutAsking(QDialog::Rejected);
    }
}

void TF_Sjql::btnOK2Click()
{
    // The backup is optional, and answering no goes on without one. Once asked for, though, it
    // must succeed: a refusal returns before anything is deleted and leaves the window open.
    if (AskYesNo(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"))) {
        const auto copy = SafetyBackup();
        if (!copy) {
            ShowWarning(copy.refusal() + QStringLiteral("\n数据没有删除。"));
            return;
        }
        ShowInfo(QStringLiteral("备份成功！备份文件保存在") + *copy);
    }
    // These defaults stand for rSele21, which has no branch of its own below.
    ClearMode mode = ClearMode::KeepMasterData;
    QString question = QStringLiteral("是否要删除所有营业数据？");
    if (rSele22->isChecked()) {
        mode = ClearMode::KeepMasterDataAndStock;
        question = QStringLiteral("是否要删除所有营业数据，并把库存转为期初建账？");
    } else if (rSele23->isChecked()) {
        mode = ClearMode::Everything;
    } else if (rSele24->isChecked()) {
        mode = ClearMode::DateRange;
        question = QStringLiteral("是否要删除指定时间的营业数据？");
    }
    if (!AskYesNo(question)) {
        // A no ends the whole window, not just the question.
        closeWithoutAsking(QDialog::Rejected);
        return;
    }
    // The dates go along in every mode, though their boxes take input only while rSele24 is
    // ticked. 5 March 2024 is passed as 2024-03-05.
    const QString from = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    // Capturing by reference is sound, as RunWithProgress returns only after ClearData has
    // finished.
    RunWithProgress(this, QStringLiteral("正在删除数据，请耐心等待……"),
                    [&](const Progress& p) { ClearData(mode, from, to, p); });
    ShowInfo(QStringLiteral("删除完成！"));
    closeWithoutAsking(QDialog::Accepted);
}

} // namespace admin
