#pragma once
// Small pieces shared by the rules of the master-data registers: the refusal
// of a text longer than its column, the flag that at most one row of a table
// carries, and whether a code is still used anywhere. The rules give back an
// Outcome: an add the new code, or the refusal (then nothing was written).
#include "core/outcome.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A typed text and the most characters its column takes.
struct TextLimit {
    QString caption; // "客户名称", as the refusal names it
    QString text;
    int max;
};
// Refused with "客户名称不能超过64个字符！" for the first text longer than its
// limit.
Outcome<> CheckTextLimits(std::initializer_list<TextLimit> limits);
// "商品名称不能超过64个字符！"
QString TooLongText(const QString& caption, int max);

// Clears a flag column on every row of the table (before one row is marked,
// so that at most one row carries it). Table and column are fixed by the caller.
void ClearFlagOnAll(const QString& table, const QString& column);

// The first table, other than `except`, whose `column` holds the value; empty
// when nothing refers to it.
QString TableUsing(const QString& column, const QString& value, const QStringList& except);

// In one transaction: runs the check once more and, when it allows, deletes
// the rows of the table whose column holds the code. Gives the check's outcome.
Outcome<> DeleteUnlessRefused(const QString& table, const QString& column, const QString& code,
                              const std::function<Outcome<>()>& check);

} // namespace masterdata
