#pragma once
// The decimal places of the till's payable (TF_Posxs_Xsws, "系统小数位数设置").
#include "platform/forms.h"

#include "pos/engine/namespace.h"

namespace pos {

class TF_Posxs_Xsws : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Xsws(QWidget* parent = nullptr);

    QLineEdit* txsws;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Posxs_Xsws> F_Posxs_Xsws;

} // namespace pos
