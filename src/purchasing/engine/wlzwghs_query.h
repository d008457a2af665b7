#pragma once
// The statements of the accounts with suppliers: the documents of the chosen
// suppliers with the goods lines of one, the goods they supplied, the sales of
// the goods they supply, each supplier's purchases and payments of a period,
// the firm's payments and the events in date order. Every value is bound; a
// supplier keyword is matched literally in the form in which every search
// compares it (KeywordCondition). Every list counts the whole end day (the
// end date followed by " 23:59:59"), and a document whose handler or
// warehouse row is gone is listed with those names empty.
#include "core/dcomm.h"
#include "core/outcome.h"

#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// A tab's period and supplier text as typed.
struct SupplierQuery {
    QString supplierText;
    QString dateFrom; // "yyyy-MM-dd"
    QString dateTo;   // "yyyy-MM-dd", the whole day included
};

// The keyword of a supplier text: trimmed and sanitised; the picker's
// "全部供货商" and "当前列表供货商" mean every supplier.
QString SupplierKeyword(const QString& supplierText);

// "供货商所有单据": receipts and purchase returns (returns with their amounts
// negative, as stored) whose supplier's code, name or short code contains the
// keyword: djh, ghs_sn, ck_sn, rq, yfje, sfje, wfje, yhje, zflx ("进货支付" /
// "退货还款"), u_sn, dnote, a_name, ghs_name, ghs_jm, u_name, ck_name, dsort
// ("1" / "2"); newest first, receipts before returns of a day.
SqlText SupplierDocumentsSql(const SupplierQuery& q);
// The journal lines of one document in line order, with sl and zje the
// quantity and amount as the user reads them (a return's positive).
SqlText SupplierDocumentLinesSql(const QString& docNo);
// The caption above those lines: the number, the supplier, and the warehouse
// the goods came into ("CJ") or left from ("CT").
QString SupplierDocumentCaption(const QString& docNo, const QString& supplierName, const QString& warehouseName);

// "供货商供货情况", summary: per goods (not the discount goods, not disabled
// goods) the receipt and return journal rows of the suppliers whose code,
// short code or name contains the keyword, returns netted: g_sn, rq (the
// latest), sl, zje and the goods' g_name, g_jm, dw_name, gg_name, color_name,
// g_sccs, g_bz, g_kc; by goods code.
SqlText SupplySummarySql(const SupplierQuery& q);
// The same tab's journal: every journal row of the period whose partner code
// or name contains the keyword, with the receipt's note j_note; in row order.
SqlText SupplyJournalSql(const SupplierQuery& q);

// "供货商商品销售情况": the sales and customer returns of the goods whose
// recorded supplier matches the text (refused "请选择供货商！" without one),
// narrowed to the goods whose name, short code or code contains
// `goodsKeyword` when it is given. Summary per goods: g_sn, gname, dwname,
// ggname, colorname, xssl, xsje, xslr, lrl (margin in %), ghsname, ghsjm,
// gsccs, gbz, gkc; by goods code.
Outcome<SqlText> SupplierGoodsSalesSummarySql(const SupplierQuery& q, const QString& goodsKeyword = QString());
// The journal rows behind it (the supplier matched by name or short code),
// each with ghsname, ghsjm and its lrl; newest first.
Outcome<SqlText> SupplierGoodsSalesJournalSql(const SupplierQuery& q, const QString& goodsKeyword = QString());

// "供货商账务": one row per supplier whose name or short code contains the
// keyword (forbidden ones too, those without business with zeros): ghs_sn,
// ghs_name, ghs_jm; what the period's documents say: xsje (sales of its
// goods), xsthje (customer returns of them), xshjje, jhje (receipts less
// returns); and what the supplier's ledger says (core's ledger figures): qcje
// (owed before the period), ysje (made due in it), sfje (paid in it), qkje
// (owed at its end, qcje + ysje − sfje). `owingOnly` keeps the rows the firm
// still owes on ("只显示我方存在欠款的供货商账务").
SqlText SupplierAccountsSql(const SupplierQuery& q, bool owingOnly = false);

// "我方付款明细": the money paid in the period as the suppliers' ledgers hold
// it, one row per ledger row that took money off: a receipt's amount paid
// when posted, a return's refund received (negative), a payment spread over
// receipts and a register payment each with its whole amount; so the list
// adds up to sfje above. gl_djh, xj_rq, xj_dlx, je, u_name, a_name, xj_note,
// ghs_name, ghs_jm, ghs_sn, ck_name; newest first.
SqlText SupplierPaymentsSql(const SupplierQuery& q);

// "供货商事件跟踪": receipts ("采购进货"), returns ("采购退货"), the payments
// matched automatically ("付款自动匹配") and the register entries ("应付款登记",
// "期初应付", "付款登记") of every supplier in the period: djh, rq, zflx,
// yfje, sfje, wfje, yhje, dnote, u_name, a_name, ck_sn, ck_name, ghs_sn,
// ghs_name, ghs_jm; newest first. The supplier text filters the loaded rows,
// not the statement.
SqlText SupplierEventsSql(const SupplierQuery& q);

} // namespace purchasing
