#pragma once
// The stock book: how each kind of document moves the stock records.
//
// Every posting that moves goods (sales, customer returns, transfers, losses
// and overflows, splits and bundles, production, counter sales …) moves them
// through these routines, which compose the shared posting steps: the stock
// row of (goods, warehouse) in kzm_kcsp, the goods totals in kzm_goods, the
// month row of (month, warehouse) in kzm_kcjs and the day row in kzm_tempyyfx.
// They run inside the posting's transaction and never commit.
//
// Quantities and amounts are given as the document shows them (positive for
// an ordinary line); the kind decides the sign. A kind's line for goods the
// warehouse never held makes its stock row (the "new row" rule below).
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QList>
#include <QString>

enum class StockKind {
    PurchaseReceipt, // + warehouse, + goods, moving average cost; new row at the line price
    PurchaseReturn,  // − warehouse, − goods; new row at the line price
    Sale,            // − warehouse (kc_xssl +), − goods, g_xspl + 1; new row: −q at the goods' g_jj, sold q
    CustomerReturn,  // + warehouse (kc_xssl −), + goods, g_xspl + 1; new row: q at g_jj (0 without), sold −q
    Loss,            // − warehouse, − goods; new row at the line price
    Overflow,        // + warehouse, + goods; new row at the line price
    StockIn,         // + warehouse, + goods (split results, bundles, production in); new row at the line price
    StockOut,        // − warehouse, − goods (split sources, components, materials); new row at the line price
    // Production: the cost of the warehouse row (kc_cbj) and the goods' g_jj
    // and g_cbj become the line's unit cost, never averaged; g_jgpl + 1 per line.
    Produced,           // + warehouse, + goods (processing orders, production in); new row at the line price
    ProductionReturned, // − warehouse, − goods (production return); new row: −q at the line price
    // Materials a processing order consumes: − warehouse, − goods, g_plpl + 1
    // per line, the cost stays; new row: −q at the line price, so g_kc stays
    // the sum of the warehouse rows.
    Consumed,
    // Department requisitions and returns: the cost of the warehouse row and
    // the goods' g_jj and g_cbj become the line's unit cost; no counter moves.
    Requisitioned,      // − warehouse, − goods; new row: −q at the line price
    DepartmentReturned, // + warehouse, + goods; new row at the line price
    // Outsourced processing: products received back from the processor come
    // in at the cost their warehouse row has (a new row at the line price,
    // the product's g_jj); materials sent or taken back after the order
    // (a negative quantity comes back in) go out with g_jj becoming the
    // line's unit cost. Both add one to g_jgpl per line.
    OutsourcedIn,     // + warehouse, + goods; new row at the line price
    MaterialAdjusted, // − warehouse, − goods; new row: −q at the line price
    // Goods lent to customers: they leave stock when lent and come back or are
    // sold later; no cost moves and no figures are kept for the lending.
    LentOut,  // − warehouse, − goods; new row: −q at the goods' g_jj
    LentBack, // + warehouse, + goods; new row: q at the goods' g_jj
    // Lent goods turned into a sale: the goods left stock when lent, so only
    // the sold quantity kc_xssl + q and g_xspl + 1 move; a missing row is made
    // with no stock at g_jj, sold q.
    LentSold,
};

// One line of a document as it moves stock.
struct StockLine {
    QString goods;
    Money qty;    // as on the document
    Money price;  // the line's unit price
    Money amount; // the line's amount (purchase receipts average by it)
    // The goods' preset purchase price g_jj as the posting read it with its
    // lines: a stock row made for a sale, a return or lent goods costs it,
    // without reading it again.
    std::optional<Money> preset{};
};

// Moves the warehouse's stock rows and the goods totals by the lines of one
// document of the kind, line by line in the given order (two lines of one
// goods: the second works on the result of the first). `supplier` is the
// supplier of purchase kinds: their goods take it with the line price as the
// last purchase. Goods that no longer exist move no totals.
void MoveStock(StockKind kind, const QString& warehouse, const QList<StockLine>& lines,
               const QString& supplier = QString());

// Takes a posted document's figures off its day and month rows, as its
// journal rows (gl_flag `journalFlag`) recorded them — whatever the goods
// cost today — and `amount`, the business amount the posting added,
// positive. A sale or customer return: the quantity and the cost of its
// rows; `amount` its receivable or the amount due back. A purchase receipt
// or return: the quantity and the stock value of its rows (the discount
// goods moving none); `amount` the receipt's payable or the refund the
// return received. Call it before the journal rows are deleted.
void TakeBackStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                          const QString& journalFlag, const QString& docNo, Money amount);

// What happens to the goods' use counters when a document is taken back.
enum class ReversedCounters {
    Kept,     // the counters stay (production in and return, department documents)
    Restored, // each line takes back what its posting added: g_cgpl, g_xspl, g_jgpl (a produced, outsourced or
              // adjusted line), g_plpl (a consumed line) (processing and outsourced orders, purchases and their
              // returns, sales and customer returns)
};

// Takes back what MoveStock(kind, …) moved for the lines of a deleted
// document: the warehouse rows, the sold quantity and the goods totals move
// the other way, line by line; the use counters as asked. Cost prices,
// averages, g_jj and a purchase's last price and supplier stay as they are (what the posting replaced is not
// restored). A row the warehouse no longer has is made with the reversed
// quantity — at the goods' preset purchase price g_jj for sales and customer
// returns, at the line's price otherwise — so the goods total stays the sum
// of the warehouse rows. Sales and customer returns move the stock batches
// (kzm_tkc) of the warehouse as well: a sale's quantity goes into the goods'
// first batch (none: nothing), a return's comes out of its batches in order
// until it is taken or they are empty.
void ReverseStock(StockKind kind, const QString& warehouse, const QList<StockLine>& lines,
                  ReversedCounters counters = ReversedCounters::Kept);

// A transfer dated `date` between two warehouses: out of `from`, into `to` at
// the cost of the sending row as it stood before the transfer (the line's price
// for goods the sending warehouse never held); a row the receiving warehouse
// lacks is made with that cost. The goods totals stay. The value moved,
// Σ qty × the sending cost, leaves the sending warehouse's month row and
// enters the receiving one's (both made first when missing). Returns it.
Money TransferStock(const QString& date, const QString& from, const QString& to, const QList<StockLine>& lines);

// What one document adds to the month row of its warehouse and to its day.
struct KindFigures {
    Money qty;    // Σ of the lines' quantities
    Money value;  // the stock value moved (sales and returns: Σ qty × g_pjjj; purchases: the amounts)
    Money amount; // the business amount: sales the stored receivable, purchases their amount
};

// Adds the document's figures with the kind's signs to the month row of
// (month of `date`, warehouse) — production kinds to the processed quantity
// and cost js_jgsl/js_jgcb as well —, the month's rows made when missing, for this
// warehouse too when the month has rows of the others (opening with the stock
// as it stands, so call it before the stock moves), and to the day row for the
// kinds that keep day figures (purchases, their returns, sales and customer
// returns). Sales figures: amount, cost = value, profit = amount − value.
void AddStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                     const KindFigures& f);

// Takes a document's figures back out of the month row of (month of `date`,
// warehouse) and its day: AddStockFigures with every figure negated. Call it
// before ReverseStock, for the month row opens with the stock as it stands.
void ReverseStockFigures(const PostingContext& ctx, StockKind kind, const QString& date, const QString& warehouse,
                         const KindFigures& f);

// When the books do not allow selling without stock (cs_kc off), refuses a
// document of a kind that takes goods out of `warehouse` whose lines would
// take the warehouse's stock of a goods below zero: "商品<name>库存不足，当前库存<qty>".
// Lines of one goods add up; a goods without a stock row there has none.
// Reads the setting and the stock inside the posting's transaction, under the
// books' write lock, so that two workstations cannot both take the last
// piece. Kinds that bring goods in always pass.
Outcome<> CheckStockOut(StockKind kind, const QString& warehouse, const QList<StockLine>& lines);

// Σ qty × g_pjjj of the lines: the cost of sales and customer returns (goods
// that no longer exist count 0).
Money AverageCostOf(const QList<StockLine>& lines);

// ---- Stock entered outside documents ----
// The stock rows (kzm_kcsp), the goods totals (g_kc), the journal (kzm_goodslist)
// and the month rows (kzm_kcjs) are written by the stock book and the posting
// steps alone; what enters or leaves stock without a document goes through
// the routines below, inside the caller's transaction.

// The opening stock of a goods in a warehouse (期初建账), as it is entered.
struct OpeningStockRows {
    QString goods, warehouse, date;
    Money qty, cost;
    Money average; // the goods' average cost g_pjjj with the entry in it
};
// Enters it: the stock row (kc_sl the quantity, kc_cbj the cost), its
// journal row (flag "cj" without a number, the partner "期初建账", the books'
// first staff member as handler, the context's operator) and the goods' total
// g_kc + quantity, g_jj and g_scjj the cost, g_pjjj the average. The month's
// figures are the caller's (AddMonthFigures, before the rows are written).
void AddOpeningStockRows(const PostingContext& ctx, const OpeningStockRows& r);
// Enters it again: the stock row and its journal row take the new quantity
// and cost; with `movesGoods` the goods' total moves by `qtyChange` and its
// prices become those of the entry as above.
void ChangeOpeningStockRows(const OpeningStockRows& r, Money qtyChange, bool movesGoods);
// Takes it out: the stock row and its journal row go, the goods' total falls
// by `qty` (the quantity the row held).
void DeleteOpeningStockRows(const QString& goods, const QString& warehouse, Money qty);

// The opening quantity of a goods just added to the goods list: the month's
// figures of its warehouse (month "yyyy-MM") as a purchase of `qty` at
// `cost`, then its stock row and the goods' total g_kc + qty.
void AddNewGoodsStock(const QString& goods, const QString& warehouse, const QString& month, Money qty, Money cost);

// The cost price kc_cbj of a goods' stock row in a warehouse, set by hand;
// gives how many rows changed.
int SetStockRowCost(const QString& goods, const QString& warehouse, Money cost);

// The goods' totals g_kc made the sum of their warehouse rows; a goods
// without any gets 0 or keeps its total, as asked.
enum class GoodsWithoutStockRows { Zeroed, Kept };
void SyncGoodsTotals(GoodsWithoutStockRows others);
