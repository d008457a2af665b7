#pragma once
// The shift hand-over at the till (TF_Posxs_Hb, "交班小票"): what every
// cashier took, paid back, put in and took out since the shift began, and
// the cash to hand over. Confirming ends the shift.
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace pos {

class TF_Posxs_Hb : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Hb(QWidget* parent = nullptr);

    QLabel *dbsj, *a_name, *czk, *xj, *yhk, *djq, *xsje, *thje, *rkje, *ycke, *ycke2;
    QCheckBox* chkPrin;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    // True when the shift that began at `shiftStart` ("yyyy-MM-dd HH:mm:ss") is handed over.
    bool run(const QString& shiftStart);
    // The sums up to `until`.
    void showSums(const QString& until);

protected:
    void FormActivate() override;

private:
    bool handedOver_ = false;
};

extern QPointer<TF_Posxs_Hb> F_Posxs_Hb;

} // namespace pos
