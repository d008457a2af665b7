#include "finance/voucher.h"

#include "core/textutil.h"
#include "platform/report.h"

#include "finance/engine/namespace.h"

namespace finance {

namespace {

// The twelve digit cells from 十亿 down to 分: caption row, then the cells.
QString DigitCells()
{
    static const char* const captions[] = {"十", "亿", "千", "百", "十", "万", "千", "百", "十", "元", "角", "分"};
    const std::array<QString, 12>& names = VoucherDigits::Names();
    QString head, cells;
    for (int i = 0; i < 12; ++i) {
        head += QStringLiteral("<td width=\"4%\" align=\"center\" bgcolor=\"#eeeeee\">%1</td>").arg(QString::fromUtf8(captions[i]));
        cells += QStringLiteral("<td align=\"center\">{{%1}}</td>").arg(names[size_t(11 - i)]);
    }
    return QStringLiteral("<tr><td rowspan=\"2\" width=\"14%\" align=\"center\" valign=\"middle\" bgcolor=\"#eeeeee\">"
                          "人民币<br/>(大写)</td><td rowspan=\"2\" align=\"center\" valign=\"middle\" "
                          "style=\"font-size:12pt\">{{sf}}</td>%1</tr><tr>%2</tr>")
        .arg(head, cells);
}

QString VoucherTemplate()
{
    const QString table = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\" "
        "style=\"border-collapse:collapse; border-color:#000000\">");
    return QStringLiteral("{{page size=A4 orientation=portrait margins=15}}\n"
                          "<p align=\"center\" style=\"font-size:18pt; font-weight:bold\">{{bTitle}}</p>\n"
                          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr><td align=\"right\">"
                          "开票日期：{{@date}}</td></tr></table>\n") +
           table +
           QStringLiteral("<tr><td width=\"14%\" bgcolor=\"#eeeeee\">费用名称</td><td>{{fymc}}</td>"
                          "<td width=\"14%\" bgcolor=\"#eeeeee\">付款账户</td><td>{{fkfs}}</td></tr></table>\n") +
           table + QStringLiteral("<tr><td colspan=\"14\" align=\"center\" bgcolor=\"#eeeeee\">金额</td></tr>") + DigitCells() +
           QStringLiteral("</table>\n") + table +
           QStringLiteral("<tr><td width=\"14%\" bgcolor=\"#eeeeee\">附加说明</td><td>{{pnote}}</td></tr></table>\n"
                          "<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                          "<td>经办人：{{uname}}</td><td>操作员：{{aname}}</td></tr></table>\n");
}

} // namespace

void LoadCashVoucher(Report& r, const CashVoucher& v)
{
    r.setTemplate(VoucherTemplate());
    r.clearVariables();
    r.setVariable(QStringLiteral("bTitle"), v.title);
    r.setVariable(QStringLiteral("aname"), v.operatorName);
    r.setVariable(QStringLiteral("uname"), v.handlerName);
    r.setVariable(QStringLiteral("fymc"), v.itemName);
    r.setVariable(QStringLiteral("fkfs"), v.accountName);
    r.setVariable(QStringLiteral("pnote"), v.note);
    r.setVariable(QStringLiteral("sf"), AmountInCapitals(v.amount));
    const VoucherDigits d = VoucherDigitCells(v.amount);
    for (size_t i = 0; i < d.cells.size(); ++i) r.setVariable(VoucherDigits::Names()[i], d.cells[i]);
}

void PreviewCashVoucher(const CashVoucher& v, QWidget* parent)
{
    Report r;
    LoadCashVoucher(r, v);
    r.preview(parent);
}

} // namespace finance
