#pragma once
// The functions of the main window as data: which right each click handler
// asks for, the name its refusal shows, and the window it opens; and every
// button of the eight panels and the top bar with its handler.
//
// Wiring a window to its handler is one line in FunctionTable(): put
// Window(F_Cgjh) where the entry has {} (and include the window's header).
#include "platform/forms.h"
#include "sales/thxs.h"

#include <QList>
#include <QString>
#include <functional>

class QDialog;

// Gives the kept instance of a function window, creating it the first time.
using WindowFactory = std::function<QDialog*()>;
// Given the function window that has just closed, the window to show after
// it (nullptr: none).
using FollowUpFactory = std::function<QDialog*(QDialog* closed)>;

// The kept instance of a window of the main window (created by Kept the
// first time, under the main window).
template <class T>
WindowFactory Window(QPointer<T>& instance)
{
    return [&instance]() -> QDialog* { return Kept(instance); };
}

struct FunctionEntry {
    const char* handler;   // click handler, e.g. "btn_Menu1_Btn1Click"
    const char* column;    // right group (RightGroup::…); nullptr: no right asked
    int position;          // 1-based position in the group's rights text
    const char* denial;    // the name the refusal shows after "您没有权限进行"
    WindowFactory window;  // empty while the window is not built yet
    FollowUpFactory followUp = {};       // asked, once the window has closed, for the one to show after it
    std::function<void()> action = {};   // a function that is no window (change operator, exit)
};

// Every function of the main window, looked up by handler name.
QList<FunctionEntry>& FunctionTable();
FunctionEntry* FindFunction(const QString& handler);
// Replaces the window of a handler; returns the one it had.
WindowFactory SetFunctionWindow(const QString& handler, WindowFactory window);


enum class ButtonKind {
    Tile,     // a large button of a panel
    Picture,  // the stock picture in a panel
    Shortcut, // the column on the right of a panel
    TopBar,   // the bar across the top (panel 0)
};

struct FunctionButton {
    int panel;          // 1..8, 0 for the top bar
    ButtonKind kind;
    const char* name;   // objectName
    const char* caption;
    const char* handler;
    const char* glyph;  // the character on its picture
};

// In the order they appear: per panel the tiles, the picture, the shortcuts.
const QList<FunctionButton>& FunctionButtons();
