#pragma once
// Running figures that postings keep: the month rows of the stock summary, the
// day rows of the business figures, the partner ledger with its running
// balance and the partner's balance column, cash and bank balances, the
// handlers' counters; and a few reads and tidy-ups around them.
//
// Partners and accounts are always named by their codes, never by names
// (names may repeat). Routines that write run inside the caller's transaction
// when there is one (as a savepoint: they never commit it), and in their own
// transaction otherwise. Kinds of partner: "kh" customer, "ghs" supplier.
#include "core/document.h"
#include "core/money.h"

#include <QString>
#include <optional>

// The kinds numbering the partner ledger's own rows (kzm_ysyfk, by kind and
// day; no lines, no reservations): "YS" amounts customers owe and "YF"
// amounts owed to suppliers, the opening rows included; "SK" money received
// from customers and "FK" money paid to suppliers. The finance registers
// enter them and register the kinds at start-up.
const DocumentKind& ReceivableEntryKind();
const DocumentKind& ReceiptEntryKind();
const DocumentKind& PayableEntryKind();
const DocumentKind& PaymentEntryKind();
// The opening rows' kind of a side of the ledger: "YF" for "ghs", else "YS".
const DocumentKind& OpeningEntryKind(const QString& ledgerKind);

// Creates the month's rows of kzm_kcjs (one per warehouse, every figure 0,
// js_sl and js_zje the warehouse's stock quantity and value now) unless the
// month has rows already. Month "yyyy-MM"; throws a DbError for another form.
void EnsureStockMonth(const QString& month);
// The month's rows as above, and the row of one warehouse that joined the
// month later (a new warehouse, a warehouse whose rows were never made), opening
// with that warehouse's stock as it stands now.
void EnsureStockMonthRow(const QString& month, const QString& warehouse);
// Creates the day's row of kzm_tempyyfx (figures 0, a_name the operator)
// unless there is one. Day "yyyy-MM-dd"; throws a DbError for another form.
void EnsureAnalysisDay(const QString& day);

// The running balance before a new ledger entry: k_ljje of the partner's latest
// kzm_ysyfk row of the kind dated on or before `date` (a bare date includes
// every time of that day), latest by date, then id; with limitId > 0 only rows
// with a smaller id count. 0 when there is none.
Money LedgerBalanceBefore(const QString& partnerCode, const QString& kind, qint64 limitId, const QString& date);
// Where a new entry of the partner dated `date` falls in date then id order
// (after every row of that date, its id being the largest): the balance of
// the latest row dated on or before `date`, whether rows dated after it exist
// (which the entry moves) and whether those rows hold together with that
// balance (as far as LedgerHoldsFrom looks). One statement.
struct LedgerPosition {
    Money balanceBefore;
    bool laterRows = false;
    bool laterRowsHold = true;
};
LedgerPosition LedgerPositionOf(const QString& partnerCode, const QString& kind, const QString& date);

// Whether the partner's rows of the kind hold together at the place (date,
// id), that row included, as far as a posting there needs to know before it
// moves the rows after it by a difference: each of the nearest 32 rows from
// the place on, in date then id order, has the balance before the place plus
// what the rows up to it add (k_qcje + k_yfje − k_sfje), and the partner's
// balance column (kh_lwje, ghs_lwje) is its last row's balance. Rows further
// on are not read (a few index reads however long the partner's history):
// every writer of the ledger keeps them in line inside its transaction, and
// a shift keeps whatever error a row had as it was, so the postings leave
// such rows to a recomputation. One statement.
bool LedgerHoldsFrom(const QString& partnerCode, const QString& kind, const QString& date, qint64 id);

// Adds `delta` (an entry's difference: added, changed or taken off) to the
// running balance of each of the partner's rows of the kind that come after
// the place (date, id) in date then id order, and stores the last row's
// balance (0 when there is none) in kh_lwje or ghs_lwje. Returns that
// balance. On rows that hold together this gives what
// RecomputeLedgerFrom gives, writing only the later rows, found through
// their index. With id kAfterTheDate the place is after every row of the
// date. Throws a DbError for another kind.
constexpr qint64 kAfterTheDate = -1;
Money ShiftLedgerAfter(const QString& partnerCode, const QString& kind, const QString& date, qint64 id, Money delta);

// Recomputes k_ljje of the partner's rows of the kind from `date` on, in date
// then id order (each = previous + k_qcje + k_yfje − k_sfje, starting from the
// balance of the latest row before the date), and stores the last balance in
// kh_lwje (kind "kh") or ghs_lwje (kind "ghs") of the partner. Returns that
// balance. Throws a DbError for another kind.
Money RecomputeLedgerFrom(const QString& partnerCode, const QString& kind, const QString& date);

// Moves the balance yh_zje of the cash or bank account with code yh_sn: kind
// "cg" (money paid out) lowers it by the amount, "xs" (money received) raises
// it. Any other kind, or a code that matches no account, changes nothing and
// gives false. Writes no journal row.
bool AdjustBankAccount(const QString& accountCode, Money amount, const QString& kind);

// What the ledger of a side ("kh", "ghs") says of its partners over a
// period, as sums of its rows (exact): the balance before the period
// (`opening`), what the period's rows add (openings and amounts due, k_qcje +
// k_yfje), what they take off (money received or paid, k_sfje), and the
// balance at the period's end, which is opening + due − paid. Rows dated on
// the end day count whatever their time; an empty `from` starts with the
// partner's first row (opening 0), an empty `to` ends with its last, whatever
// its date. Every figure that says what a partner owes or is owed is read
// here, so that wherever it is shown it is one figure.
struct LedgerFigures {
    Money opening;
    Money due;
    Money paid;
    Money closing;
};
// One partner's figures. Throws a DbError for another kind.
LedgerFigures PartnerLedgerFigures(const QString& kind, const QString& partnerCode, const QString& from,
                                   const QString& to);
// The figures of every partner of the side with rows up to `to`, one row a
// partner, to join to a list of partners: k_ghskh, qcje (opening), yfje (due),
// sfje (paid), ljje (closing). Throws a DbError for another kind.
SqlText LedgerFiguresByPartnerSql(const QString& kind, const QString& from, const QString& to);
// The same figures joined to the partners a statement lists: `joins` are to
// be written after the partners' table in the statement's from clause, where
// their values (`params`) bind in turn; `codeColumn` is the partners' code as
// the statement names it (a column named by the program). The columns are
// expressions of the statement's select list, 0 for a partner without rows;
// `hasRows` is true for a partner LedgerFiguresByPartnerSql lists.
struct LedgerFiguresJoin {
    QString joins;
    SqlParams params;
    QString opening, due, paid, closing, hasRows;
};
LedgerFiguresJoin LedgerFiguresOfPartners(const QString& kind, const QString& from, const QString& to,
                                          const QString& codeColumn);
// The closing figure above as of the end of the day `to` (the whole history
// up to then) as a column of a statement over the side's partners: a scalar
// sub-select on the partner whose code is `codeColumn` (a column of the
// caller's statement, named by the program), null for a partner without rows
// up to then; its values: the kind and the day's end. Throws a DbError for
// another kind.
SqlText LedgerBalanceColumn(const QString& kind, const QString& codeColumn, const QString& to);
// The same balance joined to the partners a statement lists: `joins` are to
// be written after the partners' table in its from clause, where their values
// (`params`) bind in turn; `balance` is the column, null for a partner
// without rows up to then.
struct LedgerBalanceJoin {
    QString joins;
    SqlParams params;
    QString balance;
};
LedgerBalanceJoin LedgerBalanceOfPartners(const QString& kind, const QString& codeColumn, const QString& to);

// The side's ledger rows dated in the period (an empty `from`: from the
// first, an empty `to`: to the last), of one partner or, with an empty code, of every partner, as a
// statement to select from (give it an alias): k_ghskh, djh (the number),
// rq, k_djlx, k_djtxt, k_fkfs (the account of a money row), yfje (what the
// row made due: k_qcje + k_yfje), sfje (the money it took off: k_sfje), qcje
// (the opening amount of an opening row, else 0), dnote (k_note), u_sn,
// a_name, id. The lists of what was due and paid and of the money received
// or paid read these, so that they add up to the figures above. Throws a
// DbError for another kind.
SqlText LedgerRowsSql(const QString& kind, const QString& from, const QString& to, const QString& partnerCode = {});

// What a partner owes or is owed now, as the partner cards and panels, the
// receipt and payment windows, the register dialogs and the supplier list
// show it: over every posted row of the partner whatever its date (a
// document dated ahead is owed from when it is posted), so that unpaid is
// the balance the partner's balance column (kh_lwje, ghs_lwje) holds;
// payable what the rows added (openings and amounts due), paid what they
// took off, unpaid the balance (payable − paid). The captions say who
// owes whom ("未付金额" what the firm still owes the supplier, "未收金额" what
// the customer still owes the firm), so the balance is above zero in the
// usual case and below zero only when it runs against its caption (a
// supplier paid in advance, a customer's credit).
struct PartnerBalance {
    Money payable;
    Money paid;
    Money unpaid;
};
// None when no partner of the side has the code (or the kind is neither).
std::optional<PartnerBalance> PartnerBalanceOf(const QString& kind, const QString& partnerCode);
// The unpaid figure above as a column of a statement over the side's
// partners: a scalar sub-select on the partner whose code is `codeColumn` (a
// column of the caller's statement, named by the program); its value: the
// kind. Throws a DbError for another kind.
SqlText PartnerOwedColumn(const QString& kind, const QString& codeColumn);

// The handler's counters of purchase and sales documents (u_cgpl, u_xspl) + 1.
void CountStaffPurchase(const QString& staffCode);
void CountStaffSale(const QString& staffCode);

// Stock quantity of goods in a warehouse as text; without a stock row the
// goods' total g_kc; "0" when that is empty too.
QString StockQtyText(const QString& warehouseCode, const QString& goodsCode);
// Mode "all": the goods' total g_kc; otherwise the warehouse's quantity (no
// fall-back to the total); "0" when empty.
QString StockQtyTextOrAll(const QString& warehouseCode, const QString& goodsCode, const QString& mode);

// Ends the period-limited special prices whose end date g_js is before today.
void ResetExpiredSpecialPrices();
