/*
 * Builds the three printouts of a transfer sale from shared HTML pieces and loads one of them,
 * with its values and lines, into a report. A caller takes the variables for a kind from
 * TransferReportVariables and passes them with the same kind to LoadTransferReport, which sets the
 * template, then the variables, then the lines. The kind has to agree in both calls because yf and
 * sf mean different amounts on different printouts. The lines travel in the shared query
 * Q_GoodsPrin, so loading another report replaces the rows of the one before.
 */
#include "sales/thxs_print.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/numfmt.h"
#include "core/query.h"
#include "core/textutil.h"
#include "platform/report.h"
#include "sales/engine/spxs_posting.h"
#include "sales/spxs_print.h"
#include "sales/engine/thxs_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// Page setup and footer. Title puts it at the very start, so a layout that begins with Title gets
// both and must not add them again.
const char* const kPage = "{{page size=A4 orientation=portrait margins=10}}"
                          "{{#footer}}<table width=\"100%\" style=\"font-size:8pt; color:#666666\"><tr>"
                          "<td>打印时间：{{@time}}</td><td align=\"right\">第 {{@page}} 页 / 共 {{@pages}} 页</td>"
                          "</tr></table>{{/footer}}";

const char* const kBox = "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                         "style=\"border-collapse:collapse; border-color:#000000\">";

// Opens a layout: page setup, the strip for continuation pages, the firm's name if wanted, the
// title and the line with number, date, warehouse and handler. The title goes into the template
// text itself, so it must be a fixed text of the program and not a value typed by a user.
QString Title(const QString& title, bool withCompany)
{
    QString t = QString::fromUtf8(kPage);
    t += QStringLiteral("{{#continued}}<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td><b>") + title +
         QStringLiteral("（续）</b></td><td>单号：{{gl_djh}}</td><td align=\"right\">第 {{@page}} 页 / 共 {{@pages}} 页</td>"
                        "</tr></table><hr/>{{/continued}}");
    // The name stands inside a condition, so a printout whose variables hold no comName does not
    // get an empty paragraph above its title.
    if (withCompany)
        t += QStringLiteral("{{#if comName}}<p align=\"center\" style=\"font-size:14pt; font-weight:bold\">{{comName}}</p>{{/if}}");
    t += QStringLiteral("<p align=\"center\" style=\"font-size:18pt; font-weight:bold\">") + title + QStringLiteral("</p>");
    t += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>单号：{{gl_djh}}</td>"
                        "<td>开单日期：{{jhDate}}</td><td>仓库名称：{{ckName}}</td><td>经办人：{{uName}}</td></tr></table>");
    return t;
}

// Used by the sale and the transfer sale; the layout for the suppliers leaves this box out, so the
// customer's contact data does not appear there.
QString CustomerBox()
{
    return QString::fromUtf8(kBox) +
           QStringLiteral("<tr><td rowspan=\"2\" width=\"6%\" align=\"center\" valign=\"middle\" bgcolor=\"#eeeeee\">购货<br/>单位</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">客户名称</td><td>{{khName}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">联系人</td><td>{{khLxr}}</td></tr>"
                          "<tr><td width=\"12%\" bgcolor=\"#eeeeee\">联系地址</td><td>{{khAddress}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">联系电话</td><td>{{khTele}}</td></tr></table>"
                          "<p style=\"font-size:4pt\"> </p>");
}

QString NoteBox()
{
    return QString::fromUtf8(kBox) + QStringLiteral("<tr><td>备注：{{Note}}</td></tr></table>");
}

// "商品调货清单": one part per supplier with its lines at the transfer prices.
QString TransferList()
{
    // Grouped on ghs_sn, which is why the statements feeding this part sort by supplier before
    // line. The sums stand inside the group and give a subtotal per supplier: lines of 2 × 10.00
    // and 3 × 4.00 from one supplier end in quantity 5 and amount 32.00.
    return QStringLiteral("<p style=\"font-size:12pt; font-weight:bold\">商品调货清单</p>"
                          "{{#group ghs_sn}}<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                          "<td>供货商：{{ghs_name}}</td><td>联系人：{{ghs_lxr}}</td><td>联系电话：{{ghs_tele}}</td>"
                          "<td>联系地址：{{ghs_address}}</td></tr></table>") +
           QString::fromUtf8(kBox) +
           QStringLiteral("<thead><tr bgcolor=\"#eeeeee\"><th width=\"5%\">序号</th><th width=\"\">商品名称</th>"
                          "<th width=\"12%\">商品编号</th><th width=\"7%\">单位</th><th width=\"12%\">规格型号</th>"
                          "<th width=\"8%\">颜色</th><th width=\"11%\">调货单价</th><th width=\"9%\">数量</th>"
                          "<th width=\"12%\">调货金额</th></tr></thead>"
                          "{{#rows}}<tr><td align=\"center\">{{@line}}</td><td>{{g_name}}</td><td>{{g_sn}}</td>"
                          "<td align=\"center\">{{dw_name}}</td><td>{{gg_name}}</td><td>{{color_name}}</td>"
                          "<td align=\"right\">{{ls_dhdj|money}}</td><td align=\"right\">{{ls_sl|qty}}</td>"
                          "<td align=\"right\">{{zje|money}}</td></tr>{{/rows}}"
                          "<tr><td align=\"center\"><b>小计</b></td><td></td><td></td><td></td><td></td><td></td><td></td>"
                          "<td align=\"right\"><b>{{@sum ls_sl|qty}}</b></td><td align=\"right\"><b>{{@sum zje|money}}</b></td>"
                          "</tr></table><p style=\"font-size:4pt\"> </p>{{/group}}");
}

// The total row repeats the column count of the head: one label, seven empty cells, quantity,
// amount and one empty cell make eleven. A column added here has to be added to the head, the rows
// and the total row alike, or the sums slide under the wrong heading.
QString SaleTemplate()
{
    return Title(QStringLiteral("商品销售单"), true) + CustomerBox() + QString::fromUtf8(kBox) +
           QStringLiteral("<thead><tr bgcolor=\"#eeeeee\"><th width=\"5%\">序号</th><th width=\"\">商品名称</th>"
                          "<th width=\"11%\">商品编号</th><th width=\"6%\">单位</th><th width=\"11%\">规格型号</th>"
                          "<th width=\"9%\">单价</th><th width=\"9%\">折后价</th><th width=\"6%\">折扣</th>"
                          "<th width=\"8%\">数量</th><th width=\"11%\">总计金额</th><th width=\"8%\">订单号</th></tr></thead>"
                          "{{#rows}}<tr><td align=\"center\">{{@line}}</td><td>{{g_name}}</td><td>{{g_sn}}</td>"
                          "<td align=\"center\">{{dw_name}}</td><td>{{gg_name}}</td><td align=\"right\">{{ls_dj|money}}</td>"
                          "<td align=\"right\">{{sj|money}}</td><td align=\"right\">{{ls_dzl|rate}}</td>"
                          "<td align=\"right\">{{ls_sl|qty}}</td><td align=\"right\">{{ls_zje|money}}</td><td>{{t_ph}}</td></tr>{{/rows}}"
                          "<tr><td align=\"center\"><b>合计</b></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td>"
                          "<td align=\"right\"><b>{{@sum ls_sl|qty}}</b></td><td align=\"right\"><b>{{@sum ls_zje|money}}</b></td>"
                          "<td></td></tr></table>") +
           QString::fromUtf8(kBox) +
           QStringLiteral("<tr><td width=\"50%\">应收金额（大写）：{{yf}}</td><td>实收金额（大写）：{{sf}}</td></tr></table>") +
           NoteBox() +
           QStringLiteral("<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>操作员：{{a_name}}</td>"
                          "<td>经办人：{{uName}}</td><td>收货人：</td></tr></table>") +
           QString::fromUtf8(kBox) +
           QStringLiteral("<tr><td rowspan=\"2\" width=\"6%\" align=\"center\" valign=\"middle\" bgcolor=\"#eeeeee\">销货<br/>单位</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">单位名称</td><td>{{comName}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">联系电话</td><td>{{comTele}}</td></tr>"
                          "<tr><td width=\"12%\" bgcolor=\"#eeeeee\">联系地址</td><td>{{comAddress}}</td>"
                          "<td width=\"12%\" bgcolor=\"#eeeeee\">单据说明</td><td></td></tr></table>");
}

// Runs through the same rows twice: grouped by supplier with ls_dhdj and zje, then as one list
// with ls_dj and ls_zje. The second list therefore comes in supplier order too. Swapping zje and
// ls_zje would print the transfer cost as the customer's amount or the other way round.
QString TransferSaleTemplate()
{
    return Title(QStringLiteral("商品调货单"), false) + CustomerBox() + TransferList() +
           QStringLiteral("<p style=\"font-size:12pt; font-weight:bold\">商品销售清单</p>") + QString::fromUtf8(kBox) +
           QStringLiteral("<thead><tr bgcolor=\"#eeeeee\"><th width=\"5%\">序号</th><th width=\"\">商品名称</th>"
                          "<th width=\"12%\">商品编号</th><th width=\"7%\">单位</th><th width=\"12%\">规格型号</th>"
                          "<th width=\"8%\">颜色</th><th width=\"11%\">销售单价</th><th width=\"9%\">数量</th>"
                          "<th width=\"12%\">总金额</th></tr></thead>"
                          "{{#rows}}<tr><td align=\"center\">{{@line}}</td><td>{{g_name}}</td><td>{{g_sn}}</td>"
                          "<td align=\"center\">{{dw_name}}</td><td>{{gg_name}}</td><td>{{color_name}}</td>"
                          "<td align=\"right\">{{ls_dj|money}}</td><td align=\"right\">{{ls_sl|qty}}</td>"
                          "<td align=\"right\">{{ls_zje|money}}</td></tr>{{/rows}}"
                          "<tr><td align=\"center\"><b>合计</b></td><td></td><td></td><td></td><td></td><td></td><td></td>"
                          "<td align=\"right\"><b>{{@sum ls_sl|qty}}</b></td><td align=\"right\"><b>{{@sum ls_zje|money}}</b></td>"
                          "</tr></table>") +
           QString::fromUtf8(kBox) +
           QStringLiteral("<tr><td width=\"50%\">应收金额（大写）：{{yf}}</td><td>实收金额（大写）：{{sf}}</td></tr></table>") +
           NoteBox() +
           QStringLiteral("<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>经办人：{{uName}}</td>"
                          "<td>收货人：</td></tr></table>");
}

// Here yf and sf are one amount, the transfer cost, in capitals and in digits. Variables made for
// another kind would put receivable and received in these two places.
QString TransferTemplate()
{
    return Title(QStringLiteral("商品调货单"), true) + TransferList() + QString::fromUtf8(kBox) +
           QStringLiteral("<tr><td width=\"50%\">调货总金额(大写)：{{yf}}</td><td>调货总金额(小写)：{{sf}}</td></tr></table>") +
           NoteBox() +
           QStringLiteral("<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td>经办人：{{uName}}</td>"
                          "<td>供货商签字：</td></tr></table>");
}

} // namespace

QHash<QString, QString> TransferReportVariables(const TransferSale& s, const DocumentNames& names, Money receivable,
                                                TransferPrintout kind)
{
    // The sale is handed to the sales window's own variable builder, so both windows fill the same
    // names in the same way; what differs for a kind is corrected afterwards.
    SalePrintout sale;
    sale.values.docNo = s.docNo;
    sale.values.customerCode = s.customerCode;
    sale.values.date = s.date;
    sale.values.note = s.note;
    sale.values.paid = s.paid;
    sale.names = names;
    sale.due = receivable;
    QHash<QString, QString> vars = SaleReportVariables(sale);
    // The firm's data comes along with the sale's variables and is taken out again for this kind.
    if (kind == TransferPrintout::TransferSale)
        for (const char* company : {"comName", "comTele", "comAddress"}) vars.remove(QString::fromLatin1(company));
    if (kind == TransferPrintout::Transfer) {
        // Read from the stored lines and not from s, so the lines must already be in kzm_lsxssp
        // under s.docNo. The two inserts replace the receivable and received amounts set above.
        const Money cost = TransferCostOf(s.docNo);
        vars.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(cost));
        vars.insert(QStringLiteral("sf"), FormatAmount(cost));
    }
    return vars;
}

Money TransferCostOf(const QString& docNo)
{
    // Rounds line by line to four places and then adds, as zje is rounded in
    // OpenTransferPrintLines: 3 × 12.50 and 2 × 8.00 give 53.50. A sale without lines has no sum
    // in SQL, and coalesce makes that 0; a line without a transfer price adds nothing.
    return QueryMoney(QStringLiteral("select coalesce(sum(round(ls_sl*ls_dhdj, 4)), 0) from kzm_lsxssp where gl_djh=?"),
                      {docNo});
}

void OpenTransferPrintLines(const QString& docNo, TransferPrintout kind)
{
    // The sale layout needs the discounted price sj, which the statement below does not select, so
    // its rows come from the sales window's print unit.
    if (kind == TransferPrintout::Sale) {
        OpenSalePrintLines(docNo, SalePrintSource::Open);
        return;
    }
    // Both joins are inner, so a line appears only if its goods and its supplier have a record.
    // Sorting by ghs_sn first serves the supplier groups; the line id then keeps the order of
    // entry within a supplier.
    OpenQuery(F_DataModule->Q_GoodsPrin,
              QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, round(l.ls_sl*l.ls_dhdj, 4) as zje, "
                             "s.ghs_name, s.ghs_lxr, s.ghs_address, s.ghs_tele from kzm_lsxssp l "
                             "join kzm_goods g on g.g_sn=l.g_sn join kzm_ghsxx s on s.ghs_sn=l.ghs_sn "
                             "where l.gl_djh=? order by l.ghs_sn, l.id"),
              {docNo});
}

QString TransferReportTemplate(TransferPrintout kind)
{
    switch (kind) {
    case TransferPrintout::Sale: return SaleTemplate();
    case TransferPrintout::TransferSale: return TransferSaleTemplate();
    case TransferPrintout::Transfer: return TransferTemplate();
    }
    return {};
}

void LoadTransferReport(Report& r, const QString& docNo, TransferPrintout kind, const QHash<QString, QString>& vars)
{
    r.setTemplate(TransferReportTemplate(kind));
    for (auto it = vars.begin(); it != vars.end(); ++it) r.setVariable(it.key(), it.value());
    // Fills Q_GoodsPrin before it is handed over as the dataset. The query is left open here,
    // because the report still has to read it when it is printed or previewed.
    OpenTransferPrintLines(docNo, kind);
    r.setDataset(F_DataModule->Q_GoodsPrin);
}

} // namespace sales
