#include "sales/engine/wlzwkh_sk_posting.h"

#include "core/document.h"
#include "sales/engine/documentkinds.h"

#include "sales/engine/namespace.h"

namespace sales {

const SettlementSide& CustomerSettlementSide()
{
    static const SettlementSide s{&CustomerTable(), "kh", "KF", "收款单", 1, "收款单收款",
                                  "kzm_lsxsd", "gl_djh", "XS", "ls_xsrq", "ls_yfje", "ls_sfje", "ls_yhje", "ls_note",
                                  "kzm_xsthd", "kzm_khfk", "kf", "收款", "销售单", "客户付款单", "收款金额不能为负数！",
                                  "收款金额小于该单据欠款金额，请选择差额的处理方式！",
                                  "收款金额小于客户欠款金额，请选择差额的处理方式！", false, true,
                                  ChangeSettledSale};
    return s;
}

Outcome<SettlementPosted> PostCustomerReceipt(const PostingContext& ctx, const Settlement& receipt)
{
    return PostSettlement(ctx, CustomerSettlementSide(), CustomerReceiptKind(), receipt);
}

QString NextCustomerReceiptNo(const QString& date)
{
    return NextDocNo(CustomerReceiptKind(), date);
}

} // namespace sales
