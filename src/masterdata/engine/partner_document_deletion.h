#pragma once
// The reversal steps a deletion of a posted partner document shares, whether
// a supplier's (purchase receipt, purchase return) or a customer's (sale,
// customer return): its header read back, then — inside the caller's one
// transaction — the day and month figures as its journal rows recorded them,
// the day's goods changes, the stock, the cash row, the partner's ledger, the
// handler's count, the journal rows, the lines and the header taken back.
#include "core/money.h"
#include "core/posting.h"
#include "core/stockbook.h"

#include <QString>
#include <optional>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// Where a kind of posted document keeps its header and lines (table and
// column names, and header expressions; they come from the program), read by
// the steps below; the document itself is deleted by its kind's writer.
struct PostedDocumentTables {
    StockKind kind;
    const char* header;        // header table
    const char* number;        // header number column
    const char* lines;         // lines table
    const char* lineNumber;    // lines number column
    const char* date;          // header date column
    const char* amount;        // header amount the posting added (a return keeps it negative)
    const char* transfer;      // header expression: 1 for a document of a transfer sale
    const char* transferOther; // header expression: the other number of that transfer
    const char* lineQty;       // line quantity column
    const char* linePrice;     // line price column
    const char* lineAmount;    // line amount column
    const char* journalFlag;   // gl_flag of its journal rows
    const char* ledgerKind;    // k_djlx of its ledger row
    const char* logText;
    Money DailyChange::*figure; // the goods change its lines recorded
    bool everyGoodsLine;        // recorded on every line but the discount goods (else on the lines bringing goods in)
    bool amountNegative;        // the header keeps the amount negative
    // The kind's writer: deletes the document's header and lines.
    void (*deleteDocument)(const QString& docNo);
};

// The partner's side of such a deletion.
struct PartnerDeletionSide {
    const char* partnerColumn; // the header's partner code column
    const char* ledgerType;    // k_type of the ledger rows
    PartnerCount ledgerCount;
    HandlerCounter handlerCounter;
    bool missingGoodsLines;    // lines of goods no longer known still count in the goods changes
};

struct PostedDocumentHeader {
    QString partner, warehouse, date, handler;
    Money stored;             // the header's amount as stored
    bool transfer = false;
    QString transferOther;
    // What the posting added to the business amounts, positive.
    Money posted(const PostedDocumentTables& t) const { return t.amountNegative ? Money() - stored : stored; }
};

// The header of `docNo` in the tables of `t`; nothing when there is none.
std::optional<PostedDocumentHeader> ReadPostedHeader(const PartnerDeletionSide& side, const PostedDocumentTables& t,
                                                     const QString& docNo);

// Takes the document back in every table its posting wrote (see above); the
// caller logs it.
void TakeBackPostedDocument(const PostingContext& ctx, const PartnerDeletionSide& side, const PostedDocumentTables& t,
                            const QString& docNo, const PostedDocumentHeader& h);

} // namespace masterdata
