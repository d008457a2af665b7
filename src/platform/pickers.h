#pragma once
// Hand-over from a shared picker to the window that opened it.
//
// A shared picker (remarks TF_Djbz, staff, departments, payment methods,
// units, colours, specifications …) writes its choice into a field of its
// opener. The opener is told by CallerCode. Instead of a switch over caller
// codes in every picker, each opener registers once, under the picker's name
// and its own caller code, the widget that receives the choice:
//
//     // in TF_Cgjh's constructor
//     RegisterPickerTarget(kRemarksPicker, QStringLiteral("jh"), tnote);
//     RegisterPickerTarget(kStaffPicker, QStringLiteral("jh"), cbbUser,
//                          [this] { FillCodeComboTrailer(cbbUser, …); });
//
// and the picker, when the user chooses, calls
//
//     DeliverPickerChoice(kRemarksPicker, CallerCode, {text});
//
// A line edit or text edit gets the text (replacing what was there). A combo
// box is first refilled when a refill function was registered, then the item
// with the chosen code (or, without a code, the chosen text) is selected; an
// editable combo that has no such item shows the text. A function target gets
// the choice as it is. A target whose widget was destroyed is forgotten.
#include <QString>
#include <functional>

class QWidget;

// The pickers' names (one per shared picker; the key of the registry together
// with the caller code).
inline constexpr const char* kRemarksPicker = "TF_Djbz";
inline constexpr const char* kStaffPicker = "TF_User2";
inline constexpr const char* kDeptPicker = "TF_Dept";
inline constexpr const char* kPaymentPicker = "TF_Fkfs";
inline constexpr const char* kUnitPicker = "TF_Dw";
inline constexpr const char* kColourPicker = "TF_Color";
inline constexpr const char* kSpecPicker = "TF_Gg";

struct PickerChoice {
    QString text; // what the user chose, as shown
    QString code; // its business code, when the picker has one
};

using PickerReceiver = std::function<void(const PickerChoice&)>;

// Registers (or replaces) the receiving widget of an opener. `refill` runs
// before a combo box receives the choice (so an item the picker just added is
// there to select).
void RegisterPickerTarget(const QString& picker, const QString& callerCode, QWidget* field,
                          std::function<void()> refill = {});
// Registers a function that receives the choice (for openers that do more than
// fill one field).
void RegisterPickerTarget(const QString& picker, const QString& callerCode, PickerReceiver receiver);
void UnregisterPickerTarget(const QString& picker, const QString& callerCode);
bool HasPickerTarget(const QString& picker, const QString& callerCode);

// Hands the choice to the opener registered for the caller code. False when
// none is registered (the choice then goes nowhere).
bool DeliverPickerChoice(const QString& picker, const QString& callerCode, const PickerChoice& choice);
