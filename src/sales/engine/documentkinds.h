#pragma once
// The kinds of the sales documents: where their numbers and lines are kept.
#include "core/document.h"
#include "core/money.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// "XS": sales and transfer sales (kzm_lsxsd), their lines while entered
// (kzm_lsxssp); waiting, counter and parked sales hold numbers of the prefix
// too (kzm_shdj, kzm_posxsd, kzm_lsxssptemp).
const DocumentKind& SaleKind();
// "XT": customer returns (kzm_xsthd) and their lines (kzm_xsthsp).
const DocumentKind& CustomerReturnKind();
// "KF": receipts from customers (kzm_khfk).
const DocumentKind& CustomerReceiptKind();
// Registers the kinds above (at start-up, before abandoned numbers are given up).
void RegisterDocumentKinds();

// The header of a posted sale (kzm_lsxsd) as every way of selling writes it:
// a sale, a transfer sale, a till bill and a lent line sold. Columns a way of
// selling does not fill stay null; a_name is the context's operator.
struct SaleHeader {
    QString docNo;
    QString customerCode;
    QString warehouseCode;
    QString date;        // ls_xsrq: the day, or a till bill's day and time
    Money due;           // ls_yfje
    Money paid;          // ls_sfje
    Money discount;      // ls_yhje (a till bill: its round-off)
    QString handlerCode; // u_sn
    QString note;
    std::optional<QString> originalNo{}; // gl_djh2: the order, waiting sale or lending it comes from
    QString debtDate{};                  // ls_ckrq
    bool transfer = false;               // ls_dhbz 1: a transfer sale
    std::optional<Money> profit{};       // ls_lr (till bills)
    // What a till bill was paid with: pos_zffs and the amounts by kind.
    struct TillPayment {
        int kind = 0;
        Money cash, storedValue, bankCard, voucher;
    };
    std::optional<TillPayment> till{};
};
// The one writer of sale headers, inside the caller's posting.
void WriteSaleHeader(const PostingContext& ctx, const SaleHeader& h);

} // namespace sales
