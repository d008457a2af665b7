#pragma once
// What the receipt window's two source files share.
#include <QString>
#include <QStringList>

#include "purchasing/engine/namespace.h"

class DataGrid;
class Report;

namespace purchasing {

struct ReceiptPrintout;

namespace cgjh_detail {

extern const QString kAllSuppliers;
extern const QString kListSuppliers;
QStringList SupplierKeywordFields();
void SupplierColumns(DataGrid* g, bool withCode);
QString SearchSupplierKeyword(const QString& text);
// The receipt template with its variables over the lines of a receipt being
// entered or waiting for audit.
void LoadReceiptReport(Report& r, const ReceiptPrintout& values, bool pending);

} // namespace cgjh_detail

} // namespace purchasing
