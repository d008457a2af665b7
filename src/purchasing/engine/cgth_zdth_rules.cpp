#include "purchasing/engine/cgth_zdth_rules.h"

#include "core/search.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// " and <date> between the period's ends and the filters", appended to `s`.
void AddPeriodAndFilters(SqlText& s, const PurchaseDocQuery& q, const QString& dateColumn, const QString& warehouseColumn,
                         const QString& operatorColumn)
{
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << q.dateFrom << q.dateTo + QStringLiteral(" 23:59:59");
    if (!q.warehouseCode.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(warehouseColumn);
        s.params << q.warehouseCode;
    }
    if (!q.operatorName.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(operatorColumn);
        s.params << q.operatorName;
    }
}

const QString kPurchaseSupplierName = QStringLiteral("coalesce(s.ghs_name,'')");
const QString kPurchaseSupplierShort = QStringLiteral("coalesce(s.ghs_jm,'')");

// A kind of posted document as the views read it: the receipts or the
// purchase returns.
struct PurchaseDocSet {
    QString head, lines;     // the header and line tables
    QString number, date;    // the header's number and date
    QString qty, amount;     // the lines' quantity and amount
    QString documentColumns; // what the documents view adds to the header's columns
    QStringList summaryKeyword; // what the summary's keyword is compared with
    QString journal;         // the detail's rows of the movement journal (alias j)
};

const PurchaseDocSet& PostedReceipts()
{
    static const PurchaseDocSet set{QStringLiteral("kzm_jhd"),
                            QStringLiteral("kzm_jhsp"),
                            QStringLiteral("d.j_sn"),
                            QStringLiteral("d.j_jhrq"),
                            QStringLiteral("l.jh_sl"),
                            QStringLiteral("l.jh_zje"),
                            QStringLiteral("d.j_yfje-d.j_sfje as wfje, s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, "
                                           "'采购进货' as gtype"),
                            {QStringLiteral("d.j_sn"), kPurchaseSupplierName, kPurchaseSupplierShort, QStringLiteral("coalesce(s.ghs_sn,'')")},
                            QStringLiteral("select j.* from kzm_goodslist j where j.gl_flag='cj' and j.gl_djh<>''")};
    return set;
}

const PurchaseDocSet& PostedPurchaseReturns()
{
    static const PurchaseDocSet set{QStringLiteral("kzm_thd"),
                            QStringLiteral("kzm_thsp"),
                            QStringLiteral("d.gl_djh"),
                            QStringLiteral("d.th_thrq"),
                            QStringLiteral("l.th_sl"),
                            QStringLiteral("l.th_zje"),
                            QStringLiteral("-d.th_yfje as yfje, -d.th_sfje as sfje, d.th_sfje-d.th_yfje as wfje, 0 as yhje, "
                                           "s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, '采购退货' as gtype"),
                            {QStringLiteral("d.gl_djh"), kPurchaseSupplierName, kPurchaseSupplierShort},
                            QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j "
                                           "where j.gl_flag='ct'")};
    return set;
}

SqlText PurchaseDocumentsOf(const PurchaseDocSet& set, const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select d.*, %1 from %2 d left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn where 1=1")
                  .arg(set.documentColumns, set.head),
              {}};
    AddKeywordCondition(s, {set.number, kPurchaseSupplierName, kPurchaseSupplierShort}, q.keyword);
    AddPeriodAndFilters(s, q, set.date, QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

SqlText PurchaseGoodsSummaryOf(const PurchaseDocSet& set, const PurchaseDocQuery& q)
{
    const QString number = set.number.mid(2); // the column, without its alias
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(%1) as sl, sum(%2) as zje "
                             "from %3 l join %4 d on d.%5=l.%5 left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn where 1=1")
                  .arg(set.qty, set.amount, set.lines, set.head, number),
              {}};
    AddKeywordCondition(s, set.summaryKeyword, q.keyword);
    AddPeriodAndFilters(s, q, set.date, QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

SqlText PurchaseJournalOf(const PurchaseDocSet& set, const PurchaseDocQuery& q)
{
    SqlText s{set.journal, {}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), QStringLiteral("coalesce(j.ghs_name,'')")}, q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("j.gl_kdrq"), QStringLiteral("j.ck_sn"), QStringLiteral("j.a_name"));
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

} // namespace

SqlText ReceiptDocumentsSql(const PurchaseDocQuery& q)
{
    return PurchaseDocumentsOf(PostedReceipts(), q);
}

SqlText ReceiptLinesSql(const QString& receiptNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_jhsp l left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"),
            {receiptNo}};
}

SqlText ReceiptGoodsSummarySql(const PurchaseDocQuery& q)
{
    return PurchaseGoodsSummaryOf(PostedReceipts(), q);
}

SqlText ReceiptGoodsJournalSql(const QString& goodsSn, const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select j.* from kzm_goodslist j left join kzm_ghsxx s on s.ghs_sn=j.ghs_sn "
                             "where j.gl_flag='cj' and j.g_sn=?"),
              {goodsSn}};
    AddKeywordCondition(s,
                        {QStringLiteral("coalesce(s.ghs_sn,'')"), kPurchaseSupplierName, kPurchaseSupplierShort, QStringLiteral("j.gl_djh")},
                        q.keyword.trimmed());
    s.sql += QStringLiteral(" and j.gl_kdrq>=? and j.gl_kdrq<=? order by j.id");
    s.params << q.dateFrom << q.dateTo + QStringLiteral(" 23:59:59");
    return s;
}

SqlText ReceiptJournalSql(const PurchaseDocQuery& q)
{
    return PurchaseJournalOf(PostedReceipts(), q);
}

SqlText ReturnDocumentsSql(const PurchaseDocQuery& q)
{
    return PurchaseDocumentsOf(PostedPurchaseReturns(), q);
}

SqlText ReturnLinesSql(const QString& returnNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {returnNo}};
}

SqlText ReturnGoodsSummarySql(const PurchaseDocQuery& q)
{
    return PurchaseGoodsSummaryOf(PostedPurchaseReturns(), q);
}

SqlText ReturnGoodsJournalSql(const QString& goodsSn)
{
    return {QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j "
                           "where j.gl_flag='ct' and j.g_sn=? order by j.id"),
            {goodsSn}};
}

SqlText ReturnJournalSql(const PurchaseDocQuery& q)
{
    return PurchaseJournalOf(PostedPurchaseReturns(), q);
}

} // namespace purchasing
