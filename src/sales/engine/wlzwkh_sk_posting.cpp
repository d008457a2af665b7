/*
 * Posts customer receipts through the shared PostSettlement, which is given the tables, columns,
 * codes and messages of the customer side as data. PostCustomerReceipt adds no checks of its own,
 * so the caller gets PostSettlement's outcome, refusals included, unchanged.
 */
#include "sales/engine/wlzwkh_sk_posting.h"

#include "core/document.h"
#include "sales/engine/documentkinds.h"

#include "sales/engine/namespace.h"

namespace sales {

const SettlementSide& CustomerSettlementSide()
{
    // Built on the first call and then shared, so the returned reference stays valid. The ledger
    // kind "kh" is the one PostBody of the customer return uses too; "KF" here and "XT" there tell
    // the rows apart. Designated initialisers must keep the order in which SettlementSide declares
    // its fields.
    static const SettlementSide s{
        .partners = &CustomerTable(),
        .ledgerKind = QStringLiteral("kh"),
        .ledgerDocKind = QStringLiteral("KF"),
        .ledgerText = QStringLiteral("收款单"),
        .cashSign = 1,
        .cashKind = QStringLiteral("收款单收款"),
        .docTable = QStringLiteral("kzm_lsxsd"),
        .docNo = QStringLiteral("gl_djh"),
        .docPrefix = QStringLiteral("XS"),
        .docDate = QStringLiteral("ls_xsrq"),
        .docDue = QStringLiteral("ls_yfje"),
        .docPaid = QStringLiteral("ls_sfje"),
        .docDiscount = QStringLiteral("ls_yhje"),
        .docNote = QStringLiteral("ls_note"),
        .returnTable = QStringLiteral("kzm_xsthd"),
        .rowTable = QStringLiteral("kzm_khfk"),
        .rowPrefix = QStringLiteral("kf"),
        .verb = QStringLiteral("收款"),
        .docWord = QStringLiteral("销售单"),
        .logText = QStringLiteral("客户付款单"),
        .notPositive = QStringLiteral("收款金额不能为负数！"),
        .shortfall = QStringLiteral("收款金额小于该单据欠款金额，请选择差额的处理方式！"),
        .partnerShortfall = QStringLiteral("收款金额小于客户欠款金额，请选择差额的处理方式！"),
        .writeOffMovesPurchases = false,
        .writeOffMovesProfit = true,
        .changeDocument = ChangeSettledSale,
    };
    return s;
}

Outcome<SettlementPosted> PostCustomerReceipt(const PostingContext& ctx, const Settlement& receipt)
{
    return PostSettlement(ctx, CustomerSettlementSide(), CustomerReceiptKind(), receipt);
}

} // namespace sales
