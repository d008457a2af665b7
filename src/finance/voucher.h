#pragma once
// The payment and receipt voucher ("付款单" / "收款单") printed from the cash
// and bank dialogs and from the expense and income dialogs: what is in the
// dialog at that moment, saved or not. One A4 template held by the program:
// title, print date, the item and the account, the amount in capitals and in
// twelve digit cells (十亿 … 分), the remark, handler and operator.
#include "core/money.h"

#include <QString>

class QWidget;
class Report;

namespace finance {

struct CashVoucher {
    QString title;        // bTitle: the company's short name + "付款单" / "收款单"
    QString itemName;     // fymc
    QString accountName;  // fkfs
    QString handlerName;  // uname
    QString operatorName; // aname
    QString note;         // pnote, as typed (trimmed)
    Money amount;         // sf and the digit cells
};

// The template with the voucher's variables set (the variables cleared first).
void LoadCashVoucher(Report& r, const CashVoucher& v);
// The print preview of the voucher (modal).
void PreviewCashVoucher(const CashVoucher& v, QWidget* parent);

} // namespace finance
