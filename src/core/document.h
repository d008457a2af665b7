#pragma once
// Documents: their kinds, their numbers and the one way a document is posted.
//
// A kind of document says where its numbers and lines are kept. Each
// subsystem defines its kinds in its engine and registers them once at
// start-up (and when a kind first reserves a number), so that the numbering
// here names no table of its own:
//
//     const DocumentKind& ReceiptKind()
//     {
//         static const DocumentKind& k = RegisterDocumentKind(
//             {"CJ", {"kzm_jhd", "j_sn"}, {"kzm_jhsp", "j_sn"}, {{"kzm_shdj", "gl_djh"}}});
//         return k;
//     }
//
// Numbers: the prefix, the date as yymmdd and a six-digit day sequence from
// "010001", one past the largest number of the day found in the kind's
// headers, its other number tables, its lines and the reservations.
//
// A window reserves its number (a row of kzm_djyl under a unique key, held by
// this copy of the program); no other copy is handed that number while the
// reservation stands, and a window reads, changes and deletes only the lines
// of its own number. Posting the document ends the reservation inside the
// posting's transaction; closing the window without saving gives it up
// together with the lines entered under it.
//
// The rows a window keeps in the scratch tables (the lines a goods picker
// stages, an order's material lines before it is saved, a report's computed
// lines, a wizard's choices) carry the window's key in yl_djh: its reserved
// number, or for a window without one a key of its own reserved the same way
// (ReserveScratchKey, ScratchKey). They are written, read, cleared and posted
// by that key only, so that copies of the program under one login, and two
// windows of one copy, never touch each other's; giving the reservation up
// (closing the window, or the start-up giving up what a killed copy left)
// deletes them.
//
// A posting runs through RunPosting: one transaction under the books' write
// lock that reads and checks the document's parties, ends the number's
// reservation, runs the posting's body and commits only when the body
// succeeds; a refusal or a failure leaves nothing written.
#include "core/dcomm.h"
#include "core/outcome.h"
#include "core/posting.h"

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A table and the column of it that holds document numbers.
struct NumberColumn {
    QString table;
    QString column;
};

// One line of a document being entered, as imports and tests add it through
// AddDocumentLine; each kind's writer takes what its lines hold.
struct DocumentLine {
    QString goods;
    Money qty;
    Money price;
    QString serials{};                    // g_xlh
    QString batch{};                      // sales and customer returns: the order number t_ph
    QString note{};                       // losses and overflows: the line's note
    QString sourceNo{};                   // purchase returns: the receipt the line comes from
    QString supplier{};                   // transfer sales: the supplier the goods come from
    std::optional<Money> transferPrice{}; // set: a transfer sale's line, paid to the supplier per unit
};
// Writes a line under the number; gives the line's id.
using DocumentLineWriter = std::function<qint64(const PostingContext&, const QString& docNo, const DocumentLine&)>;

// The columns of a kind's lines that its posting reads (ReadPostingLines);
// the table is the kind's `lines`.
struct LineColumns {
    QString price;    // "jh_dj"
    QString quantity; // "jh_sl"
    QString amount;   // "jh_zje"
    QString batch{};  // the order number, for kinds whose lines carry one ("t_ph")
};

struct DocumentKind {
    QString prefix;                   // "CJ"
    NumberColumn header;              // the posted headers: {"kzm_jhd", "j_sn"}
    NumberColumn lines{};             // the lines entered under a number (none for kinds without)
    QList<NumberColumn> otherNumbers{}; // further tables holding numbers of the prefix (waiting, held)
    DocumentLineWriter addLine{};     // how a line is written (kinds whose engine gives one)
    LineColumns lineColumns{};        // what its posting reads of its lines (kinds that post lines)
    QString waitingFlag{};            // its documents saved to wait for audit: their sh_flag ("cj")
    // Further tables of lines entered under the number (a processing order's
    // material lines): renumbered and given up together with `lines`.
    QList<NumberColumn> moreLines{};
    // When the header table also holds the lines entered under a number (a
    // lending): the condition on it that marks a saved row.
    QString headerSaved{};
};

// Adds the kind to the kinds this copy of the program knows (a kind of the
// same prefix is replaced); returns the registered kind, which lives as long
// as the program.
const DocumentKind& RegisterDocumentKind(const DocumentKind& kind);
// The registered kind of a prefix or of a document number; null when none.
const DocumentKind* FindDocumentKind(const QString& prefixOrNumber);
// Every registered kind.
QList<const DocumentKind*> DocumentKinds();

// Adds a line under the number of a document being entered, written the way
// its kind writes lines (amount = quantity × price, a_name the context's
// operator); gives the line's id. A DbError for a number of no registered
// kind or of a kind without a line writer.
qint64 AddDocumentLine(const PostingContext& ctx, const QString& docNo, const DocumentLine& line);

// The next number of the kind for the date ("yyyy-MM-dd", a time after it
// ignored; today when empty); a DbError for a text that is not a date.
QString NextDocNo(const DocumentKind& kind, const QString& date = QString());
// The next number of the kind for an explicit date.
QString NextDocNoOn(const DocumentKind& kind, const QDate& date);

// Reserves the next number of the date for this copy (the kind is registered
// by it); a DbError for a text that is not a date.
QString ReserveDocNo(const DocumentKind& kind, const QString& date);
// The document's number for a new date: the number itself when it is of that
// date and this copy holds it; otherwise a new reservation of the date, with
// the lines and scratch rows of the old number (when this copy holds it)
// moved to the new one and the old reservation given up. One transaction.
QString RenumberDocument(const DocumentKind& kind, const QString& docNo, const QString& date);
// The holder this copy of the program writes into its reservations
// (workstation, process and a random part).
QString ReservationHolder();
// True when this copy holds the reservation of the number.
bool HoldsDocNo(const QString& docNo);
// Deletes the kind's posted documents dated as asked, their headers by the
// date column, with the lines under their numbers: the statements of an
// owner's part of closing a year and clearing a span of days, written on its
// behalf.
void DeleteDatedDocuments(const DocumentKind& kind, const char* dateColumn, const DatedRows& rows);
// Reserves for this copy a number that is no longer new (a held bill brought
// back under its own number), inside the caller's transaction; true when this
// copy holds it afterwards, false when another copy does.
bool ReserveKnownDocNo(const QString& docNo);
// Ends the reservation of a number being saved, inside the caller's
// transaction. A number nobody reserved passes; a number another copy holds
// is refused with a DbError.
void ConsumeDocNo(const QString& docNo);
// Ends the reservation of a number that the caller, in the same transaction,
// found held by no other copy (a waiting document being saved). One statement.
void ConsumeCheckedDocNo(const QString& docNo);
// Whether another copy of the program holds the number's reservation.
bool DocNoHeldElsewhere(const QString& docNo);
// Gives up this copy's reservation of the number and deletes the lines
// entered under it (the lines of its registered kind) and the scratch rows
// kept under it. A number this copy does not hold is left alone (another
// copy's lines are never touched); false then. Nothing for an empty number.
bool GiveUpDocNo(const QString& docNo);
// Gives up, with their lines and scratch rows, the reservations of copies on
// this workstation that ended without giving them up (killed or crashed).
// Reservations of other workstations stay. Returns how many were given up.
int GiveUpAbandonedDocNos();

// Reserves for this copy a key of a window's own for its scratch rows
// ("ZC", today as yymmdd and a six-digit sequence, never a document's
// number); GiveUpDocNo gives it up with its rows.
QString ReserveScratchKey();
// Deletes the rows every scratch table keeps under the key (nothing for an
// empty key), in one transaction; the reservation stays.
void ClearScratch(const QString& key);

// The key of a window that keeps scratch rows without a number of its own:
// reserved when first asked for, given up with its rows by release().
class ScratchKey {
public:
    QString get();
    void release();
    bool held() const { return !key_.isEmpty(); }

private:
    QString key_;
};

// The checks a posting makes first, without posting: reads the parties of a
// document of the kind and refuses what CheckDocumentParties refuses (for a
// document saved to wait for audit, inside the caller's transaction).
Outcome<DocumentParties> CheckDocument(const DocumentKind& kind, DocumentToCheck doc);

// The posting of a document of `kind` described by `doc` (its header table
// is the kind's): in one transaction under the books' write lock it reads the
// parties, refuses what CheckDocumentParties refuses, ends the number's
// reservation, runs `body` with the parties as read, and commits when the
// body gives a value. A refusal of the body or any DbError leaves nothing
// written.
template <class R>
Outcome<R> RunPosting(const DocumentKind& kind, DocumentToCheck doc,
                      const std::function<Outcome<R>(const DocumentParties&)>& body);

// The same for a document read inside the posting's transaction (a waiting
// document being audited): `read` gives the document to check or a refusal.
template <class R>
Outcome<R> RunPosting(const DocumentKind& kind, const std::function<Outcome<DocumentToCheck>()>& read,
                      const std::function<Outcome<R>(const DocumentParties&)>& body);

// Every other change of the books (a stocktake posting every chosen count at
// once, a deletion, a change of a posted entry, master data) runs through
// RunInTransaction: the same transaction under the books' write lock, with no
// parties or number to check.

// The deletion of a posted document with the operator's reason: a blank
// reason is refused with "删除原因不能为空！" and nothing runs; otherwise
// `body` runs in one transaction with the trimmed reason.
Outcome<> RunDeletion(const QString& reason, const std::function<Outcome<>(const QString& why)>& body);
// The log row of a deletion: `what` and the number, then ",删除原因为：" and
// the reason as a name (SanitizeName).
void LogDeletion(const PostingContext& ctx, const QString& what, const QString& docNo, const QString& why);

// The names of a document's parties as its window shows them, for its
// printed form only: postings take the codes and read the names from the
// books.
struct DocumentNames {
    QString partner{};
    QString warehouse{};
    QString handler{};
};

namespace document_detail {
// The posting's transaction (opened when the frame is made); start() reads
// and checks the parties and ends the reservation, or gives the refusal.
class PostingFrame {
public:
    PostingFrame() = default;
    bool start(const DocumentKind& kind, DocumentToCheck doc, QString* refusal);
    const DocumentParties& parties() const { return parties_; }
    void commit() { t_.commit(); }

private:
    Transaction t_;
    DocumentParties parties_;
};
} // namespace document_detail

template <class R>
Outcome<R> RunPosting(const DocumentKind& kind, DocumentToCheck doc,
                      const std::function<Outcome<R>(const DocumentParties&)>& body)
{
    document_detail::PostingFrame frame;
    QString refusal;
    if (!frame.start(kind, std::move(doc), &refusal)) return Outcome<R>::Refused(refusal);
    Outcome<R> result = body(frame.parties());
    if (result) frame.commit();
    return result;
}

template <class R>
Outcome<R> RunPosting(const DocumentKind& kind, const std::function<Outcome<DocumentToCheck>()>& read,
                      const std::function<Outcome<R>(const DocumentParties&)>& body)
{
    document_detail::PostingFrame frame;
    const Outcome<DocumentToCheck> doc = read();
    if (!doc) return Outcome<R>::Refused(doc.refusal());
    QString refusal;
    if (!frame.start(kind, *doc, &refusal)) return Outcome<R>::Refused(refusal);
    Outcome<R> result = body(frame.parties());
    if (result) frame.commit();
    return result;
}

