#pragma once
// The documents saved to wait for audit (kzm_shdj, told apart by their
// kind's sh_flag: "cj" receipts, "xs" sales) and their lines (kzm_shsp):
// their one writer. The receipt's and the sale's saves, waiting tabs and
// audits write them through these, and the administration's year-end closing
// and clearing of a span of days delete the dated ones; reading them is
// core/documentread's.
#include "core/dcomm.h"
#include "core/document.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <optional>
#include <type_traits>

// The header row of a document saved to wait for audit (sh_yhje 0, not yet
// audited).
struct WaitingDocumentRow {
    QString docNo;         // gl_djh
    QString partnerCode;   // ghs_sn: the supplier or the customer
    QString warehouseCode; // ck_sn
    QString date;          // sh_rq
    Money payable;         // sh_yfje
    Money paid;            // sh_sfje
    QString handlerCode;   // u_sn
    QString note;          // sh_note
    QString operatorName;  // a_name
    QString originalNo;    // gl_djh2
    int settleMode = 0;    // sh_th
    QString accountName;   // sh_kmmc
};
void WriteWaitingDocument(const DocumentKind& kind, const WaitingDocumentRow& d);

// Lines copied under a waiting document from the rows of another table (the
// document's open lines, a picker's staged lines): each column an expression
// over the source rows; the order number written when given.
struct WaitingLineSource {
    QString goods, price, qty, amount, rate, discounted, operatorName;
    QString batch{};    // t_ph
    QString from{};     // the rows and their order: "kzm_jhsp where j_sn=? order by id"
    SqlParams params{}; // the values of the placeholders in the expressions, then in `from`
};
// Adds the source's rows under the number; gives how many.
int CopyWaitingLines(const QString& docNo, const WaitingLineSource& s);

// What a change of a waiting line sets: price, quantity and amount, and the
// sale's rate, discounted amount and order number when given.
struct WaitingLineChange {
    Money price;  // sh_dj
    Money qty;    // sh_sl
    Money amount; // sh_zje
    std::optional<Money> discounted{}; // sh_zhje
    std::optional<Money> rate{};       // sh_dzl
    std::optional<QString> batch{};    // t_ph
};
// Line `lineId` changed or deleted only when it is a line of `docNo`; each
// gives how many rows.
int ChangeWaitingLine(const QString& docNo, qint64 lineId, const WaitingLineChange& c);
int DeleteWaitingLine(const QString& docNo, qint64 lineId);

// Takes the kind's waiting document under the number for the transaction in
// progress (a write on its header, so that on a server engine an audit of it
// waits); false when there is none.
bool HoldWaitingDocument(const DocumentKind& kind, const QString& docNo);
// The refusal of a change to a document that is no longer waiting: audited
// or deleted meanwhile, by another copy of the program.
QString NotWaitingRefusal();
// Runs `change` (which gives an Outcome) as one transaction once it holds
// the kind's waiting document under the number; refused with
// "该单据已经审核或删除，不能修改！", nothing written, when there is none. The
// waiting tabs change and delete their documents' lines and headers through
// it, and so never reach a document audited meanwhile.
template <class F>
std::invoke_result_t<F&> ChangeWhileWaiting(const DocumentKind& kind, const QString& docNo, F&& change)
{
    using R = std::invoke_result_t<F&>;
    return RunInTransaction([&]() -> R {
        if (!HoldWaitingDocument(kind, docNo)) return R::Refused(NotWaitingRefusal());
        return change();
    });
}
// The header's payable (sh_yfje) set to what its lines add up to, the lines
// of `exceptGoods` (the discount line) left out when given. These and the
// deletions below reach the header only while it is waiting.
void RecomputeWaitingDue(const DocumentKind& kind, const QString& docNo, const QString& exceptGoods = QString());
// The paid amount (sh_sfje) an audit confirms above the payable.
void SetWaitingPaid(const DocumentKind& kind, const QString& docNo, Money paid);
// Marks the waiting document audited, its note replaced by the auditor's.
void MarkWaitingAudited(const DocumentKind& kind, const QString& docNo, const QString& note);
// The header alone (its last line deleted), or the document with all its
// lines, deleted.
void DeleteWaitingHeader(const DocumentKind& kind, const QString& docNo);
void DeleteWaitingDocument(const DocumentKind& kind, const QString& docNo);
// Deletes the waiting documents of every kind dated as asked (sh_rq) with
// their lines: year-end closing and clearing a span of days.
void DeleteDatedWaitingDocuments(const DatedRows& rows);
