#pragma once
// TF_Kccb ("库存成本统计"): the stock summary month by month over a range of
// months, one warehouse or all, as a table or as a bar chart of the stock
// cost; print and export of the table.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QSpinBox;
class QTabWidget;
class QueryChart;

namespace inventory {

class TF_Kccb : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccb(QWidget* parent = nullptr);

    QSpinBox *nian1, *yue1, *nian2, *yue2;
    QComboBox* comCk;
    QPushButton *btnSearch1, *btnPrin1, *btnExport1, *btnExit1;
    QTabWidget* cxPage;
    DataGrid* cxGrid1View;
    QueryChart* chart;

    void btnSearch1Click();
    void btnPrin1Click();

protected:
    void FormActivate() override;
};

extern QPointer<TF_Kccb> F_Kccb;

} // namespace inventory
