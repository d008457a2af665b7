#pragma once
// Lines of a purchase receipt read from a workbook laid out like the template
// "采购进货单模板.xls": the first row is the header, then per row the goods
// code (column 1), the goods name (2), the unit price (6) and the quantity
// (7); the other columns are not read. Every row is reviewed against the
// goods (state 0 correct, 1 doubtful, 2 refused, each with its hint) and the
// correct ones become lines of the receipt being entered, in one transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/xlsread.h"
#include "core/posting.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QString PurchaseTemplateFile(); // "采购进货单模板.xls"
QStringList PurchaseTemplateCaptions();
void WritePurchaseTemplate(const QString& path);
// Reads the workbook's only sheet or the one named like the file (see ReadImportSheet).
xls::Table ReadPurchaseSheet(const QString& path);

enum class PurchaseRowState { Correct = 0, Doubtful = 1, Refused = 2 };

struct PurchaseImportRow {
    QString code;  // as read, trimmed
    QString name;  // as read
    QString price; // as read
    QString quantity;
    // The goods as stored (empty when there are none).
    QString goodsName, unit, spec;
    PurchaseRowState state = PurchaseRowState::Correct;
    QString hint;
    std::optional<Money> unitPrice; // empty: no price
    Money qty;
};

// Reviews every data row of the sheet, in order (an empty row included:
// "数量不能为空"). The hints: "可顺利导入"; "商品名称和编号不一致"; "商品不存在",
// "数量不能为空", "数量不是数字", "数量不能为零或负数", "单价不是数字",
// "单价不能为负数".
QList<PurchaseImportRow> ReviewPurchaseRows(const xls::Table& t);

struct PurchaseImportResult {
    int total = 0; // rows reviewed
    int added = 0; // lines added to the receipt
    int refused() const { return total - added; }
};
// "导入完毕\n\n共N条记录\n\n成功导入N条\n\n失败N条".
QString PurchaseImportSummaryText(const PurchaseImportResult& r);

// Adds the correct rows as lines of the receipt with the number (after its
// lines, in row order) in one transaction. Refused with
// "模板中没有数据，不能进行导入操作！" when there are no rows; a number this
// copy of the program does not hold is refused and nothing is added.
Outcome<PurchaseImportResult> AddPurchaseRows(const PostingContext& ctx, const QString& docNo, const QList<PurchaseImportRow>& rows);

} // namespace purchasing
