#pragma once
// Master data for sales tests, sales over lines under a reserved number, and
// waiting sales as the unaudited save leaves them.
#include "core/comm.h"
#include "core/codes.h"
#include "core/document.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "core/schema.h"
#include "fixture.h"
#include "must.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"

#include <QMap>
#include <QStringList>
#include <stdexcept>

#include "sales/engine/namespace.h"

using namespace sales;

namespace sales_test {

inline const QString kCustomer = QStringLiteral("100002");
inline const QString kCustomerName = QStringLiteral("华南商贸");
inline const QString kHandler = QStringLiteral("100002");
inline const QString kHandlerName = QStringLiteral("张三");
inline const QString kMainWarehouse = QStringLiteral("100001"); // 主仓库
inline const QString kScrew = QStringLiteral("10010001");
inline const QString kWasher = QStringLiteral("10010002");
inline const QString kDiscount = QStringLiteral("00000000");

// The value of a rule that must go through; a refusal fails the test.
using ::Must;

// The named columns of every row of a statement, "a|b" per row.
inline QStringList ColumnRows(const SqlText& s, const QStringList& columns)
{
    Query q(QStringLiteral("ColumnRows"));
    q.setSql(s.sql, s.params);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList f;
        for (const QString& c : columns) f << q.str(c);
        rows << f.join('|');
    }
    return rows;
}

// A customer, a handler and two goods besides the seed rows; operator "admin".
inline void SeedMasterData()
{
    CurrentOperatorName = QStringLiteral("admin");
    ExecSql("insert into kzm_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_note, kh_lwje, kh_default, "
            "kh_pl, kh_forbid) values (?, ?, 'HNSM', '王五', '020-1234', '广州', '', 0, 0, 0, 0)",
            {kCustomer, kCustomerName});
    ExecSql("insert into kzm_user (u_sn, u_name, u_cgpl, u_xspl, u_cg, u_xs, u_kc) values (?, ?, 0, 0, 1, 1, 1)",
            {kHandler, kHandlerName});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
            "dw_name, gg_name, color_name, gc_cid, gc_sn) "
            "values (?, '螺丝', 'LS', 4, 8, 0, 0, 0, 0, 0, 0, '6901', '盒', 'M6', '红色', 2, '1000')",
            {kScrew});
    ExecSql("insert into kzm_goods (g_sn, g_name, g_jm, g_jj, g_sj, g_kc, g_scjj, g_pjjj, g_cgpl, g_xspl, g_jy, g_sptm, "
            "dw_name, gg_name, color_name, gc_cid, gc_sn) "
            "values (?, '垫圈', 'DQ', 1, 2, 0, 0, 0, 0, 0, 0, '6902', '套', '', '', 2, '1000')",
            {kWasher});
}

// Stock of the goods in a warehouse and the goods' totals.
inline void StockRow(const QString& goods, const QString& qty, const QString& cost, const QString& total,
                     const QString& average, const QString& warehouse = kMainWarehouse)
{
    ExecSql("insert into kzm_kcsp (ck_sn, g_sn, kc_sl, kc_cbj, kc_xssl) values (?, ?, ?, ?, 0)",
            {warehouse, goods, Money::fromString(qty), Money::fromString(cost)});
    ExecSql("update kzm_goods set g_kc=?, g_pjjj=? where g_sn=?",
            {Money::fromString(total), Money::fromString(average), goods});
}

struct Line {
    QString goods;
    QString price;
    QString qty;
    QString batch{};   // t_ph
    QString serials{}; // g_xlh
};

// A sale over lines added under a fresh number of the date.
inline Sale MakeSale(const QString& date, const QList<Line>& lines, int mode, const QString& paid)
{
    Sale s;
    s.docNo = ReserveSaleNo(date);
    for (const Line& l : lines) {
        const Money price = Money::fromString(l.price), qty = Money::fromString(l.qty);
        AddDocumentLine(PostingContext::Current(), s.docNo,
                        {.goods = l.goods, .qty = qty, .price = price, .serials = l.serials, .batch = l.batch});
    }
    s.customerCode = kCustomer;
    s.warehouseCode = kMainWarehouse;
    s.handlerCode = kHandler;
    s.date = date;
    s.paid = Money::fromString(paid);
    s.settleMode = mode;
    s.accountCode = QStringLiteral("100001");
    s.note = QStringLiteral(" 首单! ");
    s.originalNo = QStringLiteral("S-1");
    return s;
}

// What the unaudited save leaves of the sale: its waiting header (paid 1 in the
// other settlement mode, saved by "clerk") and its lines moved to kzm_shsp.
inline void MakePending(const Sale& s)
{
    ExecSql("insert into kzm_shdj (gl_djh, ghs_sn, ck_sn, sh_rq, sh_yfje, sh_sfje, sh_yhje, u_sn, sh_note, a_name, "
            "gl_djh2, sh_th, sh_flag, sh_djzt, sh_kmmc) values (?, ?, ?, ?, ?, 1, 0, ?, '待审', 'clerk', ?, ?, 'xs', 0, ?)",
            {s.docNo, s.customerCode, s.warehouseCode, s.date, SaleDue(s.docNo), s.handlerCode, s.originalNo,
             1 - s.settleMode, QStringLiteral("现金")});
    ExecSql("insert into kzm_shsp (gl_djh, g_sn, sh_dj, sh_sl, sh_zje, sh_dzl, sh_zhje, a_name, t_ph, g_xlh) "
            "select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, 'clerk', t_ph, g_xlh from kzm_lsxssp "
            "where gl_djh=? order by id",
            {s.docNo});
    ExecSql("delete from kzm_lsxssp where gl_djh=?", {s.docNo});
    ConsumeDocNo(s.docNo);
}

} // namespace sales_test
