/*
 * Builds the select statements of the purchase document query together with their bound values;
 * nothing is run here. Receipts and returns are each described once as a PostedDocSet, and the
 * shared builders turn a set and a filter into the document list, the goods summary or the
 * journal. The line lists and the receipt journal of one goods are written out here instead. The
 * expressions in the sets use the aliases d for the header, l for the lines and s for the
 * supplier, and have to keep to them.
 */
#include "purchasing/engine/cgth_zdth_rules.h"

#include "core/period.h"
#include "core/search.h"
#include "masterdata/engine/posteddocs.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// A document without a supplier row gives null in these columns, and a comparison with null is
// never true; the coalesce makes it an empty text that can be compared.
const QString kPurchaseSupplierName = QStringLiteral("coalesce(s.ghs_name,'')");
const QString kPurchaseSupplierShort = QStringLiteral("coalesce(s.ghs_jm,'')");

// The partner stays empty because PurchaseDocQuery has no field for it; a supplier is found
// through the keyword.
PostedDocFilter PurchaseFilter(const PurchaseDocQuery& q)
{
    return {.keyword = q.keyword,
            .dateFrom = q.dateFrom,
            .dateTo = q.dateTo,
            .partner = {},
            .warehouseCode = q.warehouseCode,
            .operatorName = q.operatorName};
}

// The receipts or the purchase returns as the views read them.
const PostedDocSet& PostedReceipts()
{
    // Built at the first call and shared from then on. wfje is payable less paid, so 500 with 300
    // paid shows 200. The journal takes the 'cj' rows that carry a document number.
    static const PostedDocSet set{
        .head = QStringLiteral("kzm_jhd"),
        .lines = QStringLiteral("kzm_jhsp"),
        .number = QStringLiteral("d.j_sn"),
        .date = QStringLiteral("d.j_jhrq"),
        .qty = QStringLiteral("l.jh_sl"),
        .amount = QStringLiteral("l.jh_zje"),
        .documentColumns = QStringLiteral("d.j_yfje-d.j_sfje as wfje, s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, "
                                          "'采购进货' as gtype"),
        .partnerJoin = QStringLiteral("kzm_ghsxx s on s.ghs_sn=d.ghs_sn"),
        .partnerColumns = {kPurchaseSupplierName, kPurchaseSupplierShort},
        .summaryKeyword = {QStringLiteral("d.j_sn"), kPurchaseSupplierName, kPurchaseSupplierShort,
                           QStringLiteral("coalesce(s.ghs_sn,'')")},
        .journal = {QStringLiteral("select j.*, %1 from kzm_goodslist j where j.gl_flag='cj' and j.gl_djh<>''")
                        .arg(JournalChargedPrice()),
                    {}}};
    return set;
}

const PostedDocSet& PostedPurchaseReturns()
{
    // Return headers hold their amounts negative, so the signs are turned for display: -200 due
    // and -150 received become 200 and 150, and wfje is -150 less -200, which is 50. The line
    // quantities and amounts are already positive and are used as they stand. yhje is a constant
    // 0, as a return header is written without a discount.
    static const PostedDocSet set{
        .head = QStringLiteral("kzm_thd"),
        .lines = QStringLiteral("kzm_thsp"),
        .number = QStringLiteral("d.gl_djh"),
        .date = QStringLiteral("d.th_thrq"),
        .qty = QStringLiteral("l.th_sl"),
        .amount = QStringLiteral("l.th_zje"),
        .documentColumns = QStringLiteral("-d.th_yfje as yfje, -d.th_sfje as sfje, d.th_sfje-d.th_yfje as wfje, 0 as yhje, "
                                          "s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, '采购退货' as gtype"),
        .partnerJoin = QStringLiteral("kzm_ghsxx s on s.ghs_sn=d.ghs_sn"),
        .partnerColumns = {kPurchaseSupplierName, kPurchaseSupplierShort},
        .summaryKeyword = {},
        .journal = ReturnJournalRows(QStringLiteral("ct"))};
    return set;
}

} // namespace

SqlText ReceiptDocumentsSql(const PurchaseDocQuery& q)
{
    return PostedDocumentsSql(PostedReceipts(), PurchaseFilter(q));
}

SqlText ReceiptLinesSql(const QString& receiptNo)
{
    // The left join keeps a line whose goods card is gone, with empty goods columns.
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_jhsp l left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"),
            {receiptNo}};
}

SqlText ReceiptGoodsSummarySql(const PurchaseDocQuery& q)
{
    return PostedGoodsSummarySql(PostedReceipts(), PurchaseFilter(q));
}

SqlText ReceiptGoodsJournalSql(const QString& goodsSn, const PurchaseDocQuery& q)
{
    // The placeholders are filled in the order in which they appear: the goods first, then what
    // the keyword adds, then the two dates. A new condition has to add its text and its value at
    // the same place in that order.
    SqlText s{QStringLiteral("select j.*, ") + JournalChargedPrice() +
                  QStringLiteral(" from kzm_goodslist j left join kzm_ghsxx s on s.ghs_sn=j.ghs_sn "
                             "where j.gl_flag='cj' and j.g_sn=?"),
              {goodsSn}};
    AddKeywordCondition(s,
                        {QStringLiteral("coalesce(s.ghs_sn,'')"), kPurchaseSupplierName, kPurchaseSupplierShort, QStringLiteral("j.gl_djh")},
                        q.keyword.trimmed());
    s.sql += QStringLiteral(" and j.gl_kdrq>=? and j.gl_kdrq<=? order by j.id");
    // The upper bound is moved to the end of the day, so rows stamped later on dateTo still fall
    // into the period.
    s.params << q.dateFrom << Period::endOfDay(q.dateTo);
    return s;
}

SqlText ReceiptJournalSql(const PurchaseDocQuery& q)
{
    return PostedJournalSql(PostedReceipts(), PurchaseFilter(q));
}

SqlText ReturnDocumentsSql(const PurchaseDocQuery& q)
{
    return PostedDocumentsSql(PostedPurchaseReturns(), PurchaseFilter(q));
}

SqlText ReturnLinesSql(const QString& returnNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {returnNo}};
}

SqlText ReturnGoodsSummarySql(const PurchaseDocQuery& q)
{
    return PostedGoodsSummarySql(PostedPurchaseReturns(), PurchaseFilter(q));
}

SqlText ReturnGoodsJournalSql(const QString& goodsSn)
{
    // Uses the same "ct" as the journal of PostedPurchaseReturns, so both views draw on the same
    // kind of rows.
    return ReturnGoodsJournalRows(QStringLiteral("ct"), goodsSn);
}

SqlText ReturnJournalSql(const PurchaseDocQuery& q)
{
    return PostedJournalSql(PostedPurchaseReturns(), PurchaseFilter(q));
}

} // namespace purchasing
