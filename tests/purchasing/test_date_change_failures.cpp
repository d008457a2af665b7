// The purchase windows whose date changes while the books cannot be written:
// the clerk is told, and the document keeps its number and its lines.
#include "datechange.h"
#include "fixture.h"
#include "platform/forms.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"
#include "testmain.h"

#include <QtTest>
#include <functional>

#include "purchasing/engine/namespace.h"

namespace test_date_change_failures {

using namespace purchasing;

class TestPurchaseDateChangeFailures : public QObject {
    Q_OBJECT
private slots:
    void failureIsShownAndTheNumberKept_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("open");
        QTest::newRow("receipt") << std::function<QWidget*()>([] { return Kept(F_Cgjh); });
        QTest::newRow("purchase return") << std::function<QWidget*()>([] { return Kept(F_Cgth); });
    }
    void failureIsShownAndTheNumberKept()
    {
        QFETCH(std::function<QWidget*()>, open);
        TestDatabase db;
        QWidget* w = open();
        const QString problem = DateChangeFailureProblem(w, "jsn", "dateCg");
        delete w;
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

KZM_TEST(TestPurchaseDateChangeFailures)

} // namespace test_date_change_failures

#include "test_date_change_failures.moc"
