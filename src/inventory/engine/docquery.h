#pragma once
// The statements of the query tabs of the transfer window and of the loss and
// overflow window: posted documents of a period in three views (documents
// with their lines, goods summary with the documents of a goods item, every
// line), narrowed by the advanced filters. Every value is bound.
//
// Both lists join the staff table, so a document whose handler has no staff
// row is not listed. Transfer periods end at "<to> 23:59:59", loss and
// overflow periods at the plain date (stored dates carry no time).
#include "core/dcomm.h"
#include "inventory/engine/bsby_posting.h"

#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

// An empty code filters nothing.
struct TransferQuery {
    QString from, to;   // "yyyy-MM-dd"
    QString sending;    // ck_out
    QString receiving;  // ck_in
    QString handler;    // u_sn
};

// 单据表: headers with dcck (sending name), drck (receiving name), u_name; newest first.
SqlText TransferDocumentsSql(const TransferQuery& q);
// The lines of one transfer with the goods' names, by id.
SqlText TransferLinesSql(const QString& docNo);
// The lines of a transfer as they are entered and printed: the goods' names,
// pinyin code and sale price g_sj, zje = db_sl × g_sj; by id.
SqlText TransferPrintLinesSql(const QString& docNo);
// 汇总表: per goods code the sum sl of db_sl, with the goods' columns; by code.
SqlText TransferSummarySql(const TransferQuery& q);
// The documents of the summary's goods item: header columns, db_sl, g_sn, names.
SqlText TransferGoodsDocumentsSql(const TransferQuery& q, const QString& goods);
// 明细表: every line with its header's columns; newest header first.
SqlText TransferDetailSql(const TransferQuery& q);

struct LossQuery {
    LossKind kind = LossKind::Loss;
    QString from, to;
    QString warehouse;          // ck_sn
    QString handler;            // u_sn
    bool stocktakeOnly = false; // only headers noted "盘点库存报损"/"盘点库存报溢"; else every other note, none too
};

// The note a stocktake gives the losses and overflows it posts.
QString StocktakeNote(LossKind kind);

// Columns as named in each statement: rq (header date), dnote (note), sl, dj,
// zje (the line's quantity, price, amount), ck_name, u_name, a_name.
SqlText LossDocumentsSql(const LossQuery& q);
SqlText LossLinesSql(LossKind kind, const QString& docNo);
SqlText LossSummarySql(const LossQuery& q);
SqlText LossGoodsLinesSql(const LossQuery& q, const QString& goods);
SqlText LossDetailSql(const LossQuery& q);

// Captions naming the kind: "报损单号"/"报溢单号" …; `word` is "单号",
// "日期" or "数量".
QString LossCaption(LossKind kind, const QString& word);

} // namespace inventory
