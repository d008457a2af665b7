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
//
// An answer is for the test function (and data row) that registers it: one
// that no dialog took fails that function at its end, naming the answer and
// where it was registered; dropping it (DropDialogAnswers) does not excuse
// it. AnswerDialogIfShown is for a dialog that may rightly stay shut.
//
// Every GUI test program watches its dialogs (WatchDialogs, started with the
// application): a modal dialog or message box that no answer took and that
// still waits in its exec() after a few seconds fails the test, named by its
// caption, object name and text, and is closed, so that the test goes on and
// ends instead of waiting for ctest's time limit.
#include <QByteArray>
#include <QDialog>
#include <QScopeGuard>
#include <QString>
#include <functional>
#include <source_location>

class QWidget;

namespace kzm_test {
// An answer of the test function running now; `what` names the dialog it is
// for in the failure of an answer left unused (none for an optional one).
void AddDialogAnswer(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer, const QString& what,
                     const std::source_location& where, bool optional);
// Fails the running test function with `what`; outside one, or in one that
// has failed already (what follows from that failure), only says it.
void FailRunningTest(const QString& what);
} // namespace kzm_test

inline void AnswerNextDialogMatching(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer,
                                     const std::source_location& where = std::source_location::current())
{
    kzm_test::AddDialogAnswer(std::move(matches), std::move(answer), QStringLiteral("a dialog"), where, false);
}

template <class T, class F>
void AnswerNextDialog(F answer, const std::source_location& where = std::source_location::current())
{
    kzm_test::AddDialogAnswer([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                              [answer](QWidget* w) { answer(dynamic_cast<T*>(w)); },
                              QString::fromLatin1(T::staticMetaObject.className()), where, false);
}

// The dialog by its object name ("F_User2").
void AnswerNextDialog(const QString& objectName, std::function<void(QDialog*)> answer,
                      const std::source_location& where = std::source_location::current());

// The same for a dialog that may not open at all (a key a window may or may
// not answer with a dialog, a dialog a refusal must keep shut): left unused,
// the answer is no fault.
inline void AnswerDialogIfShown(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer)
{
    kzm_test::AddDialogAnswer(std::move(matches), std::move(answer), {}, std::source_location::current(), true);
}

template <class T, class F>
void AnswerDialogIfShown(F answer)
{
    AnswerDialogIfShown([](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; },
                        [answer](QWidget* w) { answer(dynamic_cast<T*>(w)); });
}

void AnswerDialogIfShown(const QString& objectName, std::function<void(QDialog*)> answer);

// Answers registered and not yet used (a test checks it is 0 at its end);
// DropDialogAnswers forgets them.
int PendingDialogAnswers();
void DropDialogAnswers();

// Starts the watch over the dialogs of the test program (its main does, once
// the application object stands).
void WatchDialogs();

// The test function and data row running now ("function/row"), empty
// outside them.
QByteArray RunningTestCase();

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
