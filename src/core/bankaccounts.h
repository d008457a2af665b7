#pragma once
// The cash and bank accounts (kzm_yhzh) are written by core alone: their
// balances move in the posting steps and the ledger (core/posting,
// core/ledger), and the master-data editor keeps an account's facts and its
// opening balance through the functions below.
#include "core/money.h"
#include "core/outcome.h"

#include <QString>
#include <functional>

// Adds an account under its code.
void WriteBankAccount(const QString& code, const QString& type, const QString& name, Money balance,
                      const QString& note);
// Changes an account's type, name and note; its balance stays.
void ChangeBankAccount(const QString& code, const QString& type, const QString& name, const QString& note);
// Sets an account's balance to the figure (the editor's opening balance).
void SetBankAccountBalance(const QString& code, Money balance);
// Deletes the account in one transaction unless `check`, run inside it,
// refuses (its refusal given back, nothing deleted).
Outcome<> DeleteBankAccount(const QString& code, const std::function<Outcome<>()>& check);
