/*
 * Asks for a member's card number and password and returns the choice to the caller of run().
 * FindPosMember checks the entry, and result_ carries the outcome past the end of exec().
 */
#include "pos/posxs_selehy.h"

#include "platform/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_SeleHy> F_Posxs_SeleHy;

TF_Posxs_SeleHy::TF_Posxs_SeleHy(QWidget* parent)
    : TForm(QStringLiteral("F_Posxs_SeleHy"), QStringLiteral("选择会员"), parent)
{
    tbh = MakeEdit(this, QStringLiteral("tbh"), 12);
    tpwd = MakeEdit(this, QStringLiteral("tpwd"), 12);
    tpwd->setEchoMode(QLineEdit::Password);
    // Accepts digits alone, at most 12, and also an empty field, which the card number needs for
    // removing the member.
    for (QLineEdit* e : {tbh, tpwd})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}")), e));
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("取消"), Qt::Key_Escape,
                        [this] { closeWithoutAsking(QDialog::Rejected); });
    ConfirmOnEnter(this, btnSave);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("请输入会员编号："), tbh);
    AddField(g, 1, 0, QStringLiteral("请输入会员密码："), tpwd);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(MakeLabel(this, QStringLiteral("若会员编号为空，则删除已选会员")));
    v->addLayout(ButtonBar({btnSave, btnExit}));
    setMinimumWidth(340);
}

void TF_Posxs_SeleHy::FormActivate()
{
    tbh->clear();
    tpwd->clear();
    tbh->setFocus();
}

std::optional<MemberChoice> TF_Posxs_SeleHy::run()
{
    // The caller must tell three results apart: no value means cancelled, a MemberChoice without a
    // member means remove it, and one with a member means use it.
    result_.reset();
    exec();
    return result_;
}

void TF_Posxs_SeleHy::btnSaveClick()
{
    // An empty card number skips the lookup, and any password typed is ignored.
    if (tbh->text().trimmed().isEmpty()) {
        result_ = MemberChoice{};
        closeWithoutAsking(QDialog::Accepted);
        return;
    }
    const Outcome<PosMember> m = FindPosMember(tbh->text(), tpwd->text());
    if (!m) {
        // After a refusal both entries stay in place, so a mistyped digit can be corrected.
        ShowInfo(m.refusal());
        tbh->setFocus();
        return;
    }
    result_ = MemberChoice{*m};
    closeWithoutAsking(QDialog::Accepted);
}

} // namespace pos
