#include "messages.h"

MessageRecorder::MessageRecorder()
{
    SetMessageHandler([this](const MsgRecord& r) {
        messages_ << r;
        if (r.kind == MsgKind::YesNo || r.kind == MsgKind::YesNoCancel)
            return answers_.isEmpty() ? others_ : answers_.takeFirst();
        return MsgAnswer::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler(nullptr);
}

QStringList MessageRecorder::texts() const
{
    QStringList l;
    for (const auto& m : messages_) l << m.text;
    return l;
}
