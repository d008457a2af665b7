#pragma once
// The statements of the salesperson view "业务员管理": the staff it offers,
// the six kinds of documents a staff member handled (purchase receipts and
// returns, supplier payments, sales and customer returns, customer receipts)
// with the lines of one of them, the four all-time totals and the diary.
//
// The document list joins warehouse and handler with left joins: a document
// whose warehouse or handler row is gone is listed with an empty name, so the
// list's footer sums of each side equal the totals.
#include "core/dcomm.h"
#include "core/money.h"

#include <QList>
#include <QString>

class Query;

#include "daily/engine/namespace.h"

namespace daily {

// Named staff (u_name not empty) in id order: id, u_sn, u_name, u_jm, u_duty,
// u_tele, u_address, u_note.
SqlText NamedStaffSql();

// The documents of the staff member, kinds in the order receipts, returns,
// supplier payments, sales, customer returns, customer receipts, each kind by
// djh, a row repeated in every column listed once: djh, yfje, sfje, zflx
// (kind text, or the payment's mode), u_name, ck_name, u_sn, dsort. One
// statement a kind, to be read in turn (Query::setSqlInTurn). Returns keep
// their stored negative amounts; a payment row's negative amount is due
// (yfje), its positive amount paid (sfje).
QList<SqlText> SalespersonDocumentsSql(const QString& staffSn);
// The goods lines of a listed document (by the number's prefix "CJ", "CT",
// "XS", "XT") in line order: g_sn, g_name, dw_name, dj, sl, zje. Nothing for
// payments and other prefixes (an empty statement text).
SqlText SalespersonDocumentLinesSql(const QString& docNo);

// All-time totals of one staff member: the sums of each side of his
// document list (the list leaves out no row of his, so they are the sums of
// every row with his code).
struct SalespersonTotals {
    Money purchases;      // 采购金额: receipts + returns + supplier debts
    Money paidByUs;       // 我方已付: paid on receipts and returns + payments
    Money sales;          // 销售金额: sales + customer returns + customer debts
    Money paidByCustomer; // 客户已付: received on sales and returns + receipts
};
// Over the rows of an opened SalespersonDocumentsSql list (its cursor stays).
SalespersonTotals SalespersonTotalsOf(const Query& documents);
// The diary of the staff member in id order: id, rz_rq, rz_note, u_sn.
SqlText SalespersonDiarySql(const QString& staffSn);
// The stored note of the staff member (u_note).
QString StaffNote(const QString& staffSn);

} // namespace daily
