#pragma once
// Statements of the supplier and customer views ("供货商管理", "客户管理"):
// the partner's ledger (documents, payments or receipts of money, register
// entries) in one list, the goods lines of one of its documents, the contact
// log; and the totals the view's balance labels show, summed over exactly the
// rows listed.
//
// Handlers and warehouses are joined from the left: a row whose handler or
// warehouse row is gone is still listed (with an empty name) and still counts
// in the totals.
#include "core/dcomm.h"
#include "core/money.h"
#include "masterdata/engine/partner_rules.h"

#include <QList>
#include <QString>
#include <optional>

#include "daily/engine/namespace.h"

class Query;

namespace daily {

// What the two views differ in: tables, columns, words.
struct PartnerViewSide {
    PartnerSide side;
    QString partnerTable;  // kzm_ghsxx / kzm_khxx
    QString code;          // ghs_sn / kh_sn
    QString name;          // ghs_name / kh_name
    QString note;          // ghs_note / kh_note
    QString forbid;        // ghs_forbid / kh_forbid
    QString contactTable;  // kzm_ghslx / kzm_khlx
    QString kindColumn;    // the list's type column: zflx / fktype
    QString docPrefix;     // "CJ" / "XS"
    QString returnPrefix;  // "CT" / "XT"
    QString moneyPrefix;   // "GF" / "KF"
    QString docWord;       // "进货单" / "销售单"
    QString noPartner;     // "请选择供货商！" / "请选择客户！"
    QString contactEmpty = QStringLiteral("联系内容必须填写！");
    QString noHandler = QStringLiteral("请选择经办人！");
};
const PartnerViewSide& ViewSideOf(PartnerSide side);

// The partners a view picks from: those not forbidden, by id, every column.
SqlText ViewPartnersSql(PartnerSide side);

// What the partner's ledger holds, every posted row, in date order:
// each document as posted (with what was paid on it then), each receipt or
// payment and each register entry with its whole amount (the opening amount
// among them): djh, ck_name (a document's warehouse), yfje (what the row made
// due), sfje (the money it took off), u_name, the type column (zflx / fktype:
// 进货单 or 销售单, 退货单, the payment method of a payment or receipt, 付款登记
// or 收款登记, 期初应付 or 期初应收, 应付款登记 or 应收款登记), the partner code,
// dsort (1 documents, 2 returns, 3 money, 4 amounts made due). Its sums are
// the ledger's figures (PartnerBalanceOf).
SqlText ViewDocumentsSql(PartnerSide side, const QString& partnerCode);

// The goods lines of a listed document by its number: g_sn, g_name, dw_name,
// dj, sl, zje, by line id. Nothing for a money row or an unknown prefix
// (`std::nullopt`).
std::optional<SqlText> ViewDocumentLinesSql(PartnerSide side, const QString& docNo);

// The partner's contact log: id, lx_rq, lx_note, u_sn, the partner code,
// u_name; only rows whose staff member still exists, by id.
SqlText ContactLogSql(PartnerSide side, const QString& partnerCode);

// The sums of the listed rows' yfje and sfje (exact), and how many there are.
struct ViewTotals {
    Money payable;
    Money paid;
    int rows = 0;
};
ViewTotals SumListedRows(const Query& documents);

// The partner's stored note, trimmed of nothing.
QString PartnerNote(PartnerSide side, const QString& partnerCode);

} // namespace daily
