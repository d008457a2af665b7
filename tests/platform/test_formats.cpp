// The operation log; decimal formats of amount and quantity edits by the
// system parameters.
#include "core/comm.h"
#include "core/dcomm.h"
#include "fixture.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "testmain.h"

#include <QTableView>
#include <QtTest>

namespace test_formats {

// Checks the operation log against a test database, then how the configured decimal places reach
// edits, grid cells and footers. The format tests share two globals, AmountDecimals and
// QuantityDecimals: a test assigns them, calls the formatting routines or shows a grid, and
// compares the resulting text. Tests with a _data partner run once per row of its table. Places
// from 3 to 5 produce a format text; the other values tried produce an empty one, and the control
// or footer then looks as it did before.
class TestFormats : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds this slot by its name and runs it after each test function, once per data row.
    // The tests assign globals such as CurrentOperatorName and AmountDecimals and do not put them
    // back themselves.
    void cleanup() { ClearProgramState(); }

    void logRows()
    {
        TestDatabase db;
        WriteLog("登录系统"); // before the first login: no operator yet
        CurrentOperatorName = "admin";
        {
            Transaction t; // a posting that fails takes its log row with it
            WriteLog("增加进货单CJ130503010001，共2种商品");
        }
        WriteLog("退出系统");
        // The inner select fixes the order before the rows are joined. The first entry begins with
        // a bare colon because no operator was set, and the posting's row is absent because its
        // transaction left scope without a commit.
        QCOMPARE(QueryScalar("select group_concat(a_name||':'||log_note, '|') from (select * from kzm_log order by id) as t"),
                 QString(":登录系统|admin:退出系统"));
        const QString time = QueryScalar("select log_time from kzm_log order by id desc limit 1");
        // Validity is checked first because secsTo returns 0 for an invalid date, so the
        // comparison below would pass on unreadable text.
        QVERIFY(QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss").isValid());
        QVERIFY(qAbs(QDateTime::fromString(time, "yyyy-MM-dd HH:mm:ss").secsTo(QDateTime::currentDateTime())) < 60);
    }

    // The amount text groups thousands and keeps a zero before the point; the summary text does
    // neither. Each carries a second section for negatives, so 3 places give ",0.000;-,0.000" and
    // "#.000;-#.000".
    void formatTexts_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("summary");
        QTest::newRow("2") << 2 << "" << "";
        QTest::newRow("3") << 3 << ",0.000;-,0.000" << "#.000;-#.000";
        QTest::newRow("4") << 4 << ",0.0000;-,0.0000" << "#.0000;-#.0000";
        QTest::newRow("5") << 5 << ",0.00000;-,0.00000" << "#.00000;-#.00000";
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
        QTest::newRow("seed value 2 changes nothing") << 2 << "1,234.50";
        QTest::newRow("1 changes nothing") << 1 << "1,234.50";
        QTest::newRow("3") << 3 << "1,234.500";
        QTest::newRow("4") << 4 << "1,234.5000";
        QTest::newRow("5") << 5 << "1,234.50000";
        QTest::newRow("6 changes nothing") << 6 << "1,234.50";
    }
    void amountEdit()
    {
        QFETCH(int, places);
        QFETCH(QString, shown);
        CurrencyEdit e(nullptr, "tyfje");
        e.setAmount(true); // as built
        e.setValue(Money::fromString("1234.5"));
        AmountDecimals = places;
        ApplyAmountDecimals(&e);
        QCOMPARE(e.text(), shown);
        // An amount takes whatever the books hold, whatever its places.
        QCOMPARE(e.typedLength(), 0);
        // Compared with a fresh QLineEdit, so the edit must keep Qt's own default limit.
        QCOMPARE(e.maxLength(), QLineEdit().maxLength());
        // Quantity routines read the other parameter.
        CurrencyEdit q;
        q.setDisplayFormat("0.00");
        q.setValue(Money::fromString("2.5"));
        // QuantityDecimals is not assigned in this test, so 2.5 must read "2.50" on every row,
        // even when AmountDecimals is 5.
        ApplyQtyDecimals(&q);
        QCOMPARE(q.text(), QString("2.50"));
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("amountPlaces");
        QTest::addColumn<int>("qtyPlaces");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("amountFooter");
        QTest::addColumn<QString>("qtyFooter");
        // An amount column and its footer in the one money format of the
        // windows, at any number of places; quantities as configured.
        QTest::newRow("amounts 2, quantities 2") << 2 << 2 << "1,234.50" << "1,234.75" << "3";
        QTest::newRow("amounts 4, quantities 3") << 4 << 3 << "1,234.5000" << "1,234.7500" << "3.000";
        // Six quantity places give no format, so the footer stays a plain "3" while the amounts
        // still take their three places.
        QTest::newRow("amounts 3, quantities 6") << 3 << 6 << "1,234.500" << "1,234.750" << "3";
        QTest::newRow("amounts 5, quantities 5") << 5 << 5 << "1,234.50000" << "1,234.75000" << "3.00000";
    }
    void gridColumns()
    {
        QFETCH(int, amountPlaces);
        QFETCH(int, qtyPlaces);
        QFETCH(QString, cell);
        QFETCH(QString, amountFooter);
        QFETCH(QString, qtyFooter);
        TestDatabase db;
        // The footers add up to 2.5 + 0.5 = 3 and 1234.5 + 0.25 = 1234.75.
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl, jh_zje) values ('CJ1', 'a', 2.5, 1234.5), ('CJ1', 'b', 0.5, 0.25)");
        Query* q = db.dataModule()->query("Q_Jhsp");
        DataGrid grid(nullptr, "cxGrid1");
        grid.addColumn("jh_sl", "数量").sum();
        grid.addColumn("jh_zje", "总金额").sum();
        grid.setQuery(q);
        OpenQuery(q, "select * from kzm_jhsp order by id");
        AmountDecimals = amountPlaces;
        QuantityDecimals = qtyPlaces;
        // These columns are not declared money or quantity, so the formats come from these
        // explicit calls, made after both globals are set.
        ApplyAmountColumnFormat(grid.column("jh_zje"));
        ApplyAmountSummaryFormat(grid.column("jh_zje"));
        ApplyQtySummaryFormat(grid.column("jh_sl"));
        ApplyQtySummaryFormat(nullptr);
        // Row 0 is the 1234.5 row because the query orders by id; column 1 is jh_zje.
        QCOMPARE(grid.cellText(0, 1), cell);
        QCOMPARE(grid.footerDisplay("jh_zje"), amountFooter);
        QCOMPARE(grid.footerDisplay("jh_sl"), qtyFooter);
    }

    // The grid applies the configured decimals itself when shown, and a second
    // showing leaves amount columns amounts (their footers not in the quantity
    // format): cells and footers stay in the one money format.
    void gridAppliesDecimalsWhenShown()
    {
        TestDatabase db;
        ExecSql("insert into kzm_jhsp (j_sn, g_sn, jh_sl, jh_zje) values ('CJ1', 'a', 2.5, 1234.5), ('CJ1', 'b', 0.5, 0.25)");
        Query* q = db.dataModule()->query("Q_Jhsp");
        DataGrid grid(nullptr, "cxGrid1");
        // Marking the columns quantity and money lets the grid format them with no Apply call in
        // this test.
        grid.addColumn("jh_sl", "数量").quantity().sum();
        grid.addColumn("jh_zje", "总金额").money().sum();
        grid.setQuery(q);
        OpenQuery(q, "select * from kzm_jhsp order by id");
        AmountDecimals = 3;
        QuantityDecimals = 4;
        QCOMPARE(grid.cellText(0, 1), QString("1,234.500")); // the grid's own amount format
        grid.show();
        QCOMPARE(grid.cellText(0, 1), QString("1,234.500"));
        QCOMPARE(grid.footerDisplay("jh_zje"), QString("1,234.750"));
        QCOMPARE(grid.footerDisplay("jh_sl"), QString("3.0000"));
        // Hiding comes first because show() on a visible widget does nothing, and the new value
        // would not be picked up.
        grid.hide();
        QuantityDecimals = 5; // another value is applied on the next showing
        grid.show();
        QCOMPARE(grid.cellText(0, 1), QString("1,234.500"));
        QCOMPARE(grid.footerDisplay("jh_zje"), QString("1,234.750"));
        QCOMPARE(grid.footerDisplay("jh_sl"), QString("3.00000"));
        // The mask drops any vertical alignment flags from the role's value.
        QCOMPARE(grid.view()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(FormatAmount(Money::fromString("-1080")), QString("-1,080.000"));
        QCOMPARE(FormatAmountYuan(Money::fromString("8.5")), QString("8.500 元"));
        // The places are read at each call: the same 8.5 gave "8.500" under 3 and now gives
        // "8.50".
        AmountDecimals = 2;
        QCOMPARE(FormatAmountYuan(Money::fromString("8.5")), QString("8.50 元"));
    }

    void quantityEdit()
    {
        QuantityDecimals = 3;
        CurrencyEdit q;
        q.setValue(Money::fromString("2.5"));
        ApplyQtyDecimals(&q);
        QCOMPARE(q.text(), QString("2.500"));
        QCOMPARE(q.decimalPlaces(), 3);
        QCOMPARE(q.typedLength(), 11); // typed; what the program puts in is never cut
        QCOMPARE(q.maxLength(), QLineEdit().maxLength());
        // A value set after ApplyQtyDecimals uses the format already installed, which writes no
        // zero before the point: -0.25 becomes "-.250".
        q.setValue(Money::fromString("-0.25"));
        QCOMPARE(q.text(), QString("-.250"));
        ApplyQtyDecimals(nullptr); // no control: nothing happens
    }
};

KZM_TEST(TestFormats)

} // namespace test_formats

#include "test_formats.moc"
