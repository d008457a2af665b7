#pragma once
// The statements of the quotation register and of the quotation entry: the
// customer and supplier quotations found by period, partner text, goods text
// and (customer side) the quoting staff member; the goods offered for
// quotation; the operator's staged quotation lines.
//
// A quotation is listed only with its goods, partner and staff row (all four
// tables joined). Periods compare the stored date with the bare dates
// ("yyyy-MM-dd"), both ends included; keywords are contains-matches.
#include "core/dcomm.h"
#include "daily/engine/bjgl_rules.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

struct QuoteFilter {
    QString from, to;       // the period
    QString partnerKeyword; // partner code, short code or name contains it ("全部客户"/"全部供货商" is none)
    QString goodsKeyword;   // goods code, short code, name or specification contains it
    QString staffCode;      // customer side: the staff member who quoted; empty any
};

// The partner keyword as the register takes it: trimmed, the "all" text of
// either side meaning none.
QString QuotePartnerKeyword(const QString& typed);

// Customer quotations in id order: every kzm_khbj column with g_name, dw_name,
// gg_name, color_name, g_jj, g_sj, kh_name and u_name.
SqlText CustomerQuotationsSql(const QuoteFilter& f);
// Supplier quotations in id order: every kzm_ghsbj column with the goods'
// columns, ghs_name and u_name (the staff condition is not read).
SqlText SupplierQuotationsSql(const QuoteFilter& f);

// Goods offered for quotation: not discontinued, without the discount item,
// by code; of one class only (not its sub-classes) when given.
SqlText QuotableGoodsSql(const QString& classCode = QString());

// The lines of a side staged under the key in the order staged: id, g_sn,
// ts_dj, a_name, g_name, dw_name, gg_name, color_name.
SqlText StagedQuotesSql(const QString& key, QuoteSide side);

} // namespace daily
