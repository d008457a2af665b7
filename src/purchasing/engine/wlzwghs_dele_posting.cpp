#include "purchasing/engine/wlzwghs_dele_posting.h"

#include "core/document.h"
#include "core/settlement.h"
#include "purchasing/engine/documentkinds.h"
#include "masterdata/engine/partner_document_deletion.h"
#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

using masterdata::PostedDocumentTables;

// A receipt's payable and a return's refund (kept negative) are what their
// postings added to the purchase amounts; a receipt a transfer sale made
// names that sale.
const PostedDocumentTables kPurchaseReceiptTables{
    StockKind::PurchaseReceipt, "kzm_jhd", "j_sn", "kzm_jhsp", "j_sn", "j_jhrq", "j_yfje", "coalesce(j_dhbz, 0)",
    "coalesce(j_dhdid, '')", "jh_sl", "jh_dj", "jh_zje", "cj", "CJ", "删除进货单", &DailyChange::purchased, false, false,
    DeleteReceiptDocument};
// A return recorded every line but the discount goods.
const PostedDocumentTables kPurchaseReturnTables{
    StockKind::PurchaseReturn, "kzm_thd", "gl_djh", "kzm_thsp", "gl_djh", "th_thrq", "th_sfje", "0", "''", "th_sl",
    "th_dj", "th_zje", "ct", "CT", "删除退货单", &DailyChange::purchaseReturned, true, true,
    DeletePurchaseReturnDocument};

// The supplier's count of documents stays; lines of goods no longer known
// still count in the goods changes.
const masterdata::PartnerDeletionSide kSupplierSide{"ghs_sn", "ghs", PartnerCount::Kept, HandlerCounter::Purchase, true};

} // namespace

Outcome<> DeleteSupplierDocument(const PostingContext& ctx, const QString& docNo, const QString& reason)
{
    return RunDeletion(reason, [&](const QString& why) -> Outcome<> {
        const PostedDocumentTables* t = &kPurchaseReceiptTables;
        auto h = masterdata::ReadPostedHeader(kSupplierSide, *t, docNo);
        if (!h) {
            t = &kPurchaseReturnTables;
            h = masterdata::ReadPostedHeader(kSupplierSide, *t, docNo);
        }
        if (!h) return Outcome<>::Refused(QStringLiteral("没有找到单据：") + docNo);
        // Alone, its deletion would take out of stock goods that never came
        // in and leave the sale without its purchase side.
        if (h->transfer)
            return Outcome<>::Refused(QStringLiteral("进货单%1是调货销售单%2生成的，不能单独删除，请删除调货销售单%2！")
                                          .arg(docNo, h->transferOther));
        // Payments first: the receipt's amounts become what its posting wrote.
        if (t == &kPurchaseReceiptTables) {
            TakeBackSettlements(ctx, SupplierSettlementSide(), docNo);
            h = masterdata::ReadPostedHeader(kSupplierSide, *t, docNo);
        }
        masterdata::TakeBackPostedDocument(ctx, kSupplierSide, *t, docNo, *h);
        LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
        return Outcome<>::Ok();
    });
}

} // namespace purchasing
