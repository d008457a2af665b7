#pragma once
// The statements of the first tab of the accounts with customers: every
// posted sale and customer return of a period as one list, and the goods of
// one of them. Every value is bound; the customer text is matched literally.
#include "core/dcomm.h"

#include "sales/engine/namespace.h"

namespace sales {

// The customer text of the first tab as the search reads it: trimmed; the
// picker's words "全部客户" and "当前客户" stand for every customer (empty).
QString CustomerDocumentsText(const QString& typed);

// Sales and customer returns dated from `from` to `to` (both "yyyy-MM-dd",
// the end day whole) of the customers whose code, short code or name contains
// `customerText` (every customer when empty): djh, kh_sn, ck_sn, rq, yfje
// (a sale's due before its discount), sfje, wfje, yhje, fktype, dnote, u_sn,
// u_name, a_name, kh_name, kh_jm, ck_name, dsort ("1" sale, "2" return).
// A return's amounts stay as stored (negative). A document whose handler or
// warehouse is gone stays in the list. Newest first, sales before returns
// of a day, then by number descending.
SqlText CustomerDocumentsSql(const QString& from, const QString& to, const QString& customerText);

// The journal rows of one document in their order, with sl and zje the
// quantity and amount as the customer sees them (a return's positive).
SqlText CustomerDocumentGoodsSql(const QString& docNo);

} // namespace sales
