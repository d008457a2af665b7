#include "platform/pickers.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

struct Target {
    QPointer<QWidget> field;
    bool hasField = false;
    std::function<void()> refill;
    PickerReceiver receiver;
};

QHash<QString, Target>& Registry()
{
    static QHash<QString, Target> registry;
    return registry;
}

QString Key(const QString& picker, const QString& callerCode)
{
    return picker + QChar(0x1F) + callerCode;
}

void PutIntoCombo(QComboBox* combo, const PickerChoice& choice)
{
    int index = choice.code.isEmpty() ? -1 : FindComboCode(combo, choice.code);
    if (index < 0) index = combo->findText(choice.text, Qt::MatchExactly);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(choice.text);
    }
}

void PutIntoField(QWidget* field, const PickerChoice& choice)
{
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setText(choice.text);
    else if (auto* c = qobject_cast<QComboBox*>(field)) PutIntoCombo(c, choice);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(field)) p->setPlainText(choice.text);
    else if (auto* t = qobject_cast<QTextEdit*>(field)) t->setPlainText(choice.text);
}

} // namespace

void RegisterPickerTarget(const QString& picker, const QString& callerCode, QWidget* field,
                          std::function<void()> refill)
{
    Target t;
    t.field = field;
    t.hasField = true;
    t.refill = std::move(refill);
    Registry().insert(Key(picker, callerCode), std::move(t));
}

void RegisterPickerTarget(const QString& picker, const QString& callerCode, PickerReceiver receiver)
{
    Target t;
    t.receiver = std::move(receiver);
    Registry().insert(Key(picker, callerCode), std::move(t));
}

void UnregisterPickerTarget(const QString& picker, const QString& callerCode)
{
    Registry().remove(Key(picker, callerCode));
}

bool HasPickerTarget(const QString& picker, const QString& callerCode)
{
    const auto it = Registry().constFind(Key(picker, callerCode));
    if (it == Registry().constEnd()) return false;
    return it->hasField ? !it->field.isNull() : static_cast<bool>(it->receiver);
}

bool DeliverPickerChoice(const QString& picker, const QString& callerCode, const PickerChoice& choice)
{
    const QString key = Key(picker, callerCode);
    auto it = Registry().find(key);
    if (it == Registry().end()) return false;
    if (it->hasField && it->field.isNull()) {
        Registry().erase(it);
        return false;
    }
    // Copy: the receiver or refill may register again.
    const Target t = *it;
    if (!t.hasField) {
        if (t.receiver) t.receiver(choice);
        return static_cast<bool>(t.receiver);
    }
    if (t.refill) t.refill();
    if (t.field) PutIntoField(t.field, choice);
    return true;
}
