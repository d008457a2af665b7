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
    static const SettlementSide s{&SupplierTable(), "ghs", "GF", "付款单", -1, "付款单付款",
                                  "kzm_jhd", "j_sn", "CJ", "j_jhrq", "j_yfje", "j_sfje", "j_yhje", "j_note",
                                  "kzm_thd", "kzm_ghsfk", "gf", "付款", "采购单", "供货商付款单", "付款金额不能为负数！",
                                  "付款金额小于该单据欠款金额，请选择差额的处理方式！",
                                  "付款金额小于我方欠款金额，请选择差额的处理方式！", true, false,
                                  ChangeSettledReceipt};
    return s;
}

Outcome<SettlementPosted> PostSupplierPayment(const PostingContext& ctx, const Settlement& payment)
{
    return PostSettlement(ctx, SupplierSettlementSide(), SupplierPaymentKind(), payment);
}

QString NextSupplierPaymentNo(const QString& date)
{
    return NextDocNo(SupplierPaymentKind(), date);
}

void SetSupplierOpeningPayable(const QString& supplierCode, Money amount, const QString& note)
{
    RunInTransaction([&] {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const qint64 id = QueryInt(QStringLiteral("select id from kzm_ghsfk where ghs_sn=? and gf_fkfs=? "
                                                  "order by id limit 1"),
                                   {supplierCode, QStringLiteral("期初应付")});
        if (id > 0) {
            ExecSql(QStringLiteral("update kzm_ghsfk set gf_fkrq=?, gf_fkje=?, gf_note=?, a_name=? where id=?"),
                    {today, amount, note, CurrentOperatorName, id});
        } else {
            ExecSql(QStringLiteral("insert into kzm_ghsfk (gf_sn, gf_fkrq, gf_fkfs, gf_fkje, gf_je, gf_note, u_sn, "
                                   "a_name, ghs_sn) values (?, ?, ?, ?, 0, ?, ?, ?, ?)"),
                    {NextDocNo(SupplierPaymentKind(), today), today, QStringLiteral("期初应付"), amount, note,
                     DefaultStaffCode(), CurrentOperatorName, supplierCode});
        }
    });
}

} // namespace purchasing
