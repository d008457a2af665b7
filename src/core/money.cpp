/*
 * Does exact decimal arithmetic on 64-bit counts of ten-thousandths and converts them from and to
 * doubles, text and variants. Products, quotients and roundings are widened to 128 bits, rounded
 * by DivHalfEven or DivHalfUp and narrowed through Checked, which throws instead of wrapping.
 * Doubles enter through decimal::ScaledHalfEven and text through Money::parse, and both finish in
 * fromRaw. The power table is the only thing shared, and it is constant.
 */
#include "core/money.h"
#include "core/exactproduct.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// The index is the exponent. 10^18 is the largest power of ten an int64_t holds, so an exponent
// must be checked against 18 before it is used here.
constexpr int64_t kPow10[] = {1LL,
                              10LL,
                              100LL,
                              1000LL,
                              10000LL,
                              100000LL,
                              1000000LL,
                              10000000LL,
                              100000000LL,
                              1000000000LL,
                              10000000000LL,
                              100000000000LL,
                              1000000000000LL,
                              10000000000000LL,
                              100000000000000LL,
                              1000000000000000LL,
                              10000000000000000LL,
                              100000000000000000LL,
                              1000000000000000000LL};

// n / d rounded to the nearest integer, an exact half to the even neighbour.
__int128 DivHalfEven(__int128 n, __int128 d)
{
    // With the divisor positive, the sign of n alone tells which way to round, and twice can be
    // compared with d directly.
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    const __int128 twice = r * 2;
    // Division truncates toward zero, so rounding means one step away from zero: 25 / 10 stays at
    // 2, 35 / 10 becomes 4. The direction comes from n because q may be 0: -7 / 10 has q = 0 and
    // must give -1.
    if (twice > d || (twice == d && (q % 2 != 0))) q += (n < 0) ? -1 : 1;
    return q;
}

// Differs from DivHalfEven only at an exact half, which moves away from zero: 25 / 10 gives 3 and
// -25 / 10 gives -3.
__int128 DivHalfUp(__int128 n, __int128 d)
{
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) r = -r;
    if (r * 2 >= d) q += (n < 0) ? -1 : 1;
    return q;
}

// The way back from 128 bits: a value that int64_t cannot hold throws here, where a plain cast
// would change it silently.
int64_t Checked(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN) throw std::overflow_error("数值超出范围");
    return int64_t(v);
}

} // namespace

namespace decimal {

// Takes the short way for values already on the grid; the rest are printed and their decimal
// digits rounded as integers, so binary noise does not decide a half. On false, out is left
// untouched.
bool ScaledHalfEven(double x, int places, int64_t& out)
{
    if (!std::isfinite(x) || places < 0 || places > 18) return false;
    if (x == 0) { out = 0; return true; }
    // Fast path: values already on the 10^-places grid (what stored amounts are).
    if (places <= 6 && std::fabs(x) < 1e9) {
        const double t = x * double(kPow10[places]);
        const double r = std::nearbyint(t);
        // The two limits keep t below 1e15, so the cast fits. An exact half is 0.5 away from r and
        // therefore goes on to the digits below.
        if (std::fabs(t - r) < 1e-6) { out = int64_t(r); return true; }
    }
    // The decimal reading: 15 significant digits, D * 10^(e-14).
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", x);
    const bool neg = buf[0] == '-';
    const char* p = buf + (neg ? 1 : 0);
    int64_t digits = 0;
    // Only digits are collected, so the decimal separator is passed over whichever character the
    // locale prints.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
    const int e = (*p == 'e') ? std::atoi(p + 1) : 0;
    // For 2.675 at 2 places, digits is 267500000000000 and e is 0, so shift is -12; the quotient
    // 267.5 then rounds to 268, although the double itself lies slightly below 2.675.
    const int shift = e - 14 + places;
    __int128 q;
    if (shift >= 0) {
        // x is not zero, so digits is at least 10^14, and a shift above 18 would put the result
        // far beyond int64_t.
        if (shift > 18) return false;
        q = __int128(digits) * kPow10[shift];
    } else if (-shift > 18) {
        // digits is below 10^15, so dividing by 10^19 or more leaves less than half a unit.
        q = 0;
    } else {
        q = DivHalfEven(digits, kPow10[-shift]);
    }
    if (neg) q = -q;
    if (q > INT64_MAX || q < INT64_MIN) return false;
    out = int64_t(q);
    return true;
}

double RoundHalfEven(double x, int places)
{
    if (places < 0) places = 0;
    if (places > 15) return x;
    int64_t scaled;
    // NaN, infinities and values too large to scale come back as they were.
    if (!ScaledHalfEven(x, places, scaled)) return x;
    return double(scaled) / double(kPow10[places]);
}

} // namespace decimal

Money Money::fromDouble(double d)
{
    int64_t raw;
    // NaN and infinities are refused by the same test, so they also surface as
    // std::overflow_error.
    if (!decimal::ScaledHalfEven(d, 4, raw)) throw std::overflow_error("数值超出范围");
    return fromRaw(raw);
}

// Reads sign, digits and exponent in one pass into an integer mantissa and rounds only once at the
// end. "12.5e-3" gives mant 125, frac 1 and exp -3, hence shift 0 and raw 125, which is 0.0125.
// "1.00005" gives shift -1, and 10000.5 goes to the even 10000.
std::optional<Money> Money::parse(QStringView text)
{
    const QString s = text.trimmed().toString();
    if (s.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (s[i] == u'+' || s[i] == u'-') { neg = s[i] == u'-'; ++i; }
    __int128 mant = 0;
    int frac = 0, ndigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give
        // nonsense.
        if (c.isDigit() && c.unicode() < 128) {
            // The bound keeps the next multiplication by ten inside 128 bits. Beyond it, further
            // decimals are skipped without counting in frac, while a further integer digit refuses
            // the text.
            if (mant < (__int128(1) << 100)) {
                mant = mant * 10 + (c.unicode() - '0');
                if (point) ++frac;
            } else if (!point) {
                return std::nullopt;
            }
            ++ndigits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (ndigits == 0) return std::nullopt;
    int exp = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool eneg = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) { eneg = s[i] == u'-'; ++i; }
        int ed = 0;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
            exp = exp * 10 + (s[i].unicode() - '0');
            // Tested after each digit, so a long run of exponent digits cannot overflow the int.
            if (exp > 40) return std::nullopt;
            ++ed;
        }
        if (ed == 0) return std::nullopt;
        if (eneg) exp = -exp;
    }
    // Whatever is left over refuses the whole text, as in "12a" or "1.2.3".
    if (i != s.size()) return std::nullopt;
    // value = mant * 10^(exp - frac); we need value * 10^4.
    int shift = exp - frac + 4;
    __int128 raw;
    if (shift >= 0) {
        if (shift > 18) return std::nullopt;
        raw = mant * kPow10[shift];
    } else if (-shift > 30) {
        raw = 0;
    } else {
        __int128 d = 1;
        for (int k = 0; k < -shift; ++k) d *= 10;
        raw = DivHalfEven(mant, d);
    }
    if (raw > INT64_MAX) return std::nullopt;
    return fromRaw(neg ? -int64_t(raw) : int64_t(raw));
}

Money Money::fromString(const QString& text)
{
    if (text.trimmed().isEmpty()) return Money();
    auto m = parse(text);
    if (!m) throw std::invalid_argument(("\"" + text + "\" 不是有效的数值").toStdString());
    return *m;
}

// Chooses by the stored type so that integers never pass through a double. A variant already
// holding a Money is handed back as it is; types not listed go through their text.
Money Money::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return Money();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromInt64(v.toLongLong());
    case QMetaType::ULongLong:
        // Above this limit the signed conversion that follows could not represent the value.
        if (v.toULongLong() > uint64_t(INT64_MAX)) throw std::overflow_error("数值超出范围");
        return fromInt64(v.toLongLong());
    case QMetaType::Bool:
        return Money(v.toBool() ? 1 : 0);
    default:
        if (v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>()) return v.value<Money>();
        return fromString(v.toString());
    }
}

QString Money::toString() const
{
    const bool neg = raw_ < 0;
    // Adding 1 before negating and again afterwards gives the magnitude of INT64_MIN too, whose
    // plain negation would overflow.
    const uint64_t a = neg ? uint64_t(-(raw_ + 1)) + 1 : uint64_t(raw_);
    QString s = QString::number(a / Scale);
    uint64_t f = a % Scale;
    if (f) {
        // The padding keeps the leading zeros of the fraction: raw 10025 leaves f = 25, which must
        // read "0025" to give "1.0025".
        QString fs = QString::number(f).rightJustified(4, u'0');
        while (fs.endsWith(u'0')) fs.chop(1);
        s += u'.' + fs;
    }
    return neg ? u'-' + s : s;
}

QString Money::toFixed(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) {
        return toFixed(4) + QString(decimals - 4, u'0');
    }
    // The sign is taken after rounding, so -0.004 at 2 places prints "0.00" without a minus.
    const Money r = rounded(decimals);
    const bool neg = r.raw_ < 0;
    const uint64_t a = neg ? uint64_t(-(r.raw_ + 1)) + 1 : uint64_t(r.raw_);
    QString s = QString::number(a / Scale);
    if (decimals > 0) {
        const uint64_t f = (a % Scale) / uint64_t(kPow10[4 - decimals]);
        s += u'.' + QString::number(f).rightJustified(decimals, u'0');
    }
    return neg ? u'-' + s : s;
}

Money Money::rounded(int places) const
{
    if (places >= 4) return *this;
    if (places < 0) places = 0;
    const int64_t unit = kPow10[4 - places];
    // 1.235 at 2 places is 12350 / 100 = 123.5, which goes to 124 and back to 12400. Rounding near
    // the limit can leave the range, hence Checked.
    return fromRaw(Checked(DivHalfEven(raw_, unit) * unit));
}

Money Money::roundedHalfUp(int places) const
{
    if (places >= 4) return *this;
    if (places < 0) places = 0;
    const int64_t unit = kPow10[4 - places];
    return fromRaw(Checked(DivHalfUp(raw_, unit) * unit));
}

Money Money::fromInt64(int64_t units)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(units, Scale, &r)) throw std::overflow_error("数值超出范围");
    return fromRaw(r);
}

Money Money::operator-() const
{
    if (raw_ == INT64_MIN) throw std::overflow_error("数值超出范围");
    return fromRaw(-raw_);
}

Money operator+(Money a, Money b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a.raw_, b.raw_, &r)) throw std::overflow_error("数值超出范围");
    return Money::fromRaw(r);
}

Money operator-(Money a, Money b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a.raw_, b.raw_, &r)) throw std::overflow_error("数值超出范围");
    return Money::fromRaw(r);
}

Money operator*(Money a, Money b)
{
    // The raw product carries the scale twice, so one is divided out: 1.5 * 0.0333 is 4995000 /
    // 10000 = 499.5, which rounds to 500, or 0.05.
    return Money::fromRaw(Checked(DivHalfEven(__int128(a.raw_) * b.raw_, Money::Scale)));
}

Money operator/(Money a, Money b)
{
    if (b.raw_ == 0) throw std::domain_error("除数不能为零");
    // Scaling the dividend first keeps the four decimals: 1 / 3 is 100000000 / 30000, giving raw
    // 3333.
    return Money::fromRaw(Checked(DivHalfEven(__int128(a.raw_) * Money::Scale, b.raw_)));
}

// Multiplies without rounding in between; the raw result so far is p / drop. For 0.01, 0.005 and
// 100, p / drop goes 100 / 1, 5000 / 10000, then 50 / 1, which is 0.005, whereas rounding after
// each product would give 0. An empty list gives 1.
Money ExactProduct(std::initializer_list<Money> factors)
{
    __int128 p = Money::Scale;
    __int128 drop = 1;
    for (Money m : factors) {
        if (__builtin_mul_overflow(p, __int128(m.raw()), &p) || __builtin_mul_overflow(drop, __int128(Money::Scale), &drop))
            throw std::overflow_error("数值超出范围");
        // Drop the scale early when nothing is lost, so that long products stay in range.
        if (p % drop == 0) {
            p /= drop;
            drop = 1;
        }
    }
    return Money::fromRaw(Checked(DivHalfEven(p, drop)));
}
