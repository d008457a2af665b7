#pragma once
// TF_Spxstj_Fx ("单品分析"): one goods item's sales this year, this month and
// today against all goods and its class, with its cost and gross profit, and
// line charts of its net sold quantity per day or per month. Opened by
// request for a goods item; computes its table without writing anything.
#include "platform/forms.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class Query;
class QueryChart;

namespace statistics {

struct SingleGoodsRequest {
    QString goods; // g_sn
    QString name;  // shown beside "商品名称："
};

class TF_Spxstj_Fx : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxstj_Fx(QWidget* parent = nullptr);

    QLabel* spmc;
    QPushButton* btn_Exit;
    QTabWidget* cxPage;
    DataGrid* cxGrid1View;
    QRadioButton *rRfx, *rYfx;
    QWidget *RzPanel_Fx1, *RzPanel_Fx2;
    QDateEdit *tdate11, *tdate12;
    QSpinBox *nian1, *yue1, *nian2, *yue2;
    QPushButton *btnSearch1, *btnSearch2;
    QueryChart* DBChart_Tjh;

    // The goods analysed from the next showing on.
    void prepare(const SingleGoodsRequest& r);
    void btnSearch1Click();
    void btnSearch2Click();
    void rYfxClick();

protected:
    void FormActivate() override;

private:
    void dailyChart();
    QString goods_;
    Query* table_;
};

extern QPointer<TF_Spxstj_Fx> F_Spxstj_Fx;

// Shows the analysis of the goods; nothing for the discount item.
void OpenSingleGoodsAnalysis(const SingleGoodsRequest& r);

} // namespace statistics
