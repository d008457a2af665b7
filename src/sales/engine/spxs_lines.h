#pragma once
// The lines of a sale while it is entered (kzm_lsxssp under its number), the
// operator's parked sale (kzm_lsxssptemp), and the checks of the save.
//
// The sale on screen holds its "XS" number as a reservation of this copy of
// the program: its lines are read, changed and deleted under that number only.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "sales/engine/documentkinds.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// Unit price of the goods' newest sales line (highest id of kzm_lsxssp) as
// text; empty when never sold.
QString LastRetailPrice(const QString& goodsCode);

// The price a new line of the goods starts at: its preset sale price g_sj,
// or, when UseLastSalesPrice is "1", the price of the newest sales line of the
// goods (any document) when there is one.
Money DefaultSalePrice(const QString& goodsSn);

// A line of quantity 1 and discount rate 1 at the price; gives its id.
qint64 AddSaleLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price);
// Adds one line of the goods with the barcode (GoodsByBarcode) at its default
// price; refused with "没有找到与该条码匹配的商品，请检查！" when none matches
// (an empty code matches nothing; forbidden goods and the discount goods are
// never added).
Outcome<qint64> AddSaleLineByBarcode(const PostingContext& ctx, const QString& docNo, const QString& barcode);
void DeleteSaleLine(const QString& docNo, qint64 lineId);
// Whether the sale has a line of goods other than the discount goods (its due
// shows only then).
bool SaleHasGoodsLines(const QString& docNo);

// Parking: one parked sale per sales window (ls_flag "XS", yl_djh the
// window's own key, which outlives its documents' numbers; a_name who parked).
bool HasParkedSale(const QString& key);
// Replaces the key's parked sale by the lines of the document, which leave
// it; in one transaction. The lines keep their order number (t_ph). Gives the
// number of lines parked.
int ParkSale(const PostingContext& ctx, const QString& key, const QString& docNo);
// Appends the key's parked lines to the document (in the order they were
// parked, with their order number) and empties its parked sale; in one
// transaction. Gives the number of lines taken.
int UnparkSale(const QString& key, const QString& docNo);
// Deletes the key's parked sale (another window's stays).
void ClearParkedSale(const QString& key);

// The checks of saving a sale, in order, refused with the first that fails:
// "单据中没有业务发生，不能保存！", "请选择客户！", "请选择经办人！", "请选择仓库！".
// `customerPicked` is false when the customer text was typed or changed after
// the last pick from the list: the sale would book another customer than the
// one printed.
struct SaleSaveCheck {
    int lineCount = 0;
    QString customerText;
    bool customerPicked = true;
    QString handlerText;
    QString warehouseText;
};
Outcome<> CheckSaleSave(const SaleSaveCheck& c);

// --- waiting sales ------------------------------------------------------------------
// A sale saved to wait for audit keeps its header in kzm_shdj (sh_flag "xs",
// sh_djzt 0) and its lines in kzm_shsp under its number. Until the audit its
// lines may change; every change recomputes the header's due (sh_yfje) in the
// same transaction and leaves the paid amount (sh_sfje) as stored. Each
// routine is one transaction and refuses, nothing written, a number that is
// no waiting sale (deleted or audited meanwhile) with
// "该单据已经审核或删除，不能修改！", and a line that is not one of its lines
// with "没有找到要修改的商品，请刷新后重试！".

// A line's amount: price × discount rate × quantity, the exact product
// rounded once to four places (halves to even).
Money SaleLineAmount(Money price, Money rate, Money quantity);

// The values a line dialog gives a line.
struct SaleLineValues {
    Money price;
    Money rate = Money(1);
    Money quantity = Money(1);
    QString orderNo; // t_ph
};

// Copies a source of sale lines (goods, price, quantity, amount, rate,
// discounted amount, operator and order number; the lines of a sale saved to
// wait, the picker's staged lines) under the waiting sale's number, inside
// the caller's transaction. Gives how many.
int CopyLinesToWaitingSale(const QString& docNo, const LineSource& s);

// The due of a waiting sale: its lines' amounts without the discount goods
// (0 without lines), as the unaudited save stored it.
Money PendingSaleDue(const QString& docNo);
// Changes a line: price, rate, quantity, order number, amount and discounted
// amount (sh_zhje) = SaleLineAmount.
Outcome<> ChangePendingSaleLine(const QString& docNo, qint64 lineId, const SaleLineValues& v);
// Deletes a line; the last line takes the waiting sale with it. Gives true
// when the sale is gone.
Outcome<bool> DeletePendingSaleLine(const QString& docNo, qint64 lineId);
// The goods picker's confirmation onto a waiting sale: the lines staged under
// the key (kzm_tempspxf, never another window's) appended in the order they
// were staged, with price, rate, quantity, amount and order number, and the
// key's staging emptied. Gives the number of lines added.
Outcome<int> CopyStagedLinesToPendingSale(const QString& key, const QString& docNo);
// Deletes the waiting sale: header and lines.
Outcome<> DeletePendingSale(const QString& docNo);

} // namespace sales
