#pragma once
// Reading documents by their kind: the lines a posting turns into its
// effects, and the documents saved to wait for audit (kzm_shdj, told apart by
// their kind's sh_flag) with their list and their header as the audit reads
// it; core/waitingdocs writes them.
//
// Table and column names come from the registered kinds, never from input;
// every value is bound.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/money.h"
#include "core/posting.h"
#include "core/waitingdocs.h"

#include <QList>
#include <QString>
#include <optional>

// A line of a document with what its posting needs of the goods.
struct PostingLine {
    QString goods;
    Money price;
    Money qty;
    Money amount;
    QString operatorName;
    QString serials; // g_xlh
    QString batch;   // the order number (kinds whose lines carry one)
    bool goodsExists = false;
    Money average; // g_pjjj
    Money preset;  // g_jj
    GoodsLabel label;
};

// The lines under the number in the kind's lines table, in the order they
// were entered (one statement). A DbError for a kind whose lines columns are
// not given.
QList<PostingLine> ReadPostingLines(const DocumentKind& kind, const QString& docNo);

// The values an auditor confirms for a document waiting for audit.
struct AuditValues {
    QString docNo;
    Money paid;
    int settleMode = 0; // the index of the settlement combo: 0 by the paid amount, 1 the rest owed
    QString note;
};

// A document waiting for audit as its audit reads it.
struct WaitingHeader {
    QString docNo;
    QString partnerCode;
    QString warehouseCode;
    QString handlerCode;
    QString operatorName; // who saved it
    QString date;
    QString originalNo;
    Money payable;       // sh_yfje as saved
    QString accountCode; // the first account of the name the waiting row keeps
};

// The document of the kind under the number that still waits for audit;
// nothing when there is none (never saved, audited, deleted, another kind).
std::optional<WaitingHeader> ReadWaitingHeader(const DocumentKind& kind, const QString& docNo);
// The audit's document as ReadWaitingHeader reads it, its header copied into
// `doc` (the partner's code into its member `partner`) with the auditor's
// paid amount and settlement mode and `note` (each kind cleans the note its
// own way); the header read, nothing when the number does not wait.
template <class Doc>
std::optional<WaitingHeader> ReadWaitingDocument(const DocumentKind& kind, const AuditValues& a, const QString& note,
                                                 Doc& doc, QString Doc::*partner)
{
    std::optional<WaitingHeader> h = ReadWaitingHeader(kind, a.docNo);
    if (!h) return h;
    doc.docNo = a.docNo;
    doc.*partner = h->partnerCode;
    doc.warehouseCode = h->warehouseCode;
    doc.handlerCode = h->handlerCode;
    doc.date = h->date;
    doc.paid = a.paid;
    doc.settleMode = a.settleMode;
    // The waiting row keeps the account's name; its first account of that name moves.
    doc.accountCode = h->accountCode;
    doc.note = note;
    doc.originalNo = h->originalNo;
    return h;
}

// The list of the kind's waiting documents, newest first: the waiting row
// (d.*), what is owed (wfje), the status text, the partner's name (under the
// partner table's name column), the warehouse's and the handler's names.
// `partnerKeyword` is matched against the partner's name, short code and
// code, `keyword` against the number, the warehouse's name and code and the
// note; an empty one matches all.
SqlText WaitingDocumentsSql(const DocumentKind& kind, const PartnerTable& partner, const QString& partnerKeyword,
                            const QString& keyword);
// The lines of a waiting document with their goods' names, in their order.
SqlText WaitingLinesSql(const QString& docNo);
