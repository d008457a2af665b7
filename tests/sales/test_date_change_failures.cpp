// A document window whose date changes while the books cannot be written
// (another workstation holds them, the disk is full …): the clerk is told,
// and the document keeps its number and its lines.
#include "datechange.h"
#include "testmain.h"
#include "fixture.h"
#include "inventory/bsby.h"
#include "inventory/cfkb.h"
#include "inventory/kcdb.h"
#include "platform/forms.h"
#include "sales/spxs.h"
#include "sales/thxs.h"
#include "sales/xsth.h"

#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_date_change_failures {

using namespace sales;

// Runs one shared check over six document windows. Each data row supplies a function that opens
// the window and two names, for the number and the date, which the test hands to
// DateChangeFailureProblem together with the window.
class TestDateChangeFailures : public QObject {
    Q_OBJECT
private slots:
    void failureIsShownAndTheNumberKept_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("open");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        // The explicit std::function matches the column's type, which a bare lambda would not.
        // Kept runs only when the test calls the function, after that row's TestDatabase has been
        // made.
        QTest::newRow("sale") << std::function<QWidget*()>([] { return Kept(F_Spxs); }) << "gldjh" << "dateCg";
        QTest::newRow("customer return") << std::function<QWidget*()>([] { return Kept(F_Xsth); }) << "gldjh" << "dateCg";
        QTest::newRow("transfer sale") << std::function<QWidget*()>([] { return Kept(F_Thxs); }) << "gldjh" << "dateCg";
        QTest::newRow("stock transfer") << std::function<QWidget*()>([] { return Kept(F_Kcdb); }) << "gldjh" << "dateCg";
        QTest::newRow("loss") << std::function<QWidget*()>([] { return Kept(F_Bsby); }) << "gldjh" << "dateCg";
        // The date name differs here: dateCf, not dateCg.
        QTest::newRow("split") << std::function<QWidget*()>([] { return Kept(F_Cfkb); }) << "gldjh" << "dateCf";
    }
    void failureIsShownAndTheNumberKept()
    {
        QFETCH(std::function<QWidget*()>, open);
        QFETCH(QString, number);
        QFETCH(QString, date);
        TestDatabase db;
        QWidget* w = open();
        const QString problem = DateChangeFailureProblem(w, number, date);
        // Deleted before the check, because a failing QVERIFY2 returns at once and would leave the
        // window behind after db is destroyed.
        delete w;
        // An empty text means the row passed; otherwise it becomes the failure message.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

KZM_TEST(TestDateChangeFailures)

} // namespace test_date_change_failures

#include "test_date_change_failures.moc"
