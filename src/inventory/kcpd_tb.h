#pragma once
// The stock sync "库存数据同步": every goods total g_kc set to the sum of its
// warehouse stocks, after offering a backup of the database.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

namespace inventory {

class TF_Kcpd_tb : public TForm {
    Q_OBJECT
public:
    explicit TF_Kcpd_tb(QWidget* parent = nullptr);

    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();
};

extern QPointer<TF_Kcpd_tb> F_Kcpd_tb;

} // namespace inventory
