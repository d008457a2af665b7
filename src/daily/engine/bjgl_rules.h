#pragma once
// Quotations: the prices quoted to customers (kzm_khbj) and by suppliers
// (kzm_ghsbj), one row per goods item, partner and save.
//
// Quotations are entered in batches: the goods picked with a price each wait
// as the entry window's staged quotation lines (kzm_bjtemp under the window's
// own key, marked with their side) until the partner is chosen and the batch
// saved. They are kept apart from the scratch lines of the goods pickers,
// imports and reports (kzm_tempspxf): a staged quotation survives them and
// closing the dialog, until it is saved, deleted or discarded, or the copy of
// the program ends. One window never sees, changes or takes another's, in
// this copy or another under the same login.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

enum class QuoteSide {
    Customer, // 我方报价: kzm_khbj, the staff member who quoted
    Supplier, // 供货商报价: kzm_ghsbj, always the unnamed staff row "100001"
};

// The staff code every supplier quotation carries (the unnamed staff row).
inline constexpr const char* kSupplierQuoteStaff = "100001";

// A price is refused when negative ("报价不能为负数！"); 0 is a price.
Outcome<> CheckQuotePrice(Money price);

// The quotation lines of one side staged under the key.
Outcome<qint64> StageQuoteLine(const PostingContext& ctx, const QString& key, QuoteSide side, const QString& goodsSn,
                               Money price);
// Changes the price of the key's staged line; refused when negative or when
// the line is no longer there.
Outcome<> SetStagedQuotePrice(const QString& key, qint64 id, Money price);
void DeleteStagedQuoteLine(const QString& key, qint64 id);
int StagedQuoteCount(const QString& key, QuoteSide side);
// Discards the key's staged lines of the side (the other side's stay).
void DiscardStagedQuotes(const QString& key, QuoteSide side);

// A batch to save: the partner picked (its code) and the text its box shows.
struct QuoteBatch {
    QuoteSide side = QuoteSide::Customer;
    QString partnerText; // what the partner box shows
    QString partnerCode; // the partner picked; empty when only typed
    QString staffCode;   // customer side: the staff member who quoted
    QString note;
    QString date;        // "yyyy-MM-dd"
    QString key;         // the entry window's key, its lines staged under it
};

// Saves one quotation row per line of the side staged under the batch's key,
// in the order staged, and empties that staging; one transaction. Refused, nothing
// written: no partner text ("客户名称必须填写！" / "供货商名称必须填写！"), a
// partner typed but not picked or no longer there ("客户名称不正确，重新填写！" /
// "供货商名称不正确，重新填写！"), on the customer side no named staff member
// ("请选择报价人！"), a negative staged price ("报价不能为负数！"). Gives the
// number of rows saved (0 without staged lines).
Outcome<int> SaveQuotations(const QuoteBatch& batch);

// Changes only the price of a saved quotation (refused when negative).
Outcome<> SetQuotationPrice(QuoteSide side, qint64 id, Money price);
void DeleteQuotation(QuoteSide side, qint64 id);

} // namespace daily
