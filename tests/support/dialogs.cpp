#include "dialogs.h"

#include "messages.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// How long a modal dialog that no answer took may wait in its exec() before
// the test fails: nothing a test does inside a dialog's loop waits that long.
constexpr int kUnansweredMs = 5000;

QString Named(QWidget* w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return w->objectName().isEmpty() ? cls : QStringLiteral("%1, %2").arg(w->objectName(), cls);
}

// What a dialog says: a message box's text, else its labels'.
QString Said(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w)) return box->text();
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && !l->text().trimmed().isEmpty()) texts << l->text().simplified();
    return texts.join(QStringLiteral(" / ")).left(300);
}

// Closes a dialog whatever its own close does (a question, a refusal).
void ForceClose(QWidget* w)
{
    if (auto* d = qobject_cast<QDialog*>(w))
        d->QDialog::done(QDialog::Rejected);
    else
        w->close();
    if (w->isVisible()) w->hide();
}

// An answer that returns with its dialog still shown has failed (a check of
// it failed, or its click did not close the dialog): the dialog is closed so
// that exec() returns and the test ends now instead of waiting in the
// dialog's loop for ctest's timeout.
void CloseLeftOpen(QWidget* w)
{
    const bool failed = QTest::currentTestFailed();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    ForceClose(w);
    if (!failed)
        QTest::qFail(qPrintable(QStringLiteral("the answer left the dialog %1 open").arg(name)), __FILE__, __LINE__);
}

struct PendingAnswer {
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> answer;
    QByteArray testCase; // the test function and row that registered it
    QString unused;      // what the test's end says when it stays unused; empty: optional
};

class DialogWatcher : public QObject {
public:
    QList<PendingAnswer> pending;

    // Answers of an earlier test function are no longer waited for (the
    // function failed at its end for each one of them).
    void dropStale()
    {
        const QByteArray running = RunningTestCase();
        pending.removeIf([&running](const PendingAnswer& a) { return a.testCase != running; });
    }

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow()) return false;
        if (auto* box = qobject_cast<QMessageBox*>(w); box && IsErrorBox(box->icon() == QMessageBox::Critical, box->text()))
            NoteErrorBox(box->windowTitle(), box->text());
        if (take(w)) return false;
        if (w->isModal()) watch(w, NextShowing(w), QThread::currentThread()->loopLevel());
        return false;
    }

private:
    bool take(QWidget* w)
    {
        dropStale();
        for (int i = 0; i < pending.size(); ++i) {
            if (!pending[i].matches(w)) continue;
            const PendingAnswer a = pending.takeAt(i);
            if (!a.unused.isEmpty()) qInfo("%s", qPrintable(a.unused)); // what the test's end waits for
            // Queued: exec() enters its loop after the show, and the answer
            // runs inside it.
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, w, [target, answer = a.answer] {
                if (!target) return;
                answer(target);
                if (target && target->isVisible()) CloseLeftOpen(target);
            });
            return true;
        }
        return false;
    }

    // Each showing of a window has its own number, so that the watch of an
    // earlier showing leaves a later one alone.
    static int NextShowing(QWidget* w)
    {
        const int n = w->property("kzmTestShowing").toInt() + 1;
        w->setProperty("kzmTestShowing", n);
        return n;
    }

    // A modal dialog waits for an answer when, after the wait, it is still
    // this showing, the top modal window, and the loop running is one
    // started after it showed (its exec(), or one inside it). A dialog a
    // test shows modally and drives itself, or one below another, is looked
    // at again later.
    void watch(QWidget* w, int showing, int level)
    {
        QPointer<QWidget> target(w);
        QTimer::singleShot(kUnansweredMs, this, [this, target, showing, level] {
            if (!target || !target->isVisible() || target->property("kzmTestShowing").toInt() != showing) return;
            if (QApplication::activeModalWidget() != target || QThread::currentThread()->loopLevel() <= level) {
                watch(target, showing, level);
                return;
            }
            const QString what = QStringLiteral("the dialog 「%1」 (%2) waited %3 s for an answer that no test gave: %4")
                                     .arg(target->windowTitle(), Named(target))
                                     .arg(kUnansweredMs / 1000)
                                     .arg(Said(target));
            ForceClose(target);
            kzm_test::FailRunningTest(what);
        });
    }
};

DialogWatcher* Watcher()
{
    static DialogWatcher* watcher = [] {
        auto* d = new DialogWatcher;
        qApp->installEventFilter(d);
        return d;
    }();
    return watcher;
}

} // namespace

namespace kzm_test {

void AddDialogAnswer(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer, const QString& what,
                     const std::source_location& where, bool optional)
{
    DialogWatcher* watcher = Watcher();
    watcher->dropStale();
    const QByteArray running = RunningTestCase();
    QString unused;
    if (!optional && !running.isEmpty()) {
        unused = QStringLiteral("the answer to %1 registered at %2:%3: no dialog took it")
                     .arg(what, QFileInfo(QString::fromUtf8(where.file_name())).fileName())
                     .arg(where.line());
        QTest::ignoreMessage(QtInfoMsg, qPrintable(unused));
    }
    watcher->pending.append({std::move(matches), std::move(answer), running, unused});
}

void FailRunningTest(const QString& what)
{
    if (RunningTestCase().isEmpty() || QTest::currentTestFailed())
        qWarning("%s", qPrintable(what));
    else
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

} // namespace kzm_test

namespace {
std::function<bool(QWidget*)> DialogNamed(const QString& objectName)
{
    return [objectName](QWidget* w) { return qobject_cast<QDialog*>(w) && w->objectName() == objectName; };
}

std::function<void(QWidget*)> AsDialog(std::function<void(QDialog*)> answer)
{
    return [answer](QWidget* w) { answer(static_cast<QDialog*>(w)); };
}
} // namespace

void AnswerNextDialog(const QString& objectName, std::function<void(QDialog*)> answer, const std::source_location& where)
{
    kzm_test::AddDialogAnswer(DialogNamed(objectName), AsDialog(std::move(answer)), objectName, where, false);
}

void AnswerDialogIfShown(const QString& objectName, std::function<void(QDialog*)> answer)
{
    AnswerDialogIfShown(DialogNamed(objectName), AsDialog(std::move(answer)));
}

int PendingDialogAnswers()
{
    Watcher()->dropStale();
    return Watcher()->pending.size();
}

void DropDialogAnswers()
{
    Watcher()->pending.clear();
}

void WatchDialogs()
{
    Watcher();
}

QByteArray RunningTestCase()
{
    const char* function = QTest::currentTestFunction();
    if (!function) return {};
    const char* row = QTest::currentDataTag();
    return row ? QByteArray(function) + '/' + row : QByteArray(function);
}

void TriggerMenuItem(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
}
