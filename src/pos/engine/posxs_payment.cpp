/*
 * Works out the money of a counter payment from its arguments alone, without reading the database.
 * BillTotal rounds to cents, PosPayable cuts that to the payment decimals and PayableCut gives the
 * remainder, so the last two add up to the total. CheckRoundOff bounds what a cashier may take
 * off, and PaymentChange counts that amount as if it had been tendered.
 */
#include "pos/engine/posxs_payment.h"

#include "pos/engine/namespace.h"

namespace pos {

QString PaymentKindText(int code)
{
    switch (PaymentKind(code)) {
    case PaymentKind::Cash: return QStringLiteral("现金结账");
    case PaymentKind::StoredValueCard: return QStringLiteral("储值卡结账");
    case PaymentKind::BankCard: return QStringLiteral("银行卡结账");
    case PaymentKind::Voucher: return QStringLiteral("代金券结账");
    case PaymentKind::Combined: return QStringLiteral("联合结账");
    }
    return {};
}

Money BillTotal(Money linesSum)
{
    return linesSum.rounded(2);
}

Money PosPayable(Money total, int decimals)
{
    const int places = qBound(0, decimals, 2);
    int64_t unit = Money::Scale;
    // Scale is the raw value of 1, divided by ten for each place kept: with 1 place 1.79 gives
    // 1.7. Rounding to cents comes before the cut, so 2.999 counts as 3.00 and 3 is payable, not
    // 2.
    for (int i = 0; i < places; ++i) unit /= 10;
    const Money shown = BillTotal(total);
    // Integer division cuts toward zero.
    return Money::fromRaw(shown.raw() / unit * unit);
}

Money PayableCut(Money total, int decimals)
{
    return BillTotal(total) - PosPayable(total, decimals);
}

int PaymentDecimals(const QString& setting)
{
    bool ok = false;
    const int d = setting.trimmed().toInt(&ok);
    return ok && d > 0 ? d : 0;
}

Outcome<int> CheckPaymentDecimals(const QString& text)
{
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    if (!ok || d < 0) return Outcome<int>::Refused(QStringLiteral("小数位数不能为负数！"));
    return d;
}

Outcome<> CheckRoundOff(Money payable, Money roundOff, Money limit)
{
    if (roundOff < Money()) return Outcome<>::Refused(QStringLiteral("抹零金额不能为负数，请重新输入！"));
    if (roundOff > limit)
        return Outcome<>::Refused(QStringLiteral("您的最大抹零金额为") + limit.toString() +
                                  QStringLiteral("元，不能超过这一数值！"));
    // More than the payable would make a sale of a negative amount.
    if (roundOff > payable) return Outcome<>::Refused(QStringLiteral("抹零金额不能超过应付金额，请重新输入！"));
    return Outcome<>::Ok();
}

Outcome<Money> PaymentChange(Money payable, Money roundOff, Money tendered)
{
    // 20 tendered with 0.50 taken off a payable of 18.50 gives 2.00 back; a change of exactly 0
    // passes.
    const Money change = tendered + roundOff - payable;
    if (change < Money()) return Outcome<Money>::Refused(QStringLiteral("付款金额不足，不能保存！"));
    return change;
}

} // namespace pos
