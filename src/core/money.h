#pragma once
// Fixed-point amounts and quantities: four decimal places, held exactly as an
// integer count of ten-thousandths. Every amount, price, cost and quantity of
// the books is a Money; raw doubles never carry them.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int units) : raw_(int64_t(units) * Scale) {}

    static constexpr Money fromRaw(int64_t raw) { Money m; m.raw_ = raw; return m; }
    // Whole units; throws std::overflow_error beyond the range, like every operation.
    static Money fromInt64(int64_t units);
    // The double's decimal reading (15 significant digits) rounded to four places,
    // halves to even: 0.1 + 0.2 gives exactly 0.3.
    static Money fromDouble(double d);
    // Decimal text: optional blanks and sign, digits, an optional point and
    // digits, an optional exponent. More than four decimals round half to even.
    static std::optional<Money> parse(QStringView text);
    // As parse, with empty text giving 0; throws std::invalid_argument for bad text.
    static Money fromString(const QString& text);
    // Null gives 0; numbers convert as above; text is parsed (throws when bad).
    static Money fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Shortest exact text: "5.5", "-0.0025", "12".
    QString toString() const;
    // Exactly `decimals` places after the point (rounded half to even first).
    QString toFixed(int decimals) const;
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Rounded to `places` decimals (0..4), an exact half going to the even digit.
    Money rounded(int places) const;
    // Rounded to `places` decimals, an exact half going away from zero.
    Money roundedHalfUp(int places) const;

    bool isZero() const { return raw_ == 0; }
    Money abs() const { return raw_ < 0 ? fromRaw(-raw_) : *this; }

    // Every operation throws std::overflow_error when its result leaves the
    // range, rather than wrapping around.
    Money operator-() const;
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    friend Money operator+(Money a, Money b);
    friend Money operator-(Money a, Money b);
    // Products and quotients are rounded to four places, halves to even.
    friend Money operator*(Money a, Money b);
    friend Money operator/(Money a, Money b); // throws std::domain_error on zero
    Money& operator*=(Money o) { return *this = *this * o; }
    Money& operator/=(Money o) { return *this = *this / o; }

    friend constexpr bool operator==(Money a, Money b) { return a.raw_ == b.raw_; }
    friend constexpr auto operator<=>(Money a, Money b) { return a.raw_ <=> b.raw_; }

private:
    int64_t raw_ = 0;
};

Q_DECLARE_METATYPE(Money)

namespace decimal {
// Rounds the decimal reading of x (15 significant digits) to `places` decimals,
// an exact half going to the even digit, the way the database engine's round
// does. Works for places 0..15; returns x unchanged when it has fewer decimals.
double RoundHalfEven(double x, int places);
// Converts x to an integer count of 10^-places units, halves to even.
// False when the value does not fit.
bool ScaledHalfEven(double x, int places, int64_t& out);
}
