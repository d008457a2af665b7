// Fixed-point amounts and the engine's rounding and exact sums.
#include "core/exactproduct.h"
#include "core/money.h"
#include "testmain.h"

#include <QtTest>
#include <vector>

namespace test_money {

// Exercises Money, a fixed-point amount with four decimals held in 64 bits, and the rounding and
// product helpers beside it. Amounts come in as text, integers, doubles or raw counts, go through
// one operation and are often compared as text, so that a wrong ten-thousandth shows. A slot
// ending in _data fills a table, and Qt Test runs the slot of the same name once for each row; the
// other slots hold their cases inline. Two rules recur: a tie goes to the even digit, and a result
// out of range throws std::overflow_error.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parseAndText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "12" << true << "12";
        QTest::newRow("trailing zeros") << "5.5000" << true << "5.5";
        QTest::newRow("blanks and sign") << "  -0.25 " << true << "-0.25";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        // 1.00005 lies midway between 1.0000 and 1.0001, and the even last digit 0 wins; in the
        // next row 1.00015 lies midway between 1.0001 and 1.0002, so 2 wins.
        QTest::newRow("five decimals, half to even down") << "1.00005" << true << "1";
        QTest::newRow("five decimals, half to even up") << "1.00015" << true << "1.0002";
        QTest::newRow("exponent") << "1.5e3" << true << "1500";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("only sign") << "-" << false << "";
        // Unicode counts these as decimal digits too, so a parser built on a general digit test
        // would accept them; only ASCII digits may pass.
        QTest::newRow("full-width digits") << "１２" << false << "";
    }
    void parseAndText()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const auto m = Money::parse(input);
        QCOMPARE(m.has_value(), ok);
        // A refused text has no value to read, so the text column counts only where ok is true.
        if (ok) QCOMPARE(m->toString(), text);
    }

    void arithmetic()
    {
        // Products and quotients round half to even at four places.
        QCOMPARE((Money::fromString("0.0001") * Money::fromString("0.5")).toString(), QString("0"));
        // The exact product is 0.00015, a tie between 0.0001 and 0.0002, and the even 2 is taken.
        QCOMPARE((Money::fromString("0.0003") * Money::fromString("0.5")).toString(), QString("0.0002"));
        QCOMPARE((Money::fromString("3") * Money::fromString("1.2345")).toString(), QString("3.7035"));
        QCOMPARE((Money(10) / Money(3)).toString(), QString("3.3333"));
        // The quotient is -0.66666..., nearest to -0.6667; cutting the digits off would give
        // -0.6666.
        QCOMPARE((Money(-2) / Money(3)).toString(), QString("-0.6667"));
        QVERIFY_THROWS_EXCEPTION(std::domain_error, Money(1) / Money(0));
        // 10 at 5.00 plus 10 at 6.00: average 5.5 exactly.
        const Money avg = (Money(10) * Money(5) + Money(10) * Money(6)) / Money(20);
        QCOMPARE(avg.toString(), QString("5.5"));
    }

    // Every operation refuses to wrap around at the ends of the range.
    void overflow()
    {
        // The range is not symmetric: INT64_MIN has no positive counterpart, which is why both
        // -bottom and unit - bottom must throw below.
        const Money top = Money::fromRaw(INT64_MAX), bottom = Money::fromRaw(INT64_MIN);
        const Money unit = Money::fromRaw(1);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, top + unit);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, bottom - unit);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, unit - bottom);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, -bottom);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, top * Money(2));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, bottom / Money::fromString("0.5"));
        // A compound assignment has to check the sum before it stores it, or the caller would be
        // left with a changed amount after the exception.
        Money m = top;
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, m += unit);
        QCOMPARE(m, top); // left as it was
        m = bottom;
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, m -= unit);
        QCOMPARE(m, bottom);
        // The ends themselves are reached without a complaint.
        QCOMPARE((top - unit) + unit, top);
        QCOMPARE((bottom + unit) - unit, bottom);
        QCOMPARE(-top + top, Money());
        // Whole units, also those read from a stored integer.
        const int64_t topUnits = INT64_MAX / Money::Scale;
        // The division dropped the remainder, so topUnits is the largest whole number that still
        // fits once scaled; one more on either side must throw.
        QCOMPARE(Money::fromInt64(topUnits).raw(), topUnits * Money::Scale);
        QCOMPARE(Money::fromInt64(-topUnits).raw(), -topUnits * Money::Scale);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromInt64(topUnits + 1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromInt64(-topUnits - 1));
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromVariant(QVariant(qlonglong(topUnits + 1))));
        // Converted to a signed 64-bit integer this value would turn into -1 and pass for an
        // ordinary amount.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, Money::fromVariant(QVariant(qulonglong(UINT64_MAX))));
        QCOMPARE(Money::fromVariant(QVariant(qlonglong(-7))), Money(-7));
    }

    // A line's price × rate × quantity is rounded once, at the end, halves to
    // even; rounding each step would lose or gain a ten-thousandth.
    void exactProduct_data()
    {
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<QString>("product");
        // The exact product is 0.89991, hence 0.8999. Rounding after the first step would turn
        // 0.29997 into 0.3 and end at 0.9.
        QTest::newRow("one rounding, not two") << QStringList{"0.3333", "0.9", "3"} << "0.8999";
        QTest::newRow("half to even, down") << QStringList{"0.0001", "0.5", "1"} << "0";
        QTest::newRow("half to even, up") << QStringList{"0.0003", "0.5", "1"} << "0.0002";
        QTest::newRow("negative half") << QStringList{"-0.0003", "0.5", "1"} << "-0.0002";
        QTest::newRow("returned goods") << QStringList{"10", "0.95", "-2"} << "-19";
        QTest::newRow("two factors") << QStringList{"12.5", "0.8"} << "10";
        QTest::newRow("no factor") << QStringList{} << "1";
        // The result fits, but the three factors, each scaled to four decimals, multiply to about
        // 10 to the 24th, more than 64 bits hold.
        QTest::newRow("large but in range") << QStringList{"99999999", "1", "9999"} << "999899990001";
    }
    void exactProduct()
    {
        QFETCH(QStringList, factors);
        QFETCH(QString, product);
        std::vector<Money> m;
        for (const QString& f : factors) m.push_back(Money::fromString(f));
        Money p;
        // Each list is written out because its length is fixed in the source. The default branch
        // reads three elements, so a new row needs none, two or three factors, or a case of its
        // own.
        switch (m.size()) {
        case 0: p = ExactProduct({}); break;
        case 2: p = ExactProduct({m[0], m[1]}); break;
        default: p = ExactProduct({m[0], m[1], m[2]}); break;
        }
        QCOMPARE(p.toString(), product);
    }
    void exactProductOverflow()
    {
        const Money top = Money::fromRaw(INT64_MAX);
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, ExactProduct({top, top, top}));
        // The product is twice the largest amount, so it is the final result that is out of range;
        // with factors of one, below, the same top must come back unchanged.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, ExactProduct({top, Money(2), Money(1)}));
        QCOMPARE(ExactProduct({top, Money(1), Money(1)}), top);
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("even");
        QTest::addColumn<QString>("up");
        QTest::newRow("2.345 at 2") << "2.345" << 2 << "2.34" << "2.35";
        QTest::newRow("2.355 at 2") << "2.355" << 2 << "2.36" << "2.36";
        // Half up means away from zero here: -2.345 becomes -2.35, while the even rule keeps
        // -2.34.
        QTest::newRow("-2.345 at 2") << "-2.345" << 2 << "-2.34" << "-2.35";
        QTest::newRow("0.5 at 0") << "0.5" << 0 << "0" << "1";
        QTest::newRow("1.5 at 0") << "1.5" << 0 << "2" << "2";
        QTest::newRow("not a half") << "2.3451" << 2 << "2.35" << "2.35";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, places);
        QFETCH(QString, even);
        QFETCH(QString, up);
        const Money m = Money::fromString(value);
        QCOMPARE(m.rounded(places).toString(), even);
        QCOMPARE(m.roundedHalfUp(places).toString(), up);
    }

    void fromDouble()
    {
        QCOMPARE(Money::fromDouble(0.1 + 0.2).toString(), QString("0.3"));
        QCOMPARE(Money::fromDouble(2.345).toString(), QString("2.345"));
        QCOMPARE(Money::fromDouble(-1234567.8901).toString(), QString("-1234567.8901"));
        // Neither 0.00005 nor 0.00015 has an exact double, so the tie exists only if the number is
        // taken by its decimal digits.
        QCOMPARE(Money::fromDouble(0.00005).toString(), QString("0"));     // half to even
        QCOMPARE(Money::fromDouble(0.00015).toString(), QString("0.0002"));
        QCOMPARE(Money::fromString("1234.5").toFixed(2), QString("1234.50"));
        QCOMPARE(Money::fromString("0.125").toFixed(2), QString("0.12"));
    }

    // The expected values follow the digits as written. 0.125 and 2.5 are exact ties in binary as
    // well, but 2.345 and 0.135 are not, so rounding the bare binary value may miss the even
    // digit.
    void engineRound_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.345") << 2.345 << 2 << 2.34;
        QTest::newRow("2.355") << 2.355 << 2 << 2.36;
        QTest::newRow("0.125") << 0.125 << 2 << 0.12;
        QTest::newRow("0.135") << 0.135 << 2 << 0.14;
        QTest::newRow("2.5 to 0") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to 0") << 3.5 << 0 << 4.0;
        QTest::newRow("negative") << -2.345 << 2 << -2.34;
        QTest::newRow("sum artefact") << (0.1 + 0.2) << 4 << 0.3;
        QTest::newRow("fewer decimals") << 1.5 << 4 << 1.5;
    }
    void engineRound()
    {
        QFETCH(double, x);
        QFETCH(int, places);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, far less than one step of the last
        // decimal place tested.
        QCOMPARE(decimal::RoundHalfEven(x, places), expected);
    }
};

KZM_TEST_APPLESS(TestMoney)

} // namespace test_money

#include "test_money.moc"
