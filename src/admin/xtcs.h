#pragma once
// Company data and system parameters: TF_Xtcs ("系统设置").
#include "admin/engine/admin_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

namespace admin {

class TF_Xtcs : public TForm {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    QLineEdit* tname;
    QLineEdit* tjc;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QComboBox* comCgdj;
    QCheckBox *chkXgdj, *chkKc, *chkYsdh, *chkSpbh, *chkCt, *chkXt, *chkTjcyjf, *chkPosdj, *chkXjyh, *chkPoshooktoday;
    QSpinBox* tPosfkws;
    QSpinBox* tXsws;
    QSpinBox* tCbjs;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Saves; true when saved (the window then closes).
    bool saveValue();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Xtcs> F_Xtcs;

} // namespace admin
