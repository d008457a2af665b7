/*
 * Books finished product coming back from a processor against its order. The read lambda loads the
 * order, decides whether money leaves an account, settles the number and describes the checks; the
 * second lambda writes the receipt, the cash entry, the order's totals, the month row, stock,
 * journal and log. They share order, docNo and paysFromAccount, which read must fill before the
 * second runs. Two amounts run side by side, the fee owed and the fee paid now, and each step
 * takes the one it needs.
 */
#include "production/engine/wfsh_posting.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "production/engine/documentkinds.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// found tells a missing order from one whose values are zero. operatorName is who entered the
// order (a_name), not who posts the receipt, and productPrice is the product's g_jj.
struct ReceivedOrder {
    bool found = false;
    QString product, processor, processorName, operatorName;
    Money qty, received, fee, productPrice;
};

ReceivedOrder ReadReceivedOrder(const QString& orderNo)
{
    Query q(QStringLiteral("ReceivedOrder"));
    // The left joins keep the order readable when its processor or product row is gone. Where a
    // code occurs twice, the ordering with limit 1 takes the lowest ids, so the result is one row
    // at most.
    q.setSql(QStringLiteral("select o.g_sn, o.ghs_sn, s.ghs_name, o.a_name, o.wf_sl, o.wf_shsl, o.wf_dj, g.g_jj "
                            "from kzm_wfjgd o left join kzm_ghsxx s on s.ghs_sn=o.ghs_sn "
                            "left join kzm_goods g on g.g_sn=o.g_sn where o.gl_djh=? order by o.id, s.id, g.id limit 1"),
             {orderNo});
    q.open();
    ReceivedOrder r;
    if (q.isEmpty()) return r;
    r.found = true;
    r.product = q.text(0, 0);
    r.processor = q.text(0, 1);
    r.processorName = q.text(0, 2);
    r.operatorName = q.text(0, 3);
    r.qty = Money::fromVariant(q.value(0, 4));
    r.received = Money::fromVariant(q.value(0, 5));
    r.fee = Money::fromVariant(q.value(0, 6));
    r.productPrice = Money::fromVariant(q.value(0, 7));
    return r;
}

} // namespace

Outcome<QString> PostOutsourcingReceipt(const PostingContext& ctx, const OutsourcingReceipt& receipt)
{
    OutsourcingReceipt r = receipt;
    r.note = SanitizeText(r.note.trimmed());
    QString docNo;
    ReceivedOrder order;
    bool paysFromAccount = false;
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        // A blank order number and an order that does not exist are refused with the same message,
        // both before a document number is taken.
        if (r.orderNo.trimmed().isEmpty()) return Outcome<DocumentToCheck>::Refused(QStringLiteral("单据中没有收货信息，不能保存！"));
        order = ReadReceivedOrder(r.orderNo);
        if (!order.found) return Outcome<DocumentToCheck>::Refused(QStringLiteral("单据中没有收货信息，不能保存！"));
        // Any amount other than zero brings in the account. With nothing paid no cash entry is
        // written and the fee stays owed.
        paysFromAccount = !r.paid.isZero();
        docNo = !r.docNo.isEmpty() ? r.docNo : NextDocNo(OutsourcingReceiptKind(), r.date.isEmpty() ? ctx.time : r.date);
        DocumentToCheck d{.docNo = docNo,
                          .date = r.date,
                          .warehouseCode = r.warehouseCode,
                          .handlerCode = r.handlerCode,
                          .accountCode = r.accountCode,
                          .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！")};
        // The fee paid now leaves the account the rule gives.
        if (paysFromAccount) {
            // Set only when money is paid, so a receipt without payment keeps the default account
            // handling of DocumentToCheck.
            d.accountOffer = AccountOffer::WhileCashBankKept;
            d.accountMissing = QStringLiteral("付款账户不存在，请重新选择付款账户！");
        }
        // Captures by reference and is called after read has returned. That works because r and
        // order belong to the enclosing function; a local variable of read must not be used in
        // here.
        d.checkFirst = [&](const DocumentParties&) -> Outcome<> {
            if (r.warehouseCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
            if (r.handlerCode.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
            // Zero and negative quantities are told apart only to give each its own message.
            if (r.qty.isZero()) return Outcome<>::Refused(QStringLiteral("收货数量不能为0！"));
            if (r.qty < Money()) return Outcome<>::Refused(QStringLiteral("收货数量必须大于0！"));
            // Partial receipts are allowed up to the ordered quantity: with 100 ordered and 60
            // received, 40 more passes and 41 is refused.
            if (order.received + r.qty > order.qty)
                return Outcome<>::Refused(QStringLiteral("收货数量与已收数量之和不能大于加工数量！"));
            return Outcome<>::Ok();
        };
        return d;
    };
    return RunPosting<QString>(OutsourcingReceiptKind(), read, [&](const DocumentParties& state) -> Outcome<QString> {
        // The fee owed for this receipt: 40 pieces at 2.5 make 100. If 30 is paid now, the receipt
        // stores both, the stock line and the journal take 100, and the cash entry, the order's
        // wf_sfje and the month row take 30.
        const Money payable = r.qty * order.fee;
        // 1. The receipt.
        ExecSql(QStringLiteral("insert into kzm_wfshd (gl_djh, ck_sn, ws_shrq, ws_sl, ws_bfsl, ws_yfje, ws_sfje, ws_note, "
                               "u_sn, a_name, gl_djh2) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)"),
                {docNo, r.warehouseCode, r.date, r.qty, payable, r.paid, r.note, r.handlerCode, ctx.operatorName,
                 r.orderNo});
        // 2. The fee paid: the account and its journal move together.
        if (paysFromAccount)
            if (const Outcome<> cash = PostCashEntry(ctx, {r.date, docNo, QStringLiteral("外发加工付款"), -r.paid,
                                                           state.handlerName, order.processor, order.processorName,
                                                           state.warehouseName, state.accountCode, r.note, state.accountName});
                !cash)
                return Outcome<QString>::Refused(cash.refusal());
        // 3. The order.
        ExecSql(QStringLiteral("update kzm_wfjgd set wf_flag='1', wf_sfje=round(coalesce(wf_sfje, 0)+?, 4), "
                               "wf_shsl=round(coalesce(wf_shsl, 0)+?, 4) where gl_djh=?"),
                {r.paid, r.qty, r.orderNo});
        // 4. The month row, before the stock moves: valued by the fee paid.
        MonthFigures month;
        // The same quantity goes into the stock total and into the outsourced share of the month,
        // so the two must be set together.
        month.stockQty = month.outsourcedQty = r.qty;
        month.stockValue = month.outsourcedCost = r.paid;
        // The first seven characters of the date name the month row, so a receipt of 2024-03-15
        // counts in 2024-03 whatever the order's own date.
        AddMonthFigures(r.date.left(7), r.warehouseCode, month);
        // 5. The product in (a new row at its g_jj), g_jgpl + 1.
        MoveStock(StockKind::OutsourcedIn, r.warehouseCode, {{order.product, r.qty, order.productPrice, payable}});
        // 6. Journal.
        MovementLine line{order.product, order.fee, r.qty, payable, Money(), order.operatorName, QString()};
        // The row is dated and numbered by the receipt and names its handler, while the line
        // inside carries the order's operator, the fee per unit as price and the fee owed as cost.
        AddMovementRows({QStringLiteral("ws"), docNo, r.date, state.handlerName, r.warehouseCode, state.warehouseName,
                         QString(), QStringLiteral("外发入库")},
                        {line}, ReadGoodsLabels({order.product}));
        // 7. Log.
        LogPosting(ctx, QStringLiteral("增加外发收货单") + docNo);
        return docNo;
    });
}

} // namespace production
