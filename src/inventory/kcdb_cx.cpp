/*
 * Two modal dialogs gather filter criteria and return them as codes, one for transfers and one for
 * losses and overflows. run() calls load() to drop the last result and refill the combos, then
 * blocks in exec(). Only the F5 button fills the result, so leaving another way returns an empty
 * optional, which the caller can tell from a confirmed choice whose codes are all empty.
 */
#include "inventory/kcdb_cx.h"

#include "platform/combos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb_Cx> F_Kcdb_Cx;
QPointer<TF_Bsby_Cx> F_Bsby_Cx;

namespace {

void FillWarehouses(QComboBox* c)
{
    FillCodeCombo(c, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    c->setCurrentIndex(0);
}

// Offers users whose u_kc is not 0 and whose name is not empty. Nulls are excluded too: a null
// u_kc becomes 0, and 0<>0 is false.
void FillHandlers(QComboBox* c)
{
    FillCodeComboHeader(c, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                        QStringLiteral("where coalesce(u_kc, 0)<>0 and coalesce(u_name, '')<>''"), QStringLiteral("所有经办人"));
    c->setCurrentIndex(0);
}

// "-1" (the "all" item) filters nothing.
QString Chosen(const QComboBox* c)
{
    const QString code = CxComboItemCode(c, c->currentIndex());
    return code == QStringLiteral("-1") ? QString() : code;
}

} // namespace

TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget* parent) : TForm(QStringLiteral("F_Kcdb_Cx"), QStringLiteral("库存调拨高级查询"), parent)
{
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comCk2 = MakeCombo(this, QStringLiteral("comCk2"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        // Stored before the dialog closes, because run() reads result_ as soon as exec() returns.
        result_ = TransferFilterChoice{Chosen(comCk), Chosen(comCk2), Chosen(comUser)};
        closeWithoutAsking();
    });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("调出仓库："), comCk);
    AddField(g, 1, 0, QStringLiteral("调入仓库："), comCk2);
    AddField(g, 2, 0, QStringLiteral("经 办 人："), comUser);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(ButtonBar({btnOK, btnExit}));
}

std::optional<TransferFilterChoice> TF_Kcdb_Cx::run()
{
    load();
    exec();
    return result_;
}

void TF_Kcdb_Cx::load()
{
    // The same dialog object can be shown again; without the reset, leaving with Esc would return
    // the choice of the previous showing.
    result_.reset();
    FillWarehouses(comCk);
    FillWarehouses(comCk2);
    FillHandlers(comUser);
}

TF_Bsby_Cx::TF_Bsby_Cx(QWidget* parent) : TForm(QStringLiteral("F_Bsby_Cx"), QStringLiteral("库存报损查询"), parent)
{
    ckname = MakeLabel(this, QStringLiteral("报损仓库："), QStringLiteral("ckname"));
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    // Created without a text, as is fitting for both kinds only once load() has set the wording;
    // load() therefore has to run before the dialog is shown.
    chkPd = new QCheckBox(this);
    chkPd->setObjectName(QStringLiteral("chkPd"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        result_ = LossFilterChoice{Chosen(comCk), Chosen(comUser), chkPd->isChecked()};
        closeWithoutAsking();
    });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* g = new QGridLayout;
    g->addWidget(ckname, 0, 0);
    g->addWidget(comCk, 0, 1);
    AddField(g, 1, 0, QStringLiteral("经 办 人："), comUser);
    g->addWidget(chkPd, 2, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(ButtonBar({btnOK, btnExit}));
}

std::optional<LossFilterChoice> TF_Bsby_Cx::run(LossKind kind)
{
    load(kind);
    exec();
    return result_;
}

void TF_Bsby_Cx::load(LossKind kind)
{
    result_.reset();
    // Every kind other than Overflow gets the loss texts, so a further LossKind value would appear
    // as a loss.
    const bool overflow = kind == LossKind::Overflow;
    setWindowTitle(overflow ? QStringLiteral("库存报溢查询") : QStringLiteral("库存报损查询"));
    ckname->setText(overflow ? QStringLiteral("报溢仓库：") : QStringLiteral("报损仓库："));
    // Only the wording changes, not the check mark: a box ticked while querying losses is still
    // ticked when the same dialog is next opened for overflows.
    chkPd->setText(overflow ? QStringLiteral("只查询盘点报溢商品") : QStringLiteral("只查询盘点报损商品"));
    FillWarehouses(comCk);
    FillHandlers(comUser);
}

} // namespace inventory
