#include "sales/engine/spxs_rules.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/dcomm.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {
}

QString ReserveSaleNo(const QString& date)
{
    return ReserveDocNo(QStringLiteral("kzm_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"), date);
}

QString ChangeSaleDate(const QString& docNo, const QString& date)
{
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid() && docNo.mid(2, 6) == d.toString(QStringLiteral("yyMMdd")) && HoldsDocNo(docNo)) return docNo;
    Transaction t;
    const QString no = ReserveSaleNo(date);
    if (HoldsDocNo(docNo)) {
        ExecSql(QStringLiteral("update kzm_lsxssp set gl_djh=? where gl_djh=?"), {no, docNo});
        GiveUpDocNo(docNo);
    }
    t.commit();
    return no;
}

void GiveUpSaleNo(const QString& docNo)
{
    if (!docNo.isEmpty()) GiveUpDocNo(docNo);
}

int SaleLineCount(const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssp where gl_djh=?"), {docNo}));
}

Money SaleDue(const QString& docNo)
{
    return QueryMoney(QStringLiteral("select sum(ls_zje) from kzm_lsxssp where gl_djh=? and g_sn<>?"),
                      {docNo, kDiscountGoodsSn});
}

} // namespace sales
