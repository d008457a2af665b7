#pragma once
// The money of a counter payment: what is payable, the change, the round-off
// a cashier may give and the text the receipt shows for how it was paid.
#include "core/money.h"
#include "core/outcome.h"

#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// How a bill is paid (pos_zffs).
enum class PaymentKind {
    Cash = 1,
    StoredValueCard = 2,
    BankCard = 3,
    Voucher = 4,
    Combined = 5,
};

// The receipt's text for a payment code ("现金结账" …); empty for a code of no kind.
QString PaymentKindText(int code);

// The bill's total as the screen shows it: the lines' amounts rounded to cents.
Money BillTotal(Money linesSum);

// The payable of a bill total: the total cut (never rounded) to `decimals`
// places; the screen's total has two, so more than two cut nothing. Negative
// decimals count as none.
Money PosPayable(Money total, int decimals);
// What the cut leaves off the bill's total (2.50 payable 2 with no places:
// 0.50): written off with the cashier's round-off as the bill's 抹零.
Money PayableCut(Money total, int decimals);

// The decimals setting as stored (text): a whole number, 0 when empty or not
// a number.
int PaymentDecimals(const QString& setting);
// The decimals dialog's value: refused "小数位数不能为负数！" below 0 (and a
// text that is no whole number).
Outcome<int> CheckPaymentDecimals(const QString& text);

// The round-off a cashier asks for on a payable, with the cashier's limit
// (a_zreoje): refused when negative, above the limit or above the payable.
Outcome<> CheckRoundOff(Money payable, Money roundOff, Money limit);

// The change: tendered + round-off − payable; refused "付款金额不足，不能保存！"
// when it would be negative.
Outcome<Money> PaymentChange(Money payable, Money roundOff, Money tendered);

} // namespace pos
