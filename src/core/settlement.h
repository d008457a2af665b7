#pragma once
// Money received from a customer or paid to a supplier and spread over the
// partner's open documents: for one document, or automatically over the
// open documents in number order. The customer receipt (sales) and the
// supplier payment (purchasing) are one posting over their side's tables;
// each side's engine gives its SettlementSide and its kind of document.
//
// A settlement writes, in one transaction under the books' write lock:
//   the documents credited (amount received, a written-off amount, a dated
//   line appended to the note while the note still fits its 200 characters);
//   one allocation row per document credited (kzm_fkmx, fk_lx 1) and one per
//   document written off (fk_lx 0), which its deletion reads back;
//   the receipt or payment row(s) dated with the settlement's date;
//   the cash/bank journal row with the account's balance;
//   the partner's ledger row ("KF" 收款单 / "GF" 付款单, k_flag −1, the money
//   as paid, a write-off as a negative due) and the running balances after it;
//   the day and month figures a write-off moves; the log.
#include "core/document.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a settlement changes on a document it settles: amounts added to those
// stored, a note written over the stored one; the amounts and note not given
// stay as they are.
struct SettledDocumentChange {
    Money paid;                      // what has been received or paid
    std::optional<Money> due{};      // what is due
    std::optional<Money> discount{}; // the discount
    std::optional<QString> note{};
};
// The columns a side's documents keep what settlements change in: the table
// and its number, paid, due, discount and note columns.
struct SettledColumns {
    const char* table;
    const char* no;
    const char* paid;
    const char* due;
    const char* discount;
    const char* note;
};
// Updates the document numbered `docNo` by the change. The statement is kept
// for each table and set of columns changed (the callers name them with
// literals), so that a spread over many documents runs one statement the
// engine has prepared.
void UpdateSettledDocument(const SettledColumns& columns, const SettledDocumentChange& c, const QString& docNo);

// What the customer and supplier sides differ in: tables, columns, words.
struct SettlementSide {
    const PartnerTable* partners;
    QString ledgerKind;     // k_type: "kh" / "ghs"
    QString ledgerDocKind;  // k_djlx: "KF" / "GF"
    QString ledgerText;     // k_djtxt: "收款单" / "付款单"
    int cashSign;           // +1 money in, −1 money out
    QString cashKind;       // xj_dlx: "收款单收款" / "付款单付款"
    // The documents settled.
    QString docTable;       // the side's posted documents (sales, receipts)
    QString docNo;          // "gl_djh" / "j_sn"
    QString docPrefix;      // "XS" / "CJ"
    QString docDate;        // "ls_xsrq" / "j_jhrq"
    QString docDue, docPaid, docDiscount, docNote; // ls_yfje, ls_sfje, ls_yhje, ls_note
    // The returns, which make the automatic write-off unavailable.
    QString returnTable;    // the side's posted returns
    // The receipt or payment rows.
    QString rowTable;       // the side's receipt or payment rows
    QString rowPrefix;      // "kf" / "gf": kf_sn, kf_fkrq, kf_fkfs, kf_fkje, kf_note, kf_je
    // Words.
    QString verb;           // "收款" / "付款"
    QString docWord;        // "销售单" / "采购单"
    QString logText;        // "客户付款单" / "供货商付款单"
    QString notPositive;    // "收款金额不能为负数！" / "付款金额不能为负数！"
    QString shortfall;      // refusal of a shortfall of one document posted without a choice
    QString partnerShortfall; // the same of the spread, which falls short of what the partner owes
    bool writeOffMovesPurchases; // a single-document write-off lowers the purchase figures
    bool writeOffMovesProfit;    // an automatic write-off lowers the day's sales profit
    // The side's writer of its documents: the change above on document `docNo`.
    void (*changeDocument)(const QString& docNo, const SettledDocumentChange& c);
};

// How a shortfall (amount below what is owed) is settled.
enum class Shortfall {
    None,       // "1": no shortfall (or an overpayment)
    Prepayment, // "yfk": the rest drawn on the partner's prepayment (single document)
    WriteOff,   // "yh": the rest written off
    Owed,       // "qk": the rest stays owed
};

struct Settlement {
    QString partnerCode;
    QString documentNo;    // the document settled; empty for the automatic spread
    QString date;          // "yyyy-MM-dd": number, rows, journal and ledger
    Money amount;          // received or paid, above 0
    Shortfall choice = Shortfall::None; // needed when the amount is below what is owed
    QString method;        // kf_fkfs / gf_fkfs: the payment method's name
    QString accountCode;   // kzm_yhzh.yh_sn chosen; none while cash and bank are not kept (PostingAccount)
    QString handlerCode;   // kzm_user.u_sn
    QString note;          // the journal row's note
    QString warehouseCode{}; // the journal row's warehouse (automatic payments name the opener's)
    QString docNo{};       // the number the window reserved for it; none: the date's next number, taken under the lock
};

struct SettlementPosted {
    QString docNo;          // the receipt or payment number
    QString secondNo;       // the prepayment draw's row ("yfk"), else empty
    Money partnerBalance;   // afterwards
    QStringList credited;   // the documents credited, in order
};

// What is owed: for one document its due − paid (0 when it is not the
// partner's), for the automatic spread what the partner owes now
// (PartnerBalanceOf).
Money SettlementOutstanding(const SettlementSide& s, const QString& partnerCode, const QString& documentNo);
// What writing off the shortfall of `amount` writes off: what the document
// (or, for the spread, the open documents together) still owes after the
// amount, but never more than what the partner's ledger still has owed after
// it, so that the documents lose what the ledger loses; 0 when either is
// nothing.
Money SettlementWriteOff(const SettlementSide& s, const QString& partnerCode, const QString& documentNo, Money amount);
// Whether the automatic write-off is offered: the partner has no return, no
// receipt or payment row and no money entered in the register (收款登记,
// 付款登记).
bool AutomaticWriteOffAllowed(const SettlementSide& s, const QString& partnerCode);
// The open items shown beside the settlement: documents, returns and
// receipt or payment rows of the partner with something outstanding, by
// number (djh, kh_sn, yfje, sfje, wfje, yhje, name, dnote).
SqlText OpenItemsStatement(const SettlementSide& s, const QString& partnerCode);

// Posts the settlement under the next number of its date; a write-off writes
// off SettlementWriteOff. Refused, nothing written: an amount of 0 or less;
// no handler ("请选择经办人！"); a shortfall without a choice, a prepayment
// draw in the automatic spread, a write-off the partner's returns or rows rule
// out, a write-off of nothing; an unknown partner, document or account.
Outcome<SettlementPosted> PostSettlement(const PostingContext& ctx, const SettlementSide& s, const DocumentKind& kind,
                                         const Settlement& in);

// Inside a deletion of document `docNo`, before it reads the document's
// amounts: a settlement made for that document alone goes whole (its rows,
// cash rows with the account, ledger row, allocations, a write-off's
// figures); an automatic one that credited it keeps the money credited as
// prepayment and gives back its write-off. The document's amounts are
// restored to what its posting wrote.
void TakeBackSettlements(const PostingContext& ctx, const SettlementSide& s, const QString& docNo);

// A draw on the partner's prepayment that a posting of the side's own makes
// (a transfer sale paid short out of the customer's prepayment): one receipt
// or payment row "预存款支付" numbered `no`, of −amount and nothing credited,
// for document `docNo`, in the posting operator's name.
struct PrepaymentDraw {
    QString no;
    QString date;
    QString docNo;
    QString partnerCode;
    QString handlerCode;
    Money amount;   // drawn, above 0
    QString note;
};
void AddPrepaymentDraw(const PostingContext& ctx, const SettlementSide& s, const PrepaymentDraw& d);
// The draws above made for document `docNo` of partner `partnerCode`, which
// go with the document's deletion.
void DeletePrepaymentDraws(const SettlementSide& s, const QString& docNo, const QString& partnerCode);
// The customer receipt rows (kzm_khfk) dated as asked (kf_fkrq), which
// clearing a span of days deletes.
void DeleteDatedCustomerReceipts(const DatedRows& rows);
