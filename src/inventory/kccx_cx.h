#pragma once
// TF_Kccx_Cx ("查找"): the stock search by warehouse, last supplier and a
// stock condition.
#include "inventory/engine/kccx_rules.h"
#include "platform/forms.h"

#include <optional>

#include "inventory/engine/namespace.h"

class DataGrid;
class QComboBox;
class QFrame;

namespace inventory {

struct StockSearchChoice {
    StockSearch search;
    QString warehouseName; // the item chosen, shown by the opener without running its query
};

class TF_Kccx_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Cx(QWidget* parent = nullptr);
    // Shows the dialog; the search confirmed, nothing when it was left.
    std::optional<StockSearchChoice> run();

    QComboBox* comCk;
    QLineEdit* tGhs;
    QPushButton* btnGhs;
    QComboBox* comKc;
    QLineEdit* tkc;
    QFrame* RzPanel_Ghs;
    DataGrid* cxGridGhs;
    QPushButton *btnOK, *btnExit;

    // The supplier chosen in the panel (CurrentPartnerSn).
    QString partnerSn;
    void showPanel();
    void takeSupplier();
    void btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    std::optional<StockSearchChoice> result_;
};
extern QPointer<TF_Kccx_Cx> F_Kccx_Cx;

} // namespace inventory
