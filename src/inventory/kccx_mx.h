#pragma once
// TF_Kccx_Mx ("商品库存明细表"): the movement history of one goods item over a
// period, with the goods item's stock per warehouse below it, kind filters
// and the preview of a row's source document.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;

namespace inventory {

struct MovementHistoryRequest {
    QString goods;
    QString goodsName;
};

// Previews a posted document from its kind's report (HistoryDocumentView):
// its lines and the report variables with the warehouse, date and handler
// given. Nothing for a number of no kind the history shows.
void PreviewHistoryDocument(QWidget* parent, const QString& docNo, const QString& warehouse, const QString& date,
                            const QString& handler);

class TF_Kccx_Mx : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Mx(QWidget* parent = nullptr);
    void open(const MovementHistoryRequest& r);

    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
    QComboBox* comCk;
    QPushButton *btnSearch1, *btn_Dele, *btn_ChaKan, *btn_Export, *btn_Exit;
    DataGrid* cxGrid1View;
    DataGrid* cxGrid2View;

    void btnSearch1Click();
    // Shows only the rows whose number contains the prefix; empty: every row.
    void filterKind(const QString& prefix);
    void btnChaKanClick();

protected:
    void FormActivate() override;

private:
    QString goods_;
};
extern QPointer<TF_Kccx_Mx> F_Kccx_Mx;

} // namespace inventory
