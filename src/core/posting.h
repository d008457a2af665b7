#pragma once
// The steps every posting is made of. A document's posting (purchase receipt,
// return, sale, transfer, loss, production …) checks its document, writes its
// own header and composes these steps with plain values; the steps know the
// shared records and how each moves:
//
//   warehouse stock (kzm_kcsp) and goods totals (kzm_goods), with the moving
//   weighted average cost computed exactly in fixed point;
//   the movement journal (kzm_goodslist) and the daily goods changes (kzm_tempspbd);
//   the cash/bank journal (kzm_xjyh) with the account's balance;
//   the partner ledger (kzm_ysyfk) with its running balance, the partner's
//   balance column and the later rows of a back-dated entry;
//   the day's figures (kzm_tempyyfx) and the month's stock summary (kzm_kcjs);
//   the handler's counter and the operation log.
//
// The steps run inside the posting's transaction and never commit; a failing
// statement throws DbError and the caller's transaction takes everything back.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Who posts and when. Rows written by the posting carry operatorName (the
// audit of a pending document writes in the name of whoever saved it); the
// log row carries logOperator, who actually posts.
struct PostingContext {
    QString operatorName;
    QString logOperator;
    QString time; // "yyyy-MM-dd HH:mm:ss"

    // The logged-in operator, now.
    static PostingContext Current();
    // Rows in another operator's name; the log keeps the logged-in operator.
    static PostingContext OnBehalfOf(const QString& rowsOperator);
    // This context with its rows in another operator's name (the audit of a
    // waiting document); who logs and the time stay.
    PostingContext onBehalfOf(const QString& rowsOperator) const { return {rowsOperator, logOperator, time}; }
};

// The partner table a document names: suppliers or customers.
struct PartnerTable {
    QString table;      // "kzm_ghsxx"
    QString codeColumn; // "ghs_sn"
    QString nameColumn; // "ghs_name"
    QString missing;    // the refusal when the code is not there
    QString shortColumn{}; // the short code a keyword search also matches ("ghs_jm")
};
const PartnerTable& SupplierTable();
const PartnerTable& CustomerTable();

// How a window offers the cash or bank account its document pays from or
// into: while cash and bank are kept (the documents, the receipts and
// payments of the accounts windows, the till, the outsourcing receipt: their
// account selectors show only then), or always (the cash window, expenses and
// income, the money registers; a till return pays back from its sale's
// account).
enum class AccountOffer { WhileCashBankKept, Always };

// Cash and bank kept ("启用现金银行功能", kzm_xtcs.cs_xjyh), as the books hold it.
bool CashBankKept();

// The account a posting pays from or into (its yh_sn), the one rule of every
// posting that writes a cash row: the account the window chose where the
// window offers a choice (always, or while cash and bank are kept); the first
// account of the list (by id) where it offers none. The code may name no
// account (none chosen, or gone): the posting refuses then.
QString PostingAccount(const QString& chosen, AccountOffer offer);

// A document about to be posted: its number, date and the codes it names.
struct DocumentToCheck {
    QString docNo{};
    QString date{};
    const PartnerTable* partner = nullptr; // none for documents without a partner
    QString partnerCode{};
    QString warehouseCode{};
    QString handlerCode{};
    QString accountCode{};    // the cash or bank account the window chose, when it names one
    // For a document that pays from or into an account: how its window
    // offers the account, and the window's refusal when the account the rule
    // gives (PostingAccount) is not there. DocumentParties then holds that
    // account, the one the posting moves.
    std::optional<AccountOffer> accountOffer{};
    QString accountMissing{};
    QString headerTable{};    // the posted headers, where the number must not be yet (the kind's)
    QString headerNoColumn{};
    // When the header table also holds the lines being entered: the condition
    // that marks a saved row (the kind's).
    QString headerSaved{};
    // Further conditions of the document's own, each "select count(*) …"
    // text with its values; their answers come back in `extra`.
    QList<SqlText> extraCounts{};
    QString handlerMissing{}; // when set, the refusal for a handler that is not there
    // A document's own refusals that come before the shared ones (a window
    // that asks for the handler before the warehouse, in its own words).
    std::function<Outcome<>(const struct DocumentParties&)> checkFirst{};
    bool warehouseNeeded = true; // false for documents that move no stock (ledger and cash entries)
};

// What the posting needs to know before it writes, read in one statement.
struct DocumentParties {
    bool partner = false, warehouse = false, handler = false;
    bool posted = false;        // the number has a posted header
    bool heldElsewhere = false; // another copy of the program holds the number
    QString partnerName, warehouseName, handlerName;
    QString accountCode;        // the account the posting moves: the one chosen, or the one the rule gives
    QString accountName;        // empty when the document names no account or it is not there
    QList<bool> extra;          // each extra count above 0
};
DocumentParties ReadDocumentParties(const DocumentToCheck& d);

// The refusals every posting makes first, in this order: the document's own
// first checks (checkFirst), a date that is not
// "yyyy-MM-dd", an empty number, a partner or warehouse (when needed) that is not there, a
// handler that is not there (when the document asks), an account that is not
// there (a document that pays or receives), a number posted before or held by
// another copy.
Outcome<> CheckDocumentParties(const DocumentToCheck& d, const DocumentParties& p);

// The moving weighted average after `qty` at `price` for `amount` come into a
// stock of `stockQty` at `cost`: (stockQty × cost + amount) / (stockQty + qty)
// + 0.0005, rounded to cents with an exact half going to the even digit; the
// price itself when stock and quantity add up to exactly zero. Computed on the
// exact values, without binary fractions.
Money MovingAverage(Money stockQty, Money cost, Money qty, Money price, Money amount);

// One line moving the stock of a warehouse.
struct StockMove {
    QString goods;
    Money qty;           // into the warehouse positive, out of it negative
    Money price;         // the line's unit price
    Money amount;        // the line's amount (only read when `averaged`)
    bool averaged = false; // goods bought in: the cost becomes the moving average
    Money sold;          // added to the sold quantity kc_xssl
    Money newRowCost;    // cost of a stock row made for goods the warehouse never held
    bool replacesCost{}; // the cost becomes the line's price (goods produced)
    bool presetCost{};   // a row made costs the goods' preset purchase price g_jj instead of newRowCost
    std::optional<Money> preset{}; // g_jj as the caller read it (else read when a row is made at it)
};

// kzm_kcsp of the warehouse, line by line in the given order (two lines of
// one goods: the second works on the result of the first). An averaged line
// moves kc_cbj to the moving average over kc_sl, a line that replaces the
// cost sets it to its price; any other line leaves the cost as it is. A goods without a stock row gets one: kc_sl the quantity,
// kc_cbj the price (averaged), the goods' preset purchase price (presetCost;
// read only for the goods that need it) or newRowCost, kc_xssl the sold quantity.
void MoveWarehouseStock(const QString& warehouse, const QList<StockMove>& lines);

// One line moving the goods' totals.
struct GoodsMove {
    QString goods;
    Money qty;           // g_kc moves by it
    Money price;
    Money amount;
    bool averaged = false; // g_pjjj becomes the moving average over g_kc
    int purchaseUses = 0;  // g_cgpl +
    int saleUses = 0;      // g_xspl +
    QString supplier;      // non-empty: g_scjj = price and ghs_sn = supplier
    int producedUses{};    // g_jgpl +
    int consumedUses{};    // g_plpl +
    bool replacesPrices{}; // g_jj and g_cbj become the price (goods produced)
    bool replacesPresetPrice{}; // g_jj alone becomes the price (outsourced materials adjusted)
};

// kzm_goods, line by line in the given order as above.
void MoveGoodsTotals(const QList<GoodsMove>& lines);

// The document a journal row belongs to: its kind, number and date, the
// handler, warehouse and partner with their names as the tables hold them.
struct MovementDocument {
    QString flag;        // gl_flag: "cj", "ct", "xs" …
    QString docNo;
    QString date;
    QString handlerName;
    QString warehouseCode;
    QString warehouseName;
    QString partnerCode;
    QString partnerName;
};

struct MovementLine {
    QString goods;
    Money price;
    Money qty;
    Money amount;
    Money profit;        // gl_lr
    QString operatorName; // a_name of the line
    QString serials;     // g_xlh
    QString batch{};     // t_ph: the line's order or batch number (null when empty)
    std::optional<Money> remaining{}; // gl_sysl when it is not the quantity
};

// What the journal and change rows copy from a goods row: its name, short
// code, unit, specification and colour; by goods code, for the goods that exist.
struct GoodsLabel {
    QString name, shortCode, unit, spec, colour;
};
using GoodsLabels = QHash<QString, GoodsLabel>;
// Reads "<selectWhere> g_sn in (…) order by id", `selectWhere` ending in
// "where [conditions and] " (a literal: its kept statement is found by it), with
// `first` (when given) bound before the goods' codes; `row` is called on
// every row.
void ReadForGoods(const QString& selectWhere, const QString* first, const QStringList& goods,
                  const std::function<void(const Statement&)>& row);

// The labels of those of the goods that exist (one statement). A posting
// whose own line query joins the goods rows builds them from that instead.
GoodsLabels ReadGoodsLabels(const QStringList& goods);

// One kzm_goodslist row per line, the goods' label copied into it; a line of
// goods without a label (goods that no longer exist) gets none. gl_sysl is
// the quantity (or the line's `remaining`), gl_fdmc empty, gl_dqkc 0.
void AddMovementRows(const MovementDocument& doc, const QList<MovementLine>& lines, const GoodsLabels& labels);

// One daily goods change (kzm_tempspbd): quantities by kind.
struct DailyChange {
    QString goods;
    Money purchased;        // t_cg
    Money purchaseReturned; // t_ct
    Money processed;        // t_cj
    Money sold;             // t_xs
    Money saleReturned;     // t_xt
    Money counterSold;      // t_xj
};

// One kzm_tempspbd row per change dated `date`, the goods' name from its
// label (changes of goods without a label are left out), a_name the context's.
void AddDailyChanges(const PostingContext& ctx, const QString& date, const QList<DailyChange>& changes,
                     const GoodsLabels& labels);

// One cash/bank journal row, written also for an amount of 0, and the
// account's balance moved by the same signed amount (money received
// positive, paid out negative). The row names the account as kzm_yhzh holds
// it; an account code that matches no account is refused, naming the
// document: no money is booked on no account.
struct CashEntry {
    QString date;
    QString docNo;
    QString kind;        // xj_dlx: "采购进货", "商品销售" …
    Money amount;        // xj_je
    QString handlerName;
    QString partnerCode;
    QString partnerName;
    QString warehouseName;
    QString accountCode; // kzm_yhzh.yh_sn (PostingAccount)
    QString note;
    // The account's name as the posting's parties read it
    // (DocumentParties::accountName), so the cash step reads nothing of its
    // own; empty: the step reads it by the code.
    QString accountName{};
};
Outcome<> PostCashEntry(const PostingContext& ctx, const CashEntry& e);
// What an entry put on an account, given back instead when the entry has no
// journal row to take it back from (a row lost, or never written).
struct UnjournaledCash {
    QString accountName;
    Money amount; // what the entry added to the account
};
// Writes a document's journal row again with the entry's values (anew when
// it has none) and moves the entry's account by its amount; the row's old
// amount goes back first to the account it was booked on (the first account
// of the row's name). Refused as PostCashEntry refuses.
Outcome<> RepostCashEntry(const PostingContext& ctx, const CashEntry& e,
                          const std::optional<UnjournaledCash>& unjournaled = std::nullopt);
// Deletes a document's journal rows (none for an empty number); the accounts
// they moved are given back by the caller.
void DeleteCashEntries(const QString& docNo);
// Takes a document's cash rows back: each row's amount off the account it
// was booked on (the rows keep the account's name; the first account of that
// name), then the rows deleted.
void TakeBackCashRows(const QString& docNo, const std::optional<UnjournaledCash>& unjournaled = std::nullopt);

// One row of the partner ledger.
struct LedgerEntry {
    QString kind;        // "ghs" supplier, "kh" customer
    QString partnerCode;
    QString handlerCode;
    QString account;     // k_fkfs
    Money due;           // k_yfje
    Money paid;          // k_sfje
    Money discount;      // k_yhje
    Money opening;       // k_qcje
    QString docKind;     // k_djlx: "CJ", "CT", "XS" …
    QString docText;     // k_djtxt
    QString note;        // trimmed before it is stored
    QString date;
    QString docNo;
    int flag = 1;             // k_flag: 1 for rows that add a due amount, -1 for money received or paid
    bool countPartner = true; // the document counts on the partner (ghs_pl / kh_pl); register entries do not
};

// Appends the row with its running balance (the balance of the partner's
// latest row dated on or before the date, plus opening + due − paid), counts
// the document on the partner (ghs_pl / kh_pl + 1) when asked and brings the
// rows dated later and the balance column in line by adding the row's
// opening + due − paid to them (recomputing them when they did not hold
// together). Returns the partner's balance afterwards.
Money PostLedgerEntry(const PostingContext& ctx, const LedgerEntry& e);

// The values a change of a ledger row sets; its partner, kind, number and
// kind of row stay.
struct LedgerRowChange {
    QString handlerCode; // u_sn
    QString account;     // k_fkfs
    Money due;           // k_yfje
    Money paid;          // k_sfje
    Money discount;      // k_yhje
    Money opening;       // k_qcje
    QString note;        // trimmed before it is stored
    QString date;        // k_rq
};
// A ledger row as it is stored.
struct LedgerRow {
    qint64 id = 0;
    QString kind, partnerCode, docNo, docKind, date, account, handlerCode, note;
    Money due, paid, discount, opening, balance;
};
// The row with the id; nullopt when there is none.
std::optional<LedgerRow> ReadLedgerRow(qint64 id);
// Sets the row's values (a_name the context's operator) and brings the
// partner's running balances in line by the row's difference: in its place,
// the row and the rows after it move by it; a row whose date changes is taken
// out of its old place and entered at the new one (the rows it passed move
// back, the rows after its new place forward); and the partner's balance.
// Rows that did not hold together (LedgerHoldsFrom) are recomputed from the
// earlier date instead. Returns the balance; nullopt when the row is gone.
std::optional<Money> ChangeLedgerEntry(const PostingContext& ctx, qint64 id, const LedgerRowChange& c);
// Deletes the row, takes what it added off the balances of the partner's
// rows after it (recomputes them when they did not hold together), and
// stores the partner's balance (0 when no row is left).
// Returns the balance; nullopt when the row is gone.
std::optional<Money> DeleteLedgerEntry(qint64 id);

// Adds `amount` to the due (k_yfje) of the ledger rows of the kind ("kh" or
// "ghs") and kind of row that the settlement `docNo` wrote, and recomputes
// the partner's rows from the date of the first of them: a write-off taken
// back is owed again. Gives that date; empty (nothing recomputed) when the
// settlement has no such row.
QString AddToLedgerDue(const QString& kind, const QString& partnerCode, const QString& docNo, const QString& docKind,
                       Money amount);

// The year-end carry-forward: every row of the partner ledger gives way to
// one opening row per partner whose stored balance (ghs_lwje / kh_lwje) is
// not 0 — "期初金额" for the balance, dated 2013-01-01, a_name `operatorName`,
// numbered by the side's opening entries ("YF" / "YS").
void CarryLedgerForward(const QString& operatorName);

// What taking a document's ledger rows back does to the partner's count of
// documents (kh_pl / ghs_pl): lowered by one per row, or left as it stands
// (a supplier's count keeps the documents it once had).
enum class PartnerCount { Lowered, Kept };

// Takes a posted document's rows of the kind ("kh" or "ghs") and document
// kind ("XS", "XT", "CJ" …) off the partner's ledger: the rows deleted, the
// partner's count of documents as asked, what each row added taken off the
// balances of the rows after it (each row's own date and id place it); rows
// that did not hold together (LedgerHoldsFrom) recomputed instead, and so are
// the rows from `date` on when the document has none. Returns the partner's
// balance.
Money TakeBackLedgerRows(const QString& kind, const QString& partnerCode, const QString& docNo,
                         const QString& docKind, const QString& date, PartnerCount count = PartnerCount::Lowered);

// The movement journal rows of a document: its kind of row (gl_flag) and number.
void DeleteMovementRows(const QString& flag, const QString& docNo);
// The movement journal rows of a kind of row that other documents wrote for
// an order: the rows whose order number (t_ph) is `orderNo`.
void DeleteOrderMovementRows(const QString& flag, const QString& orderNo);

// The dated rows that closing a year or clearing a span of days takes away:
// every row dated in or before the year (the date's first four characters
// compared with "yyyy"), or every row dated from the first day to the end of
// the last (stored dates with a time of day included). The owner of a table
// asks for the condition on its own date column; the values are bound.
// A table of month rows ("yyyy-MM") asks with onMonths: a span of days takes
// the months lying wholly inside it (none when it holds no whole month), a
// year the months of that year and before.
class DatedRows {
public:
    static DatedRows UpToYear(const QString& year);
    static DatedRows Between(const QString& from, const QString& to);
    SqlText on(const char* dateColumn) const;
    std::optional<SqlText> onMonths(const char* monthColumn) const;

private:
    bool upToYear_ = false;
    QString first_, last_;
    QString firstMonth_, lastMonth_; // empty when the span holds no whole month
};
// The movement journal rows dated as asked (gl_kdrq).
void DeleteDatedMovementRows(const DatedRows& rows);
// Σ gl_sl and Σ (gl_zje − gl_lr) of those rows: the quantity and the cost
// the posting recorded; and Σ gl_zje of the rows of goods other than the
// discount goods: the amount the lines moved into or out of stock.
struct RecordedMovement {
    Money qty;
    Money cost;
    Money goodsAmount;
};
RecordedMovement ReadRecordedMovement(const QString& flag, const QString& docNo);

// The day's business figures (kzm_tempyyfx), the day's row made when missing.
struct DayFigures {
    Money purchaseQty, purchaseAmount;
    Money saleQty, saleAmount, saleCost, saleProfit;
};
void AddDayFigures(const PostingContext& ctx, const QString& date, const DayFigures& f);

// The month's stock summary row of a warehouse (kzm_kcjs), the month's rows
// made when missing (from the stock as it stands before the posting moves it).
struct MonthFigures {
    Money stockQty, stockValue;          // js_sl, js_zje
    Money purchaseQty, purchaseAmount;   // js_cgsl, js_cgje
    Money saleQty, saleAmount;           // js_xssl, js_xsje
    Money saleProfit, saleCost;          // js_xslr, js_xscb
    Money producedQty, producedCost;     // js_jgsl, js_jgcb
    Money outsourcedQty, outsourcedCost; // js_wfsl, js_wfcb
};
void AddMonthFigures(const QString& month, const QString& warehouse, const MonthFigures& f);
// The month rows dated as asked (js_rq, the month "yyyy-MM"): on a span of
// days, those of the months wholly inside it.
void DeleteDatedMonthFigures(const DatedRows& rows);

// A row of the expense and income journal (kzm_yyfy) that a stock posting
// books its difference in: losses, overflows, split and bundle differences.
struct ExpenseEntry {
    QString date;     // fy_rq
    QString type;     // fy_lx: "商品报损支出", "拆分成本差额" …
    Money amount;     // fy_je, signed as the document books it
    QString handler;  // u_sn
    QString note;     // fy_note
    QString side;     // fy_sc: "费用" or "收入"
};
// Writes the row in the posting operator's name; nothing for an amount of 0.
void AddExpenseEntry(const PostingContext& ctx, const ExpenseEntry& e);

// The handler's counter of documents.
enum class HandlerCounter { Purchase, Sale };
void CountHandler(const QString& staffCode, HandlerCounter counter);
// Takes one document off the handler's counter, as a deleted document's.
void UncountHandler(const QString& staffCode, HandlerCounter counter);

// The operation log row of the posting: its time, who posts, the text.
void LogPosting(const PostingContext& ctx, const QString& text);
