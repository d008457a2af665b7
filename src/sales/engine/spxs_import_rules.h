#pragma once
// Lines put on a sale at once: read from a workbook laid out like
// "模板文件/商品销售单模板.xls", or copied from a posted purchase receipt.
//
// The workbook import stages every sheet row in kzm_tempspxf under the key of
// the window it imports into (its reserved number) with its verdict (status 0 correct, 1 a name that differs
// from the goods, 2 not importable; kept in ghs_sn, the note in ts_note); the
// import then adds the correct rows as lines of the sale and empties the
// staging, in one transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "sales/engine/namespace.h"

namespace sales {

// The template: its file name, the captions of its heading row, and the
// workbook itself (one sheet named after the file, the heading row only).
QString SaleTemplateFile(); // "商品销售单模板.xls"
QStringList SaleTemplateCaptions();
void WriteSaleTemplate(const QString& path);

// One sheet row as the import reads it: columns 1 (code), 2 (name),
// 6 (unit price) and 8 (quantity), trimmed; an empty cell is empty text.
// The other columns (the discount rate in 7 among them) are not read.
struct SaleImportRow {
    QString code, name, price, quantity;
};

// The data rows of the workbook's sheet named after the file (its name
// without ".xls"), below the heading row. Refused with "您没有安装Excel或导入
// 文件不是Excel，不能进行导入操作！" when the file cannot be read or has no such
// sheet. The sheet name is only looked up, never part of a statement.
Outcome<QList<SaleImportRow>> ReadSaleWorkbook(const QString& path);

// The verdict of a row, each later check replacing an earlier one: "可顺利导入"
// (0); the name differs from the goods' name: "商品名称和编号不一致" (1); no
// such goods (the discount goods "00000000" included): "商品不存在" (2); then
// the quantity: "数量不能为空", "数量不是数字", "数量不能为零或负数" (2); then
// the price: "单价不能为空", "单价不是数字", "单价不能为零或负数" (2).
struct SaleImportVerdict {
    int status = 0;
    QString note;
};
SaleImportVerdict JudgeSaleImportRow(const SaleImportRow& row);

// The counts of the file read: N rows, F of them with a status other than 0.
struct SaleImportCounts {
    int rows = 0;
    int failures = 0;
};
// Empties the key's staging and stages every row under it (g_sn, ts_dj, ts_sl
// as numbers or empty, ts_dzl 1, ts_zje = quantity × price when both are
// numbers, ts_note, the status in ghs_sn), in one transaction.
SaleImportCounts StageSaleImportRows(const PostingContext& ctx, const QString& key, const QList<SaleImportRow>& rows);
// "导入完毕\n\n共N条记录\n\n成功导入N−F条\n\n失败F条".
QString SaleImportSummary(const SaleImportCounts& c);
// Adds the rows of status 0 staged under the key, in staging order, as lines
// of the sale (price, quantity, rate, amount and discounted amount as staged)
// and empties the key's staging, in one transaction; gives the lines added.
// Refused, nothing written, with "模板中没有数据，不能进行导入操作！" when no
// rows were read and for a number this copy of the program does not hold.
Outcome<int> ImportStagedSaleRows(const QString& key, const QString& docNo, const SaleImportCounts& counts);

// Where a receipt's lines are copied: the sale ("spxs") or the transfer sale
// ("thxs") being entered.
enum class ReceiptCopyTarget { Sale, TransferSale };
// Copies the goods lines of the purchase receipt (the discount goods and lines
// of goods no longer there left out), in their order, onto the document: the
// goods' preset sale price g_sj, the receipt's quantity, rate 1, amount
// g_sj × quantity. A sale's line carries no transfer mark; a transfer sale's
// line the receipt's price as its transfer price, the mark 1 and the goods'
// own supplier (the receipt's when the goods have none of the supplier list).
// One transaction; gives the lines added. A number this copy of the program
// does not hold is refused, nothing written.
Outcome<int> CopyReceiptLines(const PostingContext& ctx, const QString& receiptNo, const QString& docNo, ReceiptCopyTarget target);

} // namespace sales
