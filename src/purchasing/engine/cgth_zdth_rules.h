#pragma once
// The statements of the purchase document query: posted receipts as
// documents, as a goods summary and as movement-journal detail, over a period
// with a keyword and the optional warehouse and operator filters. Every value
// is bound; the keyword is matched literally, in the form in which every
// search compares it with the stored names (KeywordCondition).
#include "core/dcomm.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

struct PurchaseDocQuery {
    QString keyword;       // as typed
    QString dateFrom;      // "yyyy-MM-dd", both ends included
    QString dateTo;
    QString warehouseCode; // empty: every warehouse
    QString operatorName;  // empty: every operator
};

// "单据表": receipts with wfje (unpaid), ghs_name, ck_name, u_name and gtype,
// newest first; keyword on number, supplier name and short code.
SqlText ReceiptDocumentsSql(const PurchaseDocQuery& q);
// The lines of one receipt with their goods, in line order.
SqlText ReceiptLinesSql(const QString& receiptNo);
// "汇总表": per goods, sl and zje summed over the receipt lines of the period;
// keyword on receipt number and supplier name, short code and code.
SqlText ReceiptGoodsSummarySql(const PurchaseDocQuery& q);
// The journal rows of one goods under the summary (period and keyword as typed).
SqlText ReceiptGoodsJournalSql(const QString& goodsSn, const PurchaseDocQuery& q);
// "明细表": receipt rows of the movement journal; keyword on number and supplier name.
SqlText ReceiptJournalSql(const PurchaseDocQuery& q);

// The same over posted purchase returns, amounts and quantities shown the
// way round the user reads them (what goes back positive).
// "单据表": return headers with yfje (due back), sfje (received), wfje (still
// owed back), ghs_name, ck_name, u_name, gtype; newest first.
SqlText ReturnDocumentsSql(const PurchaseDocQuery& q);
// The lines of one return with their goods, in line order.
SqlText ReturnLinesSql(const QString& returnNo);
// "汇总表": per goods, sl and zje over the return lines of the period.
SqlText ReturnGoodsSummarySql(const PurchaseDocQuery& q);
// The return rows of the movement journal of one goods (any date), with sl and zje.
SqlText ReturnGoodsJournalSql(const QString& goodsSn);
// "明细表": return rows of the movement journal with sl and zje.
SqlText ReturnJournalSql(const PurchaseDocQuery& q);

} // namespace purchasing
