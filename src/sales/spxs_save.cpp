/*
 * Supplies the shared SaveModeDialog with the sale's questions and control names; AskSaleSaveMode
 * returns what its ask() yields.
 */
#include "sales/spxs_save.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Save> F_Spxs_Save;

// The base class is constructed before the members, so both can take over its buttons.
TF_Spxs_Save::TF_Spxs_Save(QWidget* parent)
    : SaveModeDialog(QStringLiteral("F_Spxs_Save"),
                     {QStringLiteral("单据保存后不能再修改，是否确认保存？\n\n管理员可以在往来账目中整单删除错误的数据！"),
                      QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\n\n处于“未审核”状态的销售单，可以在“待审核销"
                                     "\n\n售单”面板中，进行修改及审核操作！")},
                     QStringLiteral("rChk"), QStringLiteral("rNoChk"), parent),
      rChk(rbChecked), rNoChk(rbUnchecked)
{
}

std::optional<SaveMode> AskSaleSaveMode()
{
    return Kept(F_Spxs_Save)->ask();
}

} // namespace sales
