#pragma once
// What a shared picker (remarks TF_Djbz, staff, departments, payment methods,
// units, colours, specifications …) gives back to the window that opened it.
//
// A picker is opened modally by a function of its own (PickStaff(this),
// PickRemark(this) …) that returns the user's choice, or nothing when the
// picker was left without one. The opener writes the choice where it belongs:
//
//     if (auto c = PickRemark(this)) PutPickerChoice(tnote, *c);
//
// A combo box whose action item opens a picker is wired once with
// ConnectPickerCombo (masterdata/mdlistform.h): the choice refills the combo
// and selects the chosen item.
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QWidget;

struct PickerChoice {
    QString text; // what the user chose, as shown
    QString code; // its business code, when the picker has one
};

// Puts a choice into an opener's field. A line edit or text edit gets the text
// (replacing what was there). In a combo box the item with the chosen code
// (or, without a code, the chosen text) is selected; an editable combo that
// has no such item shows the text.
void PutPickerChoice(QWidget* field, const PickerChoice& choice);

// Shows a picker (a dialog with a `std::optional<PickerChoice> choice` that it
// sets when the user chooses) modally and gives its choice.
template <class T>
std::optional<PickerChoice> ExecPicker(T* picker)
{
    picker->choice.reset();
    picker->exec();
    return std::exchange(picker->choice, std::nullopt);
}

// Picker buttons shown only while their field has the focus (the remarks
// button beside the note, the staff button beside the handler): the focus
// entering a field of a pair shows its button and hides the others, entering
// one of `others` (the window's other fields) hides them all; the focus going
// to a button itself changes nothing, so it can be clicked.
void ShowPickerButtonsOnFocus(const QList<std::pair<QWidget*, QWidget*>>& fieldButtons, const QList<QWidget*>& others);
