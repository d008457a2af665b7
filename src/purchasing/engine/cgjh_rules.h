#pragma once
// The lines of a purchase receipt while it is entered (kzm_jhsp under its
// number), the operator's staging lines of the goods picker (kzm_tempspxf),
// the lines of waiting receipts (kzm_shsp), and the checks of the save.
#include "core/money.h"
#include "core/document.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "purchasing/engine/documentkinds.h"
#include "masterdata/engine/goodslookup.h"

#include <QHash>
#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// Prefix, table and column of purchase receipt numbers.
QString NextReceiptNo();                          // today's next "CJ" number
QString NextReceiptNoForDate(const QString& date); // the next number of that day
// A receipt being entered holds its number as a reservation of this copy of
// the program (see ReserveDocNo): the next number of the date, reserved.
QString ReserveReceiptNo(const QString& date);
// The receipt's date changed: the number to use from now on. A number of that
// day stays; otherwise the next number of the new day is reserved, the lines
// move to it and the old number is given up, in one transaction. Lines of a
// number this copy does not hold are never moved.
QString ChangeReceiptDate(const QString& docNo, const QString& date);
// The window closes or starts a new receipt without saving: the number and
// the lines entered under it are given up (only when this copy holds it).
void GiveUpReceiptNo(const QString& docNo);
// Lines added from the quotation window go under a number reserved for the
// receipt window that opens next ("bjgl"); that window takes it over.
QString QuotationReceiptNo();
// The number reserved for the quotation's lines, empty when there is none;
// afterwards there is none.
QString TakeQuotationReceiptNo();

// The unit price a new line starts with: the goods' average purchase price,
// its last purchase price when PurchasePriceRule is "1", its preset purchase
// price when it is "2".
Money DefaultPurchasePrice(const QString& goodsSn);

// Lines of an open receipt. Amount = quantity × price, as computed, unrounded
// beyond four places. Each returns the new line's id where it adds one.
qint64 AddReceiptLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty);
// UpdateReceiptLine, DeleteReceiptLine and ClearReceiptLines are the
// receipts' owner's (purchasing/engine/documentkinds.h).
int ReceiptLineCount(const QString& docNo);
// Sum of the line amounts without the discount goods; 0 without lines.
Money ReceiptPayable(const QString& docNo);
// Adds one line of the goods with the given barcode at its default price and
// quantity 1 and gives its id; refused with "没有找到与该条码匹配的商品，请检查！"
// (nothing added) when GoodsByBarcode finds nothing.
Outcome<qint64> AddReceiptLineByBarcode(const PostingContext& ctx, const QString& docNo, const QString& barcode);

// The goods picker's staging lines under the key (the number of the window
// that opened the picker).
qint64 AddStagingLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money price, Money qty);
void UpdateStagingLine(const QString& key, qint64 id, Money price, Money qty);
void DeleteStagingLine(const QString& key, qint64 id);
int StagingLineCount(const QString& key);
// Moves the staging lines of the key into the open receipt (in the order
// they were staged) and empties the key's staging list; returns the number
// moved.
int MoveStagingToReceipt(const QString& key, const QString& docNo);
// The same into a waiting receipt, whose payable then follows its lines.
Outcome<int> MoveStagingToPending(const QString& key, const QString& docNo);

// Lines of a waiting receipt (the receipt window's second tab). Each change
// is one transaction that first holds the waiting receipt (ChangeWhileWaiting,
// core/waitingdocs.h) and refuses, nothing written, one audited or deleted
// meanwhile with "该单据已经审核或删除，不能修改！". Changing a line recomputes
// the receipt's payable; a line that is not one of the receipt's is left
// alone.
Outcome<> UpdatePendingLine(const QString& docNo, qint64 id, Money price, Money qty);
// Deletes the line; deleting the last line deletes the waiting receipt too.
// True when the receipt is gone.
Outcome<bool> DeletePendingLine(const QString& docNo, qint64 id);
// sh_yfje of the waiting receipt becomes the sum of its line amounts.
void RecomputePendingPayable(const QString& docNo);
Outcome<> DeletePendingReceipt(const QString& docNo);

// The checks of saving a receipt, in order, refused with the first that fails.
// `supplierPicked` is false when the supplier text was typed or changed after
// the last pick from the list.
struct ReceiptSaveCheck {
    int lineCount = 0;
    QString supplierText;
    bool supplierPicked = true;
    QString handlerText;
    QString warehouseText;
};
Outcome<> CheckReceiptSave(const ReceiptSaveCheck& c);

// The report variables of the printed receipt (template "cgjh.fr3"): the
// firm, the supplier's contact data, warehouse, date, note, handler, and the
// payable and paid amounts in capitals.
struct ReceiptPrintout;
QHash<QString, QString> ReceiptReportVariables(const ReceiptPrintout& p);
// Opens Q_GoodsPrin on the lines of a receipt being entered (kzm_jhsp) or of a
// waiting receipt (kzm_shsp, under the same field names), with their goods.
void OpenReceiptPrintLines(const QString& docNo, bool pending);

} // namespace purchasing
