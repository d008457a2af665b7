#pragma once
// The money voucher of the expense and income entries (付款单 / 收款单): the
// amount in Chinese capitals and in twelve digit cells from 分 up to 十亿,
// with the item, the account, the remark, the handler and the operator.
// The template is built in; it prints on one A4 page.
#include "core/money.h"

#include <QString>

#include "finance/engine/namespace.h"

class QWidget;
class Report;

namespace finance {

struct CashVoucher {
    QString title;        // bTitle: the firm's short name + "付款单" / "收款单"
    QString operatorName; // aname
    QString handlerName;  // uname
    QString item;         // fymc
    QString account;      // fkfs
    QString note;         // pnote
    Money amount;         // as the voucher reads it (an expense positive)
};

QString CashVoucherTemplate();
// The template with every variable of the voucher set.
void LoadCashVoucher(Report& r, const CashVoucher& v);
// The print preview of the voucher.
void PreviewCashVoucher(const CashVoucher& v, QWidget* parent);

} // namespace finance
