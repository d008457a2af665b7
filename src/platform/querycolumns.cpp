/*
 * Builds the grid columns and the printable list reports for documents, goods summaries and
 * journals of document lines. The field name is the key throughout: the query behind a grid must
 * deliver it, and the report columns and footer sums refer to the same name. Calls chained onto
 * addColumn set a column's format and totals, while reports carry the format as a word such as
 * "money" or "qty". Footers are template text whose marks are filled in when the report is
 * rendered, not here.
 */
#include "platform/querycolumns.h"

#include "platform/grid.h"

// Fields that the struct does not offer, such as wfje, ck_name and gtype, are fixed, so each query
// must use exactly these names. The date, partner and note fields default to empty and are added
// without a check, so the caller has to name them.
GridColumn& AddDocumentColumns(DataGrid* g, const DocumentListFields& f)
{
    g->addColumn(f.number, QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    g->addColumn(f.date, QStringLiteral("开单日期"), 90);
    g->addColumn(f.partner, f.partnerCaption, 140);
    g->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 80);
    g->addColumn(f.due, f.dueCaption, 90).money().sum();
    g->addColumn(f.paid, f.paidCaption, 90).money().sum();
    g->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money().sum();
    g->addColumn(f.discount, QStringLiteral("优惠金额"), f.discountWidth).money().sum();
    // The reference is held while more columns are added and is then returned, so addColumn must
    // not move or invalidate columns it has already handed out.
    GridColumn& type = g->addColumn(QStringLiteral("gtype"), QStringLiteral("单据类型"), 70);
    // Here an empty field name means the column is left out, which is the default.
    if (!f.originalNo.isEmpty()) g->addColumn(f.originalNo, QStringLiteral("原始单号"), f.originalNoWidth);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    g->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    g->addColumn(f.note, QStringLiteral("备注"), 140);
    return type;
}

ListReport DocumentsListReport(const QString& title, const DocumentListFields& f)
{
    return {.title = title,
            .columns = {{f.date, QStringLiteral("日期")},
                        {f.partner, f.partnerCaption},
                        {f.number, QStringLiteral("单据号")},
                        {QStringLiteral("gtype"), QStringLiteral("内容摘要")},
                        {f.due, f.dueCaption, QStringLiteral("money")},
                        {f.paid, f.paidCaption, QStringLiteral("money")},
                        {QStringLiteral("u_name"), QStringLiteral("经办人")},
                        {QStringLiteral("a_name"), QStringLiteral("操作员")},
                        {f.note, QStringLiteral("备注")}},
            .footer = QStringLiteral("%1合计：{{@sum %2|money}}%5　%3合计：{{@sum %4|money}}%5")
                          .arg(f.dueCaption, f.due, f.paidCaption, f.paid, f.amountUnit)};
}

void AddGoodsSummaryColumns(DataGrid* g, bool withMaker)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 150);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    // The maker column sits before the remark, so the remark stays last either way.
    if (withMaker) g->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 90);
    g->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
}

// Takes no maker flag because neither the maker nor the remark is printed, so one report serves
// both forms of the grid. Its footer totals quantity and amount but not stock, which the grid does
// sum.
ListReport GoodsSummaryListReport(const QString& title)
{
    return {.title = title,
            .columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("qty")},
                        {QStringLiteral("zje"), QStringLiteral("总金额"), QStringLiteral("money")},
                        {QStringLiteral("g_kc"), QStringLiteral("库存数量"), QStringLiteral("qty")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")}},
            .footer = QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}")};
}

// partnerFirst decides more than the partner's place: it also picks the longer or shorter
// warehouse caption. The two tests on it are opposites, so ghs_name is added exactly once.
void AddJournalColumns(DataGrid* g, const JournalFields& f)
{
    if (f.partnerFirst) g->addColumn(QStringLiteral("ghs_name"), f.partnerCaption, 130);
    g->addColumn(QStringLiteral("gl_kdrq"), f.dateCaption, 90).count(f.countCaption);
    g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    // The price before the discount beside the price charged.
    g->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 80).money();
    // Both prices are formatted as money but not summed, since adding unit prices over different
    // lines gives no useful total.
    g->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 80).money();
    g->addColumn(f.qty, QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(f.amount, QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    if (f.withOrderNo) g->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    g->addColumn(QStringLiteral("ck_name"), f.partnerFirst ? QStringLiteral("仓库名称") : QStringLiteral("仓库"), 80);
    g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    if (!f.partnerFirst) g->addColumn(QStringLiteral("ghs_name"), f.partnerCaption, 130);
}

// qty and amount are used twice, as column fields and inside the footer sums: "sl" and "zje" give
// {{@sum sl|qty}} and {{@sum zje|money}}. They have no defaults here, so pass the names given to
// the grid in JournalFields. Of the two prices only gl_dj is printed.
ListReport JournalListReport(const QString& title, const QString& numberCaption, const QString& qty,
                             const QString& amount, const QList<ListReportColumn>& more)
{
    ListReport r{.title = title,
                 .columns = {{QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                             {QStringLiteral("gl_djh"), numberCaption},
                             {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                             {QStringLiteral("gl_dj"), QStringLiteral("单价"), QStringLiteral("money")},
                             {qty, QStringLiteral("数量"), QStringLiteral("qty")},
                             {amount, QStringLiteral("总金额"), QStringLiteral("money")},
                             {QStringLiteral("dw_name"), QStringLiteral("单位")},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                             {QStringLiteral("color_name"), QStringLiteral("颜色")}},
                 .footer = QStringLiteral("合计　记录数：{{@count}}　数量：{{@sum %1|qty}}　总金额：{{@sum %2|money}}")
                               .arg(qty, amount)};
    // Appended after the footer text is complete, so the extra columns print to the right of the
    // colour and get no totals.
    r.columns += more;
    return r;
}
