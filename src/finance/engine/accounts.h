#pragma once
// What the finance postings share about their parties: the cash and bank
// accounts by code (their balances move through the cash steps of
// core/posting), the staff acting as handlers, and the date of an entry. Read
// inside the caller's transaction.
#include "core/money.h"
#include "core/posting.h"

#include <QString>
#include <optional>

#include "finance/engine/namespace.h"

namespace finance {

// The name (yh_name) of the account with the code; nullopt when there is none.
std::optional<QString> AccountName(const QString& accountCode);
// The balance yh_zje of the account with the code (0 when there is none).
Money AccountBalance(const QString& accountCode);
// The name (u_name) of the staff member with the code; nullopt when there is
// none, the empty text when the row has no name.
std::optional<QString> StaffName(const QString& staffCode);
// True for a date "yyyy-MM-dd" that exists.
bool IsEntryDate(const QString& date);
// The day of the posting: the context's date.
QString PostingDay(const PostingContext& ctx);

} // namespace finance
