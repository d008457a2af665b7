#pragma once
// The current cashier's goods sold in a period at the till (TF_Posxs_Syymx):
// quantity and amount per goods, from today's first second up to now unless
// another period is chosen, and their printed list ("report/syymx.fr3").
#include "platform/forms.h"

#include "pos/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QTimeEdit;

namespace pos {

class TF_Posxs_Syymx : public TForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Syymx(QWidget* parent = nullptr);

    QDateEdit *sdate, *eDate;
    QTimeEdit *sTime, *eTime;
    QPushButton *btnSearch, *btnPrin, *btnPrinHz, *btnExit;
    DataGrid* cxGrid1View; // Q_PosxsSyy

    void btnSearchClick();
    void btnPrinClick();
    // The period's ends as the statement compares them ("yyyy-MM-dd HH:mm:ss").
    QString periodStart() const;
    QString periodEnd() const;

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_Posxs_Syymx> F_Posxs_Syymx;

} // namespace pos
