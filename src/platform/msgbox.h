#pragma once
// Message boxes of the system. Every box goes through here, so a test can
// answer them without a screen (SetMessageHandler).
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

enum class MsgKind { Info, Warning, Error, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MsgRecord {
    MsgKind kind;
    QString title;
    QString text;
};

// An information box titled "系统提示".
void ShowInfo(const QString& text, const QString& title = QStringLiteral("系统提示"));
void ShowWarning(const QString& text, const QString& title = QStringLiteral("系统提示"));
// The error box that ends a failed handler.
void ShowError(const QString& text, const QString& title = QStringLiteral("系统提示"));
// A yes/no question titled "信息提醒"; true for Yes.
bool AskYesNo(const QString& text, const QString& title = QStringLiteral("信息提醒"));
MsgAnswer AskYesNoCancel(const QString& text, const QString& title = QStringLiteral("信息提醒"));

// The box a message is shown in, built and not yet shown: its icon, text and
// buttons, and room enough for its whole title beside the title bar's buttons
// ("系统提示" over a short "请选择客户！").
std::unique_ptr<QMessageBox> MakeMessageBox(const MsgRecord& message, QWidget* parent = nullptr);

// Test hook: when set, boxes are not shown; the handler gets each one and
// returns the answer. An empty function restores real boxes.
using MsgHandler = std::function<MsgAnswer(const MsgRecord&)>;
void SetMessageHandler(MsgHandler handler);

// The error box of a failed database operation: the message in Chinese; the
// engine's own words (the error's detail) go to the log, never into the box.
class DbError;
void ShowFailure(const DbError& e);

// Runs a handler body; a failure ends it with the error box instead of
// escaping into the event loop.
void Guarded(const std::function<void()>& body);
