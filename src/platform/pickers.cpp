/*
 * Routes a picker's choice to the setter that suits the field's widget class, and toggles picker
 * buttons through one event filter shared by every watched widget. The filter holds the field and
 * button pairs as raw pointers, so these must outlive it.
 */
#include "platform/pickers.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

void PutIntoCombo(QComboBox* combo, const PickerChoice& choice)
{
    // A code that finds no item falls back to an exact match on the text, as an empty code does.
    // If both fail, a combo that is not editable keeps its selection.
    int index = choice.code.isEmpty() ? -1 : FindComboCode(combo, choice.code);
    if (index < 0) index = combo->findText(choice.text, Qt::MatchExactly);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else if (combo->isEditable()) {
        // setEditText leaves the current index alone, so without this reset the old item would
        // stay selected under the new text.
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

class FocusButtons : public QObject {
public:
    FocusButtons(const QList<std::pair<QWidget*, QWidget*>>& pairs, QObject* parent) : QObject(parent), pairs_(pairs) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            for (const auto& [field, button] : pairs_) button->setVisible(o == field);
        // The event is passed on, so the field still handles its focus normally.
        return QObject::eventFilter(o, e);
    }

private:
    QList<std::pair<QWidget*, QWidget*>> pairs_;
};

} // namespace

void PutPickerChoice(QWidget* field, const PickerChoice& choice)
{
    if (field) PutIntoField(field, choice);
}

void ShowPickerButtonsOnFocus(const QList<std::pair<QWidget*, QWidget*>>& fieldButtons, const QList<QWidget*>& others)
{
    if (fieldButtons.isEmpty()) return;
    // Parented to the first field, the filter is deleted with it, and Qt then drops it from the
    // other widgets.
    auto* filter = new FocusButtons(fieldButtons, fieldButtons.first().first);
    for (const auto& pair : fieldButtons) {
        pair.first->installEventFilter(filter);
        pair.second->hide();
    }
    for (QWidget* w : others) w->installEventFilter(filter);
}
