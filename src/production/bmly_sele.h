#pragma once
// The department line dialog "领用商品设置" / "退回商品设置": one goods item with
// its stock in the document's warehouse, its cost (the goods' reference
// purchase price, read-only) and the quantity. A requisition may not take
// more than the stock shown; a return brings goods back and is not capped;
// neither takes a quantity of 0 or below. The opener writes the line:
//
//     if (auto line = EditDepartmentLine({false, warehouse, goods, qty}, this)) …
#include "core/money.h"
#include "production/scrk_sele.h"

#include <optional>

#include "production/engine/namespace.h"

namespace production {

struct DepartmentLineRequest {
    bool isReturn = false; // a department return (else a requisition)
    QString warehouseCode; // the document's warehouse
    QString goodsCode;
    Money qty = Money(1);  // the line's quantity (1 for a new line)
};

struct DepartmentLineResult {
    Money cost;
    Money qty;
    Money shownStock; // the stock the dialog showed and checked against
};

std::optional<DepartmentLineResult> EditDepartmentLine(const DepartmentLineRequest& request, QWidget* parent = nullptr);

class TF_Bmly_Sele : public TProductionLineDialog {
    Q_OBJECT
public:
    explicit TF_Bmly_Sele(QWidget* parent = nullptr);

    DepartmentLineRequest request;
    std::optional<DepartmentLineResult> result;

    Money shownStock() const;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};

extern QPointer<TF_Bmly_Sele> F_Bmly_Sele;

} // namespace production
