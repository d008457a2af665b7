#pragma once
// The lines of a purchase return while it is entered (kzm_thsp under its "CT"
// number), the goods that may be returned, the checks of the line dialog and
// of the save, and the hand-over that fills a return from a posted receipt.
//
// A return being entered holds its number as a reservation of this copy of
// the program (see ReserveDocNo): its lines are read, changed and deleted
// under that number only. A line returned from a receipt keeps the receipt's
// number (kzm_thsp.j_sn), so that what a receipt received is never returned
// twice, by whole and line returns together.
#include "core/money.h"
#include "core/document.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QHash>
#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// Today's next "CT" number (no reservation).
QString NextReturnNo();
// The next number of the date ("yyyy-MM-dd"), reserved for this copy.
QString ReserveReturnNo(const QString& date);
// The return's date changed: a number of that day stays; otherwise the next
// number of the new day is reserved, the lines move to it and the old number
// is given up, in one transaction. Lines of a number this copy does not hold
// are never moved.
QString ChangeReturnDate(const QString& docNo, const QString& date);
// The window closes or starts a new return without saving: the number and the
// lines entered under it are given up (only when this copy holds it).
void GiveUpReturnNo(const QString& docNo);

// The default price of a new return line: as for a purchase line (the goods'
// average, last or preset purchase price by PurchasePriceRule).
Money DefaultReturnPrice(const QString& goodsSn);

// The zero-stock rule of the goods picker: the goods' total stock over all
// warehouses, rounded to a whole number, must be above 0, unless selling
// without stock is allowed and quantities are not whole numbers only
// (QuantityDecimalsText "1"). Refused with "库存为零不能退货！".
Outcome<> CheckReturnGoodsStock(const QString& goodsSn);

// Price and quantity of a return line: the quantity above 0, the price not
// below 0.
Outcome<> CheckReturnLineValues(Money price, Money qty);

// Lines of an open return. Amount = quantity × price. `receiptNo` is the
// purchase receipt the line is returned from, empty for goods picked from stock.
qint64 AddReturnLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty,
                     const QString& receiptNo = {});
void UpdateReturnLine(qint64 lineId, Money price, Money qty);
void DeleteReturnLine(qint64 lineId);
int ReturnLineCount(const QString& docNo);
// The amount due back from the supplier: the line amounts without the
// discount goods; 0 without lines.
Money ReturnDue(const QString& docNo);
// Moves the return picker's staging lines of the key into the open return in
// the order they were staged and empties the key's staging list; the number
// moved.
int MoveStagingToReturn(const QString& key, const QString& docNo);

// The checks of saving a return, in order, refused with the first that fails.
// `supplierPicked` is false when the supplier text was typed or changed after
// the last pick from the list.
struct ReturnSaveCheck {
    int lineCount = 0;
    QString supplierText;
    bool supplierPicked = true;
    QString handlerText;
    QString warehouseText;
};
Outcome<> CheckReturnSave(const ReturnSaveCheck& c);
// The question asked before a return whose first goods (in line order) without
// a stock row in the warehouse would go negative; empty when every goods has one.
QString MissingStockQuestion(const QString& docNo, const QString& warehouseCode);

// A posted purchase receipt as the return window takes it over.
struct ReceiptForReturn {
    QString receiptNo;
    QString supplierCode, supplierName;
    QString warehouseName;
    QString handlerName;
    QString note;
    Money payable, paid;
};
// The whole receipt into the return under `returnNo`: refused with
// "该单据已经进行过整单退货，不能重复退货！" when the receipt was returned
// before, or when the number is not a posted receipt. Every line of the
// receipt is copied (the discount goods too) but lines without quantity,
// nothing of them being there to return. Gives the receipt's header values.
Outcome<ReceiptForReturn> CopyReceiptToReturn(const PostingContext& ctx, const QString& receiptNo, const QString& returnNo);
// One line of a posted receipt (kzm_jhsp.id) into the return under `returnNo`.
Outcome<ReceiptForReturn> CopyReceiptLineToReturn(const PostingContext& ctx, qint64 receiptLineId, const QString& returnNo);

// What is still to be returned of the receipt lines of a return: for every
// receipt and goods the return's lines come from, the quantity returned by
// posted returns and by this one together must not exceed what the receipt
// received, and the receipt's supplier must be the return's. The refusal
// names the goods and the receipt.
Outcome<> CheckReturnAgainstReceipts(const QString& docNo, const QString& supplierCode);

// The report variables of the printed return (template "cgth.fr3").
struct ReturnPrintout;
QHash<QString, QString> ReturnReportVariables(const ReturnPrintout& p, Money due);
// Opens Q_GoodsPrin on the lines of a return with their goods.
void OpenReturnPrintLines(const QString& docNo);

} // namespace purchasing
