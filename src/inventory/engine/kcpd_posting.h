#pragma once
// Stocktakes: counted quantities of goods in one warehouse, kept as open lines
// of kzm_kcpd under a "PD" number until the posting sets every counted stock
// to its count; and the stock sync, which brings every goods total back to
// the sum of its warehouse stocks.
//
// Every change here is one statement or one transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

// ---- Entry ----

// "PD" + the time as yymmddhhnnss, reserved for this copy of the program: a
// number that is used by a document or held by another copy is not handed out
// again; the next second is tried instead.
QString ReserveStocktakeNo(const PostingContext& ctx, const QDateTime& now = QDateTime::currentDateTime());

// A counted line as the entry dialog saves it.
struct StocktakeLine {
    QString docNo;
    QString goods;
    QString warehouseCode;
    QString date;  // "yyyy-MM-dd"
    Money count;
    QString note;  // the document's remark as it stands now
};

// A count must be a number of at least 0.
Outcome<> CheckStocktakeCount(Money count);
// Appends the line with the warehouse's book quantity now (kc_sl). Refused
// for a negative count, goods without a stock row in the warehouse, goods
// already counted in the document, or a warehouse or date other than those of
// the document's lines. Gives the line's id.
Outcome<qint64> AddStocktakeLine(const PostingContext& ctx, const StocktakeLine& l);
// Sets the count (and, with a note, the remark) of an open line.
Outcome<> ChangeStocktakeCount(qint64 id, Money count, const std::optional<QString>& note = std::nullopt);
// Deletes an open line; deletes the open lines of a document.
void DeleteStocktakeLine(qint64 id);
void DeleteStocktakeDocument(const QString& docNo);

// ---- The posting wizard ----

// Conditions of the open-document lists; empty fields set no condition.
struct StocktakeFilter {
    QString warehouseCode;
    QString operatorName;
    QString from, to; // "yyyy-MM-dd"; both empty: any date
};
// The open stocktake documents of the filter, one row a document (gl_djh,
// rq, ckname, aname, djsl, pdsl, dnote), by number; a bound left empty sets
// no condition on its side.
SqlText OpenStocktakeDocumentsSql(const StocktakeFilter& f);
// Rebuilds the wizard's selection (kzm_kcpdtemp under the wizard window's key)
// with one unticked row per open document of the filter (one transaction).
// Gives the number of rows.
int SearchStocktakeDocuments(const QString& key, const StocktakeFilter& f);
// Stores the tick of a row of the key's selection.
void TickStocktakeDocument(const QString& key, const QString& docNo, bool chosen);
int ChosenStocktakeDocuments(const QString& key);

// Posts the open lines of the ticked documents that have a stock row, in
// goods-code order (the last count of one goods and warehouse wins): each
// line posted, its stock set to the count, the goods total and the month row
// of its month and warehouse moved by the difference, valued at the stock
// row's cost, else the goods' g_jj, else 0; then empties the key's selection.
// One transaction. "请选择盘点单！" when nothing is ticked. Gives the lines
// posted.
Outcome<int> PostStocktake(const QString& key);
// The documents ticked in the key's selection, as a condition on the
// stocktake lines' number: "<alias>.gl_djh in (…)" with the key its one value.
SqlText ChosenStocktakeCondition(const QString& alias, const QString& key);

// ---- Stock sync ----

// A consistent copy of the live database, "系统数据库" + time stamp + ".Dat"
// in the backup folder or, without one, the data folder (the program's
// folder is not writable once installed); gives the file.
Outcome<QString> BackupBeforeStockSync();
// g_kc := Σ kc_sl of the goods (0 without stock rows), one statement in its
// own transaction.
void SyncGoodsStock();
// The sync as the window runs it: with `backupFirst` the backup above first,
// and no sync when it fails (refused with the backup's reason). Gives the
// backup file written (empty without one).
Outcome<QString> RunStockSync(bool backupFirst);

} // namespace inventory
