#pragma once
// The outsourced processing order "外发加工": one product made by an outside
// processor (a supplier) in a given quantity for a fee per unit. The
// materials of the product's formula, scaled by the quantity, are staged
// for the operator while the order is entered and leave stock when it is
// saved (wfjg_posting). The order's number is reserved when the window
// opens (DocEntry), follows its date and is the one saved and printed. The
// line dialog "材料信息" (TF_Wfjg_Modi) changes one material line's needed
// quantity.
#include "core/money.h"
#include "platform/forms.h"
#include "production/outsourcingforms.h"

#include <QPointer>
#include <memory>
#include <optional>

#include "production/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class DocEntry;
class Query;
class QComboBox;
class QDateEdit;
class QFrame;
class Report;
namespace masterdata { class PartnerPanel; }

namespace production {

class TF_Wfjg : public TForm {
    Q_OBJECT
public:
    explicit TF_Wfjg(QWidget* parent = nullptr);
    ~TF_Wfjg() override;

    QLabel* gldjh;
    QDateEdit* dateCg;
    QLineEdit* tgname;
    QPushButton* btnGoodsSele;
    QLabel *gg_name, *dw_name;
    QLineEdit* tghs;
    QPushButton* btnSeleGhs;
    QLabel* gj_name;
    CurrencyEdit *tsl, *tdj;
    QLabel* tzje;
    QComboBox* comDept;
    QDateEdit* twcrq;
    QComboBox* comUser;
    QLineEdit* tnote;
    DataGrid* cxGridView;
    QPushButton *btnModi, *btnDel, *btnPrin, *btnOK, *btnCancel;
    QFrame* RzPanel_Goods;
    DataGrid* cxGridGoods;
    QPushButton *btnOK2, *btnExit;
    masterdata::PartnerPanel* RzPanelGhs;

    // The product chosen (empty: none) and the processor picked.
    QString productCode() const { return product_; }
    QString processorCode() const { return processor_; }

    void setGoodsValue();
    void btnModiClick();
    void btnDelClick();
    void btnPrinClick();
    // The checks, the question and the posting; true when the order was saved.
    bool btnOKClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void openLines();
    void showGoodsList(bool shown);
    void quantityChanged();
    void setProcessor(const QString& code, const QString& name);
    void loadReport(Report& r) const;
    std::unique_ptr<DocEntry> doc_;
    Query* Q_Wfjg;
    Query* Q_GoodsD;
    QString product_, processor_;
    bool activating_ = false;
};

extern QPointer<TF_Wfjg> F_Wfjg;

// "材料信息": one staged material line's needed quantity. Gives the quantity
// accepted (the line changed), nothing when the dialog was left.
struct MaterialLineRequest {
    QString key; // the order window's number, its lines staged under it
    qint64 lineId = 0;
    QString material;
    Money qty;
};
std::optional<Money> EditOrderMaterial(const MaterialLineRequest& request, QWidget* parent);

class TF_Wfjg_Modi : public TMaterialQtyDialog {
    Q_OBJECT
public:
    explicit TF_Wfjg_Modi(QWidget* parent = nullptr);
};

} // namespace production
