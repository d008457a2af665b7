#pragma once
// TF_Cppl_Sele ("添加配料" / "修改配料"): one material of a product's formula,
// its quantity per product unit and the warehouse it is taken from. Adding
// preselects the formula warehouse and the quantity 1; changing shows the
// line as stored, fractions kept. "确定" stores the line at once.
#include "platform/linedialog.h"

#include <optional>

#include "production/engine/namespace.h"

class QComboBox;

namespace production {

struct FormulaLineRequest {
    enum class Mode { Add, Change }; // "cppl_add"; "cppl" and "cppl_modi"
    Mode mode = Mode::Add;
    QString product;   // Add: the product the material joins
    QString material;
    qint64 lineId = 0; // Change: the formula line
    QString warehouse; // Change: the line's warehouse
    Money qtyPerUnit;  // Change: the line's quantity per unit
};

// Shows the dialog modally: the id of the line stored, nothing when it was left.
std::optional<qint64> EditFormulaLine(const FormulaLineRequest& request, QWidget* parent = nullptr);

class TF_Cppl_Sele : public TLineDialog {
    Q_OBJECT
public:
    explicit TF_Cppl_Sele(QWidget* parent = nullptr);

    QComboBox* comCk; // "配料所在仓库："

    FormulaLineRequest request;
    std::optional<qint64> result;

protected:
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;
};
extern QPointer<TF_Cppl_Sele> F_Cppl_Sele;

} // namespace production
