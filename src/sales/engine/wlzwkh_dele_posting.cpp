#include "sales/engine/wlzwkh_dele_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/settlement.h"
#include "core/stockbook.h"
#include "masterdata/engine/partner_document_deletion.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/thxs_posting.h"
#include "sales/engine/wlzwkh_dele_lent.h"
#include "sales/engine/wlzwkh_sk_posting.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include <QDate>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

using masterdata::PostedDocumentTables;

// A sale's receivable and a return's amount due back (kept negative) are
// what their postings added; a transfer sale is marked.
const PostedDocumentTables kSaleTables{
    StockKind::Sale, "kzm_lsxsd", "gl_djh", "kzm_lsxssp", "gl_djh", "ls_xsrq", "ls_yfje", "coalesce(ls_dhbz, 0)", "''",
    "ls_sl", "ls_dj", "ls_zje", "xs", "XS", "删除零售销售单", &DailyChange::sold, false, false, DeleteSaleDocument};
const PostedDocumentTables kReturnTables{
    StockKind::CustomerReturn, "kzm_xsthd", "gl_djh", "kzm_xsthsp", "gl_djh", "th_xsrq", "th_yfje", "0", "''", "th_sl",
    "th_dj", "th_zje", "xt", "XT", "删除销售退货单", &DailyChange::saleReturned, false, true,
    DeleteCustomerReturnDocument};

// The customer's count of documents goes down; only lines of known goods
// count.
const masterdata::PartnerDeletionSide kCustomerSide{"kh_sn", "kh", PartnerCount::Lowered, HandlerCounter::Sale, false};

// A sale paid at the counter also stands in the counter's own tables: the
// bill and its lines go with it, so that the hand-over and the receipt list
// never count a deleted sale. A held bill is no paid one and stays.
void TakeBackCounterBill(const QString& docNo)
{
    const QString paid = QStringLiteral("gl_djh=? and not ") + HeldBillCondition();
    if (ExecSql(QStringLiteral("delete from kzm_posxsd where ") + paid, {docNo}) == 0) return;
    ExecSql(QStringLiteral("delete from kzm_posxssp where gl_djh=?"), {docNo});
}

// A return made at the till stands in the counter's return tables too; they
// go with it, so that the hand-over and later returns of the bill never count it.
void TakeBackCounterReturn(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_posthsp where gl_djh=?"), {docNo});
    ExecSql(QStringLiteral("delete from kzm_posthd where gl_djh=?"), {docNo});
}

// A counter bill that returns at the till refer to stays while they do.
bool ReturnedAtTheTill(const QString& saleNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_posthd where pos_rjid=?"), {saleNo});
}

// The reversal both sides share, then the counter's own tables of a sale or
// return made at the till.
void TakeBackCustomerDocument(const PostingContext& ctx, const PostedDocumentTables& t, const QString& docNo,
                              const masterdata::PostedDocumentHeader& h)
{
    masterdata::TakeBackPostedDocument(ctx, kCustomerSide, t, docNo, h);
    if (t.kind == StockKind::Sale) TakeBackCounterBill(docNo);
    else TakeBackCounterReturn(docNo);
}

// What receipts credited to the sale, and for a transfer sale what payments
// credited to the purchase receipts it made, is taken back before the
// documents go (core/settlement.h).
void TakeBackDocumentSettlements(const PostingContext& ctx, const QString& docNo, bool transfer)
{
    TakeBackSettlements(ctx, CustomerSettlementSide(), docNo);
    if (!transfer) return;
    Query made(QStringLiteral("TransferSaleReceipts"));
    made.setSql(QStringLiteral("select j_sn from kzm_jhd where j_dhdid=? and j_dhbz=1 order by id"), {docNo});
    made.open();
    for (int i = 0; i < made.recordCount(); ++i) TakeBackSettlements(ctx, SupplierSettlementSide(), made.text(i, 0));
}

} // namespace

Outcome<> DeleteCustomerDocument(const PostingContext& ctx, const QString& docNo, const QString& reason)
{
    return RunDeletion(reason, [&](const QString& why) -> Outcome<> {
        const PostedDocumentTables* t = &kSaleTables;
        auto h = masterdata::ReadPostedHeader(kCustomerSide, *t, docNo);
        if (!h) {
            t = &kReturnTables;
            h = masterdata::ReadPostedHeader(kCustomerSide, *t, docNo);
        }
        if (!h) return Outcome<>::Refused(QStringLiteral("没有找到单据：") + docNo);
        if (t == &kSaleTables && ReturnedAtTheTill(docNo))
            return Outcome<>::Refused(QStringLiteral("该销售单已有前台退货，请先删除退货单！"));
        // A transfer sale took no goods out of stock: its own deletion takes
        // back the receipts it generated instead.
        // Receipts and payments first: the documents' amounts become what
        // their postings wrote.
        if (t == &kSaleTables) TakeBackDocumentSettlements(ctx, docNo, h->transfer);
        if (h->transfer) return DeleteTransferSale(ctx, docNo, why);
        if (t == &kSaleTables) h = masterdata::ReadPostedHeader(kCustomerSide, *t, docNo);
        // A sale converted from lent goods moved no stock: it reopens the lent line instead.
        if (t == &kSaleTables && IsLentConversionSale(docNo)) {
            TakeBackLentConversionSale(ctx, docNo, {h->partner, h->warehouse, h->date, h->stored});
            LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
            return Outcome<>::Ok();
        }
        TakeBackCustomerDocument(ctx, *t, docNo, *h);
        LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
        return Outcome<>::Ok();
    });
}

} // namespace sales
