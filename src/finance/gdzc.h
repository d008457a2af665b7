#pragma once
// Fixed assets (TF_Gdzc, "财务报表管理--固定资产"): the current total and the
// opening amount, the movements of a period, the opening, increase and
// decrease dialogs and the printed list of the movements.
#include "platform/forms.h"

#include "finance/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QLabel;
class QMenu;

namespace finance {

class TF_Gdzc : public TForm {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget* parent = nullptr);

    QPushButton *btn_Zczj, *btn_Zcjs, *btn_Zcjz, *btn_Prin, *btn_Exit;
    QLabel* gdzcze;
    QLabel* qcje;
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu1;
    QPushButton* btnSearch1;
    QLabel* fymx;
    DataGrid* cxGrid1;
    QMenu* PopupMenu_Kind;

    void btnSearch1Click();
    void btn_ZczjClick();
    void btn_ZcjsClick();
    void btn_ZcjzClick();
    void btn_PrinClick();
    // The grid menu: one movement kind ("资产增加", "资产减少") or all (empty).
    void showKind(const QString& kind);
    // setQczcLabel: the total and the opening amount.
    void showTotals();

protected:
    void FormActivate() override;

private:
    void moveAssets(bool increase);
    QString kindFilter_;
};

extern QPointer<TF_Gdzc> F_Gdzc;

} // namespace finance
