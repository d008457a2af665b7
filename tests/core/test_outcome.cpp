// A rule's answer: a refusal is never taken for success, even one given
// without its text.
#include "core/outcome.h"
#include "testmain.h"

#include <QtTest>

namespace test_outcome {

class TestOutcome : public QObject {
    Q_OBJECT
private slots:
    void refusalsFailClosed()
    {
        const Outcome<> none = Outcome<>::Refused(QString());
        QVERIFY(!none);
        QVERIFY(!none.refusal().isEmpty());
        const Outcome<int> noValue = Outcome<int>::Refused(QString());
        QVERIFY(!noValue);
        QCOMPARE(noValue.refusal(), none.refusal());
        QCOMPARE(Outcome<>::Refused("请选择仓库！").refusal(), QString("请选择仓库！"));
        // "The refusal, or empty" checks still pass on an empty text.
        QVERIFY(Outcome<>::RefusedIf(QString()));
        QVERIFY(!Outcome<>::RefusedIf("数量不能为0"));
        QVERIFY(Outcome<int>(5));
    }
};

KZM_TEST_APPLESS(TestOutcome)

} // namespace test_outcome

#include "test_outcome.moc"
