/*
 * Converts user text, amounts, key codes and dates into the forms that are stored, searched,
 * printed or shown. Short codes go from text to code points and then through a hash, which is
 * filled once by running GBK byte pairs through a decoder. Amounts in capitals go through a string
 * of cents, in which a digit's distance from the right end gives its place and so its unit. Only
 * PosFunctionKeyName runs a query; the other routines work from their arguments, constant tables
 * or the clock.
 */
#include "core/textutil.h"

#include "core/dcomm.h"

#include <QHash>
#include <QStringDecoder>
#include <array>
#include <iconv.h>

namespace {

// First-level GB2312 characters are ordered by pinyin, so the initial follows
// from the character's GBK value (b1 * 256 + b2), both ends included.
struct InitialRange {
    char initial;
    int from;
    int to;
};
// Ascending and without gaps: InitialsByCodePoint takes its lead byte bounds from the first and
// last entry, so the order must stay. No range exists for I, U or V, as no pinyin syllable begins
// with them.
constexpr std::array<InitialRange, 23> kInitialRanges{{
    {'A', 45217, 45252}, {'B', 45253, 45760}, {'C', 45761, 46317}, {'D', 46318, 46825},
    {'E', 46826, 47009}, {'F', 47010, 47296}, {'G', 47297, 47613}, {'H', 47614, 48118},
    {'J', 48119, 49061}, {'K', 49062, 49323}, {'L', 49324, 49895}, {'M', 49896, 50370},
    {'N', 50371, 50613}, {'O', 50614, 50621}, {'P', 50622, 50905}, {'Q', 50906, 51386},
    {'R', 51387, 51445}, {'S', 51446, 52217}, {'T', 52218, 52697}, {'W', 52698, 52979},
    {'X', 52980, 53640}, {'Y', 53641, 54480}, {'Z', 54481, 55289},
}};

// Gives 0 when no range holds the value. Bytes 0xB0 0xA1 make 176 * 256 + 161 = 45217, the first
// value of 'A'.
char InitialOfValue(int value)
{
    for (const InitialRange& r : kInitialRanges)
        if (value >= r.from && value <= r.to) return r.initial;
    return 0;
}

// Decodes one GBK byte pair to its code point; 0 when the pair is not a character.
class GbkDecoder {
public:
    GbkDecoder()
    {
        // UTF-32LE fixes the byte order and writes no byte order mark, so one character is exactly
        // four bytes. The encoding's name differs between iconv builds, hence the second try; Qt's
        // decoder is opened only when both fail.
        cd_ = iconv_open("UTF-32LE", "GBK");
        if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("UTF-32LE", "CP936");
        if (cd_ == reinterpret_cast<iconv_t>(-1)) qt_ = QStringDecoder("GBK", QStringConverter::Flag::Stateless);
    }
    ~GbkDecoder()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // The destructor closes cd_, so a copy would close the same descriptor twice.
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    char32_t decode(unsigned char b1, unsigned char b2)
    {
        char in[2] = {char(b1), char(b2)};
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            unsigned char out[8] = {};
            char* ip = in;
            char* op = reinterpret_cast<char*>(out);
            size_t il = 2, ol = sizeof out;
            // Puts the descriptor back in its initial state, so a pair that failed before cannot
            // affect this one.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            // Accepts the pair only if both bytes were consumed and one code point came out: 4 of
            // the 8 output bytes must be left. A pair read as two characters fills all 8 and is
            // refused.
            if (iconv(cd_, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || ol != 4) return 0;
            return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
        }
        if (!qt_.isValid()) return 0;
        const QString s = qt_.decode(QByteArrayView(in, 2));
        // One UTF-16 unit is required, so a pair read as two characters is refused here too.
        if (qt_.hasError() || s.size() != 1 || s[0] == QChar::ReplacementCharacter) return 0;
        return s[0].unicode();
    }

private:
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
    QStringDecoder qt_;
};

// Every GBK character whose value lies in one of the ranges, by code point.
// Built once from the converter; lookups are then a hash probe per character.
const QHash<char32_t, char>& InitialsByCodePoint()
{
    // Static, so the conversion of several thousand pairs runs on the first call only. If neither
    // iconv nor Qt offers a decoder the table stays empty, and PinyinInitials then keeps just
    // letters and digits.
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> t;
        GbkDecoder dec;
        // The high bytes of 45217 and 55289 are 0xB0 and 0xD7, so 40 lead bytes are walked.
        const int firstLead = kInitialRanges.front().from >> 8;
        const int lastLead = kInitialRanges.back().to >> 8;
        for (int b1 = firstLead; b1 <= lastLead; ++b1) {
            for (int b2 = 0x40; b2 <= 0xFE; ++b2) {
                // GBK has no trail byte 0x7F.
                if (b2 == 0x7F) continue;
                const char initial = InitialOfValue(b1 * 256 + b2);
                if (!initial) continue;
                const char32_t cp = dec.decode(static_cast<unsigned char>(b1), static_cast<unsigned char>(b2));
                // Leaves out the decoder's 0 for a failed pair, and ASCII, which PinyinInitials
                // handles before it looks here.
                if (cp >= 0x80) t.insert(cp, initial);
            }
        }
        return t;
    }();
    return table;
}

// The index is not checked: d must be 0 to 9, which both callers establish by testing the
// characters first.
const QString& CapitalDigit(int d)
{
    static const std::array<QString, 10> digits{
        QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"), QStringLiteral("肆"),
        QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"), QStringLiteral("捌"), QStringLiteral("玖")};
    return digits[d];
}

// True for the places that close a group of four digits: 7 (万), 11 (亿), 15 and so on. Place 3, the
// yuan, is left out because AmountInCapitals writes 元 itself.
bool IsGroupPlace(int k)
{
    return k > 4 && (k + 1) % 4 == 0;
}

// A single pass in which a character yields one character or none. The replacements are not ASCII,
// so running it again over its own result changes nothing. With keepNameMarks "a/b(1)" stays as it
// is; without it becomes "ab（1）".
QString Sanitize(const QString& text, bool keepNameMarks)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\'': out += QChar(0x2018); break;
        case '?': out += QChar(0xFF1F); break;
        case '.': out += QChar(0x3002); break;
        case '%': out += QChar(0xFF05); break;
        case '!': out += QChar(0xFF01); break;
        case '$': out += QChar(0xFFE5); break;
        case '&': out += QChar(0xFF06); break;
        case ',': out += QChar(0xFF0C); break;
        case '(': out += keepNameMarks ? c : QChar(0xFF08); break;
        case ')': out += keepNameMarks ? c : QChar(0xFF09); break;
        case '+': out += keepNameMarks ? c : QChar(0xFF0B); break;
        case '-': out += keepNameMarks ? c : QChar(0xFF0D); break;
        case '/': if (keepNameMarks) out += c; break;
        case '@': out += QChar(0xFF20); break;
        case '^': break;
        case '~': out += QChar(0xFF5E); break;
        case '`': break;
        case '"': out += QChar(0x201C); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString PinyinInitialOf(unsigned char b1, unsigned char b2)
{
    const char initial = InitialOfValue(b1 * 256 + b2);
    return initial ? QString(QChar::fromLatin1(initial)) : QString();
}

QString PinyinInitials(const QString& text)
{
    const auto& table = InitialsByCodePoint();
    QString out;
    // Goes by code points rather than UTF-16 units, so a character outside the basic plane is
    // looked up whole.
    for (char32_t cp : text.toUcs4()) {
        if (cp < 0x80) {
            if (cp >= '0' && cp <= '9') out += QChar(cp);
            else if (cp >= 'a' && cp <= 'z') out += QChar(cp - 'a' + 'A');
            else if (cp >= 'A' && cp <= 'Z') out += QChar(cp);
            continue;
        }
        const auto it = table.constFind(cp);
        if (it != table.constEnd()) out += QChar::fromLatin1(*it);
    }
    return out;
}

QString ChineseDigit(const QString& digit)
{
    if (digit.size() != 1 || digit[0] < u'0' || digit[0] > u'9') return {};
    return CapitalDigit(digit[0].unicode() - '0');
}

QString ChineseUnit(int k)
{
    // The places listed here must be caught before the remainder rule below, which would turn 1
    // into 佰 and 2 into 仟.
    switch (k) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return {};
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: break;
    }
    if (k < 4 || k > 30) return {};
    // Inside a group the units repeat every four places: 5 and 9 both leave 1 and give 佰, the
    // latter counting hundreds of 万.
    switch (k % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: return {};
    }
}

QString AmountInCapitals(const QString& amount)
{
    QStringView rest(amount);
    const bool negative = rest.startsWith(u'-');
    if (negative) rest = rest.mid(1);
    int point = -1;
    for (int i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == u'.') {
            if (point >= 0) return {};
            point = i;
        } else if (c < u'0' || c > u'9') {
            return {};
        }
    }
    // Whole cents: the digits before the point and the first two after it.
    QString s = (point < 0 ? rest : rest.left(point)).toString();
    const QString cents = point < 0 ? QString() : rest.mid(point + 1).left(2).toString();
    // Pads to two decimals, so the last two characters are always jiao and fen: "10.5" becomes
    // "1050" and "7" becomes "700".
    s += cents + QString(2 - cents.size(), u'0');
    int lead = 0;
    while (lead < s.size() && s[lead] == u'0') ++lead;
    s = s.mid(lead);
    const int n = s.size();
    // Zero says nothing (also a negative zero); the unit table ends at place 30.
    if (n == 0 || n > 30) return {};

    QString out;
    // A zero is only noted here and written before the next non-zero digit, so a run of zeros
    // gives one 零 and trailing zeros give none.
    bool zeroPending = false;
    // True while the current group still needs its closing unit; a digit at the group place writes
    // that unit with itself.
    bool groupOpen = true;
    for (int i = 0; i < n; ++i) {
        const int k = n - i;
        const int d = s[i].unicode() - '0';
        if (d != 0) {
            if (zeroPending) out += CapitalDigit(0);
            out += CapitalDigit(d) + ChineseUnit(k);
            zeroPending = false;
            groupOpen = !IsGroupPlace(k);
        } else {
            zeroPending = true;
            // A zero at the group place still has to name the group if it held a digit: 100000
            // gives 壹拾万元整. In 100000000 the 亿 has closed its group and no digit follows, so no 万
            // is written.
            if (IsGroupPlace(k) && groupOpen) {
                out += ChineseUnit(k);
                zeroPending = false;
                groupOpen = false;
            }
        }
        // Never reached for amounts below one yuan, whose string has at most two digits: "0.50"
        // gives 伍角 without 元.
        if (k == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (s.endsWith(QLatin1String("00"))) out += QStringLiteral("整");
    return negative ? QStringLiteral("负") + out : out;
}

QString AmountInCapitals(Money amount)
{
    return AmountInCapitals(amount.toString());
}

const std::array<QString, 12>& VoucherDigits::Names()
{
    static const std::array<QString, 12> names{
        QStringLiteral("fen"),    QStringLiteral("jiao"),   QStringLiteral("yuan"),    QStringLiteral("shi"),
        QStringLiteral("bai"),    QStringLiteral("qian"),   QStringLiteral("wan"),     QStringLiteral("shiwan"),
        QStringLiteral("baiwan"), QStringLiteral("qianwan"), QStringLiteral("yi"),      QStringLiteral("shiyi")};
    return names;
}

VoucherDigits VoucherDigitCells(Money amount)
{
    // Cents as the capitals read them: what lies past the fen is dropped.
    QString text = Money::fromRaw(amount.raw() / 100 * 100).toFixed(2);
    // "#.00": no zero before the point.
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    VoucherDigits d;
    d.cells[0] = text.right(1);
    d.cells[1] = text.mid(text.size() - 2, 1);
    text.chop(3); // fen, jiao and the point
    // For 1234.56 the text left is "1234": cells 2 to 5 take 4, 3, 2, 1 and cell 6 keeps the "￥".
    // Each round overwrites the mark set by the one before.
    for (int cell = 2; cell < 11 && !text.isEmpty(); ++cell) {
        d.cells[cell] = text.right(1);
        text.chop(1);
        d.cells[cell + 1] = QStringLiteral("￥");
    }
    // Ten or more characters before the point leave a rest here, which replaces the "￥" the loop
    // put into the last cell.
    if (!text.isEmpty()) d.cells[11] = text;
    return d;
}

QString AmountInCapitalsOnForm(Money amount)
{
    const QString words = AmountInCapitals(amount);
    return words.isEmpty() ? QStringLiteral("零元整") : words;
}

QString SanitizeText(const QString& text)
{
    return Sanitize(text, false);
}

QString SanitizeName(const QString& text)
{
    return Sanitize(text, true);
}

QString KeyName(int vk)
{
    // 112 - 111 = 1 gives "F1", 123 gives "F12".
    if (vk >= 112 && vk <= 123) return QStringLiteral("F%1").arg(vk - 111);
    switch (vk) {
    case 33: return QStringLiteral("Page Up");
    case 34: return QStringLiteral("Page Down");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("←");
    case 39: return QStringLiteral("→");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    // The keypad and the main keyboard have separate codes for minus (109, 189) and slash (111,
    // 191); each pair shares one name.
    case 109: return QStringLiteral("-");
    case 111: return QStringLiteral("/");
    case 186: return QStringLiteral(";");
    case 187: return QStringLiteral("=");
    case 188: return QStringLiteral(",");
    case 189: return QStringLiteral("-");
    case 191: return QStringLiteral("/");
    case 192: return QStringLiteral("`");
    case 219: return QStringLiteral("[");
    case 220: return QStringLiteral("\\");
    case 221: return QStringLiteral("]");
    case 222: return QStringLiteral("'");
    default: return {};
    }
}

QString PosFunctionKeyName(const QString& functionName)
{
    const QString code = QueryScalar(QStringLiteral("select gn_jz from kzm_gnb where gn_name=? order by id"),
                                     {functionName});
    // Text that is empty or not a whole number leaves ok false. A valid number can still give an
    // empty name, when KeyName does not list it.
    bool ok = false;
    const int vk = code.trimmed().toInt(&ok);
    return ok ? KeyName(vk) : QString();
}

QString WeekdayName(const QDate& date)
{
    static const std::array<QString, 7> names{
        QStringLiteral("星期一 "), QStringLiteral("星期二 "), QStringLiteral("星期三 "), QStringLiteral("星期四 "),
        QStringLiteral("星期五 "), QStringLiteral("星期六 "), QStringLiteral("星期日 ")};
    // Qt counts Monday as 1 and Sunday as 7, and gives 0 for an invalid date, which ends as the
    // empty text.
    const int d = date.dayOfWeek();
    return d >= 1 && d <= 7 ? names[d - 1] : QString();
}

QString WeekdayName()
{
    return WeekdayName(QDate::currentDate());
}

QString TodayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QDate IsoDate(QStringView text)
{
    // The length is tested first, since at(4) and at(7) need those positions to exist.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-') return {};
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, length[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = from[p]; i < from[p] + length[p]; ++i) {
            const char16_t c = text.at(i).unicode();
            // Compares with the ASCII digits directly, so full-width digits are refused.
            if (c < u'0' || c > u'9') return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    // The shape alone is not enough: "2023-02-30" passes the digit test and is refused here.
    return QDate::isValid(parts[0], parts[1], parts[2]) ? QDate(parts[0], parts[1], parts[2]) : QDate();
}
