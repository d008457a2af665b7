#pragma once
// The lines of a sale while it is entered (kzm_lsxssp under its number), the
// operator's parked sale (kzm_lsxssptemp), and the checks of the save.
//
// The sale on screen holds its "XS" number as a reservation of this copy of
// the program: its lines are read, changed and deleted under that number only.
#include "core/money.h"
#include "core/outcome.h"

#include <QString>

// The price a new line of the goods starts at: its preset sale price g_sj,
// or, when UseLastSalesPrice is "1", the price of the newest sales line of the
// goods (any document) when there is one.
Money DefaultSalePrice(const QString& goodsSn);

// A line of quantity 1 and discount rate 1 at the price; gives its id.
qint64 AddSaleLine(const QString& docNo, const QString& goodsSn, Money price);
// Adds one line of the goods with the barcode (GoodsByBarcode) at its default
// price; refused with "没有找到与该条码匹配的商品，请检查！" when none matches
// (an empty code matches nothing; forbidden goods and the discount goods are
// never added).
Outcome<qint64> AddSaleLineByBarcode(const QString& docNo, const QString& barcode);
void DeleteSaleLine(const QString& docNo, qint64 lineId);
// Whether the sale has a line of goods other than the discount goods (its due
// shows only then).
bool SaleHasGoodsLines(const QString& docNo);

// Parking: one parked sale per operator (ls_flag "XS", a_name the operator).
bool HasParkedSale();
// Replaces the operator's parked sale by the lines of the document, which
// leave it; in one transaction. The lines keep their order number (t_ph).
// Gives the number of lines parked.
int ParkSale(const QString& docNo);
// Appends the operator's parked lines to the document (in the order they were
// parked, with their order number) and empties his parked sale; in one
// transaction. Gives the number of lines taken.
int UnparkSale(const QString& docNo);
// Deletes the operator's parked sale (another operator's stays).
void ClearParkedSale();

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

// Unaudited save of the sale: the header into kzm_shdj (sh_flag "xs",
// waiting, the due computed from the lines, the index of the settlement mode
// in sh_th, the account's name in sh_kmmc), the lines copied into kzm_shsp
// with their order numbers and removed from kzm_lsxssp, the handler counted,
// the log; the number's reservation ends. Stock, money and ledgers stay
// untouched. One transaction; refused, nothing written, for no lines, an
// unknown customer, warehouse or handler, or a number saved before or held by
// another copy. Gives the number of lines.
struct Sale;
Outcome<int> SavePendingSale(const Sale& s);
