// The toast rises at the lower right, stays, falls and closes itself while
// its opener goes on.
#include "platform/toast.h"
#include "testmain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace test_toast {

class TestToast : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { delete F_Tips; }

    void risesStaysFallsAndCloses()
    {
        ShowToast("信息已成功保存！");
        QVERIFY(F_Tips);
        // The opener is not held up: the box is shown and moving already.
        QVERIFY(F_Tips->isVisible());
        QVERIFY(F_Tips->Timer1->isActive());
        QCOMPARE(F_Tips->Label1->text(), QString("信息已成功保存！"));
        QCOMPARE(F_Tips->size(), QSize(194, 76));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(F_Tips->x(), area.x() + area.width() - 194 - 1);
        QVERIFY(F_Tips->y() >= area.bottom() - 2); // starts just out of sight
        F_Tips->stayMs = 1000;

        QTRY_COMPARE_WITH_TIMEOUT(F_Tips->Step, 2, 3000);
        QVERIFY(F_Tips->Timer1->isActive());
        QCOMPARE(F_Tips->y(), area.y() + area.height() - 100);
        QTest::qWait(150);
        QCOMPARE(F_Tips->Step, 2); // staying
        QTRY_VERIFY_WITH_TIMEOUT(F_Tips->Timer2->isActive(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!F_Tips->isVisible(), 3000);
        QVERIFY(!F_Tips->Timer1->isActive());
        QVERIFY(!F_Tips->Timer2->isActive());
        QVERIFY(F_Tips->y() >= area.y() + area.height());
    }

    void showingAgainStartsFromTheBottom()
    {
        ShowToast("第一条");
        F_Tips->stayMs = 10000;
        QTRY_COMPARE_WITH_TIMEOUT(F_Tips->Step, 2, 3000);
        ShowToast("一条很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长很长的提示信息");
        QCOMPARE(F_Tips->Step, 1);
        QCOMPARE(F_Tips->size(), QSize(194, 76)); // a long text never grows the box
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(F_Tips->y() >= area.y() + area.height() - 2);
        QVERIFY(F_Tips->Label1->text().startsWith("一条"));
    }
};

KZM_TEST(TestToast)

} // namespace test_toast

#include "test_toast.moc"
