/*
 * Builds a small modal dialog that turns a warehouse and a handler chosen from two combos into a
 * SplitBundleFilter. FormActivate refills both combos from their tables, while run sets the
 * caption, shows the dialog and reads the combos only after it has closed.
 */
#include "inventory/cfkb_cx.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Cfkb_Cx> F_Cfkb_Cx;

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget* parent) : TForm(QStringLiteral("F_Cfkb_Cx"), QStringLiteral("拆分/捆绑查询"), parent)
{
    ckname = MakeLabel(this, QStringLiteral("拆分仓库："), QStringLiteral("ckname"));
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { closeWithoutAsking(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    g->addWidget(ckname, 0, 0);
    g->addWidget(comCk, 0, 1);
    AddField(g, 1, 0, QStringLiteral("经 办 人："), comUser);
    g->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(360, 140);
}

void TF_Cfkb_Cx::FormActivate()
{
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    // Selecting the first entry after the refill keeps a choice from an earlier showing from
    // carrying over.
    comCk->setCurrentIndex(0);
    // The condition drops users whose u_kc is 0 and those whose name is null or empty.
    FillCodeComboHeader(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                        QStringLiteral("id"), QStringLiteral("where u_kc<>0 and coalesce(u_name,'')<>''"),
                        QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(0);
}

SplitBundleFilter TF_Cfkb_Cx::run(const QString& warehouseCaption)
{
    ckname->setText(warehouseCaption);
    exec();
    // An entry carrying kActionCode is no real warehouse or user, so it becomes an empty string,
    // which the filter takes as no restriction.
    auto code = [](const QComboBox* c) {
        const QString s = CurrentComboCode(c);
        return s == kActionCode ? QString() : s;
    };
    return {code(comCk), code(comUser)};
}

} // namespace inventory
