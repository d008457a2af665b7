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
                if (target) answer(target);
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
