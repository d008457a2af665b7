#pragma once
// What the receipt window's two source files share.
#include <QString>
#include <QStringList>

class DataGrid;
class Report;
struct PurchaseReceipt;

namespace cgjh_detail {

extern const QString kAllSuppliers;
extern const QString kListSuppliers;
extern const QString kYuan;
QStringList SupplierKeywordFields();
void SupplierColumns(DataGrid* g, bool withCode);
QString SearchSupplierKeyword(const QString& text);
// The receipt template with its variables over the lines of a receipt being
// entered or waiting for audit.
void LoadReceiptReport(Report& r, const PurchaseReceipt& values, bool pending);

} // namespace cgjh_detail
