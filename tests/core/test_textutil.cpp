// Text routines: pinyin short codes, amounts in capitals, normalisation of
// user text, key and weekday names.
#include "core/dcomm.h"
#include "core/textutil.h"
#include "fixture.h"
#include "testmain.h"

#include <QtTest>

namespace test_textutil {

// Pins the exact output of the text helpers, mostly as tables of input and expected string. Qt
// Test runs a slot once for each row its _data() partner adds, and QFETCH reads the cells by
// column name, so names and types have to agree in both. Several helpers answer input they cannot
// express with an empty string, and the tables fix where that begins. Only the function key case
// opens a TestDatabase. The class is declared in a .cpp, which is why the generated .moc is
// included at the end.
class TestTextutil : public QObject {
    Q_OBJECT
private slots:
    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("latin and digits") << "A4纸张" << "A4ZZ";
        QTest::newRow("blank between") << "红色 T恤" << "HSTX";
        QTest::newRow("punctuation between") << "红,色.(大)" << "HSD";
        QTest::newRow("lower case letters") << "abc-xyz_09" << "ABCXYZ09";
        QTest::newRow("range ends") << "啊座" << "AZ";
        QTest::newRow("just below the first range") << "盃" << "";        // GBK B0A0
        QTest::newRow("GBK extension inside a range") << "盄" << "B";  // GBK B140
        // Level-2 characters are ordered by radical, not by pinyin, and their codes start at D8A1,
        // above the last range, so the code tells no initial.
        QTest::newRow("level-2 characters") << "丌亍" << "";
        QTest::newRow("full-width latin") << "ＡＢ１" << "";
        // The emoji is a surrogate pair in a QString; neither half may leave anything between X
        // and Y.
        QTest::newRow("outside GBK") << "x😀y" << "XY";
        QTest::newRow("mixed") << "上海 Nike 运动鞋 42码" << "SHNIKEYDX42M";
        QTest::newRow("empty") << "" << "";
    }
    void pinyinInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    void pinyinInitialOfBytes()
    {
        // Read as one number, high byte first, B0 A1 is 45217, where A begins; with the next two
        // lines this fixes A's range as 45217 to 45252.
        QCOMPARE(PinyinInitialOf(0xB0, 0xA1), QString("A"));
        QCOMPARE(PinyinInitialOf(0xB0, 0xC4), QString("A")); // 45252, last A
        QCOMPARE(PinyinInitialOf(0xB0, 0xC5), QString("B")); // 45253
        QCOMPARE(PinyinInitialOf(0xD7, 0xF9), QString("Z"));
        // One past the last code that has an initial; the line after is the full-width Ａ, which
        // lies below the first range.
        QCOMPARE(PinyinInitialOf(0xD7, 0xFA), QString());
        QCOMPARE(PinyinInitialOf(0xA3, 0xC1), QString());
    }

    // 整 closes only amounts without jiao and fen. Neighbouring zeros shrink to one 零: 1005.07 has
    // two in the yuan and one in the jiao place, giving 壹仟零伍元零柒分. Malformed text and amounts that
    // come to nothing give an empty string.
    void amountInCapitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("inner zeros") << "1005.07" << "壹仟零伍元零柒分";
        QTest::newRow("one hundred million") << "100000000" << "壹亿元整";
        QTest::newRow("hundred million and ten thousand") << "100010000" << "壹亿零壹万元整";
        QTest::newRow("ten thousands group") << "100000" << "壹拾万元整";
        QTest::newRow("ten and a half") << "10.5" << "壹拾元伍角";
        QTest::newRow("half") << "0.5" << "伍角";
        QTest::newRow("cents only") << "0.05" << "伍分";
        QTest::newRow("whole") << "1" << "壹元整";
        QTest::newRow("negative") << "-5" << "负伍元整";
        // Digits past the fen are cut off; rounding would turn 1.999 into 贰元整.
        QTest::newRow("no rounding") << "1.999" << "壹元玖角玖分";
        QTest::newRow("leading zeros") << "007.5" << "柒元伍角";
        QTest::newRow("long leading zeros") << "000000012.30" << "壹拾贰元叁角";
        QTest::newRow("trailing point") << "12." << "壹拾贰元整";
        QTest::newRow("leading point") << ".5" << "伍角";
        QTest::newRow("mixed") << "30201.9" << "叁万零贰佰零壹元玖角";
        QTest::newRow("trillions") << "1000000000000" << "壹万亿元整";
        QTest::newRow("zero") << "0" << "";
        // Nothing is left after the cut to fen, so the sign must not print a lone 负.
        QTest::newRow("negative zero") << "-0.001" << "";
        QTest::newRow("thousands separator") << "1,000" << "";
        QTest::newRow("two points") << "1.2.3" << "";
        QTest::newRow("plus sign") << "+5" << "";
        QTest::newRow("blank") << " 5" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only a sign") << "-" << "";
        // 29 digits before the point, one more than there are units for: the whole amount gives
        // nothing, rather than losing its top digit.
        QTest::newRow("beyond the unit table") << "1" + QString(28, '0') << "";
    }
    void amountInCapitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        QCOMPARE(AmountInCapitals(amount), capitals);
    }

    void amountInCapitalsOfMoney()
    {
        QCOMPARE(AmountInCapitals(Money::fromString("-1005.07")), QString("负壹仟零伍元零柒分"));
        QCOMPARE(AmountInCapitals(Money::fromString("0.0025")), QString());
        // The largest amount the unit table covers: 28 digits before the point.
        QVERIFY(!AmountInCapitals("9" + QString(27, '0')).isEmpty());
    }

    // A form prints nothing as 零元整 and a negative amount with 负 (a
    // return's refund is given positive by its printing).
    void amountInCapitalsOnForm_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("nothing") << "0" << "零元整";
        QTest::newRow("less than a fen") << "0.0025" << "零元整";
        QTest::newRow("five fen") << "0.05" << "伍分";
        QTest::newRow("ten") << "10" << "壹拾元整";
        // The 万 and yuan groups are all zeros, yet 元 is still written, and the empty jiao place
        // gives the 零 before 壹分.
        QTest::newRow("a hundred million and a fen") << "100000000.01" << "壹亿元零壹分";
        QTest::newRow("negative sale") << "-1234.50" << "负壹仟贰佰叁拾肆元伍角";
    }
    void amountInCapitalsOnForm()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        QCOMPARE(AmountInCapitalsOnForm(Money::fromString(amount)), capitals);
    }

    // A voucher's twelve cells from 十亿 down to 分 ("-" for an empty cell)
    // and the capitals printed beside them.
    void voucherDigitCells_data()
    {
        // ￥ sits just left of the highest digit: 1234.56 fills the cells from 仟 to 分, puts ￥ in
        // the 万 cell and leaves five empty. Jiao and fen show their zeros, but below one yuan
        // neither ￥ nor a yuan digit appears.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("yuan and fen") << "1234.56" << "-----￥1234 56" << "壹仟贰佰叁拾肆元伍角陆分";
        QTest::newRow("below one yuan") << "0.5" << "---------- 50" << "伍角";
        QTest::newRow("fen only") << "0.05" << "---------- 05" << "伍分";
        QTest::newRow("round hundred") << "100" << "------￥100 00" << "壹佰元整";
        QTest::newRow("round million") << "1000000" << "--￥1000000 00" << "壹佰万元整";
        QTest::newRow("past the fen dropped as in the capitals") << "2.009" << "--------￥2 00" << "贰元整";
        // Ten digits fill every cell from 十亿 to 元, so none is left for ￥; with eleven, the top
        // cell takes both leading digits, 12.
        QTest::newRow("ten integer digits") << "1234567890.12" << "1234567890 12" << "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元壹角贰分";
        QTest::newRow("eleven integer digits") << "12345678901" << "12345678901 00"
                                               << "壹佰贰拾叁亿肆仟伍佰陆拾柒万捌仟玖佰零壹元整";
        QTest::newRow("negative") << "-12.5" << "------￥-12 50" << "负壹拾贰元伍角";
    }
    void voucherDigitCells()
    {
        QFETCH(QString, amount);
        QFETCH(QString, cells);
        QFETCH(QString, capitals);
        const Money m = Money::fromString(amount);
        const VoucherDigits d = VoucherDigitCells(m);
        QString shown;
        for (int i = 11; i >= 0; --i) {
            // The highest cell may hold more than one character.
            shown += d.cells[i].isEmpty() ? QStringLiteral("-") : d.cells[i];
            // Index 0 is fen and 1 is jiao, so 2 is the yuan cell; the blank stands where the
            // decimal point would.
            if (i == 2) shown += QLatin1Char(' ');
        }
        QCOMPARE(shown, cells);
        QCOMPARE(AmountInCapitals(m), capitals);
        QCOMPARE(VoucherDigits::Names().front(), QStringLiteral("fen"));
        QCOMPARE(VoucherDigits::Names().back(), QStringLiteral("shiyi"));
    }

    void digitsAndUnits()
    {
        QCOMPARE(ChineseDigit("0"), QString("零"));
        QCOMPARE(ChineseDigit("9"), QString("玖"));
        QCOMPARE(ChineseDigit("."), QString());
        // Places count from the right with fen as 1, so 3 is the yuan place, which has no unit
        // here. From there the units repeat every four places: 8 and 10 are 拾 and 仟 of the 万
        // group, and 19 = 3 + 16 begins 亿亿. Place 30 is the last, hence the limit of 28 digits
        // before the point.
        QCOMPARE(ChineseUnit(1), QString("分"));
        QCOMPARE(ChineseUnit(3), QString());
        QCOMPARE(ChineseUnit(8), QString("拾"));
        QCOMPARE(ChineseUnit(10), QString("仟"));
        QCOMPARE(ChineseUnit(19), QString("亿亿"));
        QCOMPARE(ChineseUnit(29), QString("佰"));
        QCOMPARE(ChineseUnit(31), QString());
    }

    // Both functions replace marks with full-width ones and drop ^ and `. SanitizeName keeps ( ) +
    // - / as typed, while SanitizeText widens the first four and drops the slash.
    void sanitize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<QString>("asName");
        QTest::newRow("quote and brackets") << "O'Neil (A-1)" << "O‘Neil （A－1）" << "O‘Neil (A-1)";
        QTest::newRow("every mapped mark") << "'?.%!$&,()+-/@^~`\""
                                           << "‘？。％！￥＆，（）＋－＠～“"
                                           << "‘？。％！￥＆，()+-/＠～“";
        QTest::newRow("kept marks") << "*#:;<>=[]_{}|\\" << "*#:;<>=[]_{}|\\" << "*#:;<>=[]_{}|\\";
        QTest::newRow("Chinese untouched") << "红色，大号" << "红色，大号" << "红色，大号";
        QTest::newRow("sql quote") << "x'; drop table t; --" << "x‘; drop table t; －－" << "x‘; drop table t; --";
    }
    void sanitize()
    {
        QFETCH(QString, text);
        QFETCH(QString, asText);
        QFETCH(QString, asName);
        QCOMPARE(SanitizeText(text), asText);
        QCOMPARE(SanitizeName(text), asName);
    }

    // The codes are Windows virtual key codes. Left and right have names but up and down do not,
    // and F13 is the first code past the named function keys.
    void keyNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("F1") << 112 << "F1";
        QTest::newRow("F12") << 123 << "F12";
        QTest::newRow("page up") << 33 << "Page Up";
        QTest::newRow("page down") << 34 << "Page Down";
        QTest::newRow("left") << 37 << "←";
        QTest::newRow("up") << 38 << "";
        QTest::newRow("right") << 39 << "→";
        QTest::newRow("down") << 40 << "";
        QTest::newRow("delete") << 46 << "Delete";
        QTest::newRow("pad minus") << 109 << "-";
        QTest::newRow("minus") << 189 << "-";
        QTest::newRow("backslash") << 220 << "\\";
        QTest::newRow("quote") << 222 << "'";
        QTest::newRow("letter") << 65 << "";
        QTest::newRow("digit") << 48 << "";
        QTest::newRow("F13") << 124 << "";
    }
    void keyNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(KeyName(code), name);
    }

    void posFunctionKeys()
    {
        TestDatabase db;
        QCOMPARE(PosFunctionKeyName("付款"), QString("="));   // seeded with 187
        QCOMPARE(PosFunctionKeyName("删除"), QString("Delete"));
        QCOMPARE(PosFunctionKeyName("没有的功能"), QString());
        // A function whose row holds a null code has to give the same empty name as one without a
        // row.
        ExecSql("insert into kzm_gnb (gn_name, gn_jz) values ('空', null)");
        QCOMPARE(PosFunctionKeyName("空"), QString());
    }

    void weekdayNames()
    {
        // The trailing blank is part of the result. These dates are a Sunday, a Monday and a
        // Saturday, which covers both ends of Qt's numbering from 1 for Monday to 7 for Sunday.
        QCOMPARE(WeekdayName(QDate(2013, 5, 5)), QString("星期日 "));
        QCOMPARE(WeekdayName(QDate(2013, 5, 6)), QString("星期一 "));
        QCOMPARE(WeekdayName(QDate(2013, 5, 11)), QString("星期六 "));
        QCOMPARE(WeekdayName(), WeekdayName(QDate::currentDate()));
    }
};

KZM_TEST_GUILESS(TestTextutil)

} // namespace test_textutil

#include "test_textutil.moc"
