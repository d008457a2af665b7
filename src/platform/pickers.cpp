#include "platform/pickers.h"

#include "platform/combos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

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

void PutPickerChoice(QWidget* field, const PickerChoice& choice)
{
    if (field) PutIntoField(field, choice);
}
