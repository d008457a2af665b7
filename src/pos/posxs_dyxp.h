#pragma once
// Today's counter bills at the till (TF_Posxs_Dyxp, "补打当天小票"): every
// bill rung up today, held ones too, newest first, with the focused bill's
// lines; "打印F5" prints the receipt of a paid bill again.
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class DataGrid;
class QLabel;

namespace pos {

class TF_Posxs_Dyxp : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget* parent = nullptr);

    DataGrid* cxGrid1View; // today's bills (Q_PosDyxp)
    QLabel* Label1;
    DataGrid* cxGrid2View; // the focused bill's lines (Q_PosDyxp2)
    QPushButton* btnPrin;
    QPushButton* btnExit;

    void showLines();
    void btnPrinClick();
    QString focusedNo() const;

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_Posxs_Dyxp> F_Posxs_Dyxp;

} // namespace pos
