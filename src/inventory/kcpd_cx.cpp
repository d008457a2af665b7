/*
 * Lets the user set a period, a warehouse and an operator and turns them into a StocktakeFilter.
 * AskStocktakeFilter runs the kept window and reads its controls after it has closed, while
 * FormActivate resets them at each opening. Filling the combos and building the filter are free
 * functions, so a window without date fields can share them.
 */
#include "inventory/kcpd_cx.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcpd_Cx> F_Kcpd_Cx;

void FillStocktakeFilterCombos(QComboBox* comCk, QComboBox* comUser)
{
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    FillCodeCombo(comUser, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                  QStringLiteral("id"), QStringLiteral("所有操作员"));
    comCk->setCurrentIndex(0);
    comUser->setCurrentIndex(0);
}

// A null from or to leaves that end of the period without a condition.
StocktakeFilter StocktakeFilterOf(const QComboBox* comCk, const QComboBox* comUser, const QDateEdit* from,
                                  const QDateEdit* to)
{
    StocktakeFilter f;
    const QString ck = CurrentComboCode(comCk);
    // A code equal to kActionCode means no particular warehouse, so the condition stays unset.
    if (ck != kActionCode) f.warehouseCode = ck;
    // Operators are matched by name, not by code. Index 0 is the item for all operators and -1
    // means nothing selected; both set no condition.
    if (comUser->currentIndex() > 0) f.operatorName = comUser->currentText();
    if (from) f.from = from->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (to) f.to = to->date().toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

TF_Kcpd_Cx::TF_Kcpd_Cx(QWidget* parent) : TForm(QStringLiteral("F_Kcpd_Cx"), QStringLiteral("盘点单查询"), parent)
{
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    for (QDateEdit* d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("开始日期："), tdate1);
    AddField(g, 1, 0, QStringLiteral("结束日期："), tdate2);
    AddField(g, 2, 0, QStringLiteral("仓库名称："), comCk);
    AddField(g, 3, 0, QStringLiteral("操作员："), comUser);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { closeWithoutAsking(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(ButtonBar({btnOk, btnExit}));
}

void TF_Kcpd_Cx::FormActivate()
{
    const QDate today = QDate::currentDate();
    // The period runs from the first of the month to today: opened on 15 March, it covers 1 to 15
    // March.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    FillStocktakeFilterCombos(comCk, comUser);
}

StocktakeFilter AskStocktakeFilter(QWidget*)
{
    TF_Kcpd_Cx* w = Kept(F_Kcpd_Cx);
    w->exec();
    return StocktakeFilterOf(w->comCk, w->comUser, w->tdate1, w->tdate2);
}

} // namespace inventory
