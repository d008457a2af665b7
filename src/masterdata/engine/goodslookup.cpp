/*
 * Finds the goods code for a scanned barcode with one query.
 */
#include "masterdata/engine/goodslookup.h"

#include "core/dcomm.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

QString GoodsByBarcode(const QString& barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty()) return {};
    // Goods whose g_jy is null count as not forbidden, hence the coalesce.
    return QueryScalar(QStringLiteral("select g_sn from kzm_goods where g_sptm=? and g_sn<>? and coalesce(g_jy, 0)=0 "
                                      "order by id limit 1"),
                       {code, kDiscountGoodsSn});
}

} // namespace masterdata
