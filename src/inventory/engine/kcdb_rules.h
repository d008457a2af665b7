#pragma once
// A stock transfer while it is entered: its reserved number, its lines in
// kzm_dbsp, the checks of its save, the staged lines of the goods picker and
// of the import (kzm_tempspxf under the key of the window that opened them,
// its reserved number), the quantity limit of the line dialog, and the rows
// read by the import.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QHash>
#include <QList>
#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

// The next "DB" number of the date, reserved for this copy of the program.
QString ReserveTransferNo(const QString& date);
// The date changed: the number of the new day (the held number stays when it
// is of that day); the lines move to it and the old number is given up, in
// one transaction. Lines of a number this copy does not hold never move.
QString ChangeTransferDate(const QString& docNo, const QString& date);
// Gives up the number and the lines entered under it (only when held).
void GiveUpTransferNo(const QString& docNo);

int TransferLineCount(const QString& docNo);
void SetTransferLineQty(qint64 lineId, Money qty);
void DeleteTransferLine(qint64 lineId);
void ClearTransferLines(const QString& docNo);

// The save's checks, in order; the first that fails gives its message.
struct TransferSaveCheck {
    int lineCount = 0;
    QString handlerText;
    QString fromText;
    QString toText;
};
Outcome<> CheckTransferSave(const TransferSaveCheck& c);

// The line dialog: the stock shown (k, read as a number, empty as 0) against
// the quantity q. k < q: "调拨数量不能大于库存数量，重新输入！"; q ≤ 0:
// "数量必须大于0，重新输入！".
Outcome<> CheckTransferQty(const QString& shownStock, Money qty);

// The picker's lines staged under the key.
qint64 StageTransferLine(const PostingContext& ctx, const QString& key, const QString& goods, Money qty);
void SetStagedQty(const QString& key, qint64 id, Money qty);
int StagedLineCount(const QString& key);
// Copies the lines staged under the key (in staging order) onto the transfer
// as lines and clears the key's staging, in one transaction; the number of
// lines added.
int CopyStagedToTransfer(const QString& key, const QString& docNo);

// The variables of the printed transfer "kcdbd.fr3": gl_djh, jhDate, uName,
// ckOut, ckIn, and yf the lines' Σ quantity × preset sale price in capitals.
QHash<QString, QString> StockTransferReportVariables(const QString& docNo, const QString& date, const QString& handler,
                                                     const QString& from, const QString& to);

// One sheet row as the import reads it (cells 1, 2, 3, 4 and 6, trimmed).
struct TransferImportRow {
    QString code, name, unit, spec, qty;
};
// The status of a row: flag 0 correct, 1 importable with a problem, 2 not
// importable; the note of the last failing check.
struct TransferImportStatus {
    int flag = 0;
    QString note;
};
// Checks a row against the goods master.
TransferImportStatus ClassifyImportRow(const TransferImportRow& r);
struct TransferImportCounts {
    int rows = 0;     // N: every sheet row
    int failures = 0; // F: rows that cannot be imported
};
// Clears the key's staging and stages every row with its status under it; a
// row without code or name is staged as not importable.
TransferImportCounts StageImportRows(const PostingContext& ctx, const QString& key, const QList<TransferImportRow>& rows);
// Copies the rows of flag 0 and 1 staged under the key onto the transfer and
// clears the key's staging, in one transaction; the number of lines added.
int ImportStagedRows(const PostingContext& ctx, const QString& key, const QString& docNo);
// "导入完毕 … 共N条记录 … 成功导入N−F条 … 失败F条".
QString TransferImportSummary(const TransferImportCounts& c);

// The rows of the workbook's sheet named after the file (its name without
// ".xls"), below the heading row; refused with "您没有安装Excel或导入文件不是
// Excel，不能进行导入操作！" when the file cannot be read or has no such sheet.
// The sheet name is only looked up, never part of a statement.
Outcome<QList<TransferImportRow>> ReadTransferWorkbook(const QString& path);
// Writes the template workbook of the transfer import: the heading row of
// the six columns the import reads.
void WriteTransferTemplate(const QString& path);

} // namespace inventory
