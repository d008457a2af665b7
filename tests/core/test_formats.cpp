// Decimal formats of amount and quantity edits by the system parameters.
#include "core/comm.h"
#include "core/oplog.h"
#include "platform/forms.h"

#include <QtTest>

// Checks that a decimals setting of 3, 4 or 5 changes how money and quantity edits show their
// values, and that other settings leave an edit as it was built. The format texts are tested first
// by themselves, then through edits that already hold a value when the setting is applied. The
// settings are program-wide variables, so each test assigns the one it needs before calling the
// apply routine.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row too, not just once per test function; amountEdit
    // relies on a quantity setting it never assigns.
    void cleanup() { ClearProgramState(); }

    void formatTexts_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("summary");
        // An empty text stands for "no format of its own", which is why the edits below keep
        // theirs at 2 or 6.
        QTest::newRow("2") << 2 << "" << "";
        QTest::newRow("3") << 3 << "￥,0.000;-￥,0.000" << "#.000;-#.000";
        QTest::newRow("4") << 4 << "￥,0.0000;-￥,0.0000" << "#.0000;-#.0000";
        QTest::newRow("5") << 5 << "￥,0.00000;-￥,0.00000" << "#.00000;-#.00000";
        QTest::newRow("6") << 6 << "" << "";
        QTest::newRow("0") << 0 << "" << "";
    }
    void formatTexts()
    {
        QFETCH(int, places);
        QFETCH(QString, amount);
        QFETCH(QString, summary);
        QCOMPARE(AmountDisplayFormat(places), amount);
        QCOMPARE(DecimalsSummaryFormat(places), summary);
    }

    void amountEdit_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("seed value 2 changes nothing") << 2 << "￥1,234.50" << 32767;
        QTest::newRow("1 changes nothing") << 1 << "￥1,234.50" << 32767;
        // The length limit grows with the places: 8 + 3 = 11, up to 8 + 5 = 13.
        QTest::newRow("3") << 3 << "￥1,234.500" << 11;
        QTest::newRow("4") << 4 << "￥1,234.5000" << 12;
        QTest::newRow("5") << 5 << "￥1,234.50000" << 13;
        QTest::newRow("6 changes nothing") << 6 << "￥1,234.50" << 32767;
    }
    void amountEdit()
    {
        QFETCH(int, places);
        QFETCH(QString, shown);
        QFETCH(int, maxLength);
        CurrencyEdit e(nullptr, "tyfje");
        e.setDisplayFormat("￥,0.00;-￥,0.00"); // as built
        e.setValue(Money::fromString("1234.5"));
        AmountDecimals = places;
        ApplyAmountDecimals(&e);
        QCOMPARE(e.text(), shown);
        QCOMPARE(e.maxLength(), maxLength);
        // Quantity routines read the other parameter.
        CurrencyEdit q;
        // With AmountDecimals at 3, reading the wrong setting would show 2.500 here.
        q.setDisplayFormat("0.00");
        q.setValue(Money::fromString("2.5"));
        ApplyQtyDecimals(&q);
        QCOMPARE(q.text(), QString("2.50"));
    }

    void quantityEdit()
    {
        QuantityDecimals = 3;
        CurrencyEdit q;
        q.setValue(Money::fromString("2.5"));
        ApplyQtyDecimals(&q);
        QCOMPARE(q.text(), QString("2.500"));
        QCOMPARE(q.decimalPlaces(), 3);
        QCOMPARE(q.maxLength(), 11);
        // A value set after the call takes the new format as well; "#" drops the zero before the
        // point, so -0.25 shows as -.250.
        q.setValue(Money::fromString("-0.25"));
        QCOMPARE(q.text(), QString("-.250"));
        ApplyQtyDecimals(nullptr); // no control: nothing happens
    }
};

QTEST_MAIN(TestFormats)
#include "test_formats.moc"
