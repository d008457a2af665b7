/*
 * Shows one tip at a time with buttons to step back and forth and a box that switches the showing
 * at start. Every tip goes through showTip, which remembers its id in current_ as the point from
 * which the next step is taken.
 */
#include "admin/mryt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Mryt> F_Mryt;

TF_Mryt::TF_Mryt(QWidget* parent) : TForm(QStringLiteral("F_Mryt"), QStringLiteral("每日一贴"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("操作提示"), this);
    lMsg = MakeLabel(group, QString(), QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* gv = new QVBoxLayout(group);
    gv->addWidget(lMsg, 1);
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    btnPrev = MakeButton(this, QStringLiteral("btnPrev"), QStringLiteral("上一贴"), [this] { btnPrevClick(); });
    btnNext = MakeButton(this, QStringLiteral("btnNext"), QStringLiteral("下一贴"), [this] { btnNextClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { btnExitClick(); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(group, 1);
    v->addLayout(ButtonBar({btnPrev, btnNext, btnExit}, chkDisp));
    bindKey(Qt::Key_Escape, [this] { btnExitClick(); });
    resize(340, 220);
}

void TF_Mryt::FormActivate()
{
    // Starting from 0, with positive ids, the next tip is the lowest id and the previous one wraps
    // to the highest.
    current_ = 0;
    // Must come before showTip, which writes the box's state back to the database.
    chkDisp->setChecked(DailyTipOn());
    showTip(OpeningTip(QDate::currentDate()));
}

void TF_Mryt::showTip(const std::optional<DailyTip>& tip)
{
    // Without a tip the position is kept and the text goes blank.
    if (tip) current_ = tip->id;
    SetDailyTipOn(chkDisp->isChecked());
    lMsg->setText(tip ? tip->text : QString());
}

void TF_Mryt::btnNextClick()
{
    showTip(NextTip(current_, QDate::currentDate()));
}

void TF_Mryt::btnPrevClick()
{
    showTip(PreviousTip(current_, QDate::currentDate()));
}

void TF_Mryt::btnExitClick()
{
    closeWithoutAsking(QDialog::Accepted);
}

void TF_Mryt::FormClose()
{
    // Saves a tick changed after the last tip was shown.
    SetDailyTipOn(chkDisp->isChecked());
}

} // namespace admin
