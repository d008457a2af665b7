/*
 * Builds the printed cash voucher as a report template and fills it from a CashVoucher.
 * CashVoucherTemplate writes the page with named placeholders, LoadCashVoucher sets their values
 * apart from the date, and PreviewCashVoucher loads one voucher and shows it. The placeholder
 * names in the template and in the loader must match; the digit cells get theirs from the shared
 * VoucherDigits::Names().
 */
#include "finance/voucher.h"

#include "core/textutil.h"
#include "platform/report.h"

#include "finance/engine/namespace.h"

namespace finance {

QString CashVoucherTemplate()
{
    // Digit cells from the left: 十亿 … 分.
    static const char* const kCaptions[] = {"十", "亿", "千", "百", "十", "万", "千", "百", "十", "元", "角", "分"};
    QString captions;
    QString cells;
    const auto& names = VoucherDigits::Names();
    for (int i = 0; i < 12; ++i) {
        captions += QStringLiteral("<td width=\"4%\" align=\"center\" bgcolor=\"#eeeeee\">%1</td>")
                        .arg(QString::fromUtf8(kCaptions[i]));
        // Names() starts at the lowest digit while the table reads from the highest, so the index
        // is mirrored: i = 0 takes names[11] under the leading 十, i = 11 takes names[0] under 分.
        cells += QStringLiteral("<td align=\"center\">{{%1}}</td>").arg(names[size_t(11 - i)]);
    }
    const QString box = QStringLiteral(
        "border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse; border-color:#000000\"");
    // The three cells with rowspan 2 stand in the caption row, so the second row holds just the
    // twelve digit cells.
    return QStringLiteral("{{page size=A4 orientation=portrait margins=15}}\n"
                          "<p align=\"center\" style=\"font-size:18pt; font-weight:bold\">{{bTitle}}</p>\n"
                          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                          "<td align=\"right\">开票日期：{{@date}}</td></tr></table>\n"
                          "<table width=\"100%\" ") +
           box +
           QStringLiteral("><tr><td width=\"16%\" bgcolor=\"#eeeeee\">费用名称</td><td>{{fymc}}</td>"
                          "<td width=\"16%\" bgcolor=\"#eeeeee\">付款账户</td><td>{{fkfs}}</td></tr></table>\n"
                          "<table width=\"100%\" ") +
           box +
           QStringLiteral("><tr><td width=\"8%\" rowspan=\"2\" align=\"center\" valign=\"middle\" bgcolor=\"#eeeeee\">"
                          "金额</td><td width=\"12%\" rowspan=\"2\" align=\"center\" valign=\"middle\" "
                          "bgcolor=\"#eeeeee\">人民币<br/>(大写)</td><td rowspan=\"2\" align=\"center\" "
                          "valign=\"middle\" style=\"font-size:12pt\">{{sf}}</td>") +
           captions + QStringLiteral("</tr>\n<tr>") + cells +
           QStringLiteral("</tr></table>\n<table width=\"100%\" ") + box +
           QStringLiteral("><tr><td width=\"16%\" bgcolor=\"#eeeeee\">附加说明</td><td>{{pnote}}</td></tr></table>\n"
                          "<p></p><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                          "<td>经办人：{{uname}}</td><td align=\"right\">操作员：{{aname}}</td></tr></table>\n");
}

void LoadCashVoucher(Report& r, const CashVoucher& v)
{
    r.setTemplate(CashVoucherTemplate());
    // Values from a voucher loaded earlier into the same report must not carry over.
    r.clearVariables();
    r.setVariable(QStringLiteral("bTitle"), v.title);
    r.setVariable(QStringLiteral("aname"), v.operatorName);
    r.setVariable(QStringLiteral("uname"), v.handlerName);
    r.setVariable(QStringLiteral("fymc"), v.item);
    r.setVariable(QStringLiteral("fkfs"), v.account);
    r.setVariable(QStringLiteral("pnote"), v.note);
    r.setVariable(QStringLiteral("sf"), AmountInCapitals(v.amount));
    const VoucherDigits digits = VoucherDigitCells(v.amount);
    // Names and cells share one order, so the index is used as it is; the mirroring belongs to the
    // template.
    for (size_t i = 0; i < digits.cells.size(); ++i) r.setVariable(VoucherDigits::Names()[i], digits.cells[i]);
}

void PreviewCashVoucher(const CashVoucher& v, QWidget* parent)
{
    Report r;
    LoadCashVoucher(r, v);
    r.preview(parent);
}

} // namespace finance
