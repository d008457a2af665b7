// A document window whose date changes while the books cannot be written
// (another workstation holds them, the disk is full …): the clerk is told,
// and the document keeps its number and its lines.
#include "core/dcomm.h"
#include "testmain.h"
#include "fixture.h"
#include "inventory/bsby.h"
#include "inventory/cfkb.h"
#include "inventory/kcdb.h"
#include "messages.h"
#include "platform/forms.h"
#include "sales/spxs.h"
#include "sales/thxs.h"

#include <QDateEdit>
#include <QLabel>
#include <QtTest>
#include <functional>

#include "sales/engine/namespace.h"

namespace test_date_change_failures {

using namespace sales;

class TestDateChangeFailures : public QObject {
    Q_OBJECT
private slots:
    void failureIsShownAndTheNumberKept_data()
    {
        QTest::addColumn<std::function<QWidget*()>>("open");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::newRow("sale") << std::function<QWidget*()>([] { return Kept(F_Spxs); }) << "gldjh" << "dateCg";
        QTest::newRow("transfer sale") << std::function<QWidget*()>([] { return Kept(F_Thxs); }) << "gldjh" << "dateCg";
        QTest::newRow("stock transfer") << std::function<QWidget*()>([] { return Kept(F_Kcdb); }) << "gldjh" << "dateCg";
        QTest::newRow("loss") << std::function<QWidget*()>([] { return Kept(F_Bsby); }) << "gldjh" << "dateCg";
        QTest::newRow("split") << std::function<QWidget*()>([] { return Kept(F_Cfkb); }) << "gldjh" << "dateCf";
    }
    void failureIsShownAndTheNumberKept()
    {
        QFETCH(std::function<QWidget*()>, open);
        QFETCH(QString, number);
        QFETCH(QString, date);
        TestDatabase db;
        MessageRecorder messages;
        QWidget* w = open();
        w->show();
        auto* label = w->findChild<QLabel*>(number);
        auto* edit = w->findChild<QDateEdit*>(date);
        QVERIFY(label && edit);
        const QString before = label->text();
        QVERIFY(!before.isEmpty());
        messages.clear();
        SetStatementHook([](const QString& sql) {
            if (sql.contains("kzm_djyl")) throw DbError("磁盘已满", sql);
        });
        edit->setDate(edit->date().addDays(-3));
        SetStatementHook(nullptr);
        QCOMPARE(label->text(), before);
        QVERIFY2(messages.texts().join('|').contains("磁盘已满"), qPrintable(messages.texts().join('|')));
        // Once the books can be written again, the next change renumbers.
        edit->setDate(edit->date().addDays(-1));
        QVERIFY(label->text() != before);
        delete w;
    }
};

KZM_TEST(TestDateChangeFailures)

} // namespace test_date_change_failures

#include "test_date_change_failures.moc"
