#pragma once
// Goods lent to a customer: the lines of the lending document while it is
// entered and its save.
//
// The goods picker stages goods in the operator's own kzm_tempspxf rows;
// confirming copies them as lent lines (kzm_jhgl, jh_flag "j") under the
// document's "JH" number, which the window holds as a reservation of this
// copy of the program. Saving completes those lines (customer, warehouse,
// handler, note and the document's date) and takes the goods out of stock
// through the stock book; nothing else is posted: no sale, ledger, cash,
// journal or figures. Lending more than the stock on hand is accepted.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// The next "JH" number of the date ("yyyy-MM-dd"), reserved for this copy.
QString ReserveLendingNo(const QString& date);
// The document's date changed: the number stays when it is of that day,
// otherwise the lines move to the next number of the new day.
QString ChangeLendingDate(const QString& docNo, const QString& date);
// The document is left without saving: its number and lines are given up.
void GiveUpLendingNo(const QString& docNo);
int LendingLineCount(const QString& docNo);

// The picker's goods staged under the key (the lending window's number):
// quantity, no price (ts_dzl 1).
qint64 StageLendingLine(const PostingContext& ctx, const QString& key, const QString& goodsSn, Money qty);
// A change touches the key's own staged rows only.
void UpdateStagedLendingLine(const QString& key, qint64 id, Money qty);
// Copies the goods staged under the key, in the order staged, as lines of the
// document and empties the key's staging, in one transaction; the number of
// lines copied. Goods picked twice give two lines.
int MoveStagedToLending(const QString& key, const QString& docNo);
// The quantity of a line of the document (a line of another number, or of a
// saved document, is left alone); deleting it likewise.
void UpdateLendingLine(const QString& docNo, qint64 lineId, Money qty);
void DeleteLendingLine(const QString& docNo, qint64 lineId);
// The line dialog's confirmation: "数量不能为0或负数，重新输入！" for a
// quantity not above 0.
Outcome<> CheckLendingQty(Money qty);

struct Lending {
    QString docNo;
    QString customerCode;
    QString warehouseCode;
    QString handlerCode;
    QString date; // "yyyy-MM-dd": the lending date, stored in jh_rq of every line
    QString note;
};

// Saves the document, one transaction under the books' lock. Refused,
// nothing written: no lines "还没有添加商品信息，不能保存！", no handler
// "请选择经办人！", no warehouse "请选择仓库！"; then the shared checks (a
// customer, warehouse or handler that is not there, a number saved before or
// held by another copy). Each line takes its goods out of the warehouse
// (a missing stock row is made with −quantity at the goods' g_jj) and the
// goods total; the log "增加借货单<no>，共<n>种商品". Gives the number of lines.
Outcome<int> SaveLending(const PostingContext& ctx, const Lending& l);

} // namespace daily
