// The table between the stored key codes of the till's functions and the keys
// Qt reports, both ways, and the names they are shown by.
#include "core/textutil.h"
#include "platform/keymap.h"
#include "testmain.h"

#include <QKeyEvent>
#include <QtTest>

namespace test_keymap {

// bothWays takes one table row through the code-to-key lookup, the key-to-code lookup, the event
// match and the display name, so a row passes only if all four agree. shiftedPadAndUnknownKeys
// holds what such a row cannot state: several keys that share one code, and keys or codes with no
// partner.
class TestKeymap : public QObject {
    Q_OBJECT
private slots:
    void bothWays_data()
    {
        // The values streamed into a row must follow these columns in order and exact type, which
        // is why Qt::Key values are cast to int below.
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("name");
        // Codes and Qt's F keys both run consecutively, so one offset serves both: i = 0 gives 112
        // and F1, i = 11 gives 123 and F12.
        for (int i = 0; i < 12; ++i)
            QTest::addRow("F%d", i + 1) << 112 + i << int(Qt::Key_F1) + i << false << QString("F%1").arg(i + 1);
        // Minus and slash stand here twice, as 109 and 189 and as 111 and 191, told apart only by
        // the keypad flag. An empty name means the code converts both ways but has no text to
        // show.
        const QList<std::tuple<int, Qt::Key, bool, QString>> rows = {
            {33, Qt::Key_PageUp, false, "Page Up"},     {34, Qt::Key_PageDown, false, "Page Down"},
            {35, Qt::Key_End, false, "End"},            {36, Qt::Key_Home, false, "Home"},
            {37, Qt::Key_Left, false, "←"},             {39, Qt::Key_Right, false, "→"},
            {45, Qt::Key_Insert, false, "Insert"},      {46, Qt::Key_Delete, false, "Delete"},
            {109, Qt::Key_Minus, true, "-"},            {111, Qt::Key_Slash, true, "/"},
            {186, Qt::Key_Semicolon, false, ";"},       {187, Qt::Key_Equal, false, "="},
            {188, Qt::Key_Comma, false, ","},           {189, Qt::Key_Minus, false, "-"},
            {190, Qt::Key_Period, false, ""},           {191, Qt::Key_Slash, false, "/"},
            {192, Qt::Key_QuoteLeft, false, "`"},       {219, Qt::Key_BracketLeft, false, "["},
            {220, Qt::Key_Backslash, false, "\\"},      {221, Qt::Key_BracketRight, false, "]"},
            {222, Qt::Key_Apostrophe, false, "'"},      {13, Qt::Key_Return, false, ""},
            {27, Qt::Key_Escape, false, ""},            {38, Qt::Key_Up, false, ""},
            {40, Qt::Key_Down, false, ""},              {65, Qt::Key_A, false, ""},
            {48, Qt::Key_0, false, ""},
        };
        // The code is the row's tag, so a failure names the code at fault.
        for (const auto& [vk, key, keypad, name] : rows)
            QTest::addRow("%d", vk) << vk << int(key) << keypad << name;
    }
    void bothWays()
    {
        QFETCH(int, vk);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, name);
        const QtKeyOfCode k = QtKeyOf(vk);
        QCOMPARE(k.key, key);
        QCOMPARE(k.keypad, keypad);
        const Qt::KeyboardModifiers mods = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // The way back needs the modifier: Key_Minus gives 109 with the keypad flag and 189
        // without it.
        QCOMPARE(VirtualKeyOf(key, mods), vk);
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QVERIFY(KeyMatches(event, vk));
        QCOMPARE(KeyName(VirtualKeyOf(event)), name);
    }

    void shiftedPadAndUnknownKeys()
    {
        // Shift gives another character on the same key.
        for (const auto& [key, vk] : QList<QPair<Qt::Key, int>>{{Qt::Key_Colon, 186},
                                                                {Qt::Key_Plus, 187},
                                                                {Qt::Key_Underscore, 189},
                                                                {Qt::Key_Question, 191},
                                                                {Qt::Key_AsciiTilde, 192},
                                                                {Qt::Key_BraceRight, 221},
                                                                {Qt::Key_QuoteDbl, 222}})
            QCOMPARE(VirtualKeyOf(key, Qt::ShiftModifier), vk);
        // The pad's navigation keys are the main ones; its "-" and "/" are not.
        QCOMPARE(VirtualKeyOf(Qt::Key_Delete, Qt::KeypadModifier), 46);
        // Enter on the pad shares 13 with the main Return key, while QtKeyOf(13) gives Return.
        QCOMPARE(VirtualKeyOf(Qt::Key_Enter, Qt::KeypadModifier), 13);
        QCOMPARE(VirtualKeyOf(Qt::Key_Minus), 189);
        QKeyEvent padMinus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
        // Both events carry Key_Minus, so comparing the Qt key alone would wrongly accept the
        // pad's minus for 189.
        QVERIFY(!KeyMatches(padMinus, 189));
        QVERIFY(KeyMatches(padMinus, 109));
        // Keys the table does not know, and the code of no key.
        QCOMPARE(VirtualKeyOf(Qt::Key_Print), 0);
        QCOMPARE(QtKeyOf(0).key, int(Qt::Key_unknown));
        QCOMPARE(QtKeyOf(999).key, int(Qt::Key_unknown));
        QKeyEvent print(QEvent::KeyPress, Qt::Key_Print, Qt::NoModifier);
        // Print converts to 0, so a plain comparison of codes would match it here; a function with
        // no key set must not fire on an unknown key.
        QVERIFY(!KeyMatches(print, 0));
    }
};

KZM_TEST_GUILESS(TestKeymap)

} // namespace test_keymap

#include "test_keymap.moc"
