#pragma once
// Returns at the till: goods of a paid counter bill taken back, the money
// paid back from the account that took the sale, posted as a customer return
// ("XT") besides the counter's own return records (kzm_posthd, kzm_posthsp).
//
// A supervisor authorises the return, and the drawer movements, first: any
// operator holding the administrator's role or the customer-return right,
// the cashier himself included (a shop run by one person takes goods back).
//
// What all the returns of a bill take back never exceeds what it sold, per
// goods, and what a return pays back never exceeds what its lines took: their
// share of what the bill took (after its 抹零), the last return of the bill
// what is left of it. The posting reads and checks everything again inside
// its transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The operator who authorised (a_name, r_sn).
struct PosSupervisor {
    QString name;
    QString role;
};
// Checks the supervisor's name and password as the login does (the name
// matched as the login matches it) and his role. Refused: a wrong password or
// an unknown name ("用户密码不正确，请重新输入！"); a role without the
// customer-return right, or no role row, saying so ("该操作员不能授权：其角色
// “店员”没有“顾客退货”的权限！").
Outcome<PosSupervisor> AuthoriseSupervisor(const QString& name, const QString& password);

// A paid counter bill as the return window shows it.
struct PosSoldBill {
    QString docNo;
    QString time;         // pos_xsrq
    QString memberCard;   // hy_bh, empty without member
    QString customerCode; // kh_sn
    QString warehouseCode;
    QString handlerCode;
    Money taken;          // pos_yfje: what the bill took
    Money returned;       // what its returns paid back so far
    Money linesTotal;     // Σ of its lines' amounts, before anything was written off
};
// The paid bill of the number; refused "该销售单不存在！" for a held bill or
// a number that is no counter bill, "该销售单的商品已全部退货！" for a bill
// whose returns took back all it sold.
Outcome<PosSoldBill> FindSoldBill(const QString& docNo);

// One line being returned: a line of the sold bill and how much of it.
struct PosReturnLine {
    qint64 saleLineId = 0; // kzm_posxssp.id of the sold bill
    QString goods;
    QString goodsName;
    Money price;           // pos_dj
    Money rate;            // pos_dzl
    Money sold;            // the line's quantity sold
    Money qty;             // returned
    Money amount;          // price × rate × quantity (the sold line's amount when returned whole)
};
// The sold bill's lines of the goods whose code or barcode is `key`, each
// with what earlier returns left of it (taken from the bill's lines of the
// goods in their order); refused "没有该商品信息,请重新你输入商品编号或条码！",
// and "该商品已全部退货！" when earlier returns took back all of it.
Outcome<QList<PosReturnLine>> ReturnableLines(const QString& saleNo, const QString& key);
// The line with a new quantity: refused "数量必须大于0！" and
// "退货数量不能大于销售数量！" above what the line sold.
Outcome<PosReturnLine> WithReturnQuantity(const PosReturnLine& line, Money qty);
// The amount of a line: the sold line's amount for the whole quantity, else
// price × rate × quantity.
Money ReturnLineAmount(Money price, Money rate, Money sold, Money soldAmount, Money qty);

// The number the next return would take on the date (for the window to
// show; the posting takes its own).
QString NextPosReturnNo(const QString& date);

// What the lines of a return took of the bill: the lines' share of what the
// bill took (their amount × taken ÷ the bill's lines total, cut to cents),
// or, when they take back all the bill's earlier returns left, what those
// left of the money; never more than that. The quantities are the caller's
// to check.
Money ReturnedLinesTook(const PosSoldBill& sale, const QList<PosReturnLine>& lines);
// The amount proposed for what the lines took: cut (never rounded up) to the
// payment decimals, so that it is never more.
Money ProposedRefund(Money took, int decimals);
// A refund typed for lines that took `took`: refused "退货金额必须大于0！" and
// above what they took, naming it.
Outcome<> CheckRefund(Money refund, Money took);

struct PosReturn {
    QString saleNo;
    QList<PosReturnLine> lines; // read for their sold line and quantity only
    Money refund;               // what is paid back
    int paymentDecimals = 0;
};
struct PosReturnResult {
    QString docNo; // the return's "XT" number
    int lineCount = 0;
    Money goodsTotal; // Σ line amounts
    Money took;       // what the lines took of the bill
    Money proposed;   // took, cut to the payment decimals
    Money cost;       // Σ quantity × average cost
    QString account;  // the account that paid back
};
// Posts the return. Refused, nothing written: a held or unknown bill; no
// lines; a line not of the bill; a quantity not above 0; more of a goods than
// the bill sold, with what earlier returns took ("退货数量不能大于销售数量！");
// a refund refused by CheckRefund for what the lines took.
Outcome<PosReturnResult> PostPosReturn(const PostingContext& ctx, const PosReturn& r);

} // namespace pos
