#pragma once
// The keys of the till's function keys: the Windows virtual-key codes the
// books store (kzm_gnb.gn_jz, named by KeyName) and the keys Qt reports, both
// ways. The punctuation keys are those of a US layout, the same code with or
// without Shift; "-" and "/" of the numeric pad have codes of their own.
#include <Qt>

class QKeyEvent;

// The stored code of a key Qt reports with its modifiers; 0 for a key the
// table does not know.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int VirtualKeyOf(const QKeyEvent& event);

// The Qt key of a stored code, and whether it is the numeric pad's; Key_unknown
// for a code the table does not know.
struct QtKeyOfCode {
    int key = Qt::Key_unknown;
    bool keypad = false;
};
QtKeyOfCode QtKeyOf(int virtualKey);

// Whether the event is the key of the stored code (0 matches nothing).
bool KeyMatches(const QKeyEvent& event, int virtualKey);
