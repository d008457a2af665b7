/*
 * Ties the generic document number routines to the sale kind and reads the line count and the due
 * straight from the lines.
 */
#include "sales/engine/spxs_rules.h"
#include "sales/engine/documentkinds.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/dcomm.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {
}

QString ReserveSaleNo(const QString& date)
{
    return ReserveDocNo(SaleKind(), date);
}

QString ChangeSaleDate(const QString& docNo, const QString& date)
{
    return RenumberDocument(SaleKind(), docNo, date);
}

void GiveUpSaleNo(const QString& docNo)
{
    GiveUpDocNo(docNo);
}

int SaleLineCount(const QString& docNo)
{
    // Discount lines count too, so a sale holding nothing else is not empty although its due is 0.
    return int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssp where gl_djh=?"), {docNo}));
}

Money SaleDue(const QString& docNo)
{
    return QueryMoney(QStringLiteral("select sum(ls_zje) from kzm_lsxssp where gl_djh=? and g_sn<>?"),
                      {docNo, kDiscountGoodsSn});
}

} // namespace sales
