/*
 * Supplies the supplier side of core's settlement engine and keeps a supplier's opening payable.
 * PostSupplierPayment passes the side description, the payment kind and the caller's payment to
 * PostSettlement, while deletion of a receipt uses the same description to take settlements back.
 * SetSupplierOpeningPayable bypasses that engine and writes its own row in kzm_ghsfk.
 */
#include "purchasing/engine/wlzwghs_fukuan_posting.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "purchasing/engine/documentkinds.h"

#include <QDate>

#include "purchasing/engine/namespace.h"

namespace purchasing {

const SettlementSide& SupplierSettlementSide()
{
    // One object for the whole run, so the returned reference stays valid. The cash sign is -1
    // because a payment to a supplier takes money out.
    static const SettlementSide s{
        .partners = &SupplierTable(),
        .ledgerKind = QStringLiteral("ghs"),
        .ledgerDocKind = QStringLiteral("GF"),
        .ledgerText = QStringLiteral("付款单"),
        .cashSign = -1,
        .cashKind = QStringLiteral("付款单付款"),
        .docTable = QStringLiteral("kzm_jhd"),
        .docNo = QStringLiteral("j_sn"),
        .docPrefix = QStringLiteral("CJ"),
        .docDate = QStringLiteral("j_jhrq"),
        .docDue = QStringLiteral("j_yfje"),
        .docPaid = QStringLiteral("j_sfje"),
        .docDiscount = QStringLiteral("j_yhje"),
        .docNote = QStringLiteral("j_note"),
        .returnTable = QStringLiteral("kzm_thd"),
        .rowTable = QStringLiteral("kzm_ghsfk"),
        .rowPrefix = QStringLiteral("gf"),
        .verb = QStringLiteral("付款"),
        .docWord = QStringLiteral("采购单"),
        .logText = QStringLiteral("供货商付款单"),
        .notPositive = QStringLiteral("付款金额不能为负数！"),
        .shortfall = QStringLiteral("付款金额小于该单据欠款金额，请选择差额的处理方式！"),
        .partnerShortfall = QStringLiteral("付款金额小于我方欠款金额，请选择差额的处理方式！"),
        .writeOffMovesPurchases = true,
        .writeOffMovesProfit = false,
        .changeDocument = ChangeSettledReceipt,
    };
    return s;
}

Outcome<SettlementPosted> PostSupplierPayment(const PostingContext& ctx, const Settlement& payment)
{
    return PostSettlement(ctx, SupplierSettlementSide(), SupplierPaymentKind(), payment);
}

void SetSupplierOpeningPayable(const QString& supplierCode, Money amount, const QString& note)
{
    // The lookup and the write share one transaction, so a failure leaves the old opening row in
    // place.
    RunInTransaction([&] {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Should a supplier have several opening rows, the one with the lowest id is taken and the
        // others stay untouched.
        const qint64 id = QueryInt(QStringLiteral("select id from kzm_ghsfk where ghs_sn=? and gf_fkfs=? "
                                                  "order by id limit 1"),
                                   {supplierCode, QStringLiteral("期初应付")});
        // Replacing overwrites date, amount, note and operator; the row keeps its number gf_sn and
        // its handler u_sn.
        if (id > 0) {
            ExecSql(QStringLiteral("update kzm_ghsfk set gf_fkrq=?, gf_fkje=?, gf_note=?, a_name=? where id=?"),
                    {today, amount, note, CurrentOperatorName, id});
        } else {
            // The amount goes into gf_fkje and gf_je stays 0, since an opening payable is a debt
            // and no money was paid.
            ExecSql(QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, gf_note, u_sn, "
                                   "a_name, ghs_sn) values (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                    {NextDocNo(SupplierPaymentKind(), today), today, QStringLiteral("期初应付"), amount, note,
                     DefaultStaffCode(), CurrentOperatorName, supplierCode});
        }
    });
}

} // namespace purchasing
