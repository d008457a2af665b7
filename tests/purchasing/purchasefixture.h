#pragma once
// Master data for purchase tests and dumps of tables to compare row by row.
#include "core/comm.h"
#include "fixture.h"
#include "must.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/schema.h"
#include "purchasing/engine/cgjh_posting.h"
#include "purchasing/engine/cgjh_rules.h"

#include <QMap>
#include <QStringList>
#include <stdexcept>

#include "purchasing/engine/namespace.h"

using namespace purchasing;

namespace purchase_test {

inline const QString kSupplier = QStringLiteral("100002");
inline const QString kSupplierName = QStringLiteral("华东五金");
inline const QString kHandler = QStringLiteral("100002");
inline const QString kHandlerName = QStringLiteral("张三");
inline const QString kMainWarehouse = QStringLiteral("100001"); // 主仓库
inline const QString kCash = QStringLiteral("100001");          // 现金
inline const QString kScrew = QStringLiteral("10010001");
inline const QString kWasher = QStringLiteral("10010002");

// A supplier, a handler and two goods besides the seed rows; operator "admin".
// The value of a save that must go through; a refusal fails the test.
using ::Must;

inline void SeedMasterData()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_lwje, ghs_default, "
            "ghs_pl, ghs_forbid) values (?, ?, 'HDWJ', '李四', '0571-1234', '杭州', 0, 0, 0, 0)",
            {kSupplier, kSupplierName});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, ?, 0, 0, 1, 1, 1)",
            {kHandler, kHandlerName});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_jy, g_sptm, dw_name, "
            "gg_name, color_name, gc_cid, gc_sn) values (?, '螺丝', 'LS', 4, 8, 0, 0, 0, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')",
            {kScrew});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_jy, g_sptm, dw_name, "
            "gg_name, color_name, gc_cid, gc_sn) values (?, '垫圈', 'DQ', 1, 2, 0, 0, 0, 0, 0, '6902', '套', '', '', 2, '1000')",
            {kWasher});
}

struct Line {
    QString goods;
    QString price;
    QString qty;
};

// A receipt over lines added under a fresh number of the date.
inline PurchaseReceipt MakeReceipt(const QString& date, const QList<Line>& lines, int mode, const QString& paid,
                                   const QString& warehouse = kMainWarehouse)
{
    PurchaseReceipt r;
    r.docNo = ReserveReceiptNo(date);
    for (const Line& l : lines)
        AddReceiptLine(PostingContext::Current(), r.docNo, l.goods, Money::fromString(l.price), Money::fromString(l.qty));
    r.supplierCode = kSupplier;
    r.warehouseCode = warehouse;
    r.handlerCode = kHandler;
    r.date = date;
    r.paid = Money::fromString(paid);
    r.settleMode = mode;
    r.accountCode = kCash;
    r.note = QStringLiteral(" 首批 ");
    r.originalNo = QStringLiteral("P-1");
    return r;
}

} // namespace purchase_test
