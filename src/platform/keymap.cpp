#include "platform/keymap.h"

#include <QKeyEvent>

namespace {

struct KeyRow {
    int vk;
    int key;          // the unshifted key
    int shifted = 0;  // the key Qt reports with Shift on a US layout
    bool keypad = false;
};

// Letters and digits are here so that a pressed one is known (and refused as
// a key without a name), not mistaken for no key at all.
const QList<KeyRow>& KeyTable()
{
    static const QList<KeyRow> rows = [] {
        QList<KeyRow> r = {
            {8, Qt::Key_Backspace},   {9, Qt::Key_Tab},          {13, Qt::Key_Return},
            {27, Qt::Key_Escape},     {32, Qt::Key_Space},       {33, Qt::Key_PageUp},
            {34, Qt::Key_PageDown},   {35, Qt::Key_End},         {36, Qt::Key_Home},
            {37, Qt::Key_Left},       {38, Qt::Key_Up},          {39, Qt::Key_Right},
            {40, Qt::Key_Down},       {45, Qt::Key_Insert},      {46, Qt::Key_Delete},
            {109, Qt::Key_Minus, 0, true},                       {111, Qt::Key_Slash, 0, true},
            {186, Qt::Key_Semicolon, Qt::Key_Colon},             {187, Qt::Key_Equal, Qt::Key_Plus},
            {188, Qt::Key_Comma, Qt::Key_Less},                  {189, Qt::Key_Minus, Qt::Key_Underscore},
            {190, Qt::Key_Period, Qt::Key_Greater},              {191, Qt::Key_Slash, Qt::Key_Question},
            {192, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},        {219, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
            {220, Qt::Key_Backslash, Qt::Key_Bar},               {221, Qt::Key_BracketRight, Qt::Key_BraceRight},
            {222, Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
        };
        for (int i = 0; i < 12; ++i) r.append({112 + i, Qt::Key_F1 + i});
        for (int i = 0; i < 10; ++i) r.append({48 + i, Qt::Key_0 + i});
        for (int i = 0; i < 26; ++i) r.append({65 + i, Qt::Key_A + i});
        return r;
    }();
    return rows;
}

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // The pad's "-" and "/" have their own codes; its other keys (arrows,
    // Home, Delete … without Num Lock) are the same keys as the main ones.
    for (const KeyRow& r : KeyTable())
        if (r.keypad && keypad && r.key == qtKey) return r.vk;
    for (const KeyRow& r : KeyTable())
        if (!r.keypad && (r.key == qtKey || (r.shifted != 0 && r.shifted == qtKey))) return r.vk;
    return 0;
}

int VirtualKeyOf(const QKeyEvent& event)
{
    return VirtualKeyOf(event.key(), event.modifiers());
}

QtKeyOfCode QtKeyOf(int virtualKey)
{
    for (const KeyRow& r : KeyTable())
        if (r.vk == virtualKey) return {r.key, r.keypad};
    return {};
}

bool KeyMatches(const QKeyEvent& event, int virtualKey)
{
    return virtualKey != 0 && VirtualKeyOf(event) == virtualKey;
}
