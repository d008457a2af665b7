/*
 * Builds the message boxes, shows them and turns the button pressed into an answer. The Show and
 * Ask functions all pass through one internal Show, which gives the message to the installed
 * handler if there is one and otherwise runs a real box from MakeMessageBox. ShowFailure and
 * Guarded sit on top and turn exceptions into error boxes.
 */
#include "platform/msgbox.h"

#include "core/dcomm.h"
#include "platform/forms.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
// What a window's title bar takes beside its title: the icon and the buttons.
constexpr int kTitleBarRoom = 160;

// Returned by reference, so SetMessageHandler assigns the same object that Show reads. It starts
// empty, which means real boxes.
MsgHandler& Handler()
{
    static MsgHandler h;
    return h;
}

// The modal widget comes first, so that a box raised from a dialog belongs to that dialog and not
// to a window behind it. With no active window the result is null and the box has no parent.
QWidget* Parent()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

// A handler's answer is returned unchanged, whatever the kind. A real box with a single button
// gives Ok however it was closed.
MsgAnswer Show(MsgKind kind, const QString& title, const QString& text)
{
    const MsgRecord message{kind, title, text};
    if (Handler()) return Handler()(message);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(message, Parent());
    box->exec();
    if (kind != MsgKind::YesNo && kind != MsgKind::YesNoCancel) return MsgAnswer::Ok;
    // Closed without a button: the escape button's answer.
    QAbstractButton* clicked = box->clickedButton() ? box->clickedButton() : box->escapeButton();
    // The answer is read from the role, as the button pointers stay local to MakeMessageBox; its
    // roles and the tests below must change together.
    const QMessageBox::ButtonRole role = box->buttonRole(clicked);
    if (role == QMessageBox::YesRole) return MsgAnswer::Yes;
    if (role == QMessageBox::RejectRole) return MsgAnswer::Cancel;
    return MsgAnswer::No;
}
} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MsgRecord& message, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(message.title);
    box->setText(message.text);
    switch (message.kind) {
    case MsgKind::Info:
        box->setIcon(QMessageBox::Information);
        box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::Warning:
        box->setIcon(QMessageBox::Warning);
        box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::Error:
        box->setIcon(QMessageBox::Critical);
        box->addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        break;
    case MsgKind::YesNo:
    case MsgKind::YesNoCancel: {
        box->setIcon(QMessageBox::Question);
        QPushButton* yes = box->addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box->addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton* cancel = nullptr;
        if (message.kind == MsgKind::YesNoCancel)
            cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box->setDefaultButton(yes);
        // Esc or the title bar's close thus counts as Cancel where there is such a button,
        // otherwise as No.
        box->setEscapeButton(cancel ? cancel : no);
        break;
    }
    }
    // A short text makes a narrow box, whose title the title bar would cut
    // ("系… 示"): the box is at least as wide as its title, the title bar's
    // icon and buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // A title 60 pixels wide asks for a box of 220.
        const int titleWidth = box->fontMetrics().horizontalAdvance(message.title) + kTitleBarRoom;
        // A spacer without height in a new last row, across all columns, widens the box through
        // its layout. QMessageBox sizes itself from that layout, so a minimum width set on the box
        // would not hold. The grid owns the spacer.
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    BindHelpKey(box.get());
    return box;
}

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

// Only an explicit Yes is true; closing the box counts as No.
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

void ShowFailure(const DbError& e)
{
    // The engine's own words go to the log; the user reads ours.
    if (!e.detail().isEmpty()) qWarning("%s [%s]", qPrintable(e.detail()), qPrintable(e.statement()));
    ShowError(e.message());
}

// The first matching catch wins, so DbError has to stay ahead of std::exception to reach
// ShowFailure and its log entry. The caller is not told of a failure: it carries on after this
// call, with the rest of the body left out.
void Guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const DbError& e) {
        ShowFailure(e);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}
