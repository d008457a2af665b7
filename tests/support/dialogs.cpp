#include "dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QMenu>
#include <QTest>
#include <QPointer>
#include <QTimer>

namespace {

// An answer that returns with its dialog still shown has failed (a check of
// it failed, or its click did not close the dialog): the dialog is closed so
// that exec() returns and the test ends now instead of waiting in the
// dialog's loop for ctest's timeout.
void CloseLeftOpen(QWidget* w)
{
    const bool failed = QTest::currentTestFailed();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* d = qobject_cast<QDialog*>(w))
        d->QDialog::done(QDialog::Rejected);
    else
        w->close();
    if (w->isVisible()) w->hide();
    if (!failed)
        QTest::qFail(qPrintable(QStringLiteral("the answer left the dialog %1 open").arg(name)), __FILE__, __LINE__);
}

struct PendingAnswer {
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> answer;
};

class DialogWatcher : public QObject {
public:
    QList<PendingAnswer> pending;

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::Show || pending.isEmpty() || !obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (!w->isWindow()) return false;
        for (int i = 0; i < pending.size(); ++i) {
            if (!pending[i].matches(w)) continue;
            auto answer = pending.takeAt(i).answer;
            // Queued: exec() enters its loop after the show, and the answer
            // runs inside it.
            QPointer<QWidget> target(w);
            QTimer::singleShot(0, w, [target, answer] {
                if (!target) return;
                answer(target);
                if (target && target->isVisible()) CloseLeftOpen(target);
            });
            break;
        }
        return false;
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

void AnswerNextDialogMatching(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer)
{
    Watcher()->pending.append({std::move(matches), std::move(answer)});
}

void AnswerNextDialog(const QString& objectName, std::function<void(QDialog*)> answer)
{
    AnswerNextDialogMatching(
        [objectName](QWidget* w) { return qobject_cast<QDialog*>(w) && w->objectName() == objectName; },
        [answer](QWidget* w) { answer(static_cast<QDialog*>(w)); });
}

int PendingDialogAnswers()
{
    return Watcher()->pending.size();
}

void DropDialogAnswers()
{
    Watcher()->pending.clear();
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
