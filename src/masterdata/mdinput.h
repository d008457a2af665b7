#pragma once
// Small pieces shared by the rules of the master-data registers: the outcome of
// a save, the refusal of a text longer than its column, the flag that at most
// one row of a table carries, and whether a code is still used anywhere.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

// What a save gives back: the code of the row written, or the message that
// refused the input (then nothing was written).
struct MdResult {
    QString code;
    QString error;
    bool ok() const { return error.isEmpty(); }
    static MdResult refused(const QString& message) { return {QString(), message}; }
};

// A typed text and the most characters its column takes.
struct TextLimit {
    QString caption; // "客户名称", as the refusal names it
    QString text;
    int max;
};
// "客户名称不能超过64个字符！" for the first text longer than its limit; empty
// when every text fits.
QString TooLongMessage(std::initializer_list<TextLimit> limits);
// "商品名称不能超过64个字符！"
QString TooLongText(const QString& caption, int max);

// Clears a flag column on every row of the table (before one row is marked,
// so that at most one row carries it). Table and column are fixed by the caller.
void ClearFlagOnAll(const QString& table, const QString& column);

// The first table, other than `except`, whose `column` holds the value; empty
// when nothing refers to it.
QString TableUsing(const QString& column, const QString& value, const QStringList& except);

// In one transaction: asks `refusal` once more and, when it gives nothing,
// deletes the rows of the table whose column holds the code. Gives the refusal.
QString DeleteUnlessRefused(const QString& table, const QString& column, const QString& code,
                            const std::function<QString()>& refusal);
