#pragma once
// TF_Kccx_Sele ("输入参考进货数量" / "输入参考退货数量"): the reference quantity
// of one goods item for the purchase or return reference list, for a new row
// or the row the list holds. It changes no stock.
#include "inventory/kccx_openers.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class CurrencyEdit;
class QLabel;

namespace inventory {

class TF_Kccx_Sele : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Sele(QWidget* parent = nullptr);
    // Shows the goods; true when the quantity was stored.
    bool run(const ReferenceEntryRequest& request);
    void load(const ReferenceEntryRequest& request);

    QLabel *gsn, *gname, *ggname, *dwname, *colorname, *gkc, *gbz, *gsccs, *lsl;
    CurrencyEdit* tsl;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    ReferenceEntryRequest request_;
    bool saved_ = false;
};

extern QPointer<TF_Kccx_Sele> F_Kccx_Sele;

// Adding a goods item to the list: the quantity dialog for a new row or, when
// the list holds the goods, after `existsQuestion` is answered yes, for a
// change of its quantity. True when a quantity was stored.
bool EnterReference(QWidget* parent, const QString& kind, const QString& goods, const QString& existsQuestion);

} // namespace inventory
