#pragma once
// Answers the next modal dialog of a test: the answer runs once the dialog's
// exec() has started (after its FormActivate), inside the dialog's own loop, so
// a test can fill it, click it or press its keys and let exec() return.
//
//     AnswerNextDialog<TF_User2>([](TF_User2* d) { d->btnOK->click(); });
//     const auto choice = PickStaff();
//
// Answers wait in a queue: each one takes the first dialog shown that matches
// it. A dialog that opens another one registers that one's answer before the
// click that opens it. An answer closes its dialog: one that returns with the
// dialog still shown (a check in it failed, or its click left the dialog
// open) has the dialog closed for it, rejected, and the test fails at once.
#include <QDialog>
#include <QScopeGuard>
#include <QString>
#include <functional>

class QWidget;

void AnswerNextDialogMatching(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer);

template <class T, class F>
void AnswerNextDialog(F answer)
{
    AnswerNextDialogMatching([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                             [answer](QWidget* w) { answer(dynamic_cast<T*>(w)); });
}

// The dialog by its object name ("F_User2").
void AnswerNextDialog(const QString& objectName, std::function<void(QDialog*)> answer);

// Answers registered and not yet used (a test checks it is 0 at its end);
// DropDialogAnswers forgets them.
int PendingDialogAnswers();
void DropDialogAnswers();

// Closes a dialog that a failed check left open, so the test ends:
//     const auto guard = CloseAfter(d);
inline auto CloseAfter(QDialog* d)
{
    return qScopeGuard([d] {
        if (d->isVisible()) d->close();
    });
}

class QMenu;
// Triggers the menu's item of that text (with its "&"); fails the test when
// there is none.
void TriggerMenuItem(QMenu* menu, const QString& text);
