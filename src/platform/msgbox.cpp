#include "platform/msgbox.h"

#include "core/dcomm.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MsgHandler& Handler()
{
    static MsgHandler h;
    return h;
}

QWidget* Parent()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

MsgAnswer Show(MsgKind kind, const QString& title, const QString& text)
{
    if (Handler()) return Handler()(MsgRecord{kind, title, text});
    QMessageBox box(Parent());
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
    case MsgKind::Info:
        box.setIcon(QMessageBox::Information);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::YesNo:
    case MsgKind::YesNoCancel: {
        box.setIcon(QMessageBox::Question);
        QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton* cancel = nullptr;
        if (kind == MsgKind::YesNoCancel) cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes) return MsgAnswer::Yes;
        if (box.clickedButton() == no) return MsgAnswer::No;
        return cancel ? MsgAnswer::Cancel : MsgAnswer::No;
    }
    }
    box.exec();
    return MsgAnswer::Ok;
}
} // namespace

void ShowInfo(const QString& text, const QString& title)
{
    Show(MsgKind::Info, title, text);
}

void ShowWarning(const QString& text, const QString& title)
{
    Show(MsgKind::Warning, title, text);
}

void ShowError(const QString& text, const QString& title)
{
    Show(MsgKind::Error, title, text);
}

bool AskYesNo(const QString& text, const QString& title)
{
    return Show(MsgKind::YesNo, title, text) == MsgAnswer::Yes;
}

MsgAnswer AskYesNoCancel(const QString& text, const QString& title)
{
    return Show(MsgKind::YesNoCancel, title, text);
}

void SetMessageHandler(MsgHandler handler)
{
    Handler() = std::move(handler);
}

void Guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DbError& e) {
        // The engine's own words go to the log; the user reads ours.
        if (!e.detail().isEmpty()) qWarning("%s [%s]", qPrintable(e.detail()), qPrintable(e.statement()));
        ShowError(e.message());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}
