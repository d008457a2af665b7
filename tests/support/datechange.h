#pragma once
// A document window whose date changes while the books cannot be written
// (another workstation holds them, the disk is full …): the clerk must be
// told, and the document must keep its number and its lines; once the books
// can be written again, the next change renumbers.
#include "core/dcomm.h"
#include "messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QStringList>
#include <QWidget>

// Shows the window, changes its date (`date`, the number label `number`)
// while every statement on the reservations fails, then once more with the
// books writable. Gives what went wrong; empty when the window behaved.
inline QString DateChangeFailureProblem(QWidget* w, const QString& number, const QString& date)
{
    MessageRecorder messages;
    w->show();
    auto* label = w->findChild<QLabel*>(number);
    auto* edit = w->findChild<QDateEdit*>(date);
    if (!label || !edit) return QStringLiteral("no number label or date edit");
    const QString before = label->text();
    if (before.isEmpty()) return QStringLiteral("no number reserved");
    messages.clear();
    ExpectErrorBox(QStringLiteral("磁盘已满"));
    SetStatementHook([](const QString& sql) {
        if (sql.contains("kzm_djyl")) throw DbError("磁盘已满", sql);
    });
    edit->setDate(edit->date().addDays(-3));
    SetStatementHook(nullptr);
    if (label->text() != before) return "number changed to " + label->text();
    if (!messages.texts().join('|').contains("磁盘已满"))
        return "failure not shown: " + messages.texts().join('|');
    edit->setDate(edit->date().addDays(-1));
    if (label->text() == before) return QStringLiteral("not renumbered once the books can be written");
    return {};
}
