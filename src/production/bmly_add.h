#pragma once
// The department goods picker "领用商品添加": the goods the document's
// warehouse holds a stock row of, with their stock there, staged for the
// operator through the department line dialog at their reference purchase
// price; "确定(F5)" copies the staged goods onto the requisition or
// department return being entered:
//
//     if (PickDepartmentGoods({false, warehouse, docNo}, this)) openLines();
#include "production/scrk_add.h"

#include "production/engine/namespace.h"

namespace production {

struct DepartmentPickRequest {
    bool isReturn = false; // a department return (else a requisition)
    QString warehouseCode; // the document's warehouse
    QString docNo;         // the document the staged goods become lines of
    QString key;           // the opening window's number, the goods staged under it
};

std::optional<PickedLines> PickDepartmentGoods(const DepartmentPickRequest& request, QWidget* parent = nullptr);

class TF_Bmly_Add : public TProductionPicker {
    Q_OBJECT
public:
    explicit TF_Bmly_Add(QWidget* parent = nullptr);

    DepartmentPickRequest request;

protected:
    void FormActivate() override;
    SqlText listQuery(int tab) const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Bmly_Add> F_Bmly_Add;

} // namespace production
