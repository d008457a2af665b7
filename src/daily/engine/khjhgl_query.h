#pragma once
// The statements of the lending register and of the lending windows: the lent
// lines (by line, per customer, per goods), the returns of a goods, a
// customer's outstanding lines and a lending document's lines and header.
//
// A lent line is listed only with its customer, warehouse, handler and a
// stock row of its goods in its warehouse; its value is the outstanding
// quantity at the warehouse's moving-average cost (zje = jh_sl × kc_cbj).
// Periods compare jh_rq with the bare dates ("yyyy-MM-dd"), both ends included.
#include "core/dcomm.h"

#include <QHash>
#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

// The conditions of a list of lent lines; empty texts set none.
struct LentLineFilter {
    QString from, to;        // the period
    QString customerCode;    // a customer picked; else the keyword
    QString customerKeyword; // kh_sn, kh_jm or kh_name contains it ("全部客户" is none)
    QString goodsCode;       // the lines of one goods
    QString warehouse;       // ck_sn
    QString handler;         // u_sn
    bool includeSettled = false; // false: only lines with jh_sl not 0
};

// The keyword as the register takes it: trimmed, "全部客户" meaning none.
QString RegisterKeyword(const QString& typed);

// Lent lines, newest first: id, kh_sn, kh_name, jh_rq, gl_djh, g_sn, g_name,
// gg_name, g_sj, g_jj, kc_cbj, jh_sl, zje, ck_sn, ck_name, u_sn, u_name, a_name, jh_note.
SqlText LentLinesSql(const LentLineFilter& f);
// The returns of a goods (any customer, any date): gl_djh, jh_rq, g_sn,
// g_name, dw_name, jh_dj, sl (positive), zje (sl × jh_dj, empty without a
// price), u_name, a_name, jh_note.
SqlText GoodsReturnsSql(const QString& goodsSn);
// One row per customer: khsn, khname, khlxr, khlwje, jhsl, jhje.
SqlText LendingCustomersSql(const LentLineFilter& f);
// One row per goods whose code, name, short code or specification contains
// the keyword: gsn, gname, dwname, ggname, colorname, jhsl.
SqlText LentGoodsSql(const LentLineFilter& f, const QString& goodsKeyword);
// The customer's outstanding lent lines in id order: id, g_sn, jh_sl, g_name,
// dw_name, gg_name, color_name.
SqlText CustomerOutstandingSql(const QString& customerSn);
// The lent lines of a document in id order: id, g_sn, gl_djh, jh_sl, g_name,
// dw_name, gg_name, color_name, a_name, g_jj.
SqlText LendingDocumentLinesSql(const QString& docNo);
// The saved document's header as its printed form shows it: ck_name, jh_rq,
// jh_note, u_name, kh_name, kh_lxr, kh_tele, kh_address.
SqlText LendingDocumentHeaderSql(const QString& docNo);


// The goods the lending picker offers in a warehouse (with a stock row there,
// not disabled, not the discount goods), by code; with a class code only the
// goods of that class: id, g_sn, g_jm, g_name, dw_name, gg_name, color_name,
// g_kc, kc_sl, ck_sn.
SqlText LendableGoodsSql(const QString& warehouse, const QString& classCode = QString());
// The operator's staged goods, in the order staged: the scratch row's columns
// with g_name, dw_name, gg_name, color_name.
SqlText StagedLendingSql(const QString& key);


// What the printed lending form shows besides its lines.
struct LendingPrintout {
    QString customerCode; // contact, phone and address are read by it
    QString customerName; // as the window shows it
    QString warehouseName;
    QString date;
    QString note;
    QString handlerName;
};
// The printout of a saved document, read from its first line.
LendingPrintout SavedLendingPrintout(const QString& docNo);
// The form's variables: comName, comTele, comAddress, khName, khLxr, khTele,
// khAddress, ckName, jhDate, Note, uName.
QHash<QString, QString> LendingReportVariables(const LendingPrintout& p);

} // namespace daily
