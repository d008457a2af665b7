#pragma once
// The statements of the transfer sale window's query tab "调货销售查询": posted
// transfer sales of a period as documents with their lines, as a goods
// summary with every transfer line of the focused goods, and as movement
// journal rows with their transfer price and supplier; and what the three
// reprints of one transfer sale show ("销售单据", "调货销售单", "调货单").
//
// The keyword is trimmed and compared with the stored names in the one form
// of every search (KeywordCondition), literally ("%" and "_" are no wildcards); every value is bound; both ends of
// the period are included.
#include "core/dcomm.h"

#include <QHash>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

struct TransferSaleQuery {
    QString keyword;  // as typed
    QString dateFrom; // "yyyy-MM-dd"
    QString dateTo;   // "yyyy-MM-dd", the whole day included
};

// "单据表": the transfer sale headers with wfje (receivable − received), yfje
// (receivable + discount), kh_name, kh_jm, ck_name, u_name; keyword on
// number, customer name and short code; newest first.
SqlText TransferSaleDocumentsSql(const TransferSaleQuery& q);
// The lines of one transfer sale with goods code, name, unit, specification
// and the line's supplier name (ghs_name), in line order.
SqlText TransferSaleLinesSql(const QString& docNo);
// "汇总表": per goods, sl and zje over the lines of the transfer sales of the
// period (keyword as for the documents), with the goods' fields, by goods id.
SqlText TransferSaleGoodsSummarySql(const TransferSaleQuery& q);
// The posted transfer lines of one goods, of every date, with the sale's date
// (ls_xsrq), customer (kh_sn, kh_name) and the supplier's name (ghs_name), in
// line order.
SqlText TransferSaleGoodsLinesSql(const QString& goodsSn);
// "明细表": the sales journal rows of transfer lines, each beside its own line
// (a sale holding the goods twice shows each journal row once), with ls_dhdj,
// dhzje = ls_dhdj × ls_sl and the supplier's name ghsname; keyword on number
// and the journal's customer name; newest first.
SqlText TransferSaleJournalSql(const TransferSaleQuery& q);

// The reprints of a posted transfer sale.
enum class TransferReprint {
    Sale,         // "销售单据": the sales printout, the discount column showing 1
    TransferSale, // "调货销售单": the transfer lines by supplier and the sale
    Transfer      // "调货单": the transfer lines by supplier with the transfer total
};

struct TransferReprintData {
    SqlText lines;                     // the dataset (Q_GoodsPrin)
    QHash<QString, QString> variables; // the report variables
};

// What a reprint of the transfer sale `docNo` shows. The sales printout takes
// its customer variables from `customerCode` (the customer of the row the
// reprint was asked from); empty: the sale's customer. Nothing when the number
// is no posted transfer sale.
std::optional<TransferReprintData> TransferReprintFor(TransferReprint kind, const QString& docNo,
                                                      const QString& customerCode = {});
// The report template the window holds for a reprint.
QString TransferReprintTemplate(TransferReprint kind);

} // namespace sales
