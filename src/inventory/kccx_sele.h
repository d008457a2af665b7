#pragma once
// TF_Kccx_Sele ("输入参考进货数量" / "输入参考退货数量"): the reference quantity
// of one goods item for the purchase or return reference list, for a new row
// or the row the list holds. It changes no stock.
#include "inventory/kccx_openers.h"
#include "platform/linedialog.h"

#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

class TF_Kccx_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Kccx_Sele(QWidget* parent = nullptr);

    QLabel* lsl;

    // Shows the goods of the request (before the dialog shows).
    void load(const ReferenceEntryRequest& r);

    ReferenceEntryRequest request;
    std::optional<Money> result; // the quantity stored

protected:
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Kccx_Sele> F_Kccx_Sele;

// Shows the quantity dialog for the request modally: the quantity stored,
// nothing when the dialog was left.
std::optional<Money> EnterReferenceQuantity(const ReferenceEntryRequest& request, QWidget* parent = nullptr);

// Adding a goods item to the list: the quantity dialog for a new row or, when
// the list holds the goods, after `existsQuestion` is answered yes, for a
// change of its quantity. The quantity stored, nothing when none was.
std::optional<Money> EnterReference(QWidget* parent, const QString& kind, const QString& goods,
                                    const QString& existsQuestion);

} // namespace inventory
