#pragma once
// Business codes; document numbers are in core/document.h. Table and column
// names are fixed by the calling code; every value is bound.
#include <QDate>
#include <QString>

class Query;

// Table and column names come from the calling code; these refuse anything
// but plain names (and, for an order, names with asc/desc separated by commas)
// with a DbError.
void CheckSqlName(const QString& name);
void CheckSqlOrder(const QString& order);

// Goods codes have eight digits, the class code first.
inline constexpr int kGoodsCodeDigits = 8;

// Next six-digit master code of a table: "100001" for the first, then the
// largest stored code plus one.
QString NextMasterCode(const QString& table, const QString& column);
// The same on the account-set catalogue.
QString NextCatalogCode(const QString& table, const QString& column);

// Goods classes (kzm_goodsclass): a class below the root gets four digits from
// "1000"; a class below another its parent's code followed by three digits
// from "100". The code that the stored class with key gc_cid should get.
// Throws a DbError when the class is missing, is the root, or its level is
// full ("9999" top-level classes, suffix "999" below a class).
QString NextGoodsClassCode(qint64 classKey);
// The next eight-digit goods code of a class: the digits of its key gc_cid
// (not its code) padded with "0" to seven and a final "1" for the first
// (key 12 gives "12000001"), then the largest code beginning with the key's
// digits plus one. Classes whose keys share leading digits share the search.
// Never hands out a code that is stored; throws a DbError only when every code
// beginning with the key's digits is taken.
QString NextGoodsCode(qint64 classKey);
// The current row of `q` is a class just added to the tree: gives it its code
// and its short code (pinyin initials of gc_name), posts it and reloads the
// flat class list ADOQueryGoodsClass2.
void FinishNewGoodsClass(Query* q);
// Renames the current class row of `q` (the short code follows the name; the
// code stays) and reloads ADOQueryGoodsClass2.
void RenameGoodsClass(Query* q, const QString& name);
