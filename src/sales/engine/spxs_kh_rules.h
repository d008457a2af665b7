#pragma once
// What the customer card and the document search of the sales line dialog
// read: the customer's quotations, the ten newest posted sales lines of a
// goods item, and one of those lines found by its document number.
//
//     OpenQuery(q, CustomerQuotesSql(customer).sql, CustomerQuotesSql(customer).params);
//     if (const auto line = FindRecentSaleLine(goods, tdjh->text())) … line->price, line->quantity
#include "core/dcomm.h"
#include "core/money.h"

#include <QString>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// The quotations kzm_khbj of the customer, oldest first, each with its goods
// item's name, unit, specification, colour and preset purchase and sale price
// (g_jj, g_sj): id, g_sn, g_name, dw_name, gg_name, color_name, g_jj, g_sj,
// kb_bjrq, kb_bj, kb_note. A quotation whose goods item is gone is left out
// (no line can be made of it).
SqlText CustomerQuotesSql(const QString& customerCode);

// The ten newest lines of posted sales (a header in kzm_lsxsd) of the goods
// item over all customers, newest (highest line id) first, each with its
// sale's date: id, ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje.
SqlText RecentSaleLinesSql(const QString& goodsCode);

// Among those ten lines, the lines of the document `docNo`, newest first.
// The number is compared whole (as every stored text, without case): a part
// of a number matches nothing, and "%" and "_" are no patterns.
SqlText RecentSaleLinesOfDocSql(const QString& goodsCode, const QString& docNo);

// The price and quantity of the newest of those lines with the trimmed
// number; none when no line of the ten carries it.
struct RecentSaleLine {
    Money price;
    Money quantity;
};
std::optional<RecentSaleLine> FindRecentSaleLine(const QString& goodsCode, const QString& docNo);

} // namespace sales
