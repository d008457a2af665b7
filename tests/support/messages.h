#pragma once
// A recorder that answers message boxes in tests.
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
