/*
 * Asks for a customer text, a staff member and a goods text and hands them back as one optional
 * value. AskQuoteConditions runs the kept dialog modally: FormActivate empties result, btnOkClick
 * fills it, and leaving by the exit button keeps it empty. An empty optional therefore means the
 * search was left, while confirmed blank fields still come back as a value.
 */
#include "daily/bjgl_cx.h"

#include "masterdata/partnerpanel.h"
#include "platform/combos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>
#include <utility>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Bjgl_Cx> F_Bjgl_Cx;

TF_Bjgl_Cx::TF_Bjgl_Cx(QWidget* parent) : TForm(QStringLiteral("F_Bjgl_Cx"), QStringLiteral("我方报价高级查询"), parent)
{
    tKh = MakeEdit(this, QStringLiteral("tKh"), 64);
    RefusePunctuation(tKh);
    RzPanel_Kh = new PartnerPanel(this, {PartnerSide::Customer}, this);
    RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
    RzPanel_Kh->btnOK->setObjectName(QStringLiteral("btnOk2"));
    RzPanel_Kh->btnExit->setObjectName(QStringLiteral("btnExit2"));
    btnSearch = PickerButton(this, QStringLiteral("btnSearch"), [this] { RzPanel_Kh->showAll(); });
    connect(tKh, &QLineEdit::textEdited, this, [this](const QString& t) {
        RzPanel_Kh->showPanel();
        RzPanel_Kh->filter(t.trimmed());
    });
    // The partner code is dropped, as the conditions carry only a customer text. setText raises no
    // textEdited, so a pick doesn't open the list again.
    RzPanel_Kh->onChosen = [this](const QString&, const QString& name) { tKh->setText(name); };
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tspxx = MakeEdit(this, QStringLiteral("tspxx"), 64);
    tspxx->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(tspxx);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("客户名称："), FieldWithButton(tKh, btnSearch));
    AddField(g, 1, 0, QStringLiteral("操 作员："), comUser);
    AddField(g, 2, 0, QStringLiteral("商品信息："), tspxx);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(RzPanel_Kh, 1);
    // The fields stay together at the top while the list is hidden.
    l->addStretch(0);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 200);
}

void TF_Bjgl_Cx::FormActivate()
{
    // The window is reused, so an answer of an earlier run must be gone before the operator can
    // leave this one.
    result.reset();
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where coalesce(u_name, '')<>''"), QStringLiteral("所有报价人"));
    // The staff choice goes back to the first entry at each activation, while tKh and tspxx are
    // not reset.
    comUser->setCurrentIndex(0);
    RzPanel_Kh->prepare();
    RzPanel_Kh->hide();
    tKh->setFocus();
}

void TF_Bjgl_Cx::btnOkClick()
{
    const QString staff = CurrentComboCode(comUser);
    // With "所有报价人" chosen the code "-1" becomes an empty staffCode. The result must be set before
    // closing, because AskQuoteConditions reads it as soon as exec() returns.
    result = QuoteConditions{tKh->text(), staff == QStringLiteral("-1") ? QString() : staff, tspxx->text().trimmed()};
    closeWithoutAsking();
}

std::optional<QuoteConditions> AskQuoteConditions()
{
    TF_Bjgl_Cx* d = Kept(F_Bjgl_Cx);
    d->exec();
    // The exchange takes the answer and leaves the kept dialog's result empty; merely moving from
    // the optional would leave it holding a value.
    return std::exchange(d->result, std::nullopt);
}

} // namespace daily
