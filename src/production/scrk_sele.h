#pragma once
// The production line dialog "生产入库商品设置" / "生产退库商品设置": one goods
// item with the stock of the default warehouse (shown only), its unit cost
// (read-only) and the quantity, which must be above 0. The opener writes the
// line it gets back (a staged line of the picker, a line of the document
// being entered or of a waiting one):
//
//     if (auto line = EditProductionLine({kind, goods, cost, qty}, this)) ChangeProductionLine(…, line->qty);
#include "core/money.h"
#include "platform/linedialog.h"
#include "production/engine/scrk_posting.h"

#include <optional>

#include "production/engine/namespace.h"

namespace production {

struct ProductionLineRequest {
    ProductionKind kind = ProductionKind::In;
    QString goodsCode;
    Money cost;           // the line's unit cost (a picked goods: its g_pjjj)
    Money qty = Money(1); // the line's quantity (1 for a new line)
};

struct ProductionLineResult {
    Money cost;
    Money qty;
};

std::optional<ProductionLineResult> EditProductionLine(const ProductionLineRequest& request, QWidget* parent = nullptr);

// What the production and department line dialogs share: the goods box with
// the stock, the cost (read-only) and the quantity.
class TProductionLineDialog : public TLineDialog {
    Q_OBJECT
public:
    TProductionLineDialog(const QString& instanceName, const QString& caption, QWidget* parent);

    CurrencyEdit* tgpjjj; // "成本价：" (read-only)

protected:
    // The goods, the stock shown and the two figures.
    void showLine(const QString& goods, const QString& stock, Money cost, Money qty);
};

class TF_Scrk_Sele : public TProductionLineDialog {
    Q_OBJECT
public:
    explicit TF_Scrk_Sele(QWidget* parent = nullptr);

    ProductionLineRequest request;
    std::optional<ProductionLineResult> result;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Scrk_Sele> F_Scrk_Sele;

// Makes a quantity box ignore the minus key (a pasted sign is left to the checks).
void IgnoreMinusKey(QWidget* edit);

} // namespace production
