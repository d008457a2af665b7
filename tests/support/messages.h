#pragma once
// A recorder that answers message boxes in tests, and the rule on error
// boxes: an error box (a critical message, or one that says 数据库操作失败)
// that the test did not say it expects fails the test, whether a recorder
// took it or a real box showed it.
#include "fixture.h"
#include "platform/msgbox.h"

#include <QList>
#include <QStringList>

// Records every message box and answers questions from a queue (when it is
// empty: Yes, or the answer given by answerOthers).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    void answer(MsgAnswer a) { answers_ << a; }
    void answerOthers(MsgAnswer a) { others_ = a; }
    const QList<MsgRecord>& messages() const { return messages_; }
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }
    QStringList texts() const;
    void clear() { messages_.clear(); }

private:
    QList<MsgRecord> messages_;
    QList<MsgAnswer> answers_;
    MsgAnswer others_ = MsgAnswer::Yes;
};

// The running test function expects an error box whose text holds `part`:
// the first such box it shows passes (once).
void ExpectErrorBox(const QString& part);

// Whether a box is an error box: critical, or a database failure's text.
bool IsErrorBox(bool critical, const QString& text);
// An error box was shown: the test fails unless it expects one of that text.
void NoteErrorBox(const QString& title, const QString& text);
