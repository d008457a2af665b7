/*
 * Asks for a region and a partner type in one dialog class that serves both suppliers and
 * customers. The flag given to the constructor selects the label and the code table of the second
 * combo, and two thin subclasses fix that flag and the form name. The combos are refilled at each
 * activation, and the choice is read from them after the dialog has closed.
 */
#include "statistics/spxstj_ghs.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spxstj_Ghs> F_Spxstj_Ghs;
QPointer<TF_Spxstj_Kh> F_Spxstj_Kh;

TRegionTypeDialog::TRegionTypeDialog(const QString& formName, bool suppliers, QWidget* parent)
    : TForm(formName, QStringLiteral("高级查询"), parent), suppliers_(suppliers)
{
    comDq = MakeCombo(this, QStringLiteral("comDq"));
    comLx = MakeCombo(this, QStringLiteral("comLx"));
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { closeWithoutAsking(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { closeWithoutAsking(); });
    auto* box = new QGroupBox(QStringLiteral("选择查询条件"), this);
    auto* g = new QGridLayout(box);
    AddField(g, 0, 0, QStringLiteral("所属地区："), comDq);
    AddField(g, 1, 0, suppliers ? QStringLiteral("供货商类型：") : QStringLiteral("客户类型："), comLx);
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(340, 170);
}

// Refilling and going back to index 0 drops the choice of the last showing, so closing at once
// yields no condition.
void TRegionTypeDialog::FormActivate()
{
    FillCodeCombo(comDq, QStringLiteral("kzm_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"), QStringLiteral("id"),
                  QStringLiteral("所有地区"));
    comDq->setCurrentIndex(0);
    if (suppliers_)
        FillCodeCombo(comLx, QStringLiteral("kzm_ghstype"), QStringLiteral("gt_name"), QStringLiteral("gt_sn"),
                      QStringLiteral("id"), QStringLiteral("所有类型"));
    else
        FillCodeCombo(comLx, QStringLiteral("kzm_khtype"), QStringLiteral("kt_name"), QStringLiteral("kt_sn"),
                      QStringLiteral("id"), QStringLiteral("所有类型"));
    comLx->setCurrentIndex(0);
}

// Returns the displayed names, not the codes. Index 0 is the all-items entry and -1 means nothing
// is selected; both give an empty string.
RegionAndType TRegionTypeDialog::choice() const
{
    return {comDq->currentIndex() > 0 ? comDq->currentText() : QString(),
            comLx->currentIndex() > 0 ? comLx->currentText() : QString()};
}

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget* parent) : TRegionTypeDialog(QStringLiteral("F_Spxstj_Ghs"), true, parent) {}

TF_Spxstj_Kh::TF_Spxstj_Kh(QWidget* parent) : TRegionTypeDialog(QStringLiteral("F_Spxstj_Kh"), false, parent) {}

RegionAndType AskRegionAndType(bool suppliers)
{
    // The casts are needed because the two subclasses are unrelated pointer types and the
    // conditional needs a common one.
    TRegionTypeDialog* d = suppliers ? static_cast<TRegionTypeDialog*>(Kept(F_Spxstj_Ghs))
                                     : static_cast<TRegionTypeDialog*>(Kept(F_Spxstj_Kh));
    d->exec();
    return d->choice();
}

} // namespace statistics
