#pragma once
// The save-mode dialog of the sales window "保存提示": post the sale at once
// ("已审核状态") or keep it waiting for audit ("未审核状态"), each after its
// question. Any other way out cancels; the choice stays checked for the
// next showing.
#include "platform/savemode.h"

#include "sales/engine/namespace.h"

namespace sales {

class TF_Spxs_Save : public SaveModeDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Save(QWidget* parent = nullptr);
    QRadioButton* rChk;   // "已审核状态"
    QRadioButton* rNoChk; // "未审核状态"
};

extern QPointer<TF_Spxs_Save> F_Spxs_Save;

// Shows the dialog: the mode confirmed, nothing when cancelled.
std::optional<SaveMode> AskSaleSaveMode();

} // namespace sales
