#pragma once
// Numbers and lines of a sale while it is entered (kzm_lsxssp under its number).
#include "core/money.h"
#include "core/document.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// A sale being entered holds its number as a reservation of this copy of the
// program (see ReserveDocNo): the next "XS" number of the date, reserved.
QString ReserveSaleNo(const QString& date);
// The sale's date changed: the number to use from now on. A number of that day
// that this copy holds stays; otherwise the next number of the new day is
// reserved, the lines move to it in one statement and the old number is given
// up, all in one transaction (on a failure the number and its lines stay as
// they were and the DbError is thrown). Lines of a number this copy does not
// hold are never moved.
QString ChangeSaleDate(const QString& docNo, const QString& date);
// The window closes or starts a new sale without saving: the number and the
// lines entered under it are given up (only when this copy holds it).
void GiveUpSaleNo(const QString& docNo);

// Lines under the number, and their due: the sum of ls_zje without the
// discount goods (0 without lines).
int SaleLineCount(const QString& docNo);
Money SaleDue(const QString& docNo);

} // namespace sales
