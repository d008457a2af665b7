#pragma once
// The loss/overflow line dialog "商品信息(商品报损)" / "商品信息(商品报溢)": one
// goods item with its stock in the document's warehouse; takes the quantity
// (any value but 0, negative ones too) and a note. The opener writes the line
// it gets back (a staged line of the picker or a line of the document):
//
//     LossLineRequest r{LossKind::Loss, warehouse, goods, qty, note};
//     if (auto line = EditLossLine(r, this)) ChangeLossLine(kind, docNo, id, line->qty, line->note);
#include "core/money.h"
#include "inventory/engine/bsby_posting.h"
#include "platform/linedialog.h"

#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

struct LossLineRequest {
    LossKind kind = LossKind::Loss;
    QString warehouseCode;
    QString goodsCode;
    Money qty = Money(1); // the line's quantity (1 for a new line)
    QString note;
};

struct LossLineResult {
    Money qty;
    QString note;
};

std::optional<LossLineResult> EditLossLine(const LossLineRequest& request, QWidget* parent = nullptr);

class TF_Bsby_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Bsby_Sele(QWidget* parent = nullptr);

    QLineEdit* tnote;

    LossLineRequest request;
    std::optional<LossLineResult> result;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Bsby_Sele> F_Bsby_Sele;

} // namespace inventory
