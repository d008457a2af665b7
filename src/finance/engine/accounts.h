#pragma once
// What the finance postings share about their parties: the cash and bank
// accounts (by code, and by the name the journal and ledger rows keep), the
// staff acting as handlers, and the date of an entry. Read and written inside
// the caller's transaction.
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
// Moves the balance of the first account (by id) of that name by `delta`;
// nothing when no account has the name.
void MoveAccountNamed(const QString& accountName, Money delta);
// The name (u_name) of the staff member with the code; nullopt when there is
// none, the empty text when the row has no name.
std::optional<QString> StaffName(const QString& staffCode);
// True for a date "yyyy-MM-dd" that exists.
bool IsEntryDate(const QString& date);
// The day of the posting: the context's date.
QString PostingDay(const PostingContext& ctx);

} // namespace finance
