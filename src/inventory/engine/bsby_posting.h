#pragma once
// Losses and overflows: goods written off from a warehouse ("商品报损", numbers
// "BS") and goods found beyond the book stock ("商品报溢", numbers "BY").
//
// A document's lines are written to its line table under its number while it
// is entered (picked from the operator's staged lines at the goods' preset
// purchase price); the header is written only by the posting. The posting
// moves the warehouse's stock and the goods total by the signed quantities,
// the month row of the warehouse by the quantities valued at the warehouse's
// cost price, and books the lines' amount as one row of the expense and
// income journal. It runs as one transaction: when any statement fails,
// nothing of it stays and the lines wait under their number for another try.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

enum class LossKind { Loss = 0, Overflow = 1 }; // the index of the kind combo

// What the kind decides: tables, column prefix, number prefix and texts.
struct LossKindInfo {
    QString header;     // kzm_bsd / kzm_byd
    QString lines;      // kzm_bssp / kzm_bysp
    QString col;        // "bs" / "by": bs_sl, bs_dj …
    QString dateColumn; // bs_bsrq / by_byrq
    QString prefix;     // "BS" / "BY"
    QString title;      // "商品报损" / "商品报溢"
    QString docName;    // "报损单" / "报溢单"
    QString moneyKind;  // kzm_yyfy.fy_lx
    QString moneySide;  // kzm_yyfy.fy_sc
    int sign;           // −1 loss, +1 overflow
};
const LossKindInfo& InfoOf(LossKind kind);

// The next number of the kind for the date ("yyyy-MM-dd"), reserved for this
// copy of the program.
QString ReserveLossNo(LossKind kind, const QString& date);
// Moves the lines under `docNo` to the number of the kind for the new date
// and gives up the old number; returns the new number.
QString RenumberLossDocument(LossKind kind, const QString& docNo, const QString& date);

// The values of the window at the moment the document is saved.
struct LossOverflow {
    LossKind kind = LossKind::Loss;
    QString docNo;         // the lines are under it in the kind's line table
    QString warehouseCode; // the warehouse chosen when saving
    QString handlerCode;
    QString date;          // "yyyy-MM-dd"
    QString note;
};

// Posts the document; gives the number of its lines. Refused, nothing
// written, for an invalid date, an unknown warehouse or handler, a number
// posted before or held by another copy, or a document without lines. A loss
// beyond the stock is accepted (the stock goes below zero).
Outcome<int> PostLossOverflow(const PostingContext& ctx, const LossOverflow& d);

// ---- Line entry ----

// A quantity of 0 is refused ("数量不能为0，重新输入！"); any other, negative
// ones too, is accepted.
Outcome<> CheckLossQuantity(Money qty);
// Appends a line staged under the key (kzm_tempspxf; the key: the number of
// the window that opened the picker).
Outcome<> StageLossLine(const PostingContext& ctx, const QString& key, const QString& goods, Money qty,
                        const QString& note);
// Changes a line staged under the key, by its id.
Outcome<> ChangeStagedLossLine(const QString& key, qint64 id, Money qty, const QString& note);
// Changes a document line (by id, under `docNo`): quantity, amount = its
// price × quantity, note trimmed and normalised.
Outcome<> ChangeLossLine(LossKind kind, const QString& docNo, qint64 id, Money qty, const QString& note);
// Deletes a document line (by id, under `docNo`).
void DeleteLossLine(LossKind kind, const QString& docNo, qint64 id);
// Copies the lines staged under the key of goods that exist onto the
// document, priced at the goods' g_jj now, and clears the key's staging, in
// one transaction. Gives the number of lines copied.
int CopyStagedLossLines(const QString& key, LossKind kind, const QString& docNo);

// Fills the confirmation's preview (kzm_cfsptmp under the document's number,
// its earlier preview rows deleted first): one row per line with its
// quantity, price, the goods' total stock and the total after the posting.
// Gives the lines' amount. One transaction.
Money FillLossPreview(LossKind kind, const QString& docNo);

} // namespace inventory
