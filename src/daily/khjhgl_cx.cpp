/*
 * Collects search conditions in a modal dialog and hands them to the caller as one value.
 * AskLendingConditions shows the kept window, activation resets the inputs, and btnOkClick copies
 * them into result and closes. Leaving with the other button keeps result empty, which tells the
 * caller that nothing was confirmed. The picked customer's code is held apart from the text, since
 * typed text need not name a listed customer.
 */
#include "daily/khjhgl_cx.h"

#include "masterdata/partnerpanel.h"
#include "platform/combos.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QVBoxLayout>
#include <utility>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Khjhgl_Cx> F_Khjhgl_Cx;

TF_Khjhgl_Cx::TF_Khjhgl_Cx(QWidget* parent) : TForm(QStringLiteral("F_Khjhgl_Cx"), QStringLiteral("借货高级查询"), parent)
{
    tKh = MakeEdit(this, QStringLiteral("tKh"), 32);
    RefusePunctuation(tKh);
    RzPanel_Kh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    RzPanel_Kh->btnOK->setObjectName(QStringLiteral("btnOk2"));
    RzPanel_Kh->btnExit->setObjectName(QStringLiteral("btnExit2"));
    btnSearch = PickerButton(this, QStringLiteral("btnSearch"), [this] { RzPanel_Kh->showAll(pickedCode_); });
    // Typing drops the picked code, otherwise a search could run with the old customer behind the
    // new text. Qt sends textEdited for the user's edits only, so the setText in onChosen below
    // does not clear the code stored just before it.
    connect(tKh, &QLineEdit::textEdited, this, [this](const QString& t) {
        pickedCode_.clear();
        RzPanel_Kh->showPanel();
        RzPanel_Kh->filter(t.trimmed());
    });
    RzPanel_Kh->onChosen = [this](const QString& code, const QString& name) {
        pickedCode_ = code;
        tKh->setText(name);
    };
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    tdate1 = MakeDateEdit(this, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(this, QStringLiteral("tdate2"));
    chkDisp = new QCheckBox(QStringLiteral("显示已还货数据"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("客户名称："), FieldWithButton(tKh, btnSearch));
    AddField(g, 1, 0, QStringLiteral("经  办  人："), comUser);
    AddField(g, 2, 0, QStringLiteral("出货仓库："), comCk);
    AddField(g, 3, 0, QStringLiteral("开始日期："), tdate1);
    AddField(g, 4, 0, QStringLiteral("结束日期："), tdate2);
    g->addWidget(chkDisp, 5, 1);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(RzPanel_Kh, 1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 300);
}

void TF_Khjhgl_Cx::FormActivate()
{
    // A result left from an earlier showing would look like a confirmation when the user leaves
    // this time.
    result.reset();
    // The customer's text stays; a customer is picked again.
    pickedCode_.clear();
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QStringLiteral("所有员工"));
    comUser->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    // The period starts as the current month up to today: opened on 17 May, it runs from 1 May to
    // 17 May.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    chkDisp->setChecked(false);
    RzPanel_Kh->prepare();
    RzPanel_Kh->hide();
}

void TF_Khjhgl_Cx::btnOkClick()
{
    // The code "-1" means no condition and becomes the empty string that LendingConditions uses
    // for this; "3" stays "3".
    const auto code = [](const QComboBox* c) {
        const QString v = CurrentComboCode(c);
        return v == QStringLiteral("-1") ? QString() : v;
    };
    result = LendingConditions{tKh->text(), pickedCode_, code(comCk), code(comUser), tdate1->date(), tdate2->date(),
                               chkDisp->isChecked()};
    closeWithoutAsking();
}

std::optional<LendingConditions> AskLendingConditions()
{
    TF_Khjhgl_Cx* d = Kept(F_Khjhgl_Cx);
    d->exec();
    // The window outlives the call, so the result is moved out and emptied in one step.
    return std::exchange(d->result, std::nullopt);
}

} // namespace daily
