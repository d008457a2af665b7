/*
 * Takes over message boxes during a test and fails the test on an error box it did not announce.
 * The recorder's handler notes each box, passes error boxes to NoteErrorBox, then answers;
 * NoteErrorBox checks them against one process-wide list, which ExpectErrorBox must have filled
 * beforehand.
 */
#include "messages.h"

#include "dialogs.h"

namespace {

struct ExpectedError {
    QByteArray testCase;
    QString part;
};

QList<ExpectedError>& Expected()
{
    static QList<ExpectedError> expected;
    return expected;
}

} // namespace

MessageRecorder::MessageRecorder()
{
    SetMessageHandler([this](const MsgRecord& r) {
        messages_ << r;
        if (IsErrorBox(r.kind == MsgKind::Error, r.text)) NoteErrorBox(r.title, r.text);
        if (r.kind == MsgKind::YesNo || r.kind == MsgKind::YesNoCancel)
            return answers_.isEmpty() ? others_ : answers_.takeFirst();
        return MsgAnswer::Ok;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The handler captured this object, so it must not outlive it; an earlier handler is not put
    // back.
    SetMessageHandler(nullptr);
}

QStringList MessageRecorder::texts() const
{
    QStringList l;
    for (const auto& m : messages_) l << m.text;
    return l;
}

void ExpectErrorBox(const QString& part)
{
    Expected().append({RunningTestCase(), part});
}

bool IsErrorBox(bool critical, const QString& text)
{
    return critical || text.contains(QStringLiteral("数据库操作失败"));
}

void NoteErrorBox(const QString& title, const QString& text)
{
    const QByteArray running = RunningTestCase();
    QList<ExpectedError>& expected = Expected();
    // Expectations left unmet by another test function are dropped first, so they cannot excuse a
    // box shown in this one.
    expected.removeIf([&running](const ExpectedError& e) { return e.testCase != running; });
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (text.contains(expected[i].part)) {
            expected.removeAt(i);
            return;
        }
    kzm_test::FailRunningTest(QStringLiteral("an error box the test did not expect: 「%1」 %2").arg(title, text));
}
