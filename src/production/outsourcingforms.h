#pragma once
// What the outsourcing windows (order, receipt, adjustment and their
// dialogs) build alike: the material-line columns, the material shown in a line dialog and the processor on a
// printed form.
#include <QList>
#include <functional>
#include <QString>

#include "production/engine/namespace.h"

class DataGrid;
class QComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class Report;

namespace production {

// The code of a combo's chosen item; the action item ("-1") chooses nothing.
QString OutsourcingComboCode(const QComboBox* c);
// 材料编号, 材料名称, 规格型号, 单位, 单位数量, 单位成本 and the quantity and cost
// columns under the captions given, with their footer count and sums.
void OutsourcingMaterialColumns(DataGrid* g, const QString& qtyCaption, const QString& costCaption);
// The eight information rows of a material (code, name, specification,
// unit, maker, colour, stock, note) under the captions given, from row 0.
QList<QLabel*> AddMaterialInfo(QGridLayout* fields, const QStringList& captions);
void ShowMaterialInfo(const QList<QLabel*>& info, const QString& material);
// ghsName, ghsLxr, ghsTele, ghsAddress of the processor and comName,
// comTele, comAddress of the firm.
void SetProcessorVariables(Report& r, const QString& processor);
// Previews the form `load` makes over Q_GoodsPrin, which is closed again.
void PreviewOutsourcingForm(QWidget* parent, const std::function<void(Report&)>& load);

} // namespace production
