#pragma once
// The customer display's port (TF_Posxs_Kx, "客显设置"), with its test
// amounts. Nothing is sent to the display.
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class CurrencyEdit;

namespace pos {

class TF_Posxs_Kx : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Kx(QWidget* parent = nullptr);

    QComboBox* comDk;
    CurrencyEdit *tdj, *tzj, *tsk, *tzl;
    QPushButton *btnTest1, *btnTest2, *btnTest3, *btnTest4;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void btnSaveClick();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Posxs_Kx> F_Posxs_Kx;

} // namespace pos
