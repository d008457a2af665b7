#pragma once
// What the outsourcing windows (order, receipt, adjustment and their
// dialogs) build alike: the material-line columns, the dialog of a staged
// material line's quantity and the processor on a printed form.
#include "core/money.h"
#include "core/outcome.h"
#include "platform/linedialog.h"

#include <QList>
#include <functional>
#include <optional>
#include <QString>

#include "production/engine/namespace.h"

class DataGrid;
class QComboBox;
class QWidget;
class Report;

namespace production {

// The code of a combo's chosen item; the action item ("-1") chooses nothing.
QString OutsourcingComboCode(const QComboBox* c);
// 材料编号, 材料名称, 规格型号, 单位, 单位数量, 单位成本 and the quantity and cost
// columns under the captions given, with their footer count and sums.
void OutsourcingMaterialColumns(DataGrid* g, const QString& qtyCaption, const QString& costCaption);

// One staged material line's quantity as its dialog asks it: the material,
// the quantity shown first, and `accept` writing the quantity confirmed (a
// refusal is shown and keeps the dialog open).
struct MaterialQtyRequest {
    QString material;
    Money qty;
    std::function<Outcome<>(Money)> accept;
};

// How a material line dialog is called and captioned.
struct MaterialQtyShape {
    QString instanceName;
    QString caption;
    QString codeCaption, nameCaption; // of the material's code and name
    QString qtyCaption;
    QString hint{};          // a line under the quantity (none when empty)
    bool refuseZero = false; // "物料数量不能为0！"
};

// The material's eight facts one under the other (code, name, specification,
// unit, maker, colour, stock, note), the quantity below them, "确定" (F5,
// Enter) and "退出" (Esc). The quantity accepted is the result.
class TMaterialQtyDialog : public TLineDialog {
    Q_OBJECT
public:
    MaterialQtyRequest request;
    std::optional<Money> result;

protected:
    TMaterialQtyDialog(const MaterialQtyShape& shape, QWidget* parent);
    void FormActivate() override;
    Outcome<> checkLine() override;
    Outcome<> takeLine() override;

private:
    bool refuseZero_;
};
// ghsName, ghsLxr, ghsTele, ghsAddress of the processor and comName,
// comTele, comAddress of the firm.
void SetProcessorVariables(Report& r, const QString& processor);
// Previews the form `load` makes over Q_GoodsPrin, which is closed again.
void PreviewOutsourcingForm(QWidget* parent, const std::function<void(Report&)>& load);

} // namespace production
