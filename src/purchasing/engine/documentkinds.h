#pragma once
// The kinds of the purchase documents: where their numbers and lines are kept.
#include "core/document.h"
#include "core/money.h"
#include "core/posting.h"
#include "core/settlement.h"

#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// "CJ": receipts (kzm_jhd), their lines while entered (kzm_jhsp), waiting
// receipts' numbers in kzm_shdj.
const DocumentKind& ReceiptKind();
// "CT": purchase returns (kzm_thd) and their lines (kzm_thsp).
const DocumentKind& PurchaseReturnKind();
// "GF": payments to suppliers (kzm_ghsfk).
const DocumentKind& SupplierPaymentKind();
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

// ---- Receipts (kzm_jhd) and their lines (kzm_jhsp) ----
// Written here alone: every road that makes, changes or deletes a receipt
// (the receipt's entry and posting, the purchase return, the transfer sale's
// receipts, the supplier's payment and deletion, closing a year and clearing
// a span of days) calls these.

// The header row of a receipt, as the receipt's own posting and the receipts
// a transfer sale makes write it.
struct ReceiptHeader {
    QString docNo;
    QString supplierCode;
    QString warehouseCode;
    QString date;
    Money payable;      // j_yfje
    Money paid;         // j_sfje
    Money discount;     // j_yhje
    QString handlerCode;
    QString note;
    QString operatorName;
    QString originalNo; // j_sn2
    QString transferSaleNo{}; // the transfer sale that made it (j_dhdid, marked j_dhbz); empty for others
};
void WriteReceiptHeader(const ReceiptHeader& h);

// A line under a receipt's number without serials: the receipt's discount
// line, the lines of the receipts a transfer sale makes. Gives its id.
struct ReceiptLineRow {
    QString docNo;        // j_sn
    QString goods;        // g_sn
    Money price;          // jh_dj
    Money qty;            // jh_sl
    Money amount;         // jh_zje
    QString operatorName; // a_name
};
qint64 WriteReceiptLineRow(const ReceiptLineRow& l);
// The open receipt's lines: price and quantity of one (its amount their
// product), one deleted, all under the number deleted.
void UpdateReceiptLine(qint64 lineId, Money price, Money qty);
void DeleteReceiptLine(qint64 lineId);
void ClearReceiptLines(const QString& docNo);
// Copies under the number, in their order, the picker's staging lines of the
// key (kzm_tempspxf) or the waiting receipt's lines (kzm_shsp); gives how many.
int CopyStagedReceiptLines(const QString& docNo, const QString& key);
int CopyWaitingReceiptLines(const QString& docNo);
// The receipt a purchase return was started from is marked returned (j_th).
void MarkReceiptReturned(const QString& docNo);

// What a payment to the supplier changes on a receipt it settles (the hook
// of SupplierSettlementSide).
void ChangeSettledReceipt(const QString& docNo, const SettledDocumentChange& c);
// Deletes a posted receipt with its lines.
void DeleteReceiptDocument(const QString& docNo);
// Deletes the receipts dated as asked with their lines: year-end closing and
// clearing a span of days (handed to the administration's purge at start-up).
void DeleteDatedReceiptDocuments(const DatedRows& rows);

// ---- Purchase returns (kzm_thd) and their lines (kzm_thsp) ----
// Written here alone: the return's entry and posting, the supplier's
// deletion of a posted return, closing a year and clearing a span of days
// call these (and the kind's `addLine`).

// The header row of a posted purchase return (th_qk 0).
struct PurchaseReturnHeader {
    QString docNo;
    QString supplierCode;
    QString warehouseCode;
    QString date;         // th_thrq
    Money payable;        // th_yfje: what the supplier owes back, negative
    Money received;       // th_sfje: what the supplier paid back, negative
    QString handlerCode;
    QString note;
    QString operatorName;
};
void WritePurchaseReturnHeader(const PurchaseReturnHeader& h);
// The open return's lines: price and quantity of one (its amount their
// product), one deleted.
void UpdatePurchaseReturnLine(qint64 lineId, Money price, Money qty);
void DeletePurchaseReturnLine(qint64 lineId);
// Copies under the number, in their order, the picker's staging lines of the
// key (kzm_tempspxf), the lines of a receipt returned whole (those with a
// quantity and its discount line) or one line of a receipt, each with the
// receipt it comes from; gives how many.
int CopyStagedPurchaseReturnLines(const QString& docNo, const QString& key);
int CopyReceiptLinesToPurchaseReturn(const QString& returnNo, const QString& operatorName, const QString& receiptNo);
int CopyReceiptLineToPurchaseReturn(const QString& returnNo, const QString& operatorName, qint64 receiptLineId);
// Deletes a posted purchase return with its lines.
void DeletePurchaseReturnDocument(const QString& docNo);
// Deletes the purchase returns dated as asked with their lines: year-end
// closing and clearing a span of days (handed to the administration's purge
// at start-up, like the receipts').
void DeleteDatedPurchaseReturnDocuments(const DatedRows& rows);

} // namespace purchasing
