#pragma once
// Business codes and document numbers. Table and column names are fixed by
// the calling code; every value is bound.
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
// Next document number of today: prefix + yymmdd + six-digit day sequence
// from "010001", also looking at the pending and held tables of the prefix.
QString NextDocNo(const QString& table, const QString& column, const QString& prefix);
// The same for the document date given as "yyyy-MM-dd" (a time after it is
// ignored); throws a DbError for a text that is not a date.
QString NextDocNoForDate(const QString& table, const QString& column, const QString& prefix, const QString& date);
// The number for an explicit date (today's routine calls it).
QString NextDocNoOn(const QString& table, const QString& column, const QString& prefix, const QDate& date);

// Numbers of documents being entered. A window reserves its number (a row of
// kzm_djyl under a unique key, held by this copy of the program); no other
// copy is handed that number while the reservation stands, and a window reads,
// changes and deletes only the lines of its own number. Saving the document
// ends the reservation (ConsumeDocNo, in the saving transaction); closing the
// window without saving gives it up together with the lines entered under it.
// The numbers above count the reserved ones and the lines entered under any
// number, so a number with lines left behind is never handed out again.
//
// Reserves the next number of the date ("yyyy-MM-dd") for this copy; throws a
// DbError for a text that is not a date.
QString ReserveDocNo(const QString& table, const QString& column, const QString& prefix, const QString& date);
// The holder this copy of the program writes into its reservations
// (workstation, process and a random part).
QString ReservationHolder();
// True when this copy holds the reservation of the number.
bool HoldsDocNo(const QString& docNo);
// Ends the reservation of a number being saved, inside the caller's
// transaction. A number nobody reserved passes; a number another copy holds
// is refused with a DbError.
void ConsumeDocNo(const QString& docNo);
// Whether another copy of the program holds the number's reservation.
bool DocNoHeldElsewhere(const QString& docNo);
// Ends the reservation of a number that the caller, in the same transaction,
// found held by no other copy (reservations are written in transactions of
// their own, one after the other, so none can come between). One statement.
void ConsumeCheckedDocNo(const QString& docNo);
// Gives up this copy's reservation of the number and deletes the lines
// entered under it. A number this copy does not hold is left alone (another
// copy's lines are never touched); false then.
bool GiveUpDocNo(const QString& docNo);
// Gives up, with their lines, the reservations of copies on this workstation
// that ended without giving them up (killed or crashed). Reservations of other
// workstations stay. Returns how many were given up.
int GiveUpAbandonedDocNos();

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
