#pragma once
// Text routines: pinyin short codes, amounts in Chinese capitals, the
// normalisation of user text before it is stored, key names, weekday names
// and the reading of a yyyy-MM-dd date.
#include "core/money.h"

#include <QDate>
#include <QString>
#include <array>

// Short code of a name: digits and ASCII letters (upper-cased) are kept, every
// other ASCII character is skipped, and each Chinese character contributes the
// initial of its pinyin (by its GBK code: "A4纸张" gives "A4ZZ", "红色 T恤"
// gives "HSTX"). Characters outside the first level of GB2312 (and any other
// double-byte character outside the initial ranges) contribute nothing.
QString PinyinInitials(const QString& text);
// The initial of one double-byte character given by its two GBK bytes
// (value b1 * 256 + b2); empty when the value lies outside every range.
QString PinyinInitialOf(unsigned char b1, unsigned char b2);

// The date of a text written "yyyy-MM-dd" (ASCII digits) that exists; an
// invalid date for any other text.
QDate IsoDate(QStringView text);

// An amount written in capital numerals, as printed on documents:
// "1005.07" gives "壹仟零伍元零柒分", "10.5" gives "壹拾元伍角", "-5" gives
// "负伍元整". The text is digits with at most one ".", optionally led by "-";
// anything else (blanks, thousands separators, a "+") gives the empty text.
// Decimals past the fen are dropped, not rounded. Zero (also "-0.001") gives
// the empty text, as do amounts of more than 28 digits before the point.
QString AmountInCapitals(const QString& amount);
QString AmountInCapitals(Money amount);
// The amount in capitals as a form prints it: as AmountInCapitals, but
// "零元整" for less than a fen, so a credit purchase's paid amount is not left
// blank. The amount is given in the sign the form's caption reads: a refund
// printed under "应退金额" is the positive amount, though stored negative.
QString AmountInCapitalsOnForm(Money amount);
// The twelve digit cells of a printed voucher, from 分 up to 十亿, as the
// report variables "fen", "jiao", "yuan", "shi", "bai", "qian", "wan",
// "shiwan", "baiwan", "qianwan", "yi", "shiyi" hold them. The amount in whole
// cents (past the fen dropped, as AmountInCapitals reads it) is written with
// two decimals and no leading zero (0.5 is ".50");
// the cells take its characters from the right, the point skipped, and the
// cell left of the highest digit gets "￥" (none when the amount is below
// one yuan, or when the highest digit is in the last cell). More digits than
// the cells hold all go into the last cell, so no digit is lost. A negative
// amount keeps its "-" before the highest digit.
struct VoucherDigits {
    std::array<QString, 12> cells; // cells[0] 分, cells[1] 角, cells[2] 元 … cells[11] 十亿
    // The variable name of each cell, in the same order.
    static const std::array<QString, 12>& Names();
};
VoucherDigits VoucherDigitCells(Money amount);
// The capital numeral of one digit ("0" to "9"); empty for anything else.
QString ChineseDigit(const QString& digit);
// The unit of the place k counted from the fen (1 "分", 2 "角", 3 none,
// 4 "拾", 5 "佰", 6 "仟", 7 "万", 11 "亿", 15 "万亿" …); empty outside 1..30.
QString ChineseUnit(int place);

// User text before it is stored or searched: ASCII punctuation becomes its
// full-width form (' ? . % ! $ & , ( ) + - ~ " and the at sign become
// ‘ ？ 。 ％ ！ ￥ ＆ ， （ ） ＋ － ～ “ ＠), "/", "^" and "`" are removed,
// "*" and "#" stay.
QString SanitizeText(const QString& text);
// The same, but "(", ")", "+", "-" and "/" stay as typed.
QString SanitizeName(const QString& text);

// Display name of a key by its Windows virtual-key code (the codes the POS key
// settings store): 112..123 "F1".."F12", 33 "Page Up", 37 "←", 186 ";" …;
// empty for letters, digits, the up and down arrows and every other code.
QString KeyName(int virtualKey);
// Name of the key bound to a POS function (gn_jz of kzm_gnb for gn_name);
// empty when the function has no row or no whole-number key code.
QString PosFunctionKeyName(const QString& functionName);

// Today as "yyyy-MM-dd", the way dates are stored.
QString TodayText();

// Chinese name of the weekday followed by one blank: "星期日 " … "星期六 ".
QString WeekdayName(const QDate& date);
QString WeekdayName(); // today
