#pragma once
// The lines of a customer return while it is entered (kzm_xsthsp under its
// "XT" number) and the hand-over that fills a return from a posted sale: the
// whole sale ("整单退货") or one of its lines ("退货"). The sales query and the
// customer accounts window use these.
//
// A return being entered holds its number as a reservation of this copy of
// the program (see ReserveDocNo): its lines are read, changed and deleted
// under that number only.
#include "core/money.h"
#include "core/document.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "sales/engine/documentkinds.h"

#include <QHash>
#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// The next "XT" number of the date ("yyyy-MM-dd"), reserved for this copy.
QString ReserveCustomerReturnNo(const QString& date);
// The return's date changed: a number of that day that this copy holds stays;
// otherwise the next number of the new day is reserved, the lines move to it
// and the old number is given up, in one transaction.
QString ChangeCustomerReturnDate(const QString& docNo, const QString& date);
// The window closes or starts a new return without saving: the number and the
// lines entered under it are given up (only when this copy holds it).
void GiveUpCustomerReturnNo(const QString& docNo);

int CustomerReturnLineCount(const QString& docNo);
// The amount due back: Σ th_zje of the lines without the discount goods.
Money CustomerReturnDue(const QString& docNo);

// A line of the return: th_zje = quantity × price, th_dzl 1, th_zhje the amount.
qint64 AddCustomerReturnLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price, Money qty,
                             const QString& orderNo = {});
// UpdateCustomerReturnLine and DeleteCustomerReturnLine are the returns'
// owner's (sales/engine/documentkinds.h).

// A posted sale as the return window takes it over.
struct SaleForReturn {
    QString saleNo;
    QString customerCode, customerName;
    QString warehouseCode, warehouseName;
    QString handlerCode, handlerName;
    QString note;
    Money payable;  // ls_yfje: the return's amount due for a whole return
    Money received; // ls_sfje: the refund proposed for it
};

// The whole sale into the return under `returnNo`, in one transaction. Refused,
// nothing written: a number not beginning with "XS"; a sale returned whole
// before; a return that has lines already (the sale's amounts would stand over
// lines that are not the sale's); a number that is not a posted sale. Every
// line of the sale is copied (th_dj, th_sl, th_zje, th_dzl, th_zhje from the
// sale line, a_name the operator).
Outcome<SaleForReturn> CopySaleToReturn(const PostingContext& ctx, const QString& saleNo, const QString& returnNo);
// One line of a posted sale (kzm_lsxssp.id) into the return under `returnNo`.
// Refused for a line of no posted sale and for a sale returned whole.
Outcome<SaleForReturn> CopySaleLineToReturn(const PostingContext& ctx, qint64 saleLineId, const QString& returnNo);

// The report variables of a printed return (template "xsth.fr3"): company,
// customer (read by code), warehouse, date, note, handler and the amount due
// and refund in capitals.
struct CustomerReturnPrintout;
QHash<QString, QString> CustomerReturnReportVariables(const CustomerReturnPrintout& p, Money due);
// The lines of a return as the printed return lists them.
QString CustomerReturnPrintLinesSql();

// The return picker's staging lines under the key (kzm_tempspxf, yl_djh the
// return window's number, ts_dzl 1): amount = quantity × price. Changes touch
// the key's own lines only.
qint64 StageCustomerReturnLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money price,
                               Money qty, const QString& orderNo);
void UpdateStagedCustomerReturnLine(const QString& key, qint64 id, Money price, Money qty, const QString& orderNo);
// Copies the key's staging lines, in the order they were staged, into the
// return under `docNo` (th_dzl 1, th_zhje the amount, serial and order
// numbers carried) and empties the key's staging list, in one transaction.
// The number of lines copied.
int MoveStagedToCustomerReturn(const QString& key, const QString& docNo);
// The line dialog's confirmation: a quantity of exactly 0 is refused.
Outcome<> CheckCustomerReturnLineValues(Money qty);

} // namespace sales
