#pragma once
// Deletion of a sale converted from lent goods ("借货转销售"): the goods of
// such a sale left stock when they were lent, so taking the sale back puts
// nothing into stock; it lowers the sold quantity and the goods' sales count,
// takes back the figures, cash, ledger and journal rows as for any sale, and
// reopens the lent line: the conversion's return row (kzm_jhgl, jh_flag "h",
// t_ph the sale's number, t_scrq the lent line's id) is removed and its
// quantity is outstanding again. Runs inside the deletion's transaction.
#include "core/money.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// Whether the posted sale was converted from lent goods.
bool IsLentConversionSale(const QString& docNo);

struct LentSaleHeader {
    QString customer, warehouse, date;
    Money receivable; // ls_yfje
};
// Takes the converted sale back as described above (header and lines deleted).
void TakeBackLentConversionSale(const PostingContext& ctx, const QString& docNo, const LentSaleHeader& h);

} // namespace sales
